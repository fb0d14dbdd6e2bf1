/*
 * Holds the simulated unit's register values in a hash keyed by module, function and block, next
 * to a six-memory archive image, and turns one good frame into its reply. answer() splits the
 * frame into command, module, function and payload. It sends archive traffic on module 01,
 * function 01 to archiveReply or storeArchiveChunk, and answers other reads from value(), which
 * falls back from block to register to defaultValue. Write payloads are stored before the frame is
 * echoed. frame() builds every reply through the library's request encoder.
 */
#include "support/SimUnitImage.h"

#include "CommunicationModule/DeviceFrame.h"
#include "CommunicationModule/RequestData.h"

#include <QDebug>

#include <cstring>

namespace {

constexpr quint8 SystemModule = 0x0A;
constexpr quint8 SystemInputModule = 0x8A;
constexpr quint8 ArchiveModule = 0x01; // register 44
constexpr quint8 ArchiveFunction = 0x01;
constexpr int ArchiveHeader = 6; // position (2), length, memory size (2), memory
constexpr quint8 ModeNameFunction = 0x00; // 620
constexpr quint8 StoreModeFunction = 0x01; // 621
constexpr int SlotNameBytes = 20;

int pageRecordSize(int block)
{
    // The table is indexed by block number; blocks outside 0..8 fall back to 2 bytes.
    static const int sizes[] = { 116, 164, 2, 54, 48, 244, 244, 244, 244 };
    return block >= 0 && block <= 8 ? sizes[block] : 2;
}

int blockOf(const QByteArray& payload)
{
    // One payload byte is the block number, and two bytes are a little-endian block number (05 01
    // gives 0x105 = 261). Any other length means no block (-1).
    if (payload.size() == 1)
        return quint8(payload[0]);
    if (payload.size() == 2)
        return quint8(payload[0]) | quint8(payload[1]) << 8;
    return -1;
}

} // namespace

SimUnitImage::SimUnitImage()
{
    // A fixed pattern, so an export shows where each chunk came from.
    m_archive.resize(MemorySize * MemoryCount);
    for (int m = 0; m < MemoryCount; ++m)
        for (int i = 0; i < MemorySize; ++i)
            m_archive[m * MemorySize + i] = char((i + 17 * (m + 1)) & 0xFF);
}

quint64 SimUnitImage::key(quint8 module, quint8 function, int block)
{
    // The module goes in bits 40–47, the function in bits 32–39, and block+1 in the low bits. The
    // register-wide entry (block -1) thus gets 0, and block 0 gets 1.
    return quint64(module) << 40 | quint64(function) << 32 | quint32(block + 1);
}

void SimUnitImage::setRegister(quint8 module, quint8 function, const QByteArray& value)
{
    m_values.insert(key(module, function, -1), value);
}

void SimUnitImage::setBlock(quint8 module, quint8 function, int block, const QByteArray& value)
{
    m_values.insert(key(module, function, block), value);
}

QByteArray SimUnitImage::value(quint8 module, quint8 function, int block) const
{
    // A negative block skips the block lookup and goes straight to the register-wide value.
    if (block >= 0) {
        const auto it = m_values.constFind(key(module, function, block));
        if (it != m_values.constEnd())
            return *it;
    }
    const auto it = m_values.constFind(key(module, function, -1));
    if (it != m_values.constEnd())
        return *it;
    return defaultValue(module, function, block);
}

void SimUnitImage::setArchive(const QByteArray& image)
{
    // A shorter image is padded with zeros and a longer one truncated to 6 × 8762 = 52572 bytes,
    // so archive offsets stay within the image.
    m_archive = image.leftJustified(MemorySize * MemoryCount, '\0', true);
}

QByteArray SimUnitImage::defaultValue(quint8 module, quint8 function, int block)
{
    int n = 2;
    if (module == SystemModule || module == SystemInputModule) {
        switch (function) {
        case 0x00:
            n = 20;
            break; // mode slot names
        case 0x04:
            n = 6;
            break; // passwords
        case 0x05:
            n = 4;
            break;
        case 0x10:
            n = pageRecordSize(block);
            break; // page records
        case 0xC1:
            n = 20;
            break; // wireless channels
        default:
            break;
        }
    } else if (module == 0x00 && function == 0x04 && block >= 0) {
        // Module block: the channel byte, then the channel's record.
        QByteArray v(1 + (block < 128 ? 238 : 210), '\0');
        v[0] = char(block);
        return v;
    } else if (module == 0x01) {
        switch (function) {
        case 0x00:
            n = 44;
            break; // configuration record
        case 0x02:
            n = 64;
            break; // pass masks, output view
        case 0x04:
            n = 96;
            break; // pass masks, input view
        default:
            break;
        }
    }
    return QByteArray(n, '\0');
}

