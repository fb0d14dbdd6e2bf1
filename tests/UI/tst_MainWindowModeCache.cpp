/*
 * Tests how the window turns its two views into mode-file bytes. on_cacheModeFile fills an output
 * cache of 238-byte channel records: a 28-byte route head, strip fields, crossover, EQ pass,
 * frequency type and 31 six-byte bands. Switching views also fills an input cache of 210-byte
 * records, and modeFileContent and on_saveModeFile2 join both caches with the pass masks.
 * FakePages supplies strip and route bytes per channel, CurveDataManager supplies the bands and
 * the band editors the masks. Requests from evt_systemFunc are kept in m_functions. The last case
 * saves and loads through the device link and expects the file to save back byte for byte.
 */
#include "FakePages.h"

#include "CommunicationModule/SystemData.h"
#include "UI/AppStartup.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Kit/Dialog.h"
#include "UI/Model/CrossoverRules.h"
#include "UI/Model/MainWindowState.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/ModeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

// The mode-file caches of both views and the file built from them: channel records from
// the curve data, the band editors and the pages, codes that saturate, pass masks from
// the band editors, the view switch, and a file that loads and saves back unchanged.
class tst_MainWindowModeCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void bandCodesSaturate_data();
    void bandCodesSaturate();
    void passMasksComeFromBandEditors();
    void recordFieldsFromTheirSources();
    void refusedSaveIsTold();
    void viewSwitchCachesAndAsksForTheView();
    void viewSwitchNoticeOnlyWhileConnected();
    void loadedRecordKeepsItsGain();
    void fileRoundTripsThroughDeviceLayer();

private:
    static void setBand(int channel, int band, float gain, float q, float freq = 0.0f);
    static uint8_t recordByte(const QByteArray& cache, bool inputView, int channel, int offset);
    QList<SystemData*> takeSystemFunctions();

    // The window under test, made afresh by init for each case and destroyed in cleanup before
    // m_fakes.
    std::unique_ptr<DR43_MainWindow> m_window;
    // Attached to the window in init; its strips and routes maps, keyed by channel, supply the
    // records' strip and route bytes.
    std::unique_ptr<FakePages> m_fakes;
    // Owns every SystemData the window emits through evt_systemFunc, in emission order; cleared at
    // each init.
    std::vector<std::unique_ptr<SystemData>> m_functions;
};

namespace {

// Points at a list only while a case collects warnings; while it is null, collectWarnings drops
// everything.
QStringList* g_warnings = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Keeps only warning-level messages, and only while g_warnings is set.
    if (type == QtWarningMsg && g_warnings)
        g_warnings->append(text);
}

} // namespace

void tst_MainWindowModeCache::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
}

void tst_MainWindowModeCache::init()
{
    g_isInputView = false;
    g_isDiscoMode = false;
    m_window = std::make_unique<DR43_MainWindow>();
    // The fakes are made after the window they attach to.
    m_fakes = std::make_unique<FakePages>(m_window.get());
    m_window->titleBar()->scanTimer()->stop();
    m_functions.clear();
    // Each request the window emits is kept, in order, so cases can check function codes, tags and
    // content.
    connect(m_window.get(), &DR43_MainWindow::evt_systemFunc, this,
        [this](SystemData* d, bool) { m_functions.emplace_back(d); });
}

void tst_MainWindowModeCache::cleanup()
{
    m_window.reset();
    m_fakes.reset();
    g_isInputView = false;
    g_isDiscoMode = false;
}

void tst_MainWindowModeCache::setBand(int channel, int band, float gain, float q, float freq)
{
    // Copies the band's current parameters, changes gain and Q, and writes them back; a freq of 0
    // or less keeps the band's frequency.
    CurveDataManager* curves = CurveDataManager::getInstance();
    EQPointParam p = *curves->getEQParam(channel, band);
    p.gain = gain;
    p.Q = q;
    if (freq > 0.0f)
        p.freq = freq;
    curves->setEQParam(channel, band, p);
}

