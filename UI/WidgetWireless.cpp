/*
 * Lays out four microphone positions, each with a radio button, a vertical slider, a channel edit
 * and a mouse-transparent frequency display, kept in parallel lists indexed by position minus one.
 * A position's slider and edit mirror each other, and both feed that position's slot, which turns
 * the shown value into a wire byte and emits one 5-byte record. Reports arrive through set_Data or
 * set_Data_One, are cut into records by recordAt, and go back into the controls through
 * shownValue. Radio clicks, whether real or emitted by the page itself, reach selectPosition,
 * which leaves only the chosen position's slider and edit enabled.
 */
#include "UI/WidgetWireless.h"

#include "CommunicationModule/LittleEndian.h"
#include "CommunicationModule/RequestData.h"
#include "UI/Kit/DeferredSheet.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/SheetPolish.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/RadioButton.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/ValueAttributes.h"
#include "VirtualDeviceModule/RegisterIds.h"

#include <QDebug>

#include <cmath>

namespace {

// Left edge of the channel edit and frequency display for positions 1 to 4; the sliders sit at 230
// + 100·k instead, e.g. 330 for position 1.
const int kColumnX[WidgetWireless::Positions] = { 320, 417, 517, 620 };

// Positions 2 and 4 take the range 100 to 199 and the others 0 to 99; wireByte and shownValue use
// the same split.
bool upperRange(int position)
{
    return position == 2 || position == 4;
}

void setSmallerFont(QWidget* widget)
{
    QFont font = widget->font();
    font.setPixelSize(11);
    widget->setFont(font);
}

} // namespace

WidgetWireless::WidgetWireless(QWidget* parent)
    : Page(parent)
{
    // Hidden until the user opens it: its controls are polished when it is first shown or
    // drawn off screen.
    SheetPolish::polishWhenShown(this);
    // The radio buttons have no looks of their own: their caption colour comes from here.
    setStyleSheet(QStringLiteral(
        "QRadioButton{color:rgba(230,235,242,255);}"
        "QRadioButton:disabled{color:rgba(230,235,242,100);}"
        "QRadioButton::indicator{width:11px;height:11px;border-radius:6px;border:1px solid #8FA3B8;"
        "background:#0B0F14;}"
        "QRadioButton::indicator:checked{border:1px solid #2FA8E0;"
        "background:qradialgradient(cx:0.5,cy:0.5,radius:0.5,fx:0.5,fy:0.5,stop:0 #2FA8E0,stop:0.55 #2FA8E0,"
        "stop:0.65 #0B0F14,stop:1 #0B0F14);}"));
    resize(1190, 550);
    move(20, 190);
    setupUi();
    setAllEnable(true);
    // Enabling everything first and then emitting position 1's click runs selectPosition(1)
    // through on_deal_radbtnpress, so only position 1's slider and edit stay enabled; setupUi must
    // have filled the lists before this.
    emit m_radioButtons.first()->clicked(false);
}

