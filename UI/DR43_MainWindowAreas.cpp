#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PEQBandRules.h"
#include "UI/WidgetBalanceShow.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/ModeFile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTranslator>

// The 17 channel areas. Only channel 1's, which is on show at start, is built with the
// window; every other one is built when it is first shown or first needed. Until then
// what the unit reports for its channel stays where it is kept anyway (the curve data,
// the pass masks) plus the two switch values below, and each operation the window
// orders for every area is remembered, so a late area comes out as if it had been
// there from the start.

namespace {

constexpr int BandCount = 31;

int paramBaseOf(int channel)
{
    return 50 + 40 * (channel - 1);
}

} // namespace

WidgetTop_2* DR43_MainWindow::channelArea(int channel)
{
    if (channel < 1 || channel > ChannelCount)
        return nullptr;
    if (WidgetTop_2* top = m_channelTops.value(channel, nullptr))
        return top;
    return buildChannelArea(channel);
}

void DR43_MainWindow::initChannelModels()
{
    // What building an area does to the shared model, for the areas not built yet:
    // the channel's curve data with its crossover points and, for channels 1 to 7,
    // its band points, in channel order as the areas would make them.
    for (int n = 1; n <= ChannelCount; ++n) {
        if (m_channelTops.contains(n))
            continue;
        CurveDataManager::getInstance()->addCurveData(n);
        WidgetPass_2::initModel(n);
        WidgetCurveConfig::initModel(n);
    }
}

WidgetTop_2* DR43_MainWindow::makeChannelArea(int channel)
{
    auto* top = new WidgetTop_2(paramBaseOf(channel), channel, BandCount, this);
    top->move(0, 56);
    top->hide();
    connect(top, &Widget::evt_dataChanged, this, &DR43_MainWindow::relayDataChanged);
    connect(top, &WidgetTop_2::evt_ShowLoadingDialog, this, &DR43_MainWindow::on_widgetTopShowLoadingDialog);
    connect(top, &Widget::evt_systemFunc, this, &DR43_MainWindow::relaySystemFunc);
    connect(top, &WidgetTop_2::evt_balanceClicked, this, &DR43_MainWindow::on_balanceClicked);
    m_channelTops.insert(channel, top);
    return top;
}

void DR43_MainWindow::constructAsAtStart(const std::function<void()>& construct)
{
    // As at start-up: a band editor registers its channel's focus group from an empty
    // working list, the texts are the sources until a relabelling (which the caller
    // replays), and the editors take the curve model as it stands.
    UIFocusGroups* ui = UIFocusGroups::getInstance();
    const UIFocusGroups::FocusState focus = ui->saveFocusState();
    ui->restoreFocusState(UIFocusGroups::FocusState());
    QTranslator* translator = m_titleBar ? m_titleBar->installedTranslator() : nullptr;
    if (translator)
        QCoreApplication::removeTranslator(translator);
    {
        const CurveDataManager::ModelFreeze freeze(CurveDataManager::getInstance());
        construct();
    }
    if (translator)
        QCoreApplication::installTranslator(translator);
    ui->restoreFocusState(focus);
}

WidgetTop_2* DR43_MainWindow::buildChannelArea(int channel)
{
    qDebug() << "建立通道区域" << channel;
    UIFocusGroups* ui = UIFocusGroups::getInstance();
    const UIFocusGroups::FocusState focus = ui->saveFocusState();
    const bool hadGroup = ui->hasFocusGroup(channel);
    const QList<QWidget*> oldGroup = ui->focusGroup(channel);

    // The band editor registers its group in an empty working list, as at start-up.
    ui->restoreFocusState(UIFocusGroups::FocusState());
    // Built as at start-up, before any translation was installed: its texts are the
    // sources until a relabelling of the areas, which is replayed below.
    QTranslator* translator = m_titleBar ? m_titleBar->installedTranslator() : nullptr;
    if (translator)
        QCoreApplication::removeTranslator(translator);
    WidgetTop_2* top = nullptr;
    {
        // The editors take their values from the model; they must not reset it.
        const CurveDataManager::ModelFreeze freeze(CurveDataManager::getInstance());
        top = makeChannelArea(channel);
    }
    if (translator)
        QCoreApplication::installTranslator(translator);

    // A group that a page registered for the channel since start-up stays; otherwise the
    // area's own group gets the bottom bar's fields as every group had them at start.
    if (hadGroup)
        ui->setFocusGroup(channel, oldGroup);
    else if (m_bottomBar)
        ui->appendToFocusGroup(channel, m_bottomBar->getFocusWidgets());
    ui->restoreFocusState(focus);

    if (m_bottomBar) {
        connect(m_bottomBar, &WidgetBottom_2::evt_freqTypeChanged, top, &WidgetTop_2::evt_freqTypeChanged);
        linkPassSwitch(channel);
    }
    // In the stacking order where it would have been: with channel 1's area, under
    // everything built after the areas (navigation, pages, bars).
    if (WidgetTop_2* first = m_channelTops.value(1, nullptr); first && first != top)
        top->stackUnder(first);

    // Proportions as recorded at start-up against the design size, then the present size.
    RadioUSerData::record(top, DesignWidth, DesignHeight);
    top->initChildRatios();
    if (size() != QSize(DesignWidth, DesignHeight))
        if (const RadioUSerData* r = RadioUSerData::of(top))
            top->setGeometry(proportionalGeometry(*r, width(), height()));

    applyAreaState(top);
    return top;
}