uint8_t tst_MainWindowModeCache::recordByte(const QByteArray& cache, bool inputView, int channel, int offset)
{
    // Five header bytes, then records of 238 bytes with a 28-byte head (output) or 210 without
    // (input): output channel 1 offset 40 is byte 5 + 0 + 28 + 40 = 73, input channel 5 offset 28
    // is 5 + 840 + 0 + 28 = 873.
    const int size = inputView ? 210 : 238;
    const int head = inputView ? 0 : 28;
    return static_cast<uint8_t>(cache.at(5 + size * (channel - 1) + head + offset));
}

void tst_MainWindowModeCache::bandCodesSaturate_data()
{
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("q");
    QTest::addColumn<int>("gainCode");
    QTest::addColumn<int>("qCode");
    QTest::addColumn<int>("warnings");
    // Expected codes follow gain code = (gain + 12) × 10, so -3.0 dB gives 90 and +12 dB gives
    // 240, and Q code = Q × 10, so 0.7 gives 7; values beyond 0 or 255 are held there, and each
    // clamp logs one warning.
    QTest::newRow("-12.0 dB is code 0") << -12.0f << 1.0f << 0 << 10 << 0;
    QTest::newRow("-12.1 dB holds at 0") << -12.1f << 1.0f << 0 << 10 << 1;
    QTest::newRow("-24 dB holds at 0") << -24.0f << 1.0f << 0 << 10 << 1;
    QTest::newRow("-3.0 dB, Q 0.7") << -3.0f << 0.7f << 90 << 7 << 0;
    QTest::newRow("+12 dB is 240") << 12.0f << 1.0f << 240 << 10 << 0;
    QTest::newRow("Q 25.5 is 255") << 0.0f << 25.5f << 120 << 255 << 0;
    QTest::newRow("Q 128 holds at 255") << 0.0f << 128.0f << 120 << 255 << 1;
}

void tst_MainWindowModeCache::bandCodesSaturate()
{
    QFETCH(float, gain);
    QFETCH(float, q);
    QFETCH(int, gainCode);
    QFETCH(int, qCode);
    QFETCH(int, warnings);
    setBand(1, 3, gain, q);
    QStringList seen;
    g_warnings = &seen;
    // The handler is installed only around on_cacheModeFile and restored right after, so only
    // warnings from building the cache are counted.
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    m_window->on_cacheModeFile();
    qInstallMessageHandler(previous);
    g_warnings = nullptr;
    // Bands start at byte 24 of the record body, six bytes each, so band 3 starts at 24 + 6 × 2 =
    // 36, with its gain code at +4 and its Q code at +5.
    const int band = 24 + 6 * 2;
    QCOMPARE(int(recordByte(m_window->outputCache(), false, 1, band + 4)), gainCode);
    QCOMPARE(int(recordByte(m_window->outputCache(), false, 1, band + 5)), qCode);
    int saturated = 0;
    for (const QString& w : seen)
        saturated += w.contains(QStringLiteral("超出范围")) ? 1 : 0;
    QCOMPARE(saturated, warnings);
}

void tst_MainWindowModeCache::passMasksComeFromBandEditors()
{
    // Areas 1 and 3 get masks; area 2 is left as it is.
    m_window->channelArea(1)->curveConfig()->setPassData(0x8000000Au);
    m_window->channelArea(3)->curveConfig()->setPassData(0x80000005u);
    m_window->on_cacheModeFile();
    QCOMPARE(m_window->passWords()[0], 0x8000000Au);
    QCOMPARE(m_window->passWords()[1], 0x80000000u); // no band passed
    QCOMPARE(m_window->passWords()[2], 0x80000005u);

    // Channel 14 is reached in the input view; switching back to the output view takes the input
    // cache with its mask.
    m_window->on_inputAndOutputClicked(true);
    m_window->channelArea(14)->curveConfig()->setPassData(0x80000100u);
    m_window->on_inputAndOutputClicked(false);
    QCOMPARE(m_window->inputPassWords()[13], 0x80000100u);
    const QByteArray file = m_window->modeFileContent();
    // These offsets give the file layout: 5 header bytes, 12 output records of 238 (to 2861), 17
    // input records of 210 (to 6431), 16 output masks of 4 bytes (to 6495), 24 input masks (to
    // 6591), then 2 zero bytes, 6593 in all; mask 2 at 6431 + 8 is 0x80000005, little-endian 05 00
    // 00 80.
    QCOMPARE(file.mid(6431 + 8, 4), QByteArray::fromHex("05000080"));
    // Input mask 13 belongs to channel 14, the one set in the input view.
    QCOMPARE(file.mid(6495 + 4 * 13, 4), QByteArray::fromHex("00010080"));
    QCOMPARE(file.mid(6495 + 4 * 17, 4), QByteArray(4, '\0')); // channels the file has no use for
}

