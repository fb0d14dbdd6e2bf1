/*
 * Tests how the device executor holds repeated requests for one address. The first request for an
 * address leaves at once. A second one waits for the 50 ms hold, and a newer request of the same
 * kind replaces it. A request for another address, or of another kind, sends the held one at once.
 * Most tests call on_dataChanged directly and read the frames and times that ExecutorProbe
 * recorded as sent. The last two run through DeviceRig and its simulated unit and check the frames
 * the unit receives.
 */
#include "DeviceRig.h"
#include "ExecutorProbe.h"

#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/VirtualDeviceDR41Executor.h"

#include <QtTest>

// The request hold of the device executor, on the executor itself (no transport).
class tst_RequestHold : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstChangeLeavesAtOnceTheNextAfter50ms();
    void threeChangesWithin50msSendFirstAndNewest();
    void writeThenReadOfOneRegisterSendsBoth();
    void readThenWriteOfOneRegisterSendsBoth();
    void anotherAddressReleasesTheHeldFirst();
    void changeAfterAPauseIsHeldAgain();
    void firstRequestForIdZeroIsHeld();
    void blockReadsAllLeaveInOrder();
    void differentKindsAreNotMerged_data();
    void differentKindsAreNotMerged();
    void sameBlockWriteIsMerged();
    void requestWithoutAttributeIsDropped();
    void inputViewAddressesTheInputBank();
    void onTheWireTwoChangesGiveFirstAndNewest();
    void onTheWireWriteThenReadGivesBoth();

private:
    // Created fresh in init for each test and started with on_startThread before the probe
    // attaches to it.
    std::unique_ptr<VirtualDeviceDR41Executor> m_executor;
    std::unique_ptr<ExecutorProbe> m_probe;
};

void tst_RequestHold::init()
{
    m_executor = std::make_unique<VirtualDeviceDR41Executor>();
    m_executor->on_startThread();
    m_probe = std::make_unique<ExecutorProbe>(m_executor.get());
}

// The probe goes before the executor it watches; the global input-view flag is cleared so that a
// test which sets it cannot change the addresses used by the next test.
void tst_RequestHold::cleanup()
{
    m_probe.reset();
    m_executor->on_stop();
    m_executor.reset();
    g_isInputView = false;
}

void tst_RequestHold::firstChangeLeavesAtOnceTheNextAfter50ms()
{
    m_executor->on_dataChanged(makeWrite16(632, 10), false);
    // The first change goes out during the call itself, with no wait.
    QCOMPARE(m_probe->sent.size(), 1);
    QCOMPARE(m_probe->sent[0].frame, QByteArray::fromHex("E0A206B70A0C0A00B7"));
    QTest::qWait(10);
    const qint64 second = m_probe->clock.elapsed();
    m_executor->on_dataChanged(makeWrite16(632, 11), false);
    // A second change of the same register 10 ms later isn't sent; the executor reports that it is
    // holding.
    QCOMPARE(m_probe->sent.size(), 1);
    QVERIFY(m_executor->isHolding());
    QTRY_COMPARE_WITH_TIMEOUT(m_probe->sent.size(), 2, 10000);
    QCOMPARE(m_probe->sent[1].frame, QByteArray::fromHex("E0A206B70A0C0B00B8"));
    // Measured from the second call, so the bound checks the hold itself, with a few milliseconds
    // of slack under the 50 ms.
    const qint64 held = m_probe->sent[1].msecs - second;
    QVERIFY2(held >= 45, qPrintable(QString::number(held))); // never before the hold ends
    QVERIFY(!m_executor->isHolding());
}

