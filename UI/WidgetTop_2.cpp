/*
 * Builds one channel's equaliser area either at once or on first demand. Each editor accessor goes
 * through ensureEditors, which emits evt_editorsNeeded, builds the editors itself if no receiver
 * did during the emit, and replays a show that came earlier. showEvent resyncs existing editors or
 * records that a sync is owed. connectEditors wires the three editors to each other and to this
 * widget's signals, so editor requests leave through this widget.
 */
#include "UI/WidgetTop_2.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/SheetPolish.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/WidgetBalanceShow.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/SwitchSheet.h"

#include <QPainter>
#include <QShowEvent>

#include <initializer_list>

WidgetTop_2::WidgetTop_2(int paramBase, int channel, int bandCount, QWidget* parent, Editors editors)
    : Widget(parent)
    , m_channel(channel)
    , m_paramBase(paramBase)
    , m_bandCount(bandCount)
{
    // A flat colour is painted here; any other sheet is set before the children exist
    // (set afterwards it would restyle all of them).
    const QString sheet = globalStyle(QStringLiteral("WidgetNQGFMain"));
    // When SwitchSheet yields a valid flat colour, the sheet is not applied and paintEvent fills
    // with that colour instead.
    m_flatBackground = SwitchSheet::flatBackground(sheet, QStringLiteral("WidgetTop_2"));
    if (!m_flatBackground.isValid())
        setStyleSheet(sheet);
    // The channel's curve data must exist before any editor is built.
    CurveDataManager::getInstance()->addCurveData(channel);

    // Built here, the editors are placed at design coordinates with no proportional pass;
    // buildEditors adds that pass for later builds.
    if (editors == Editors::Now)
        makeEditors();

    // A view mode of this program: its id and kind are carried, never sent.
    m_eqModeSwitch = new PushButtonSwitchText(this);
    SwitchParamInfo info;
    info.state = 0;
    // Parameter ids step from paramBase: the crossover editor takes +5, this switch +6 and the
    // band editor +8.
    info.id = static_cast<uint16_t>(paramBase + 6);
    info.kind = 2;
    PushButtonSwitchText::init(m_eqModeSwitch, tr("参数\n均衡"), tr("图示\n均衡"), 11, 187, 37, 36,
        globalStyle(QStringLiteral("WidgetTopCurve_ON")), globalStyle(QStringLiteral("WidgetTopCurve_OFF")), 1, 0,
        info);
    // The switch flips itself on its own click first, so the slot reads the new state.
    connect(m_eqModeSwitch, &QPushButton::clicked, this, &WidgetTop_2::on_balanceClicked);

    resize(DesignWidth, DesignHeight);

    // The chart and the divider share one place; setBalance shows exactly one of them, and both
    // stay hidden until it is first called.
    m_balanceShow = new WidgetBalanceShow(this);
    m_balanceShow->move(48, 192);
    m_balanceShow->hide();

    // The divider takes the chart's place in the parametric view.
    m_balanceLine = new Label(this);
    Label::init(m_balanceLine, QString(), 48, 192, 961, 26, globalStyle(QStringLiteral("WidgetTopBalanceLine")));

    m_eqModeSwitch->hide();
    m_balanceLine->hide();
}

// Does nothing once built. Otherwise each new editor records the design size and its children's
// ratios, and when the area is not 1200 by 404 it moves to the proportional geometry for the
// current size.
void WidgetTop_2::buildEditors()
{
    if (m_curveConfig)
        return;
    makeEditors();
    // Built after the area took its size: at their design place, in proportion.
    for (Widget* editor : std::initializer_list<Widget*> { m_passWidget, m_curveConfig, m_curve }) {
        RadioUSerData::record(editor, DesignWidth, DesignHeight);
        editor->initChildRatios();
        if (size() != QSize(DesignWidth, DesignHeight))
            editor->setGeometry(proportionalGeometry(*RadioUSerData::of(editor), width(), height()));
    }
}

void WidgetTop_2::reloadIfShownBefore()
{
    // Acts once, since the flag is cleared before the sync; nothing happens while the editors are
    // missing or if the area was never shown unbuilt.
    if (!m_curveConfig || !m_syncWhenBuilt)
        return;
    m_syncWhenBuilt = false;
    syncEditors();
}

void WidgetTop_2::makeEditors()
{
    // The three editors are kept hidden: each is polished if it is ever shown.
    m_passWidget = new WidgetPass_2(m_paramBase + 5, m_channel, this);
    m_passWidget->move(1025, 0);

    // Never shown: its band editors are built when first asked for.
    m_curveConfig
        = new WidgetCurveConfig(m_paramBase + 8, m_channel, m_bandCount, this, WidgetCurveConfig::Bands::OnFirstUse);
    SheetPolish::polishWhenShown(m_curveConfig);
    m_curveConfig->move(10, 227);

    // The crossover edits follow the band edits in the channel's focus group.
    UIFocusGroups::getInstance()->appendToFocusGroup(m_channel, m_passWidget->getFocusWidgets());

    m_curve = new WidgetCurve(m_channel, this);
    SheetPolish::polishWhenShown(m_curve);
    m_curve->move(13, 10);

    // The wiring needs all three editors, so it runs after the last one is created.
    connectEditors();

    m_passWidget->hide();
    m_curveConfig->hide();
    m_curve->hide();
}

