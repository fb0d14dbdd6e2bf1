/*
 * Tests the PEQBandRules helpers: how a channel, band and field become a parameter id, with or
 * without the disco flag; which type codes the device and the curve use; how typed, slider and
 * loaded values become codes; default frequencies and band counts; timed reset plans and their
 * shots; and how per-band pass flags pack into a mask and a channel byte. Rows are worked values,
 * and out-of-range channels, bands, fields and shots map to -1, 0 or clamped results as each test
 * states.
 */
#include "UI/Model/EQScales.h"
#include "UI/Model/PEQBandRules.h"

#include <QtTest>

using namespace PEQBandRules;

class tst_PEQBandRules : public QObject
{
    Q_OBJECT

private slots:
    void paramIds_data();
    void paramIds();
    void passIds();
    void typeCodesSwapTheShelves();
    void typedGainSnapsAndCodes_data();
    void typedGainSnapsAndCodes();
    void sliderCode();
    void loadedValues_data();
    void loadedValues();
    void loadedQClampsIndex();
    void defaultFrequencies();
    void ranges();
    void resetShots_data();
    void resetShots();
    void resetPlans();
    void passMasks();
    void passChannelBytes();
};

void tst_PEQBandRules::paramIds_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("disco");
    QTest::addColumn<int>("id");
    QTest::newRow("ch1 band1 type") << 1 << 1 << int(FieldType) << false << 7;
    QTest::newRow("ch1 band1 freq") << 1 << 1 << int(FieldFreq) << false << 8;
    QTest::newRow("ch1 band1 gain") << 1 << 1 << int(FieldGain) << false << 9;
    QTest::newRow("ch1 band1 peak Q") << 1 << 1 << int(FieldPeakQ) << false << 10;
    QTest::newRow("ch1 band1 shelf Q") << 1 << 1 << int(FieldShelfQ) << false << 11;
    QTest::newRow("ch1 ignores disco") << 1 << 1 << int(FieldType) << true << 7;
    QTest::newRow("ch2 band1 type") << 2 << 1 << int(FieldType) << false << 50;
    QTest::newRow("ch3 ignores disco") << 3 << 2 << int(FieldGain) << true << 144;
    QTest::newRow("ch4 band3 disco type") << 4 << 3 << int(FieldType) << true << 261;
    QTest::newRow("ch4 band3 disco shelf Q") << 4 << 3 << int(FieldShelfQ) << true << 265;
    QTest::newRow("ch5 band2 gain disco") << 5 << 2 << int(FieldGain) << true << 590;
    QTest::newRow("ch5 band2 gain sing") << 5 << 2 << int(FieldGain) << false << 536;
    QTest::newRow("ch6 band1 sing") << 6 << 1 << int(FieldType) << false << 307;
    QTest::newRow("ch7 band1 gain") << 7 << 1 << int(FieldGain) << false << 419;
    QTest::newRow("ch7 band31 shelf Q disco") << 7 << 31 << int(FieldShelfQ) << true << 155 + 466 + 4;
    // Channel 0, channel 8, band 0, band 32 and field 5 each give -1.
    QTest::newRow("ch8 has none") << 8 << 1 << int(FieldType) << false << -1;
    QTest::newRow("ch0 has none") << 0 << 1 << int(FieldType) << false << -1;
    QTest::newRow("band 0 has none") << 1 << 0 << int(FieldType) << false << -1;
    QTest::newRow("band 32 has none") << 1 << 32 << int(FieldType) << false << -1;
    QTest::newRow("field 5 has none") << 1 << 1 << 5 << false << -1;
}

void tst_PEQBandRules::paramIds()
{
    QFETCH(int, channel);
    QFETCH(int, band);
    QFETCH(int, field);
    QFETCH(bool, disco);
    QFETCH(int, id);
    QCOMPARE(bandParamId(channel, band, field, disco), id);
}

void tst_PEQBandRules::passIds()
{
    // eqPassId is defined only for channels 1..3 and outputEqPassId only for channels 4..7; any
    // other channel gives -1.
    QCOMPARE(eqPassId(1), 2);
    QCOMPARE(eqPassId(2), 48);
    QCOMPARE(eqPassId(3), 134);
    QCOMPARE(eqPassId(4), -1);
    QCOMPARE(eqPassId(9), -1);
    QCOMPARE(outputEqPassId(4, false), 192);
    QCOMPARE(outputEqPassId(5, true), 578);
    QCOMPARE(outputEqPassId(6, false), 302);
    QCOMPARE(outputEqPassId(7, true), 466);
    QCOMPARE(outputEqPassId(3, false), -1);
}