void DR43_MainWindow::applyAreaState(WidgetTop_2* top)
{
    const int n = top->channel();
    const PendingArea& pending = m_pendingAreas[static_cast<size_t>(n - 1)];
    if (m_areasRetranslated)
        retranslateArea(top);
    // The two view switches, in the order they last came.
    if (m_areasBalanceLast) {
        if (m_areasInput >= 0)
            applyAreaInputAndOutput(top, m_areasInput != 0);
        if (m_areasBalance >= 0)
            top->setBalance(m_areasBalance != 0);
    } else {
        if (m_areasBalance >= 0)
            top->setBalance(m_areasBalance != 0);
        if (m_areasInput >= 0)
            applyAreaInputAndOutput(top, m_areasInput != 0);
    }
    if (m_areasBackgroundsLoaded)
        top->curve()->updateBackground();
    // What the channel's reports did to the editors, in the order they came; the values
    // themselves are in the model. Showing the area reloads every editor anyway.
    if (pending.bandsLoaded && pending.maskAfterBands) {
        reloadAreaBands(top, pending.eqPass);
        top->updatePassData(pending.bandPass);
    } else {
        if (pending.bandPassSet)
            top->updatePassData(pending.bandPass);
        if (pending.bandsLoaded)
            reloadAreaBands(top, pending.eqPass);
    }
    if (pending.crossoverLoaded)
        top->passWidget()->syncWidgetData();
}

void DR43_MainWindow::reloadAreaBands(WidgetTop_2* top, int eqPass)
{
    WidgetCurveConfig* config = top->curveConfig();
    for (int n = 1; n <= ModeFile::Bands; ++n)
        if (WidgetCurveConfigItem* item = config->item(n))
            item->on_CurveChanged(false);
    config->passSwitch()->setValue(static_cast<uint8_t>(eqPass));
    const PendingArea& pending = m_pendingAreas[static_cast<size_t>(top->channel() - 1)];
    config->m_singPass = pending.singPass;
    config->m_discoPass = pending.discoPass;
    emit config->evt_PEQPASSChanged(config->passSwitch()->getValue());
}

void DR43_MainWindow::retranslateArea(WidgetTop_2* top)
{
    top->balanceShow()->retranslateUi();
    top->curveConfig()->retranslateUi();
    top->passWidget()->retranslateUi();
    top->eqModeSwitch()->setValue(static_cast<uint8_t>(top->eqModeSwitch()->getValue()));
}

void DR43_MainWindow::applyAreaInputAndOutput(WidgetTop_2* top, bool flag)
{
    top->setInputAndOutput(flag);
    top->curve()->setInputAndOutput(flag);
}

void DR43_MainWindow::setAreasBalance(bool flag)
{
    m_areasBalance = flag ? 1 : 0;
    m_areasBalanceLast = true;
    for (WidgetTop_2* top : qAsConst(m_channelTops))
        top->setBalance(flag);
}

void DR43_MainWindow::setAreasInputAndOutput(bool flag)
{
    m_areasInput = flag ? 1 : 0;
    m_areasBalanceLast = false;
    for (WidgetTop_2* top : qAsConst(m_channelTops))
        applyAreaInputAndOutput(top, flag);
}

void DR43_MainWindow::retranslateAreas()
{
    m_areasRetranslated = true;
    for (WidgetTop_2* top : qAsConst(m_channelTops))
        retranslateArea(top);
}

void DR43_MainWindow::loadAreaBackgrounds()
{
    m_areasBackgroundsLoaded = true;
    for (WidgetTop_2* top : qAsConst(m_channelTops))
        top->curve()->updateBackground();
}

void DR43_MainWindow::setAreaPassMask(int channel, uint32_t mask)
{
    if (WidgetTop_2* top = m_channelTops.value(channel, nullptr)) {
        top->updatePassData(mask);
        return;
    }
    if (channel < 1 || channel > ChannelCount)
        return;
    PendingArea& pending = m_pendingAreas[static_cast<size_t>(channel - 1)];
    pending.bandPass = mask;
    pending.bandPassSet = true;
    pending.maskAfterBands = true;
}

