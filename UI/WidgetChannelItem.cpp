/*
 * Defines PushButtonChannel, a button with off, on and link looks, and WidgetChannelItem_2, one
 * channel's column in the strip. The column holds a name button, a frequency-type list, a gain
 * fader and edit kept in step, mute, solo, phase and link switches, captions and a delay button.
 * Looks are switched through a dynamic property against one combined sheet built per style
 * combination; when the styles cannot be combined, whole sheets are swapped instead. Mute, phase
 * and type changes are built into RequestData writes from the channel's base id and handed on
 * through handOver. Gain and solo changes are only re-emitted for the parent strip. The
 * constructor only creates children, and init must follow to place, style and wire them.
 */
#include "UI/WidgetChannelItem.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/UserFocus.h"
#include "UI/Model/OutputChannels.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/ValueAttributes.h"

#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QStyle>

#include <algorithm>
#include <cmath>

// ---- PushButtonChannel ----

PushButtonChannel::PushButtonChannel(QWidget* parent)
    : PushButton(parent)
{
    // Re-emits clicked as evt_click, without the checked argument.
    connect(this, &QPushButton::clicked, this, &PushButtonChannel::on_click);
}

void PushButtonChannel::init(PushButtonChannel* button, const QString& text, int x, int y, int w, int h,
    const QString& onStyle, const QString& offStyle, const QString& linkStyle, int number)
{
    button->setText(text);
    button->move(x, y);
    button->resize(w, h);
    button->m_onStyle = onStyle;
    button->m_offStyle = offStyle;
    button->m_linkStyle = linkStyle;
    // The strip's 34 buttons share a few looks: each combination is made once.
    static QHash<QString, QString> sheets;
    // The three sheets are joined with NUL separators so that different triples cannot form the
    // same key ("ab"+"c" against "a"+"bc"). An empty result is cached too, and it selects the
    // whole-sheet fallback in showLook.
    const QString key = onStyle + QChar(0) + offStyle + QChar(0) + linkStyle;
    auto it = sheets.constFind(key);
    if (it == sheets.constEnd())
        it = sheets.insert(key, combineLooks(onStyle, offStyle, linkStyle));
    button->m_sheet = it.value();
    if (!button->m_sheet.isEmpty())
        button->setStyleSheet(button->m_sheet);
    button->m_number = number;
    button->showLook(Off);
}

// Only flat "selectors{body}" rules are taken, and text outside them is dropped. A style with no
// rules adds nothing, so three empty styles give an empty sheet.
QString PushButtonChannel::combineLooks(const QString& on, const QString& off, const QString& link)
{
    // A rule "Type:pseudo{...}" becomes "Type[v9look="n"]:pseudo{...}"; a rule whose
    // selector is not one compound selector cannot carry the look.
    static const QRegularExpression rule(QStringLiteral("([^{}]*)\\{([^{}]*)\\}"));
    static const QRegularExpression compound(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)((?::[A-Za-z-]+)*)$"));
    QString sheet;
    // Array order off, on, link gives the numbers written into the selectors, and showLook matches
    // them against int(look). An on rule "PushButton:hover{...}" becomes
    // "PushButton[LookProperty="1"]:hover{...}".
    const QString looks[3] = { off, on, link };
    for (int look = 0; look < 3; ++look) {
        auto it = rule.globalMatch(looks[look]);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            QStringList selectors;
            for (const QString& s : m.captured(1).split(QLatin1Char(','))) {
                const QRegularExpressionMatch c = compound.match(s.trimmed());
                // A descendant, class or id selector fails this match, and the whole combination
                // falls back to separate sheets.
                if (!c.hasMatch())
                    return QString();
                selectors << QStringLiteral("%1[%2=\"%3\"]%4")
                                 .arg(c.captured(1), QLatin1String(LookProperty))
                                 .arg(look)
                                 .arg(c.captured(2));
            }
            sheet += selectors.join(QLatin1Char(',')) + QLatin1Char('{') + m.captured(2) + QLatin1Char('}');
        }
    }
    return sheet;
}

