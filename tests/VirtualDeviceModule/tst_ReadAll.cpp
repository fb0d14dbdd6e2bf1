#include "DeviceRig.h"

#include "VirtualDeviceModule/VirtualDeviceDR41Executor.h"

#include <QtTest>

// Reading all parameters, end to end: what the simulated unit receives and when,
// and the value reports its answers produce.
namespace {

struct Row
{
    int ms;
    int id;
    int kind;
    int block;
};

QList<Row> schedule()
{
    QList<Row> rows = { { 150, 636, 5, 0 }, { 352, 636, 5, 1 }, { 552, 636, 5, 3 }, { 752, 636, 5, 4 },
        { 952, 636, 5, 5 }, { 1152, 636, 5, 6 }, { 1352, 636, 5, 7 }, { 1552, 636, 5, 8 }, { 1750, 632, 0, 0 },
        { 1900, 633, 0, 0 }, { 2050, 634, 0, 0 }, { 2200, 639, 0, 0 }, { 2350, 623, 0, 0 }, { 2500, 627, 0, 0 },
        { 2650, 626, 0, 0 }, { 2800, 629, 0, 0 }, { 2950, 628, 0, 0 }, { 3100, 631, 0, 0 }, { 3250, 630, 0, 0 },
        { 3400, 642, 0, 0 }, { 3550, 624, 0, 0 }, { 3700, 625, 0, 0 } };
    for (int n = 0; n < 16; ++n)
        rows.append({ 3900 + 200 * n, 620, 5, n });
    rows.append({ 7000, 641, 5, 14 });
    rows.append({ 7050, 642, 5, 14 });
    rows.append({ 7100, 622, 0, 0 });
    return rows;
}

QByteArray readFrame(const Row& row)
{
    const RegisterTable::Address a = RegisterTable::address(row.id);
    QByteArray payload;
    if (row.kind == 5)
        payload = QByteArray::fromHex(QByteArray::number(row.block, 16).rightJustified(2, '0') + "00");
    return SimUnit::makeFrame(0xB0, a.module, a.function, payload);
}

QByteArray bytes(int n, int seed)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 5 + seed) & 0xFF);
    return b;
}

int pageSize(int block)
{
    switch (block) {
    case 0:
        return 116;
    case 1:
        return 164;
    case 3:
        return 54;
    case 4:
        return 48;
    default:
        return 244;
    }
}

void fillUnit(SimUnit& sim)
{
    for (int b : { 0, 1, 3, 4, 5, 6, 7, 8 })
        sim.setBlock(0x0A, 0x10, b, bytes(pageSize(b), b));
    for (int n = 0; n < 16; ++n)
        sim.setBlock(0x0A, 0x00, n, bytes(20, 100 + n));
    for (int id : { 622, 623, 626, 627, 628, 629, 630, 631, 632, 633, 634, 639 }) {
        const RegisterTable::Address a = RegisterTable::address(id);
        sim.setRegister(a.module, a.function, QByteArray(1, char(id - 600)));
    }
    sim.setRegister(0x0A, 0x04, bytes(6, 24));
    sim.setRegister(0x0A, 0x05, bytes(4, 25));
    sim.setRegister(0x0A, 0x61, QByteArray(1, char(0x22)));
    sim.setBlock(0x0A, 0x60, 14, QByteArray(1, char(0x21)));
    sim.setBlock(0x0A, 0x61, 14, QByteArray(1, char(0x23)));
}

// The value a report of row should carry.
QByteArray expectedValue(const Row& row)
{
    switch (row.id) {
    case 636:
        return bytes(pageSize(row.block), row.block);
    case 620:
        return bytes(20, 100 + row.block);
    case 624:
        return bytes(6, 24);
    case 625:
        return bytes(4, 25);
    case 641:
        return QByteArray::fromHex("2100");
    case 642:
        return QByteArray::fromHex(row.kind == 5 ? "2300" : "2200");
    default:
        return QByteArray(1, char(row.id - 600)) + QByteArray(1, '\0');
    }
}

const QByteArray Heartbeat = "E0A206B70A20660027";

} // namespace

