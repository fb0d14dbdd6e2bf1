/*
 * Tests the layout of the page-record store and bankCopy. The store holds the music, microphone,
 * echo and reverb pages and then the four output records (main, centre, subwoofer, surround) back
 * to back, with the manual-mode flag byte right after it. bankCopy takes a freshly read output
 * record into the stored one for one output and one bank. It copies only that bank's byte ranges
 * and carries 8 bytes across into the other half.
 */
#include "UI/Model/PageRecords.h"

#include <QByteArray>
#include <QTest>

#include <cstring>

using Ranges = QList<QPair<int, int>>;
using Shared = QPair<int, int>;

// The page-record store and the bank copy of the output records.
class tst_PageRecords : public QObject
{
    Q_OBJECT

private slots:
    void layoutFollowsPages();
    void manualFlagLiesBehindStore();
    void bankCopyChangesOnlyItsRanges_data();
    void bankCopyChangesOnlyItsRanges();
};

void tst_PageRecords::layoutFollowsPages()
{
    using namespace PageRecords;
    QCOMPARE(MusicOffset + MusicSize, MicOffset);
    QCOMPARE(MicOffset + MicSize, EchoOffset);
    QCOMPARE(EchoOffset + EchoSize, ReverbOffset);
    QCOMPARE(ReverbOffset + ReverbSize, MainOutOffset);
    // Each page must end exactly where the next begins, and the surround record must end at Size,
    // so the store has neither gap nor overlap.
    QCOMPARE(offsetOf(Output::MainOut) + OutputSize, offsetOf(Output::Center));
    QCOMPARE(offsetOf(Output::Center) + OutputSize, offsetOf(Output::Sub));
    QCOMPARE(offsetOf(Output::Sub) + OutputSize, offsetOf(Output::Surround));
    QCOMPARE(offsetOf(Output::Surround) + OutputSize, Size);
}

void tst_PageRecords::manualFlagLiesBehindStore()
{
    // The flag's address is the first byte past the store, and a write to it shows through
    // g_pageRecords.isManualMode; it is reset to 0 for the later slots.
    QCOMPARE(reinterpret_cast<uint8_t*>(&g_isManualMode), g_pageRecords.bytes + PageRecords::Size);
    g_isManualMode = 1;
    QCOMPARE(g_pageRecords.isManualMode, uint8_t(1));
    g_isManualMode = 0;
}

void tst_PageRecords::bankCopyChangesOnlyItsRanges_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("bank");
    // Byte ranges [from, to] that take the fresh record's bytes at the same offsets.
    QTest::addColumn<Ranges>("copied");
    // The shared values of the bank: source offset, target offset.
    QTest::addColumn<Shared>("shared");
    using namespace PageRecords;
    const int sing = int(Bank::Sing);
    const int disco = int(Bank::Disco);
    // Sing copies from byte 0, so the delays and mutes come along with its half, while Disco takes
    // bytes 0..7 and its half from 136. The 8 shared bytes are the limit level, attack, release
    // and ratio words (24..31 for Sing, 152..159 for Disco), carried into the other half.
    QTest::newRow("main output, Sing") << int(Output::MainOut) << sing << QList<QPair<int, int>> { { 0, 101 } }
                                       << QPair<int, int> { 24, 152 };
    QTest::newRow("main output, Disco") << int(Output::MainOut) << disco
                                        << QList<QPair<int, int>> { { 0, 7 }, { 136, 229 } }
                                        << QPair<int, int> { 152, 24 };
    // Centre and surround copy less of each half (up to 83 and 211) than the main output (up to
    // 101 and 229).
    QTest::newRow("centre, Sing") << int(Output::Center) << sing << QList<QPair<int, int>> { { 0, 83 } }
                                  << QPair<int, int> { 24, 152 };
    QTest::newRow("surround, Disco") << int(Output::Surround) << disco
                                     << QList<QPair<int, int>> { { 0, 7 }, { 136, 211 } }
                                     << QPair<int, int> { 152, 24 };
    // The subwoofer also takes its qIndex words: 112..115 for Sing and 240..243 for Disco.
    QTest::newRow("subwoofer, Sing") << int(Output::Sub) << sing << QList<QPair<int, int>> { { 0, 83 }, { 112, 115 } }
                                     << QPair<int, int> { 24, 152 };
    QTest::newRow("subwoofer, Disco") << int(Output::Sub) << disco
                                      << QList<QPair<int, int>> { { 0, 7 }, { 136, 211 }, { 240, 243 } }
                                      << QPair<int, int> { 152, 24 };
}

void tst_PageRecords::bankCopyChangesOnlyItsRanges()
{
    QFETCH(int, output);
    QFETCH(int, bank);
    QFETCH(Ranges, copied);
    QFETCH(Shared, shared);
    uint8_t fresh[PageRecords::OutputSize];
    uint8_t stored[PageRecords::OutputSize];
    for (int i = 0; i < PageRecords::OutputSize; ++i) {
        fresh[i] = static_cast<uint8_t>(i);
        // 0xEE marks the stored bytes that bankCopy must leave alone.
        stored[i] = 0xEE;
    }
    PageRecords::bankCopy(PageRecords::Output(output), PageRecords::Bank(bank), fresh, stored);
    for (int i = 0; i < PageRecords::OutputSize; ++i) {
        // A byte keeps 0xEE unless a copied range (both ends inclusive) or the 8-byte shared
        // window covers it. In the window it takes the fresh byte at the same distance from the
        // source offset, so for Sing stored[153] gets fresh[25].
        uint8_t expected = 0xEE;
        for (const auto& r : copied)
            if (i >= r.first && i <= r.second)
                expected = fresh[i];
        if (i >= shared.second && i < shared.second + 8)
            expected = fresh[shared.first + (i - shared.second)];
        QVERIFY2(stored[i] == expected, qPrintable(QStringLiteral("byte %1").arg(i)));
    }
}

QTEST_APPLESS_MAIN(tst_PageRecords)
#include "tst_PageRecords.moc"
