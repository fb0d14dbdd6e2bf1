/*
 * Builds the echo and reverb page from the kControls table: each control gets a caption, a slider
 * wired to its own slot and a read-only box whose kind depends on the value shown. Controls sit in
 * three columns at x 374, 601 and 828, one 52 px row each, over striped backgrounds drawn to
 * match. Four phase switches sit beside the level sliders. The page also holds the equaliser panel
 * and curve of curve channel 3 and a hidden pass widget whose filter data comes back through
 * on_H_L_PF_Data. Echo and reverb records move in and out through readRecord and applyRecord.
 */
#include "UI/WidgetEffect.h"

#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/InputPageRules.h"
#include "UI/Model/PageRecords.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditHlFreq.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/LineEditPEQFreq.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

#include <QDebug>
#include <QResizeEvent>

namespace {

enum class BoxKind { Number, HighPass, LowPass, Steps };

struct ControlDef
{
    const char* zh;
    const char* en;
    int x0;
    int row;
    float minimum;
    float maximum;
    float start;
    BoxKind box;
    bool level; // 189 px slider, 138 px handle, phase switch beside it
};

// Indexed by Control, so the rows must follow the enum and buildControl's slot list. A row's y is
// 8 + 52·row; e.g. EchoLpf (row 3) has its caption at y 164 and its slider at 192.
const ControlDef kControls[WidgetEffect::ControlCount] = {
    { "回声效果音量 :", "ECHO Level :", 374, 0, 0, 100, 0, BoxKind::Number, true },
    { "回声直达声音量 :", "ECHO Direct :", 374, 1, 0, 100, 0, BoxKind::Number, true },
    { "回声高通 :", "ECHO HPF :", 374, 2, 0, 205, 0, BoxKind::HighPass, false },
    { "回声低通 :", "ECHO LPF :", 374, 3, 297, 361, 20600, BoxKind::LowPass, false },
    { "回声预延时 :", "ECHO PER Delay :", 374, 4, 0, 125, 0, BoxKind::Steps, false },
    { "回声延时时间 :", "ECHO Delay Time :", 374, 5, 0, 250, 0, BoxKind::Steps, false },
    { "回声重复比率 :", "ECHO Repeat :", 601, 0, 0, 90, 0, BoxKind::Number, false },
    { "回声右通道预延时 :", "ECHO R CH PER Delay :", 601, 1, 0, 50, 0, BoxKind::Number, false },
    { "回声右通道延时 :", "ECHO R CH Delay :", 601, 2, -50, 50, -50, BoxKind::Number, false },
    { "混响效果音量 :", "Reverb Level :", 828, 0, 0, 100, 0, BoxKind::Number, true },
    { "混响直达声音量 :", "Reverb Direct :", 828, 1, 0, 100, 0, BoxKind::Number, true },
    { "混响高通 :", "Reverb HPF :", 828, 2, 1, 205, 0, BoxKind::HighPass, false },
    { "混响低通 :", "Reverb LPF :", 828, 3, 297, 361, 20600, BoxKind::LowPass, false },
    { "混响预延时 :", "Reverb PER Delay :", 828, 4, 0, 100, 0, BoxKind::Steps, false },
    { "混响时间 :", "Reverb Time :", 828, 5, 0, 80, 0, BoxKind::Steps, false },
};

const char kPhaseOff[] = "PushButtonSwitch {border-image:url(:/res/img/T450_PC/Phase_add.png);}"
                         "PushButtonSwitch:disabled{border-image:url(:/res/img/T450_PC/Phase_add_dis.png);}";
const char kPhaseOn[] = "PushButtonSwitch {border-image:url(:/res/img/T450_PC/Phase_sub.png);}"
                        "PushButtonSwitch:disabled{border-image:url(:/res/img/T450_PC/Phase_sub_dis.png);}";

} // namespace

WidgetEffect::WidgetEffect(QWidget* parent)
    : InputPage(parent)
{
    resize(1190, 680);
    move(140, 42);
    buildDecoration();

    // The pass widget is built but hidden; it still feeds high- and low-pass values to the page
    // through the connection below.
    auto* pass = new WidgetPass_2(3, 3, this);
    pass->move(1025, 0);
    pass->hide();
    auto* config = new WidgetCurveConfig(1, 3, 31, this);
    config->move(18, 0);
    auto* curve = new WidgetCurve(3, this);
    curve->move(43, 340);
    wireCurve(pass, config, curve);
    addEditorBackdrop(QStringLiteral(":/res/img/T450_PC/Music_bak_img2.png"));
    connect(m_passWidget, &WidgetPass_2::evt_H_L_PF_Data, this, &WidgetEffect::on_H_L_PF_Data);

    buildPhaseSwitches();
    for (int c = 0; c < ControlCount; ++c)
        buildControl(c);

    // Children are recorded for scaling only once all of them are built; sliders and low-pass
    // boxes get extra rules, and combo boxes are neither scaled nor restyled.
    PageScaler::Rules rules;
    rules.extra = { { "QSlider", PageScaler::Sliders }, { "LineEditPQEFreq", PageScaler::Edits } };
    rules.restyleCombos = rules.scaleCombos = false;
    recordChildren(rules);
}