void tst_PEQBandRules::typeCodesSwapTheShelves()
{
    // deviceTypeCode swaps codes 1 and 2 and maps type 7 to 0. curveTypeOfDevice swaps them back
    // and gives 0 for codes 3 and -1, which isKnownDeviceType also rejects.
    QCOMPARE(deviceTypeCode(0), 0);
    QCOMPARE(deviceTypeCode(1), 2);
    QCOMPARE(deviceTypeCode(2), 1);
    QCOMPARE(deviceTypeCode(7), 0);
    QCOMPARE(curveTypeOfDevice(0), 0);
    QCOMPARE(curveTypeOfDevice(1), 2);
    QCOMPARE(curveTypeOfDevice(2), 1);
    QCOMPARE(curveTypeOfDevice(3), 0);
    QCOMPARE(curveTypeOfDevice(-1), 0);
    QVERIFY(isKnownDeviceType(2));
    QVERIFY(!isKnownDeviceType(3));
    QVERIFY(!isKnownDeviceType(-1));
}

// In these rows an odd tenth is snapped up to the next even tenth (0.1 to 0.2, -23.9 to -23.8,
// -0.1 to 0), while even tenths stay. For example, -6.4 encodes as (-6.4 + 24) / 0.2 = 88.
void tst_PEQBandRules::typedGainSnapsAndCodes_data()
{
    QTest::addColumn<float>("typed");
    QTest::addColumn<float>("shown");
    QTest::addColumn<int>("code");
    QTest::newRow("0.1 moves up to 0.2") << 0.1f << 0.2f << 121;
    QTest::newRow("-23.9 moves up to -23.8") << -23.9f << -23.8f << 1;
    QTest::newRow("-24 is code 0") << -24.0f << -24.0f << 0;
    QTest::newRow("0 is code 120") << 0.0f << 0.0f << 120;
    QTest::newRow("12 is code 180") << 12.0f << 12.0f << 180;
    QTest::newRow("-0.1 moves up to 0") << -0.1f << 0.0f << 120;
    QTest::newRow("-6.4 stays") << -6.4f << -6.4f << 88;
}

void tst_PEQBandRules::typedGainSnapsAndCodes()
{
    QFETCH(float, typed);
    QFETCH(float, shown);
    QFETCH(int, code);
    const float g = oneDecimal(snapTypedGain(typed));
    QCOMPARE(g, shown);
    // editGainCode and gainToCode must agree on every snapped value.
    QCOMPARE(editGainCode(g), code);
    QCOMPARE(gainToCode(g), code);
}

void tst_PEQBandRules::sliderCode()
{
    // Slider codes follow the same 0.2 dB steps from code 120 at 0 dB: -0.2 gives 119 and -0.4
    // gives 118.
    QCOMPARE(sliderGainCode(-0.2f), 119);
    QCOMPARE(sliderGainCode(0.2f), 121);
    QCOMPARE(sliderGainCode(-0.4f), 118);
    QCOMPARE(sliderGainCode(-24.0f), 0);
    QCOMPARE(sliderGainCode(12.0f), 180);
}

void tst_PEQBandRules::loadedValues_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<float>("hz");
    QTest::newRow("0 is 19.7") << 0 << 19.7f;
    // Positions below 0 load as 19.6 Hz rather than 19.7.
    QTest::newRow("below 0 is 19.6") << -3 << 19.6f;
    QTest::newRow("200 is 927") << 200 << 927.0f;
    QTest::newRow("300 is 6350") << 300 << 6350.0f;
    QTest::newRow("360 is 20200") << 360 << 20200.0f;
    QTest::newRow("372 is 20600") << 372 << 20600.0f;
    // Values below 1 kHz keep one decimal rather than a whole number.
    QTest::newRow("84 keeps 0.1 Hz") << 84 << 99.2f;
    // Words of a record far off the scale: the top, never an overflowed int.
    QTest::newRow("1200 is 20600") << 1200 << 20600.0f;
    QTest::newRow("32767 is 20600") << 32767 << 20600.0f;
    QTest::newRow("65535 is 20600") << 65535 << 20600.0f;
    QTest::newRow("-32768 is 19.6") << -32768 << 19.6f;
}

void tst_PEQBandRules::loadedValues()
{
    QFETCH(int, position);
    QFETCH(float, hz);
    QCOMPARE(loadedFreq(position), hz);
}

