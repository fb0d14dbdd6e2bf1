#pragma once

// The read-all against a unit with one fault, for the data rows of the read-all fault
// tests: every record the read-all reports is the one its request asked for, and a row
// whose answer never comes is reported as failed. Columns: mode, kind, match, count,
// delayMs, bytes, failedBlock (-1 nothing fails; -2 a row may fail, reported), scale
// (of the link's timers and of delayMs).

#include "DeviceRig.h"
#include "ReadAllRows.h"

#include "CommunicationModule/LinkTiming.h"
#include "CommunicationModule/ReplyPolicy.h"

#include <QtTest>

namespace ReadAllRows {

inline void addFaultColumns()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("match");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("failedBlock");
    QTest::addColumn<double>("scale");
}

inline void readAllWithFault()
{
    QFETCH(int, mode);
    QFETCH(int, kind);
    QFETCH(QByteArray, match);
    QFETCH(int, count);
    QFETCH(int, delayMs);
    QFETCH(QByteArray, bytes);
    QFETCH(int, failedBlock);
    QFETCH(double, scale);
    LinkTiming::setScale(scale);
    DeviceRig rig;
    QVERIFY(rig.start(CommunicationMode(mode)));
    fillUnit(rig.sim);
    rig.systemFunc(4);
    rig.send(RequestData::read(0, 622)); // the link is up once this is answered
    QTRY_COMPARE_WITH_TIMEOUT(rig.reportsOf(622).size(), 1, 10000);
    rig.reports.clear();
    SimUnit::ReplyFault fault;
    fault.kind = SimUnit::ReplyFault::Kind(kind);
    fault.match = match;
    fault.count = count;
    fault.delayMs = int(delayMs * scale);
    fault.bytes = bytes;
    rig.sim.addReplyFault(fault);
    emit rig.device->evt_RealData();

    // The last row's report, or, when a row failed, its result and then the last row.
    const auto failedRow = [&rig](int id, int block) {
        for (const DeviceRig::Result& r : qAsConst(rig.results))
            if (r.code == 6 && r.arg1 == id && r.arg2 == block)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(rig.reportsOf(622).size() == 1 || failedRow(622, 0), 120000);
    if (failedBlock == -2) {
        // Answers later than the time-out leave rows waiting for their second write
        // while later rows go out: every row is reported or fails, the last not always
        // last.
        const auto settled = [&rig, &failedRow] {
            int rows = 0;
            for (const DeviceRig::Report& r : qAsConst(rig.reports))
                rows += r.data.id == 667 || r.data.id == 3 ? 0 : 1;
            for (const Row& row : schedule())
                rows += failedRow(row.id, row.kind == 5 ? row.block : 0) ? 1 : 0;
            return rows;
        };
        QTRY_VERIFY_WITH_TIMEOUT(settled() >= schedule().size(), 60000);
    }
    QVERIFY(rig.sim.faultsApplied() >= 1);
    if (failedBlock >= 0) {
        QTRY_VERIFY_WITH_TIMEOUT(!rig.results.isEmpty(), 3 * ReplyPolicy::ReplyTimeoutMs + 10000);
        QCOMPARE(rig.results.size(), 1);
        QCOMPARE(rig.results[0].code, 6);
        QCOMPARE(rig.results[0].value, -2);
        QCOMPARE(rig.results[0].arg1, 636);
        QCOMPARE(rig.results[0].arg2, failedBlock);
    }

    // Every report carries the value of the row it answers; each row reports once.
    QList<int> blocksSeen;
    int values = 0;
    int seen642 = failedRow(642, 0) ? 1 : 0; // the first 642 row failed: a 642 report is the late row's
    for (const DeviceRig::Report& r : qAsConst(rig.reports)) {
        const RequestData& d = r.data;
        if (d.id == 667 || d.id == 3)
            continue;
        Row row { 0, d.id, 0, 0 };
        if (d.id == 636 || d.id == 620) {
            row.kind = 5;
            row.block = d.function;
        }
        if (d.id == 636)
            blocksSeen << row.block;
        if (d.id == 641 || (d.id == 642 && seen642++ == 1))
            row = { 0, d.id, 5, 14 }; // the late rows read block 14
        const QByteArray want = expectedValue(row);
        QVERIFY2(QByteArray(reinterpret_cast<const char*>(d.payload), want.size()) == want,
            qPrintable(QString("report id %1 block %2 carries another value").arg(d.id).arg(row.block)));
        ++values;
    }
    QList<int> allBlocks { 0, 1, 3, 4, 5, 6, 7, 8 };
    if (failedBlock == -2) {
        // A slow unit: a row that failed was reported and shows nothing; every other
        // row shows its own record.
        int failed = 0;
        for (const Row& row : schedule()) {
            if (failedRow(row.id, row.kind == 5 ? row.block : 0)) {
                ++failed;
                if (row.id == 636)
                    allBlocks.removeAll(row.block);
            }
        }
        qInfo() << "rows failed:" << failed;
        QCOMPARE(blocksSeen, allBlocks);
        QCOMPARE(values + failed, schedule().size());
        return;
    }
    if (failedBlock >= 0)
        allBlocks.removeAll(failedBlock);
    QCOMPARE(blocksSeen, allBlocks);
    QCOMPARE(values, schedule().size() - (failedBlock >= 0 ? 1 : 0));
}

} // namespace ReadAllRows