void tst_RequestHold::threeChangesWithin50msSendFirstAndNewest()
{
    m_executor->on_dataChanged(makeWrite16(632, 1), false);
    m_executor->on_dataChanged(makeWrite16(632, 2), false);
    // Value 1 leaves at once; 2 is held and then replaced by 3, so the second frame carries 3 and
    // 2 is never sent.
    m_executor->on_dataChanged(makeWrite16(632, 3), false);
    QTRY_COMPARE_WITH_TIMEOUT(m_probe->sent.size(), 2, 10000);
    QCOMPARE(m_probe->sent[0].data.u16(0), uint16_t(1));
    QCOMPARE(m_probe->sent[1].data.u16(0), uint16_t(3));
    // After more than two hold periods nothing else has left, so the replaced value wasn't queued
    // behind the newest one.
    QTest::qWait(120);
    QCOMPARE(m_probe->sent.size(), 2);
}

void tst_RequestHold::writeThenReadOfOneRegisterSendsBoth()
{
    m_executor->on_dataChanged(makeWrite16(632, 1), false);
    m_executor->on_dataChanged(makeWrite16(632, 2), false);
    m_executor->on_dataChanged(RequestData::read(0, 632), false);
    // The held write leaves as soon as the read comes; the read is held in turn.
    QCOMPARE(m_probe->sent.size(), 2);
    QCOMPARE(m_probe->sent[1].data.u16(0), uint16_t(2));
    QTRY_COMPARE_WITH_TIMEOUT(m_probe->sent.size(), 3, 10000);
    QCOMPARE(m_probe->sent[2].frame, QByteArray::fromHex("E0A204B00A0CA6"));
}

void tst_RequestHold::readThenWriteOfOneRegisterSendsBoth()
{
    // The second read is held; the write sends it rather than replacing it and is then held in
    // turn, so all three frames leave, reads first.
    m_executor->on_dataChanged(RequestData::read(0, 632), false);
    m_executor->on_dataChanged(RequestData::read(0, 632), false);
    m_executor->on_dataChanged(makeWrite16(632, 7), false);
    QTRY_COMPARE_WITH_TIMEOUT(m_probe->sent.size(), 3, 10000);
    QCOMPARE(int(m_probe->sent[0].data.command), 0xB0);
    QCOMPARE(int(m_probe->sent[1].data.command), 0xB0);
    QCOMPARE(int(m_probe->sent[2].data.command), 0xB7);
    QCOMPARE(m_probe->sent[2].data.u16(0), uint16_t(7));
}

void tst_RequestHold::anotherAddressReleasesTheHeldFirst()
{
    m_executor->on_dataChanged(makeWrite16(632, 1), false);
    m_executor->on_dataChanged(makeWrite16(632, 2), false);
    // The write to 633 sends the held 632 value at once and, being for a new address, also leaves
    // at once: three frames before the call returns, and nothing left held.
    m_executor->on_dataChanged(makeWrite16(633, 5), false);
    QCOMPARE(m_probe->sent.size(), 3);
    QCOMPARE(m_probe->sent[1].data.id, 632);
    QCOMPARE(m_probe->sent[1].data.u16(0), uint16_t(2));
    QCOMPARE(m_probe->sent[2].data.id, 633);
    QVERIFY(!m_executor->isHolding());
    QTest::qWait(120);
    QCOMPARE(m_probe->sent.size(), 3);
}

void tst_RequestHold::changeAfterAPauseIsHeldAgain()
{
    m_executor->on_dataChanged(makeWrite16(632, 1), false);
    QTest::qWait(200);
    // 200 ms after the first change, well past the hold, a second change of the same register
    // still doesn't leave during the call; it is held and sent when the hold ends.
    m_executor->on_dataChanged(makeWrite16(632, 2), false);
    QCOMPARE(m_probe->sent.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_probe->sent.size(), 2, 10000);
}

void tst_RequestHold::firstRequestForIdZeroIsHeld()
{
    auto* d = RequestData::write(2, 0);
    d->setU8(0, 1);
    m_executor->on_dataChanged(d, false);
    // Unlike the first request for the other ids used here, a request for id 0 sends nothing
    // during the call; it waits for the hold to end.
    QCOMPARE(m_probe->sent.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_probe->sent.size(), 1, 10000);
    QCOMPARE(m_probe->sent[0].frame, QByteArray::fromHex("E0A205B700000198"));
}

