/*
 * Builds and runs the seat-delay page: a row of three unit buttons, then one caption, number field
 * and seat marker per seat, in two columns around a car picture. Delays live in m_delays in
 * milliseconds; the fields only show them converted to the chosen unit, and updateUnit refreshes
 * every field from that array. User edits and unit clicks are stored and sent to the device as
 * write requests. setDelay and setDelayUnit only update the view.
 */
#include "UI/WidgetCar.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/OutputChannels.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonChoose.h"
#include "UI/Widgets/ValueAttributes.h"
#include "VirtualDeviceModule/DeviceFlags.h"

#include <QDebug>

#include <cmath>

namespace {

struct UnitRow
{
    int buttonX;
    int captionX;
};
// For each unit code 0 to 2, the x positions of its button and of its caption in the top row.
constexpr UnitRow kUnitRow[3] = { { 107, 139 }, { 206, 242 }, { 308, 344 } };

} // namespace

WidgetCar::WidgetCar(QWidget* parent)
    : Widget(parent)
{
    resize(DesignWidth, DesignHeight);
    m_carPicture = new Label(this);
    Label::init(m_carPicture, QString(), 241, 99, 98, 196, globalStyle(QStringLiteral("WidgetCarLabelCar")));
    buildUnitRow();
    buildSeats();
    // The seats must exist before seat 1 can be selected. The page starts in milliseconds with
    // seat 1 highlighted.
    selectUnitButton(m_unitButtons[SeatDelay::Ms]);
    selectSeat(m_seats.value(1));
    // updateText and udpateState read g_isInputView, so the page starts in whichever view is
    // current.
    updateText();
    udpateState();
}

void WidgetCar::buildUnitRow()
{
    const QString textStyle = globalStyle(QStringLiteral("WidgetCarLabelText"));
    m_unitRowCaption = new Label(this);
    Label::init(m_unitRowCaption, QStringLiteral("延时单位："), 21, 12, 80, 15, textStyle);
    // "Delay unit:" has to fit its 80 pixels.
    QFont captionFont = font();
    captionFont.setPixelSize(12);
    m_unitRowCaption->setFont(captionFont);
    const QString captions[3] = { tr("毫秒"), tr("厘米"), tr("英寸") };
    // Index u is at once the button's id, its slot in m_unitButtons and the unit code that
    // on_click_2 sends, so the captions must follow the order of the unit codes.
    for (int u = 0; u < 3; ++u) {
        auto* button = new PushButtonChoose(this);
        PushButtonChoose::init(button, QString(), kUnitRow[u].buttonX, 10, 22, 22,
            globalStyle(QStringLiteral("WidgetCarDist_ON")), globalStyle(QStringLiteral("WidgetCarDist_OFF")), u);
        connect(button, &PushButtonChoose::evt_click, this, &WidgetCar::on_click_2);
        m_unitButtons[size_t(u)] = button;
        auto* caption = new Label(this);
        Label::init(caption, captions[u], kUnitRow[u].captionX, 14, 40, 15, textStyle);
        caption->setFont(captionFont);
        m_unitCaptions[size_t(u)] = caption;
    }
}

void WidgetCar::buildSeats()
{
    const QString textStyle = globalStyle(QStringLiteral("WidgetCarLabelText"));
    const QString editStyle = globalStyle(QStringLiteral("WidgetCarLineEdit"));
    const QString on = globalStyle(QStringLiteral("WidgetCarCircle_ON"));
    const QString off = globalStyle(QStringLiteral("WidgetCarCircle_OFF"));
    // The fields start with millisecond limits; updateUnit replaces the decimals, step and range
    // when the unit changes.
    ValueAttributes a;
    a.maximum = SeatDelay::maximum(SeatDelay::Ms);
    a.minimum = 0.0f;
    a.step = g_delayParams.msPerStep;
    a.decimals = SeatDelay::decimals(SeatDelay::Ms);
    a.factor = 1.0f;
    const QVariantMap names = initChannelTextMap();
    // The seat fields are narrow: a smaller face keeps "20.010" and "CH12" whole.
    QFont labelFont = font();
    labelFont.setPixelSize(12);
    QFont editFont = font();
    editFont.setPixelSize(9);
    for (int n = 1; n <= SeatDelay::SeatCount; ++n) {
        // Odd seats go to the left column and even ones to the right, two per row, 30 pixels
        // apart: seats 1 and 2 at y 115, 3 and 4 at 145, and seat 17 alone at 355.
        const bool left = n % 2 == 1;
        const int y = 115 + 30 * ((n - 1) / 2);
        auto* label = new Label(this);
        // Built with the input view's texts; updateText shows the view's.
        Label::init(label, names.value(QString::number(n)).toMap().value(QStringLiteral("0")).toString(),
            left ? 74 : 466, y, 40, 17, textStyle);
        if (left)
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFont(labelFont);
        m_seatLabels.append(label);

        auto* edit = new LineEditNum(this);
        // One attribute set serves all the fields; only the id changes, so each field carries its
        // own seat's delay id.
        a.id = uint16_t(SeatDelay::delayId(n));
        a.kind = 3;
        LineEditNum::init(edit, left ? 128 : 412, y, 42, 17, editStyle, a);
        edit->setFont(editFont);
        connect(edit, &LineEdit::evt_valueChanged, this, &WidgetCar::on_LineEditChanged);
        m_edits.append(edit);

        auto* seat = new PushButtonChoose(this);
        PushButtonChoose::init(seat, QString(), left ? 198 : 368, y, 17, 17, on, off, n);
        connect(seat, &PushButtonChoose::evt_click, this, &WidgetCar::on_click);
        m_seats.insert(n, seat);
    }
}

