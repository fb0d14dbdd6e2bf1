/*
 * Checks the ValueRules helpers that turn a control's float value into a slider position and a
 * device value, format it as text with a unit and bound labels, parse typed text back, and write
 * it into a request payload by kind. Each test pairs a _data table of rows with a body that
 * fetches the columns and compares the helper's result, so a new case is just a new row. Failure
 * cases start outputs at sentinel values such as -777 or 42 and check they stay unchanged, proving
 * a failed call writes nothing.
 */
#include "CommunicationModule/RequestData.h"
#include "UI/Model/ValueRules.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace ValueRules;

class tst_ValueRules : public QObject
{
    Q_OBJECT

private slots:
    void valueToPosition_data();
    void valueToPosition();
    void truncKeepsInsideInt_data();
    void truncKeepsInsideInt();
    void positionRoundTrip_data();
    void positionRoundTrip();
    void deviceMap_data();
    void deviceMap();
    void deviceMapWithoutFactor();
    void displayText_data();
    void displayText();
    void parseNumber_data();
    void parseNumber();
    void boundText_data();
    void boundText();
    void payloadByKind_data();
    void payloadByKind();
};

void tst_ValueRules::valueToPosition_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("position");
    QTest::newRow("zero") << 0.0f << 0;
    // 0.29f is stored just below 0.29, and this row pins that its position is still 29 rather than
    // 28.
    QTest::newRow("0.29 keeps 29 in single precision") << 0.29f << 29;
    QTest::newRow("12.34") << 12.34f << 1234;
    // -3.459 × 100 = -345.9, which truncates toward zero to -345, not down to -346.
    QTest::newRow("negative truncates toward zero") << -3.459f << -345;
    // 1.009 gives 100.9, so anything below a hundredth is cut, not rounded up.
    QTest::newRow("hundredths below are dropped") << 1.009f << 100;
    QTest::newRow("-24 dB") << -24.0f << -2400;
    // A frequency of 20000 maps to 2000000 hundredths with no clamping at this size.
    QTest::newRow("20000 Hz") << 20000.0f << 2000000;
}

void tst_ValueRules::valueToPosition()
{
    QFETCH(float, value);
    QFETCH(int, position);
    QCOMPARE(ValueRules::valueToPosition(value), position);
}

void tst_ValueRules::truncKeepsInsideInt_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("expected");
    // Casting NaN or an out-of-range double straight to int is undefined in C++, so these rows pin
    // the clamping: NaN gives 0 and ±1e30 give the int limits.
    QTest::newRow("nan is 0") << std::nan("") << 0;
    QTest::newRow("huge is int max") << 1e30 << std::numeric_limits<int>::max();
    QTest::newRow("very negative is int min") << -1e30 << std::numeric_limits<int>::min();
    // Inside the int range the result truncates toward zero: -3.7 gives -3 and 2.999 gives 2.
    QTest::newRow("-3.7 is -3") << -3.7 << -3;
    QTest::newRow("2.999 is 2") << 2.999 << 2;
}

void tst_ValueRules::truncKeepsInsideInt()
{
    QFETCH(double, v);
    QFETCH(int, expected);
    QCOMPARE(truncToInt(v), expected);
}

void tst_ValueRules::positionRoundTrip_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<float>("value");
    QTest::newRow("0") << 0 << 0.0f;
    QTest::newRow("8400 is 84") << 8400 << 84.0f;
    QTest::newRow("-2400 is -24") << -2400 << -24.0f;
    // 0.15f has no exact binary form, so the second compare below checks that converting back
    // still gives 15.
    QTest::newRow("15 is 0.15") << 15 << 0.15f;
}

void tst_ValueRules::positionRoundTrip()
{
    QFETCH(int, position);
    QFETCH(float, value);
    QCOMPARE(positionToValue(position), value);
    // The round trip must return the original position, so a position passed through its value and
    // back does not drift by one hundredth.
    QCOMPARE(ValueRules::valueToPosition(positionToValue(position)), position);
}