void tst_RequestHold::blockReadsAllLeaveInOrder()
{
    // Thirteen reads of id 4 that differ only in the block byte; none replaces another, and all 13
    // leave in block order 0 to 12.
    for (int block = 0; block <= 12; ++block) {
        auto* d = RequestData::read(2, 4);
        d->setU8(0, uint8_t(block));
        m_executor->on_dataChanged(d, false);
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_probe->sent.size(), 13, 10000);
    for (int block = 0; block <= 12; ++block)
        QCOMPARE(int(m_probe->sent[block].data.u8(0)), block);
}

void tst_RequestHold::differentKindsAreNotMerged_data()
{
    QTest::addColumn<int>("kind1");
    QTest::addColumn<QByteArray>("payload1");
    QTest::addColumn<int>("kind2");
    QTest::addColumn<QByteArray>("payload2");
    QTest::newRow("kind 5 then kind 2") << 5 << QByteArray::fromHex("0100") << 2 << QByteArray::fromHex("02");
    QTest::newRow("kind 7 blocks 0 and 1") << 7 << QByteArray::fromHex("000011") << 7 << QByteArray::fromHex("010022");
    QTest::newRow("kind 2 channels 1 and 2") << 2 << QByteArray::fromHex("01") << 2 << QByteArray::fromHex("02");
    QTest::newRow("kind 33 channels 1 and 2")
        << 33 << QByteArray::fromHex("01FFFFFFFF") << 33 << QByteArray::fromHex("02FFFFFFFF");
    QTest::newRow("kind 31 chunks") << 31 << QByteArray::fromHex("000002") + QByteArray::fromHex("3A22010102") << 31
                                    << QByteArray::fromHex("020002") + QByteArray::fromHex("3A22010304");
}

void tst_RequestHold::differentKindsAreNotMerged()
{
    QFETCH(int, kind1);
    QFETCH(QByteArray, payload1);
    QFETCH(int, kind2);
    QFETCH(QByteArray, payload2);
    // In each row the second request differs from the first in kind, or in the block, channel or
    // chunk at the start of its payload, so the two are never merged: four frames leave, and the
    // last one carries the second payload.
    m_executor->on_dataChanged(makeWrite16(620, 0), false); // register 0A 00 sent
    m_executor->on_dataChanged(makeRequest(kind1, 44, 0xB7, payload1), false); // another register: sent
    m_executor->on_dataChanged(makeRequest(kind1, 44, 0xB7, payload1), false); // held
    m_executor->on_dataChanged(makeRequest(kind2, 44, 0xB7, payload2), false); // releases it, held
    QTRY_COMPARE_WITH_TIMEOUT(m_probe->sent.size(), 4, 10000);
    QCOMPARE(m_probe->sent[2].data.kind, kind1);
    QCOMPARE(m_probe->sent[3].data.kind, kind2);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(m_probe->sent[3].data.payload), payload2.size()), payload2);
}

void tst_RequestHold::sameBlockWriteIsMerged()
{
    // Three kind 7 writes to block 5 of id 635 count as the same request, so the third replaces
    // the second, whose payload never leaves.
    m_executor->on_dataChanged(makeRequest(7, 635, 0xB7, QByteArray::fromHex("050011")), false);
    m_executor->on_dataChanged(makeRequest(7, 635, 0xB7, QByteArray::fromHex("050022")), false);
    m_executor->on_dataChanged(makeRequest(7, 635, 0xB7, QByteArray::fromHex("050033")), false);
    QTRY_COMPARE_WITH_TIMEOUT(m_probe->sent.size(), 2, 10000);
    QCOMPARE(int(m_probe->sent[1].data.u8(2)), 0x33);
    QTest::qWait(120);
    QCOMPARE(m_probe->sent.size(), 2);
}