QVariantMap WidgetCar::initChannelTextMap()
{
    return OutputChannels::nameTable();
}

void WidgetCar::send(RequestData* data)
{
    handOver(data);
}

PushButtonChoose* WidgetCar::unitButton(int unit) const
{
    return SeatDelay::isUnit(unit) ? m_unitButtons[size_t(unit)] : nullptr;
}

Label* WidgetCar::unitCaption(int unit) const
{
    return SeatDelay::isUnit(unit) ? m_unitCaptions[size_t(unit)] : nullptr;
}

float WidgetCar::storedDelay(int num) const
{
    return num >= 1 && num <= SeatDelay::SeatCount ? m_delays[size_t(num - 1)] : 0.0f;
}

void WidgetCar::selectSeat(PushButtonChoose* seat)
{
    if (m_currentSeat)
        m_currentSeat->unselect();
    m_currentSeat = seat;
    if (seat)
        seat->select();
}

void WidgetCar::selectUnitButton(PushButtonChoose* button)
{
    if (m_currentUnitButton)
        m_currentUnitButton->unselect();
    m_currentUnitButton = button;
    if (button)
        button->select();
}

void WidgetCar::on_LineEditChanged(float value)
{
    qDebug() << "on_LineEditChanged" << value;
    // The sender's position in m_edits gives the seat index, 0 for seat 1. A call that does not
    // come from a seat field is logged and dropped.
    const int i = m_edits.indexOf(qobject_cast<LineEditNum*>(sender()));
    if (i < 0) {
        qDebug() << "on_LineEditChanged: 发送者不是座位";
        return;
    }
    LineEditNum* edit = m_edits.at(i);
    edit->setDecimals(SeatDelay::decimals(m_unit));
    // The typed value is in the current unit. It is converted to ms, rounded to the ms step for
    // storage and shown back in the unit, so a typed value snaps to a step.
    const float ms = SeatDelay::toMs(value, m_unit);
    const float r = SeatDelay::roundToStep(ms, g_delayParams.msPerStep);
    if (m_unit == SeatDelay::Cm)
        qDebug() << "UNIT_CM realms" << r;
    else if (m_unit == SeatDelay::Inch)
        qDebug() << "UNIT_IN realms" << r;
    m_delays[size_t(i)] = r;
    edit->on_updateUi(SeatDelay::fromMs(r, m_unit));

    // The request and evt_dataChanged1 carry the converted ms value from before rounding.
    auto* data = RequestData::write(3, SeatDelay::delayId(i + 1));
    data->setF32(0, ms);
    send(data);
    emit evt_dataChanged1(i, ms);
}

void WidgetCar::on_click_2()
{
    auto* button = qobject_cast<PushButtonChoose*>(sender());
    const int unit = button ? button->getId() : -1;
    // Accepts only a sender whose id names a unit and which is the very button stored for that id.
    if (!SeatDelay::isUnit(unit) || m_unitButtons[size_t(unit)] != button) {
        qDebug() << "on_click_2: 发送者不是单位按钮";
        return;
    }
    selectUnitButton(button);
    m_unit = unit;
    qDebug() << "延时显示单位 = " << unit;
    auto* data = RequestData::write(2, SeatDelay::UnitId);
    data->setU8(0, uint8_t(unit));
    send(data);
    // The unit code goes to the device first. Then every field is redrawn from the stored ms
    // values, which stay unchanged.
    updateUnit(unit);
}