void WidgetTop_2::ensureEditors()
{
    if (m_curveConfig)
        return;
    // A directly connected receiver may call buildEditors during the emit; the check that follows
    // sees this and skips the fallback build and replay.
    emit evt_editorsNeeded(m_channel);
    if (!m_curveConfig) {
        buildEditors();
        reloadIfShownBefore();
    }
}

WidgetPass_2* WidgetTop_2::passWidget()
{
    // The accessors never return null: asking for any one builds all three when they are missing.
    ensureEditors();
    return m_passWidget;
}

WidgetCurveConfig* WidgetTop_2::curveConfig()
{
    ensureEditors();
    return m_curveConfig;
}

WidgetCurve* WidgetTop_2::curve()
{
    ensureEditors();
    return m_curve;
}

void WidgetTop_2::connectEditors()
{
    // Data and system requests from both editors are re-emitted as this widget's own signals.
    connect(m_curveConfig, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);
    connect(m_curveConfig, &WidgetCurveConfig::evt_ShowLoadingDialog, this, &WidgetTop_2::evt_ShowLoadingDialog);
    connect(m_passWidget, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);
    connect(m_curveConfig, &Widget::evt_systemFunc, this, &Widget::evt_systemFunc);
    connect(m_passWidget, &Widget::evt_systemFunc, this, &Widget::evt_systemFunc);

    // Both editors draw on the curve, and the curve's edits and EQ button clicks flow back to the
    // band and crossover editors.
    connect(m_passWidget, &WidgetPass_2::evt_drawOnPainting, m_curve, &WidgetCurve::on_drawOnPainting);
    connect(m_curveConfig, &WidgetCurveConfig::evt_drawOnPainting, m_curve, &WidgetCurve::on_drawOnPainting);

    connect(m_curve, &WidgetCurve::evt_CurveChanged, m_curveConfig, &WidgetCurveConfig::on_CurveChanged);
    connect(m_curve, &WidgetCurve::evt_EQButtonClick, m_curveConfig, &WidgetCurveConfig::on_EQButtonClick);
    connect(m_curve, &WidgetCurve::evt_CurvePFChanged, m_passWidget, &WidgetPass_2::on_CurvePFChanged);
    connect(m_curve, &WidgetCurve::evt_EQButtonClick, m_passWidget, &WidgetPass_2::on_EQButtonClick);

    connect(m_curveConfig, &WidgetCurveConfig::evt_ConfigChanged, m_curve, &WidgetCurve::evt_ConfigChanged);
    connect(m_curveConfig, &WidgetCurveConfig::evt_bandsReloading, m_curve, &WidgetCurve::evt_bandsReloading);
    connect(m_curveConfig, &WidgetCurveConfig::evt_ConfigLightChanged, m_curve, &WidgetCurve::evt_ConfigLightChanged);
    connect(m_curveConfig, &WidgetCurveConfig::evt_PEQPASSChanged, m_curve, &WidgetCurve::evt_PEQPASSChanged);
    connect(m_passWidget, &WidgetPass_2::evt_ConfigPFChanged, m_curve, &WidgetCurve::evt_ConfigPFChanged);
    connect(m_passWidget, &WidgetPass_2::evt_ConfigLightChanged, m_curve, &WidgetCurve::evt_ConfigLightChanged);

    // If emitted before the editors exist, this signal reaches no editor.
    connect(this, &WidgetTop_2::evt_freqTypeChanged, m_passWidget, &WidgetPass_2::on_freqTypeChanged);
}

void WidgetTop_2::on_balanceClicked()
{
    // Only reports the new switch state; nothing here applies the view until setBalance is called.
    emit evt_balanceClicked(m_eqModeSwitch->getValue() != 0);
}

void WidgetTop_2::setBalance(bool flag)
{
    m_eqModeSwitch->setValue(flag ? 1 : 0);
    // Unbuilt editors are skipped rather than built, unlike setInputAndOutput and updatePassData.
    if (m_curveConfig) {
        m_curve->m_painting->setBalance(flag);
        m_curveConfig->setBalance(flag);
    }
    m_balanceShow->setVisible(flag);
    m_balanceLine->setVisible(!flag);
}

void WidgetTop_2::setInputAndOutput(bool flag)
{
    // Goes through curveConfig(), so this call builds the editors if they are missing.
    curveConfig()->setInputAndOutput(flag);
}

void WidgetTop_2::updatePassData(uint32_t iValue)
{
    curveConfig()->setPassData(iValue);
}

void WidgetTop_2::paintEvent(QPaintEvent* event)
{
    // Without a flat colour, the style sheet set in the constructor paints through Widget.
    if (!m_flatBackground.isValid()) {
        Widget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), m_flatBackground);
}

void WidgetTop_2::showEvent(QShowEvent* event)
{
    Widget::showEvent(event);
    // Every show reloads existing editors from their data; an unbuilt area only records that the
    // reload is owed and tells the host.
    if (m_curveConfig) {
        syncEditors();
        return;
    }
    m_syncWhenBuilt = true;
    emit evt_shownBeforeEditors(m_channel);
}

void WidgetTop_2::syncEditors()
{
    // Band editor first, then crossover editor; both must already exist.
    m_curveConfig->syncWidgetData();
    m_passWidget->syncWidgetData();
}
