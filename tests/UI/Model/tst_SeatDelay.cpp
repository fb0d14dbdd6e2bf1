// Seat delays: units, rounding to the unit's step, the delay steps of a device type.
#include "UI/Model/MainWindowState.h"
#include "UI/Model/SeatDelay.h"

#include <QtTest>

class tst_SeatDelay : public QObject
{
    Q_OBJECT
private slots:
    void entered_data();
    void entered();
    void unitsShowHowTheyShould_data();
    void unitsShowHowTheyShould();
    void deviceSteps_data();
    void deviceSteps();
    void modeFileDelay_data();
    void modeFileDelay();
    void ids();
};

void tst_SeatDelay::entered_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("unit");
    QTest::addColumn<float>("step");
    QTest::addColumn<float>("sent"); // unrounded ms
    QTest::addColumn<float>("stored"); // rounded ms
    QTest::addColumn<QString>("shown"); // stored in the unit, with the unit's decimals
    // Each row traces one entry: a value in its unit (0 ms, 1 cm, 2 inch) becomes sent ms, is
    // rounded to a whole number of steps, and is shown back in the unit. Here 5 / 0.023 ≈ 217.4
    // rounds to 217 steps, and 217 × 0.023 = 4.991 ms.
    QTest::newRow("5 ms: 217 steps") << 5.0f << 0 << 0.023f << 5.0f << 4.991f << "4.991";
    // 100 cm becomes 2.941 ms; 2.941 / 0.023 ≈ 127.9 rounds to 128 steps, or 2.944 ms, which is
    // shown back as 100.10 cm.
    QTest::newRow("100 cm: 128 steps") << 100.0f << 1 << 0.023f << 2.941f << 2.944f << "100.10";
    QTest::newRow("10 inches") << 10.0f << 2 << 0.023f << 0.747f << 0.736f << "9.85";
    QTest::newRow("20 ms: 870 steps") << 20.0f << 0 << 0.023f << 20.0f << 20.01f << "20.010";
    // The cm maximum maps to 20.01 ms, exactly 870 steps, so rounding leaves it unchanged.
    QTest::newRow("680.34 cm") << 680.34f << 1 << 0.023f << 20.01f << 20.01f << "680.34";
    // With the finer step of device type 3, 5 ms is a whole 500 steps and is not moved.
    QTest::newRow("device type 3: 5 ms stays") << 5.0f << 0 << 0.01f << 5.0f << 5.0f << "5.000";
    QTest::newRow("0 ms") << 0.0f << 0 << 0.023f << 0.0f << 0.0f << "0.000";
}

void tst_SeatDelay::entered()
{
    QFETCH(float, value);
    QFETCH(int, unit);
    QFETCH(float, step);
    QFETCH(float, sent);
    QFETCH(float, stored);
    QFETCH(QString, shown);
    const float ms = SeatDelay::toMs(value, unit);
    // The tolerances absorb float error, and on failure the message prints the value to six
    // decimals.
    QVERIFY2(qAbs(ms - sent) < 0.0006f, qPrintable(QString::number(double(ms), 'f', 6)));
    const float r = SeatDelay::roundToStep(ms, step);
    QVERIFY2(qAbs(r - stored) < 0.0001f, qPrintable(QString::number(double(r), 'f', 6)));
    QCOMPARE(QString::number(double(SeatDelay::fromMs(r, unit)), 'f', SeatDelay::decimals(unit)), shown);
}

void tst_SeatDelay::unitsShowHowTheyShould_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<float>("maximum");
    QTest::addColumn<float>("stepType12");
    QTest::addColumn<float>("stepType3");
    QTest::newRow("ms") << 0 << 3 << 20.0f << 0.023f << 0.01f;
    QTest::newRow("cm") << 1 << 2 << 680.34f << 0.78f << 0.34f;
    QTest::newRow("inch") << 2 << 2 << 267.72f << 0.31f << 0.13f;
}

