/*
 * Checks the response tables and display grids against a direct evaluation of each biquad section.
 * coefficientsFor chooses a coefficient routine by section type, and warpedU maps a table entry to
 * the angular frequency it samples. directDb evaluates the section's power gain at that frequency,
 * and expectedEntry combines the three into the value each entry must hold. The slots compare
 * responseTable and computeResponse with that reference, then probe placement on the grid, flat
 * and undefined inputs, finiteness over extreme inputs, and tables asked for again in mixed
 * orders.
 */
#include <QtTest>

#include "UI/Model/EQFilter.h"

#include <cmath>
#include <complex>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Type 0 is peaking, 1 low shelf and 2 high shelf; after that isLowPassType alone decides, so
// every other type that is not low-pass, in range or not, gets high-pass coefficients.
void coefficientsFor(int type, float freq, float gain, float q, BiquadCoefficients* c)
{
    if (type == 0)
        peakCoefficients(c, freq, gain, q);
    else if (type == 1)
        lowShelfCoefficients(c, freq, gain, q);
    else if (type == 2)
        highShelfCoefficients(c, freq, gain, q);
    else if (isLowPassType(type))
        lowPassCoefficients(c, freq, gain, q);
    else
        highPassCoefficients(c, freq, gain, q);
}

// Angular frequency (in units of pi/512) at which table entry j samples the section.
double warpedU(int type, int j)
{
    // A peaking table is linear in the index: entry j samples u = j, so entry 256 samples pi/2.
    if (type == 0)
        return j;
    // Shelves use the window 120..392 and pass types 140..372; both are centred on 256 (256 - 120
    // = 392 - 256 = 136, and 256 - 140 = 372 - 256 = 116), so entry 256 maps to u = 256 for every
    // type.
    const bool shelf = type <= 2;
    const int low = shelf ? 120 : 140;
    const int span = shelf ? 136 : 116;
    const int high = shelf ? 392 : 372;
    // Entries outside the window stick at u = 1 or u = 511, so the table ends stay flat just
    // inside 0 and pi rather than at them.
    if (j < low)
        return 1.0;
    if (j > high)
        return 511.0;
    // Shelf example: j = 188 gives (188 - 120) / 136 * 256 = 128; pass example: j = 198 gives (198
    // - 140) / 116 * 256 = 128.
    if (j <= 256)
        return double(j - low) / span * 256.0;
    // Upper half example: shelf j = 324 gives (324 - 256) / 136 * 256 + 256 = 384.
    return double(j - 256) / span * 256.0 + 256.0;
}

// |H(e^jw)|^2 in dB, evaluated directly from the coefficients.
double directDb(const BiquadCoefficients& c, double w)
{
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> z2 = std::polar(1.0, -2.0 * w);
    // Numerator and denominator are the polynomials in z^-1 = e^(-jw); taking 10 log10 of the
    // ratio of squared magnitudes equals 20 log10 of the magnitude ratio.
    const std::complex<double> num = double(c.b0) + double(c.b1) * z1 + double(c.b2) * z2;
    const std::complex<double> den = double(c.a0) + double(c.a1) * z1 + double(c.a2) * z2;
    return 10.0 * std::log10(std::norm(num) / std::norm(den));
}

// u runs 0..512 over 0..pi, so u = 256 is pi/2. For types other than peaking, the gain is
// subtracted from the result, so those tables store the response relative to the gain.
double expectedEntry(int type, float freq, float gain, float q, int j)
{
    BiquadCoefficients c;
    coefficientsFor(type, freq, gain, q, &c);
    const double db = directDb(c, warpedU(type, j) * kPi / 512.0);
    // A numerator that vanishes drives the log to minus infinity, which lands here.
    if (db < -250.0)
        return kResponseFloorDb; // a true zero of the section
    return type == 0 ? db : db - gain;
}

// A floor entry must match exactly. Any other entry may differ by 2e-3 dB plus 1e-5 of its size,
// for example 2.4e-3 dB when the expected value is -40 dB.
bool close(double actual, double expected)
{
    if (expected == kResponseFloorDb)
        return actual == kResponseFloorDb;
    return std::fabs(actual - expected) <= 2e-3 + 1e-5 * std::fabs(expected);
}

} // namespace

