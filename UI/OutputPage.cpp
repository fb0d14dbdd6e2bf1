/*
 * Builds and drives one output channel page: four source rows (music, mic, echo, reverb), each
 * with a level slider, a value edit and a phase switch; a limiter block with a start-level slider
 * and three index sliders that show text lists; mute and delay controls; and an EQ editor, curve
 * and crossover widget wired to one another. Control changes go out through the shared slots,
 * which map the sending control to its id in m_ids. A record is shown through showSharedHalf and
 * the show helpers, each value clamped into its slider's range, and bankFromControls and
 * fillRecordFromControls read the controls back into a record.
 */
#include "UI/OutputPage.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/DR43EQInfo.h"
#include "UI/Model/EQScales.h"
#include "UI/Model/LimiterTexts.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/RecordClamp.h"
#include "UI/RecordShow.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditHlFreq.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/ValueAttributes.h"
#include "UI/Widgets/mSlider.h"

#include <QCoreApplication>
#include <QTimer>

using namespace OutputRules;

namespace {

const char kImages[] = ":/res/img/T450_PC/";

// Joins the resource folder and a file name into one image path.
QString image(const char* name)
{
    return QLatin1String(kImages) + QLatin1String(name);
}

// A caption's text at construction, after setLanguage(1) and after setLanguage(0).
struct Caption
{
    // Passed through translation when the caption is created; the other two are set as they are by
    // relabelShared.
    const char* built;
    const char* chinese;
    const char* english;
};

// Index order is the source order Music, Mic, Echo, Reverb, the same order connectShared uses for
// the level slots.
const Caption kLevelCaptions[4] = { { "音乐电平 :", "音乐音量 :", "Music Level :" },
    { "麦克风电平 :", "直达声音量 :", "Direct Level :" }, { "回声效果电平 :", "回声效果音量 :", "ECHO Level :" },
    { "混响效果电平 :", "混响效果音量 :", "Reverb Level :" } };
const Caption kLimiterCaptions[4]
    = { { "压限启动电平 :", "启动电平 :", "Limit Level :" }, { "压限启动时间 :", "启动时间 :", "Attack Time :" },
          { "压限释放时间 :", "释放时间 :", "Release Time :" }, { "压缩比例 :", "压限比例 :", "Limit Ratio :" } };

QString relabelled(const Caption& c, bool chinese)
{
    // Fixed text for the language, not looked up through translation.
    return QString::fromUtf8(chinese ? c.chinese : c.english);
}

} // namespace

// The three limiter text lists are loaded once here and are used by addLimiter, indexChanged and
// showLimiter. The page is sized to its design size and placed at (140, 42) in its parent.
OutputPage::OutputPage(int channel, const Ids& ids, QWidget* parent)
    : OutputPageFace(parent)
    , m_channel(channel)
    , m_ids(ids)
    , m_attackTexts(LimiterTexts::attack())
    , m_releaseTexts(LimiterTexts::release())
    , m_ratioTexts(LimiterTexts::ratio())
{
    resize(DesignWidth, DesignHeight);
    move(140, 42);
}

OutputPage::~OutputPage()
{
    // Children losing focus while they go must not reach a half-destroyed page.
    for (QObject* child : children())
        disconnect(child, nullptr, this, nullptr);
}

Slider* OutputPage::levelSlider(int source) const
{
    // An index outside 0..3 gives null, so callers test the result.
    return source >= 0 && source < 4 ? m_levelSliders[size_t(source)] : nullptr;
}

LineEditNum* OutputPage::levelEdit(int source) const
{
    return source >= 0 && source < 4 ? m_levelEdits[size_t(source)] : nullptr;
}

Label* OutputPage::levelCaption(int source) const
{
    return source >= 0 && source < 4 ? m_levelCaptions[size_t(source)] : nullptr;
}

