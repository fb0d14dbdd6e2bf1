/*
 * Connection button driven by a small state machine. A click while disconnected sends the connect
 * request with the port index, shows the connecting state and schedules the read-all. A click
 * while connected sends the disconnect request. m_busy blocks further clicks until applyStatus
 * shows a reported state. Each SystemData record is created here and passed on through
 * evt_systemFunc.
 */
#include "UI/Widgets/PushButtonConnect.h"

#include "CommunicationModule/SystemData.h"
#include "UI/Kit/GlobalStyle.h"
#include "config/UIGlobalConfig.h"

#include <QDebug>
#include <QTimer>

QString g_sgcLabelText = QStringLiteral("");

PushButtonConnect::PushButtonConnect(QWidget* parent)
    : PushButton(parent)
{
    m_statusTimer = new QTimer(this);
    m_statusTimer->setSingleShot(true);
    m_statusTimer->setTimerType(Qt::PreciseTimer);
    m_statusTimer->setInterval(StatusDelayMs);
    connect(m_statusTimer, &QTimer::timeout, this, &PushButtonConnect::applyStatus);
    connect(this, &QPushButton::clicked, this, &PushButtonConnect::on_click);
}

void PushButtonConnect::init(PushButtonConnect* button, const QString& text, int x, int y, int w, int h)
{
    button->setText(text);
    button->move(x, y);
    button->resize(w, h);
}

void PushButtonConnect::setDisconnected(const QString& style)
{
    setText(tr("未连接"));
    m_status = CONNECT_STATUS_DISCONNECT;
    setStyleSheet(style);
}

void PushButtonConnect::setLanguage(int language)
{
    // Only language 1 selects the Chinese texts. Any other status value leaves the text as it is.
    const bool chinese = language == 1;
    switch (m_status) {
    case CONNECT_STATUS_CONNECTED:
        setText(chinese ? tr("已连接") : tr("Connected"));
        break;
    case CONNECT_STATUS_CONNECTING:
        setText(chinese ? tr("连接中") : tr("Connecting"));
        break;
    case CONNECT_STATUS_DISCONNECT:
        setText(chinese ? tr("未连接") : tr("Disconnect"));
        break;
    default:
        break;
    }
}

void PushButtonConnect::sendFunction(int code)
{
    auto* data = new SystemData(code);
    // Only the connect request carries a value, the configured port index.
    if (code == FunctionConnect)
        data->setValue(UIGlobalConfig::getInstance()->getPortIndex());
    emit evt_systemFunc(data, false); // the receiver owns the record
}

void PushButtonConnect::on_click()
{
    qDebug() << "PushButtonConnect::on_click----------" << m_busy;
    // m_busy stays set until applyStatus runs after a report arrives through on_statusChanged.
    if (m_busy)
        return;
    m_busy = true;
    UIGlobalConfig* config = UIGlobalConfig::getInstance();
    switch (m_status) {
    case CONNECT_STATUS_CONNECTED:
        qDebug() << "CONNECT_STATUS_CONNECTED : " << config->getPortIndex();
        sendFunction(FunctionDisconnect);
        break;
    case CONNECT_STATUS_DISCONNECT:
        // For a TCP port the index is reset to 0 before the request reads it.
        if (config->getPortName() == QLatin1String("TCP"))
            config->setPortIndex(0);
        qDebug() << "CONNECT_STATUS_DISCONNECT : " << config->getPortIndex();
        sendFunction(FunctionConnect);
        qDebug() << " Connect naem is" << config->getPortName();
        setText(tr("连接中"));
        m_status = CONNECT_STATUS_CONNECTING;
        setStyleSheet(globalStyle(QStringLiteral("WidgetTitleDisconnect")));
        // The read-all goes out ReadAllDelayMs after the connect request, whether or not a report
        // has arrived. The lambda is tied to this button, so it is not run once the button is
        // destroyed.
        QTimer::singleShot(ReadAllDelayMs, Qt::PreciseTimer, this, [this] { sendFunction(FunctionReadAll); });
        break;
    default:
        qDebug() << " PushButtonConnect::on_click default:";
        break;
    }
}

void PushButtonConnect::on_statusChanged(bool isConnected)
{
    // Shown after a pause, by a timer rather than a nested event loop: a report
    // arriving meanwhile replaces this one, so the newest state always wins.
    m_pendingConnected = isConnected;
    m_statusTimer->start();
}

void PushButtonConnect::applyStatus()
{
    // A down report also empties the shared label text. Both branches clear m_busy, so the next
    // click is accepted.
    if (m_pendingConnected) {
        setText(tr("已连接"));
        m_status = CONNECT_STATUS_CONNECTED;
        setStyleSheet(globalStyle(QStringLiteral("WidgetTitleConnect")));
    } else {
        setText(tr("未连接"));
        m_status = CONNECT_STATUS_DISCONNECT;
        setStyleSheet(globalStyle(QStringLiteral("WidgetTitleDisconnect")));
        g_sgcLabelText = QStringLiteral("");
    }
    m_busy = false;
}

void PushButtonConnect::on_timeout() { }
