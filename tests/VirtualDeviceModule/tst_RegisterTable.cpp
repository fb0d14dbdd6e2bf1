/*
 * Checks RegisterTable's mapping from parameter id to a (module, function) address against a table
 * written out as runs of consecutive ids. documentedRuns lists the runs, and documentedFunction
 * works out the function each id in a run should have. everyIdMatchesTheDocumentedTable walks
 * every id, and runEnds spot-checks the run boundaries. The input-bank tests check how address(id,
 * true) moves ids from 50 upward into modules above 0x80, and idsOutsideTheTable covers ids past
 * either end.
 */
#include "VirtualDeviceModule/RegisterTable.h"

#include <QtTest>

#include <vector>

// The register table as the unit documents it, by runs of ids.
namespace {

// One run of ids that share a module; the runs must follow one another with no gap, starting at id
// 0, or everyIdMatchesTheDocumentedTable fails.
struct Run
{
    int first;
    int last;
    int module;
    std::vector<int> functions; // one per id, or {start} for a rising run
};

// Built once on the first call and kept; the last run ends at 650, so the runs cover 651 ids.
const std::vector<Run>& documentedRuns()
{
    static const std::vector<Run> runs = {
        { 0, 41, 0x00, { 0x00 } },
        { 42, 42, 0x00, { 0x39 } },
        { 43, 124, 0x01, { 0x00 } },
        { 125, 151, 0x03, { 0x00 } },
        { 152, 175, 0x04, { 0x00 } },
        { 176, 233, 0x05, { 0x00 } },
        { 234, 287, 0x05, { 0x44 } },
        { 288, 290, 0x06, { 0x00, 0x02, 0x04 } },
        { 291, 343, 0x06, { 0x05 } },
        { 344, 397, 0x06, { 0x44 } },
        { 398, 400, 0x07, { 0x00, 0x02, 0x04 } },
        { 401, 453, 0x07, { 0x05 } },
        { 454, 507, 0x07, { 0x44 } },
        { 508, 565, 0x08, { 0x00 } },
        { 566, 619, 0x08, { 0x44 } },
        { 620, 639, 0x0A, { 0x00 } },
        { 640, 640, 0x0A, { 0x20 } },
        { 641, 641, 0x0A, { 0x60 } },
        { 642, 649, 0x0A, { 0x61 } },
        { 650, 650, 0x0A, { 0xC1 } },
    };
    return runs;
}

// With a list of functions, this takes the entry at the id's offset in the run; with a single
// start value, it counts up from it. For the run 43 to 124 starting at 0x00, id 124 gives 0 + 81 =
// 81; for 288 to 290, id 289 takes the second entry, 0x02.
int documentedFunction(const Run& run, int id)
{
    if (run.functions.size() > 1)
        return run.functions.at(static_cast<size_t>(id - run.first));
    return run.functions.front() + (id - run.first);
}

} // namespace

class tst_RegisterTable : public QObject
{
    Q_OBJECT
private slots:
    void everyIdMatchesTheDocumentedTable();
    void runEnds_data();
    void runEnds();
    void inputBank_data();
    void inputBank();
    void inputBankRuleForEveryId();
    void idsOutsideTheTable();
};

void tst_RegisterTable::everyIdMatchesTheDocumentedTable()
{
    int covered = 0;
    int expectedNext = 0;
    for (const Run& run : documentedRuns()) {
        // Each run has to begin just after the one before it, so a gap or an overlap in the list
        // fails here.
        QCOMPARE(run.first, expectedNext);
        for (int id = run.first; id <= run.last; ++id) {
            const RegisterTable::Address a = RegisterTable::address(id);
            QVERIFY2(a.module == run.module, qPrintable(QString("id %1 module %2").arg(id).arg(a.module)));
            QVERIFY2(a.function == documentedFunction(run, id),
                qPrintable(QString("id %1 function %2").arg(id).arg(a.function)));
            // Without the input bank, every module lies below 0x80, and modules 0x02 and 0x09 are
            // never used.
            QVERIFY(a.module < 0x80);
            QVERIFY(a.module != 0x02 && a.module != 0x09);
            ++covered;
        }
        expectedNext = run.last + 1;
    }
    // The walked ids and the table's own Count must both be 651, that is ids 0 to 650.
    QCOMPARE(covered, 651);
    QCOMPARE(RegisterTable::Count, 651);
}

