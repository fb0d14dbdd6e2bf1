/*
 * Builds the main output page's widgets in design coordinates, wires them to slots and paints two
 * background pictures at the current size. The constructor sizes the page to DesignWidth by
 * DesignHeight and builds the band editor with its curve and pass widget. It then builds the value
 * area of level rows, limiter, delays and mutes, and connects everything. Only then does it record
 * every child's geometry in m_scaler, which resizeEvent later scales from. Picture rectangles are
 * kept in the same design coordinates and scaled in paintEvent, and setLanguage pairs captions()
 * with a fixed table by index.
 */
#include "UI/WidgetMainOutPut.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/SkinPicture.h"
#include "UI/Model/LimiterTexts.h"
#include "UI/Model/MainOutputRules.h"
#include "UI/Model/OutputRules.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/ValueAttributes.h"
#include "UI/Widgets/mSlider.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

// Construction, language and the page's own relayout. Writes and records are in
// WidgetMainOutPutData.cpp, focus and enabling in WidgetMainOutPutFocus.cpp.

namespace {

const char kDisplayStyle[] = "LineEditNum{color:#FFFFFF;background-color:transparent;border:none;}"
                             "LineEditNum:disabled{font-family:Arial;color:rgba(255, 255, 255, 100);font-size:12px; "
                             "background-color:transparent;border:none;}";
const char kPhasePressed[] = "PushButtonSwitch {border-image:url(:/res/img/T450_PC/Phase_sub.png);}"
                             "PushButtonSwitch:disabled{border-image:url(:/res/img/T450_PC/Phase_sub_dis.png);}";
const char kPhaseReleased[] = "PushButtonSwitch {border-image:url(:/res/img/T450_PC/Phase_add.png);}"
                              "PushButtonSwitch:disabled{border-image:url(:/res/img/T450_PC/Phase_add_dis.png);}";
const char kMutePressed[] = "PushButtonSwitch {color:rgba(255,255,255,1);"
                            "border-image:url(:/res/img/T450_PC/EQ_Pass122.png);}";
const char kMuteReleased[] = "PushButtonSwitch {color:rgba(255,255,255,1);"
                             "border-image:url(:/res/img/T450_PC/Lan_But.png);}";
const char kValueAreaPicture[] = ":/res/img/T450_PC/MainOut_back_img2.png";
const char kEditorPicture[] = ":/res/img/T450_PC/Music_bak_img2.png";

// Design pixels on the 1190 by 680 page. Each read-out sits 140 right of its caption, which is the
// caption width, and each slider 28 below its row's RowY; rows are 52 apart.
constexpr int LeftX = 583;
constexpr int LeftDisplayX = 723;
constexpr int RightX = 828;
constexpr int RightDisplayX = 968;
constexpr int RowY[4] = { 8, 60, 112, 164 };
constexpr int PhaseY[4] = { 41, 93, 145, 196 };
constexpr int DelayRowY = 230;
constexpr int MuteRowY = 282;
constexpr int SliderHeight = 20;
constexpr int DisplayWidth = 72;
constexpr int DisplayHeight = 26;

} // namespace

WidgetMainOutPut::WidgetMainOutPut(QWidget* parent)
    : OutputPageFace(parent)
{
    // Size and place are set in design units before any child exists, so the geometry m_scaler
    // later records is the design layout.
    resize(DesignWidth, DesignHeight);
    move(PageX, PageY);
    buildEqualiser();
    buildValueArea();
    connectControls();
    // This comes last so that every child built above is already in place when the design geometry
    // is taken.
    m_scaler.record(this);
}

void WidgetMainOutPut::buildEqualiser()
{
    using MainOutputRules::CurveChannel;
    // The pass widget is created hidden but stays connected, forwarding its painting and filter
    // changes to the curve.
    m_passWidget = new WidgetPass_2(CurveChannel, CurveChannel, this);
    m_passWidget->move(1025, 0);
    m_passWidget->hide();
    m_curveConfig = new WidgetCurveConfig(1, CurveChannel, 31, this);
    // The editor must be moved before its geometry is copied into the picture rectangle below;
    // moving it afterwards would leave the picture where it was.
    m_curveConfig->move(18, 0);
    // The editor's picture is painted by the page: a sheet on the editor would restyle
    // all of its band items.
    m_pictures[0] = Picture { QLatin1String(kEditorPicture), m_curveConfig->geometry(), QPixmap() };
    m_curve = new WidgetCurve(CurveChannel, this);
    m_curve->move(43, 340);
}

