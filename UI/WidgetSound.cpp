/*
 * Builds the sound-field page from the InputRules::speakers() table: one vertical slider, read-out
 * and caption per speaker, plus a Label_Img icon with a distance read-out. Every delay change,
 * whether from a slider or from runDelaySlot, funnels into delayChanged. That method updates the
 * icon, emits evt_Sound_Delay and writes a 16-bit code to the speaker's id. A reset zeroes the
 * display at once, writes the centre's 0 immediately and the other five through staggered
 * single-shot timers. A newer delay change stops that speaker's pending timer.
 */
#include "UI/WidgetSound.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/InputPageRules.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/Slider.h"

#include <QDebug>
#include <QTimer>

using InputRules::Speaker;

namespace {

const char kReadoutStyle[] = "LineEditNum{color:#FFFFFF;font-size:12px;background-color:transparent;border:none;}";

// Reset order after the centre: speaker index and delay in ms.
struct ResetStep
{
    int speaker;
    int ms;
};
// The centre's 0 is written at once; these five follow 60 ms apart, in the order subwoofer,
// surround left, music left, music right, surround right.
const ResetStep kResetSteps[5] = { { 4, 60 }, { 0, 120 }, { 2, 180 }, { 3, 240 }, { 1, 300 } };
// This is the centre's index in InputRules::speakers() and in every per-speaker array of
// WidgetSound.
constexpr int kCentre = 5;

// Makes a LineEditNum display-only (no mouse, no focus, m_handleInput off), so it changes only
// through on_updateUi.
void makeReadout(LineEditNum* edit)
{
    edit->setAttribute(Qt::WA_TransparentForMouseEvents);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->m_handleInput = false;
}

} // namespace

Label_Img::Label_Img(QWidget* parent)
    : Widget(parent)
{
    resize(120, 70);
    setStyleSheet(QStringLiteral("QWidget{background-color:transparent;}"));
    const QString captionStyle = QStringLiteral("Label{color:#FFFFFF;font-size:12px;background-color:transparent;}");
    m_picture = new Label(this);
    Label::init(m_picture, QString(), 0, 27, 120, 44, captionStyle);
    m_caption = new Label(this);
    Label::init(m_caption, QString(), 0, 0, 60, 26, captionStyle);
    m_readout = new LineEditNum(this);
    ValueAttributes a;
    a.unit = QStringLiteral("米");
    a.maximum = 17;
    a.minimum = 0;
    a.step = 0.1f;
    a.decimals = 2;
    a.factor = 1;
    LineEditNum::init(m_readout, 42, 0, 60, 26, QLatin1String(kReadoutStyle), a);
    makeReadout(m_readout);
}

void Label_Img::init(const QString& caption, int x, int y, int w, int h, const QString& pictureStyle,
    int pictureWidth, int pictureHeight)
{
    m_picture->resize(pictureWidth, pictureHeight);
    m_picture->setStyleSheet(pictureStyle);
    m_caption->setText(caption);
    resize(w, h);
    move(x, y);
}