void tst_RequestHold::requestWithoutAttributeIsDropped()
{
    m_executor->on_dataChanged(makeWrite16(632, 1), false);
    m_executor->on_dataChanged(makeWrite16(632, 2), false); // held
    m_executor->on_dataChanged(makeWrite16(742, 9), false); // accessory id: no register
    m_executor->on_dataChanged(makeWrite16(666, 9), false);
    // Ids 742 and 666 and a null request are dropped: none of them sends anything or releases the
    // held write, which still leaves alone when the hold ends.
    m_executor->on_dataChanged(nullptr, false);
    QVERIFY(m_executor->isHolding());
    QTRY_COMPARE_WITH_TIMEOUT(m_probe->sent.size(), 2, 10000);
    QCOMPARE(m_probe->sent[1].data.u16(0), uint16_t(2));
    QTest::qWait(100);
    QCOMPARE(m_probe->sent.size(), 2);
}

void tst_RequestHold::inputViewAddressesTheInputBank()
{
    g_isInputView = true;
    // The attributes are rebuilt after the flag is set, which gives 651 of them addressed for the
    // input view.
    m_executor->resetDeviceAttributes();
    QCOMPARE(m_executor->attributeCount(), 651);
    m_executor->on_dataChanged(makeWrite16(640, 102), false);
    m_executor->on_dataChanged(RequestData::read(0, 49), false);
    // The two ids have different addresses, so both leave during their calls. Id 640, being 50 or
    // above, goes to its input-bank module, while 49 keeps its bank-0 address.
    QCOMPARE(m_probe->sent.size(), 2);
    QCOMPARE(m_probe->sent[0].frame, QByteArray::fromHex("E0A206B78A206600A7"));
    QCOMPARE(m_probe->sent[1].frame, QByteArray::fromHex("E0A204B0010697"));
}

void tst_RequestHold::onTheWireTwoChangesGiveFirstAndNewest()
{
    DeviceRig rig;
    QVERIFY(rig.start(CommunicationModeCom));
    // Function code 4 opens the link; after 300 ms the port is open, and the log is cleared so
    // that only the test's own frames are counted.
    rig.systemFunc(4);
    QTest::qWait(300);
    rig.sim.clearLog();
    rig.send(makeWrite16(632, 1));
    rig.send(makeWrite16(632, 2));
    rig.send(makeWrite16(632, 3));
    QTRY_COMPARE_WITH_TIMEOUT(rig.framesStarting("E0A206B70A0C").size(), 2, 10000);
    // The extra wait shows that no third frame follows the newest one; the unit ends up holding
    // value 3.
    QTest::qWait(300);
    const QList<SimUnit::Received> writes = rig.framesStarting("E0A206B70A0C");
    QCOMPARE(writes.size(), 2);
    QCOMPARE(hexOf(writes[0].bytes), QByteArray("E0A206B70A0C0100AE"));
    QCOMPARE(hexOf(writes[1].bytes), QByteArray("E0A206B70A0C0300B0"));
    QCOMPARE(rig.sim.registerValue(0x0A, 0x0C), QByteArray::fromHex("0300"));
}

void tst_RequestHold::onTheWireWriteThenReadGivesBoth()
{
    DeviceRig rig;
    QVERIFY(rig.start(CommunicationModeCom));
    rig.systemFunc(4);
    QTest::qWait(300);
    rig.sim.clearLog();
    rig.send(makeWrite16(633, 1));
    rig.send(makeWrite16(633, 0x2A));
    rig.send(RequestData::read(0, 633));
    // Replies to writes of the system values are reported as well: one per frame.
    QTRY_COMPARE_WITH_TIMEOUT(rig.reportsOf(633).size(), 3, 10000);
    QCOMPARE(int(rig.reportsOf(633).last().data.payload[0]), 0x2A);
    const QList<SimUnit::Received> all = rig.sim.received();
    // Only three frames reach the unit: the first write, the second write sent on by the read, and
    // the read itself.
    QCOMPARE(all.size(), 3);
    QCOMPARE(hexOf(all[1].bytes), QByteArray("E0A206B70A0D2A00D8"));
    QCOMPARE(hexOf(all[2].bytes), QByteArray("E0A204B00A0DA7"));
}

QTEST_GUILESS_MAIN(tst_RequestHold)
#include "tst_RequestHold.moc"