Label* WidgetMainOutPut::makeCaption(const QString& text, int x, int y, int w)
{
    auto* label = new Label(this);
    Label::init(label, text, x, y, w, 26, globalStyle(QStringLiteral("WidgetNQGFLabel")));
    return label;
}

// The maximum comes before the minimum in the arguments, and the height is always the shared
// SliderHeight.
Slider* WidgetMainOutPut::makeSlider(
    int x, int y, int w, float max, float min, float step, int decimals, const QString& unit, float start)
{
    ValueAttributes a;
    a.unit = unit;
    a.maximum = max;
    a.minimum = min;
    a.defaultValue = start;
    a.step = step;
    a.decimals = decimals;
    a.factor = 1.0f;
    auto* slider = new Slider(this);
    slider->setOrientation(Qt::Horizontal);
    Slider::init(slider, x, y, w, SliderHeight, globalStyle(QStringLiteral("WidgetNQGFSlider1")), a,
        globalStyle(QStringLiteral("WidgetNQGFSlider_ON1")));
    return slider;
}

mSlider* WidgetMainOutPut::makeListSlider(int x, int y, int max)
{
    // An integer index slider: range 0 to max with single and page steps of 1, so each move is one
    // entry. Attack, release and ratio pass 15, 7 and 40, giving 16, 8 and 41 places.
    auto* slider = new mSlider(this);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(0, max);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setGeometry(x, y, 212, SliderHeight);
    QString style = globalStyle(QStringLiteral("WidgetNQGFSlider1"));
    // The Slider sheet is reused by renaming its selectors from Slider:: to mSlider::, so the
    // sub-control rules apply to this class.
    style.replace(QStringLiteral("Slider::"), QStringLiteral("mSlider::"));
    slider->setScaledStyleSheet(style);
    return slider;
}

LineEditNum* WidgetMainOutPut::makeDisplay(int x, int y, const QString& text)
{
    // Read-outs are display only: they take no focus, let mouse events through and have
    // m_handleInput cleared, right-aligned in a fixed 72 by 26 box.
    auto* display = new LineEditNum(this);
    LineEditNum::initGeometry(display, x, y, DisplayWidth, DisplayHeight, QLatin1String(kDisplayStyle));
    display->setFocusPolicy(Qt::NoFocus);
    display->setAttribute(Qt::WA_TransparentForMouseEvents);
    display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display->m_handleInput = false;
    display->setText(text);
    return display;
}

void WidgetMainOutPut::buildLevelRow(int source, int y)
{
    // Marked with QT_TR_NOOP so the table holds source texts that tr translates at use. source
    // indexes this table and PhaseY, so it must be 0 to 3.
    static const char* const captions[4] = { QT_TR_NOOP("音乐电平 :"), QT_TR_NOOP("麦克风电平 :"),
        QT_TR_NOOP("回声效果电平 :"), QT_TR_NOOP("混响效果电平 :") };
    m_levelCaptions[size_t(source)] = makeCaption(tr(captions[source]), LeftX, y, 140);
    // Levels run 0 to 100 % in whole steps, starting at 0.
    m_levelSliders[size_t(source)] = makeSlider(LeftX, y + 28, 191, 100.0f, 0.0f, 1.0f, 0, QStringLiteral("%"), 0.0f);
    m_levelDisplays[size_t(source)] = makeDisplay(LeftDisplayX, y, OutputRules::levelText(0));
    auto* phase = new PushButtonSwitch(this);
    PushButtonSwitch::init(phase, QString(), 780, PhaseY[source], 14, 14, QLatin1String(kPhasePressed),
        QLatin1String(kPhaseReleased), 0, 1, SwitchParamInfo { 0, uint16_t(MainOutputRules::phaseId(source)), 5 });
    // Appending in source order keeps each button's index in m_phaseButtons equal to its source,
    // which phaseButton(source) relies on.
    m_phaseButtons.append(phase);
}