QByteArray SimUnitImage::frame(quint8 command, quint8 module, quint8 function, const QByteArray& payload)
{
    RequestData data(7, 0, command);
    data.module = module;
    data.function = function;
    if (payload.size() > DeviceFrame::MaxPayload)
        qWarning() << "SimUnit: value of" << payload.size() << "bytes cut to" << DeviceFrame::MaxPayload;
    // A payload beyond MaxPayload is cut, with a warning, so the copy never exceeds MaxPayload
    // bytes.
    data.payloadLength = qMin(int(payload.size()), DeviceFrame::MaxPayload);
    std::memcpy(data.payload, payload.constData(), size_t(data.payloadLength));
    uint8_t buffer[DeviceFrame::MaxFrameSize];
    const int n = packRequest(buffer, &data);
    return QByteArray(reinterpret_cast<const char*>(buffer), n);
}

QByteArray SimUnitImage::answer(const QByteArray& frame)
{
    // The payload is taken from ValueOffset with the frame size minus its 7 framing bytes as
    // length.
    const quint8 command = quint8(frame[3]);
    const quint8 module = quint8(frame[4]);
    const quint8 function = quint8(frame[5]);
    const QByteArray payload = frame.mid(DeviceFrame::ValueOffset, frame.size() - 7);

    // Archive traffic needs the 6-byte header; a shorter payload falls through to the ordinary
    // register rules.
    if (module == ArchiveModule && function == ArchiveFunction && payload.size() >= ArchiveHeader) {
        if (command == RequestData::Read)
            return SimUnitImage::frame(command, module, function, archiveReply(payload));
        // After the chunk is stored, an archive write continues below: it is also stored as an
        // ordinary register value and echoed.
        if (command == RequestData::Write)
            storeArchiveChunk(payload);
    }
    if (command == RequestData::Read)
        return SimUnitImage::frame(command, module, function, value(module, function, blockOf(payload)));
    // A write with an empty payload is echoed but leaves the stored value unchanged.
    if (command == RequestData::Write && !payload.isEmpty())
        setRegister(module, function, payload);
    // Storing a mode slot (621: slot, 0, 20 name bytes) names the slot that 620 reports.
    if (command == RequestData::Write && module == SystemModule && function == StoreModeFunction
        && payload.size() >= 2 + SlotNameBytes && quint8(payload[0]) < 16)
        setBlock(module, ModeNameFunction, quint8(payload[0]), payload.mid(2, SlotNameBytes));
    // Everything that is not a read, including commands other than read and write, is answered by
    // echoing the received frame unchanged.
    return frame;
}

QByteArray SimUnitImage::archiveReply(const QByteArray& payload) const
{
    // Request header: bytes 0–1 hold the position (low byte first), byte 2 the length, and byte 5
    // the memory, numbered 1..6.
    const int position = quint8(payload[0]) | quint8(payload[1]) << 8;
    const int memory = quint8(payload[5]);
    // The length is capped so that the reply (one zero byte, the six header bytes and the chunk)
    // still fits in MaxPayload.
    const int length = qMin(int(quint8(payload[2])), DeviceFrame::MaxPayload - 1 - ArchiveHeader);
    QByteArray reply(1, '\0');
    reply += payload.left(ArchiveHeader);
    // Because the reply starts with the extra zero byte, reply[3] is header byte 2; it is
    // rewritten with the capped length.
    reply[3] = char(length);
    QByteArray chunk(length, '\0');
    if (memory >= 1 && memory <= MemoryCount) {
        // Near the end of a memory, only the remaining bytes are copied and the rest stays zero:
        // position 8700 with length 100 copies 62 bytes. A position past the end gives 0, and a
        // memory outside 1..6 gives all zeros.
        const int n = qBound(0, qMin(length, MemorySize - position), length);
        chunk.replace(0, n, m_archive.mid((memory - 1) * MemorySize + position, n));
    }
    return reply + chunk;
}

void SimUnitImage::storeArchiveChunk(const QByteArray& payload)
{
    const int position = quint8(payload[0]) | quint8(payload[1]) << 8;
    const int memory = quint8(payload[5]);
    // The chunk length comes from header byte 2 and is shorter when the payload carries fewer
    // bytes.
    const QByteArray chunk = payload.mid(ArchiveHeader, quint8(payload[2]));
    if (memory < 1 || memory > MemoryCount)
        return;
    // Bytes past the end of the memory are dropped, and a position at or beyond the end stores
    // nothing.
    const int n = qMin(int(chunk.size()), MemorySize - position);
    if (n > 0)
        m_archive.replace((memory - 1) * MemorySize + position, n, chunk.left(n));
}