PushButtonSwitch* OutputPage::phaseButton(int source) const
{
    // QList::value gives null out of range; the list holds only as many switches as addLevel has
    // added.
    return m_phaseButtons.value(source, nullptr);
}

PushButtonSwitch* OutputPage::muteButton(int output) const
{
    return output >= 0 && output < 2 ? m_muteButtons[size_t(output)] : nullptr;
}

Slider* OutputPage::delaySlider(int output) const
{
    return output >= 0 && output < 2 ? m_delaySliders[size_t(output)] : nullptr;
}

LineEditNum* OutputPage::delayEdit(int output) const
{
    return output >= 0 && output < 2 ? m_delayEdits[size_t(output)] : nullptr;
}

int OutputPage::delayMemory(int output) const
{
    // Delay codes are stored per output; an output other than 0 or 1 reads 0 here, and
    // setDelayMemory ignores it.
    return output >= 0 && output < 2 ? m_delay[size_t(output)] : 0;
}

void OutputPage::setDelayMemory(int output, int code)
{
    if (output >= 0 && output < 2)
        m_delay[size_t(output)] = code;
}

// --- building -------------------------------------------------------------------------

ValueAttributes OutputPage::valueRecord(const QString& unit, float maximum, float minimum, float defaultValue,
    float step, int decimals, const QString& maxText, const QString& minText)
{
    ValueAttributes a;
    a.unit = unit;
    a.maximum = maximum;
    a.minimum = minimum;
    a.defaultValue = defaultValue;
    a.step = step;
    a.decimals = decimals;
    a.spareFlag = 1;
    a.maxText = maxText;
    a.minText = minText;
    // A factor of 1 makes the device value equal to the shown value.
    a.factor = 1.0f;
    return a;
}

QString OutputPage::levelSliderStyle(int handlePx)
{
    // For example 16 gives "16px", which fills %3 for both width and height; the five arguments
    // fill %1 to %5 in order.
    const QString px = QString::number(handlePx) + QStringLiteral("px");
    return QStringLiteral("Slider::groove{border-image:url(%1);}Slider::handle{\r\nwidth:%3;\r\nheight:%3;\r\n"
                          "image:url(%2);}Slider::groove:disabled{border-image:url(%4);background-color:(255, 255, "
                          "255, 100);}Slider::handle:disabled{\r\nwidth:%3;\r\nheight:%3;\r\nimage:url(%5);"
                          "background-color:(255, 255, 255, 100);}")
        .arg(image("Music_HPF_slider1.png"), image("261.png"), px, image("Music_HPF_slider10.png"), image("2610.png"));
}

QString OutputPage::indexSliderStyle()
{
    // Same images as the level slider style, with the handle fixed at 16 px.
    return QStringLiteral("mSlider::groove{border-image:url(%1);}mSlider::handle{\r\nwidth:16px;\r\nheight:16px;\r\n"
                          "image:url(%2);}mSlider::groove:disabled{border-image:url(%3);background-color:(255, 255, "
                          "255, 100);}mSlider::handle:disabled{\r\nwidth:16px;\r\nheight:16px;\r\nimage:url(%4);"
                          "background-color:(255, 255, 255, 100);}")
        .arg(image("Music_HPF_slider1.png"), image("261.png"), image("Music_HPF_slider10.png"), image("2610.png"));
}

QString OutputPage::muteOnStyle()
{
    return QStringLiteral("PushButtonSwitch {text-align: center;color:#FFFFFF;border-image:url(%1);}")
        .arg(image("EQ_Pass122.png"));
}

QString OutputPage::muteOffStyle()
{
    return QStringLiteral("PushButtonSwitch {text-align: center;color:#FFFFFF;border-image:url(%1);}")
        .arg(image("Lan_But.png"));
}