void WidgetCar::updateUnit(int unit)
{
    if (!SeatDelay::isUnit(unit))
        return;
    for (int i = 0; i < m_edits.size(); ++i) {
        LineEditNum* edit = m_edits.at(i);
        edit->setDecimals(SeatDelay::decimals(unit));
        edit->setStep(SeatDelay::step(unit, g_delayParams));
        edit->setRange(SeatDelay::maximum(unit), 0.0f);
        // Each field redisplays its seat's stored ms in the new unit; m_delays itself is never
        // converted.
        edit->on_updateUi(SeatDelay::fromMs(m_delays[size_t(i)], unit));
    }
}

void WidgetCar::setDelay(int num, float ms)
{
    if (num < 1 || num > SeatDelay::SeatCount) {
        qWarning() << "WidgetCar::setDelay: 没有这个座位" << num;
        return;
    }
    if (!std::isfinite(ms)) {
        qWarning() << "WidgetCar::setDelay: 延时不是数" << num;
        return;
    }
    // No request is sent here. The value is rounded as an edit would be, stored, every field is
    // refreshed, and the rounded value goes to the strip.
    const float r = SeatDelay::roundToStep(ms, g_delayParams.msPerStep);
    m_delays[size_t(num - 1)] = r;
    updateUnit(m_unit);
    emit evt_dataChanged1(num - 1, r);
}

void WidgetCar::setDelayUnit(int unit)
{
    if (!SeatDelay::isUnit(unit)) {
        qWarning() << "WidgetCar::setDelayUnit: 未知的单位" << unit;
        return;
    }
    m_unit = unit;
    updateUnit(unit);
    selectUnitButton(m_unitButtons[size_t(unit)]);
}

float WidgetCar::getDelay(int num) const
{
    if (num < 1 || num > SeatDelay::SeatCount)
        return 0.0f;
    return SeatDelay::modeFileDelay(m_delays[size_t(num - 1)]);
}

void WidgetCar::on_click()
{
    qDebug() << "WidgetCar::on_click()";
    auto* seat = qobject_cast<PushButtonChoose*>(sender());
    // Looking up the sender's id in the map must give back the sender itself, which rejects
    // foreign buttons and ids that have no seat.
    if (!seat || m_seats.value(seat->getId(), nullptr) != seat) {
        qDebug() << "WidgetCar::on_click: 发送者不是座位";
        return;
    }
    selectSeat(seat);
    emit evt_channelChecked(seat->getId());
}

void WidgetCar::on_channelChecked(int num)
{
    // A channel number without a seat, such as 0, leaves the current seat selected.
    if (PushButtonChoose* seat = m_seats.value(num, nullptr))
        selectSeat(seat);
}

void WidgetCar::setInputAndOutput(bool flag)
{
    Q_UNUSED(flag)
    updateText();
    udpateState();
}

void WidgetCar::updateText()
{
    const QVariantMap names = initChannelTextMap();
    // The name table is keyed by seat number as text, then by "0" for the input view's name or "1"
    // for the output view's.
    const QString key = g_isInputView ? QStringLiteral("0") : QStringLiteral("1");
    for (int n = 1; n <= m_seatLabels.size(); ++n)
        m_seatLabels.at(n - 1)->setText(names.value(QString::number(n)).toMap().value(key).toString());
}

void WidgetCar::udpateState()
{
    const bool input = g_isInputView;
    // Seats 1 to 8 are never hidden here. Seats 9 to 17 show only in the output view, and only up
    // to OutputViewCount.
    for (int n = 9; n <= SeatDelay::SeatCount; ++n) {
        const bool visible = !input && n <= OutputChannels::OutputViewCount;
        m_seatLabels.at(n - 1)->setVisible(visible);
        m_edits.at(n - 1)->setVisible(visible);
        m_seats.value(n)->setVisible(visible);
    }
}

void WidgetCar::setLanguage(LANGUAGE_NUM language)
{
    Q_UNUSED(language)
    m_unitCaptions[0]->setText(tr("毫秒"));
    m_unitCaptions[1]->setText(tr("厘米"));
    m_unitCaptions[2]->setText(tr("英寸"));
}

void WidgetCar::setDelayUnitCaption(bool chinese)
{
    m_unitRowCaption->setText(chinese ? QStringLiteral("延时单位：") : QStringLiteral("Delay unit:"));
}

void WidgetCar::appendFocusWidget(QList<QWidget*>& widgets)
{
    // Only the seat fields join the focus chain, in seat order 1 to 17.
    for (LineEditNum* edit : qAsConst(m_edits))
        widgets.append(edit);
}
