/*
 * Checks the InputRules conversions against tables of rows: slider values to positions,
 * frequencies to a logarithmic position scale, level codes, step read-out texts, delay codes and
 * distances, speaker icon placement, routing-matrix ids and bytes, scroll limits and the byte
 * offsets of record fields. Most checks are a _data slot that builds named rows and a slot of the
 * same name that fetches one row and compares the function's result with it. routeRules and
 * recordLayouts carry their values inline instead.
 */
#include "UI/Model/InputPageRecords.h"
#include "UI/Model/InputPageRules.h"

#include <QTest>

#include <cmath>
#include <cstddef>

using namespace InputRules;

// The conversions, ids and record layouts of the input pages, by table.
class tst_InputPageRules : public QObject
{
    Q_OBJECT

private slots:
    void sliderPositions_data();
    void sliderPositions();
    void hzPositions_data();
    void hzPositions();
    void levels_data();
    void levels();
    void stepTexts_data();
    void stepTexts();
    void delays_data();
    void delays();
    void iconPositions_data();
    void iconPositions();
    void routeRules();
    void routeCellBytes_data();
    void routeCellBytes();
    void scrolling_data();
    void scrolling();
    void recordLayouts();
};

void tst_InputPageRules::sliderPositions_data()
{
    QTest::addColumn<int>("handle"); // slider position (value x 100)
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("floatPosition");
    // The rows put the change to the next position between a fraction of .69 and .70, and 12.5
    // still goes down to 12, so positions are not rounded to nearest.
    QTest::newRow("37.69 -> 37") << 3769 << 37 << 37;
    QTest::newRow("37.70 -> 38") << 3770 << 38 << 38;
    QTest::newRow("12.5 -> 12") << 1250 << 12 << 12;
    QTest::newRow("12.8 -> 13") << 1280 << 13 << 13;
    QTest::newRow("0 -> 0") << 0 << 0 << 0;
    QTest::newRow("143 -> 143") << 14300 << 143 << 143;
}

void tst_InputPageRules::sliderPositions()
{
    QFETCH(int, handle);
    QFETCH(int, position);
    QFETCH(int, floatPosition);
    // Rows hold hundredths as ints; dividing by 100 gives the slider value.
    const float v = static_cast<float>(handle) / 100.0f;
    QCOMPARE(sliderPosition(v), position);
    QCOMPARE(sliderPositionFloat(v), floatPosition);
    // A whole position passed through sentPosition comes out unchanged.
    QCOMPARE(sentPosition(static_cast<float>(position)), position);
}

void tst_InputPageRules::hzPositions_data()
{
    QTest::addColumn<float>("hz");
    QTest::addColumn<int>("position");
    // Position 1 is 19.7 × 10^0.00836… ≈ 20.08 Hz, so 20 Hz reads as 1 while 19.8 Hz, just above
    // the 19.7 Hz base, still reads as off.
    QTest::newRow("19.8 Hz is off") << 19.8f << 0;
    QTest::newRow("19.6 Hz is off") << 19.6f << 0;
    QTest::newRow("20 Hz is 1") << 20.0f << 1;
    QTest::newRow("1000 Hz is 204") << 1000.0f << 204;
    // Built straight from the scale formula: 19.7 × 10^(143 × 0.00836…) ≈ 309 Hz.
    QTest::newRow("309 Hz is 143")
        << static_cast<float>(19.7 * std::pow(10.0, 143 * 0.008361944323999)) << 143;
    // Below the scale the result is a negative position; it is not clamped to 0.
    QTest::newRow("a drag below the scale") << 5.0f << -69;
}

void tst_InputPageRules::hzPositions()
{
    QFETCH(float, hz);
    QFETCH(int, position);
    QCOMPARE(hzToPosition(hz), position);
    // The exact frequency of every position gives that position back.
    for (int n = 0; n <= 361; ++n)
        QCOMPARE(hzToPosition(static_cast<float>(19.7f * std::pow(10.0, n * 0.008361944323999))), n);
}

void tst_InputPageRules::levels_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("micCode");
    QTest::addColumn<int>("rounded");
    QTest::addColumn<int>("truncated");
    // Every micCode fits value + 34 with the fraction dropped: −12.34 gives 21.66, so 21, and 100
    // gives 134.
    QTest::newRow("mic -12.34 dBu") << -12.34f << 21 << -12 << -12;
    QTest::newRow("mic -34 dBu") << -34.0f << 0 << -33 << -34;
    QTest::newRow("mic 0 dBu") << 0.0f << 34 << 0 << 0;
    QTest::newRow("level 49.96") << 49.96f << 83 << 50 << 49;
    QTest::newRow("level 100") << 100.0f << 134 << 100 << 100;
}