class TestEQResponse : public QObject
{
    Q_OBJECT
private slots:
    void tableMatchesDirectEvaluation_data();
    void tableMatchesDirectEvaluation();
    void placementAndSlope_data();
    void placementAndSlope();
    void coefficientsNormalised();
    void peakGainZeroIsFlat_data();
    void peakGainZeroIsFlat();
    void peakReadsItsGainAtCentre();
    void shapeWidthIndependentOfCentre();
    void edgesRepeatTableEnds();
    void crossoverOffIsFlat_data();
    void crossoverOffIsFlat();
    void steepSlopesScaleSecondOrder_data();
    void steepSlopesScaleSecondOrder();
    void undefinedSectionsGiveZero_data();
    void undefinedSectionsGiveZero();
    void alwaysFiniteOverExtremes();
    void repeatedAndInterleavedKeysKeepTheirTables();
};

// The rows cover all three gain-bearing shapes with positive and negative gains, then every pass
// type 3..18 at two settings.
void TestEQResponse::tableMatchesDirectEvaluation_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("freq");
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("q");
    QTest::newRow("peak +6 Q1.41") << 0 << 1000.0f << 6.0f << 1.41f;
    QTest::newRow("peak -12 Q4") << 0 << 250.0f << -12.0f << 4.0f;
    QTest::newRow("peak +12 Q0.4") << 0 << 80.0f << 12.0f << 0.4f;
    QTest::newRow("peak -24 Q128") << 0 << 5000.0f << -24.0f << 128.0f;
    QTest::newRow("low shelf +6 S1") << 1 << 100.0f << 6.0f << 1.0f;
    QTest::newRow("low shelf -12 S0.7") << 1 << 100.0f << -12.0f << 0.7f;
    QTest::newRow("high shelf +9 S2") << 2 << 8000.0f << 9.0f << 2.0f;
    QTest::newRow("high shelf -6 S0.4") << 2 << 8000.0f << -6.0f << 0.4f;
    for (int t = 3; t <= 18; ++t) {
        const QByteArray name = (isLowPassType(t) ? "low-pass type " : "high-pass type ") + QByteArray::number(t);
        QTest::newRow(name.constData()) << t << 1000.0f << 0.0f << 0.707f;
        QTest::newRow((name + " gain -3 Q2").constData()) << t << 500.0f << -3.0f << 2.0f;
    }
}

void TestEQResponse::tableMatchesDirectEvaluation()
{
    QFETCH(int, type);
    QFETCH(float, freq);
    QFETCH(float, gain);
    QFETCH(float, q);
    // Each entry is compared, and the first mismatch fails with its index, the table value and the
    // reference value.
    float table[kTableSize];
    QVERIFY(responseTable(type, freq, gain, q, table));
    for (int j = 0; j < kTableSize; ++j) {
        const double e = expectedEntry(type, freq, gain, q, j);
        if (!close(table[j], e))
            QFAIL(qPrintable(QString("j %1: %2 vs %3").arg(j).arg(table[j]).arg(e)));
    }
    // Entry 256 is always w0 itself.
    BiquadCoefficients c;
    coefficientsFor(type, freq, gain, q, &c);
    // Evaluating at pi/2 directly checks the centre entry without going through warpedU.
    const double atW0 = directDb(c, kPi / 2.0) - (type == 0 ? 0.0 : gain);
    QVERIFY(close(table[256], atW0));
}

void TestEQResponse::placementAndSlope_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("centre");
    for (int t = 0; t <= 18; ++t)
        for (int c : { 0, 37, 256, 300, 511 }) {
            const QByteArray name = "type " + QByteArray::number(t) + " centre " + QByteArray::number(c);
            QTest::newRow(name.constData()) << t << c;
        }
}

