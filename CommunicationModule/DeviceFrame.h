#pragma once

#include <QByteArray>

#include <cstdint>

struct RequestData;

namespace DeviceFrame {

constexpr uint8_t Start0 = 0xE0;
constexpr uint8_t Start1 = 0xA2;
constexpr int HeaderSize = 6; // E0 A2 LEN CMD MOD FUNC
constexpr int MaxPayload = 251; // LEN is one byte: 4 + n <= 255
constexpr int MaxFrameSize = MaxPayload + 7;
constexpr int ValueOffset = 6; // a reply's value bytes start here

// Payload bytes the frame carries for this record; -1 when the record asks for
// a negative length, more than MaxPayload or more than its payload area holds.
int payloadLength(const RequestData& data);

// The check byte: low 8 bits of 0xE0 + command + module + function + payload.
uint8_t checkByte(const uint8_t* frame, int payloadLength);

} // namespace DeviceFrame

// Writes the frame for data into dst (at least DeviceFrame::MaxFrameSize bytes)
// and returns its length. A record whose payload length is refused is logged
// and nothing is written: the result is 0.
int packRequest(uint8_t* dst, const RequestData* data);

// True when the gathered bytes are exactly one complete frame:
// E0 A2 at the start and a count of LEN + 3.
bool isCompleteFrame(const uint8_t* bytes, int count);

// Gathers a byte stream into frames: garbage before E0 A2 is skipped, bytes
// after a complete frame are kept for the next one.
class FrameAssembler
{
public:
    void append(const QByteArray& bytes) { m_buffer.append(bytes); }
    void append(const char* bytes, int count) { m_buffer.append(bytes, count); }
    // Takes the next complete frame off the front; false when none is complete yet.
    bool takeFrame(QByteArray* frame);
    // True while a frame has started (E0, or E0 A2 and more) but is not complete.
    bool hasPartialFrame();
    int pendingBytes() const { return m_buffer.size(); }
    const QByteArray& buffer() const { return m_buffer; }
    void clear() { m_buffer.clear(); }

private:
    void resync();
    void dropFalseStarts();

    QByteArray m_buffer;
};