WidgetSound::WidgetSound(QWidget* parent)
    : Page(parent)
{
    resize(1190, 650);
    move(140, 90);

    m_background = new Label(this);
    Label::init(m_background, QString(), 148, 25, 855, 230,
        QStringLiteral("Label{border-image:url(:/res/img/Images/main_widget_view511.png);}"));

    // A single range, 0 to 50 ms in 0.1 ms steps with one decimal, is shared by each slider and
    // its value edit so that both show the same value.
    ValueAttributes a;
    a.unit = QStringLiteral("ms");
    a.maximum = 50;
    a.minimum = 0;
    a.step = 0.1f;
    a.decimals = 1;
    a.factor = 1;
    const QString sliderStyle = globalStyle(QStringLiteral("WidgetPassSlider_ON"));
    const QString captionStyle = globalStyle(QStringLiteral("WidgetNQGFLabel"));
    // The page's captions stand 100 px apart: the pages' 10-point font keeps them apart.
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPointSize(10);
    const auto& table = InputRules::speakers();
    // Table index i is the speaker index used by every array and accessor of the class.
    for (int i = 0; i < SpeakerCount; ++i) {
        const InputRules::SpeakerInfo& s = table[static_cast<size_t>(i)];
        auto* slider = new Slider(this);
        Slider::init(slider, s.sliderX, 90, 18, 150, sliderStyle, a, QStringLiteral(" "));
        slider->setOrientation(Qt::Vertical);
        // With a page step of 0, a click on the groove beside the handle leaves the value
        // unchanged, so only dragging moves the delay.
        slider->setPageStep(0);
        m_sliders[static_cast<size_t>(i)] = slider;
        auto* edit = new LineEditNum(this);
        LineEditNum::init(edit, s.sliderX - 11, 66, 46, 22, QLatin1String(kReadoutStyle), a);
        makeReadout(edit);
        m_edits[static_cast<size_t>(i)] = edit;
    }
    // The captions are created after all sliders and edits, so as later siblings they are drawn
    // above them where they overlap.
    for (int i = 0; i < SpeakerCount; ++i) {
        const InputRules::SpeakerInfo& s = table[static_cast<size_t>(i)];
        auto* caption = new Label(this);
        Label::init(caption, tr(s.caption), s.captionX, 46, 140, 16, captionStyle);
        caption->setFont(captionFont);
        m_captions[static_cast<size_t>(i)] = caption;
    }
    m_listener = new Label(this);
    Label::init(m_listener, QString(), 524, 371, 70, 87,
        QStringLiteral("Label{border-image:url(:/res/img/Images/SD_label_Person.png);}"));
    m_resetButton = new PushButtonSystem(this);
    PushButtonSystem::init(m_resetButton, tr(" 重置"), 865, 190, 80, 25,
        QStringLiteral("PushButtonSystem:pressed{border-image:url(:/res/img/Images/bar2_checked.png);color:rgba(255,"
                       "255,255,1);}PushButtonSystem{border-image:url(:/res/img/Images/bar2_normal.png);color:rgba("
                       "255,255,255,1);}"));

    // Icons in the order centre, subwoofer, music left, surround left, music right, surround right.
    const int iconOrder[SpeakerCount] = { 5, 4, 2, 0, 3, 1 };
    // Icons are created in iconOrder, so a later icon lies above an earlier one when moved icons
    // overlap. Each icon is still stored at its table index k.
    for (int k : iconOrder) {
        const InputRules::SpeakerInfo& s = table[static_cast<size_t>(k)];
        auto* icon = new Label_Img(this);
        icon->init(tr(s.iconCaption), s.home.x(), s.home.y(), s.iconWidth, s.iconHeight,
            QStringLiteral("Label{border-image:url(:/res/img/Images/%1);}").arg(QLatin1String(s.picture)),
            s.pictureWidth, s.pictureHeight);
        m_icons[static_cast<size_t>(k)] = icon;
    }

    using Slot = void (WidgetSound::*)(float);
    const Slot handlers[SpeakerCount] = { &WidgetSound::on_SurLeft, &WidgetSound::on_SurRight,
        &WidgetSound::on_MusicLeft, &WidgetSound::on_MusicRight, &WidgetSound::on_Sub_Delay,
        &WidgetSound::on_Center_Delay };
    for (int i = 0; i < SpeakerCount; ++i) {
        // The value edit is connected before the page's slot, so the edit already shows the new
        // value when delayChanged runs.
        connect(m_sliders[static_cast<size_t>(i)], &Slider::evt_valueChanged, m_edits[static_cast<size_t>(i)],
            &LineEditNum::on_updateUi);
        connect(m_sliders[static_cast<size_t>(i)], &Slider::evt_valueChanged, this, handlers[i]);
    }
    connect(m_resetButton, &QAbstractButton::clicked, this, &WidgetSound::on_deal_btn_Reset);

    // The homes are read back after each icon's init has moved it. They are the fixed points from
    // which delayChanged and the reset place the icons.
    for (int i = 0; i < SpeakerCount; ++i)
        m_homes[static_cast<size_t>(i)] = m_icons[static_cast<size_t>(i)]->pos();
}

int WidgetSound::speakerOfNum(int num)
{
    const InputRules::SpeakerInfo* s = InputRules::speakerOfNum(num);
    // The pointer difference turns the found table entry into its index; a num that is not in the
    // table gives -1.
    return s ? static_cast<int>(s - InputRules::speakers().data()) : -1;
}

