#pragma once

#include <cstdint>

// What shows a channel's fields beside its equaliser area, as the main window sees it:
// the bottom bar (strip and seat page: mute, phase, gain, seat delay and frequency type
// of the 210-byte channel record) and the routing page (the channel's 28-byte route
// row). The window reads and shows those fields through these calls only.
class ChannelFace
{
public:
    virtual ~ChannelFace() = default;
    // Fills its fields of the channel's bytes; the others stay.
    virtual void readChannel(int channel, uint8_t* bytes) = 0;
    // Shows its fields of the channel's bytes without sending.
    virtual void applyChannel(int channel, const uint8_t* bytes) = 0;
};