void tst_RegisterTable::runEnds_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("function");
    // Each row sits at one end of a run, where an off-by-one in the table would show first.
    QTest::newRow("id 0") << 0 << 0x00 << 0x00;
    QTest::newRow("id 41") << 41 << 0x00 << 0x29;
    QTest::newRow("id 42 jumps to 0x39") << 42 << 0x00 << 0x39;
    QTest::newRow("id 43 module 1") << 43 << 0x01 << 0x00;
    QTest::newRow("id 49 pure processor") << 49 << 0x01 << 0x06;
    QTest::newRow("id 124") << 124 << 0x01 << 81;
    QTest::newRow("id 233") << 233 << 0x05 << 0x39;
    QTest::newRow("id 234") << 234 << 0x05 << 0x44;
    QTest::newRow("id 289 skips one") << 289 << 0x06 << 0x02;
    QTest::newRow("id 291") << 291 << 0x06 << 0x05;
    QTest::newRow("id 400") << 400 << 0x07 << 0x04;
    QTest::newRow("id 619") << 619 << 0x08 << 0x79;
    QTest::newRow("id 620") << 620 << 0x0A << 0x00;
    QTest::newRow("id 639") << 639 << 0x0A << 0x13;
    QTest::newRow("heartbeat 640") << 640 << 0x0A << 0x20;
    QTest::newRow("id 641") << 641 << 0x0A << 0x60;
    QTest::newRow("id 649") << 649 << 0x0A << 0x68;
    QTest::newRow("id 650") << 650 << 0x0A << 0xC1;
}

void tst_RegisterTable::runEnds()
{
    QFETCH(int, id);
    QFETCH(int, module);
    QFETCH(int, function);
    const RegisterTable::Address a = RegisterTable::address(id);
    QCOMPARE(int(a.module), module);
    QCOMPARE(int(a.function), function);
}

void tst_RegisterTable::inputBank_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("module");
    QTest::addColumn<int>("function");
    // Id 49 is the last id kept in its bank; from id 50 on, the module gains 0x80 and the function
    // stays the same.
    QTest::newRow("id 49 stays in bank 0") << 49 << 0x01 << 0x06;
    QTest::newRow("id 50 moves to 0x81") << 50 << 0x81 << 0x07;
    QTest::newRow("id 0 stays") << 0 << 0x00 << 0x00;
    QTest::newRow("id 125 moves to 0x83") << 125 << 0x83 << 0x00;
    QTest::newRow("id 640 moves to 0x8A") << 640 << 0x8A << 0x20;
    QTest::newRow("id 650 moves to 0x8A") << 650 << 0x8A << 0xC1;
}

void tst_RegisterTable::inputBank()
{
    QFETCH(int, id);
    QFETCH(int, module);
    QFETCH(int, function);
    const RegisterTable::Address a = RegisterTable::address(id, true);
    QCOMPARE(int(a.module), module);
    QCOMPARE(int(a.function), function);
}

void tst_RegisterTable::inputBankRuleForEveryId()
{
    // address(id, false) must match the one-argument form for every id.
    for (int id = 0; id < 651; ++id) {
        const RegisterTable::Address out = RegisterTable::address(id, false);
        const RegisterTable::Address in = RegisterTable::address(id, true);
        const RegisterTable::Address table = RegisterTable::address(id);
        QCOMPARE(out.module, table.module);
        QCOMPARE(out.function, table.function);
        QCOMPARE(in.function, table.function);
        // (module - 128 + 256) % 256 equals (module + 128) % 256. Because every module is below
        // 0x80, this is module + 0x80, so id 125 in module 0x03 gives 0x83, as the next check
        // states directly.
        const int expected = id < 50 ? table.module : (table.module - 128 + 256) % 256;
        QVERIFY2(in.module == expected, qPrintable(QString("id %1").arg(id)));
        if (id >= 50)
            QCOMPARE(int(in.module), table.module + 0x80);
    }
}

void tst_RegisterTable::idsOutsideTheTable()
{
    QVERIFY(!RegisterTable::contains(-1));
    QVERIFY(!RegisterTable::contains(651));
    QVERIFY(!RegisterTable::contains(666));
    QVERIFY(RegisterTable::contains(650));
    // Even with the input bank asked for, an id past the table gets module 0 and function 0.
    const RegisterTable::Address a = RegisterTable::address(651, true);
    QCOMPARE(int(a.module), 0);
    QCOMPARE(int(a.function), 0);
}

QTEST_APPLESS_MAIN(tst_RegisterTable)
#include "tst_RegisterTable.moc"
