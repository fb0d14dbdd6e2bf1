/*
 * Finds the device link and drives the connect, disconnect and link-status controls. A scan first
 * probes the serial ports through m_probe. on_serialFound or on_serialNotFound continues it, and
 * the latter moves on to a TCP probe whose answer arrives in on_tcpDone. A found link switches the
 * communication mode and presses the connect button after a delay through m_pressTimer. Every
 * ending of a scan shown here goes through finishScan, which clears m_scanning and may queue a
 * port report. m_statusGeneration counts setConnectStatus calls, so a scan can tell whether the
 * link state changed while it ran.
 */
#include "UI/WidgetTitle_2.h"

#include "CommunicationModule/CommunicationManager.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/Model/PortProbe.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonConnect.h"
#include "config/Environment.h"
#include "config/UIGlobalConfig.h"

#include <QDebug>
#include <QTimer>

// Scan: the serial ports first (PortProbe walks its own copy of the list), then TCP.
// Only one scan runs at a time; a trigger while one runs is ignored.
void WidgetTitle_2::on_timeout_sacnCom()
{
    if (m_scanning) {
        qDebug() << "scan already running";
        return;
    }
    // A non-empty port list stops a new scan from starting. on_PBlinke clears the list before
    // calling this function.
    if (m_portCombo->count() > 0)
        return;
    if (m_scanTimer)
        m_scanTimer->stop();
    m_scanning = true;
    // Stores the status count at the start so that on_tcpDone can skip the idle text if
    // setConnectStatus ran in the meantime.
    m_scanGeneration = m_statusGeneration;
    m_portInfos = Environment::serialPortNames();
    m_PortIndexALL = m_portInfos.size();
    m_probe->probeSerial(m_portInfos);
}

// Does nothing once the timer is gone, so both on_serialFound and on_serialNotFound can call it.
// Clearing the pointer keeps later calls away from the timer that has been handed to deleteLater.
void WidgetTitle_2::stopScanTimer()
{
    if (!m_scanTimer)
        return;
    m_scanTimer->stop();
    m_scanTimer->deleteLater();
    m_scanTimer = nullptr;
}

// The found name replaces the whole combo list, and the connect steps run only when that leaves
// exactly one entry.
void WidgetTitle_2::on_serialFound(const QString& name)
{
    m_foundPortName = name;
    fillPortCombo(m_foundPortName);
    if (m_portCombo->count() != 1)
        return;
    UIGlobalConfig::getInstance()->setPortName(m_foundPortName);
    m_connectButton->setEnabled(true);
    stopScanTimer();
    m_probe->closeSerial();
    m_unlinkButton->setEnabled(true);
    m_PushbuttLink->setEnabled(false);
    // Serial mode is set before the delayed press, so the press connects in that mode.
    CommunicationManager::getInstance()->changeCommunicationMode(CommunicationModeCom);
    scheduleConnectPress(SerialPressDelayMs);
}

// When no serial port answered, the serial probe is closed and the same scan goes on to probe TCP
// at the configured address and port, with m_tcpFound reset first.
void WidgetTitle_2::on_serialNotFound()
{
    m_connectButton->setEnabled(true);
    stopScanTimer();
    m_probe->closeSerial();
    m_PushbuttLink->setEnabled(true);
    m_tcpFound = false;
    m_probe->probeTcp(Environment::unitAddress(), Environment::unitPort());
}

// The TCP answer ends the scan either way. A found unit schedules the connect press, whose handler
// calls finishScan; otherwise finishScan runs here.
void WidgetTitle_2::on_tcpDone(bool answered)
{
    m_tcpFound = answered;
    qDebug() << "CommunicationMode mode  " << CommunicationManager::getInstance()->getCommunicationMode();
    if (m_tcpFound) {
        qDebug() << "scanTCP_Ports() 4"
                 << "true";
        UIGlobalConfig::getInstance()->setPortName(QStringLiteral("TCP"));
        CommunicationManager::getInstance()->changeCommunicationMode(CommunicationModeTcp);
        m_PushbuttLink->setEnabled(false);
        scheduleConnectPress(TcpPressDelayMs);
        return;
    }
    // Nothing found: show the idle text unless a newer link state came meanwhile.
    if (m_statusGeneration == m_scanGeneration)
        setLinkLabelIdle();
    finishScan();
}

void WidgetTitle_2::scheduleConnectPress(int ms)
{
    // Starting an already running QTimer restarts its countdown with the new delay.
    m_pressTimer->start(ms);
}

// Emits the connect button's clicked signal directly, as a user press would. on_connect_timer
// later restores the idle text if the connecting text is still showing.
void WidgetTitle_2::pressConnectButton()
{
    emit m_connectButton->clicked(false);
    m_linkLabel->setText(g_language == 1 ? tr("连接中") : tr("Connecting"));
    finishScan();
}

