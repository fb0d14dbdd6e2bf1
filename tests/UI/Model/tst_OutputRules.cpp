// The output pages' value rules, by table.
#include "UI/Model/EQScales.h"
#include "UI/Model/InputPageRules.h"
#include "UI/Model/MainOutputRules.h"
#include "UI/Model/OutputRules.h"

#include <QtTest>

using namespace OutputRules;

// Each pair of _data and test slots runs one rule of the output pages over a table of inputs and
// the code or text expected back.
class tst_OutputRules : public QObject
{
    Q_OBJECT
private slots:
    void delayCode_data();
    void delayCode();
    void delaysRoundTrip_data();
    void delaysRoundTrip();
    void levels_data();
    void levels();
    void startLevel_data();
    void startLevel();
    void dragPosition_data();
    void dragPosition();
    void slopes_data();
    void slopes();
    void qSlider_data();
    void qSlider();
    void qIndexOfValues_data();
    void qIndexOfValues();
    void subwooferRefusal_data();
    void subwooferRefusal();
    void subQIdsRunTheOtherWay();
    void mainOutputCodes_data();
    void mainOutputCodes();
};

void tst_OutputRules::delayCode_data()
{
    QTest::addColumn<float>("ms");
    QTest::addColumn<int>("code");
    // The code is the delay in tenths of a millisecond, rounded half away from zero: 12.35 ms
    // gives 123.5 and then 124, -12.35 gives -124, and -0.04 gives -0.4 and then 0.
    QTest::newRow("12.3 ms") << 12.3f << 123;
    QTest::newRow("12.34 ms") << 12.34f << 123;
    QTest::newRow("12.35 ms rounds up") << 12.35f << 124;
    QTest::newRow("50 ms") << 50.0f << 500;
    QTest::newRow("0.1 ms") << 0.1f << 1;
    QTest::newRow("0 ms") << 0.0f << 0;
    QTest::newRow("-50 ms") << -50.0f << -500;
    QTest::newRow("-12.35 ms rounds away from zero") << -12.35f << -124;
    QTest::newRow("-12.34 ms") << -12.34f << -123;
    QTest::newRow("-0.04 ms") << -0.04f << 0;
}

void tst_OutputRules::delaysRoundTrip_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Together the three rows cover every int16_t value from -32768 to 32767.
    QTest::newRow("every negative word") << -32768 << -1;
    QTest::newRow("the slider's range") << 0 << 500;
    QTest::newRow("every word above it") << 501 << 32767;
}

// A record's delay shown in ms (code / 10) and taken back is the code it was, whatever
// the word holds.
void tst_OutputRules::delaysRoundTrip()
{
    QFETCH(int, from);
    QFETCH(int, to);
    for (int code = from; code <= to; ++code) {
        const float ms = float(code) / 10.0f;
        // OutputRules and InputRules must each return the code; on a mismatch the message shows
        // both results.
        if (OutputRules::delayCode(ms) != code || InputRules::delayCode(ms) != code)
            QFAIL(qPrintable(QStringLiteral("code %1 comes back as %2 / %3")
                                 .arg(code)
                                 .arg(OutputRules::delayCode(ms))
                                 .arg(InputRules::delayCode(ms))));
    }
}

void tst_OutputRules::delayCode()
{
    QFETCH(float, ms);
    QFETCH(int, code);
    QCOMPARE(OutputRules::delayCode(ms), code);
}

void tst_OutputRules::levels_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // levelCode truncates the value (150.7 gives 150), and levelText shows twice the code as a
    // percentage, so 50 reads 100%.
    QTest::newRow("0") << 0.0f << 0 << "0%";
    QTest::newRow("50") << 50.0f << 50 << "100%";
    QTest::newRow("100") << 100.0f << 100 << "200%";
    QTest::newRow("150 truncated") << 150.7f << 150 << "300%";
    QTest::newRow("200") << 200.0f << 200 << "400%";
}

void tst_OutputRules::levels()
{
    QFETCH(float, value);
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(levelCode(value), code);
    QCOMPARE(levelText(levelCode(value)), text);
}

void tst_OutputRules::startLevel_data()
{
    QTest::addColumn<float>("dBu");
    QTest::addColumn<int>("sumCode");
    QTest::addColumn<int>("wholeCode");
    QTest::addColumn<QString>("wholeText");
    // Both start coders add 20 to the dBu value. For -19.5 the sum form gives 0 and the whole form
    // gives 1, so the 0.5 is dropped by one and rounded up by the other.
    QTest::newRow("-20") << -20.0f << 0 << 0 << "-20dBu";
    QTest::newRow("-19.5") << -19.5f << 0 << 1 << "-19dBu";
    QTest::newRow("0") << 0.0f << 20 << 20 << "0dBu";
    QTest::newRow("14") << 14.0f << 34 << 34 << "14dBu";
}

