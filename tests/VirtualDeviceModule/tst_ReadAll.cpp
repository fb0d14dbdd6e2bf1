#include "DeviceRig.h"
#include "ReadAllRows.h"

#include "VirtualDeviceModule/VirtualDeviceDR41Executor.h"

#include <QtTest>

// Reading all parameters, end to end: what the simulated unit receives and when,
// and the value reports its answers produce.
namespace {

using namespace ReadAllRows;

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
    // In row order and never early; how late a row leaves depends on the machine's load.
    qint64 latest = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        QVERIFY2(reads[i].bytes == readFrame(row),
            qPrintable(QString("row %1: %2").arg(i).arg(QString(hexOf(reads[i].bytes)))));
        // A read of the register before it is held for 50 ms.
        const bool held = i > 0 && rows[i - 1].id == row.id;
        const qint64 expected = row.ms + (held ? VirtualDeviceDR41Executor::HoldMs : 0);
        const qint64 late = reads[i].msecs - t0 - expected;
        QVERIFY2(late >= -25, qPrintable(QString("row %1 (%2 ms) early by %3").arg(i).arg(row.ms).arg(-late)));
        latest = qMax(latest, late);
    }
    qInfo() << "latest row left" << latest << "ms after its time";
    // No heartbeat between the start and the last row; it runs again afterwards.
    QCOMPARE(rig.framesSince(Heartbeat, t0), 0);
    QTRY_VERIFY_WITH_TIMEOUT(rig.framesSince(Heartbeat, t0) >= 1, 10000);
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
    QVERIFY(rig.connectLinked());
    const qint64 t6 = rig.sim.elapsed();
    rig.systemFunc(6);
    QTRY_COMPARE_WITH_TIMEOUT(rig.reportsOf(667).size(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(rig.framesSince(Heartbeat, t6) >= 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(rig.reportsOf(622).size(), 1, 10000);
}

QTEST_GUILESS_MAIN(tst_ReadAll)
#include "tst_ReadAll.moc"
