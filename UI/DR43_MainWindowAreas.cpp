#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Kit/ShowPaint.h"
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
// window; every other one is built when it is first shown or first needed, and its hidden
// editors only when one of them is first needed (a click shows the area alone). Until
// then what the unit reports for its channel stays where it is kept anyway (the curve
// data, the pass masks) plus what the channel's slot keeps (m_areas), and each operation
// the window orders for every area is remembered, so late editors come out as if they had
// been there from the start.

namespace {

constexpr int BandCount = 31;

int paramBaseOf(int channel)
{
    return 50 + 40 * (channel - 1);
}

// The area if its editors are built, else null.
WidgetTop_2* withEditors(WidgetTop_2* top)
{
    return top && top->editorsBuilt() ? top : nullptr;
}

} // namespace

WidgetTop_2* DR43_MainWindow::channelArea(int channel)
{
    if (channel < 1 || channel > ChannelCount)
        return nullptr;
    const AreaSlot& slot = m_areas[size_t(channel - 1)];
    if (slot.area || !slot.build)
        return slot.area;
    return slot.build();
}

void DR43_MainWindow::initChannelModels()
{
    // What building an area does to the shared model, for the areas not built yet:
    // the channel's curve data with its crossover points and, for channels 1 to 7,
    // its band points, in channel order as the areas would make them.
    for (int n = 1; n <= ChannelCount; ++n) {
        AreaSlot& slot = m_areas[size_t(n - 1)];
        if (!slot.build)
            slot.build = [this, n] { return buildChannelArea(n); };
        if (slot.area)
            continue;
        CurveDataManager::getInstance()->addCurveData(n);
        WidgetPass_2::initModel(n);
        WidgetCurveConfig::initModel(n);
    }
}

WidgetTop_2* DR43_MainWindow::makeChannelArea(int channel)
{
    auto* top = new WidgetTop_2(paramBaseOf(channel), channel, BandCount, this, WidgetTop_2::Editors::OnFirstUse);
    top->move(0, 56);
    top->hide();
    connect(top, &Widget::evt_dataChanged, this, &DR43_MainWindow::relayDataChanged);
    connect(top, &WidgetTop_2::evt_ShowLoadingDialog, this, &DR43_MainWindow::on_widgetTopShowLoadingDialog);
    connect(top, &Widget::evt_systemFunc, this, &DR43_MainWindow::relaySystemFunc);
    connect(top, &WidgetTop_2::evt_balanceClicked, this, &DR43_MainWindow::on_balanceClicked);
    connect(top, &WidgetTop_2::evt_editorsNeeded, this, [this, top] { buildAreaEditors(top); });
    connect(top, &WidgetTop_2::evt_shownBeforeEditors, this, [this](int n) {
        // The show's reload sets the band pass switches of the channel's points.
        AreaSlot& slot = m_areas[size_t(n - 1)];
        slot.bandPass = WidgetCurveConfig::syncedPassMask(n, slot.bandPassSet ? slot.bandPass : 0);
        slot.bandPassSet = true;
        slot.maskAfterBands = true;
    });
    m_areas[size_t(channel - 1)].area = top;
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
    const bool hadGroup = ui->hasFocusGroup(channel);
    WidgetTop_2* top = nullptr;
    constructAsAtStart([&] { top = makeChannelArea(channel); });
    // Until its editors join, the area's own group holds the bottom bar's fields, as
    // every group had them at start.
    if (!hadGroup)
        ui->setFocusGroup(channel, barFocusWidgets());

    if (m_bottomBar)
        connect(m_bottomBar, &WidgetBottom_2::evt_freqTypeChanged, top, &WidgetTop_2::evt_freqTypeChanged);
    // In the stacking order where it would have been: with channel 1's area, under
    // everything built after the areas (navigation, pages, bars).
    if (WidgetTop_2* first = channelTop(1); first && first != top)
        ShowPaint::stackUnder(top, first);

    // Proportions as recorded at start-up against the design size, then the present size.
    RadioUSerData::record(top, DesignWidth, DesignHeight);
    top->initChildRatios();
    if (size() != QSize(DesignWidth, DesignHeight))
        if (const RadioUSerData* r = RadioUSerData::of(top))
            top->setGeometry(proportionalGeometry(*r, width(), height()));

    // What shows of the orders for every area; the editors take the rest when built.
    if (m_areasRetranslated)
        retranslateArea(top);
    if (m_areasBalance >= 0)
        top->setBalance(m_areasBalance != 0);
    return top;
}

void DR43_MainWindow::buildAreaEditors(WidgetTop_2* top)
{
    const int channel = top->channel();
    UIFocusGroups* ui = UIFocusGroups::getInstance();
    const QList<QWidget*> oldGroup = ui->focusGroup(channel);
    // The area's own group (absent or still the bar's fields alone) becomes the editors'
    // group followed by the bar's fields; a group a page registered for the channel stays.
    const QList<QWidget*> bar = barFocusWidgets();
    const bool ownGroup = !ui->hasFocusGroup(channel) || oldGroup == bar;
    constructAsAtStart([top] { top->buildEditors(); });
    // What a show did to them comes before what reached the channel since.
    top->reloadIfShownBefore();
    if (!ownGroup)
        ui->setFocusGroup(channel, oldGroup);
    else
        ui->appendToFocusGroup(channel, bar);

    linkPassSwitch(channel);
    applyAreaState(top);
}

