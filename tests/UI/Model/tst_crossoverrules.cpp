/*
 * Checks CrossoverRules, which maps slope indexes to high-pass and low-pass filter type codes and
 * labels, gives each filter family's Q, fills crossover presets per speaker type, applies sub
 * presets to a FilterState and caps the high-pass frequency by type. It also copies raw bytes into
 * a DR41ModeFilePFInfo record to pin that struct's layout. Out-of-range indexes are tested to give
 * -1, 0, false or an empty preset.
 */
#include "UI/Model/CrossoverRules.h"
#include "UI/Model/MainWindowState.h"

#include <QtTest>

using namespace CrossoverRules;

class tst_CrossoverRules : public QObject
{
    Q_OBJECT

private slots:
    void slopes_data();
    void slopes();
    void families();
    void speakerPresets_data();
    void speakerPresets();
    void subPresets_data();
    void subPresets();
    void recordLayout();
    void highPassMaximum();
};

void tst_CrossoverRules::slopes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    QTest::addColumn<QString>("text");
    // Each slope index 0 to 7, 6 dB to 48 dB in 6 dB steps, has its own high-pass and low-pass
    // type code; the codes do not follow index order, so this table is the reference.
    QTest::newRow("6dB") << 0 << 7 << 8 << "6dB";
    QTest::newRow("12dB") << 1 << 4 << 3 << "12dB";
    QTest::newRow("18dB") << 2 << 9 << 10 << "18dB";
    QTest::newRow("24dB") << 3 << 6 << 5 << "24dB";
    QTest::newRow("30dB") << 4 << 11 << 12 << "30dB";
    QTest::newRow("36dB") << 5 << 13 << 14 << "36dB";
    QTest::newRow("42dB") << 6 << 15 << 16 << "42dB";
    QTest::newRow("48dB") << 7 << 17 << 18 << "48dB";
}

void tst_CrossoverRules::slopes()
{
    QFETCH(int, index);
    QFETCH(int, high);
    QFETCH(int, low);
    QFETCH(QString, text);
    QCOMPARE(highPassType(index), high);
    QCOMPARE(lowPassType(index), low);
    QCOMPARE(slopeTexts().at(index), text);
    QVERIFY(isSlope(index));
}

void tst_CrossoverRules::families()
{
    // Families 0 to 2 carry a Q; familyQ gives 0 for index 3 and isFamily rejects it.
    QCOMPARE(familyQ(0), 0.64f);
    QCOMPARE(familyQ(1), 0.72f);
    QCOMPARE(familyQ(2), 0.67f);
    QCOMPARE(familyQ(3), 0.0f);
    QVERIFY(!isFamily(3));
    QVERIFY(!isSlope(8));
    QVERIFY(!isSlope(-1));
    // Slope indexes outside 0 to 7 give type -1 for both passes.
    QCOMPARE(highPassType(8), -1);
    QCOMPARE(lowPassType(-1), -1);
}

void tst_CrossoverRules::speakerPresets_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("high");
    QTest::addColumn<float>("low");
    QTest::addColumn<bool>("floor");
    // Type 1 is the only preset here that sets raiseHighPassFloor.
    QTest::newRow("1 high") << 1 << 2200.0f << 20600.0f << true;
    QTest::newRow("2 mid") << 2 << 300.0f << 2200.0f << false;
    QTest::newRow("3 low") << 3 << 19.6f << 300.0f << false;
    QTest::newRow("4 mid-high") << 4 << 600.0f << 20600.0f << false;
    QTest::newRow("5 mid-low") << 5 << 19.6f << 1600.0f << false;
    QTest::newRow("6 full") << 6 << 19.6f << 20600.0f << false;
    // Types outside 1 to 6 give a zero preset, which still meets the high ≤ low check.
    QTest::newRow("0 gives 0") << 0 << 0.0f << 0.0f << false;
    QTest::newRow("7 gives 0") << 7 << 0.0f << 0.0f << false;
}