void tst_OutputRules::startLevel()
{
    QFETCH(float, dBu);
    QFETCH(int, sumCode);
    QFETCH(int, wholeCode);
    QFETCH(QString, wholeText);
    QCOMPARE(startCodeOfSum(dBu), sumCode);
    QCOMPARE(startCodeOfWhole(dBu), wholeCode);
    // startLevelText takes dBu, not the code: 1 - 20 = -19 reads "-19dBu".
    QCOMPARE(startLevelText(wholeCode - 20), wholeText);
}

void tst_OutputRules::dragPosition_data()
{
    QTest::addColumn<float>("hz");
    QTest::addColumn<int>("position");
    // Positions grow with frequency (100 Hz gives 84, 1000 Hz gives 204). 20 Hz lands on 1, and
    // lower frequencies go to 0 or below, as 15 Hz gives -13.
    QTest::newRow("100 Hz") << 100.0f << 84;
    QTest::newRow("300 Hz") << 300.0f << 141;
    QTest::newRow("309.2 Hz") << 309.2f << 143;
    QTest::newRow("1000 Hz") << 1000.0f << 204;
    QTest::newRow("20 Hz") << 20.0f << 1;
    QTest::newRow("19.7 Hz") << 19.7f << 0;
    QTest::newRow("15 Hz") << 15.0f << -13;
}

void tst_OutputRules::dragPosition()
{
    QFETCH(float, hz);
    QFETCH(int, position);
    QCOMPARE(freqToPosition(hz), position);
    // The slot's own rounding keeps whole positions.
    QCOMPARE(filterPosition(float(position)), position < 0 ? position + 1 : position);
}

void tst_OutputRules::slopes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("crossoverIndex");
    // chooseSlope takes the index picked and the previous type and code (6, 1). Index 0 gives type
    // 4, code 0 and crossover index 1, index 1 gives 6, 1 and 3, and any other index keeps the
    // previous pair.
    QTest::newRow("12 dB") << 0 << 4 << 0 << 1;
    QTest::newRow("24 dB") << 1 << 6 << 1 << 3;
    QTest::newRow("other keeps the 24 dB choice") << -1 << 6 << 1 << 3;
}

void tst_OutputRules::slopes()
{
    QFETCH(int, index);
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(int, crossoverIndex);
    // The previous choice was 24 dB.
    const SlopeChoice c = chooseSlope(index, 6, 1);
    QCOMPARE(c.type, type);
    QCOMPARE(c.code, code);
    QCOMPARE(c.crossoverIndex, crossoverIndex);
    // slopeDrawIndex maps code 0 to 1 and code 1 to 3; another code such as 5 gives 0.
    QCOMPARE(slopeDrawIndex(0), 1);
    QCOMPARE(slopeDrawIndex(1), 3);
    QCOMPARE(slopeDrawIndex(5), 0);
}

void tst_OutputRules::qSlider_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("index");
    // qSliderIndex rounds to the nearest index (22.99 gives 23), takes a negative value as 0 and
    // returns -1 for 24.
    QTest::newRow("0") << 0.0f << 0;
    QTest::newRow("22.99") << 22.99f << 23;
    QTest::newRow("23") << 23.0f << 23;
    QTest::newRow("24 ignored") << 24.0f << -1;
    QTest::newRow("negative as 0") << -3.0f << 0;
}

void tst_OutputRules::qSlider()
{
    QFETCH(float, value);
    QFETCH(int, index);
    QCOMPARE(qSliderIndex(value), index);
}

void tst_OutputRules::qIndexOfValues_data()
{
    QTest::addColumn<float>("q");
    QTest::addColumn<int>("index");
    // A value between two table entries, such as 1.45 between 1.4 and 1.5, gives index 23, the
    // index of 1.5. Values outside the table give 0 or 100.
    QTest::newRow("0.4") << 0.4f << 0;
    QTest::newRow("0.42") << 0.42f << 1;
    QTest::newRow("1.5") << 1.5f << 23;
    QTest::newRow("6.7") << 6.7f << 49;
    QTest::newRow("128") << 128.0f << 100;
    QTest::newRow("between 1.4 and 1.5") << 1.45f << 23;
    QTest::newRow("below the table") << 0.1f << 0;
    QTest::newRow("above the table") << 500.0f << 100;
}

