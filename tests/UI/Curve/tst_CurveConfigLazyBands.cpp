/*
 * Runs the same sequence of edits on two curve configuration panels for one channel, one whose 31
 * band editors are all asked for before the edits and one whose editors are not, then compares the
 * pass mask, the shared curve model and a text description of every editor. Each run resets the
 * channel's model first, so both panels start alike. Two further tests check that the pass mask
 * and page-record loads work on editors never built, and that the window's page records and mode
 * file come out byte-identical before and after every editor is built.
 */
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Model/DR43EQInfo.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PEQBandRules.h"
#include "UI/Model/PageRecords.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/LineEditPEQFreq.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/ModeFile.h"

#include <QtTest>

#include <functional>
#include <memory>

// Band editors nobody sees are built on first use: what reached them before shows once
// they are built, exactly as on editors built at once, and nothing read from the panel
// or the window depends on whether they were built.
class tst_CurveConfigLazyBands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void laterEditorsShowWhatReachedThem_data();
    void laterEditorsShowWhatReachedThem();
    void passMaskWithoutBuilding();
    void recordsAndModeFileDoNotDependOnBuiltBands();
};

namespace {

using Steps = std::function<void(WidgetCurveConfig*)>;

// Folds what an editor shows into one string (pass, hidden flag, texts, slider value, device
// codes, the three type buttons, the enabled state of eight inputs, geometry and the gain box's
// style), so a single QCOMPARE per band checks it all and a failure prints the differing part.
QString describeBand(WidgetCurveConfigItem* item)
{
    QStringList out;
    out << QStringLiteral("pass %1 hidden %2").arg(item->getPassValue()).arg(item->isHidden());
    out << QStringLiteral("texts %1 %2 %3 slider %4")
               .arg(item->m_editGain->text(), item->m_editFreq->text(), item->m_editQ->text())
               .arg(double(item->m_slider->getValue()));
    out << QStringLiteral("device %1 %2 %3 %4 %5")
               .arg(item->getType())
               .arg(item->getFreqIndex())
               .arg(item->getGainCode())
               .arg(item->getPeakQIndex())
               .arg(item->getShelfQIndex());
    for (PushButtonSwitch* b : { item->m_btnPeak, item->m_btnLowShelf, item->m_btnHighShelf })
        out << QStringLiteral("type %1 %2 %3").arg(b->text(), b->currentStyle()).arg(b->isEnabled());
    QStringList enabled;
    for (QWidget* w : { static_cast<QWidget*>(item->m_label), static_cast<QWidget*>(item->m_slider),
             static_cast<QWidget*>(item->m_editGain), static_cast<QWidget*>(item->m_editFreq),
             static_cast<QWidget*>(item->m_editQ), static_cast<QWidget*>(item->m_btnQDown),
             static_cast<QWidget*>(item->m_btnQUp), static_cast<QWidget*>(item->m_passSwitch) })
        enabled << QString::number(w->isEnabled());
    out << "enabled " + enabled.join(' ');
    out << QStringLiteral("geometry %1 %2 %3 %4 style %5")
               .arg(item->x())
               .arg(item->y())
               .arg(item->width())
               .arg(item->height())
               .arg(item->m_editGain->styleSheet());
    return out.join(" | ");
}

// One line per band the manager holds for the channel, up to PEQBandRules::MaxBands; bands with no
// parameters are skipped, so a band present in only one run changes the list's length.
QStringList describeModel(int channel)
{
    QStringList out;
    for (int b = 1; b <= PEQBandRules::MaxBands; ++b)
        if (const EQPointParam* p = CurveDataManager::getInstance()->getEQParam(channel, b))
            out << QStringLiteral("%1: %2 %3 %4 %5 %6")
                       .arg(b)
                       .arg(p->filterType)
                       .arg(double(p->Q))
                       .arg(double(p->gain))
                       .arg(double(p->freq))
                       .arg(p->pass);
    return out;
}

struct Outcome
{
    QStringList bands;
    QStringList model;
    uint32_t mask = 0;
    int built = 0; // editors built before they were all asked for
};

// The panel is a child of host, so it is destroyed with host when the run returns.
Outcome run(int channel, WidgetCurveConfig::Bands bands, bool buildFirst, const Steps& steps)
{
    // Resets the channel's model so the second run of a row does not start from the first run's
    // edits.
    WidgetCurveConfig::initModel(channel);
    QWidget host;
    host.resize(1200, 800);
    auto* panel = new WidgetCurveConfig(1, channel, 31, &host, bands);
    // Channel 2 gets its items set up again with initItems(2) before anything else, in both runs
    // alike.
    if (channel == 2)
        panel->initItems(2);
    if (buildFirst)
        for (int b = 1; b <= 31; ++b)
            panel->item(b);
    steps(panel);
    Outcome o;
    o.mask = panel->getPassData();
    o.model = describeModel(channel);
    // Counted before the loop below, which asks for every band through item() and would leave all
    // 31 built.
    for (int b = 1; b <= 31; ++b)
        o.built += panel->isBandBuilt(b) ? 1 : 0;
    for (int b = 1; b <= 31; ++b)
        o.bands << describeBand(panel->item(b));
    return o;
}

// A deterministic table of 15 bands per seed; for seed 3, band 0 gets type 0, frequency 43, gain
// 63, PEQ 3 and shelf Q 3, so differing seeds and orders load different values.
DR43EQInfo bandTable(int seed)
{
    DR43EQInfo info {};
    for (int n = 0; n < 15; ++n) {
        DR43EQBand& b = info.bands[n];
        b.nEQType = int16_t((n + seed) % 3);
        b.nEQFreq = int16_t(40 + 17 * n + seed);
        b.nEQGain = int16_t(60 + 7 * n + seed);
        b.nEQPEQ = int16_t((5 * n + seed) % 60);
        b.nEQShelfQ = int16_t((3 * n + seed) % 20);
    }
    return info;
}

// Encodes 31 mode-file bands at a stride of Band::Size; for seed 1, band 0 has frequency 250, gain
// 91 and q 6.
QByteArray modeBands(int seed)
{
    QByteArray bytes(ModeFile::Band::Size * 31, '\0');
    RecordWriter w(bytes);
    for (int n = 0; n < 31; ++n) {
        ModeFile::Band b;
        b.frequency = 100.0f + 150.0f * float(n + seed);
        b.gain = uint8_t(90 + n + seed);
        b.q = uint8_t(5 + (n + seed) % 30);
        b.encode(w, ModeFile::Band::Size * n);
    }
    return bytes;
}

} // namespace