void tst_CrossoverRules::speakerPresets()
{
    QFETCH(int, type);
    QFETCH(float, high);
    QFETCH(float, low);
    QFETCH(bool, floor);
    // Presets take their frequencies from the global g_dspConfig.freqs table, so these rows depend
    // on its contents.
    const SpeakerPreset p = speakerPreset(type, g_dspConfig.freqs);
    QCOMPARE(p.highPass, high);
    QCOMPARE(p.lowPass, low);
    QCOMPARE(p.raiseHighPassFloor, floor);
    // Every preset keeps the high-pass at or below the low-pass.
    QVERIFY(p.highPass <= p.lowPass);
}

void tst_CrossoverRules::subPresets_data()
{
    QTest::addColumn<bool>("highPass");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("slope");
    QTest::addColumn<int>("family");
    QTest::addColumn<float>("q");
    // Modes 0 to 2 set a 24 dB slope (index 3) and a family with its own Q, matching familyQ:
    // family 1 gives 0.72.
    QTest::newRow("low 0 Bessel") << false << 0 << true << 5 << 3 << 1 << 0.72f;
    QTest::newRow("low 1 Butterworth") << false << 1 << true << 5 << 3 << 2 << 0.67f;
    QTest::newRow("low 2 Linkwitz") << false << 2 << true << 5 << 3 << 0 << 0.64f;
    // Modes 3 and 4 set a 12 dB or 24 dB slope, keep the family and take the Q passed in, 0.9.
    QTest::newRow("low 3 12dB keeps family") << false << 3 << true << 3 << 1 << 9 << 0.9f;
    QTest::newRow("low 4 24dB keeps family") << false << 4 << true << 5 << 3 << 9 << 0.9f;
    // Mode 5 applies nothing: the call returns false and every field keeps its sentinel.
    QTest::newRow("low 5 nothing") << false << 5 << false << 99 << 99 << 9 << 5.0f;
    // High-pass rows get codes 6 and 4 where low-pass rows get 5 and 3, the same codes as slopes 3
    // and 1 in the slope table.
    QTest::newRow("high 0 Bessel") << true << 0 << true << 6 << 3 << 1 << 0.72f;
    QTest::newRow("high 3 12dB") << true << 3 << true << 4 << 1 << 9 << 0.9f;
    QTest::newRow("high 4 24dB") << true << 4 << true << 6 << 3 << 9 << 0.9f;
}

void tst_CrossoverRules::subPresets()
{
    QFETCH(bool, highPass);
    QFETCH(int, mode);
    QFETCH(bool, applied);
    QFETCH(int, type);
    QFETCH(int, slope);
    QFETCH(int, family);
    QFETCH(float, q);
    // Sentinel values show which fields each mode leaves alone.
    FilterState f { 99, 99, 9, 5.0f };
    QCOMPARE(applySubPreset(&f, highPass, mode, 0.9f), applied);
    QCOMPARE(f.type, type);
    QCOMPARE(f.slope, slope);
    QCOMPARE(f.family, family);
    QCOMPARE(f.q, q);
}

void tst_CrossoverRules::recordLayout()
{
    // The record is filled by copying 12 raw bytes, so these compares fail if the struct's field
    // order or packing changes.
    const QByteArray bytes = QByteArray::fromHex("0000a04103010000a0420502");
    DR41ModeFilePFInfo info;
    memcpy(&info, bytes.constData(), sizeof info);
    const float hpf = info.hpfFreq;
    const float lpf = info.lpfFreq;
    QCOMPARE(hpf, 20.0f);
    QCOMPARE(int(info.hpfSlope), 3);
    QCOMPARE(int(info.hpfType), 1);
    QCOMPARE(lpf, 80.0f);
    QCOMPARE(int(info.lpfSlope), 5);
    QCOMPARE(int(info.lpfType), 2);
}

void tst_CrossoverRules::highPassMaximum()
{
    // Types 1 and 2 cap the high-pass at 303 Hz; the other types tested, 3 and 17, allow 20600 Hz.
    QCOMPARE(CrossoverRules::highPassMaximum(1), 303.0f);
    QCOMPARE(CrossoverRules::highPassMaximum(2), 303.0f);
    QCOMPARE(CrossoverRules::highPassMaximum(3), 20600.0f);
    QCOMPARE(CrossoverRules::highPassMaximum(17), 20600.0f);
}

QTEST_APPLESS_MAIN(tst_CrossoverRules)
#include "tst_crossoverrules.moc"
