/*
 * Pins down the conversions of the EQ scales: frequency positions (positionToFreq, freqToPosition,
 * displayFreq, roundedPositionFreq), the Q index table (g_qTable, qToIndex, qFromIndex,
 * computeQTable) and gain codes (gainToCode, codeToGain). Worked rows fix the exact rounding and
 * clamping at chosen points. Sweeps and round trips then check whole ranges for consistency
 * between each forward and reverse conversion.
 */
#include <QtTest>

#include "UI/Model/EQScales.h"

#include <cmath>
#include <limits>

class TestEQScales : public QObject
{
    Q_OBJECT
private slots:
    void displayRounding_data();
    void displayRounding();
    void rawPositions_data();
    void rawPositions();
    void freqToPositionWorked_data();
    void freqToPositionWorked();
    void freqToPositionNoNumber_data();
    void freqToPositionNoNumber();
    void positionRoundTrip();
    void displayReadsBack_data();
    void displayReadsBack();
    void qToIndexWorked_data();
    void qToIndexWorked();
    void qTableRoundTrip();
    void qSweepPicksNearest();
    void qFromIndexClamps();
    void qFormulaTable();
    void gainCode_data();
    void gainCode();
    void gainCodeRoundTrip();
    void roundedPositionFreq_data();
    void roundedPositionFreq();
};

// The rows show unrounded values at the bottom of the scale, some values moved down to a shown
// number below 1 kHz, exact 1000 at position 204, and values rounded to the nearest 100 Hz from
// position 324.
void TestEQScales::displayRounding_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<float>("shown");
    QTest::addColumn<float>("tolerance");
    QTest::newRow("0 is 19.7") << 0 << 19.7f << 0.001f;
    QTest::newRow("1 is 20.08 unrounded") << 1 << 20.083f << 0.001f;
    QTest::newRow("142 down to 303") << 142 << 303.0f << 0.0f;
    QTest::newRow("143 down to 309") << 143 << 309.0f << 0.0f;
    QTest::newRow("203 down to 981") << 203 << 981.0f << 0.0f;
    QTest::newRow("204 is 1000") << 204 << 1000.0f << 0.0f;
    QTest::newRow("255 down to 2670") << 255 << 2670.0f << 0.0f;
    QTest::newRow("323 down to 9890") << 323 << 9890.0f << 0.0f;
    QTest::newRow("324 nearest 10100") << 324 << 10100.0f << 0.0f;
    QTest::newRow("359 nearest 19800") << 359 << 19800.0f << 0.0f;
    QTest::newRow("360 nearest 20200") << 360 << 20200.0f << 0.0f;
    QTest::newRow("361 nearest 20600") << 361 << 20600.0f << 0.0f;
}

void TestEQScales::displayRounding()
{
    QFETCH(int, position);
    QFETCH(float, shown);
    QFETCH(float, tolerance);
    const float f = displayFreq(float(position));
    QVERIFY2(std::fabs(f - shown) <= tolerance, qPrintable(QString::number(f, 'f', 4)));
    // A position held as a float rounds to the nearest whole one.
    QCOMPARE(displayFreq(float(position) + 0.49f), f);
    // Adding 0.49 and subtracting 0.5 must both give the whole position's value, so a half rounds
    // upward onto it.
    QCOMPARE(displayFreq(float(position) - 0.5f), f);
}

// The rows imply 36 positions per octave from 19.7 Hz: position 36 doubles the base, and 360 gives
// 19.7 * 1024 = 20172.8.
void TestEQScales::rawPositions_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<double>("hz");
    QTest::newRow("0 is the base") << 0 << 19.700000762939453;
    QTest::newRow("36 is one octave") << 36 << 39.4;
    QTest::newRow("360 is ten octaves") << 360 << 20172.8;
    QTest::newRow("361 is 20565") << 361 << 20564.97;
}

void TestEQScales::rawPositions()
{
    QFETCH(int, position);
    QFETCH(double, hz);
    // The allowed error is relative, 1e-5 of the expected frequency.
    QVERIFY2(
        std::fabs(positionToFreq(position) - hz) <= hz * 1e-5, qPrintable(QString::number(positionToFreq(position))));
}

