/*
 * Master volume strip. A slider and a numeric edit share volumeAttributes and are cross-wired so
 * each follows the other. A change in either writes the volume as a float under VolumeId. The mute
 * switch writes a byte under its own kind and id. Values from the unit arrive through setVolume
 * and setMute, which set the controls directly. setInputAndOutput disables the strip while its
 * flag is true.
 */
#include "UI/WidgetMainValume_2.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/UserFocus.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/ValueAttributes.h"

#include <QDebug>

#include <cmath>

// Range -60 to +6 dB in 0.1 steps with one decimal, so the edit shows values like -12.5. The kind
// 3 and VolumeId here match the write in on_valueChanged.
ValueAttributes WidgetMainValume_2::volumeAttributes()
{
    ValueAttributes a;
    a.unit = QStringLiteral("dB");
    a.maximum = 6.0f;
    a.minimum = -60.0f;
    a.defaultValue = 0.0f;
    a.step = 0.1f;
    a.decimals = 1;
    a.offset = 0.0f;
    a.factor = 1.0f;
    a.id = VolumeId;
    a.kind = 3;
    return a;
}

WidgetMainValume_2::WidgetMainValume_2(QWidget* parent)
    : Widget(parent)
{
    const QString captionStyle = globalStyle(QStringLiteral("WidgetMainValumeLabelText"));

    m_caption = new Label(this);
    m_caption->setAlignment(Qt::AlignCenter);
    Label::init(m_caption, tr("总音量"), 0, 5, 94, 15, captionStyle);

    m_linkCaption = new Label(this);
    Label::init(m_linkCaption, tr("输出联调>>"), 16, 214, 80, 15, captionStyle);

    m_muteSwitch = new PushButtonSwitch(this);
    SwitchParamInfo info;
    info.state = 0;
    info.id = MuteId;
    // The switch's kind and id are what on_MuteChanged reads back to build its write.
    info.kind = 2;
    PushButtonSwitch::init(m_muteSwitch, QString(), 39, 160, 20, 20,
        globalStyle(QStringLiteral("WidgetMainValumeMute")), globalStyle(QStringLiteral("WidgetMainValumeMute_OFF")), 1,
        0, info);
    connect(m_muteSwitch, &PushButtonSwitch::evt_valueChanged, this, &WidgetMainValume_2::on_MuteChanged);

    m_edit = new LineEditNum(this);
    m_slider = new Slider(this);
    LineEditNum::init(
        m_edit, 22, 183, 48, 22, globalStyle(QStringLiteral("WidgetMainValumeLineEdit")), volumeAttributes());
    // "-60.0dB" has to fit the 48 pixels.
    QFont editFont = m_edit->font();
    editFont.setPixelSize(10);
    m_edit->setFont(editFont);
    // The slider reports its default here, before it is wired: construction sends nothing.
    Slider::init(m_slider, 12, 25, 70, 128, globalStyle(QStringLiteral("WidgetMainValumeSlider")), volumeAttributes(),
        globalStyle(QStringLiteral("WidgetMainValumeSlider_ON")));

    // The slider and the edit mirror each other, and each also drives on_valueChanged, so a user
    // change from either side is written.
    connect(m_slider, &Slider::evt_valueChanged, m_edit, &LineEditNum::on_updateUi);
    connect(m_edit, &LineEdit::evt_valueChanged, m_slider, &Slider::on_updateUi);
    connect(m_slider, &Slider::evt_valueChanged, this, &WidgetMainValume_2::on_valueChanged);
    connect(m_edit, &LineEdit::evt_valueChanged, this, &WidgetMainValume_2::on_valueChanged);
    // Using the slider passes focus to the edit, and activating the edit restyles the slider.
    connect(m_slider, &Slider::evt_itemActivate, this, &WidgetMainValume_2::on_itemSliderActivate);
    connect(m_edit, &LineEditNum::evt_itemActivate, m_slider, &Slider::setActivateStyle);

    resize(DesignWidth, DesignHeight);
}

void WidgetMainValume_2::on_valueChanged(float value)
{
    // The volume goes out as a 32-bit float at offset 0 of a kind-3 write.
    auto* data = RequestData::write(3, VolumeId);
    data->setF32(0, value);
    qDebug() << "on_ComboboxIndexChanged 系统音量= " << value;
    send(data);
}

void WidgetMainValume_2::on_MuteChanged()
{
    const int value = m_muteSwitch->getValue();
    auto* data = RequestData::write(static_cast<int>(m_muteSwitch->getKind()), m_muteSwitch->getId());
    // The switch value is truncated to one byte.
    data->setU8(0, static_cast<uint8_t>(value));
    qDebug() << "on_MuteSwitchChanged 系统静音= " << value;
    send(data);
}

void WidgetMainValume_2::send(RequestData* data)
{
    handOver(data);
}

void WidgetMainValume_2::on_itemSliderActivate()
{
    // The focus loss that follows the slider's use must not read the edit back.
    m_edit->m_skipNextParse = true;
    UserFocus::passOn(m_edit);
}

void WidgetMainValume_2::setVolume(float value)
{
    // A report that is no number has nothing to show.
    if (!std::isfinite(value))
        return;
    // An exactly equal report is skipped. For example, -12.5 arriving while the edit already holds
    // -12.5 touches neither control.
    if (value == m_edit->getDeviceValue())
        return;
    m_slider->setDeviceValue(value);
    m_edit->setDeviceValue(value);
}

void WidgetMainValume_2::setMuteValue(uint8_t value)
{
    m_muteSwitch->setValue(value);
}

void WidgetMainValume_2::setMute(uint8_t value)
{
    setMuteValue(value);
}

void WidgetMainValume_2::setInputAndOutput(bool flag)
{
    // The flag is inverted: true disables the caption, the slider, the edit and the mute switch,
    // and leaves the link caption enabled.
    const bool enabled = !flag;
    m_caption->setEnabled(enabled);
    m_slider->setEnabled(enabled);
    m_edit->setEnabled(enabled);
    m_muteSwitch->setEnabled(enabled);
}

void WidgetMainValume_2::appendFocusWidget(QList<QWidget*>& widgets)
{
    // Only the edit joins the focus list; the slider and the switch are left out.
    widgets.append(m_edit);
}

void WidgetMainValume_2::setLanguage(LANGUAGE_NUM language)
{
    // The argument is not used; tr picks the text from the translator installed at the time of the
    // call.
    Q_UNUSED(language)
    m_caption->setText(tr("总音量"));
    m_linkCaption->setText(tr("输出联调>>"));
}