void WidgetMainOutPut::buildValueArea()
{
    // The value-area picture's rectangle in design coordinates; paintEvent scales it.
    m_pictures[1] = Picture { QLatin1String(kValueAreaPicture), QRect(564, -2, 507, 326), QPixmap() };

    // Sources are built in ascending order; SourceCount must not exceed 4, the size of RowY and of
    // the level arrays.
    for (int s = 0; s < MainOutputRules::SourceCount; ++s)
        buildLevelRow(s, RowY[s]);

    m_limitCaption = makeCaption(tr("压限启动电平 :"), RightX, RowY[0], 140);
    // The limiter threshold starts at its minimum, and its read-out starts with limitText(0).
    m_limitSlider = makeSlider(RightX, RowY[0] + 28, 212, MainOutputRules::LimitMax, MainOutputRules::LimitMin, 1.0f, 0,
        QStringLiteral("dBu"), MainOutputRules::LimitMin);
    m_limitDisplay = makeDisplay(RightDisplayX, RowY[0], MainOutputRules::limitText(0));
    m_attackCaption = makeCaption(tr("压限启动时间 :"), RightX, RowY[1], 140);
    m_attackSlider = makeListSlider(RightX, RowY[1] + 28, 15);
    m_attackDisplay = makeDisplay(RightDisplayX, RowY[1], LimiterTexts::at(LimiterTexts::attack(), 0));
    m_releaseCaption = makeCaption(tr("压限释放时间 :"), RightX, RowY[2], 140);
    m_releaseSlider = makeListSlider(RightX, RowY[2] + 28, 7);
    m_releaseDisplay = makeDisplay(RightDisplayX, RowY[2], LimiterTexts::at(LimiterTexts::release(), 0));
    m_ratioCaption = makeCaption(tr("压缩比例 :"), RightX, RowY[3], 140);
    m_ratioSlider = makeListSlider(RightX, RowY[3] + 28, 40);
    m_ratioDisplay = makeDisplay(RightDisplayX, RowY[3], LimiterTexts::at(LimiterTexts::ratio(), 0));

    m_leftDelayCaption = makeCaption(tr("左通道延时 :"), LeftX, DelayRowY, 140);
    m_rightDelayCaption = makeCaption(tr("右通道延时 :"), RightX, DelayRowY, 140);
    m_leftDelaySlider = makeSlider(LeftX, DelayRowY + 28, 212, 50.0f, 0.0f, 0.1f, 1, QStringLiteral("ms"), 0.0f);
    m_rightDelaySlider = makeSlider(RightX, DelayRowY + 28, 212, 50.0f, 0.0f, 0.1f, 1, QStringLiteral("ms"), 0.0f);
    // The delay read-outs get the slider's maximum, step and decimals so they format 0.1 ms steps
    // the same way; they start with empty text.
    ValueAttributes delay;
    delay.unit = QStringLiteral("ms");
    delay.maximum = 50.0f;
    delay.step = 0.1f;
    delay.decimals = 1;
    delay.factor = 1.0f;
    m_leftDelayDisplay = makeDisplay(LeftDisplayX, DelayRowY, QString());
    m_rightDelayDisplay = makeDisplay(RightDisplayX, DelayRowY, QString());
    m_leftDelayDisplay->setAttributes(delay);
    m_rightDelayDisplay->setAttributes(delay);

    m_leftChannelCaption = makeCaption(tr("左通道:"), LeftX, MuteRowY, 80);
    m_rightChannelCaption = makeCaption(tr("右通道:"), RightX, MuteRowY, 80);
    m_leftMute = new PushButtonSwitch(this);
    m_rightMute = new PushButtonSwitch(this);
    // Both mutes share on_Switch_Mute and differ only in their parameter id.
    PushButtonSwitch::init(m_leftMute, tr("静音"), 640, 285, 47, 20, QLatin1String(kMutePressed),
        QLatin1String(kMuteReleased), 1, 0, SwitchParamInfo { 0, MainOutputRules::LeftMuteId, 5 });
    PushButtonSwitch::init(m_rightMute, tr("静音"), 890, 285, 47, 20, QLatin1String(kMutePressed),
        QLatin1String(kMuteReleased), 1, 0, SwitchParamInfo { 0, MainOutputRules::RightMuteId, 5 });
}