void tst_ValueRules::deviceMap_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("factor");
    QTest::addColumn<float>("offset");
    QTest::addColumn<float>("device");
    // Every row fits device = value × factor + offset: 0 × 10 + 120 = 120, -12 × 10 + 120 = 0, 2.5
    // × 10 + 0 = 25.
    QTest::newRow("gain code: 0 dB is 120") << 0.0f << 10.0f << 120.0f << 120.0f;
    QTest::newRow("gain code: -12 dB is 0") << -12.0f << 10.0f << 120.0f << 0.0f;
    QTest::newRow("Q in tenths") << 2.5f << 10.0f << 0.0f << 25.0f;
    QTest::newRow("identity") << 7.5f << 1.0f << 0.0f << 7.5f;
}

void tst_ValueRules::deviceMap()
{
    QFETCH(float, value);
    QFETCH(float, factor);
    QFETCH(float, offset);
    QFETCH(float, device);
    QCOMPARE(toDeviceValue(value, factor, offset), device);
    // Sentinel that a successful fromDeviceValue must overwrite; for the first row it undoes the
    // map as (120 − 120) / 10 = 0.
    float back = -999.0f;
    QVERIFY(fromDeviceValue(device, factor, offset, &back));
    QCOMPARE(back, value);
}

void tst_ValueRules::deviceMapWithoutFactor()
{
    float back = 42.0f;
    // A zero factor cannot be inverted, so fromDeviceValue reports failure whatever the device
    // value and offset.
    QVERIFY(!fromDeviceValue(0.0f, 0.0f, 0.0f, &back));
    QVERIFY(!fromDeviceValue(5.0f, 0.0f, 1.0f, &back));
    // The output still holds 42, so a failed call leaves it untouched.
    QCOMPARE(back, 42.0f);
}

void tst_ValueRules::displayText_data()
{
    QTest::addColumn<float>("v");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<float>("maximum");
    QTest::addColumn<float>("minimum");
    QTest::addColumn<QString>("maxText");
    QTest::addColumn<QString>("minText");
    QTest::addColumn<bool>("big");
    QTest::addColumn<QString>("text");

    // 3.24 at one decimal rounds to 3.2, and the unit follows with no space.
    QTest::newRow("one decimal and unit") << 3.24f << 1 << "dB" << 12.0f << -24.0f << ""
                                          << "" << false << "3.2dB";
    QTest::newRow("two decimals") << -1.5f << 2 << "ms" << 100.0f << -100.0f << ""
                                  << "" << false << "-1.50ms";
    QTest::newRow("no decimals no unit") << 42.0f << 0 << "" << 84.0f << 0.0f << ""
                                         << "" << false << "42";
    // An exact zero prints as plain 0 even when decimals are asked for.
    QTest::newRow("zero shows without decimals") << 0.0f << 1 << "dB" << 12.0f << -24.0f << ""
                                                 << "" << false << "0dB";
    // -0.04 rounds to zero at one decimal and prints as 0dB with no sign or decimals.
    QTest::newRow("-0.04 with one decimal is 0") << -0.04f << 1 << "dB" << 12.0f << -24.0f << ""
                                                 << "" << false << "0dB";
    // At two decimals -0.004 keeps its sign and decimals as -0.00dB; this row pins that output.
    QTest::newRow("-0.004 with two decimals keeps sign") << -0.004f << 2 << "dB" << 12.0f << -24.0f << ""
                                                         << "" << false << "-0.00dB";
    // At the minimum, minText replaces both the number and the unit.
    QTest::newRow("minimum text at the minimum") << -60.0f << 1 << "dB" << 12.0f << -60.0f << ""
                                                 << "OFF" << false << "OFF";
    // The bound check comes before the zero rule, so a minimum of 0 with a minText shows OFF, not
    // 0dB.
    QTest::newRow("minimum text at minimum 0 is not 0") << 0.0f << 1 << "dB" << 12.0f << 0.0f << ""
                                                        << "OFF" << false << "OFF";
    QTest::newRow("maximum text at the maximum") << 12.0f << 1 << "dB" << 12.0f << -24.0f << "MAX"
                                                 << "" << false << "MAX";
    // An empty maxText is ignored at the maximum, and a minText plays no part there.
    QTest::newRow("empty maximum text shows the number") << 12.0f << 1 << "dB" << 12.0f << -24.0f << ""
                                                         << "OFF" << false << "12.0dB";
    // Bound text also wins over the zero rule at a maximum of 0.
    QTest::newRow("maximum 0 with text at 0 keeps text") << 0.0f << 1 << "dB" << 0.0f << -24.0f << "MAX"
                                                         << "" << false << "MAX";
    // With bigWithoutDecimals set, 12345.6 drops its decimal and rounds to 12346.
    QTest::newRow("big value without decimals") << 12345.6f << 1 << "Hz" << 20000.0f << 20.0f << ""
                                                << "" << true << "12346Hz";
    // 9999.9 keeps its decimal even with the flag set, so the cut-off for big values lies above
    // it.
    QTest::newRow("9999.9 keeps decimals") << 9999.9f << 1 << "Hz" << 20000.0f << 20.0f << ""
                                           << "" << true << "9999.9Hz";
    QTest::newRow("big value without flag keeps decimals") << 12345.5f << 1 << "Hz" << 20000.0f << 20.0f << ""
                                                           << "" << false << "12345.5Hz";
    // A negative decimals count is read as zero, giving 7.
    QTest::newRow("negative decimals read as none") << 7.0f << -3 << "" << 10.0f << 0.0f << ""
                                                    << "" << false << "7";
}