void tst_SeatDelay::unitsShowHowTheyShould()
{
    QFETCH(int, unit);
    QFETCH(int, decimals);
    QFETCH(float, maximum);
    QFETCH(float, stepType12);
    QFETCH(float, stepType3);
    QCOMPARE(SeatDelay::decimals(unit), decimals);
    QCOMPARE(SeatDelay::maximum(unit), maximum);
    // The test works on a local DelayParams, so the global start values that deviceSteps checks
    // stay as they are.
    DelayParams p = g_delayParams;
    applyDeviceTypeDelays(2, &p);
    QCOMPARE(SeatDelay::step(unit, p), stepType12);
    // Applying type 3 after type 2 replaces the steps rather than building on them.
    applyDeviceTypeDelays(3, &p);
    QCOMPARE(SeatDelay::step(unit, p), stepType3);
    QVERIFY(SeatDelay::isUnit(unit));
}

void tst_SeatDelay::deviceSteps_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("known");
    QTest::addColumn<float>("ms");
    QTest::newRow("type 1") << 1 << true << 0.023f;
    QTest::newRow("type 2") << 2 << true << 0.023f;
    QTest::newRow("type 3") << 3 << true << 0.01f;
    // An unknown type leaves msPerStep at the 0.5 it had before.
    QTest::newRow("type 0 leaves the steps") << 0 << false << 0.5f;
    QTest::newRow("type 4 leaves the steps") << 4 << false << 0.5f;
}

void tst_SeatDelay::deviceSteps()
{
    QFETCH(int, type);
    QFETCH(bool, known);
    QFETCH(float, ms);
    // No device type uses these start values, so any change to msPerStep shows that the type was
    // known, and inputSourceMode must stay 2 either way.
    DelayParams p { 0.5f, 5.0f, 2.0f, 1, 1, 2 };
    applyDeviceTypeDelays(type, &p);
    QCOMPARE(p.msPerStep != 0.5f, known);
    QCOMPARE(p.msPerStep, ms);
    QCOMPARE(p.inputSourceMode, 2);
    // The start values the program begins with.
    QCOMPARE(g_delayParams.msPerStep, 0.023f);
    QCOMPARE(g_delayParams.cmPerStep, 0.78f);
    QCOMPARE(g_delayParams.inchPerStep, 0.31f);
}

void tst_SeatDelay::modeFileDelay_data()
{
    QTest::addColumn<float>("stored");
    QTest::addColumn<float>("delay");
    // The mode file keeps one decimal: 4.991 becomes 5.0 and 2.944 becomes 2.9.
    QTest::newRow("4.991 -> 5.0") << 4.991f << 5.0f;
    QTest::newRow("2.944 -> 2.9") << 2.944f << 2.9f;
    QTest::newRow("20.01 -> 20.0") << 20.01f << 20.0f;
    QTest::newRow("0") << 0.0f << 0.0f;
}

void tst_SeatDelay::modeFileDelay()
{
    QFETCH(float, stored);
    QFETCH(float, delay);
    QCOMPARE(SeatDelay::modeFileDelay(stored), delay);
}

void tst_SeatDelay::ids()
{
    // Both ids fit 54 + (seat − 1) × 40, so seat 17 gives 54 + 640 = 694.
    QCOMPARE(SeatDelay::delayId(1), 54);
    QCOMPARE(SeatDelay::delayId(17), 694);
    QCOMPARE(SeatDelay::UnitId, 11);
    // Only 0, 1 and 2 are units, so 3 and -1 are refused.
    QVERIFY(!SeatDelay::isUnit(3));
    QVERIFY(!SeatDelay::isUnit(-1));
    // A step of 0 cannot round.
    QCOMPARE(SeatDelay::roundToStep(1.2345f, 0.0f), 1.2345f);
}

QTEST_GUILESS_MAIN(tst_SeatDelay)
#include "tst_SeatDelay.moc"