void WidgetMainOutPut::connectControls()
{
    // The float sliders use Slider::evt_valueChanged. The three list sliders and the phase
    // switches are connected through connectListControls so they can be dropped and restored as a
    // group.
    connect(m_levelSliders[0], &Slider::evt_valueChanged, this, &WidgetMainOutPut::on_Music_level);
    connect(m_levelSliders[1], &Slider::evt_valueChanged, this, &WidgetMainOutPut::on_Mic_level);
    connect(m_levelSliders[2], &Slider::evt_valueChanged, this, &WidgetMainOutPut::on_Echo_level);
    connect(m_levelSliders[3], &Slider::evt_valueChanged, this, &WidgetMainOutPut::on_Reverb_level);
    connect(m_leftDelaySlider, &Slider::evt_valueChanged, this, &WidgetMainOutPut::on_MusicLeft);
    connect(m_rightDelaySlider, &Slider::evt_valueChanged, this, &WidgetMainOutPut::on_MusicRight);
    connect(m_limitSlider, &Slider::evt_valueChanged, this, &WidgetMainOutPut::on_Limit_level);
    connectListControls(true);
    connect(m_leftMute, &PushButtonSwitch::evt_valueChanged, this, &WidgetMainOutPut::on_Switch_Mute);
    connect(m_rightMute, &PushButtonSwitch::evt_valueChanged, this, &WidgetMainOutPut::on_Switch_Mute);

    // The rest wires the band editor, curve and pass widget to each other: curve gestures go to
    // the editor or pass widget, and their configuration changes come back to the curve.
    connect(m_passWidget, &WidgetPass_2::evt_drawOnPainting, m_curve, &WidgetCurve::on_drawOnPainting);
    // qOverload picks the RequestData* overload of handOver, since the bare name is ambiguous.
    connect(m_curveConfig, &Widget::evt_dataChanged, this, qOverload<RequestData*>(&WidgetMainOutPut::handOver));
    // Some editor signals are re-emitted unchanged as the page's own, so outside code listens to
    // the page rather than to the editor.
    connect(m_curveConfig, &WidgetCurveConfig::evt_EQPass, this, &WidgetMainOutPut::evt_EQPass);
    connect(m_curveConfig, &WidgetCurveConfig::evt_drawOnPainting, m_curve, &WidgetCurve::on_drawOnPainting);
    connect(m_curve, &WidgetCurve::evt_CurveChanged, m_curveConfig, &WidgetCurveConfig::on_CurveChanged);
    connect(m_curve, &WidgetCurve::evt_EQButtonClick, m_curveConfig, &WidgetCurveConfig::on_EQButtonClick);
    connect(m_curve, &WidgetCurve::evt_CurvePFChanged, m_passWidget, &WidgetPass_2::on_CurvePFChanged);
    connect(m_curve, &WidgetCurve::evt_EQButtonQ_Move, m_curveConfig, &WidgetCurveConfig::on_EQButtonQMove);
    connect(m_curveConfig, &WidgetCurveConfig::evt_ConfigChanged, m_curve, &WidgetCurve::evt_ConfigChanged);
    connect(m_curveConfig, &WidgetCurveConfig::evt_bandsReloading, m_curve, &WidgetCurve::evt_bandsReloading);
    connect(m_curveConfig, &WidgetCurveConfig::evt_ConfigLightChanged, m_curve, &WidgetCurve::evt_ConfigLightChanged);
    connect(m_curveConfig, &WidgetCurveConfig::evt_PEQPASSChanged, m_curve, &WidgetCurve::evt_PEQPASSChanged);
    connect(m_passWidget, &WidgetPass_2::evt_ConfigPFChanged, m_curve, &WidgetCurve::evt_ConfigPFChanged);
    connect(m_passWidget, &WidgetPass_2::evt_ConfigLightChanged, m_curve, &WidgetCurve::evt_ConfigLightChanged);
    connect(m_curveConfig, &WidgetCurveConfig::evt_click_Num_5, this, &WidgetMainOutPut::on_click_Num_5);
    connect(m_curveConfig, &Widget::evt_systemFunc, this, &Widget::evt_systemFunc);
    connect(m_curveConfig, &WidgetCurveConfig::evt_Tips, this, &WidgetMainOutPut::evt_Tips);
}

void WidgetMainOutPut::connectListControls(bool on)
{
    // With true, the attack, release and ratio sliders and every phase switch are connected; with
    // false, the same connections are removed. Qt adds a connection on every connect, so a second
    // true without a false between would run each slot twice per change.
    if (on) {
        connect(m_ratioSlider, &QSlider::valueChanged, this, &WidgetMainOutPut::on_Ratio);
        connect(m_releaseSlider, &QSlider::valueChanged, this, &WidgetMainOutPut::on_Release_Time);
        connect(m_attackSlider, &QSlider::valueChanged, this, &WidgetMainOutPut::on_Attack_Time);
        for (PushButtonSwitch* phase : qAsConst(m_phaseButtons))
            connect(phase, &PushButtonSwitch::evt_valueChanged, this, &WidgetMainOutPut::on_Switch_Phase);
        return;
    }
    for (PushButtonSwitch* phase : qAsConst(m_phaseButtons))
        disconnect(phase, &PushButtonSwitch::evt_valueChanged, this, &WidgetMainOutPut::on_Switch_Phase);
    disconnect(m_attackSlider, &QSlider::valueChanged, this, &WidgetMainOutPut::on_Attack_Time);
    disconnect(m_releaseSlider, &QSlider::valueChanged, this, &WidgetMainOutPut::on_Release_Time);
    disconnect(m_ratioSlider, &QSlider::valueChanged, this, &WidgetMainOutPut::on_Ratio);
}

