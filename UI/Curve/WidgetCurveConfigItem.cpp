/*
 * Implements one band editor of the equaliser panel: a vertical gain slider over a picture,
 * frequency, gain and Q edits, Q step buttons, three filter-type switches and a hidden pass
 * switch. The constructor only creates and wires the children; the static initItem must then place
 * and style them and set their ranges. Values arriving from outside through loadBand and resetBand
 * are shown with the type switches disconnected, so showing a type does not run on_P_LS_HS_Switch.
 * The editor keeps a peak Q and a shelf Q apart and swaps the Q edit's range and default between
 * them as the type changes.
 */
#include "UI/Curve/WidgetCurveConfigItem.h"

#include "UI/Curve/CurveDataManager.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/UserFocus.h"
#include "UI/Model/EQScales.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PEQBandRules.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/LineEditPEQFreq.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/SwitchSheet.h"
#include "UI/Widgets/ValueAttributes.h"

#include <QTimer>

#include <iterator>

namespace {

const char kLabelStyle[] = "Label{background:transparent;border-image:url(:/res/img/T450_PC/EQ_Item_Edit_img.png);}";
const char kFreqEditStyle[] = "LineEditPQEFreq{ color:#FFFFFF;border:none;background:transparent;"
                              "background-color:#000000;border-radius:5px ;\r\nborder: 1px solid #626160;}";
const char kTypeOnStyle[]
    = "PushButtonSwitch {color:rgba(255,255,255,1);border-image:url(:/res/img/T450_PC/EQ_Item_HS_On.png);}";
const char kTypeOffStyle[]
    = "PushButtonSwitch {color:rgba(255,255,255,1);border-image:url(:/res/img/T450_PC/EQ_Item_HS_Off.png);}";

// Q edit attributes: 0.4 up to max in 0.1 steps with two decimals; setQRange passes 128 for peaks
// and 2 for shelves, initItem 128.
ValueAttributes qAttributes(float max, float defaultQ, int band)
{
    ValueAttributes a;
    a.maximum = max;
    a.minimum = 0.4f;
    a.defaultValue = defaultQ;
    a.step = 0.1f;
    a.decimals = 2;
    a.offset = 0.0f;
    a.factor = 10.0f;
    a.id = uint16_t(band);
    a.kind = 12;
    return a;
}

} // namespace

WidgetCurveConfigItem::WidgetCurveConfigItem(int band, int channel, QWidget* parent)
    : Widget(parent)
    , m_band(band)
    , m_channel(channel)
{
    // Children are only created here; their geometry, styles and ranges come from initItem.
    m_slider = new Slider(this);
    m_editQ = new LineEditNum(this);
    m_editGain = new LineEditNum(this);
    m_editFreq = new LineEditPQEFreq(this);
    m_label = new Label(this);
    m_slider->setOrientation(Qt::Vertical);
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The picture lies behind the slider.
    m_label->lower();
    m_labelStyle = QString::fromUtf8(kLabelStyle);
    m_editFreq->m_handleInput = false;

    m_btnQDown = new PushButtonSystem(this);
    m_btnQUp = new PushButtonSystem(this);
    connect(m_btnQDown, &QPushButton::clicked, this, &WidgetCurveConfigItem::on_btn_Switch_L_R);
    connect(m_btnQUp, &QPushButton::clicked, this, &WidgetCurveConfigItem::on_btn_Switch_L_R);
    connect(m_slider, &Slider::evt_valueChanged, this, &WidgetCurveConfigItem::on_SliderChanged);
    connect(m_slider, &Slider::evt_itemActivate1, this, &WidgetCurveConfigItem::on_itemSliderActivate1);
    connect(m_editGain, &LineEdit::evt_valueChanged, this, &WidgetCurveConfigItem::on_LineEditGainChanged);
    connect(m_editQ, &LineEdit::evt_valueChanged, this, &WidgetCurveConfigItem::on_LineEditQChanged);
    connect(m_editFreq, &LineEdit::evt_valueChanged, this, &WidgetCurveConfigItem::on_LineEditHzChanged1);
    connect(m_editGain, &LineEditNum::evt_itemActivate, this, &WidgetCurveConfigItem::on_itemEditActivate);
    connect(m_editQ, &LineEditNum::evt_itemActivate, this, &WidgetCurveConfigItem::on_itemEditActivate);
    connect(m_editFreq, &LineEditPQEFreq::evt_itemActivate, this, &WidgetCurveConfigItem::on_itemEditActivate);

    m_btnPeak = new PushButtonSwitch(this);
    m_btnLowShelf = new PushButtonSwitch(this);
    m_btnHighShelf = new PushButtonSwitch(this);
    // Kept in order peak, low shelf, high shelf for the select, connect and disconnect loops.
    m_typeButtons = { m_btnPeak, m_btnLowShelf, m_btnHighShelf };

    // Built and then hidden: it only holds the band's pass value for setPassValue and
    // getPassValue, and its changes go to on_checkSwitchChangedV2.
    m_passSwitch = new PushButtonSwitch(this);
    PushButtonSwitch::init(m_passSwitch, QString(), 10, 158, 10, 10, globalStyle("WidgetNQGFDot_OFF"),
        globalStyle("WidgetNQGFDot_ON"), 1, 0, SwitchParamInfo { 0, 0, 2 });
    connect(m_passSwitch, &PushButtonSwitch::evt_valueChanged, this, &WidgetCurveConfigItem::on_checkSwitchChangedV2);
    m_passSwitch->hide();

    // m_armed turns true once ArmDelayMs has passed; with this as context the lambda does not run
    // after the item is destroyed.
    QTimer::singleShot(ArmDelayMs, this, [this] { m_armed = true; });
}

