/*
 * Builds the bridge dialog: a warning line, then four captioned switches for the channel pairs,
 * each switch started from g_bridgeData. A change on any switch goes through its own slot into
 * pairChanged. pairChanged refuses a pair whose two channels have different frequency types, turns
 * off any other pair that is on, and keeps m_pairFlags equal to the switches. Callers read the
 * result through pairFlag and pairSwitch, since nothing here writes g_bridgeData back. init only
 * sets the size, title strip and title after construction.
 */
#include "UI/DialogBridge.h"

#include "UI/Curve/CurveGlobals.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/BridgeData.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "config/GlobalXMLConfiguration.h"

namespace {

// Fills the three placeholders of the shared "QLabelUniversal" template with the font size, colour
// and weight that the XML configuration gives the named widget. Returns an empty style when there
// is no template.
QString labelStyle(const QString& widgetName)
{
    const UIWidgetAttributes attr = GlobalXMLConfiguration::GetUIWidgetAttributes(widgetName);
    const QString tmpl = globalStyle(QStringLiteral("QLabelUniversal"));
    if (tmpl.isEmpty())
        return QString();
    return tmpl.arg(attr.qss.value(QStringLiteral("fontSize")), attr.qss.value(QStringLiteral("color")),
        attr.qss.value(QStringLiteral("fontWeight")));
}

// Four pairs 150 apart, each a switch and its label, wide enough for the English text.
const int kPairSwitchX[4] = { 8, 158, 308, 458 };
// Each caption starts 25 px right of its switch and is 122 px wide. Pair 0's caption therefore
// spans x 33..155 and stops 3 px before pair 1's switch at 158.
const int kPairLabelOffset = 25;
const int kPairLabelWidth = 122;

} // namespace

DialogBridge::DialogBridge(QWidget* parent)
    : Dialog(parent)
{
    const QString styleA = labelStyle(QStringLiteral("DialogBridgeLabel"));
    const QString styleB = labelStyle(QStringLiteral("DialogBridgeLabel1"));

    auto* warning = new Label(this);
    Label::init(warning, tr("使用桥接功能将清除已有 \"联调设置\""), 196, 48, 350, 20, styleB);

    const QString pairTexts[4] = { tr("CH1与CH2桥接"), tr("CH3与CH4桥接"), tr("CH5与CH6桥接"), tr("CH7与CH8桥接") };
    for (int k = 0; k < 4; ++k) {
        auto* label = new Label(this);
        Label::init(label, pairTexts[k], kPairSwitchX[k] + kPairLabelOffset, 106, kPairLabelWidth, 20, styleA);
    }

    for (int k = 0; k < 4; ++k) {
        // The flag copies the stored value unchanged, while the switch state is folded to 1 or 0.
        // The first change on that switch replaces the flag with the switch's own value.
        m_pairFlags[k] = g_bridgeData.pair[k];
        auto* button = new PushButtonSwitch(this);
        SwitchParamInfo info;
        info.state = g_bridgeData.pair[k] != 0 ? 1 : 0;
        info.id = 40;
        info.kind = 2;
        PushButtonSwitch::init(button, QString(), kPairSwitchX[k], 107, 20, 20,
            globalStyle(QStringLiteral("WidgetDlgBridgeLink_ON")),
            globalStyle(QStringLiteral("WidgetDlgBridgeLink_OFF")), 1, 0, info);
        m_pairSwitches[k] = button;
    }
    connect(m_pairSwitches[0], &PushButtonSwitch::evt_valueChanged, this, &DialogBridge::on_Ch1SwitchChanged);
    connect(m_pairSwitches[1], &PushButtonSwitch::evt_valueChanged, this, &DialogBridge::on_Ch3SwitchChanged);
    connect(m_pairSwitches[2], &PushButtonSwitch::evt_valueChanged, this, &DialogBridge::on_Ch5SwitchChanged);
    connect(m_pairSwitches[3], &PushButtonSwitch::evt_valueChanged, this, &DialogBridge::on_Ch7SwitchChanged);
}

void DialogBridge::init(QString title, int x, int y, int w, int h)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    resize(w, h);
    initTitleBar();
    setTitle(title);
}

int DialogBridge::pairFlag(int pair) const
{
    return pair >= 0 && pair < 4 ? m_pairFlags[pair] : 0;
}

PushButtonSwitch* DialogBridge::pairSwitch(int pair) const
{
    return pair >= 0 && pair < 4 ? m_pairSwitches[pair] : nullptr;
}

void DialogBridge::on_Ch1SwitchChanged()
{
    pairChanged(0);
}

void DialogBridge::on_Ch3SwitchChanged()
{
    pairChanged(1);
}

void DialogBridge::on_Ch5SwitchChanged()
{
    pairChanged(2);
}

void DialogBridge::on_Ch7SwitchChanged()
{
    pairChanged(3);
}

void DialogBridge::pairChanged(int pair)
{
    // Pair k joins channels 2k+1 and 2k+2, so pair 2 is CH5 with CH6. A refused pair ends with
    // flag 0 and returns at the next test.
    PushButtonSwitch* button = m_pairSwitches[pair];
    // A pair whose channels differ in type cannot be bridged.
    if (channelFreqType(2 * pair + 1) != channelFreqType(2 * pair + 2))
        button->setValue(0);
    m_pairFlags[pair] = button->getValue();
    // Example: pair 0 is on and pair 2 has just been switched on. The loop clicks switch 0, whose
    // slot runs pairChanged(0), records 0 there and returns early.
    if (m_pairFlags[pair] == 0)
        return;
    // At most one pair on: clicking another pair that is on turns it off through its slot.
    for (int k = 0; k < 4; ++k)
        if (k != pair && m_pairFlags[k] != 0)
            m_pairSwitches[k]->click();
}