void WidgetMainOutPut::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, then m_scaler rescales the children from the geometry recorded
    // at construction.
    Widget::resizeEvent(event);
    m_scaler.rescale(this);
}

void WidgetMainOutPut::paintEvent(QPaintEvent* event)
{
    Widget::paintEvent(event);
    // Scale factors from the design size to the current size; at the design size both are 1.
    const double sx = double(width()) / DesignWidth;
    const double sy = double(height()) / DesignHeight;
    const qreal ratio = devicePixelRatioF();
    QPainter painter(this);
    for (Picture& picture : m_pictures) {
        const QRect& d = picture.design;
        // Each design rectangle is scaled and truncated to whole pixels; a picture outside the
        // repainted area, or scaled to nothing, is skipped.
        const QRect target(int(d.x() * sx), int(d.y() * sy), int(d.width() * sx), int(d.height() * sy));
        if (!target.intersects(event->rect()) || target.isEmpty())
            continue;
        // The pixmap is sized in device pixels: the value-area picture, 507 by 326 at design size,
        // needs 1014 by 652 at a device pixel ratio of 2.
        const QSize pixels = target.size() * ratio;
        // Decoding happens only when nothing is cached or the needed size changed, so plain
        // repaints reuse the pixmap; the loop takes each picture by reference so the cache is
        // kept.
        if (picture.pixmap.isNull() || picture.pixmap.size() != pixels)
            picture.pixmap = SkinPicture::read(picture.file, pixels, ratio);
        painter.drawPixmap(target, picture.pixmap);
    }
}

QList<Label*> WidgetMainOutPut::captions() const
{
    // The order here must match the texts table in setLanguage, which is read by the same index:
    // twelve captions, twelve entries.
    return { m_levelCaptions[0], m_levelCaptions[1], m_levelCaptions[2], m_levelCaptions[3], m_limitCaption,
        m_attackCaption, m_releaseCaption, m_ratioCaption, m_leftDelayCaption, m_rightDelayCaption,
        m_leftChannelCaption, m_rightChannelCaption };
}

QList<LineEditNum*> WidgetMainOutPut::displays() const
{
    // The order differs from captions(): the delays come before the limiter read-outs.
    return { m_levelDisplays[0], m_levelDisplays[1], m_levelDisplays[2], m_levelDisplays[3], m_leftDelayDisplay,
        m_rightDelayDisplay, m_limitDisplay, m_attackDisplay, m_releaseDisplay, m_ratioDisplay };
}

void WidgetMainOutPut::setLanguage(int language)
{
    struct Texts
    {
        const char* chinese;
        const char* english;
    };
    // Row i gives the Chinese and the English text for captions()[i]; adding a caption without a
    // row here would read past the table.
    static const Texts texts[12] = { { QT_TR_NOOP("音乐音量 :"), QT_TR_NOOP("Music Level :") },
        { QT_TR_NOOP("直达声音量 :"), QT_TR_NOOP("Direct Level :") },
        { QT_TR_NOOP("回声效果音量 :"), QT_TR_NOOP("ECHO Level :") },
        { QT_TR_NOOP("混响效果音量 :"), QT_TR_NOOP("Reverb Level :") },
        { QT_TR_NOOP("启动电平 :"), QT_TR_NOOP("Limit Level :") },
        { QT_TR_NOOP("启动时间 :"), QT_TR_NOOP("Attack Time :") },
        { QT_TR_NOOP("释放时间 :"), QT_TR_NOOP("Release Time :") },
        { QT_TR_NOOP("压限比例 :"), QT_TR_NOOP("Limit Ratio :") },
        { QT_TR_NOOP("左通道延时 :"), QT_TR_NOOP("L CH Delay :") },
        { QT_TR_NOOP("右通道延时 :"), QT_TR_NOOP("R CH Delay :") }, { QT_TR_NOOP("左通道 :"), QT_TR_NOOP("L CH :") },
        { QT_TR_NOOP("右通道 :"), QT_TR_NOOP("R CH :") } };
    // Only 1 (Chinese) and 0 (English) change captions and mutes; any other value leaves them as
    // they are but is still passed to the band editor.
    if (language == 0 || language == 1) {
        const QList<Label*> labels = captions();
        for (int i = 0; i < labels.size(); ++i)
            labels.at(i)->setText(tr(language == 1 ? texts[i].chinese : texts[i].english));
        const QString mute = language == 1 ? tr("静音") : tr("Mute");
        m_leftMute->setText(mute);
        m_rightMute->setText(mute);
    }
    m_curveConfig->setLanguage(language);
}