WidgetCurveConfigItem::~WidgetCurveConfigItem()
{
    // Children losing focus while they go must not call into a half-destroyed item.
    for (QObject* child : children())
        disconnect(child, nullptr, this, nullptr);
}

QStringList WidgetCurveConfigItem::sheets(const QString& sliderStyle, const QString& editStyle)
{
    // Lists, in this order, the slider, edit, label and frequency sheets, the two Q step sheets,
    // then the type and pass switch sheets, each switch's on and off pictures merged into one.
    return { sliderStyle, editStyle, QString::fromUtf8(kLabelStyle), QString::fromUtf8(kFreqEditStyle),
        globalStyle(QStringLiteral("WidgetTopButtonQL")), globalStyle(QStringLiteral("WidgetTopButtonQR")),
        SwitchSheet::combine(QString::fromUtf8(kTypeOnStyle), QString::fromUtf8(kTypeOffStyle)),
        SwitchSheet::combine(
            globalStyle(QStringLiteral("WidgetNQGFDot_OFF")), globalStyle(QStringLiteral("WidgetNQGFDot_ON"))) };
}

void WidgetCurveConfigItem::initItem(WidgetCurveConfigItem* item, int pointId, float Hz, float Q, int x, int y, int w,
    int h, QString sliderStyle, QString editStyle, QString sliderActiveStyle)
{
    // Static: works on the item passed in, which must already have its children from the
    // constructor.
    item->m_curveManager = CurveDataManager::getInstance();
    item->move(x, y);
    item->resize(w, h);
    item->m_pointId = pointId;

    Label::init(item->m_label, QString(), 10, 30, 70, 182, item->m_labelStyle);

    ValueAttributes freq;
    freq.unit = QStringLiteral("Hz");
    freq.maximum = float(kMaxFreqPosition);
    freq.minimum = 0.0f;
    freq.defaultValue = Hz;
    freq.step = 1.0f;
    freq.decimals = 1;
    freq.factor = 1.0f;
    freq.id = uint16_t(item->m_band);
    freq.kind = 12;
    freq.bigWithoutDecimals = 1;
    LineEditPQEFreq::init(item->m_editFreq, 10, 250, 70, 17, QString::fromUtf8(kFreqEditStyle), freq);
    item->m_editFreq->m_handleInput = false;

    // Q starts with the peak range of 128 and the given Q as its default.
    LineEditNum::init(item->m_editQ, 10, 280, 70, 17, editStyle, qAttributes(128.0f, Q, item->m_band));
    item->m_editQ->m_handleInput = false;

    PushButtonSystem::init(item->m_btnQDown, QString(), 12, 282, 10, 12, globalStyle("WidgetTopButtonQL"));
    PushButtonSystem::init(item->m_btnQUp, QString(), 68, 282, 10, 12, globalStyle("WidgetTopButtonQR"));

    ValueAttributes gain;
    gain.unit = QStringLiteral("dB");
    gain.maximum = 12.0f;
    gain.minimum = -24.0f;
    gain.defaultValue = 0.0f;
    gain.step = 0.2f;
    gain.decimals = 1;
    gain.offset = 120.0f;
    gain.factor = 10.0f;
    gain.id = uint16_t(item->m_band);
    gain.kind = 12;
    LineEditNum::init(item->m_editGain, 10, 5, 70, 17, editStyle, gain);

    ValueAttributes slider;
    // The slider's -120..60 is the gain edit's -24..12 dB times five, the factor loadBand uses: -3
    // dB puts the slider at -15.
    slider.maximum = 60.0f;
    slider.minimum = -120.0f;
    slider.defaultValue = 0.0f;
    slider.step = 1.0f;
    slider.factor = 1.0f;
    Slider::init(item->m_slider, 50, 35, 20, 170, sliderStyle, slider, sliderActiveStyle);
    item->m_slider->setAutoScale(false);
    item->m_slider->setPageStep(0);

    const QString on = QString::fromUtf8(kTypeOnStyle);
    const QString off = QString::fromUtf8(kTypeOffStyle);
    const SwitchParamInfo info { 0, 1, 2 };
    PushButtonSwitch::init(item->m_btnPeak, tr("P"), 10, 220, 19, 14, on, off, 1, 0, info);
    PushButtonSwitch::init(item->m_btnLowShelf, tr("LS"), 35, 220, 19, 14, on, off, 1, 0, info);
    PushButtonSwitch::init(item->m_btnHighShelf, tr("HS"), 61, 220, 19, 14, on, off, 1, 0, info);
    // The type switches are connected before peak is lit, and peak starts as the current type.
    item->connectTypeButtons();
    item->m_btnPeak->setOnStyle();
    item->m_currentTypeButton = item->m_btnPeak;
    // Tab walks the band as it reads: frequency, gain, Q with its steps, type.
    QWidget* const chain[] = { item->m_editFreq, item->m_editGain, item->m_editQ, item->m_btnQDown, item->m_btnQUp,
        item->m_btnPeak, item->m_btnLowShelf, item->m_btnHighShelf };
    // Each widget is linked to the one before it, so Tab reaches the high-shelf switch last.
    for (size_t i = 1; i < std::size(chain); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void WidgetCurveConfigItem::connectTypeButtons()
{
    // Unique: a second set-up must not handle (and send) every type click twice.
    for (PushButtonSwitch* b : qAsConst(m_typeButtons))
        connect(b, &PushButtonSwitch::evt_valueChanged, this, &WidgetCurveConfigItem::on_P_LS_HS_Switch,
            Qt::UniqueConnection);
}

void WidgetCurveConfigItem::disconnectTypeButtons()
{
    // Used around each programmatic type change, so showing a type does not act as a user click.
    for (PushButtonSwitch* b : qAsConst(m_typeButtons))
        disconnect(b, &PushButtonSwitch::evt_valueChanged, this, &WidgetCurveConfigItem::on_P_LS_HS_Switch);
}

void WidgetCurveConfigItem::selectTypeButton(PushButtonSwitch* chosen)
{
    // Works like a radio group: the chosen switch is lit and disabled so it cannot be clicked
    // again, the others dimmed and enabled.
    for (PushButtonSwitch* b : qAsConst(m_typeButtons)) {
        if (b == chosen) {
            b->setOnStyle();
            b->setEnabled(false);
        } else {
            b->setOffStyle();
            b->setEnabled(true);
        }
    }
    m_currentTypeButton = chosen;
}

void WidgetCurveConfigItem::setQRange(bool peak)
{
    // Shelves cap Q at 2, peaks at 128; the edit's default becomes the Q remembered for that kind.
    m_editQ->setAttributes(qAttributes(peak ? 128.0f : 2.0f, peak ? m_peakQ : m_shelfQ, m_band));
    m_peakRange = peak;
}

void WidgetCurveConfigItem::setFilterType(int type)
{
    m_type = type;
    // Type 0 is peak, 1 and 2 are shelves; any other value only sets m_type and leaves the Q range
    // as it was.
    if (type == 0)
        setQRange(true);
    else if (type == 1 || type == 2)
        setQRange(false);
}

int WidgetCurveConfigItem::paramId(int field) const
{
    // The id also depends on the global g_isDiscoMode, so the same field maps to a different
    // parameter in each work mode.
    return PEQBandRules::bandParamId(m_channel, m_pointId, field, g_isDiscoMode);
}

void WidgetCurveConfigItem::setPassValue(uchar value)
{
    m_passSwitch->setValue(value);
}

int WidgetCurveConfigItem::getPassValue() const
{
    return m_passSwitch->getValue();
}

QList<QWidget*>* WidgetCurveConfigItem::getFocusEdits()
{
    // Appends the Q, gain and frequency edits to the member list on each call and hands out its
    // address, so the list lives with the item.
    m_focusList << m_editQ << m_editGain << m_editFreq;
    return &m_focusList;
}

void WidgetCurveConfigItem::setFreqQDisabled(bool disabled)
{
    m_editFreq->setEnabled(!disabled);
    m_editQ->setEnabled(!disabled);
}

void WidgetCurveConfigItem::setControlsDisabled(bool disabled)
{
    // The type switches and Q step buttons are left as they are.
    m_label->setEnabled(!disabled);
    m_editFreq->setEnabled(!disabled);
    m_editGain->setEnabled(!disabled);
    m_editQ->setEnabled(!disabled);
    m_slider->setEnabled(!disabled);
    m_passSwitch->setEnabled(!disabled);
}

void WidgetCurveConfigItem::setBalanceControlsDisabled(bool disabled)
{
    m_label->setEnabled(!disabled);
    // Frequency and Q stay disabled whatever the flag.
    m_editFreq->setEnabled(false);
    m_editGain->setEnabled(!disabled);
    m_editQ->setEnabled(false);
    m_slider->setEnabled(!disabled);
    m_passSwitch->setEnabled(!disabled);
}

void WidgetCurveConfigItem::setSliderActive(bool active)
{
    m_slider->setActivateStyle(active);
}

void WidgetCurveConfigItem::clearEditFocus()
{
    for (QWidget* w : { static_cast<QWidget*>(m_editGain), static_cast<QWidget*>(m_editFreq),
             static_cast<QWidget*>(m_editQ), static_cast<QWidget*>(m_slider) })
        w->clearFocus();
}

int WidgetCurveConfigItem::getType() const
{
    // Maps the editor's curve type to the unit's type code.
    return PEQBandRules::deviceTypeCode(m_type);
}

quint16 WidgetCurveConfigItem::getFreqIndex() const
{
    // Truncates the field's value: 999.9 becomes 999.
    return quint16(int(m_editFreq->getValue()));
}

int WidgetCurveConfigItem::getGainCode() const
{
    return gainToCode(m_editGain->getValue());
}

int WidgetCurveConfigItem::getPeakQIndex() const
{
    // Converts the remembered Q, not the Q field's current value, back to its table index.
    return qToIndex(m_peakQ);
}

int WidgetCurveConfigItem::getShelfQIndex() const
{
    return qToIndex(m_shelfQ);
}

void WidgetCurveConfigItem::resetBand(int position)
{
    // m_armed is lowered only while the slider goes to 0, and is true afterwards even if the
    // start-up delay has not run out yet.
    m_armed = false;
    m_slider->on_updateUi(0.0f);
    m_armed = true;
    m_editQ->on_updateUi(1.0f);
    m_editGain->on_updateUi(0.0f);

    // Peak is selected with the type switches disconnected, so the reset triggers no type change.
    disconnectTypeButtons();
    selectTypeButton(m_btnPeak);
    connectTypeButtons();
    // Both remembered Q values follow the unit, which the reset writes to index 16.
    m_peakQ = m_shelfQ = qFromIndex(16);
    m_peakQIndex = m_shelfQIndex = 16;
    setFilterType(0);

    // A negative position leaves the frequency field as it was.
    if (position >= 0)
        m_editFreq->on_updateUi(float(position));
}

void WidgetCurveConfigItem::loadBand(float hz, float gain, int deviceType, int peakQIndex, int shelfQIndex)
{
    // Indices outside the Q table are bounded: -2 becomes 0, so the table lookups below stay in
    // range.
    const int peak = qBound(0, peakQIndex, kQTableSize - 1);
    const int shelf = qBound(0, shelfQIndex, kQTableSize - 1);
    const int type = PEQBandRules::curveTypeOfDevice(deviceType);

    // Slider units are a fifth of a dB: -3 dB sets -15, 12 dB the top at 60.
    m_slider->on_updateUi(gain * 5.0f);
    m_editGain->on_updateUi(gain);
    m_editFreq->on_updateUiFreq(hz);
    // The Q field shows the index of the band's own kind, while both kinds are remembered below.
    m_editQ->on_updateUi(qFromIndex(type == 0 ? peak : shelf));

    disconnectTypeButtons();
    m_peakQIndex = peak;
    m_peakQ = qFromIndex(peak);
    m_shelfQIndex = shelf;
    m_shelfQ = qFromIndex(shelf);
    // Curve types other than 0 and 2 choose the low shelf.
    PushButtonSwitch* chosen = type == 0 ? m_btnPeak : (type == 2 ? m_btnHighShelf : m_btnLowShelf);
    // A button that stays chosen keeps its look untouched.
    if (m_currentTypeButton && m_currentTypeButton != chosen)
        m_currentTypeButton->setOffStyle();
    selectTypeButton(chosen);
    // Called after the remembered Q values are updated, so setQRange takes the new one as the
    // edit's default; the switches reconnect last.
    setFilterType(type);
    connectTypeButtons();
}

void WidgetCurveConfigItem::on_itemSliderActivate1(bool flag)
{
    // Lights or dims the slider and reports it with the band's point id.
    m_slider->setActivateStyle(flag);
    emit evt_ConfigLightChanged(m_pointId, flag);
}

void WidgetCurveConfigItem::on_itemEditActivate(bool flag)
{
    // The three edits light the slider the same way the slider itself does.
    m_slider->setActivateStyle(flag);
    emit evt_ConfigLightChanged(m_pointId, flag);
}

void WidgetCurveConfigItem::on_itemSliderActivate()
{
    // Hands the focus on to the gain edit.
    UserFocus::passOn(m_editGain);
}

void WidgetCurveConfigItem::on_itemEQButtonActivate()
{
    // A type-button activation sends the focus to the gain edit as well.
    UserFocus::passOn(m_editGain);
}
