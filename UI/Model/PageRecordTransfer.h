#pragma once

#include "UI/Model/PageRecords.h"

#include <QByteArray>

#include <array>

// The page records as they travel: the block numbers the unit uses for them, the PC
// backup file (the store's records in another order) and the send-all schedule.
// No widgets here.
namespace PageRecordTransfer {

// Block numbers (id 636 reports, id 635 writes): 0 music, 1 microphone, 3 echo,
// 4 reverb, 5 main output, 6 centre, 7 subwoofer, 8 surround; 2 has no record.
constexpr int MusicBlock = 0;
constexpr int MicBlock = 1;
constexpr int EchoBlock = 3;
constexpr int ReverbBlock = 4;
constexpr int MainOutBlock = 5;
constexpr int CenterBlock = 6;
constexpr int SubBlock = 7;
constexpr int SurroundBlock = 8;

struct Slot
{
    int offset = 0; // in g_pageRecords
    int size = 0;
};

// The store slot of a block; false for blocks without a record.
bool slotOf(int block, Slot* slot);
// The output record of a block; false for the other blocks.
bool outputOf(int block, PageRecords::Output* output);

// The backup file: exactly 1,358 bytes, no header, the records in this block order.
constexpr int BackupSize = PageRecords::Size;
const std::array<int, 8>& backupOrder();
// The file image of a store.
QByteArray backupOf(const uint8_t* store);
// Fills the store from a file image; false (store untouched) unless it is exactly
// BackupSize bytes.
bool restoreBackup(const QByteArray& file, uint8_t* store);

// The send-all schedule: each block's write at its time after the call.
struct SendRow
{
    int atMs = 0;
    int block = 0;
};
const std::array<SendRow, 8>& sendSchedule();
// Payload of a block write (id 635, kind 7): the block number, 0, then the record.
QByteArray blockPayload(int block, const uint8_t* store);

} // namespace PageRecordTransfer
