/*
 * Assembles the bottom strip from the master volume, the channel strip and a seat-delay page that
 * lives in its own dialog. The children's evt_dataChanged and evt_systemFunc are relayed as this
 * widget's own. The strip and the seat page keep each other's selected channel in step.
 * readChannel and applyChannel move one channel's fields between a raw channel record and these
 * controls.
 */
#include "UI/WidgetBottom_2.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Kit/Dialog.h"
#include "UI/Kit/SheetPolish.h"
#include "UI/WidgetCar.h"
#include "UI/WidgetChannel.h"
#include "UI/WidgetMainValume_2.h"
#include "VirtualDeviceModule/ModeFile.h"

#include <cstring>

WidgetBottom_2::WidgetBottom_2(QWidget* parent)
    : Widget(parent)
{
    // Kept hidden by the window: its controls are polished if it is ever shown.
    SheetPolish::polishWhenShown(this);
    resize(DesignWidth, DesignHeight);

    m_mainVolume = new WidgetMainValume_2(this);
    m_mainVolume->move(0, 0);
    connect(m_mainVolume, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);
    connect(m_mainVolume, &Widget::evt_systemFunc, this, &Widget::evt_systemFunc);

    // The order matters: buildCarPage parents the seat page to m_delayDialog and wires it to
    // m_channelStrip, so both must exist first.
    buildChannelStrip();
    buildDelayDialog();
    buildCarPage();
}

void WidgetBottom_2::buildDelayDialog()
{
    // A window of the bar's parent, not of the bar. Without a parent the bar keeps
    // it, so that it goes with the bar.
    QWidget* owner = parentWidget() ? parentWidget() : this;
    m_delayDialog = new Dialog(owner);
    SheetPolish::polishWhenShown(m_delayDialog);
    m_delayDialog->resize(DialogWidth, DialogHeight);
    m_delayDialog->initTitleBar();
    m_delayDialog->setTitle(QStringLiteral("   延时调节"));
}

void WidgetBottom_2::buildChannelStrip()
{
    m_channelStrip = new WidgetChannel_2(this);
    m_channelStrip->move(93, 0);
    connect(m_channelStrip, &WidgetChannel_2::evt_channelChecked, this, &WidgetBottom_2::evt_channelChecked);
    connect(m_channelStrip, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);
    connect(m_channelStrip, &Widget::evt_systemFunc, this, &Widget::evt_systemFunc);
    connect(m_channelStrip, &WidgetChannel_2::evt_freqTypeChanged, this, &WidgetBottom_2::evt_freqTypeChanged);
    connect(this, &WidgetBottom_2::evt_bridgeChanged, m_channelStrip, &WidgetChannel_2::on_bridgeChanged);
}

void WidgetBottom_2::buildCarPage()
{
    m_carPage = new WidgetCar(m_delayDialog);
    m_carPage->resize(DialogWidth, 370);
    m_carPage->move(0, Dialog::TitleHeight);

    // Together these two connections keep the selections in step: a channel checked in the strip
    // selects its seat, and a seat click checks its channel in the strip.
    connect(m_channelStrip, &WidgetChannel_2::evt_channelChecked, m_carPage, &WidgetCar::on_channelChecked);
    connect(m_carPage, &WidgetCar::evt_channelChecked, m_channelStrip, &WidgetChannel_2::on_carChecked);
    connect(m_carPage, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);
    connect(m_carPage, &Widget::evt_systemFunc, this, &Widget::evt_systemFunc);
    connect(m_carPage, &WidgetCar::evt_dataChanged1, m_channelStrip, &WidgetChannel_2::on_valueChanged1);
    // The strip's evt_channelChecked1 is what opens the delay dialog, through on_click.
    connect(m_channelStrip, &WidgetChannel_2::evt_channelChecked1, this, &WidgetBottom_2::on_click);
}

QPoint WidgetBottom_2::delayDialogPosition(const QRect& parentGeometry)
{
    // Integer halves round toward zero.
    const int cx = parentGeometry.x() + parentGeometry.width() / 2;
    const int cy = parentGeometry.y() + parentGeometry.height() / 2;
    // Example: a parent at (100, 50) sized 1200 by 800 has its centre at (700, 450), so the
    // dialog's corner goes to (500, 300).
    return QPoint(cx - 200, cy - 150);
}

void WidgetBottom_2::on_click(int)
{
    // The channel number is not used. On every opening the dialog is placed against the bar's
    // parent, or against the bar itself when it has none.
    const QWidget* window = parentWidget() ? parentWidget() : this;
    const QPoint topLeft = delayDialogPosition(window->geometry());
    m_delayDialog->setGeometry(topLeft.x(), topLeft.y(), DialogWidth, DialogHeight);
    // The attribute is set before show, so the dialog opens modal.
    m_delayDialog->setAttribute(Qt::WA_ShowModal, true);
    m_delayDialog->show();
}

void WidgetBottom_2::setInputAndOutput(bool flag)
{
    m_mainVolume->setInputAndOutput(flag);
    m_channelStrip->setInputAndOutput(flag);
    m_carPage->setInputAndOutput(flag);
}

void WidgetBottom_2::setControlsEnabled(bool enabled)
{
    m_mainVolume->setEnabled(enabled);
    m_channelStrip->setEnabled(enabled);
    m_carPage->setEnabled(enabled);
}

QList<QWidget*> WidgetBottom_2::getFocusWidgets()
{
    QList<QWidget*> widgets;
    m_mainVolume->appendFocusWidget(widgets);
    m_channelStrip->appendFocusWidget(widgets);
    m_carPage->appendFocusWidget(widgets);
    return widgets;
}

void WidgetBottom_2::setLanguage(LANGUAGE_NUM language)
{
    // Every language except English gets the Chinese texts.
    const bool chinese = language != LANGUAGE_ENGLISH;
    // Fixed texts, not taken from the translation file.
    m_delayDialog->setTitle(chinese ? QStringLiteral("   延时调节") : QStringLiteral("   Delay"));
    m_carPage->setDelayUnitCaption(chinese);
}

void WidgetBottom_2::readChannel(int channel, uint8_t* record)
{
    // The strip's fields of a channel record; its other fields stay.
    QByteArray bytes(reinterpret_cast<const char*>(record), ModeFile::InputRecordSize);
    ModeFile::ChannelRecord fields = ModeFile::ChannelRecord::fromBytes(bytes);
    fields.mute = uint8_t(m_channelStrip->getMute(channel));
    fields.phase = uint8_t(m_channelStrip->getPhase(channel));
    fields.gain = m_channelStrip->getGain(channel);
    fields.delay = m_carPage->getDelay(channel);
    fields.freqType = uint8_t(m_channelStrip->getFreqType(channel));
    bytes = fields.toBytes();
    // Writes back as many bytes as toBytes produced, so the caller's buffer has to hold that many.
    std::memcpy(record, bytes.constData(), size_t(bytes.size()));
}

void WidgetBottom_2::applyChannel(int channel, const uint8_t* record)
{
    const ModeFile::ChannelRecord fields = ModeFile::ChannelRecord::fromBytes(
        QByteArray::fromRawData(reinterpret_cast<const char*>(record), ModeFile::InputRecordSize));
    m_channelStrip->setFreqType(channel, fields.freqType);
    m_channelStrip->setMute(channel, fields.mute);
    m_channelStrip->setPhase(channel, fields.phase);
    m_channelStrip->setGain(channel, fields.gain);
    m_carPage->setDelay(channel, fields.delay);
}