void tst_MainWindowModeCache::recordFieldsFromTheirSources()
{
    // A 210-byte strip with mute, phase, a gain float at byte 2 and a delay float at byte 6; the
    // record must copy bytes 0 to 9 and byte 23 from it.
    QByteArray strip(210, '\0');
    strip[0] = 1; // mute
    strip[1] = 1; // phase
    const float gain = -6.5f;
    const float delay = 12.25f;
    std::memcpy(strip.data() + 2, &gain, 4);
    std::memcpy(strip.data() + 6, &delay, 4);
    strip[23] = 4; // frequency type
    m_fakes->strips.insert(2, strip);
    // Channel 2's route row, 28 bytes of 0x5A, must become its record's head unchanged.
    m_fakes->routes.insert(2, QByteArray(28, '\x5A'));
    // High-pass frequency and two bytes, then low-pass frequency and two bytes, expected at record
    // body bytes 10 to 21.
    DR41ModeFilePFInfo crossover { 120.0f, 2, 1, 8000.0f, 5, 2 };
    m_window->channelArea(2)->passWidget()->updateModuleInfo(&crossover);
    // The EQ pass is set while Disco mode is on, and byte 22 must then come from that bank.
    g_isDiscoMode = true;
    m_window->channelArea(2)->curveConfig()->setEQPass(1);
    // Band 31 starts at 24 + 6 × 30 = 204; 1.2 dB becomes (1.2 + 12) × 10 = 132 and Q 2.5 becomes
    // 25.
    setBand(2, 31, 1.2f, 2.5f, 15000.0f);
    m_window->on_cacheModeFile();

    const QByteArray cache = m_window->outputCache();
    QCOMPARE(cache.left(5), QByteArray("KT506"));
    QCOMPARE(cache.size(), 4053);
    // Channel 2's record starts after the 5 header bytes and channel 1's 238.
    const QByteArray record = cache.mid(5 + 238, 238);
    QCOMPARE(record.left(28), QByteArray(28, '\x5A'));
    const QByteArray r = record.mid(28);
    QCOMPARE(r.left(10), strip.left(10));
    float hp = 0.0f;
    float lp = 0.0f;
    std::memcpy(&hp, r.constData() + 10, 4);
    std::memcpy(&lp, r.constData() + 16, 4);
    QCOMPARE(hp, 120.0f);
    QCOMPARE(int(uint8_t(r[14])), 2);
    QCOMPARE(int(uint8_t(r[15])), 1);
    QCOMPARE(lp, 8000.0f);
    QCOMPARE(int(uint8_t(r[20])), 5);
    QCOMPARE(int(uint8_t(r[21])), 2);
    QCOMPARE(int(uint8_t(r[22])), 1); // the Disco bank's pass
    QCOMPARE(int(uint8_t(r[23])), 4);
    float f31 = 0.0f;
    std::memcpy(&f31, r.constData() + 24 + 6 * 30, 4);
    QCOMPARE(f31, 15000.0f);
    QCOMPARE(int(uint8_t(r[24 + 6 * 30 + 4])), 132);
    QCOMPARE(int(uint8_t(r[24 + 6 * 30 + 5])), 25);
    // The input cache is not touched by the output view.
    QVERIFY(!m_window->inputCacheFilled());
}