void TestEQScales::freqToPositionWorked_data()
{
    QTest::addColumn<float>("hz");
    QTest::addColumn<int>("position");
    // 19.6 Hz falls below the base and still maps to position 0, as 19.7 does.
    QTest::newRow("19.6 off value") << 19.6f << 0;
    QTest::newRow("19.7") << 19.7f << 0;
    QTest::newRow("20") << 20.0f << 1;
    QTest::newRow("100") << 100.0f << 84;
    QTest::newRow("303") << 303.0f << 142;
    QTest::newRow("309") << 309.0f << 143;
    QTest::newRow("1000") << 1000.0f << 204;
    QTest::newRow("10000 becomes 323") << 10000.0f << 323;
    QTest::newRow("20000") << 20000.0f << 359;
    QTest::newRow("20600") << 20600.0f << 361;
}

void TestEQScales::freqToPositionWorked()
{
    QFETCH(float, hz);
    QFETCH(int, position);
    QCOMPARE(freqToPosition(hz), position);
}

void TestEQScales::freqToPositionNoNumber_data()
{
    QTest::addColumn<float>("hz");
    QTest::newRow("negative") << -500.0f;
    QTest::newRow("just negative") << -0.05f;
    QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("inf") << std::numeric_limits<float>::infinity();
    QTest::newRow("minus inf") << -std::numeric_limits<float>::infinity();
}

void TestEQScales::freqToPositionNoNumber()
{
    QFETCH(float, hz);
    // Read as 0 Hz: far below every range, so fields clamp it to their minimum.
    QCOMPARE(freqToPosition(hz), freqToPosition(0.0f));
    // This position is more than 200 steps below 0, as stated.
    QVERIFY(freqToPosition(0.0f) < -200);
}

void TestEQScales::positionRoundTrip()
{
    // Every whole position 0..400 must survive positionToFreq followed by freqToPosition
    // unchanged, including positions past the 360 mark.
    for (int p = 0; p <= 400; ++p)
        if (freqToPosition(positionToFreq(p)) != p)
            QFAIL(qPrintable(QString::number(p)));
}

void TestEQScales::displayReadsBack_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("readBack");
    QTest::newRow("204 stays") << 204 << 204;
    QTest::newRow("206 shows 1030, reads 205") << 206 << 205;
    QTest::newRow("323 shows 9890, stays") << 323 << 323;
}

// A displayed frequency may map back to a different position: position 206 reads back as 205,
// while 204 and 323 read back unchanged.
void TestEQScales::displayReadsBack()
{
    QFETCH(int, position);
    QFETCH(int, readBack);
    QCOMPARE(freqToPosition(displayFreq(float(position))), readBack);
}

// qToIndex picks the nearest table entry, and an exact tie goes to the lower index. Values below
// the table, above it, and NaN all give index 100, the same as 128.
void TestEQScales::qToIndexWorked_data()
{
    QTest::addColumn<float>("q");
    QTest::addColumn<int>("index");
    QTest::newRow("1.02 nearest 1.0") << 1.02f << 16;
    QTest::newRow("1.05 nearest 1.06") << 1.05f << 17;
    QTest::newRow("below table") << 0.3f << 100;
    QTest::newRow("above table") << 200.0f << 100;
    QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN() << 100;
    QTest::newRow("first") << 0.4f << 0;
    QTest::newRow("last") << 128.0f << 100;
    QTest::newRow("tie 16.5 goes lower") << 16.5f << 64;
    QTest::newRow("tie 23.5 goes lower") << 23.5f << 70;
    QTest::newRow("shelf 2.0") << 2.0f << 28;
}

void TestEQScales::qToIndexWorked()
{
    QFETCH(float, q);
    QFETCH(int, index);
    QCOMPARE(qToIndex(q), index);
}

void TestEQScales::qTableRoundTrip()
{
    // The table must be strictly increasing, and qToIndex and qFromIndex must invert each other at
    // every index.
    for (int i = 0; i < kQTableSize; ++i) {
        QCOMPARE(qToIndex(g_qTable[i]), i);
        QCOMPARE(qFromIndex(i), g_qTable[i]);
        if (i > 0)
            QVERIFY(g_qTable[i] > g_qTable[i - 1]);
    }
}