void WidgetWireless::setupUi()
{
    m_background = new Label(this);
    Label::init(m_background, QString(), 148, 25, 855, 230, QString());
    // The page is hidden at start: its picture is decoded when it is first drawn.
    DeferredSheet::set(m_background,
        QStringLiteral("Label{background:transparent;border-image:url(:/res/img/Images/main_widget_view511.png);}"));

    for (int k = 1; k <= Positions; ++k) {
        auto* radio = new RadioButton(this);
        if (k == 1) {
            radio->setChecked(true);
            radio->setOnStyle();
        }
        // Every radio shares one slot, which finds the position from the sender's place in
        // m_radioButtons, so the append order here is the position order.
        connect(radio, &QAbstractButton::clicked, this, &WidgetWireless::on_deal_radbtnpress);
        RadioButton::init(radio, QString::number(k), 230 + 100 * k, 38, 30, 30, QString(), 0, ParamInfo());
        m_radioButtons.append(radio);
    }

    const QString editStyle = globalStyle(QStringLiteral("WidgetNQGFLineEdit"));
    for (int k = 1; k <= Positions; ++k) {
        // The channel edits are only created here; the slider loop below looks them up by index
        // and gives them their geometry and range.
        m_channelEdits.append(new LineEditNum(this));
        auto* display = new LineEditNum(this);
        LineEditNum::initGeometry(display, kColumnX[k - 1], 230, 46, 22, editStyle);
        display->setText(QStringLiteral("0"));
        display->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_frequencyDisplays.append(display);
    }

    // Entry k - 1 of this table is on_NumK_Data, so each position's slider and edit report to
    // their own slot.
    void (WidgetWireless::*positionSlots[Positions])(float) = { &WidgetWireless::on_Num1_Data,
        &WidgetWireless::on_Num2_Data, &WidgetWireless::on_Num3_Data, &WidgetWireless::on_Num4_Data };
    for (int k = 1; k <= Positions; ++k) {
        ValueAttributes attributes;
        // For k = 2 this gives 100 to 199 and for k = 3 it gives 0 to 99, in whole steps with no
        // decimals.
        attributes.maximum = upperRange(k) ? 199.0f : 99.0f;
        attributes.minimum = upperRange(k) ? 100.0f : 0.0f;
        attributes.defaultValue = 0.0f;
        attributes.step = 1.0f;
        attributes.decimals = 0;
        attributes.factor = 1.0f;
        auto* slider = new Slider(this);
        Slider::init(slider, 230 + 100 * k, 80, 18, 110, globalStyle(QStringLiteral("WidgetNQGFSlider")), attributes,
            globalStyle(QStringLiteral("WidgetNQGFSlider_ON")));
        m_sliders.append(slider);
        LineEditNum* edit = m_channelEdits.at(k - 1);
        LineEditNum::init(edit, kColumnX[k - 1], 194, 46, 22, editStyle, attributes);

        // Slider and edit show each other's changes, and a change from either one sends the
        // position's record through its slot.
        connect(slider, &Slider::evt_valueChanged, edit, &LineEditNum::on_updateUi);
        connect(edit, &LineEdit::evt_valueChanged, slider, &Slider::on_updateUi);
        connect(slider, &Slider::evt_valueChanged, this, positionSlots[k - 1]);
        connect(edit, &LineEdit::evt_valueChanged, this, positionSlots[k - 1]);
    }
    for (Slider* slider : qAsConst(m_sliders)) {
        slider->setOrientation(Qt::Vertical);
        // A page step of 0 keeps groove clicks and the Page keys from moving the slider.
        slider->setPageStep(0);
    }

    const QString captionStyle = globalStyle(QStringLiteral("WidgetNQGFLabel"));
    const struct
    {
        const char* text;
        int y;
        int h;
    } rows[] = { { "通道麦位置 :", 41, 22 }, { "通道数 :", 120, 30 }, { "通道数 :", 187, 30 }, { "频率 :", 224, 30 } };
    for (const auto& row : rows) {
        auto* caption = new Label(this);
        Label::init(caption, QString::fromUtf8(row.text), 260, row.y, 66, row.h, captionStyle);
        // "通道麦位置 :" fits its 66 pixels only in the smaller face, and "通道数 :" in the
        // larger one would run into the edit beside it: the four rows share the smaller.
        setSmallerFont(caption);
        m_rowCaptions.append(caption);
    }
    for (int k = 1; k <= Positions; ++k) {
        auto* caption = new Label(this);
        Label::init(caption, upperRange(k) ? QStringLiteral("范围:100-199") : QStringLiteral("范围:0-99"),
            250 + 100 * k, 80, 80, 30, captionStyle);
        setSmallerFont(caption); // "范围:100-199" fits its 80 pixels only so
        m_rangeCaptions.append(caption);
    }
}

void WidgetWireless::setAllEnable(bool enabled)
{
    // Radio, slider, edit and range caption of each position, then the row captions; the frequency
    // displays are left out.
    for (int i = 0; i < Positions; ++i) {
        m_radioButtons.at(i)->setEnabled(enabled);
        m_sliders.at(i)->setEnabled(enabled);
        m_channelEdits.at(i)->setEnabled(enabled);
        m_rangeCaptions.at(i)->setEnabled(enabled);
    }
    for (Label* caption : qAsConst(m_rowCaptions))
        caption->setEnabled(enabled);
}

uint8_t WidgetWireless::wireByte(int position, float value)
{
    // Worked values: position 1 with 42.7 sends 42, 2 with 150 sends 50, 3 with 30 sends 69, and 4
    // with 150 sends 49. A result outside 0 to 255 keeps only its low eight bits, e.g. 99 at
    // position 2 gives 255.
    const int v = int(std::trunc(value));
    switch (position) {
    case 2:
        return uint8_t(v - 100);
    case 3:
        return uint8_t(99 - v);
    case 4:
        return uint8_t(199 - v);
    default:
        return uint8_t(v);
    }
}

int WidgetWireless::shownValue(int position, uint8_t byte)
{
    // Inverse of wireByte for the same position: byte 69 at position 3 shows 30, and byte 49 at
    // position 4 shows 150.
    switch (position) {
    case 2:
        return byte + 100;
    case 3:
        return 99 - byte;
    case 4:
        return 199 - byte;
    default:
        return byte;
    }
}