// Puts these globals back before every test function so one function's changes do not carry into
// the next.
void tst_CurveConfigLazyBands::init()
{
    g_isInputView = true;
    g_isDiscoMode = false;
}

void tst_CurveConfigLazyBands::laterEditorsShowWhatReachedThem_data()
{
    // Six channels, two step orders, and either the shown bands or none built up front: 24 rows.
    QTest::addColumn<int>("channel");
    QTest::addColumn<bool>("allLater");
    QTest::addColumn<int>("order");
    for (int channel : { 1, 2, 3, 4, 6, 9 }) {
        for (int order : { 0, 1 }) {
            QTest::addRow("channel %d shown bands, order %d", channel, order) << channel << false << order;
            QTest::addRow("channel %d on first use, order %d", channel, order) << channel << true << order;
        }
    }
}

void tst_CurveConfigLazyBands::laterEditorsShowWhatReachedThem()
{
    QFETCH(int, channel);
    QFETCH(bool, allLater);
    QFETCH(int, order);
    const QByteArray file = modeBands(channel);
    const auto* fileBands = reinterpret_cast<const uchar*>(file.constData());
    // The two orders interleave mask writes, band-table and file loads, per-band input enabling
    // and balance changes differently, and end on different masks, so state reaching unbuilt
    // editors is checked after varied histories.
    Steps steps = [&](WidgetCurveConfig* p) {
        DR43EQInfo info = bandTable(channel + order);
        if (order == 0) {
            p->setBalance(true);
            p->setInputAndOutput(true);
            p->updateModuleInfo(&info, true);
            p->setPassData(0x80005A3Cu);
            p->updateEQInfo1(fileBands, false);
            p->setBandInputsEnabled(4, false);
            p->setBandInputsEnabled(5, false);
            p->setBalance(false);
        } else {
            p->updateEQInfo1(fileBands, true);
            p->setPassData(0x8000C3A5u);
            p->setInputAndOutput(false);
            p->setBandInputsEnabled(5, false);
            p->updateModuleInfo(&info, false);
            p->syncWidgetData();
            p->setBalance(true);
            p->setBandInputsEnabled(5, true);
            p->setPassData(0x80000F01u);
        }
    };
    const WidgetCurveConfig::Bands bands
        = allLater ? WidgetCurveConfig::Bands::OnFirstUse : WidgetCurveConfig::Bands::Shown;
    // Both runs get the same steps; only whether every editor is asked for beforehand differs.
    const Outcome atOnce = run(channel, bands, true, steps);
    const Outcome later = run(channel, bands, false, steps);
    QCOMPARE(atOnce.built, 31);
    // Nothing above asks for an editor: only those on show exist until asked for.
    const int shown = allLater ? 0 : qMin(31, PEQBandRules::visibleBands(channel));
    QCOMPARE(later.built, shown);
    // Beyond the editors, the mask and model must not depend on whether the editors were built.
    QCOMPARE(later.mask, atOnce.mask);
    QCOMPARE(later.model, atOnce.model);
    for (int b = 0; b < 31; ++b)
        QCOMPARE(later.bands.at(b), atOnce.bands.at(b));
}