void tst_ValueRules::displayText()
{
    QFETCH(float, v);
    QFETCH(int, decimals);
    QFETCH(QString, unit);
    QFETCH(float, maximum);
    QFETCH(float, minimum);
    QFETCH(QString, maxText);
    QFETCH(QString, minText);
    QFETCH(bool, big);
    QFETCH(QString, text);

    NumberFormat f;
    f.decimals = decimals;
    f.unit = unit;
    f.maximum = maximum;
    f.minimum = minimum;
    f.maxText = maxText;
    f.minText = minText;
    f.bigWithoutDecimals = big;
    QCOMPARE(ValueRules::displayText(v, f), text);
}

void tst_ValueRules::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<float>("value");
    // The unit is stripped before parsing, so -3.5dB reads as -3.5.
    QTest::newRow("number with unit") << "-3.5dB"
                                      << "dB" << true << -3.5f;
    // Removing dB from 1dB2 leaves 12, so the unit is cut out wherever it sits.
    QTest::newRow("unit anywhere is removed") << "1dB2"
                                              << "dB" << true << 12.0f;
    QTest::newRow("plain number") << "84"
                                  << "" << true << 84.0f;
    QTest::newRow("garbage is no number") << "abc"
                                          << "dB" << false << 0.0f;
    QTest::newRow("empty is no number") << ""
                                        << "dB" << false << 0.0f;
    // Once the unit is removed nothing is left, which counts as no number.
    QTest::newRow("only the unit is no number") << "dB"
                                                << "dB" << false << 0.0f;
    // 1e60 is beyond float's range, so parsing fails instead of giving a value.
    QTest::newRow("overflow is no number") << "1e60"
                                           << "" << false << 0.0f;
    // Bound labels such as OFF are matched by matchBoundText; parseNumber refuses them.
    QTest::newRow("bound text is no number") << "OFF"
                                             << "dB" << false << 0.0f;
}