void tst_InputPageRules::levels()
{
    QFETCH(float, value);
    QFETCH(int, micCode);
    QFETCH(int, rounded);
    QFETCH(int, truncated);
    QCOMPARE(micLevelCode(value), micCode);
    QCOMPARE(roundedLevel(value), rounded);
    // Plain int conversion, set next to roundedLevel: 49.96 gives 49 here against 50 there.
    QCOMPARE(static_cast<int>(value), truncated);
}

void tst_InputPageRules::stepTexts_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("doubled");
    QTest::addColumn<QString>("reverbTime");
    QTest::newRow("0") << 0 << "0ms" << "0ms";
    // The reverb column is n × 62.5 ms with the fraction dropped (125 gives 7812.5, so 7812); the
    // other column is 2n ms.
    QTest::newRow("1: 62.5 truncated") << 1 << "2ms" << "62ms";
    QTest::newRow("80") << 80 << "160ms" << "5000ms";
    QTest::newRow("125") << 125 << "250ms" << "7812ms";
    QTest::newRow("250") << 250 << "500ms" << "15625ms";
}

void tst_InputPageRules::stepTexts()
{
    QFETCH(int, n);
    QFETCH(QString, doubled);
    QFETCH(QString, reverbTime);
    QCOMPARE(doubleStepText(n), doubled);
    QCOMPARE(reverbTimeText(n), reverbTime);
}

void tst_InputPageRules::delays_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("metres"); // with the read-out's clamp to 17 and two decimals
    // The code is the delay in tenths of a millisecond rounded to nearest, e.g. 12.34 gives 123
    // and 49.98 gives 500.
    QTest::newRow("0.7 ms") << 70 << 7 << "0.24";
    QTest::newRow("10 ms") << 1000 << 100 << "3.39";
    QTest::newRow("12.34 ms") << 1234 << 123 << "4.18";
    QTest::newRow("25.5 ms") << 2550 << 255 << "8.65";
    QTest::newRow("49.98 ms") << 4998 << 500 << "16.95";
    QTest::newRow("49.99 ms") << 4999 << 500 << "17.00";
    QTest::newRow("50 ms") << 5000 << 500 << "17.00";
    QTest::newRow("0 ms") << 0 << 0 << "0.00";
}

void tst_InputPageRules::delays()
{
    QFETCH(int, handle);
    QFETCH(int, code);
    QFETCH(QString, metres);
    const float ms = static_cast<float>(handle) / 100.0f;
    QCOMPARE(delayCode(ms), code);
    QCOMPARE(QString::number(static_cast<double>(qMin(17.0f, delayMetres(ms))), 'f', 2), metres);
}

void tst_InputPageRules::iconPositions_data()
{
    QTest::addColumn<int>("speaker");
    QTest::addColumn<float>("ms");
    QTest::addColumn<QPoint>("place");
    // cur is passed as the icon's present position. The Sub rows keep its y and the Centre row
    // keeps its x, so those icons move along one axis only.
    const QPoint cur(1, 2);
    QTest::newRow("music left 10 ms") << int(Speaker::MusicLeft) << 10.0f << QPoint(385, 301);
    QTest::newRow("music right 10 ms") << int(Speaker::MusicRight) << 10.0f << QPoint(665, 301);
    QTest::newRow("sub 1 ms") << int(Speaker::Sub) << 1.0f << QPoint(367, cur.y());
    // A longer delay puts the sub further left: x 367 at 1 ms, 245 at 50 ms.
    QTest::newRow("sub 50 ms") << int(Speaker::Sub) << 50.0f << QPoint(245, cur.y());
    QTest::newRow("centre 7.9 ms") << int(Speaker::Centre) << 7.9f << QPoint(cur.x(), 299);
    QTest::newRow("surround left 0.5 ms: 5 px up") << int(Speaker::SurroundLeft) << 0.5f << QPoint(405, 420);
    QTest::newRow("surround right 25.5 ms") << int(Speaker::SurroundRight) << 25.5f << QPoint(695, 432);
}

void tst_InputPageRules::iconPositions()
{
    QFETCH(int, speaker);
    QFETCH(float, ms);
    QFETCH(QPoint, place);
    const auto s = static_cast<Speaker>(speaker);
    // home stays (0, 0) if the speaker is not in speakers().
    QPoint home;
    for (const SpeakerInfo& info : speakers())
        if (info.speaker == s)
            home = info.home;
    QCOMPARE(iconPosition(s, home, QPoint(1, 2), ms), place);
}

