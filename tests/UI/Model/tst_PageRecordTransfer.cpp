/*
 * Tests the block layer over the page-record store. slotOf maps a block number to an offset and
 * size in the store, and outputOf tells whether the block is one of the 244-byte output records.
 * backupOf and restoreBackup turn the store into the 1358-byte backup file and back, and
 * sendSchedule with blockPayload gives the timed send-all sequence. The backup and the schedule
 * take the output records in the order main, surround, centre, subwoofer, while the store holds
 * main, centre, subwoofer, surround.
 */
#include "UI/Model/PageRecordTransfer.h"

#include <QTest>

#include <cstring>

// Block numbers, the backup file's order and the send-all schedule of the page records.
class tst_PageRecordTransfer : public QObject
{
    Q_OBJECT

private slots:
    void blockSlots_data();
    void blockSlots();
    void backupOrderDiffersFromStore();
    void backupIsTakenOnlyWhole_data();
    void backupIsTakenOnlyWhole();
    void scheduleAndPayloads();
};

using namespace PageRecordTransfer;

void tst_PageRecordTransfer::blockSlots_data()
{
    QTest::addColumn<int>("block");
    QTest::addColumn<bool>("has");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("output");
    // The slots run back to back, each offset being the previous one plus its size (0 + 116 = 116,
    // 116 + 164 = 280); blocks 2, 9 and -1 have none.
    QTest::newRow("0 music") << 0 << true << 0 << 116 << false;
    QTest::newRow("1 microphone") << 1 << true << 116 << 164 << false;
    QTest::newRow("2 none") << 2 << false << 0 << 0 << false;
    QTest::newRow("3 echo") << 3 << true << 280 << 54 << false;
    QTest::newRow("4 reverb") << 4 << true << 334 << 48 << false;
    QTest::newRow("5 main output") << 5 << true << 382 << 244 << true;
    QTest::newRow("6 centre") << 6 << true << 626 << 244 << true;
    QTest::newRow("7 subwoofer") << 7 << true << 870 << 244 << true;
    QTest::newRow("8 surround") << 8 << true << 1114 << 244 << true;
    QTest::newRow("9 none") << 9 << false << 0 << 0 << false;
    QTest::newRow("-1 none") << -1 << false << 0 << 0 << false;
}

void tst_PageRecordTransfer::blockSlots()
{
    QFETCH(int, block);
    QFETCH(bool, has);
    QFETCH(int, offset);
    QFETCH(int, size);
    QFETCH(bool, output);
    Slot s;
    QCOMPARE(slotOf(block, &s), has);
    if (has) {
        QCOMPARE(s.offset, offset);
        QCOMPARE(s.size, size);
    }
    // outputOf answers even when given a null pointer.
    QCOMPARE(outputOf(block, nullptr), output);
}

void tst_PageRecordTransfer::backupOrderDiffersFromStore()
{
    uint8_t store[PageRecords::Size];
    for (int i = 0; i < PageRecords::Size; ++i)
        store[i] = uint8_t(i * 7 + i / 251);
    // restoreBackup undoes the reordering, so the round trip below returns the store byte for
    // byte.
    const QByteArray file = backupOf(store);
    QCOMPARE(file.size(), 1358);
    const QByteArray s(reinterpret_cast<const char*>(store), PageRecords::Size);
    QCOMPARE(file.left(626), s.left(626)); // music to main output alike
    QCOMPARE(file.mid(626, 244), s.mid(1114, 244)); // surround
    QCOMPARE(file.mid(870, 244), s.mid(626, 244)); // centre
    QCOMPARE(file.mid(1114, 244), s.mid(870, 244)); // subwoofer
    uint8_t back[PageRecords::Size] = {};
    QVERIFY(restoreBackup(file, back));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(back), PageRecords::Size), s);
}

void tst_PageRecordTransfer::backupIsTakenOnlyWhole_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("1357") << 1357;
    QTest::newRow("1359") << 1359;
}

void tst_PageRecordTransfer::backupIsTakenOnlyWhole()
{
    QFETCH(int, size);
    uint8_t store[PageRecords::Size];
    std::memset(store, 0x5A, sizeof store);
    // Any length but 1358, empty included, is refused, and the store is left as it was, every byte
    // still 0x5A.
    QVERIFY(!restoreBackup(QByteArray(size, '\x01'), store));
    for (uint8_t b : store)
        QCOMPARE(int(b), 0x5A);
}

void tst_PageRecordTransfer::scheduleAndPayloads()
{
    const auto& rows = sendSchedule();
    const int times[8] = { 180, 500, 800, 1100, 1400, 1700, 2100, 2400 };
    const int blocks[8] = { 0, 1, 3, 4, 5, 8, 6, 7 };
    // Each payload is two bytes longer than its slot (116 gives 118, 244 gives 246) and starts
    // with the block number; with a zero store the rest is zero.
    const int lengths[8] = { 118, 166, 56, 50, 246, 246, 246, 246 };
    uint8_t store[PageRecords::Size] = {}; // no backup loaded: zeros are sent all the same
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(rows[size_t(i)].atMs, times[i]);
        QCOMPARE(rows[size_t(i)].block, blocks[i]);
        const QByteArray payload = blockPayload(blocks[i], store);
        QCOMPARE(payload.size(), lengths[i]);
        QCOMPARE(int(uint8_t(payload[0])), blocks[i]);
        QCOMPARE(payload.mid(1), QByteArray(lengths[i] - 1, '\0'));
    }
    // Block 2 has no slot, so its payload is empty.
    QVERIFY(blockPayload(2, store).isEmpty());
}

QTEST_APPLESS_MAIN(tst_PageRecordTransfer)
#include "tst_PageRecordTransfer.moc"
