#pragma once

#include "UI/Kit/Widget.h"
#include "UI/LanguageNum.h"
#include "UI/Model/SeatDelay.h"

#include <QList>
#include <QMap>
#include <QVariantMap>

#include <array>

class Label;
class LineEditNum;
class PushButtonChoose;
struct RequestData;

// The seat-delay page: a car with one seat per output channel (17), the delay of each
// seat in ms, cm or inches, and the unit choice. Delays are kept in ms, rounded to the
// unit's step. A seat click selects that channel in the strip; the strip's channel
// highlights its seat.
class WidgetCar : public Widget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 590;
    static constexpr int DesignHeight = 370;

    explicit WidgetCar(QWidget* parent = nullptr);

    // Unit data: shown, not written. A seat outside 1..17 or a delay that is no number
    // is ignored; a unit code without a button keeps the current unit.
    void setDelay(int num, float ms);
    void setDelayUnit(int unit);
    // The stored delay with one decimal, for mode files; 0 for a seat outside 1..17.
    float getDelay(int num) const;
    void setLanguage(LANGUAGE_NUM language);
    void setDelayUnitCaption(bool chinese);
    void appendFocusWidget(QList<QWidget*>& widgets);
    void updateUnit(int unit);

    int unit() const { return m_unit; }
    float storedDelay(int num) const;
    LineEditNum* seatEdit(int num) const { return m_edits.value(num - 1, nullptr); }
    PushButtonChoose* seatMarker(int num) const { return m_seats.value(num, nullptr); }
    Label* seatLabel(int num) const { return m_seatLabels.value(num - 1, nullptr); }
    PushButtonChoose* unitButton(int unit) const;
    PushButtonChoose* currentSeat() const { return m_currentSeat; }
    Label* unitCaption(int unit) const;
    Label* unitRowCaption() const { return m_unitRowCaption; }

signals:
    void evt_channelChecked(int num);
    void evt_dataChanged1(int index, float ms);

public slots:
    void on_click();
    void on_click_2();
    void on_channelChecked(int num);
    void on_LineEditChanged(float value);
    void setInputAndOutput(bool flag);
    void updateText();
    void udpateState();
    QVariantMap initChannelTextMap();

private:
    void buildUnitRow();
    void buildSeats();
    void selectSeat(PushButtonChoose* seat);
    void selectUnitButton(PushButtonChoose* button);
    void send(RequestData* data);

    QMap<int, PushButtonChoose*> m_seats;
    QList<LineEditNum*> m_edits;
    int m_unit = SeatDelay::Ms;
    std::array<float, SeatDelay::SeatCount> m_delays {};
    std::array<PushButtonChoose*, 3> m_unitButtons {};
    PushButtonChoose* m_currentUnitButton = nullptr;
    std::array<Label*, 3> m_unitCaptions {};
    QList<Label*> m_seatLabels;
    Label* m_unitRowCaption = nullptr;
    PushButtonChoose* m_currentSeat = nullptr;
    Label* m_carPicture = nullptr;
};