class tst_ReadAll : public QObject
{
    Q_OBJECT
private slots:
    void readAllOrderSpacingAndReports();
    void functionCode6KeepsTheHeartbeat();
};

void tst_ReadAll::readAllOrderSpacingAndReports()
{
    DeviceRig rig;
    QVERIFY(rig.start(CommunicationModeCom));
    fillUnit(rig.sim);
    rig.systemFunc(4);
    QTest::qWait(300); // the port is open
    rig.sim.clearLog();
    const qint64 t0 = rig.sim.elapsed();
    emit rig.device->evt_RealData();

    const QList<Row> rows = schedule();
    QTRY_COMPARE_WITH_TIMEOUT(rig.reportsOf(622).size(), 1, 15000);
    QList<SimUnit::Received> reads;
    for (const SimUnit::Received& r : rig.sim.received())
        if (r.bytes.size() > 3 && uint8_t(r.bytes.at(3)) == 0xB0)
            reads << r;
    QCOMPARE(reads.size(), rows.size());
    qint64 previousExpected = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        QVERIFY2(reads[i].bytes == readFrame(row),
            qPrintable(QString("row %1: %2").arg(i).arg(QString(hexOf(reads[i].bytes)))));
        // A read of the register before it is held for 50 ms.
        const bool held = i > 0 && rows[i - 1].id == row.id;
        const qint64 expected = row.ms + (held ? VirtualDeviceDR41Executor::HoldMs : 0);
        const qint64 late = reads[i].msecs - t0 - expected;
        QVERIFY2(
            late >= -25 && late <= 350, qPrintable(QString("row %1 (%2 ms) late %3").arg(i).arg(row.ms).arg(late)));
        if (i > 0) {
            const qint64 gap = reads[i].msecs - reads[i - 1].msecs;
            const qint64 want = expected - previousExpected;
            QVERIFY2(qAbs(gap - want) <= 200, qPrintable(QString("row %1 gap %2 want %3").arg(i).arg(gap).arg(want)));
        }
        previousExpected = expected;
    }
    // No heartbeat between the start and the last row; it runs again afterwards.
    QCOMPARE(rig.framesSince(Heartbeat, t0), 0);
    QTRY_VERIFY_WITH_TIMEOUT(rig.framesSince(Heartbeat, t0) >= 1, 4000);
    QVERIFY(rig.framesStarting(Heartbeat).first().msecs - t0 >= 7100);

    // The notice comes first, then one report per row, in row order, with the unit's values.
    QVERIFY(!rig.reports.isEmpty());
    QCOMPARE(rig.reports[0].data.id, 667);
    QVERIFY(rig.reports[0].msecs <= reads[0].msecs);
    QList<DeviceRig::Report> values;
    for (const DeviceRig::Report& r : rig.reports)
        if (r.data.id != 667 && r.data.id != 3)
            values << r;
    QCOMPARE(values.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const RequestData& d = values[i].data;
        QCOMPARE(d.id, row.id);
        if (row.id == 636 || row.id == 620)
            QCOMPARE(int(d.function), row.block);
        const QByteArray want = expectedValue(row);
        QVERIFY2(QByteArray(reinterpret_cast<const char*>(d.payload), want.size()) == want,
            qPrintable(QString("report %1 id %2").arg(i).arg(row.id)));
    }
}

void tst_ReadAll::functionCode6KeepsTheHeartbeat()
{
    DeviceRig rig;
    QVERIFY(rig.start(CommunicationModeCom));
    rig.systemFunc(4);
    rig.send(RequestData::read(0, 632));
    QTRY_COMPARE_WITH_TIMEOUT(rig.noticeCount(3, 1), 1, 12000);
    const qint64 t6 = rig.sim.elapsed();
    rig.systemFunc(6);
    QTRY_COMPARE_WITH_TIMEOUT(rig.reportsOf(667).size(), 1, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(rig.framesSince(Heartbeat, t6) >= 2, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(rig.reportsOf(622).size(), 1, 10000);
}

QTEST_GUILESS_MAIN(tst_ReadAll)
#include "tst_ReadAll.moc"