void TestEQScales::qSweepPicksNearest()
{
    // The sweep steps Q up by 0.3% at a time from 0.4 to 128, about 1925 steps. At each step no
    // table entry may be strictly nearer than the one qToIndex chose.
    for (float q = 0.4f; q <= 128.0f; q *= 1.003f) {
        const int i = qToIndex(q);
        const float d = std::fabs(g_qTable[i] - q);
        for (int k = 0; k < kQTableSize; ++k)
            if (d > std::fabs(g_qTable[k] - q))
                QFAIL(qPrintable(QString("%1 -> %2 not %3").arg(q).arg(i).arg(k)));
    }
}

void TestEQScales::qFromIndexClamps()
{
    // Out-of-range indices clamp to the first entry (0.4) and to the last (128).
    QCOMPARE(qFromIndex(-3), 0.4f);
    QCOMPARE(qFromIndex(101), 128.0f);
    QCOMPARE(qFromIndex(16), 1.0f);
}

void TestEQScales::qFormulaTable()
{
    float formula[kQTableSize];
    computeQTable(formula);
    for (int i = 0; i < kQTableSize; ++i) {
        // computeQTable must reproduce g_qTable exactly everywhere except indices 48, 87 and 93,
        // where the two must differ.
        if (i == 48 || i == 87 || i == 93)
            QVERIFY2(formula[i] != g_qTable[i], qPrintable(QString::number(i)));
        else
            QVERIFY2(formula[i] == g_qTable[i], qPrintable(QString("%1: %2").arg(i).arg(formula[i])));
    }
}

void TestEQScales::gainCode_data()
{
    // Codes count 0.2 dB steps up from -24 dB, so code = (gain + 24) / 0.2; for example, +12 dB
    // gives 36 / 0.2 = 180.
    QTest::addColumn<float>("gain");
    QTest::addColumn<int>("code");
    QTest::newRow("-24 dB is 0") << -24.0f << 0;
    QTest::newRow("0 dB is 120") << 0.0f << 120;
    QTest::newRow("+12 dB is 180") << 12.0f << 180;
    QTest::newRow("+0.2 dB is 121") << 0.2f << 121;
    QTest::newRow("-0.2 dB is 119") << -0.2f << 119;
    QTest::newRow("-23.8 dB is 1") << -23.8f << 1;
}

void TestEQScales::gainCode()
{
    QFETCH(float, gain);
    QFETCH(int, code);
    QCOMPARE(gainToCode(gain), code);
    QCOMPARE(codeToGain(code), gain);
}

void TestEQScales::gainCodeRoundTrip()
{
    // Every code 0..180 decodes to a gain within -24..+12 dB and encodes back to itself.
    for (int code = 0; code <= 180; ++code) {
        const float g = codeToGain(code);
        QVERIFY(g >= -24.0f && g <= 12.0f);
        QCOMPARE(gainToCode(g), code);
    }
    // Every even tenth from -24 to +12 dB, as the editors produce them.
    for (int tenth = -240; tenth <= 120; tenth += 2) {
        // Even tenths from -24 to +12 dB must come back exactly after encoding and decoding.
        const float g = float(tenth) / 10.0f;
        QCOMPARE(codeToGain(gainToCode(g)), g);
    }
}

// Below 1 kHz the rounded value equals positionToFreq unchanged. Positions 206 and 323 round to
// the nearest 10 Hz, and 324 to the nearest 100 Hz.
void TestEQScales::roundedPositionFreq_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<float>("hz");
    QTest::newRow("under 1 kHz unrounded") << 142 << positionToFreq(142);
    QTest::newRow("323 nearest 10 Hz") << 323 << 9890.0f;
    QTest::newRow("206 nearest 10 Hz") << 206 << 1040.0f;
    QTest::newRow("324 nearest 100 Hz") << 324 << 10100.0f;
}

void TestEQScales::roundedPositionFreq()
{
    QFETCH(int, position);
    QFETCH(float, hz);
    QCOMPARE(::roundedPositionFreq(position), hz);
}

QTEST_APPLESS_MAIN(TestEQScales)
#include "tst_eqscales.moc"