void tst_OutputRules::qIndexOfValues()
{
    QFETCH(float, q);
    QFETCH(int, index);
    QCOMPARE(qIndexOf(q), index);
    // Every entry of g_qTable must map back to its own index.
    for (int i = 0; i < kQTableSize; ++i)
        QCOMPARE(qIndexOf(g_qTable[i]), i);
}

void tst_OutputRules::subwooferRefusal_data()
{
    QTest::addColumn<bool>("highPass");
    QTest::addColumn<int>("position");
    QTest::addColumn<float>("other");
    QTest::addColumn<bool>("refused");
    // A low-pass position at or below the high-pass frequency is refused (40 onto 40, 10 under
    // 40). A high-pass may sit on the low-pass but not above it (101 over 100), and 0 against 0
    // passes.
    QTest::newRow("low-pass onto the high-pass") << false << 40 << 40.0f << true;
    QTest::newRow("low-pass one above") << false << 41 << 40.0f << false;
    QTest::newRow("low-pass below") << false << 10 << 40.0f << true;
    QTest::newRow("high-pass onto the low-pass") << true << 100 << 100.0f << false;
    QTest::newRow("high-pass one above") << true << 101 << 100.0f << true;
    QTest::newRow("high-pass off") << true << 0 << 0.0f << false;
}

void tst_OutputRules::subwooferRefusal()
{
    QFETCH(bool, highPass);
    QFETCH(int, position);
    QFETCH(float, other);
    QFETCH(bool, refused);
    QCOMPARE(highPass ? highPassRefused(position, other) : lowPassRefused(position, other), refused);
}

void tst_OutputRules::subQIdsRunTheOtherWay()
{
    // With the flag, subQId returns the id 54 lower (506 gives 452, 507 gives 453), the reverse of
    // the +54 step bankedId takes in Disco mode.
    QCOMPARE(subQId(506, false), 506);
    QCOMPARE(subQId(506, true), 452);
    QCOMPARE(subQId(507, true), 453);
    // crossoverHz returns 19.6 for both 19.6 and 19.69 and keeps 99.28 as it is.
    QCOMPARE(crossoverHz(19.6f), 19.6f);
    QCOMPARE(crossoverHz(19.69f), 19.6f);
    QCOMPARE(crossoverHz(99.28f), 99.28f);
}

void tst_OutputRules::mainOutputCodes_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("levelCode");
    QTest::addColumn<QString>("levelText");
    QTest::addColumn<int>("limitCode");
    QTest::addColumn<int>("delayCode");
    // One value goes through four coders. levelCode truncates (99.99 gives 99) and levelText
    // doubles the code (-20 reads -40%). startCodeOfSum adds 20 (37 gives 57), and delayCode gives
    // rounded tenths of a millisecond (0.05 gives 1, 99.99 gives 1000).
    QTest::newRow("37") << 37.0f << 37 << "74%" << 57 << 370;
    QTest::newRow("-20 dBu") << -20.0f << -20 << "-40%" << 0 << -200;
    QTest::newRow("14 dBu") << 14.0f << 14 << "28%" << 34 << 140;
    QTest::newRow("12.3 ms") << 12.3f << 12 << "24%" << 32 << 123;
    QTest::newRow("0.05 ms rounds up") << 0.05f << 0 << "0%" << 20 << 1;
    QTest::newRow("50 ms") << 50.0f << 50 << "100%" << 70 << 500;
    QTest::newRow("99.99 truncated") << 99.99f << 99 << "198%" << 119 << 1000;
}

void tst_OutputRules::mainOutputCodes()
{
    QFETCH(float, value);
    QFETCH(int, levelCode);
    QFETCH(QString, levelText);
    QFETCH(int, limitCode);
    QFETCH(int, delayCode);
    QCOMPARE(OutputRules::levelCode(value), levelCode);
    QCOMPARE(OutputRules::levelText(levelCode), levelText);
    QCOMPARE(OutputRules::startCodeOfSum(value), limitCode);
    QCOMPARE(OutputRules::delayCode(value), delayCode);
    // The threshold read-out and back.
    QCOMPARE(MainOutputRules::limitCodeOfText(MainOutputRules::limitText(limitCode)), limitCode);
    QCOMPARE(MainOutputRules::limitText(0), QStringLiteral("-20dBu"));
    QCOMPARE(MainOutputRules::limitText(34), QStringLiteral("14dBu"));
    // Text that is not a number gives 20, the code of 0 dBu.
    QCOMPARE(MainOutputRules::limitCodeOfText(QStringLiteral("abc")), 20);
}

QTEST_APPLESS_MAIN(tst_OutputRules)
#include "tst_OutputRules.moc"