void tst_MainWindowModeCache::refusedSaveIsTold()
{
    MainWindowTest::ModalWatcher watcher;
    // The refused save is reported in a modal notice, not by a request to the device, and leaves
    // no file behind.
    m_window->on_saveModeFile2(QStringLiteral("/tmp/never-written.dat"));
    QTRY_COMPARE_WITH_TIMEOUT(watcher.seen.size(), 1, 10000);
    QCOMPARE(watcher.seen[0].texts, QStringList { QStringLiteral("模式文件保存失败") });
    QVERIFY(m_functions.empty());
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/never-written.dat")));
}

void tst_MainWindowModeCache::viewSwitchCachesAndAsksForTheView()
{
    // Switching into the input view caches the output side first; while not connected no loading
    // dialog appears, and a single request, function 12 with tag 2, is emitted.
    m_window->on_inputAndOutputClicked(true);
    QVERIFY(g_isInputView);
    QVERIFY(m_window->outputCacheFilled());
    QVERIFY(!m_window->inputCacheFilled());
    QVERIFY(m_window->titleBar()->outputSideCached());
    QCOMPARE(m_window->channelButtons().at(0)->text(), QStringLiteral("Hi-1"));
    QVERIFY(!m_window->viewLoadingDialog()->isVisible());
    QCOMPARE(m_functions.size(), size_t(1));
    QCOMPARE(m_functions[0]->functionCode, 12);
    QCOMPARE(m_functions[0]->tag, 2);

    // Channel 5 band 1 is changed while in the input view, so the input cache taken on switching
    // back holds (-4 + 12) × 10 = 80.
    setBand(5, 1, -4.0f, 1.0f);
    m_window->on_inputAndOutputClicked(false);
    QVERIFY(!g_isInputView);
    QVERIFY(m_window->inputCacheFilled());
    QCOMPARE(m_functions.size(), size_t(2));
    QCOMPARE(m_functions[1]->functionCode, 7);
    QCOMPARE(m_window->channelButtons().at(0)->text(), QStringLiteral("CH1"));
    // The input view as it was left: channel 5 band 1 at -4 dB (code 80).
    QCOMPARE(int(recordByte(m_window->inputCache(), true, 5, 24 + 4)), 80);

    // Back in the output view, the same band is set to 2 dB, which the save takes from the live
    // view: (2 + 12) × 10 = 140.
    setBand(5, 1, 2.0f, 1.0f);
    // A long path with a non-ASCII file name must reach the request unchanged.
    const QString path = QStringLiteral("/tmp/") + QString(130, QChar('m')) + QStringLiteral("/模式.dat");
    m_window->on_saveModeFile2(path);
    QCOMPARE(m_functions.size(), size_t(3));
    const SystemData& save = *m_functions[2];
    // The save goes out as a request with function 0 and tag 19, carrying the path and the full
    // 6593-byte content.
    QCOMPARE(save.functionCode, 0);
    QCOMPARE(save.tag, 19);
    QCOMPARE(save.path, path);
    QCOMPARE(save.content.size(), 6593);
    QCOMPARE(save.content.left(5), QByteArray("KT506"));
    QCOMPARE(save.content.right(2), QByteArray(2, '\0'));
    // Output records as the output view is now, input records as the input view was.
    QCOMPARE(int(uint8_t(save.content.at(5 + 238 * 4 + 28 + 24 + 4))), 140);
    QCOMPARE(int(uint8_t(save.content.at(2861 + 210 * 4 + 24 + 4))), 80);
}

void tst_MainWindowModeCache::viewSwitchNoticeOnlyWhileConnected()
{
    // Once the title bar reports connected, the view switch shows the loading dialog, which must
    // close again within 15 seconds.
    m_window->titleBar()->setConnectStatus(true);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 10000);
    m_window->on_inputAndOutputClicked(true);
    QVERIFY(m_window->viewLoadingDialog()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->viewLoadingDialog()->isVisible(), 15000);
    QCOMPARE(m_functions.back()->functionCode, 12);
}