void tst_InputPageRules::routeRules()
{
    // Column bytes run from 0 to 25 with gaps, e.g. index 6 is byte 8 and index 8 is byte 16.
    QCOMPARE(routeColumnBytes().front(), 0);
    QCOMPARE(routeColumnBytes()[6], 8);
    QCOMPARE(routeColumnBytes()[8], 16);
    QCOMPARE(routeColumnBytes().back(), 25);
    // Row ids fit 50 + 40 × row for rows 0 to 11 (row 11 gives 490); any row outside that gives
    // −1.
    QCOMPARE(routeRowId(0), 50);
    QCOMPARE(routeRowId(2), 130);
    QCOMPARE(routeRowId(11), 490);
    QCOMPARE(routeRowId(12), -1);
    QCOMPARE(routeRowId(16), -1);
    QCOMPARE(routeRowId(-1), -1);
    QVERIFY(routeByteAlwaysDisabled(22));
    QVERIFY(routeByteAlwaysDisabled(23));
    QVERIFY(!routeByteAlwaysDisabled(24));
    // Delay numbers of the output pages and the speakers they move.
    QCOMPARE(speakerOfNum(4)->id, 176);
    QCOMPARE(speakerOfNum(5)->id, 177);
    QCOMPARE(speakerOfNum(6)->id, 288);
    QCOMPARE(speakerOfNum(7)->id, 398);
    QCOMPARE(speakerOfNum(8)->id, 508);
    QCOMPARE(speakerOfNum(16)->id, 509);
    QVERIFY(!speakerOfNum(9));
    QVERIFY(!speakerOfNum(0));
}

void tst_InputPageRules::routeCellBytes_data()
{
    QTest::addColumn<int>("old");
    QTest::addColumn<float>("gain");
    QTest::addColumn<int>("byte");
    // Every row fits bit 7 of the old byte kept and the gain, rounded, in the low seven bits: 0x80
    // with 36.6 gives 0x80 | 37 = 0xA5, and 0xFF with 0 gives 0x80.
    QTest::newRow("CH1 Hi-1 = 50 before a report") << 0x64 << 50.0f << 0x32;
    QTest::newRow("100 with bit 7 set") << 0xA5 << 100.0f << 0xE4;
    QTest::newRow("100 with bit 7 clear") << 0x25 << 100.0f << 0x64;
    QTest::newRow("rounded 36.6") << 0x80 << 36.6f << 0xA5;
    QTest::newRow("0 keeps the route on") << 0xFF << 0.0f << 0x80;
}

void tst_InputPageRules::routeCellBytes()
{
    QFETCH(int, old);
    QFETCH(float, gain);
    QFETCH(int, byte);
    QCOMPARE(int(routeCellByte(static_cast<uint8_t>(old), gain)), byte);
}

void tst_InputPageRules::scrolling_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<int>("next");
    // Offsets run from 0 at the top down to −80. A step s moves the offset by −s only if the
    // result stays in that range; otherwise n keeps its old value.
    QTest::newRow("up at the top") << 0 << -5 << false << 0;
    QTest::newRow("down from the top") << 0 << 5 << true << -5;
    QTest::newRow("down to the bottom") << -75 << 5 << true << -80;
    QTest::newRow("past the bottom") << -80 << 5 << false << -80;
    QTest::newRow("refused whole, not cut") << -78 << 5 << false << -78;
    QTest::newRow("up from the bottom") << -80 << -5 << true << -75;
}

void tst_InputPageRules::scrolling()
{
    QFETCH(int, offset);
    QFETCH(int, step);
    QFETCH(bool, moves);
    QFETCH(int, next);
    int n = offset;
    // n starts at offset, so a refused step can be seen leaving it unchanged.
    QCOMPARE(scrolledOffset(offset, step, &n), moves);
    QCOMPARE(n, next);
    QCOMPARE(scrolledY(-5, 300, 170), -5);
    QCOMPARE(scrolledY(-80, 300, 170), -80);
    QCOMPARE(scrolledY(-40, 250, 170), 0); // less than 100 px taller: the content stays
}

void tst_InputPageRules::recordLayouts()
{
    // Offsets are in bytes and the fields hold 16-bit words, so 8 is the fifth word. Music's EQ at
    // 14, after the slope at 8, leaves bytes 10 to 13 between them.
    QCOMPARE(int(offsetof(ParamsConfig_Music, nMusicHPFSlope)), 8);
    QCOMPARE(int(offsetof(ParamsConfig_Music, nMusicEQ)), 14);
    QCOMPARE(int(offsetof(ParamsConfig_Mic, nMicHPF)), 12);
    QCOMPARE(int(offsetof(ParamsConfig_Mic, nMicEQ)), 14);
    QCOMPARE(int(offsetof(ParamsConfig_Echo, nRightDelay)), 14);
    QCOMPARE(int(offsetof(ParamsConfig_Echo, nEchoPEQPass)), 18);
    QCOMPARE(int(offsetof(ParamsConfig_Echo, nEchoEQ)), 24);
    // Reverb leaves 4 bytes between the word of nReverbTime and nReverbHPF.
    QCOMPARE(int(offsetof(ParamsConfig_Reverb, nReverbTime)), 8);
    QCOMPARE(int(offsetof(ParamsConfig_Reverb, nReverbHPF)), 14);
    QCOMPARE(int(offsetof(ParamsConfig_Reverb, nReverbLPF)), 16);
}

// Runs the slots without creating a QApplication.
QTEST_APPLESS_MAIN(tst_InputPageRules)
#include "tst_InputPageRules.moc"