QString WidgetWireless::frequencyText(uint16_t tenths)
{
    // 4375 tenths divide to 437.5 and give the text "437.5"; 0 gives "0.0".
    return QString::number(tenths / 10.0, 'f', 1);
}

void WidgetWireless::on_deal_radbtnpress()
{
    // sender() is the radio whose clicked signal fired, including the ones this page emits itself;
    // any other sender gives -1 and is ignored.
    const int index = m_radioButtons.indexOf(static_cast<RadioButton*>(sender()));
    if (index >= 0)
        selectPosition(index + 1);
}

void WidgetWireless::selectPosition(int position)
{
    // Only styles and enabling change here; the checked state of the buttons is left as it is.
    for (int k = 1; k <= Positions; ++k) {
        const bool selected = k == position;
        RadioButton* radio = m_radioButtons.at(k - 1);
        if (selected)
            radio->setOnStyle();
        else
            radio->setOffStyle();
        m_sliders.at(k - 1)->setEnabled(selected);
        m_channelEdits.at(k - 1)->setEnabled(selected);
    }
}

void WidgetWireless::sendChannel(int position, float value)
{
    auto* data = RequestData::write(7, RegisterId::Wireless);
    // Only the position and channel byte are filled; the frequency and paired bytes go out as
    // zero.
    const uint8_t record[5] = { uint8_t(position), wireByte(position, value), 0, 0, 0 };
    data->setBytes(0, record, 5);
    data->payloadLength = 5;
    emit evt_dataChanged(data); // the receiver owns the record
}

void WidgetWireless::on_Num1_Data(float value)
{
    sendChannel(1, value);
}

void WidgetWireless::on_Num2_Data(float value)
{
    sendChannel(2, value);
}

void WidgetWireless::on_Num3_Data(float value)
{
    sendChannel(3, value);
}

void WidgetWireless::on_Num4_Data(float value)
{
    sendChannel(4, value);
}

WirelessChannelInfo WidgetWireless::recordAt(const uint8_t* bytes)
{
    // The fields are read one by one from the bytes. The frequency is bytes 2 and 3 read as a
    // 16-bit value through RecordView, e.g. 0x17 then 0x11, little-endian, give 4375 tenths.
    WirelessChannelInfo record {};
    record.position = bytes[0];
    record.channel = bytes[1];
    record.frequency = RecordView(bytes, 5).u16(2);
    record.paired = bytes[4];
    return record;
}

void WidgetWireless::showFrequency(int position, uint16_t tenths)
{
    m_frequencyDisplays.at(position - 1)->setText(frequencyText(tenths));
}

void WidgetWireless::showChannel(int position, uint8_t byte)
{
    // The byte is mapped back to the shown scale and given to both slider and edit, e.g. byte 50
    // at position 2 puts both at 150.
    const float v = float(shownValue(position, byte));
    m_sliders.at(position - 1)->on_updateUi(v);
    m_channelEdits.at(position - 1)->on_updateUi(v);
}

void WidgetWireless::set_Data_One(const uint8_t* bytes)
{
    if (!bytes)
        return;
    const WirelessChannelInfo record = recordAt(bytes);
    qDebug() << " set_Data_One Freq: " << record.frequency;
    // A position outside 1 to 4 is dropped, after its frequency has been logged.
    const int p = record.position;
    if (p < 1 || p > Positions)
        return;
    showFrequency(p, record.frequency);
    // Emitting the position's click selects it through selectPosition before its channel is shown;
    // emitting the signal does not check the button.
    emit m_radioButtons.at(p - 1)->clicked(false);
    showChannel(p, record.channel);
}

void WidgetWireless::set_Data(const uint8_t* bytes)
{
    if (!bytes)
        return;
    for (int i = 1; i <= Positions; ++i) {
        // Records sit at a 5-byte stride, so record 3 starts at byte 10; the position comes from
        // the record, not from i.
        const WirelessChannelInfo record = recordAt(bytes + (i - 1) * sizeof(WirelessChannelInfo));
        // An unpaired record leaves its controls as they were.
        if (record.paired == 0) {
            qDebug() << " 未 配对 ----------" << i;
            continue;
        }
        qDebug() << " 已 配对 ----------" << i;
        qDebug() << record.frequency;
        const int p = record.position;
        if (p < 1 || p > Positions)
            continue;
        showFrequency(p, record.frequency);
        showChannel(p, record.channel);
    }
    // Whatever was reported, position 1 ends up selected.
    emit m_radioButtons.first()->clicked(false);
}