// Grid sample i reads table entry 256 + (i - centre), clamped to 0..511, then scaled by
// slopeMultiplier. With centre 37, sample 0 reads entry 219; with centre 511, sample 0 reads entry
// -255, which is clamped to 0.
void TestEQResponse::placementAndSlope()
{
    QFETCH(int, type);
    QFETCH(int, centre);
    // Gain is 6 dB for peaking and shelves and 0 for pass types; Q is 1 for shelves and 0.9
    // otherwise.
    const float freq = 1000.0f, gain = type <= 2 ? 6.0f : 0.0f, q = type == 1 || type == 2 ? 1.0f : 0.9f;
    float out[kGridSize];
    computeResponse(type, freq, gain, q, out, centre);
    const double mult = slopeMultiplier(type);
    for (int i = 0; i < kGridSize; ++i) {
        int j = 256 + (i - centre);
        j = qBound(0, j, 511);
        const double e = expectedEntry(type, freq, gain, q, j) * mult;
        // A floor entry scaled by mult no longer equals kResponseFloorDb, so close cannot be used;
        // the float of the scaled floor is required exactly instead.
        const bool ok
            = expectedEntry(type, freq, gain, q, j) == kResponseFloorDb ? out[i] == float(e) : close(out[i], e);
        if (!ok)
            QFAIL(qPrintable(QString("sample %1: %2 vs %3").arg(i).arg(out[i]).arg(e)));
    }
}

void TestEQResponse::coefficientsNormalised()
{
    BiquadCoefficients c;
    for (int t = 0; t <= 18; ++t) {
        // Every type 0..18 must come out with a0 equal to 1 at these settings.
        coefficientsFor(t, 1000.0f, 3.0f, 1.0f, &c);
        QCOMPARE(c.a0, 1.0f);
        // Peaking and pass sections have a1 = -2 cos(pi/2) / a0, next to nothing.
        if (t == 0 || t >= 3)
            QVERIFY(std::fabs(c.a1) < 1e-15f);
    }
}

void TestEQResponse::peakGainZeroIsFlat_data()
{
    QTest::addColumn<float>("q");
    QTest::newRow("Q 0.4") << 0.4f;
    QTest::newRow("Q 1") << 1.0f;
    QTest::newRow("Q 128") << 128.0f;
    QTest::newRow("Q 0 (fresh point)") << 0.0f;
}

// The Q 0 row must also give exactly 0 dB at every sample, not just a near-zero curve.
void TestEQResponse::peakGainZeroIsFlat()
{
    QFETCH(float, q);
    float out[kGridSize];
    computeResponse(0, 1000.0f, 0.0f, q, out, 200);
    for (float v : out)
        QCOMPARE(v, 0.0f);
}

void TestEQResponse::peakReadsItsGainAtCentre()
{
    float out[kGridSize];
    // The 6 dB peak must read its gain at the centre sample within 1e-4 dB, and no sample may rise
    // above it.
    computeResponse(0, 1000.0f, 6.0f, 1.0f, out, 240);
    QVERIFY(std::fabs(out[240] - 6.0f) < 1e-4f);
    for (int i = 0; i < kGridSize; ++i)
        QVERIFY(out[i] <= out[240] + 1e-5f);
}

// Placement depends only on the centre index: peaks at 100 Hz and 10 kHz with equal gain and Q
// give identical samples at equal offsets. The offset k runs from -150 to 111 so that both indices
// stay in 0..511 (150 - 150 = 0 and 400 + 111 = 511).
void TestEQResponse::shapeWidthIndependentOfCentre()
{
    float at100[kGridSize], at10k[kGridSize];
    computeResponse(0, 100.0f, 6.0f, 2.0f, at100, 150);
    computeResponse(0, 10000.0f, 6.0f, 2.0f, at10k, 400);
    for (int k = -150; k <= 111; ++k)
        QCOMPARE(at100[150 + k], at10k[400 + k]);
}

void TestEQResponse::edgesRepeatTableEnds()
{
    float table[kTableSize];
    QVERIFY(responseTable(0, 1000.0f, 6.0f, 1.0f, table));
    float out[kGridSize];
    // With centre 0, sample i reads entry 256 + i, so sample 255 reaches entry 511 and every later
    // sample is clamped to it.
    computeResponse(0, 1000.0f, 6.0f, 1.0f, out, 0);
    QCOMPARE(out[0], table[256]); // left half lost
    QCOMPARE(out[255], table[511]);
    QCOMPARE(out[256], table[511]);
    QCOMPARE(out[511], table[511]);
    // With centre 511, sample 511 reads entry 256, sample 255 reads 256 + (255 - 511) = 0, and
    // sample 0 reads -255, which is clamped to 0.
    computeResponse(0, 1000.0f, 6.0f, 1.0f, out, 511);
    QCOMPARE(out[511], table[256]);
    QCOMPARE(out[255], table[0]);
    QCOMPARE(out[0], table[0]);
}

