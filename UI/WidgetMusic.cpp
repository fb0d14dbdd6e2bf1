/*
 * Builds the music input page and turns its controls into register writes. The constructor lays
 * out the settings panel, then creates the pass widget, curve config and curve and hands them to
 * wireCurve. It connects m_passWidget's pass signal only after that. User actions (port click,
 * gain, high-pass slider, curve drag, slope) update the shown state and call sendWord at once. The
 * setters for unit values show their value without writing, and the combos are disconnected while
 * they are updated. get_Music_Data, readRecord and applyRecord move the same state into and out of
 * the music record block.
 */
#include "UI/WidgetMusic.h"

#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/InputPageRules.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PageRecords.h"
#include "UI/Model/RecordClamp.h"
#include "UI/RecordShow.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditHlFreq.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "VirtualDeviceModule/RegisterIds.h"

#include <QDebug>
#include <QResizeEvent>

#include <algorithm>

namespace {

// Port buttons use this one picture for both their on and off styles, so a button looks the same
// either way; the indicator over it carries the state.
const char kClickArea[] = "PushButtonSwitch {border-image:url(:/res/img/T450_PC/Click_on_tran.png);}";
const char kIndicatorOn[] = "PushButtonSwitch {border-image:url(:/res/img/T450_PC/21.png);}";
const char kIndicatorOff[] = "PushButtonSwitch {border-image:url(:/res/img/T450_PC/22.png);}";
const char kFrame[] = "Label{background:transparent;border: 1px solid #777B7B;}";
const char kReadoutStyle[] = "LineEditHLFreq{color:#FFFFFF;background-color:transparent;border:none;}";

} // namespace

WidgetMusic::WidgetMusic(QWidget* parent)
    : InputPage(parent)
{
    // The page has a fixed design geometry; the child positions below are in these coordinates.
    resize(1190, 680);
    move(140, 42);

    buildSettings();

    auto* pass = new WidgetPass_2(1, 1, this);
    pass->move(1025, 0);
    pass->hide();
    auto* config = new WidgetCurveConfig(1, 1, 31, this);
    config->move(18, 0);
    auto* curve = new WidgetCurve(1, this);
    curve->move(43, 340);
    wireCurve(pass, config, curve);
    addEditorBackdrop(QStringLiteral(":/res/img/T450_PC/Music_bak_img2.png"));
    // Dragging the high-pass point on the curve arrives here and goes through on_HPF_Value, so it
    // writes the register like the slider does.
    connect(m_passWidget, &WidgetPass_2::evt_H_L_PF_Data, this, &WidgetMusic::on_H_L_PF_Data);

    PageScaler::Rules rules;
    rules.align = PageScaler::Rules::FrequencyEdits;
    rules.styleCombos = rules.restyleCombos = false;
    recordChildren(rules);
    m_hpfReadout->setEnabled(false);
}

