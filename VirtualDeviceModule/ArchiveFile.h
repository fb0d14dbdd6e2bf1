#pragma once

#include <QByteArray>

#include <cstdint>

struct RequestData;

// The whole-unit archive: a 128-byte header and the unit's six mode memories of
// 8762 bytes each, carried over register 44 in chunks of up to 240 bytes.
namespace ArchiveFile {

constexpr int HeaderSize = 128;
constexpr int MemorySize = 8762;
constexpr int Memories = 6;
constexpr int DataSize = Memories * MemorySize; // 52,572
constexpr int Size = HeaderSize + DataSize; // 52,700
constexpr int ChunkSize = 240;
constexpr int ChunksPerMemory = (MemorySize + ChunkSize - 1) / ChunkSize; // 37
constexpr int ChunkCount = Memories * ChunksPerMemory;

struct Chunk
{
    int memory = 1; // 1..6
    int position = 0; // within the memory
    int length = 0;
    int dataOffset() const { return (memory - 1) * MemorySize + position; }
};

// Chunk index 0..ChunkCount-1 in transfer order.
Chunk chunkAt(int index);

// done * 100 / total truncated; (-1, -1) gives -1 (finished), (-2, -2) -2 (failed).
int progressPercent(int done, int total);

// A read of one chunk (kind 30) and a write of one chunk with its bytes (kind 31).
RequestData* readRequest(const Chunk& chunk);
RequestData* writeRequest(const Chunk& chunk, const QByteArray& data);
RequestData* importModeRequest(bool on);

// The unit's answer names a failure with the bytes EE 55 at the start of its payload.
bool isFailureReply(const uint8_t* payload, int payloadLength);

} // namespace ArchiveFile

// Collects the six memories from the unit's answers to the chunk reads.
class ArchiveExport
{
public:
    // Mismatch: the answer is not the chunk asked for (another memory, position or
    // length, or fewer bytes than its length says); nothing was taken.
    enum class Step { Next, Finished, Failed, Mismatch };

    ArchiveExport();

    RequestData* start();
    // One answer (its payload bytes). Next: *next is the following read.
    Step onReply(const uint8_t* payload, int payloadLength, RequestData** next);
    // The read that is awaited, anew (to resend it).
    RequestData* currentRequest() const;

    const QByteArray& image() const { return m_image; }
    int done() const { return m_done; }
    int total() const { return ArchiveFile::DataSize; }
    bool isActive() const { return m_active; }

private:
    QByteArray m_image;
    bool m_active = false;
    int m_done = 0;
    int m_memory = 1;
    int m_position = 0;
    int m_length = ArchiveFile::ChunkSize;
};

// Sends an archive file's six memories back to the unit, one chunk per answer.
class ArchiveImport
{
public:
    enum class Error { None, Size };

    // Takes the whole file; only a file of ArchiveFile::Size bytes is accepted.
    Error load(const QByteArray& file);

    int total() const { return ArchiveFile::DataSize; }
    int done() const { return m_done; }
    int chunkIndex() const { return m_next; }
    bool hasNext() const { return m_next < ArchiveFile::ChunkCount; }
    // The write of the next chunk; done grows by its length.
    RequestData* next();
    // The chunk last handed out, anew (to resend it).
    RequestData* current() const;

private:
    QByteArray m_data; // the memories, without the header
    int m_next = 0;
    int m_done = 0;
};