QString OutputPage::phaseOnStyle(bool disabledLook)
{
    // The disabled image is added only on request, while phaseOffStyle always has one.
    QString s = QStringLiteral("PushButtonSwitch {border-image:url(%1);}").arg(image("Phase_sub.png"));
    if (disabledLook)
        s += QStringLiteral("PushButtonSwitch:disabled{border-image:url(%1);}").arg(image("Phase_sub_dis.png"));
    return s;
}

QString OutputPage::phaseOffStyle()
{
    return QStringLiteral("PushButtonSwitch {border-image:url(%1);}PushButtonSwitch:disabled{border-image:url(%2);}")
        .arg(image("Phase_add.png"), image("Phase_add_dis.png"));
}

void OutputPage::buildCurveWidgets(const QString& editorStyle)
{
    // Hidden when built; the curve and editor below are wired to it.
    m_crossover = new WidgetPass_2(m_channel, m_channel, this);
    m_crossover->move(1025, 0);
    m_crossover->hide();

    m_curveConfig
        = new WidgetCurveConfig(1, m_channel, EditorBands, this, WidgetCurveConfig::Bands::Shown, editorStyle);
    m_curveConfig->move(18, 0);

    m_curve = new WidgetCurve(m_channel, this);
    m_curve->move(43, 340);

    WidgetPass_2* pass = m_crossover;
    WidgetCurveConfig* editor = m_curveConfig;
    WidgetCurve* curve = m_curve;
    // Crossover and editor both draw on the curve; the curve's edits go back to the editor and its
    // pass-filter changes to the crossover; the editor's data changes and system functions leave
    // through handOver, picked by qOverload because handOver is overloaded.
    connect(pass, &WidgetPass_2::evt_drawOnPainting, curve, &WidgetCurve::on_drawOnPainting);
    connect(editor, &WidgetCurveConfig::evt_EQPass, this, &OutputPage::evt_EQPass);
    connect(editor, &Widget::evt_dataChanged, this, qOverload<RequestData*>(&OutputPage::handOver));
    connect(editor, &WidgetCurveConfig::evt_drawOnPainting, curve, &WidgetCurve::on_drawOnPainting);
    connect(curve, &WidgetCurve::evt_CurveChanged, editor, &WidgetCurveConfig::on_CurveChanged);
    connect(curve, &WidgetCurve::evt_EQButtonClick, editor, &WidgetCurveConfig::on_EQButtonClick);
    connect(curve, &WidgetCurve::evt_EQButtonQ_Move, editor, &WidgetCurveConfig::on_EQButtonQMove);
    connect(curve, &WidgetCurve::evt_CurvePFChanged, pass, &WidgetPass_2::on_CurvePFChanged);
    connect(editor, &WidgetCurveConfig::evt_ConfigChanged, curve, &WidgetCurve::evt_ConfigChanged);
    connect(editor, &WidgetCurveConfig::evt_bandsReloading, curve, &WidgetCurve::evt_bandsReloading);
    connect(editor, &WidgetCurveConfig::evt_ConfigLightChanged, curve, &WidgetCurve::evt_ConfigLightChanged);
    connect(editor, &WidgetCurveConfig::evt_PEQPASSChanged, curve, &WidgetCurve::evt_PEQPASSChanged);
    connect(pass, &WidgetPass_2::evt_ConfigPFChanged, curve, &WidgetCurve::evt_ConfigPFChanged);
    connect(pass, &WidgetPass_2::evt_ConfigLightChanged, curve, &WidgetCurve::evt_ConfigLightChanged);
    connect(pass, &WidgetPass_2::evt_H_L_PF_Data, this, &OutputPage::on_H_L_PF_Data);
    connect(editor, &Widget::evt_systemFunc, this, qOverload<SystemData*, bool>(&OutputPage::handOver));
    connect(editor, &WidgetCurveConfig::evt_Tips, this, &OutputPage::evt_Tips);
}

Label* OutputPage::addLabel(const QString& text, const QRect& rect, const QString& style)
{
    auto* label = new Label(this);
    Label::init(label, text, rect.x(), rect.y(), rect.width(), rect.height(), style);
    return label;
}