void WidgetEffect::buildDecoration()
{
    auto* back = new Label(this);
    Label::init(back, QString(), 366, -2, 700, 326,
        QStringLiteral("Label{background:transparent;border-image:url(:/res/img/T450_PC/Effect_back_img2.png);;}"));
    // Each control row spans two 26 px strips (caption, then slider), so the middle column's three
    // rows take 6 strips and 156 px and the other columns' six rows take 12 strips and 312 px;
    // strips alternate labelbg1 and labelbg2.
    const int columns[3] = { 374, 601, 828 };
    for (int col = 0; col < 3; ++col) {
        const int x0 = columns[col];
        const int strips = col == 1 ? 6 : 12;
        for (int j = 0; j < strips; ++j) {
            auto* strip = new Label(this);
            Label::init(strip, QString(), x0, 8 + 26 * j, col == 1 ? 222 : 221, 26,
                QStringLiteral("Label{background:transparent;border-image:url(:/res/img/T450_PC/labelbg%1.png);}")
                    .arg(j % 2 == 0 ? 1 : 2));
        }
        auto* frame = new Label(this);
        Label::init(frame, QString(), x0, 8, 221, col == 1 ? 156 : 312,
            QStringLiteral("Label{background:transparent;border: 1px solid #777B7B;}"));
    }
}

void WidgetEffect::buildPhaseSwitches()
{
    // Each switch sits at x0 + 199, just past a 189 px level slider starting at x0 + 8, beside the
    // sliders of rows 0 and 1 in the echo and reverb columns.
    const QPoint places[PhaseCount] = { { 573, 41 }, { 573, 93 }, { 1027, 41 }, { 1027, 93 } };
    for (int i = 0; i < PhaseCount; ++i) {
        auto* sw = new PushButtonSwitch(this);
        PushButtonSwitch::init(sw, QString(), places[i].x(), places[i].y(), 14, 14, QLatin1String(kPhaseOn),
            QLatin1String(kPhaseOff), 0, 1, SwitchParamInfo {});
        connect(sw, &PushButtonSwitch::evt_valueChanged, this, &WidgetEffect::on_Switch_Phase);
        m_phase[static_cast<size_t>(i)] = sw;
    }
}