void tst_CurveConfigLazyBands::passMaskWithoutBuilding()
{
    WidgetCurveConfig::initModel(3);
    WidgetCurveConfig panel(1, 3, 31);
    // Band b reads bit b−1 here: 0x0F turns on bands 1–4 and 0xF00000 bands 21–24, so band 20 (bit
    // 19) stays off.
    panel.setPassData(0x80F0000Fu);
    QCOMPARE(panel.getPassData(), 0x80F0000Fu);
    // A page record load takes the pass of the band from its editor, built or not.
    DR43EQInfo info = bandTable(1);
    panel.updateModuleInfo(&info, false);
    for (int b = 1; b <= 3; ++b)
        QCOMPARE(int(CurveDataManager::getInstance()->getEQParam(3, b)->pass), 1);
    // Band 21 is still unbuilt, so its pass of 1 must come from the mask, and building it must
    // leave the mask unchanged.
    QVERIFY(!panel.isBandBuilt(21));
    QCOMPARE(panel.item(21)->getPassValue(), 1);
    QCOMPARE(panel.item(20)->getPassValue(), 0);
    QCOMPARE(panel.getPassData(), 0x80F0000Fu);
}

// Takes the panel of each of seven pages and of two channel areas, gives each a different band
// table and mask, saves, then builds every editor and saves again.
void tst_CurveConfigLazyBands::recordsAndModeFileDoNotDependOnBuiltBands()
{
    DR43_MainWindow window(nullptr);
    QList<WidgetCurveConfig*> panels;
    for (int i = 0; i < 7; ++i)
        panels << window.page(i)->findChild<WidgetCurveConfig*>();
    panels << window.channelArea(1)->curveConfig() << window.channelArea(5)->curveConfig();
    int seed = 0;
    for (WidgetCurveConfig* panel : qAsConst(panels)) {
        QVERIFY(panel);
        DR43EQInfo info = bandTable(++seed);
        panel->updateModuleInfo(&info, seed % 2 == 0);
        // The top bit is always set; the multiple of seed wraps within 32 bits, giving each panel
        // a distinct pattern.
        panel->setPassData(0x80000000u | (0x01234567u * uint32_t(seed)));
    }
    // Confirms some editors remain unbuilt, so the first save really runs without them.
    QVERIFY(!panels.first()->isBandBuilt(8));
    QVERIFY(!panels.last()->isBandBuilt(1));

    window.m_SaveModeFile_Init();
    const QByteArray records(reinterpret_cast<const char*>(g_pageRecords.bytes), sizeof g_pageRecords.bytes);
    const QByteArray modeFile = window.modeFileContent();
    QList<uint32_t> masks;
    for (WidgetCurveConfig* panel : qAsConst(panels))
        masks << panel->getPassData();

    // item() for every band up to the panel's own bandCount builds all remaining editors before
    // the second save.
    for (WidgetCurveConfig* panel : qAsConst(panels))
        for (int b = 1; b <= panel->bandCount(); ++b)
            QVERIFY(panel->item(b));
    window.m_SaveModeFile_Init();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(g_pageRecords.bytes), sizeof g_pageRecords.bytes), records);
    QCOMPARE(window.modeFileContent(), modeFile);
    for (int i = 0; i < panels.size(); ++i)
        QCOMPARE(panels.at(i)->getPassData(), masks.at(i));
}

QTEST_MAIN(tst_CurveConfigLazyBands)
#include "tst_CurveConfigLazyBands.moc"