Label* OutputPage::addCaption(const QString& text, const QRect& rect)
{
    return addLabel(text, rect, globalStyle(QStringLiteral("WidgetNQGFLabel")));
}

void OutputPage::addStripe(int x, int row, int width, bool second)
{
    static const QString stripe[2]
        = { QStringLiteral("Label{background:transparent;border-image:url(:/res/img/T450_PC/labelbg1.png);}"),
              QStringLiteral("Label{background:transparent;border-image:url(:/res/img/T450_PC/labelbg2.png);}") };
    // Rows are 26 px apart from y 8: row 3 gives y 86; second picks the alternate background.
    addLabel(QString(), QRect(x, 8 + 26 * row, width, 26), stripe[second ? 1 : 0]);
}

void OutputPage::addFrame(const QRect& rect)
{
    addLabel(QString(), rect, QStringLiteral("Label{background:transparent;border: 1px solid #777B7B;}"));
}

Slider* OutputPage::addSlider(const QRect& rect, const QString& style, const ValueAttributes& record, bool pageStepZero)
{
    auto* slider = new Slider(this);
    slider->setOrientation(Qt::Horizontal);
    Slider::init(slider, rect.x(), rect.y(), rect.width(), rect.height(), style, record, QStringLiteral(" "));
    // With a page step of 0, page-step actions leave the value as it is.
    if (pageStepZero)
        slider->setPageStep(0);
    return slider;
}

LineEditNum* OutputPage::addValueEdit(const QRect& rect, const QString& style, const ValueAttributes* record)
{
    auto* edit = new LineEditNum(this);
    if (record)
        LineEditNum::init(edit, rect.x(), rect.y(), rect.width(), rect.height(), style, *record);
    else
        LineEditNum::initGeometry(edit, rect.x(), rect.y(), rect.width(), rect.height(), style);
    // Edits only display: they take no focus, and mouse events pass through to what lies beneath.
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAttribute(Qt::WA_TransparentForMouseEvents);
    return edit;
}