void TestEQResponse::crossoverOffIsFlat_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("freq");
    QTest::addColumn<bool>("flat");
    QTest::newRow("low-pass at 20600") << 3 << 20600.0f << true;
    QTest::newRow("low-pass 48 dB above 20600") << 18 << 21000.0f << true;
    QTest::newRow("low-pass at 20599") << 3 << 20599.0f << false;
    QTest::newRow("high-pass at 19.6") << 4 << 19.6f << true;
    QTest::newRow("high-pass 6 dB at 19.6") << 7 << 19.6f << true;
    QTest::newRow("high-pass at single-precision 19.7") << 4 << 19.7f << false;
}

// The rows require an all-zero grid for a low-pass at or above 20600 Hz and for a high-pass at
// 19.6 Hz, and a shaped grid at 20599 Hz and at 19.7 Hz.
void TestEQResponse::crossoverOffIsFlat()
{
    QFETCH(int, type);
    QFETCH(float, freq);
    QFETCH(bool, flat);
    float out[kGridSize];
    computeResponse(type, freq, 0.0f, 0.707f, out, 100);
    bool allZero = true;
    for (float v : out)
        allZero = allZero && v == 0.0f;
    QCOMPARE(allZero, flat);
}

void TestEQResponse::steepSlopesScaleSecondOrder_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("base");
    QTest::addColumn<float>("mult");
    QTest::newRow("17 is 4x type 4") << 17 << 4 << 4.0f;
    QTest::newRow("18 is 4x type 3") << 18 << 3 << 4.0f;
    QTest::newRow("7 is half type 4") << 7 << 4 << 0.5f;
    QTest::newRow("10 is 1.5x type 3") << 10 << 3 << 1.5f;
    QTest::newRow("5 is 2x type 3") << 5 << 3 << 2.0f;
    QTest::newRow("11 is 2.5x type 4") << 11 << 4 << 2.5f;
}

// Each row's steeper type must equal its base type's grid times the multiplier at every sample, at
// the same frequency, Q and centre.
void TestEQResponse::steepSlopesScaleSecondOrder()
{
    QFETCH(int, type);
    QFETCH(int, base);
    QFETCH(float, mult);
    float steep[kGridSize], second[kGridSize];
    computeResponse(type, 1000.0f, 0.0f, 0.707f, steep, 260);
    computeResponse(base, 1000.0f, 0.0f, 0.707f, second, 260);
    for (int i = 0; i < kGridSize; ++i)
        QCOMPARE(steep[i], second[i] * mult);
}

void TestEQResponse::undefinedSectionsGiveZero_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("q");
    QTest::newRow("low shelf S1.9 at -24 dB") << 1 << -24.0f << 1.9f;
    QTest::newRow("high shelf S1.9 at -24 dB") << 2 << -24.0f << 1.9f;
    QTest::newRow("low shelf S2.0 at -24 dB") << 1 << -24.0f << 2.0f;
    QTest::newRow("type 19") << 19 << 6.0f << 1.0f;
    QTest::newRow("type 255") << 255 << 6.0f << 1.0f;
    QTest::newRow("type -1") << -1 << 6.0f << 1.0f;
    QTest::newRow("peak gain nan") << 0 << std::numeric_limits<float>::quiet_NaN() << 1.0f;
    QTest::newRow("low-pass Q 0") << 3 << 0.0f << 0.0f;
}

// Filling the grid with 99 first makes the test fail if computeResponse leaves any sample
// unwritten instead of zeroing it. The same inputs must also make responseTable return false.
void TestEQResponse::undefinedSectionsGiveZero()
{
    QFETCH(int, type);
    QFETCH(float, gain);
    QFETCH(float, q);
    float out[kGridSize];
    for (float& v : out)
        v = 99.0f;
    computeResponse(type, 1000.0f, gain, q, out, 200);
    for (float v : out)
        QCOMPARE(v, 0.0f);
    float table[kTableSize];
    QVERIFY(!responseTable(type, 1000.0f, gain, q, table));
}