void tst_ValueRules::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, unit);
    QFETCH(bool, ok);
    QFETCH(float, value);
    // Sentinel: on failure the output must still hold -777.
    float v = -777.0f;
    QCOMPARE(ValueRules::parseNumber(text, unit, &v), ok);
    QCOMPARE(v, ok ? value : -777.0f);
}

void tst_ValueRules::boundText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("maxText");
    QTest::addColumn<QString>("minText");
    QTest::addColumn<int>("bound");
    QTest::newRow("min text") << "OFF"
                              << ""
                              << "OFF" << int(BoundText::Min);
    QTest::newRow("max text") << "MAX"
                              << "MAX"
                              << "OFF" << int(BoundText::Max);
    QTest::newRow("number") << "3dB"
                            << "MAX"
                            << "OFF" << int(BoundText::None);
    // Empty text with empty bound labels gives None, so an unset maxText or minText can never
    // match.
    QTest::newRow("empty texts never match") << ""
                                             << ""
                                             << "" << int(BoundText::None);
    // The unit is removed before comparing, so OFFdB matches the minText OFF.
    QTest::newRow("unit removed before comparing") << "OFFdB"
                                                   << ""
                                                   << "OFF" << int(BoundText::Min);
}

void tst_ValueRules::boundText()
{
    QFETCH(QString, text);
    QFETCH(QString, maxText);
    QFETCH(QString, minText);
    QFETCH(int, bound);
    QCOMPARE(int(matchBoundText(text, QStringLiteral("dB"), maxText, minText)), bound);
}

void tst_ValueRules::payloadByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("v");
    QTest::addColumn<QByteArray>("bytes");
    // Kind 2 writes a single byte: 3.9 is cut to 3, -1 wraps to FF and 300 keeps only its low
    // byte.
    QTest::newRow("kind 2: low byte") << 2 << 3.9f << QByteArray::fromHex("0300000000000000");
    QTest::newRow("kind 2: -1 is FF") << 2 << -1.0f << QByteArray::fromHex("FF00000000000000");
    QTest::newRow("kind 2: 300 keeps low byte 2C") << 2 << 300.0f << QByteArray::fromHex("2C00000000000000");
    QTest::newRow("kind 3: float") << 3 << 1.0f << QByteArray::fromHex("0000803F00000000");
    QTest::newRow("kind 4: double") << 4 << 1.0f << QByteArray::fromHex("000000000000F03F");
    // Kinds 5, 7 and 8 write a 16-bit integer; the fractions in 1234.7 and -2.5 are dropped first.
    QTest::newRow("kind 5: int16") << 5 << 1234.7f << QByteArray::fromHex("D204000000000000");
    QTest::newRow("kind 7: negative int16") << 7 << -2.5f << QByteArray::fromHex("FEFF000000000000");
    QTest::newRow("kind 8: int16") << 8 << 84.0f << QByteArray::fromHex("5400000000000000");
    // An unknown kind clears the first byte; the body primes it with 0x77 so a call that wrote
    // nothing would fail.
    QTest::newRow("other kind: first byte 0") << 12 << 55.0f << QByteArray::fromHex("0000000000000000");
}

void tst_ValueRules::payloadByKind()
{
    QFETCH(int, kind);
    QFETCH(float, v);
    QFETCH(QByteArray, bytes);
    RequestData data;
    // Fill the whole payload with 0xAA, then zero the first 8 bytes, so byte 8 exposes any write
    // past the value field.
    std::memset(data.payload, 0xAA, sizeof data.payload);
    std::memset(data.payload, 0, 8);
    if (kind == 12)
        data.payload[0] = 0x77;
    writeValuePayload(data, kind, v);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(data.payload), 8), bytes);
    // Byte 8 still holding 0xAA shows writeValuePayload touches at most the first 8 bytes.
    QCOMPARE(data.payload[8], uint8_t(0xAA));
}

QTEST_APPLESS_MAIN(tst_ValueRules)
#include "tst_ValueRules.moc"