void tst_MainWindowModeCache::loadedRecordKeepsItsGain()
{
    // A channel record of a loaded file: band 2 at gain code 90 (-3.0 dB), Q code 7.
    std::array<char, 238> bytes {};
    char* r = bytes.data() + 28;
    const float freq = 1000.0f;
    std::memcpy(r + 24 + 6, &freq, 4);
    r[24 + 6 + 4] = char(90);
    r[24 + 6 + 5] = char(7);
    r[22] = 1;
    const DR41ModeFilePFInfo crossover { 100.0f, 3, 0, 10000.0f, 3, 0 };
    std::memcpy(r + 10, &crossover, sizeof crossover);
    const QByteArray record(bytes.data(), int(bytes.size()));
    auto* result = new SystemData(1);
    // The checks below treat this byte value 3 as channel 3.
    result->setByte(0, 3);
    result->content = record;
    m_window->on_systemResult(result);
    const EQPointParam* p = CurveDataManager::getInstance()->getEQParam(3, 2);
    // Code 90 decodes as 90 / 10 - 12 = -3.0 dB and code 7 as Q 0.7.
    QCOMPARE(p->gain, -3.0f);
    QCOMPARE(p->Q, 0.7f);
    QCOMPARE(p->freq, 1000.0f);
    QCOMPARE(m_window->channelArea(3)->curveConfig()->getEQPass(), 1);
    // Re-caching must give back the loaded record unchanged, so decoding and encoding again
    // reproduces every byte, the codes included.
    m_window->on_cacheModeFile();
    QCOMPARE(m_window->outputCache().mid(5 + 238 * 2, 238), record);
}

QList<SystemData*> tst_MainWindowModeCache::takeSystemFunctions()
{
    // Hands the collected requests to the caller, who then owns and must delete them; the vector
    // keeps only released pointers, so it is emptied.
    QList<SystemData*> out;
    for (auto& f : m_functions)
        out << f.release();
    m_functions.clear();
    return out;
}

namespace {

// Distinct settings for a view's channels: bands, band passes, EQ pass, crossover,
// strip and route row.
void setView(DR43_MainWindow* window, FakePages* fakes, bool inputView, int seed)
{
    // The input view has 17 channels and the output view 12.
    const int channels = inputView ? 17 : 12;
    for (int k = 1; k <= channels; ++k) {
        const int s = seed + k;
        for (int band = 1; band <= 31; ++band) {
            // (s × 3 + band × 7) % 241 lies in 0..240, so gains lie in -12.0..+12.0 and their
            // codes in 0..240, never clamped; Q ranges over 0.4 to 20.3 and the frequency is 20 +
            // 600 × band + s.
            const float gain = float((s * 3 + band * 7) % 241 - 120) / 10.0f; // -12.0 .. +12.0
            const float q = float(4 + (s + band) % 200) / 10.0f;
            CurveDataManager* curves = CurveDataManager::getInstance();
            if (!curves->getEQParam(k, band))
                continue; // channels without band editors keep no bands
            EQPointParam p = *curves->getEQParam(k, band);
            p.gain = gain;
            p.Q = q;
            p.freq = 20.0f + float(band * 600 + s);
            curves->setEQParam(k, band, p);
        }
        WidgetTop_2* area = window->channelArea(k);
        // >> binds tighter than |, so the product is shifted right, clearing its top bit, and then
        // bit 31 is set, so every mask has it like those the editors hold.
        area->curveConfig()->setPassData(0x80000000u | uint32_t(s * 2654435761u) >> 1);
        area->curveConfig()->setEQPass(s % 2);
        DR41ModeFilePFInfo crossover { 30.0f + float(s), uint8_t(s % 8), uint8_t(s % 3), 15000.0f - float(s),
            uint8_t((s + 3) % 8), uint8_t((s + 1) % 3) };
        area->passWidget()->updateModuleInfo(&crossover);
        QByteArray strip(210, '\0');
        // Bytes 0 to 9 and 23 are the strip bytes a record carries; masking with 0x7F keeps each
        // in 0..127.
        for (int at : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 23 })
            strip[at] = char((s * 5 + at) & 0x7F);
        fakes->strips.insert(k, strip);
        fakes->routes.insert(k, QByteArray(28, char(s)));
    }
}

} // namespace