// This covers 24 types, 11 Q values, 8 gains, 7 frequencies and 5 centres, 73920 calls in total,
// with centres -5 and 600 outside 0..511. Only finiteness of every sample is required.
void TestEQResponse::alwaysFiniteOverExtremes()
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float qs[] = { 0.0f, -0.5f, -1.0f, 1e-6f, 0.4f, 2.0f, 128.0f, 1e6f, nan, inf, -inf };
    const float gains[] = { -200.0f, -24.0f, 0.0f, 12.0f, 200.0f, nan, inf, -inf };
    const float freqs[] = { -1.0f, 0.0f, 19.7f, 1000.0f, 30000.0f, nan, inf };
    float out[kGridSize];
    for (int t = -2; t <= 21; ++t)
        for (float q : qs)
            for (float g : gains)
                for (float f : freqs)
                    for (int c : { -5, 0, 300, 511, 600 }) {
                        computeResponse(t, f, g, q, out, c);
                        bool finite = true;
                        for (float v : out)
                            finite = finite && std::isfinite(v);
                        if (!finite)
                            QFAIL(qPrintable(QString("type %1 q %2 g %3 f %4").arg(t).arg(q).arg(g).arg(f)));
                    }
}

void TestEQResponse::repeatedAndInterleavedKeysKeepTheirTables()
{
    // More keys than the tables kept, asked again in other orders, a key made at one
    // frequency asked at another, and at a crossover's off frequency.
    struct Key
    {
        int type;
        float gain;
        float q;
    };
    QVector<Key> keys;
    // There are 19 keys, one per type 0..18, with gains cycling through -6, -3, 0, 3 and 6 dB and
    // Q rising in steps of 0.25 from 0.5.
    for (int t = 0; t <= 18; ++t)
        keys.append({ t, float(t % 5) * 3.0f - 6.0f, 0.5f + float(t) * 0.25f });
    // These two keys hold +0.0 and -0.0 as their gain; they compare equal as floats but differ in
    // sign bit, and both must yield the correct table.
    keys.append({ 0, 0.0f, 1.0f });
    keys.append({ 0, -0.0f, 1.0f });
    const float freqs[] = { 100.0f, 1000.0f, 12000.0f };
    for (int pass = 0; pass < 3; ++pass) {
        for (int n = 0; n < keys.size(); ++n) {
            // Pass 1 walks the keys in reverse; passes 0 and 2 step through them by 7.
            const Key& k = keys.at(pass == 1 ? keys.size() - 1 - n : (n * 7) % keys.size());
            // The frequency rotates by pass, so the same key is asked for again at a different
            // frequency.
            const float freq = freqs[(n + pass) % 3];
            float table[kTableSize];
            QVERIFY(responseTable(k.type, freq, k.gain, k.q, table));
            // Every sixteenth entry is checked against the reference.
            for (int j = 0; j < kTableSize; j += 16)
                if (!close(table[j], expectedEntry(k.type, freq, k.gain, k.q, j)))
                    QFAIL(qPrintable(QString("type %1 j %2: %3 vs %4")
                                         .arg(k.type)
                                         .arg(j)
                                         .arg(table[j])
                                         .arg(expectedEntry(k.type, freq, k.gain, k.q, j))));
        }
    }
    // The same low-pass key is asked for at 1000 Hz, then at 20600 Hz where the table must be all
    // zeros, then at 1000 Hz again. The last call must give a non-zero entry 300 again, so the
    // zeroed result is not served for the later request.
    float table[kTableSize];
    QVERIFY(responseTable(3, 1000.0f, -3.0f, 2.0f, table));
    QVERIFY(table[300] != 0.0f);
    QVERIFY(responseTable(3, 20600.0f, -3.0f, 2.0f, table));
    for (float v : table)
        QCOMPARE(v, 0.0f);
    QVERIFY(responseTable(3, 1000.0f, -3.0f, 2.0f, table));
    QVERIFY(table[300] != 0.0f);
    QVERIFY(!responseTable(19, 1000.0f, -3.0f, 2.0f, table));
}

// QTEST_APPLESS_MAIN runs the slots without creating a Qt application object.
QTEST_APPLESS_MAIN(TestEQResponse)
#include "tst_eqresponse.moc"
