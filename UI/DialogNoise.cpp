/*
 * Builds the noise dialog: a caption, a text switch for the noise gate, a hint and a failure
 * label. The switch is started from the given state. Each change emits the switch's value through
 * evt_noiseEnable and shows the hint only while that value is nonzero. on_noiseAutoClick only
 * forwards evt_noiseAuto. The failure label starts hidden and is reached by callers through
 * failureLabel.
 */
#include "UI/DialogNoise.h"

#include "UI/Kit/GlobalStyle.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButtonSwitch.h"

DialogNoise::DialogNoise(int state, QWidget* parent)
    : Dialog(parent)
{
    resize(312, 140);
    initTitleBar();
    setTitle(tr(" 噪声门阈值"));

    // Texts get the room their longer language needs: the caption ends where the switch
    // begins, the two notes run across the dialog.
    m_captionLabel = new Label(this);
    Label::init(m_captionLabel, tr("静噪功能："), 20, 55, 72, 17, globalStyle(QStringLiteral("WidgetDlgLabelText")));

    m_switch = new PushButtonSwitchText(this);
    SwitchParamInfo info;
    // Any nonzero state counts as on, so the switch starts in state 1 or 0.
    info.state = state != 0 ? 1 : 0;
    info.id = 0;
    info.kind = 2;
    PushButtonSwitchText::init(m_switch, tr("  关"), tr("开  "), 92, 55, 44, 17,
        globalStyle(QStringLiteral("WidgetDlgNoise_ON")), globalStyle(QStringLiteral("WidgetDlgNoise_OFF")), 3, 0,
        info);
    connect(m_switch, &PushButtonSwitchText::evt_valueChanged, this, &DialogNoise::on_noiseEnableClick);

    m_hintLabel = new Label(this);
    Label::init(
        m_hintLabel, tr("请将主机音量调到最小"), 20, 88, 280, 17, globalStyle(QStringLiteral("WidgetDlgTextWarn")));
    m_failureLabel = new Label(this);
    Label::init(m_failureLabel, tr("噪声检测失败"), 20, 110, 280, 17, globalStyle(QStringLiteral("WidgetDlgTextWarn")));

    m_failureLabel->hide();
    // Matches the rule on_noiseEnableClick applies later, so the hint shows from the start when
    // the gate opens on.
    m_hintLabel->setVisible(state != 0);
}

void DialogNoise::on_noiseEnableClick()
{
    const int value = m_switch->getValue();
    m_hintLabel->setVisible(value != 0);
    emit evt_noiseEnable(value);
}

void DialogNoise::on_noiseAutoClick()
{
    emit evt_noiseAuto();
}