// A mode file's bands in the file's own codes (gain 0.1 dB per step, Q in tenths), all 31,
// so that a file loaded and saved again comes out as it was; its EQ pass byte becomes the
// pass of the bank in force.
void DR43_MainWindow::applyAreaBands(int channel, const uint8_t* bands, int pass)
{
    if (WidgetTop_2* top = m_channelTops.value(channel, nullptr)) {
        top->curveConfig()->updateEQInfo1(bands, pass != 0);
        top->curveConfig()->setEQPass(pass);
        return;
    }
    PendingArea& pending = m_pendingAreas[static_cast<size_t>(channel - 1)];
    // The band editors' pass switches are the ones the last mask report gave them.
    WidgetCurveConfig::updateEQInfo1Model(channel, bands, pending.bandPassSet ? pending.bandPass : 0);
    pending.eqPass = pass;
    (g_isDiscoMode ? pending.discoPass : pending.singPass) = pass;
    pending.bandsLoaded = true;
    pending.maskAfterBands = false;
}

void DR43_MainWindow::applyAreaCrossover(int channel, DR41ModeFilePFInfo* crossover)
{
    if (WidgetTop_2* top = m_channelTops.value(channel, nullptr)) {
        top->passWidget()->updateModuleInfo(crossover);
        return;
    }
    WidgetPass_2::updateModuleInfoModel(channel, crossover);
    m_pendingAreas[static_cast<size_t>(channel - 1)].crossoverLoaded = true;
}

void DR43_MainWindow::on_areaFreqTypeChanged(int index, int value)
{
    // Built areas take the signal themselves.
    if (index < 1 || index > ChannelCount || m_channelTops.contains(index))
        return;
    WidgetPass_2::freqTypeChangedModel(index, value);
    m_pendingAreas[static_cast<size_t>(index - 1)].crossoverLoaded = true;
}

int DR43_MainWindow::channelEQPass(int channel) const
{
    // An area never built has had no pass toggled: its remembered values are those the
    // loaded channel records gave it, else 0.
    if (const WidgetTop_2* top = m_channelTops.value(channel, nullptr))
        return top->curveConfig()->getEQPass();
    if (channel < 1 || channel > ChannelCount)
        return 0;
    const PendingArea& pending = m_pendingAreas[static_cast<size_t>(channel - 1)];
    return g_isDiscoMode ? pending.discoPass : pending.singPass;
}

uint32_t DR43_MainWindow::channelPassMask(int channel) const
{
    if (const WidgetTop_2* top = m_channelTops.value(channel, nullptr))
        return top->curveConfig()->getPassData();
    // The band editors take the bits of the last mask report when built; bit 31 is set.
    const bool known = channel >= 1 && channel <= ChannelCount && m_pendingAreas[size_t(channel - 1)].bandPassSet;
    const uint32_t bits = known ? m_pendingAreas[size_t(channel - 1)].bandPass : 0;
    return 0x80000000u | (bits & 0x7FFFFFFFu);
}

ModeFile::ChannelRecord DR43_MainWindow::channelEqualiserRecord(int channel) const
{
    // The fields of a mode file's channel record that the channel's equaliser holds: both
    // crossover points, the EQ pass and every band point the curve data has.
    ModeFile::ChannelRecord record;
    const CurveData* curve = CurveDataManager::getInstance()->getCurveData(channel);
    if (!curve)
        return record;
    if (const EQPointParam* high = curve->getEQParam(kHighPassPointId)) {
        record.highPassFrequency = high->freq;
        record.highPassSlope = static_cast<uint8_t>(high->slope);
        record.highPassFamily = static_cast<uint8_t>(high->family);
    }
    if (const EQPointParam* low = curve->getEQParam(kLowPassPointId)) {
        record.lowPassFrequency = low->freq;
        record.lowPassSlope = static_cast<uint8_t>(low->slope);
        record.lowPassFamily = static_cast<uint8_t>(low->family);
    }
    record.eqPass = static_cast<uint8_t>(channelEQPass(channel));
    for (int i = 1; i <= ModeFile::Bands; ++i) {
        if (const EQPointParam* band = curve->getEQParam(i)) {
            ModeFile::Band& b = record.bands[static_cast<size_t>(i - 1)];
            b.frequency = band->freq;
            b.gain = ModeFile::gainCode(band->gain);
            b.q = ModeFile::qCode(band->Q);
            // Codes beyond a byte saturate; said in the log.
            const int gain = ModeFile::gainCodeUnclamped(band->gain);
            const int q = ModeFile::qCodeUnclamped(band->Q);
            if (gain < 0 || gain > 255)
                qWarning() << "模式文件: 通道" << channel << "频段" << i << "增益" << band->gain << "超出范围, 记为"
                           << b.gain;
            if (q < 0 || q > 255)
                qWarning() << "模式文件: 通道" << channel << "频段" << i << "Q" << band->Q << "超出范围, 记为" << b.q;
        }
    }
    return record;
}