void WidgetSound::showDelay(int speaker, float ms)
{
    if (speaker < 0 || speaker >= SpeakerCount)
        return;
    // This only changes the display: nothing is written and nothing is emitted. A caller that
    // wants the write calls runDelaySlot.
    m_sliders[static_cast<size_t>(speaker)]->on_updateUi(ms);
    m_edits[static_cast<size_t>(speaker)]->on_updateUi(ms);
}

void WidgetSound::runDelaySlot(int speaker, float ms)
{
    if (speaker >= 0 && speaker < SpeakerCount)
        delayChanged(speaker, ms);
}

void WidgetSound::on_SurLeft(float value)
{
    delayChanged(0, value);
}

void WidgetSound::on_SurRight(float value)
{
    delayChanged(1, value);
}

void WidgetSound::on_MusicLeft(float value)
{
    delayChanged(2, value);
}

void WidgetSound::on_MusicRight(float value)
{
    delayChanged(3, value);
}

void WidgetSound::on_Sub_Delay(float value)
{
    delayChanged(4, value);
}

void WidgetSound::on_Center_Delay(float value)
{
    delayChanged(kCentre, value);
}

// The icon's read-out shows the distance from delayMetres, and iconPosition places the icon
// relative to its home. The window receives the speaker's number with the code from delayCode, and
// the same code is written as a 16-bit value to the speaker's id.
void WidgetSound::delayChanged(int speaker, float ms)
{
    const auto k = static_cast<size_t>(speaker);
    const InputRules::SpeakerInfo& s = InputRules::speakers()[k];
    // A newer value of this delay wins over a reset's write of 0 still to come.
    if (m_resetTimers[k])
        m_resetTimers[k]->stop();
    Label_Img* icon = m_icons[k];
    icon->readout()->on_updateUi(InputRules::delayMetres(ms));
    icon->move(InputRules::iconPosition(s.speaker, m_homes[k], icon->pos(), ms));
    const int value = InputRules::delayCode(ms);
    emit evt_Sound_Delay(s.num, value);
    auto* data = RequestData::write(5, s.id);
    data->setI16(0, static_cast<int16_t>(value));
    handOver(data);
}

void WidgetSound::writeZero(int id)
{
    auto* data = RequestData::write(5, id);
    data->setI16(0, 0);
    handOver(data);
}

// Zeroes every slider, edit and read-out and puts the icons home at once. As in showDelay, these
// updates write nothing, so the zero writes below are issued separately.
void WidgetSound::on_deal_btn_Reset()
{
    qDebug() << "WidgetSound::on_deal_btn_Reset ";
    const auto& table = InputRules::speakers();
    for (int i = 0; i < SpeakerCount; ++i) {
        const auto k = static_cast<size_t>(i);
        m_sliders[k]->on_updateUi(0.0f);
        m_edits[k]->on_updateUi(0.0f);
        Label_Img* icon = m_icons[k];
        QPoint home = m_homes[k];
        // The centre goes home only along y, keeping its current x; the subwoofer goes home only
        // along x, keeping its y.
        if (table[k].speaker == Speaker::Centre)
            home.setX(icon->x());
        else if (table[k].speaker == Speaker::Sub)
            home.setY(icon->y());
        icon->move(home);
        icon->readout()->on_updateUi(0.0f);
    }
    writeZero(table[kCentre].id);
    for (const ResetStep& step : kResetSteps) {
        const auto k = static_cast<size_t>(step.speaker);
        // Each timer is created on the first reset, with its speaker's id bound into the lambda. A
        // later reset restarts a pending timer instead of adding a second write.
        if (!m_resetTimers[k]) {
            m_resetTimers[k] = new QTimer(this);
            m_resetTimers[k]->setSingleShot(true);
            m_resetTimers[k]->setTimerType(Qt::PreciseTimer);
            const int id = table[k].id;
            connect(m_resetTimers[k], &QTimer::timeout, this, [this, id] { writeZero(id); });
        }
        m_resetTimers[k]->start(step.ms);
    }
}