void WidgetMusic::buildSettings()
{
    auto* back = new Label(this);
    Label::init(back, QString(), 766, -2, 302, 326,
        QStringLiteral(
            "Label{background:transparent;border-image:url(:/res/img/T450_PC/Music_back_img6.png);}"));
    auto* frame1 = new Label(this);
    Label::init(frame1, QString(), 777, 30, 274, 267, QLatin1String(kFrame));
    auto* frame2 = new Label(this);
    Label::init(frame2, QString(), 777, 168, 274, 66, QLatin1String(kFrame));

    const QString captionStyle = globalStyle(QStringLiteral("WidgetNQGFLabel"));
    const int captionY[4] = { 40, 124, 176, 250 };
    const char* const captionText[4] = { "音乐输入口 :", "音乐输入增益 :", "音乐高通 :", "滤波器斜率 :" };
    for (int i = 0; i < 4; ++i) {
        m_captions[static_cast<size_t>(i)] = new Label(this);
        Label::init(m_captions[static_cast<size_t>(i)], tr(captionText[i]), 782, captionY[i], 130, 22, captionStyle);
    }

    // Port buttons in two rows of two; the indicator over the left part, the name over the right.
    const char* const portText[4] = { " 1", " 2", " 蓝牙", " 光纤" };
    for (int i = 0; i < 4; ++i) {
        // Two per row: button 3 lands at x = 800 + 120 = 920, y = 70 + 28 = 98.
        const int x = 800 + 120 * (i % 2);
        const int y = 70 + 28 * (i / 2);
        auto* button = new PushButtonSwitch(this);
        // Every port button and indicator carries the same register info; which port was chosen
        // comes from the button's index, not from this info.
        PushButtonSwitch::init(button, QString(), x, y, 78, 16, QLatin1String(kClickArea), QLatin1String(kClickArea),
            1, 0, SwitchParamInfo { 0, RegisterId::MusicInputPort, 5 });
        connect(button, &QAbstractButton::clicked, this, &WidgetMusic::on_deal_radbtnpress);
        m_portButtons[static_cast<size_t>(i)] = button;

        auto* indicator = new PushButtonSwitch(this);
        PushButtonSwitch::init(indicator, QString(), x, y - 1, 18, 18, QLatin1String(kIndicatorOn),
            QLatin1String(kIndicatorOff), 1, 0, SwitchParamInfo { 0, RegisterId::MusicInputPort, 5 });
        // Clicks pass through the indicator to the 78-pixel-wide button underneath it.
        indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Only a picture of the port's state: the button under it is the one stop.
        indicator->setFocusPolicy(Qt::NoFocus);
        m_portIndicators[static_cast<size_t>(i)] = indicator;

        auto* label = new Label(this);
        Label::init(label, tr(portText[i]), x + 20, y, 58, 16, captionStyle);
        // The name covers x + 20 to x + 78, inside the button, so clicks on the name reach the
        // button too.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_portLabels[static_cast<size_t>(i)] = label;
    }
    m_portLabels[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Port 0 starts selected, matching m_port's default of 0, and no write is sent for it.
    m_portButtons[0]->setValue(1);
    m_portIndicators[0]->setOnStyle();

    const QString comboStyle = globalStyle(QStringLiteral("QComboBoxUniversal3"));
    m_gainCombo = new Combobox(this);
    Combobox::init(m_gainCombo, QString(), 950, 122, 80, 26, QString(),
        QStringList { "    0dB", "    3dB", "    6dB" });
    m_gainCombo->setDesignStyle(comboStyle);
    // Old-style string connection; the disconnect and reconnect in setMusic_Input_Gain must name
    // the same signal and slot text, or the update there would write back to the unit.
    connect(m_gainCombo, SIGNAL(evt_indexChanged(int)), this, SLOT(on_high_Music_Input_Gain(int)));

    ValueAttributes hpf;
    hpf.unit = QStringLiteral("Hz");
    hpf.maximum = InputRules::MusicHpfMax;
    hpf.minimum = 0;
    hpf.defaultValue = 0;
    hpf.step = 1;
    hpf.decimals = 1;
    hpf.factor = 1;
    // Position 0 is shown as "OFF" rather than a frequency.
    hpf.minText = QStringLiteral("OFF");
    m_hpfReadout = new LineEditHLFreq(this);
    LineEditHLFreq::init(m_hpfReadout, 985, 176, 56, 22, QLatin1String(kReadoutStyle), hpf);
    m_hpfReadout->setReadOnly(true);
    m_hpfReadout->setFocusPolicy(Qt::NoFocus);
    m_hpfReadout->m_handleInput = false;
    m_hpfReadout->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hpfSlider = new Slider(this);
    // Slider and read-out share the same range attributes, so a position from one is valid on the
    // other.
    Slider::init(m_hpfSlider, 800, 204, 189, 22, sliderStyle("Music_HPF_slider1.png", "261.png", 18), hpf,
        QStringLiteral(" "));
    m_hpfSlider->setOrientation(Qt::Horizontal);
    // With a page step of 0, a click on the groove does not move the handle.
    m_hpfSlider->setPageStep(0);
    connect(m_hpfSlider, &Slider::evt_valueChanged, this, &WidgetMusic::on_HPF_Value);

    m_slopeCombo = new Combobox(this);
    Combobox::init(m_slopeCombo, QString(), 950, 248, 80, 26, QString(), QStringList { "  12dB", "  24dB" });
    m_slopeCombo->setDesignStyle(comboStyle);
    // Index 0 is set before the slot is connected, so this starting value is not sent.
    m_slopeCombo->updateCurrentIndex(0);
    connect(m_slopeCombo, SIGNAL(evt_indexChanged(int)), this, SLOT(on_highDBChanged(int)));
}

void WidgetMusic::on_deal_radbtnpress()
{
    qDebug() << " WidgetMusic::on_deal_radbtnpress()";
    // The clicked button is found by identity among the four port buttons.
    const auto it = std::find(m_portButtons.begin(), m_portButtons.end(), sender());
    // A direct call has no port button as sender: nothing to choose.
    if (it == m_portButtons.end())
        return;
    // The array index is the port number: the third button gives 2.
    const int clicked = static_cast<int>(it - m_portButtons.begin());
    showPort(clicked);
    // Sends m_port, which showPort has just set to the clicked index.
    sendWord(RegisterId::MusicInputPort, m_port);
}

void WidgetMusic::showPort(int port)
{
    // Exactly one port ends up in the on style. For a port outside 0..3 all four go off, yet the
    // value is still stored, so callers check the range first.
    for (int i = 0; i < static_cast<int>(m_portButtons.size()); ++i) {
        const bool on = i == port;
        if (on) {
            m_portButtons[static_cast<size_t>(i)]->setOnStyle();
            m_portIndicators[static_cast<size_t>(i)]->setOnStyle();
        } else {
            m_portButtons[static_cast<size_t>(i)]->setOffStyle();
            m_portIndicators[static_cast<size_t>(i)]->setOffStyle();
        }
    }
    m_port = port;
}

void WidgetMusic::on_high_Music_Input_Gain(int index)
{
    qDebug() << "  WidgetMusic::on_high_Music_Input_Gain  num:" << index;
    // The combo index goes out unchanged: 0, 1 and 2 for 0, 3 and 6 dB.
    sendWord(RegisterId::MusicInputGain, index);
    qDebug() << "WidgetMusic 音乐输入增益: " << index;
}

void WidgetMusic::showHighPass(int p)
{
    // The slider and curve take the read-out's value rather than p, so all three show what the
    // read-out accepted.
    m_hpfReadout->on_updateUi(static_cast<float>(p));
    m_hpfSlider->on_updateUi(m_hpfReadout->getValue());
    m_passWidget->on_HzChanged_1(InputRules::crossoverHz(m_hpfReadout->getFreq()));
}

void WidgetMusic::on_HPF_Value(float value)
{
    // Same display path as showHighPass, with a register write added between the slider update and
    // the curve update.
    const int p = InputRules::sliderPosition(value);
    m_hpfReadout->on_updateUi(static_cast<float>(p));
    m_hpfSlider->on_updateUi(m_hpfReadout->getValue());
    sendWord(InputRules::Id::MusicHighPass, InputRules::sentPosition(m_hpfReadout->getValue()));
    m_passWidget->on_HzChanged_1(InputRules::crossoverHz(m_hpfReadout->getFreq()));
}

void WidgetMusic::on_H_L_PF_Data(bool isHighPass, float Hz)
{
    Q_UNUSED(isHighPass)
    on_HPF_Value(static_cast<float>(InputRules::hzToPosition(Hz)));
}

void WidgetMusic::on_highDBChanged(int index)
{
    // Index 0 gives slope 0 and type 4, and the pass widget gets 1. Index 1 gives slope 1 and type
    // 6, and the pass widget gets 3. Any other index keeps the previous pair but still resends it.
    if (index == 0) {
        m_slope = 0;
        m_filterType = 4;
    } else if (index == 1) {
        m_slope = 1;
        m_filterType = 6;
    }
    m_passWidget->on_highDBChanged(m_filterType - 3, false);
    sendWord(InputRules::Id::MusicHighPassSlope, m_slope);
    qDebug() << "WidgetMusic on_highDBChanged " << m_slope;
}

void WidgetMusic::setMusic_OutIn_Prot(int port)
{
    qDebug() << "setMusic_OutIn_Prot :" << port;
    // The unsigned cast rejects negative ports too: -1 becomes a huge value and fails the test.
    if (static_cast<unsigned>(port) > 3u) {
        qDebug() << "setMusic_OutIn_Prot Data Over and Return------:" << port;
        return;
    }
    showPort(port);
}

void WidgetMusic::setMusic_Input_Gain(int index)
{
    disconnect(m_gainCombo, SIGNAL(evt_indexChanged(int)), this, SLOT(on_high_Music_Input_Gain(int)));
    // The unit's index is clamped to the combo's item count before it is shown.
    m_gainCombo->updateCurrentIndex(RecordClamp("music input gain").index("gain", index, m_gainCombo->count()));
    connect(m_gainCombo, SIGNAL(evt_indexChanged(int)), this, SLOT(on_high_Music_Input_Gain(int)));
}

void WidgetMusic::set_Music_Data(const void* record)
{
    if (!record)
        return;
    // Decodes exactly ParamsConfig_Music::Size bytes from the pointer, so the caller must supply
    // at least that many; applyRecord checks the length against PageRecords::MusicSize first.
    const ParamsConfig_Music r = ParamsConfig_Music::decode(RecordView(record, ParamsConfig_Music::Size));
    RecordClamp clamp("music record");

    // The two mode values go out as signals for other parts of the window; this page keeps
    // neither.
    emit evt_work_Select(r.Mode_Sing_Disco);
    emit evt_work_mode(r.Mode_Auto_Manual);

    disconnect(m_slopeCombo, SIGNAL(evt_indexChanged(int)), this, SLOT(on_highDBChanged(int)));
    // The combo stays disconnected while the slope is shown, so showing the unit's slope sends no
    // write.
    const int slope = clamp.index("slope", r.nMusicHPFSlope, m_slopeCombo->count());
    m_slopeCombo->updateCurrentIndex(slope);
    // Maps slope 0 to 1, slope 1 to 3 and anything else to 0; for 0 and 1 this equals m_filterType
    // - 3, as on_highDBChanged passes.
    const int slopeIndex = slope == 0 ? 1 : slope == 1 ? 3 : 0;
    m_passWidget->on_highDBChanged(slopeIndex, false);
    // m_slope and m_filterType change only for the two known slopes; for any other value they keep
    // the previous pair.
    if (slope == 0 || slope == 1) {
        m_slope = slope;
        m_filterType = m_slope == 0 ? 4 : 6;
    }
    connect(m_slopeCombo, SIGNAL(evt_indexChanged(int)), this, SLOT(on_highDBChanged(int)));

    resetPassDisplay();
    // The recorded position is clamped into the slider's range before it is shown.
    showHighPass(int(RecordShow::inSliderRange(clamp, "high-pass", m_hpfSlider, float(r.nMusicHPF))));
    // Seven equaliser bands plus the stored pass value go to the curve.
    applyBands(r.nMusicEQ, 7, r.nMusicPEQPass);
    selectBandOneLater();
}

ParamsConfig_Music WidgetMusic::get_Music_Data() const
{
    ParamsConfig_Music r {};
    // Both modes come from the window's global flags, not from the last record applied.
    r.Mode_Auto_Manual = g_isManualMode ? 1 : 0;
    r.Mode_Sing_Disco = g_isDiscoMode ? 1 : 0;
    qDebug() << " Mode_Auto_Manual----" << (g_isManualMode ? "true" : "false");
    qDebug() << " Mode_Sing_Disco++++++" << (g_isDiscoMode ? "true" : "false");
    r.nMusicPEQPass = static_cast<int16_t>(m_curveConfig->getSingEQPass());
    // Stores the read-out's slider position, not the frequency in Hz.
    r.nMusicHPF = static_cast<int16_t>(m_hpfReadout->getValue());
    // The slope field holds the combo index (0 or 1), not m_filterType.
    r.nMusicHPFSlope = static_cast<int16_t>(m_slope);
    collectBands(r.nMusicEQ, 7);
    return r;
}

void WidgetMusic::setLanguage(int lang)
{
    // Port labels 0 and 1 (" 1", " 2") read the same in both languages and are not relabelled.
    relabel(lang,
        { { m_captions[0], QT_TR_NOOP("音乐输入口 :"), QT_TR_NOOP("Music Port :") },
            { m_captions[1], QT_TR_NOOP("音乐输入增益 :"), QT_TR_NOOP("Music Gain :") },
            { m_portLabels[2], QT_TR_NOOP(" 蓝牙"), QT_TR_NOOP(" BT") },
            { m_portLabels[3], QT_TR_NOOP(" 光纤"), QT_TR_NOOP(" OPT") },
            { m_captions[2], QT_TR_NOOP("音乐高通 :"), QT_TR_NOOP("Music HPF :") },
            { m_captions[3], QT_TR_NOOP("滤波器斜率 :"), QT_TR_NOOP("LHP :") } });
}

void WidgetMusic::refreshPEQView()
{
    showBandOneInfo(m_portLabels[0]);
}

bool WidgetMusic::readRecord(int block, uint8_t* record, int size)
{
    // Only the music block is served; any other block returns false untouched.
    if (block != PageRecordTransfer::MusicBlock)
        return false;
    return copyRecord(get_Music_Data(), record, size);
}

bool WidgetMusic::applyRecord(int block, const uint8_t* record, int length)
{
    if (block != PageRecordTransfer::MusicBlock)
        return false;
    // A record shorter than MusicSize is not applied, yet the block is still reported as handled.
    if (length >= PageRecords::MusicSize)
        set_Music_Data(record);
    return true;
}
