/*
 * Maps the eight page blocks to their offset and size in one shared byte store. With that map it
 * packs the store into a backup file, writes a backup file back into the store, and builds one
 * block's send payload. The backup order and the send schedule list the same eight blocks in the
 * same order.
 */
#include "UI/Model/PageRecordTransfer.h"

#include <cstring>

namespace PageRecordTransfer {

// An unknown block returns false and leaves *slot untouched. slot may be null, so the call can
// just test whether a block is known.
bool slotOf(int block, Slot* slot)
{
    using namespace PageRecords;
    Slot s;
    switch (block) {
    case MusicBlock:
        s = { MusicOffset, MusicSize };
        break;
    case MicBlock:
        s = { MicOffset, MicSize };
        break;
    case EchoBlock:
        s = { EchoOffset, EchoSize };
        break;
    case ReverbBlock:
        s = { ReverbOffset, ReverbSize };
        break;
    case MainOutBlock:
        s = { MainOutOffset, OutputSize };
        break;
    case CenterBlock:
        s = { CenterOffset, OutputSize };
        break;
    case SubBlock:
        s = { SubOffset, OutputSize };
        break;
    case SurroundBlock:
        s = { SurroundOffset, OutputSize };
        break;
    default:
        return false;
    }
    if (slot)
        *slot = s;
    return true;
}

bool outputOf(int block, PageRecords::Output* output)
{
    using PageRecords::Output;
    Output o;
    switch (block) {
    case MainOutBlock:
        o = Output::MainOut;
        break;
    case CenterBlock:
        o = Output::Center;
        break;
    case SubBlock:
        o = Output::Sub;
        break;
    case SurroundBlock:
        o = Output::Surround;
        break;
    default:
        return false;
    }
    if (output)
        *output = o;
    return true;
}

const std::array<int, 8>& backupOrder()
{
    static const std::array<int, 8> order
        = { MusicBlock, MicBlock, EchoBlock, ReverbBlock, MainOutBlock, SurroundBlock, CenterBlock, SubBlock };
    return order;
}

QByteArray backupOf(const uint8_t* store)
{
    QByteArray file;
    file.reserve(BackupSize);
    // Each block in the order is known to slotOf, so its result needs no check. The file is the
    // slots appended one after another, and store must cover every slot.
    for (int block : backupOrder()) {
        Slot s;
        slotOf(block, &s);
        file.append(reinterpret_cast<const char*>(store + s.offset), s.size);
    }
    return file;
}

bool restoreBackup(const QByteArray& file, uint8_t* store)
{
    // Only a file of exactly BackupSize is taken; on refusal the store is not touched.
    if (file.size() != BackupSize || !store)
        return false;
    int at = 0;
    for (int block : backupOrder()) {
        Slot s;
        slotOf(block, &s);
        std::memcpy(store + s.offset, file.constData() + at, static_cast<size_t>(s.size));
        // at advances by each slot's size, so the file is read back in the layout backupOf writes.
        at += s.size;
    }
    return true;
}

const std::array<SendRow, 8>& sendSchedule()
{
    // Same block order as backupOrder, each block paired with a first value that rises from 180 to
    // 2400.
    static const std::array<SendRow, 8> rows
        = { { { 180, MusicBlock }, { 500, MicBlock }, { 800, EchoBlock }, { 1100, ReverbBlock }, { 1400, MainOutBlock },
            { 1700, SurroundBlock }, { 2100, CenterBlock }, { 2400, SubBlock } } };
    return rows;
}

QByteArray blockPayload(int block, const uint8_t* store)
{
    Slot s;
    // An unknown block gives an empty array.
    if (!slotOf(block, &s))
        return QByteArray();
    // Byte 0 is the block number cast to char and byte 1 stays zero; the block's slot bytes
    // follow.
    QByteArray payload(2, '\0');
    payload[0] = static_cast<char>(block);
    payload.append(reinterpret_cast<const char*>(store + s.offset), s.size);
    return payload;
}

} // namespace PageRecordTransfer