void tst_PEQBandRules::loadedQClampsIndex()
{
    // Gain codes clamp to -24..+12 dB, and Q indices clamp to the table ends 0.4 and 128.
    QCOMPARE(loadedGain(200), 12.0f);
    QCOMPARE(loadedGain(0), -24.0f);
    QCOMPARE(loadedGain(120), 0.0f);
    QCOMPARE(loadedGain(121), 0.2f);
    QCOMPARE(loadedGain(-40), -24.0f);
    QCOMPARE(loadedQ(16), 1.0f);
    QCOMPARE(loadedQ(-5), 0.4f);
    QCOMPARE(loadedQ(500), 128.0f);
}

void tst_PEQBandRules::defaultFrequencies()
{
    // Bands 16 and 31 have the same default on every channel 0..17; other bands vary by channel.
    // Channels 5 and 6 share all 31 defaults, and band 0 gives 0.
    for (int ch = 0; ch <= 17; ++ch) {
        QCOMPARE(defaultFreq(ch, 16), 628.0f);
        QCOMPARE(defaultFreq(ch, 31), 20000.0f);
    }
    QCOMPARE(defaultFreq(1, 1), 31.9f);
    QCOMPARE(defaultFreq(1, 7), 12000.0f);
    QCOMPARE(defaultFreq(1, 8), 100.0f);
    QCOMPARE(defaultFreq(1, 15), 500.0f);
    QCOMPARE(defaultFreq(2, 15), 12000.0f);
    QCOMPARE(defaultFreq(3, 3), 18000.0f);
    QCOMPARE(defaultFreq(4, 5), 12500.0f);
    QCOMPARE(defaultFreq(4, 6), 63.0f);
    for (int b = 1; b <= 31; ++b)
        QCOMPARE(defaultFreq(5, b), defaultFreq(6, b));
    QCOMPARE(defaultFreq(7, 1), 19.7f);
    QCOMPARE(defaultFreq(12, 3), 31.5f);
    QCOMPARE(defaultFreq(1, 0), 0.0f);
}

void tst_PEQBandRules::ranges()
{
    // Channels 0 and 8 show 31 bands but load 15, and channel 4 shows 5 but loads 6; the other
    // channels show and load the same count.
    const int visible[] = { 31, 7, 15, 3, 5, 3, 3, 3, 31 };
    const int load[] = { 15, 7, 15, 3, 6, 3, 3, 3, 15 };
    for (int ch = 0; ch <= 8; ++ch) {
        QCOMPARE(visibleBands(ch), visible[ch]);
        QCOMPARE(loadBands(ch), load[ch]);
    }
}

void tst_PEQBandRules::resetShots_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("shot");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("singId");
    QTest::addColumn<int>("discoId");
    QTest::addColumn<int>("value");
    QTest::newRow("ch7 shot1 gain") << 7 << 1 << 200 << 419 << 473 << 120;
    QTest::newRow("ch7 shot4 type") << 7 << 4 << 800 << 417 << 471 << 0;
    QTest::newRow("ch7 shot7 freq 19.7") << 7 << 7 << 1400 << 418 << 472 << 0;
    QTest::newRow("ch7 shot9 freq 236") << 7 << 9 << 1800 << 428 << 482 << 129;
    QTest::newRow("ch7 shot15 shelf Q") << 7 << 15 << 3000 << 431 << 485 << 16;
    QTest::newRow("ch1 shot8 type") << 1 << 8 << 960 << 7 << 7 << 0;
    QTest::newRow("ch1 shot14 last before gap") << 1 << 14 << 1680 << 37 << 37 << 0;
    QTest::newRow("ch1 shot15 freq 31.9") << 1 << 15 << 1920 << 8 << 8 << 25;
    QTest::newRow("ch1 shot35 last") << 1 << 35 << 4320 << 41 << 41 << 16;
    QTest::newRow("ch2 shot75 last") << 2 << 75 << 7500 << 124 << 124 << 16;
    QTest::newRow("ch2 shot31 freq 20.5") << 2 << 31 << 3100 << 51 << 51 << 2;
    QTest::newRow("ch3 shot9 freq 18000") << 3 << 9 << 1080 << 148 << 148 << 354;
    QTest::newRow("ch4 shot22") << 4 << 22 << 2640 << 206 << 260 << 16;
    QTest::newRow("ch4 shot23") << 4 << 23 << 2780 << 211 << 265 << 16;
    QTest::newRow("ch4 shot25 last") << 4 << 25 << 3020 << 221 << 275 << 16;
    QTest::newRow("ch5 shot8 freq 981") << 5 << 8 << 1600 << 535 << 589 << 203;
    QTest::newRow("ch6 shot9 freq 11800") << 6 << 9 << 1800 << 318 << 372 << 332;
}