void tst_MainWindowModeCache::fileRoundTripsThroughDeviceLayer()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AppStartup::DeviceLink link = AppStartup::startDeviceLink();
    // The test's own collector is removed so requests reach the real device link, and saves and
    // loads take effect on disk.
    disconnect(m_window.get(), &DR43_MainWindow::evt_systemFunc, this, nullptr);
    AppStartup::connectMainWindow(m_window.get(), link);
    MainWindowTest::ModalWatcher watcher;

    // Output view, then the input view; saved once both have been left.
    setView(m_window.get(), m_fakes.get(), false, 10);
    // The switch to input caches the output view with seed 10 settings; the switch back caches the
    // input view with seed 50.
    m_window->on_inputAndOutputClicked(true);
    setView(m_window.get(), m_fakes.get(), true, 50);
    m_window->on_inputAndOutputClicked(false);
    const QString first = dir.filePath(QStringLiteral("一号.sce"));
    m_window->on_saveModeFile2(first);
    // The save completes later; the file reaching 6593 bytes shows it was written.
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(first).size(), qint64(6593), 20000);
    QFile f1(first);
    QVERIFY(f1.open(QIODevice::ReadOnly));
    const QByteArray saved = f1.readAll();
    QCOMPARE(saved.left(5), QByteArray("KT506"));
    // Masks as saved, compared with what the loads report.
    const std::array<uint32_t, 16> outputMasks = m_window->passWords();
    const std::array<uint32_t, 24> inputMasks = m_window->inputPassWords();

    // Everything disturbed, then the file loaded into each view in turn. The masks are
    // the last a load reports; they reach the band editors after every channel record.
    WidgetCurveConfig* lastInput = m_window->channelArea(17)->curveConfig();
    WidgetCurveConfig* lastOutput = m_window->channelArea(12)->curveConfig();
    setView(m_window.get(), m_fakes.get(), false, 90);
    // Seed 90 must really change channel 12's mask, or the load below would show nothing.
    QVERIFY(lastOutput->getPassData() != outputMasks[11]);
    m_window->on_loadModeFile(first);
    // The wait ends when channel 12's editor holds the saved mask; masks arrive after every
    // record, so the whole load has then been applied.
    QTRY_COMPARE_WITH_TIMEOUT(lastOutput->getPassData(), outputMasks[11], 20000);
    QVERIFY(m_window->passWords() == outputMasks);
    // The same in the input view, with channel 17 as the last editor.
    m_window->on_inputAndOutputClicked(true);
    setView(m_window.get(), m_fakes.get(), true, 130);
    QVERIFY(lastInput->getPassData() != inputMasks[16]);
    m_window->on_loadModeFile(first);
    QTRY_COMPARE_WITH_TIMEOUT(lastInput->getPassData(), inputMasks[16], 20000);
    QVERIFY(m_window->inputPassWords() == inputMasks);

    const QString second = dir.filePath(QStringLiteral("二号.sce"));
    m_window->on_saveModeFile2(second);
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(second).size(), qint64(6593), 20000);
    QFile f2(second);
    QVERIFY(f2.open(QIODevice::ReadOnly));
    const QByteArray again = f2.readAll();
    // Bytes are compared one by one first, so a failure names the first differing index and both
    // values; the QCOMPARE after it also checks the sizes.
    for (int i = 0; i < saved.size(); ++i)
        if (saved.at(i) != again.at(i))
            QFAIL(qPrintable(QStringLiteral("byte %1 differs: %2 then %3")
                                 .arg(i)
                                 .arg(uint8_t(saved.at(i)))
                                 .arg(uint8_t(again.at(i)))));
    QCOMPARE(again, saved);

    // The window is closed and the link stopped before the window and fakes are destroyed.
    m_window->close();
    AppStartup::stopDeviceLink(link);
    m_window.reset();
    m_fakes.reset();
}

QTEST_MAIN(tst_MainWindowModeCache)
#include "tst_MainWindowModeCache.moc"
