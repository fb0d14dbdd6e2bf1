/*
 * Splits the six archive memories into chunks and builds the read and write requests for them,
 * each with a six-byte header of position, length, memory size and memory number. ArchiveExport
 * walks the memories in order, takes only the answer to the chunk it asked for and copies it into
 * the image after the header. ArchiveImport drops the header of a full file and hands out one
 * write per chunk index, keeping the last one for resends.
 */
#include "VirtualDeviceModule/ArchiveFile.h"

#include "CommunicationModule/LittleEndian.h"
#include "CommunicationModule/RequestData.h"

#include <QDebug>

#include <cstring>

namespace ArchiveFile {

Chunk chunkAt(int index)
{
    Chunk c;
    if (index < 0 || index >= ChunkCount)
        return c;
    // Index 40 gives memory 40/37+1 = 2 and position (40%37)*240 = 720. Index 36, the last chunk
    // of memory 1, starts at 8640 and is 8762-8640 = 122 bytes long.
    c.memory = index / ChunksPerMemory + 1;
    c.position = (index % ChunksPerMemory) * ChunkSize;
    c.length = qMin(ChunkSize, MemorySize - c.position);
    return c;
}

int progressPercent(int done, int total)
{
    // The pairs (-1,-1) and (-2,-2) pass through unchanged. Otherwise, for example, 26286 of 52572
    // gives 50.
    if (done == -1 && total == -1)
        return -1;
    if (done == -2 && total == -2)
        return -2;
    if (total <= 0)
        return 0;
    return static_cast<int>(static_cast<double>(done) * 100.0 / static_cast<double>(total));
}

namespace {

void putHeader(RequestData* d, const Chunk& c)
{
    d->setU16(0, static_cast<uint16_t>(c.position));
    d->setU8(2, static_cast<uint8_t>(c.length));
    d->setU16(3, static_cast<uint16_t>(MemorySize));
    d->setU8(5, static_cast<uint8_t>(c.memory));
}

} // namespace

RequestData* readRequest(const Chunk& chunk)
{
    auto* d = RequestData::read(30, ArchiveId);
    putHeader(d, chunk);
    return d;
}

RequestData* writeRequest(const Chunk& chunk, const QByteArray& data)
{
    auto* d = RequestData::write(31, ArchiveId);
    putHeader(d, chunk);
    // The bytes are taken at the memory's offset in the header-less data, so data must hold at
    // least dataOffset() + length bytes.
    d->setBytes(6, data.constData() + chunk.dataOffset(), chunk.length);
    return d;
}

RequestData* importModeRequest(bool on)
{
    auto* d = RequestData::write(2, ImportModeId);
    d->setU8(0, on ? 1 : 0);
    return d;
}

bool isFailureReply(const uint8_t* payload, int payloadLength)
{
    return payload && payloadLength >= 2 && payload[0] == 0xEE && payload[1] == 0x55;
}

} // namespace ArchiveFile

using namespace ArchiveFile;

ArchiveExport::ArchiveExport()
    : m_image(Size, '\0')
{
}

RequestData* ArchiveExport::start()
{
    m_active = true;
    m_done = 0;
    m_memory = 1;
    m_position = 0;
    m_length = ChunkSize;
    return currentRequest();
}

RequestData* ArchiveExport::currentRequest() const
{
    Chunk c;
    c.memory = m_memory;
    c.position = m_position;
    c.length = m_length;
    return readRequest(c);
}

ArchiveExport::Step ArchiveExport::onReply(const uint8_t* payload, int payloadLength, RequestData** next)
{
    if (next)
        *next = nullptr;
    if (!m_active || !payload || payloadLength < 7)
        return Step::Failed;
    // Byte 0 spare, 1-2 position, 3 length, 4-5 size, 6 memory, 7 on the chunk.
    const int memory = payload[6];
    const int position = RecordView(payload, payloadLength).u16(1);
    const int length = payload[3];
    // Only the chunk that was asked for is taken; an answer naming another one would
    // leave a hole where the asked chunk belongs.
    if (memory != m_memory || position != m_position || length != m_length || payloadLength < 7 + length) {
        qWarning() << "导出整机存档: 应答不是所请求的块"
                   << "memory" << memory << "position" << position << "length" << length << "payload" << payloadLength
                   << "asked" << m_memory << m_position << m_length;
        return Step::Mismatch;
    }
    // The target skips the header: memory 2 at position 240 lands at 128 + 8762 + 240 = 9130.
    std::memcpy(
        m_image.data() + HeaderSize + (memory - 1) * MemorySize + position, payload + 7, static_cast<size_t>(length));
    qDebug() << "copy modeID" << memory << "start_addr " << position << "trans_len " << length;

    const int t = position + length;
    // At the end of a memory the export moves to position 0 of the next one. After the sixth
    // memory's last chunk it stops, and done is set to the full data size instead of being added
    // to.
    if (t < MemorySize) {
        m_position = t;
        m_done += length;
        m_length = qMin(ChunkSize, MemorySize - t);
    } else {
        if (m_memory >= Memories) {
            m_done = DataSize;
            m_active = false;
            return Step::Finished;
        }
        qDebug() << "模式 " << m_memory << "传输完成.";
        ++m_memory;
        m_position = 0;
        m_done += length;
        m_length = ChunkSize;
    }
    if (next)
        *next = currentRequest();
    qDebug() << "send modeID" << m_memory << "start_addr " << m_position << "trans_len " << m_length;
    return Step::Next;
}

ArchiveImport::Error ArchiveImport::load(const QByteArray& file)
{
    m_next = 0;
    m_done = 0;
    // Any size other than Size empties the data, so next and current return null until a file of
    // the right size is loaded.
    if (file.size() != Size) {
        m_data.clear();
        return Error::Size;
    }
    m_data = file.mid(HeaderSize);
    return Error::None;
}

RequestData* ArchiveImport::next()
{
    if (!hasNext() || m_data.size() != DataSize)
        return nullptr;
    const Chunk c = chunkAt(m_next++);
    // done counts through the end of this chunk in the data, not only its length.
    m_done = c.dataOffset() + c.length;
    return writeRequest(c, m_data);
}

RequestData* ArchiveImport::current() const
{
    if (m_next == 0 || m_data.size() != DataSize)
        return nullptr;
    return writeRequest(chunkAt(m_next - 1), m_data);
}