mSlider* OutputPage::addIndexSlider(const QRect& rect, int maximum, const QString& style)
{
    auto* slider = new mSlider(this);
    slider->setOrientation(Qt::Horizontal);
    slider->setGeometry(rect);
    // Range 0..maximum with steps of 1, so the position is the list index itself.
    slider->setRange(0, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setValue(0);
    slider->setStyleSheet(style);
    slider->setScaledStyleSheet(style);
    return slider;
}

PushButtonSwitch* OutputPage::addSwitch(const QString& text, const QRect& rect, const QString& onStyle,
    const QString& offStyle, int onValue, int offValue, int id)
{
    auto* button = new PushButtonSwitch(this);
    PushButtonSwitch::init(button, text, rect.x(), rect.y(), rect.width(), rect.height(), onStyle, offStyle, onValue,
        offValue, SwitchParamInfo { 0, uint16_t(id), 5 });
    return button;
}

void OutputPage::addLevel(int source, int maximum, const QString& sliderStyle, const QString& editStyle,
    const QString& onStyle, const QString& offStyle)
{
    // Percent, range 0..maximum, default 0, step 1, no decimals.
    const ValueAttributes record = valueRecord(QStringLiteral("%"), float(maximum), 0.0f, 0.0f, 1.0f, 0);
    const auto s = size_t(source);
    // Rows are 52 px apart: source 2 gives y 112, with the slider 28 px below its caption.
    const int y = 8 + 52 * source;
    m_levelCaptions[s] = addCaption(pageText(kLevelCaptions[s].built), QRect(383, y, 126, 26));
    m_levelSliders[s] = addSlider(QRect(383, y + 28, 181, 22), sliderStyle, record, true);
    m_levelEdits[s] = addValueEdit(QRect(509, y, 78, 26), editStyle, &record);
    // The reverb switch sits one pixel higher than the row pattern.
    const int phaseY = source == Reverb ? y + 32 : y + 33;
    // Switches are appended in call order, so a list index equals the source only when the sources
    // are added in order 0..3; on_Switch_Phase relies on this.
    m_phaseButtons.append(addSwitch(QString(), QRect(573, phaseY, 14, 14), onStyle, offStyle, 0, 1, m_ids.phase[s]));
}

void OutputPage::addLimiter(const QString& sliderStyle, const QString& indexStyle, const QString& editStyle)
{
    for (int i = 0; i < 4; ++i)
        m_limiterCaptions[size_t(i)] = addCaption(pageText(kLimiterCaptions[i].built), QRect(610, 8 + 52 * i, 126, 26));
    // Start level runs from -20 to 14 dBu, default -20.
    const ValueAttributes record = valueRecord(QStringLiteral("dBu"), 14.0f, -20.0f, -20.0f, 1.0f, 0);
    m_startSlider = addSlider(QRect(610, 36, 204, 22), sliderStyle, record, true);
    // Built without a record: its text is set directly from startLevelText, not by the slider.
    m_startEdit = addValueEdit(QRect(736, 8, 78, 26), editStyle, nullptr);
    m_startEdit->setText(startLevelText(-20));
    // Maxima 15, 7 and 40 are the highest attack, release and ratio indexes; each list must hold
    // at least one text, since its first text is shown at once.
    const int maxima[3] = { 15, 7, 40 };
    const QStringList* lists[3] = { &m_attackTexts, &m_releaseTexts, &m_ratioTexts };
    for (int i = 0; i < 3; ++i) {
        m_indexSliders[size_t(i)] = addIndexSlider(QRect(610, 88 + 52 * i, 204, 22), maxima[i], indexStyle);
        m_indexEdits[size_t(i)] = addValueEdit(QRect(736, 60 + 52 * i, 78, 26), editStyle, nullptr);
        m_indexEdits[size_t(i)]->setText(lists[i]->first());
    }
}

void OutputPage::connectShared()
{
    // Slots in source order; rows left null are skipped.
    void (OutputPage::*levelSlots[4])(float) = { &OutputPage::on_Music_level, &OutputPage::on_Mic_level,
        &OutputPage::on_Echo_level, &OutputPage::on_Reverb_level };
    for (int s = 0; s < 4; ++s)
        if (m_levelSliders[size_t(s)])
            connect(m_levelSliders[size_t(s)], &Slider::evt_valueChanged, this, levelSlots[s]);
    connect(m_startSlider, &Slider::evt_valueChanged, this, &OutputPage::on_Limit_level);
    // The same helpers disconnect these slots when called with false; endSetData connects them
    // again.
    connectIndexSlots(true);
    connectPhaseSlots(true);
    for (PushButtonSwitch* mute : m_muteButtons)
        if (mute)
            connect(mute, &PushButtonSwitch::evt_valueChanged, this, &OutputPage::on_Switch_Mute);
}

void OutputPage::connectIndexSlots(bool on)
{
    void (OutputPage::*handlers[3])(int)
        = { &OutputPage::on_Attack_Time, &OutputPage::on_Release_Time, &OutputPage::on_Ratio };
    for (int i = 0; i < 3; ++i) {
        if (on)
            connect(m_indexSliders[size_t(i)], &QAbstractSlider::valueChanged, this, handlers[i]);
        else
            disconnect(m_indexSliders[size_t(i)], &QAbstractSlider::valueChanged, this, handlers[i]);
    }
}

void OutputPage::connectPhaseSlots(bool on)
{
    for (PushButtonSwitch* phase : qAsConst(m_phaseButtons)) {
        if (on)
            connect(phase, &PushButtonSwitch::evt_valueChanged, this, &OutputPage::on_Switch_Phase);
        else
            disconnect(phase, &PushButtonSwitch::evt_valueChanged, this, &OutputPage::on_Switch_Phase);
    }
}

QString OutputPage::pageText(const char* source) const
{
    // metaObject() is virtual, so the translation context is the most-derived class's name.
    return QCoreApplication::translate(metaObject()->className(), source);
}

void OutputPage::relabelShared(int lang)
{
    // Only 1 (Chinese) and 0 (English) are handled; any other value leaves the captions as they
    // are.
    if (lang != 1 && lang != 0)
        return;
    const bool chinese = lang == 1;
    for (int s = 0; s < 4; ++s)
        if (Label* caption = m_levelCaptions[size_t(s)])
            caption->setText(relabelled(kLevelCaptions[s], chinese));
    for (int i = 0; i < 4; ++i)
        m_limiterCaptions[size_t(i)]->setText(relabelled(kLimiterCaptions[i], chinese));
    for (PushButtonSwitch* mute : m_muteButtons)
        if (mute)
            mute->setText(chinese ? QStringLiteral("静音") : QStringLiteral("Mute"));
}

void OutputPage::finishConstruction()
{
    initResizeGroups();
}

// --- writes ---------------------------------------------------------------------------

// --- shared slots ---------------------------------------------------------------------

void OutputPage::levelChanged(int source, float value)
{
    // source must be 0..3, since the level id is indexed without a check.
    writeLevel(levelEdit(source), m_ids.level[size_t(source)], value);
}

void OutputPage::on_Music_level(float val)
{
    levelChanged(Music, val);
}

void OutputPage::on_Mic_level(float val)
{
    levelChanged(Mic, val);
}

void OutputPage::on_Echo_level(float val)
{
    levelChanged(Echo, val);
}

void OutputPage::on_Reverb_level(float val)
{
    levelChanged(Reverb, val);
}

void OutputPage::on_Switch_Phase()
{
    auto* button = qobject_cast<PushButtonSwitch*>(sender());
    // The sender's index in the phase list gives the source; a sender that isn't a phase switch
    // gives -1 and is ignored.
    const int source = m_phaseButtons.indexOf(button);
    if (source < 0 || source >= 4)
        return;
    sendBanked(m_ids.phase[size_t(source)], button->getValue());
}

void OutputPage::on_Switch_Mute()
{
    const QObject* from = sender();
    for (int output = 0; output < 2; ++output) {
        PushButtonSwitch* mute = m_muteButtons[size_t(output)];
        // Only the sending mute switch's output is written; any other sender sends nothing.
        if (mute && mute == from) {
            send(m_ids.mute[size_t(output)], mute->getValue());
            return;
        }
    }
}

void OutputPage::on_Limit_level(float val)
{
    // The code is 20 above the shown dBu: the text uses code - 20, and showLimiter reverses it
    // with limitLevel - 20.
    const int code = startLevelCode(val);
    m_startEdit->setText(startLevelText(code - 20));
    sendBanked(m_ids.limit, code);
}

void OutputPage::indexChanged(int which, int index)
{
    // which is 0 attack, 1 release, 2 ratio, and is used unchecked.
    const QStringList* lists[3] = { &m_attackTexts, &m_releaseTexts, &m_ratioTexts };
    const int ids[3] = { m_ids.attack, m_ids.release, m_ids.ratio };
    writeIndex(m_indexEdits[size_t(which)], *lists[which], ids[which], index);
}

void OutputPage::on_Attack_Time(int val)
{
    indexChanged(0, val);
}

void OutputPage::on_Release_Time(int val)
{
    indexChanged(1, val);
}

void OutputPage::on_Ratio(int val)
{
    indexChanged(2, val);
}

void OutputPage::on_H_L_PF_Data(bool fals, float value)
{
    // The crossover's frequency becomes a slider position before filterFromCurve sees it.
    filterFromCurve(fals, freqToPosition(value));
}

// --- set-data and get-data ------------------------------------------------------------

void OutputPage::showDelay(int output, int code, RecordClamp& clamp)
{
    Slider* slider = delaySlider(output);
    // Delay codes are tenths of a millisecond: code 125 gives 12.5 ms, clamped only when a slider
    // exists, and the edit shows the same value.
    float ms = float(code) / 10.0f;
    if (slider)
        ms = RecordShow::inSliderRange(clamp, "delay", slider, ms);
    if (slider)
        slider->on_updateUi(ms);
    if (LineEditNum* edit = delayEdit(output))
        edit->on_updateUi(ms);
}

void OutputPage::resetPassDisplay()
{
    // Emitting the editor's signal reaches the curve through the connection made in
    // buildCurveWidgets.
    emit m_curveConfig->evt_PEQPASSChanged(0);
    m_curveConfig->passSwitch()->setOffStyle();
}

void OutputPage::showSources(const OutputRecord::Half& bank, bool anyNonZeroIsNormal, RecordClamp& clamp)
{
    for (int s = 0; s < m_phaseButtons.size() && s < 4; ++s) {
        const int16_t phase = bank.phase[size_t(s)];
        // With anyNonZeroIsNormal a stored 2 shows as 1; otherwise the stored value is narrowed to
        // a byte as it is.
        m_phaseButtons.at(s)->setValue(anyNonZeroIsNormal ? uint8_t(phase != 0 ? 1 : 0) : uint8_t(phase));
    }
    for (int s = 0; s < 4; ++s) {
        Slider* slider = m_levelSliders[size_t(s)];
        if (!slider)
            continue;
        // Clamped into the slider's range and truncated, so the edit and the slider show the same
        // whole number.
        const int level = int(RecordShow::inSliderRange(clamp, "level", slider, float(bank.level[size_t(s)])));
        m_levelEdits[size_t(s)]->setText(levelText(level));
        slider->on_updateUi(float(level));
    }
}

void OutputPage::showLimiter(const OutputRecord::Half& bank, RecordClamp& clamp)
{
    // The stored code minus 20 is the shown dBu, clamped to the slider's -20..14.
    const int start = int(RecordShow::inSliderRange(clamp, "start level", m_startSlider, float(bank.limitLevel - 20)));
    m_startEdit->setText(startLevelText(start));
    m_startSlider->on_updateUi(float(start));
    const int16_t indexes[3] = { bank.attack, bank.release, bank.ratio };
    const QStringList* lists[3] = { &m_attackTexts, &m_releaseTexts, &m_ratioTexts };
    const char* fields[3] = { "attack", "release", "ratio" };
    for (size_t i = 0; i < 3; ++i)
        RecordShow::showListIndex(clamp, fields[i], m_indexSliders[i], m_indexEdits[i], *lists[i], indexes[i]);
}

void OutputPage::showBands(const OutputRecord::Half& bank)
{
    DR43EQInfo info = OutputRecord::bandTable(bank.bands.data(), 3, false);
    // The pass word is kept in the memory of the current mode, sing or disco.
    if (g_isDiscoMode)
        m_curveConfig->m_discoPass = bank.peqPass;
    else
        m_curveConfig->m_singPass = bank.peqPass;
    // The information box goes once, to where the last band puts it.
    const InfoBoxHold hold(m_curve->m_painting);
    // A non-zero low byte of the pass word turns the pass display on.
    m_curveConfig->updateModuleInfo(&info, (bank.peqPass & 0xFF) != 0);
}

void OutputPage::showFirstBandInfo()
{
    m_curve->m_painting->on_Move_ShowInfoTips();
}

const OutputRecord::Half& OutputPage::showSharedHalf(
    const OutputRecord::Record& record, bool anyNonZeroIsNormal, RecordClamp& clamp)
{
    // The global mode picks the sing or disco half; bands aren't shown here, and the half is
    // returned for the caller's further steps.
    const OutputRecord::Half& bank = record.half(g_isDiscoMode);
    showSources(bank, anyNonZeroIsNormal, clamp);
    showLimiter(bank, clamp);
    return bank;
}

void OutputPage::showFilterOn(Slider* slider, LineEditHLFreq* edit, int position, const char* field, RecordClamp& clamp)
{
    const float shown = RecordShow::inSliderRange(clamp, field, slider, float(position));
    slider->on_updateUi(shown);
    edit->on_updateUi(shown);
}

void OutputPage::showHighPassOn(Slider* slider, LineEditHLFreq* edit, int position, RecordClamp& clamp)
{
    showFilterOn(slider, edit, position, "high-pass", clamp);
    // The crossover takes the edit's frequency, so it must follow the edit update above.
    m_crossover->on_HzChanged_1(double(edit->getFreq()));
}

void OutputPage::endSetData()
{
    // Info and focus timers first, then the index and phase slots are connected again for user
    // changes.
    showFirstBandInfo();
    scheduleFocusAfterSet();
    connectIndexSlots(true);
    connectPhaseSlots(true);
}

void OutputPage::enableSources(bool enable)
{
    for (int s = 0; s < 4; ++s) {
        const QList<QWidget*> controls = { m_levelSliders[size_t(s)], m_levelEdits[size_t(s)],
            m_levelCaptions[size_t(s)], m_phaseButtons.value(s, nullptr) };
        for (QWidget* control : controls)
            if (control)
                control->setEnabled(enable);
    }
}

void OutputPage::scheduleFocusAfterSet()
{
    // Both timers use the page as context, so neither fires after the page is gone.
    QTimer::singleShot(m_setClearMs, this, &OutputPage::on_ClearFocus);
    QTimer::singleShot(m_setFocusMs, this, &OutputPage::focusFirstMute);
}

OutputRecord::Half OutputPage::bankFromControls() const
{
    // Controls that are missing leave the Half's defaults in place.
    OutputRecord::Half b;
    for (int s = 0; s < 4; ++s) {
        if (PushButtonSwitch* phase = m_phaseButtons.value(s, nullptr))
            b.phase[size_t(s)] = int16_t(phase->getValue());
        if (Slider* level = m_levelSliders[size_t(s)])
            b.level[size_t(s)] = int16_t(levelCode(level->getValue()));
    }
    // The start level is stored as a code; the index slider positions are stored as they are.
    b.limitLevel = int16_t(startLevelCode(m_startSlider->getValue()));
    b.attack = int16_t(m_indexSliders[0]->value());
    b.release = int16_t(m_indexSliders[1]->value());
    b.ratio = int16_t(m_indexSliders[2]->value());
    // Editor items 1..3 fill bands 0..2; an item that is missing leaves its band as it was.
    for (int n = 1; n <= 3; ++n) {
        const WidgetCurveConfigItem* item = m_curveConfig->item(n);
        if (!item)
            continue;
        b.bands[size_t(n - 1)] = { uint16_t(item->getType()), uint16_t(item->getFreqIndex()),
            uint16_t(item->getGainCode()), uint16_t(item->getPeakQIndex()), uint16_t(item->getShelfQIndex()) };
    }
    return b;
}

void OutputPage::fillRecordFromControls(OutputRecord::Record& record) const
{
    for (int output = 0; output < 2; ++output) {
        // Outputs without a mute button keep the record's delay and mute.
        if (!m_muteButtons[size_t(output)])
            continue;
        record.delay[size_t(output)] = int16_t(m_delay[size_t(output)]);
        record.mute[size_t(output)] = int16_t(m_muteButtons[size_t(output)]->getValue());
    }
    // Both halves get the same control values; only the pass word differs, taken from the editor's
    // sing and disco memories.
    record.sing = bankFromControls();
    record.disco = record.sing;
    record.sing.peqPass = int16_t(m_curveConfig->getSingEQPass());
    record.disco.peqPass = int16_t(m_curveConfig->getDiscoEQPass());
}