void PushButtonChannel::showLook(Look look)
{
    m_look = look;
    if (m_sheet.isEmpty()) {
        // Fallback path: each call replaces the button's whole style sheet.
        setStyleSheet(look == On ? m_onStyle : look == Link ? m_linkStyle : m_offStyle);
        return;
    }
    const QVariant shown = property(LookProperty);
    // Setting the same look again skips the unpolish and polish below.
    if (shown.isValid() && shown.toInt() == int(look))
        return;
    setProperty(LookProperty, int(look));
    // A button not yet polished takes the look when it is.
    if (!testAttribute(Qt::WA_WState_Polished))
        return;
    // Qt does not re-evaluate property selectors when a property changes, so the button is
    // unpolished and polished again to pick up the new look.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void PushButtonChannel::setOnStyle()
{
    showLook(On);
}

void PushButtonChannel::setOffStyle()
{
    showLook(Off);
}

void PushButtonChannel::setLinkStyle()
{
    showLook(Link);
}

void PushButtonChannel::on_click()
{
    emit evt_click();
}

// ---- WidgetChannelItem_2 ----

QStringList WidgetChannelItem_2::freqTypeTexts()
{
    return { tr(" 高频"), tr(" 中频"), tr(" 低频"), tr(" 中高频"), tr(" 中低频"), tr(" 全频") };
}

WidgetChannelItem_2::WidgetChannelItem_2(int base, QWidget* parent)
    : Widget(parent)
    , m_base(base)
{
    m_buttonChannel = new PushButtonChannel(this);
    m_combobox = new Combobox(this);
    m_slider = new Slider(this);
    m_switchMute = new PushButtonSwitch(this);
    m_switchSolo = new PushButtonSwitch(this);
    m_switchPhase = new PushButtonSwitchText(this);
    m_lineEdit = new LineEditNum(this);
    m_switchLink = new PushButtonSwitch(this);
    m_labelName = new Label(this);
    m_labelDelay = new Label(this);
    m_buttonDelay = new PushButtonChannel(this);
    m_slider->setOrientation(Qt::Vertical);
    m_slider->setTickPosition(QSlider::TicksLeft);
    m_labelDelay->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

// The fader and the edit get the same record, so they share range, step and one decimal. The id is
// base+3 with kind 3.
ValueAttributes WidgetChannelItem_2::gainAttributes(int base, float gain)
{
    ValueAttributes a;
    a.maximum = GainMax;
    a.minimum = GainMin;
    a.defaultValue = gain;
    a.step = 0.1f;
    a.decimals = 1;
    a.offset = 0.0f;
    a.factor = 1.0f;
    a.id = static_cast<uint16_t>(base + 3);
    a.kind = 3;
    return a;
}

void WidgetChannelItem_2::init(WidgetChannelItem_2* item, const QStringList& texts, int channel, float gain, int x,
    int y, int w, int h, const QString& sliderStyle, const QString& sliderActiveStyle)
{
    item->move(x, y);
    item->resize(w, h);
    item->m_channel = channel;
    const int b = item->m_base;

    // Building sends nothing: the list is wired only after it shows the type.
    Combobox::init(item->m_combobox, QString(), 2, 28, 75, 24, QString(), texts);
    // m_freqType is 1-based and list indexes are 0-based, so type 1 selects row 0.
    item->m_combobox->updateCurrentIndex(item->m_freqType - 1);
    // The type is registered with the curve model before any link check can ask for it.
    CurveDataManager::getInstance()->setChannelType(channel, item->m_freqType);
    connect(item->m_combobox, &Combobox::evt_indexChanged, item, &WidgetChannelItem_2::on_ComboboxIndexChanged);

    LineEditNum::init(item->m_lineEdit, 2, 176, 42, 22, globalStyle(QStringLiteral("WidgetChannelLineEdit")),
        gainAttributes(b, gain));
    Slider::init(item->m_slider, 0, 56, 66, 84, sliderStyle, gainAttributes(b, gain), sliderActiveStyle);

    // Mute writes kind 2 under base+1 and phase writes kind 2 under base+2. Solo and link carry id
    // 0; solo's change is re-emitted directly as evt_SoloChanged.
    PushButtonSwitch::init(item->m_switchMute, QString(), 14, 148, 20, 20,
        globalStyle(QStringLiteral("WidgetChannelMute")), globalStyle(QStringLiteral("WidgetChannelMute_OFF")), 1, 0,
        SwitchParamInfo { 0, uint16_t(b + 1), 2 });
    PushButtonSwitch::init(item->m_switchSolo, QString(), 46, 148, 20, 20,
        globalStyle(QStringLiteral("WidgetChannelSwitchSolo_ON")),
        globalStyle(QStringLiteral("WidgetChannelSwitchSolo_OFF")), 1, 0, SwitchParamInfo { 0, 0, 0 });
    PushButtonSwitchText::init(item->m_switchPhase, QStringLiteral("正相"), QStringLiteral("反相"), 46, 176, 32, 22,
        globalStyle(QStringLiteral("WidgetChannelButtondB_ON")),
        globalStyle(QStringLiteral("WidgetChannelButtondB_OFF")), 1, 0, SwitchParamInfo { 0, uint16_t(b + 2), 2 });
    connect(item->m_switchMute, &PushButtonSwitch::evt_valueChanged, item, &WidgetChannelItem_2::on_MuteSwitchChanged);
    connect(item->m_switchSolo, &PushButtonSwitch::evt_valueChanged, item, &WidgetChannelItem_2::evt_SoloChanged);
    connect(item->m_switchPhase, &PushButtonSwitchText::evt_valueChanged, item,
        &WidgetChannelItem_2::on_PhaselSwitchChanged);

    const QString name = QStringLiteral("CH%1").arg(channel);
    PushButtonChannel::init(item->m_buttonChannel, name, 2, 0, 75, 24,
        globalStyle(QStringLiteral("WidgetChannelButton_ON")), globalStyle(QStringLiteral("WidgetChannelButton_OFF")),
        globalStyle(QStringLiteral("WidgetChannelButton_LINK")), channel);
    Label::init(item->m_labelName, name, 28, 206, 50, 22, globalStyle(QStringLiteral("WidgetChannelLabelText")));
    PushButtonSwitch::init(item->m_switchLink, QString(), 4, 207, 20, 20,
        globalStyle(QStringLiteral("WidgetChannelLink_ON")), globalStyle(QStringLiteral("WidgetChannelLink_OFF")), 1, 0,
        SwitchParamInfo { 0, 0, 0 });

    Slider* slider = item->m_slider;
    LineEditNum* edit = item->m_lineEdit;
    // Fader and edit follow each other, and either one's change is passed up as evt_valueChanged
    // for the parent strip to write.
    connect(slider, &Slider::evt_valueChanged, edit, &LineEditNum::on_updateUi);
    connect(edit, &LineEdit::evt_valueChanged, slider, &Slider::on_updateUi);
    connect(slider, &Slider::evt_valueChanged, item, &WidgetChannelItem_2::evt_valueChanged);
    connect(edit, &LineEdit::evt_valueChanged, item, &WidgetChannelItem_2::evt_valueChanged);
    connect(slider, &Slider::evt_itemActivate, item, &WidgetChannelItem_2::on_itemSliderActivate);
    connect(edit, &LineEditNum::evt_itemActivate, item, &WidgetChannelItem_2::on_itemEditActivate);

    connect(item->m_switchLink, &PushButtonSwitch::evt_valueChanged, item, &WidgetChannelItem_2::on_linkChecked);
    connect(item->m_buttonChannel, &PushButtonChannel::evt_click, item, &WidgetChannelItem_2::on_channelChecked);

    Label::init(item->m_labelDelay, tr("延时"), 45, 60, 32, 24, globalStyle(QStringLiteral("WidgetChannelLabelText2")));
    const QString delayStyle = globalStyle(QStringLiteral("WidgetChannelButton"));
    // The delay button uses one sheet for all three looks and number 0. Its click goes to
    // on_channelChecked1, never to on_channelChecked.
    PushButtonChannel::init(
        item->m_buttonDelay, QStringLiteral("0.00"), 45, 86, 32, 22, delayStyle, delayStyle, delayStyle, 0);
    connect(item->m_buttonDelay, &PushButtonChannel::evt_click, item, &WidgetChannelItem_2::on_channelChecked1);

    // The narrow fields take a smaller face so that "-60.0" and "20.01" fit.
    QFont small = item->font();
    small.setPixelSize(10);
    for (QWidget* w : std::initializer_list<QWidget*> {
             item->m_lineEdit, item->m_switchPhase, item->m_labelDelay, item->m_buttonDelay }) {
        // Each widget is polished before its font is set, so the small size is applied after the
        // style sheet's polish.
        w->ensurePolished();
        w->setFont(small);
    }
}

QVariantMap WidgetChannelItem_2::getChannelNames()
{
    return OutputChannels::nameTable();
}

void WidgetChannelItem_2::send(RequestData* data)
{
    handOver(data);
}

void WidgetChannelItem_2::on_MuteSwitchChanged()
{
    const int value = m_switchMute->getValue();
    // Kind and id come from the switch record set in init: kind 2 and base+1. The value goes out
    // as one byte.
    auto* data = RequestData::write(int(m_switchMute->getKind()), m_switchMute->getId());
    data->setU8(0, uint8_t(value));
    qDebug() << "on_MuteSwitchChanged 静音= " << value;
    send(data);
}

void WidgetChannelItem_2::on_PhaselSwitchChanged()
{
    const int value = m_switchPhase->getValue();
    auto* data = RequestData::write(int(m_switchPhase->getKind()), m_switchPhase->getId());
    data->setU8(0, uint8_t(value));
    qDebug() << "on_PhaselSwitchChanged 相位= " << value;
    send(data);
}

void WidgetChannelItem_2::on_ComboboxIndexChanged(int index)
{
    qDebug() << "=======" << index << m_channel;
    // Indexes outside the type list, including -1 for an empty list, are dropped before anything
    // is stored or sent.
    if (index < 0 || index >= OutputChannels::FreqTypeCount)
        return;
    if (m_channel >= 1 && m_channel <= 16)
        g_channelFreqTypes[m_channel - 1] = index;
    // Index 2 stores 2 in g_channelFreqTypes, then sends type 3 as one byte, kind 2, under
    // base+39.
    m_freqType = index + 1;
    CurveDataManager::getInstance()->setChannelType(m_channel, m_freqType);
    auto* data = RequestData::write(2, m_base + 39);
    data->setU8(0, uint8_t(m_freqType));
    send(data);
    emit evt_freqTypeChanged(m_channel, m_freqType);
}

void WidgetChannelItem_2::on_itemEditActivate(bool flag)
{
    m_slider->setActivateStyle(flag);
    emit evt_ConfigLightChanged(flag);
}

void WidgetChannelItem_2::on_itemSliderActivate()
{
    // The focus loss that follows must not read the edit's text back.
    m_lineEdit->m_skipNextParse = true;
    // Focus is handed to the edit, so the fader's edit shows as the active field.
    UserFocus::passOn(m_lineEdit);
}

void WidgetChannelItem_2::on_channelChecked()
{
    // The name button's number is the channel, set by init.
    emit evt_channelChecked(m_buttonChannel->getNumber());
}

void WidgetChannelItem_2::on_channelChecked1()
{
    emit evt_channelChecked1(m_channel);
}

void WidgetChannelItem_2::on_linkChecked()
{
    // Only channels of the current channel's frequency type can be linked.
    if (CurveDataManager::getInstance()->isSameChannelType(m_channel)) {
        emit evt_linkChanged(m_switchLink->getValue());
        return;
    }
    // The rejected switch is set back off and no link change is emitted.
    m_switchLink->setValue(0);
}

void WidgetChannelItem_2::on_updateUi(float value)
{
    if (std::isnan(value))
        return;
    m_slider->on_updateUi(value);
    m_lineEdit->on_updateUi(value);
}

void WidgetChannelItem_2::setMute(uint8_t value)
{
    m_switchMute->setValue(value);
}

int WidgetChannelItem_2::getMute() const
{
    return m_switchMute->getValue();
}

void WidgetChannelItem_2::setPhase(uint8_t value)
{
    m_switchPhase->setValue(value);
}

int WidgetChannelItem_2::getPhase() const
{
    return m_switchPhase->getValue();
}

void WidgetChannelItem_2::setGain(float dB)
{
    if (std::isnan(dB))
        return;
    // Clamped first, so that fader, edit and the mode-file value agree.
    const float v = std::clamp(dB, GainMin, GainMax);
    // A value above GainMax shows as GainMax on both controls, and getGain then returns the
    // clamped value.
    m_slider->setDeviceValue(v);
    m_lineEdit->setDeviceValue(v);
}

float WidgetChannelItem_2::getGain() const
{
    return m_slider->getValue();
}

// Shows and registers the type without sending it. g_channelFreqTypes is kept by the parent
// strip's setFreqType.
void WidgetChannelItem_2::setFreqType(int type)
{
    m_freqType = type;
    m_combobox->updateCurrentIndex(type - 1);
    CurveDataManager::getInstance()->setChannelType(m_channel, type);
}

int WidgetChannelItem_2::getFreqType() const
{
    // An empty list (index -1) reads as type 0, the same value the parent returns for a missing
    // channel.
    return m_combobox->getCurrentIndex() + 1;
}

void WidgetChannelItem_2::updateFreqTypeEnabled()
{
    // The list is enabled only while the channel has no link group above 0, so a linked channel's
    // type cannot be changed.
    m_combobox->setEnabled(CurveDataManager::getInstance()->getLinkGroup(m_channel) <= 0);
}

void WidgetChannelItem_2::setChannelChecked()
{
    m_buttonChannel->setOnStyle();
    // The current channel shows its link switch on, as linked channels do; plain channels show it
    // off.
    m_switchLink->setValue(1);
    updateFreqTypeEnabled();
}

void WidgetChannelItem_2::setChannelUnchecked()
{
    m_buttonChannel->setOffStyle();
    m_switchLink->setValue(0);
    updateFreqTypeEnabled();
}

void WidgetChannelItem_2::setChannelLinked()
{
    m_buttonChannel->setLinkStyle();
    m_switchLink->setValue(1);
    updateFreqTypeEnabled();
}

void WidgetChannelItem_2::setBridged(bool bridged, bool master)
{
    // A bridged channel that is not the master is disabled as a whole and its link switch cleared.
    // Masters and unbridged channels are enabled again.
    if (bridged && !master) {
        setEnabled(false);
        m_switchLink->setValue(0);
        return;
    }
    setEnabled(true);
}

void WidgetChannelItem_2::setPhaseDelayVisible(bool visible)
{
    m_switchPhase->setVisible(visible);
    m_labelDelay->setVisible(visible);
    m_buttonDelay->setVisible(visible);
}

void WidgetChannelItem_2::setChannelName(bool inputView)
{
    // The name table is keyed by the channel number as text; inside it, "0" is the input-view name
    // and "1" the output-view name. A missing entry gives an empty name.
    const QString name = getChannelNames()
                             .value(QString::number(m_channel))
                             .toMap()
                             .value(inputView ? QStringLiteral("0") : QStringLiteral("1"))
                             .toString();
    m_buttonChannel->setText(name);
    m_labelName->setText(name);
}

void WidgetChannelItem_2::setLanguage(LANGUAGE_NUM language)
{
    m_switchPhase->setValue(uint8_t(m_switchPhase->getValue()));
    const QStringList texts = freqTypeTexts();
    // Relabels only as many rows as both the list and the texts have.
    for (int i = 0; i < texts.size() && i < m_combobox->count(); ++i)
        m_combobox->setItemText(i, texts.at(i));
    // Only LANGUAGE_ENGLISH gives "Delay"; every other language shows the Chinese caption.
    m_labelDelay->setText(language == LANGUAGE_ENGLISH ? QStringLiteral("Delay") : QStringLiteral("延时"));
}

void WidgetChannelItem_2::appendFocusWidget(QList<QWidget*>& widgets)
{
    // Only the gain edit joins the focus list.
    widgets.append(m_lineEdit);
}
