/*
 * Builds and splits the unit's frames. A frame is E0 A2, a length byte LEN, command, module and
 * function, n payload bytes and a check byte, so it is n + 7 bytes long and LEN is n + 4.
 * payloadLength chooses n from the record's kind, and packRequest fills in and checksums a frame.
 * FrameAssembler buffers incoming bytes, skips ahead to the next plausible start and cuts frames
 * of LEN + 3 bytes off the front.
 */
#include "CommunicationModule/DeviceFrame.h"

#include "CommunicationModule/RequestData.h"

#include <QDebug>

#include <cstring>

namespace DeviceFrame {

int payloadLength(const RequestData& data)
{
    int n = 0;
    switch (data.kind) {
    case 2:
    case 8:
        n = 1;
        break;
    case 5:
    case 17:
    case 24:
        n = 2;
        break;
    case 16:
        n = 3;
        break;
    case 3:
    case 6:
    case 15:
    case 18:
    case 26:
        n = 4;
        break;
    case 14:
    case 33:
        n = 5;
        break;
    case 10:
    case 12:
    case 13:
    case 30:
        n = 6;
        break;
    case 4:
        n = 8;
        break;
    case 11:
        n = 14;
        break;
    case 23:
        n = 27;
        break;
    case 29:
        n = 28;
        break;
    case 7:
        n = data.payloadLength;
        break;
    case 21: {
        // Read as 64 bits so that v + 1 cannot overflow: 10 gives 11 bytes, while 251 gives -1.
        const int64_t v = data.i32(129);
        n = v < 0 || v + 1 > MaxPayload ? -1 : int(v + 1);
        break;
    }
    case 31:
        n = data.payload[2] + 6;
        break;
    case 32:
        n = data.i32(248);
        break;
    default:
        n = 0;
        break;
    }
    // This also bounds the lengths taken from the record itself (kinds 7, 31 and 32).
    if (n < 0 || n > MaxPayload || n > RequestData::PayloadSize)
        return -1;
    return n;
}

uint8_t checkByte(const uint8_t* frame, int n)
{
    unsigned sum = 0xE0u + frame[3] + frame[4] + frame[5];
    for (int i = 0; i < n; ++i)
        sum += frame[ValueOffset + i];
    return static_cast<uint8_t>(sum & 0xFF);
}

} // namespace DeviceFrame

int packRequest(uint8_t* dst, const RequestData* data)
{
    using namespace DeviceFrame;
    if (!dst || !data)
        return 0;
    const int n = payloadLength(*data);
    if (n < 0) {
        qWarning() << "帧长度无效, 不发送: kind" << data->kind << "id" << data->id;
        return 0;
    }
    uint8_t frame[MaxFrameSize] = {};
    frame[0] = Start0;
    frame[1] = Start1;
    // For example, n = 1 gives LEN 5 and a frame of 8 bytes.
    frame[2] = static_cast<uint8_t>(n + 4);
    frame[3] = data->command;
    frame[4] = data->module;
    frame[5] = data->function;
    // Kind 33 sends a zero byte and then the first four payload bytes, which fills n = 5.
    if (data->kind == 33) {
        frame[ValueOffset] = 0;
        std::memcpy(frame + ValueOffset + 1, data->payload, 4);
    } else if (n > 0) {
        std::memcpy(frame + ValueOffset, data->payload, static_cast<size_t>(n));
    }
    // The check byte follows the payload, so it sits at offset 6 + n.
    frame[ValueOffset + n] = checkByte(frame, n);
    std::memcpy(dst, frame, static_cast<size_t>(n + 7));
    return n + 7;
}

bool isCompleteFrame(const uint8_t* bytes, int count)
{
    return bytes && count >= 3 && bytes[0] == DeviceFrame::Start0 && bytes[1] == DeviceFrame::Start1
        && count == bytes[2] + 3;
}

void FrameAssembler::resync()
{
    // Drop everything before the first E0 A2; keep a trailing E0 that may start one.
    int i = 0;
    const int size = m_buffer.size();
    while (i < size) {
        // For 11 E0 22 E0 A2 the scan stops at index 3 and three bytes are removed; a lone E0 as
        // the last byte is kept.
        if (uint8_t(m_buffer[i]) == DeviceFrame::Start0) {
            if (i + 1 == size || uint8_t(m_buffer[i + 1]) == DeviceFrame::Start1)
                break;
        }
        ++i;
    }
    if (i > 0)
        m_buffer.remove(0, i);
}

void FrameAssembler::dropFalseStarts()
{
    for (;;) {
        resync();
        // No frame is shorter than 7 bytes: an E0 A2 with a smaller LEN was not a start.
        if (m_buffer.size() < 3 || uint8_t(m_buffer[2]) >= 4)
            return;
        // Removing only the E0 lets resync look for a real start among the false frame's remaining
        // bytes.
        m_buffer.remove(0, 1);
    }
}

bool FrameAssembler::takeFrame(QByteArray* frame)
{
    dropFalseStarts();
    if (m_buffer.size() < 3)
        return false;
    // For example, LEN 5 waits until 8 bytes have gathered.
    const int total = uint8_t(m_buffer[2]) + 3;
    if (m_buffer.size() < total)
        return false;
    // With a null frame the bytes are still removed, which discards the frame.
    if (frame)
        *frame = m_buffer.left(total);
    m_buffer.remove(0, total);
    return true;
}

bool FrameAssembler::hasPartialFrame()
{
    // Once false starts are dropped, whatever remains begins with a start, so any byte left
    // belongs to an unfinished frame.
    dropFalseStarts();
    return !m_buffer.isEmpty();
}