void WidgetEffect::buildControl(int c)
{
    using Slot = void (WidgetEffect::*)(float);
    // Slots are listed in Control order; each slider's evt_valueChanged goes to the entry at its
    // own index.
    static const Slot handlers[ControlCount] = { &WidgetEffect::on_Echo_Effect_Vol, &WidgetEffect::on_Echo_Direct_Vol,
        &WidgetEffect::on_Echo_HPF, &WidgetEffect::on_Echo_LPF, &WidgetEffect::on_Echo_Pre_Delay,
        &WidgetEffect::on_Echo_Delay, &WidgetEffect::on_Echo_Repeat, &WidgetEffect::on_Right_Pre_Delay,
        &WidgetEffect::on_Right_Delay, &WidgetEffect::on_Rvb_Effect_Vol, &WidgetEffect::on_Rvb_Direct_Vol,
        &WidgetEffect::on_Reverb_HPF, &WidgetEffect::on_Reverb_LPF, &WidgetEffect::on_Rvb_Pre_Delay,
        &WidgetEffect::on_Reverb_Time };
    const ControlDef& d = kControls[c];
    const int y = 8 + 52 * d.row;

    auto* caption = new Label(this);
    // The right-channel pre-delay caption is 160 px wide; all the others are 126.
    Label::init(caption, tr(d.zh), d.x0 + 9, y, c == RightPreDelay ? 160 : 126, 26,
        globalStyle(QStringLiteral("WidgetNQGFLabel")));
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_captions[static_cast<size_t>(c)] = caption;

    ValueAttributes a;
    a.maximum = d.maximum;
    a.minimum = d.minimum;
    a.defaultValue = d.start;
    a.step = 1;
    a.factor = 1;
    // Filter controls show Hz with one decimal, and only the echo high-pass shows OFF at its
    // minimum. Number controls show %, and step controls get no unit.
    if (d.box == BoxKind::HighPass || d.box == BoxKind::LowPass) {
        a.unit = QStringLiteral("Hz");
        a.decimals = 1;
        if (c == EchoHpf)
            a.minText = QStringLiteral("OFF");
    } else if (d.box == BoxKind::Number) {
        a.unit = QStringLiteral("%");
    }

    auto* slider = new Slider(this);
    // Sliders in the first column start 8 px in; those in the other columns start 9 px in.
    const int sliderX = d.x0 + (d.x0 == 374 ? 8 : 9);
    Slider::init(slider, sliderX, y + 28, d.level ? 189 : 203, 22,
        sliderStyle("Music_HPF_slider1.png", "261.png", d.level ? 14 : 16), a, QStringLiteral(" "));
    slider->setOrientation(Qt::Horizontal);
    slider->setPageStep(0);
    m_sliders[static_cast<size_t>(c)] = slider;

    LineEdit* box = nullptr;
    switch (d.box) {
    case BoxKind::Number: {
        auto* e = new LineEditNum(this);
        // The long right-channel pre-delay caption keeps its room: that box starts later.
        const int boxX = c == RightPreDelay ? d.x0 + 170 : d.x0 + 145;
        // The width runs to x0 + 213, so a normal box is 68 px wide and the right-channel
        // pre-delay box is 43 px.
        LineEditNum::init(e, boxX, y, d.x0 + 213 - boxX, 26,
            QStringLiteral("LineEditNum{color:#FFFFFF;background-color:transparent;border:none;}"), a);
        e->m_handleInput = false;
        box = e;
        break;
    }
    case BoxKind::Steps: {
        auto* e = new LineEditNum(this);
        // Step boxes get geometry only, with no value attributes, and start out reading 0ms.
        LineEditNum::initGeometry(e, d.x0 + 145, y, 68, 26,
            QStringLiteral("LineEditNum{color:#FFFFFF;background-color:transparent;border:none;}"));
        e->setText(QStringLiteral("0ms"));
        e->m_handleInput = false;
        box = e;
        break;
    }
    case BoxKind::HighPass: {
        auto* e = new LineEditHLFreq(this);
        LineEditHLFreq::init(e, d.x0 + 145, y, 68, 26,
            QStringLiteral("LineEditHLFreq{color:#FFFFFF;background-color:transparent;border:none;}"), a);
        e->m_handleInput = false;
        box = e;
        break;
    }
    case BoxKind::LowPass: {
        auto* e = new LineEditPQEFreq(this);
        // The low-pass box starts 5 px earlier and is 5 px wider, so it still ends at x0 + 213.
        LineEditPQEFreq::init(e, d.x0 + 140, y, 73, 26,
            QStringLiteral("LineEditPQEFreq{color:#FFFFFF;background-color:transparent;border:none;}"), a);
        e->m_handleInput = false;
        box = e;
        break;
    }
    }
    // The boxes only show: a typed value could be kept unsent and reach a record.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    m_boxes[static_cast<size_t>(c)] = box;

    connect(slider, &Slider::evt_valueChanged, this, handlers[c]);
}

LineEditNum* WidgetEffect::numBox(Control c) const
{
    // The cast is unchecked, so this is only valid for Number or Steps controls, whose boxes are
    // LineEditNum.
    return static_cast<LineEditNum*>(m_boxes[c]);
}

LineEditHLFreq* WidgetEffect::hpfBox(Control c) const
{
    // Only valid for HighPass controls (EchoHpf, ReverbHpf).
    return static_cast<LineEditHLFreq*>(m_boxes[c]);
}

LineEditPQEFreq* WidgetEffect::lpfBox(Control c) const
{
    // Only valid for LowPass controls (EchoLpf, ReverbLpf).
    return static_cast<LineEditPQEFreq*>(m_boxes[c]);
}

void WidgetEffect::setLanguage(int lang)
{
    // 1 selects the Chinese captions and 0 the English ones; any other value leaves the captions
    // unchanged, but relabel still runs.
    if (lang == 1 || lang == 0)
        for (int c = 0; c < ControlCount; ++c)
            m_captions[static_cast<size_t>(c)]->setText(lang == 1 ? tr(kControls[c].zh) : tr(kControls[c].en));
    relabel(lang, {});
}

void WidgetEffect::refreshPEQView()
{
    showBandOneInfo(m_phase[0]);
}

bool WidgetEffect::readRecord(int block, uint8_t* record, int size)
{
    // An owned block is filled from the page's current values; any other block returns false.
    if (block == PageRecordTransfer::EchoBlock)
        return copyRecord(get_Echo_Data(), record, size);
    if (block == PageRecordTransfer::ReverbBlock)
        return copyRecord(get_Rverb_Data(), record, size);
    return false;
}

bool WidgetEffect::applyRecord(int block, const uint8_t* record, int length)
{
    if (block == PageRecordTransfer::EchoBlock) {
        // An owned block returns true even when it is too short, and a short record is then
        // ignored rather than partly applied.
        if (length >= PageRecords::EchoSize)
            set_Echo_Data(record);
        return true;
    }
    if (block == PageRecordTransfer::ReverbBlock) {
        if (length >= PageRecords::ReverbSize)
            set_Rverb_Data(record);
        return true;
    }
    return false;
}