// The port report waits DisConTipsDelayMs and is sent only if the connect button is still
// disconnected by then. m_reportAfterScan is cleared first, so each link press queues at most one
// report.
void WidgetTitle_2::finishScan()
{
    m_scanning = false;
    if (!m_reportAfterScan)
        return;
    m_reportAfterScan = false;
    QTimer::singleShot(DisConTipsDelayMs, this, [this] {
        if (m_connectButton->status() == PushButtonConnect::CONNECT_STATUS_DISCONNECT)
            emit evt_DisConTips(m_probe->report());
    });
}

void WidgetTitle_2::setLinkLabelIdle()
{
    m_linkLabel->setText(g_language == 1 ? tr("联机") : tr("Connect"));
}

void WidgetTitle_2::fillPortCombo(const QString& name)
{
    m_portCombo->clear();
    m_portCombo->addItem(name);
    emit evt_Combobox_refresh();
}

// Adds USB1 up to USB<count>; for example, 3 gives USB1, USB2 and USB3. A count of zero or less
// leaves the list empty.
void WidgetTitle_2::fillUsbPortNames(int count)
{
    m_portCombo->clear();
    for (int k = 1; k <= count; ++k)
        m_portCombo->addItem(QStringLiteral("USB%1").arg(k));
    emit evt_Combobox_refresh();
}

// A link press is rate-limited through m_linkAllowed for LinkRateLimitMs and acts only while
// disconnected. It then starts a scan or joins the one already running.
void WidgetTitle_2::on_PBlinke()
{
    QObject* source = sender();
    if (source == m_PushbuttLink) {
        if (!m_linkAllowed) {
            qDebug() << "连接操作还在限流中------------";
            return;
        }
        m_linkAllowed = false;
        m_PushbuttLink->setEnabled(false);
        QTimer::singleShot(LinkRateLimitMs, this, [this] {
            m_PushbuttLink->setEnabled(true);
            m_linkAllowed = true;
        });
        qDebug() << "p == m_PushbuttLink" << m_connectButton->status();
        if (m_connectButton->status() != PushButtonConnect::CONNECT_STATUS_DISCONNECT)
            return;
        // The port report follows the scan this press belongs to.
        m_reportAfterScan = true;
        if (m_scanning)
            return;
        m_portCombo->clear();
        on_timeout_sacnCom();
        // If no scan is running after the call, finishScan runs so that a pending report is not
        // left waiting. If the report was already queued, this call only clears m_scanning.
        if (!m_scanning)
            finishScan();
    } else if (source == m_unlinkButton) {
        // Unlink acts only when the button is not disconnected. It emits the connect button's
        // clicked signal, the same signal the scan path uses.
        if (m_connectButton->status() == PushButtonConnect::CONNECT_STATUS_DISCONNECT)
            return;
        emit m_connectButton->clicked(false);
        m_portCombo->clear();
        m_PushbuttLink->setEnabled(true);
    }
}

void WidgetTitle_2::setConnectStatus(bool connected)
{
    // Bumped on every call, connected or not, so a scan running now will not overwrite this text
    // with the idle one.
    ++m_statusGeneration;
    if (connected) {
        m_linkLabel->setText(m_language == 1 ? tr("已连接") : tr("Connected"));
        m_unlinkButton->setEnabled(true);
        m_PushbuttLink->setEnabled(false);
    } else {
        m_linkLabel->setText(m_language == 1 ? tr("联机") : tr("Connect"));
        m_PushbuttLink->setEnabled(true);
        m_unlinkButton->setEnabled(false);
    }
    m_connectButton->on_statusChanged(connected);
}

bool WidgetTitle_2::isConnected() const
{
    return m_connectButton->status() == PushButtonConnect::CONNECT_STATUS_CONNECTED;
}

bool WidgetTitle_2::isLinkBusy() const
{
    // Busy covers both a running scan and a connect in progress.
    return m_scanning || m_connectButton->status() == PushButtonConnect::CONNECT_STATUS_CONNECTING;
}

bool WidgetTitle_2::isDisconnected() const
{
    return m_connectButton->status() == PushButtonConnect::CONNECT_STATUS_DISCONNECT;
}

void WidgetTitle_2::setConnectButtonEnabled(bool enabled)
{
    m_connectButton->setEnabled(enabled);
}

void WidgetTitle_2::setLinkButtonEnabled(bool enabled)
{
    m_PushbuttLink->setEnabled(enabled);
}

void WidgetTitle_2::on_connect_timer()
{
    const QString text = m_linkLabel->text();
    // Resets only when the label still shows the connecting text in either language; a connected
    // or idle label is left alone.
    if (text == QStringLiteral("连接中") || text == QLatin1String("Connecting")) {
        setLinkLabelIdle();
        m_PushbuttLink->setEnabled(true);
    }
}

void WidgetTitle_2::on_ComboboxUSBIndex(int index)
{
    qDebug() << "on_ComboboxUSBIndex" << index;
    UIGlobalConfig::getInstance()->setPortIndex(index);
}