// Shot n fires at delaysMs[n - 1] and sets one field of one band to a value. The shot's id is
// checked in both flag modes, so channels 1..3 list equal ids. For channel 1, shot 14 is at 1680
// ms and shot 15 at 1920 ms, a longer step than the 120 ms per shot of the rows before.
void tst_PEQBandRules::resetShots()
{
    QFETCH(int, channel);
    QFETCH(int, shot);
    QFETCH(int, delay);
    QFETCH(int, singId);
    QFETCH(int, discoId);
    QFETCH(int, value);
    const ResetPlan plan = resetPlan(channel);
    QCOMPARE(plan.delaysMs.at(shot - 1), delay);
    const ResetShot s = resetShot(channel, shot);
    QCOMPARE(bandParamId(channel, s.band, s.field, false), singId);
    QCOMPARE(bandParamId(channel, s.band, s.field, true), discoId);
    QCOMPARE(s.value, value);
}

void tst_PEQBandRules::resetPlans()
{
    const int bands[] = { 0, 7, 15, 3, 5, 3, 3, 3, 0 };
    const int notice[] = { 0, 5, 8, 2, 3, 3, 3, 3, 0 };
    // Each band gets five shots, so the plan holds five delays per band, and the delays must
    // strictly increase. Channels 0 and 8 have no bands.
    for (int ch = 0; ch <= 8; ++ch) {
        const ResetPlan plan = resetPlan(ch);
        QCOMPARE(plan.bands, bands[ch]);
        QCOMPARE(plan.noticeSeconds, notice[ch]);
        QCOMPARE(plan.delaysMs.size(), 5 * bands[ch]);
        for (int k = 1; k < plan.delaysMs.size(); ++k)
            QVERIFY(plan.delaysMs.at(k) > plan.delaysMs.at(k - 1));
    }
    // Default positions of the sends equal the rule of the frequency scale.
    const int positions1[] = { 25, 73, 118, 167, 216, 273, 333 };
    // Shots 15..21 of channel 1 and shots 11..15 of channel 4 set band frequencies.
    for (int b = 1; b <= 7; ++b)
        QCOMPARE(resetShot(1, 14 + b).value, positions1[b - 1]);
    const int positions4[] = { 26, 103, 181, 260, 335 };
    for (int b = 1; b <= 5; ++b)
        QCOMPARE(resetShot(4, 10 + b).value, positions4[b - 1]);
    // Shot 0, a shot past the last one (36 on channel 1), and channel 9 all give band 0.
    QCOMPARE(resetShot(1, 0).band, 0);
    QCOMPARE(resetShot(1, 36).band, 0);
    QCOMPARE(resetShot(9, 1).band, 0);
}

void tst_PEQBandRules::passMasks()
{
    // Band b sets bit b - 1, and passMask sets bit 31 even when every band is off. For example,
    // bands 1 and 3 give 0x80000005, and band 31 adds bit 30.
    QCOMPARE(passMask(QVector<int>(31, 1)), 0xFFFFFFFFu);
    QCOMPARE(passMask(QVector<int>(31, 0)), 0x80000000u);
    QVector<int> v(31, 0);
    v[0] = 1;
    v[2] = 1;
    QCOMPARE(passMask(v), 0x80000005u);
    v[30] = 1;
    QCOMPARE(passMask(v), 0xC0000005u);
    for (int b = 1; b <= 31; ++b)
        QCOMPARE(passOfBand(0x80000005u, b), (b == 1 || b == 3) ? 1 : 0);
    // Band 32 reads as 0 even from an all-ones mask.
    QCOMPARE(passOfBand(0xFFFFFFFFu, 32), 0);
}

void tst_PEQBandRules::passChannelBytes()
{
    // Without the flag the byte is the channel minus 1; with it, 128 plus the channel (1 gives
    // 129, 24 gives 152). Channel 0 without the flag gives 255, the byte value of -1.
    QCOMPARE(int(passChannelByte(1, false)), 0);
    QCOMPARE(int(passChannelByte(12, false)), 11);
    QCOMPARE(int(passChannelByte(1, true)), 129);
    QCOMPARE(int(passChannelByte(24, true)), 152);
    QCOMPARE(int(passChannelByte(0, false)), 255);
    QCOMPARE(passMaskId(false), 46);
    QCOMPARE(passMaskId(true), 48);
}

QTEST_APPLESS_MAIN(tst_PEQBandRules)
#include "tst_peqbandrules.moc"
