#pragma once

#include <QList>
#include <QPair>

#include <array>
#include <cstdint>
#include <functional>

struct BridgeData;
struct RequestData;

// The link images the unit keeps of the channel strip. In the mask of reference
// channel i, bit j - 1 set means that channel j follows channel i; a mask also
// carries its own bit. Images travel byte for byte, little-endian.

// Output view (and the bridge image): 16 slots of 16 bits; channels 1..12.
struct FreeLink
{
    static constexpr int Size = 32;
    static constexpr int Slots = 16;
    static constexpr int Channels = 12;

    std::array<uint8_t, Size> bytes {};

    // Slots 1..16; any other slot reads 0 and is not written.
    uint16_t mask(int slot) const;
    void setMask(int slot, uint16_t mask);

    static FreeLink fromBytes(const uint8_t* data);
    // Slots 1..12 carry their own bit, nothing else.
    static FreeLink ownBits();
};

// Input view: 24 slots of 3 bytes (slots 18..24 reserved, zero); channels 1..17.
struct InputFreeLink
{
    static constexpr int Size = 72;
    static constexpr int Slots = 17;
    static constexpr int Channels = 17;

    std::array<uint8_t, Size> bytes {};

    // Slots 1..17, 24-bit; any other slot reads 0 and is not written.
    uint32_t mask(int slot) const;
    void setMask(int slot, uint32_t mask);

    static InputFreeLink fromBytes(const uint8_t* data);
    static InputFreeLink ownBits();
};

namespace ChannelLinks {

// The members of the group whose reference channel is k, in the order they joined.
using Members = std::function<QList<int>(int reference)>;

// Images rebuilt from the link groups of reference channels 1..17 (members outside the
// image's channels are left out; a reference beyond the image's slots is not encoded),
// with every used slot's own bit.
FreeLink encodeOutput(const Members& membersOf);
InputFreeLink encodeInput(const Members& membersOf);

// The bridge image: own bits of slots 1..12; a bridged pair's odd slot also carries the
// even channel's bit.
FreeLink encodeBridge(const BridgeData& bridge);

// The joins that rebuild the groups of a reported image, in order: (channel, group).
// Every set bit j of slot i joins j to group i (i itself after its members, and only
// when the slot has more than its own bit).
using Joins = QList<QPair<int, int>>;
Joins decodeOutput(const FreeLink& image);
Joins decodeInput(const InputFreeLink& image);

// A block write (kind 7, command 0xB7) of length bytes under id.
RequestData* blockWrite(int id, const uint8_t* bytes, int length);

} // namespace ChannelLinks