void DR43_MainWindow::applyAreaState(WidgetTop_2* top)
{
    const int n = top->channel();
    const AreaSlot& pending = m_areas[size_t(n - 1)];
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
        config->reloadBand(n);
    config->passSwitch()->setValue(static_cast<uint8_t>(eqPass));
    const AreaSlot& pending = m_areas[size_t(top->channel() - 1)];
    config->m_singPass = pending.singPass;
    config->m_discoPass = pending.discoPass;
    emit config->evt_PEQPASSChanged(config->passSwitch()->getValue());
}

void DR43_MainWindow::retranslateArea(WidgetTop_2* top)
{
    top->balanceShow()->retranslateUi();
    if (top->editorsBuilt()) {
        top->curveConfig()->retranslateUi();
        top->passWidget()->retranslateUi();
    }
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
    for (const AreaSlot& slot : m_areas)
        if (WidgetTop_2* top = slot.area)
            top->setBalance(flag);
}

void DR43_MainWindow::setAreasInputAndOutput(bool flag)
{
    m_areasInput = flag ? 1 : 0;
    m_areasBalanceLast = false;
    for (const AreaSlot& slot : m_areas)
        if (WidgetTop_2* top = withEditors(slot.area))
            applyAreaInputAndOutput(top, flag);
}

void DR43_MainWindow::retranslateAreas()
{
    m_areasRetranslated = true;
    for (const AreaSlot& slot : m_areas)
        if (WidgetTop_2* top = slot.area)
            retranslateArea(top);
}

void DR43_MainWindow::loadAreaBackgrounds()
{
    m_areasBackgroundsLoaded = true;
    for (const AreaSlot& slot : m_areas)
        if (WidgetTop_2* top = withEditors(slot.area))
            top->curve()->updateBackground();
}

void DR43_MainWindow::setAreaPassMask(int channel, uint32_t mask)
{
    if (WidgetTop_2* top = withEditors(channelTop(channel))) {
        top->updatePassData(mask);
        return;
    }
    if (channel < 1 || channel > ChannelCount)
        return;
    AreaSlot& pending = m_areas[size_t(channel - 1)];
    pending.bandPass = mask;
    pending.bandPassSet = true;
    pending.maskAfterBands = true;
}

// A mode file's bands in the file's own codes (gain 0.1 dB per step, Q in tenths), all 31,
// so that a file loaded and saved again comes out as it was; its EQ pass byte becomes the
// pass of the bank in force.
void DR43_MainWindow::applyAreaBands(int channel, const uint8_t* bands, int pass)
{
    if (WidgetTop_2* top = withEditors(channelTop(channel))) {
        // The information box goes once, to where the last band puts it.
        const InfoBoxHold hold(top->curve()->m_painting);
        top->curveConfig()->updateEQInfo1(bands, pass != 0);
        top->curveConfig()->setEQPass(pass);
        return;
    }
    AreaSlot& pending = m_areas[size_t(channel - 1)];
    // The band editors' pass switches are the ones the last mask report gave them.
    WidgetCurveConfig::updateEQInfo1Model(channel, bands, pending.bandPassSet ? pending.bandPass : 0);
    pending.eqPass = pass;
    (g_isDiscoMode ? pending.discoPass : pending.singPass) = pass;
    pending.bandsLoaded = true;
    pending.maskAfterBands = false;
}

void DR43_MainWindow::applyAreaCrossover(int channel, DR41ModeFilePFInfo* crossover)
{
    if (WidgetTop_2* top = withEditors(channelTop(channel))) {
        top->passWidget()->updateModuleInfo(crossover);
        return;
    }
    WidgetPass_2::updateModuleInfoModel(channel, crossover);
    m_areas[size_t(channel - 1)].crossoverLoaded = true;
}

void DR43_MainWindow::on_areaFreqTypeChanged(int index, int value)
{
    // Areas with editors take the signal themselves.
    if (index < 1 || index > ChannelCount || withEditors(channelTop(index)))
        return;
    WidgetPass_2::freqTypeChangedModel(index, value);
    m_areas[size_t(index - 1)].crossoverLoaded = true;
}

int DR43_MainWindow::channelEQPass(int channel) const
{
    // Editors never built have had no pass toggled: their remembered values are those the
    // loaded channel records gave them, else 0.
    if (WidgetTop_2* top = withEditors(channelTop(channel)))
        return top->curveConfig()->getEQPass();
    if (channel < 1 || channel > ChannelCount)
        return 0;
    const AreaSlot& pending = m_areas[size_t(channel - 1)];
    return g_isDiscoMode ? pending.discoPass : pending.singPass;
}

uint32_t DR43_MainWindow::channelPassMask(int channel) const
{
    if (WidgetTop_2* top = withEditors(channelTop(channel)))
        return top->curveConfig()->getPassData();
    // The band editors take the bits of the last mask report when built; bit 31 is set.
    const bool known = channel >= 1 && channel <= ChannelCount && m_areas[size_t(channel - 1)].bandPassSet;
    const uint32_t bits = known ? m_areas[size_t(channel - 1)].bandPass : 0;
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
