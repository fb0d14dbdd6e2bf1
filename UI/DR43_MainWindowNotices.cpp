/*
 * Shows the main window's notices. A message box is built by makeMessageDialog and run modally by
 * runMessageDialog. While it is open, showMessage adds further texts to the same box, tracked in
 * m_openMessage and m_openMessageTexts. The file also covers a self-closing "Loading" notice, a
 * connection report built from a port scan and a loading box hidden by a timer. The start-up and
 * close-button timer slots each run once, and Ctrl+F1 opens the log window.
 */
#include "UI/DR43_MainWindow.h"

#include "UI/Curve/CurveGlobals.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/DialogLogger.h"
#include "UI/Kit/Dialog.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/UserFocus.h"
#include "UI/Model/PortProbe.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"

#include <QDebug>
#include <QKeyEvent>
#include <QTextEdit>
#include <QTimer>

// Notices, the loading box, the start-up timer and the log-window key.

namespace {

constexpr int MessageWidth = 315;
constexpr int MessageHeight = 130;
constexpr int MessageLineHeight = 20;
// With one line of 20 pixels, placeMessageText puts its top at 82 - 10 = 72, the same y that
// makeMessageDialog gives Label::init.
constexpr int MessageMiddle = 82; // where a one-line text sits
constexpr int MessageMargin = 6;

} // namespace

DialogReset* DR43_MainWindow::makeMessageDialog(const QString& text)
{
    auto* dialog = new DialogReset(this);
    auto* label = new Label(dialog);
    // showMessage finds the label again by this object name when it adds text to an open box.
    label->setObjectName(QStringLiteral("messageText"));
    label->setAlignment(Qt::AlignCenter);
    Label::init(
        label, text, 1, 72, MessageWidth, MessageLineHeight, globalStyle(QStringLiteral("WidgetDlgResetLabel")));
    DialogReset::init(dialog, g_language == 1 ? tr("  提示") : tr("  Tips"), 0, 0, MessageWidth, MessageHeight);
    placeMessageText(dialog, label);
    dialog->setModal(true);
    return dialog;
}

void DR43_MainWindow::placeMessageText(DialogReset* dialog, QLabel* label)
{
    // Each newline adds a line of 20 pixels. For three lines, height is 60 and the wanted top is
    // 82 - 30 = 52. The top is never above the title strip plus the margin, and the box grows past
    // 130 only when top + height + 6 exceeds it.
    const int height = (label->text().count(QLatin1Char('\n')) + 1) * MessageLineHeight;
    const int top = qMax(Dialog::TitleHeight + MessageMargin, MessageMiddle - height / 2);
    label->setGeometry(1, top, MessageWidth, height);
    dialog->resize(MessageWidth, qMax(MessageHeight, top + height + MessageMargin));
}

void DR43_MainWindow::runMessageDialog(DialogReset* dialog)
{
    // exec runs a nested event loop, so a showMessage call made during it finds m_openMessage set
    // and adds its text to this box.
    const int result = dialog->exec();
    if (result == 1)
        qDebug() << "确定";
    else if (result == 0)
        qDebug() << "取消";
    // Deleted later, not at once, because the dialog is still in use while exec is unwinding.
    dialog->deleteLater();
}

void DR43_MainWindow::showMessage(const QString& text)
{
    // One failure can bring several results (a transfer that fails, then the link that
    // times out): a box still open adds the newer text under what it says, so nothing
    // told is taken back and no box opens over another.
    if (m_openMessage) {
        // A text already shown in the open box is dropped, so a repeated result adds no duplicate
        // line.
        if (m_openMessageTexts.contains(text))
            return;
        m_openMessageTexts << text;
        if (auto* label = m_openMessage->findChild<Label*>(QStringLiteral("messageText"))) {
            label->setText(m_openMessageTexts.join(QLatin1Char('\n')));
            // The label is re-measured so the box grows to fit the added line.
            placeMessageText(m_openMessage, label);
        }
        return;
    }
    DialogReset* dialog = makeMessageDialog(text);
    m_openMessage = dialog;
    m_openMessageTexts = QStringList { text };
    runMessageDialog(dialog);
    // Cleared only once exec returns, so the next message opens a new box.
    m_openMessage = nullptr;
    m_openMessageTexts.clear();
}

void DR43_MainWindow::showSelfClosingNotice(int ms, bool ownWindow)
{
    // With ownWindow the notice has no parent and is a top-level window rather than a child of the
    // main window.
    auto* box = new DialogReset(ownWindow ? nullptr : this);
    const bool chinese = g_language == 1;
    DialogReset::init(box, chinese ? tr("  提示") : tr("  Tips"), 0, 0, 315, 130);
    auto* label = new Label(box);
    // A window of its own has a label of 17 pixels for the Chinese text.
    const int labelHeight = ownWindow && chinese ? 17 : 20;
    Label::init(label, chinese ? tr("数据传输中!") : tr("Loading!"), 1, 72, 315, labelHeight,
        globalStyle(QStringLiteral("WidgetDlgResetLabel")));
    label->setAlignment(Qt::AlignCenter);
    // The close button is hidden, so the user cannot dismiss the notice through it; the timer
    // below still emits its clicked signal.
    if (box->getCloseButton())
        box->getCloseButton()->hide();
    // While it is shown it has the keyboard: Escape closes it.
    UserFocus::markNotice(box);
    box->show();
    // The box is the timer's context object, so if the box is destroyed before ms elapses the
    // lambda never runs.
    QTimer::singleShot(ms, box, [box] {
        if (box->getCloseButton())
            emit box->getCloseButton()->clicked(false);
        box->deleteLater();
    });
}

void DR43_MainWindow::on_Tips(int num)
{
    // num is in seconds: 3 gives a 3000 ms notice.
    showSelfClosingNotice(num * 1000);
}

void DR43_MainWindow::on_Tip_Show()
{
    showSelfClosingNotice(TipShowMs);
}

QString DR43_MainWindow::portReportText(const PortScanReport& report, bool chinese)
{
    const auto text = [chinese](const char* zh, const char* en) { return chinese ? tr(zh) : tr(en); };
    QStringList lines;
    // "No serial port found" is reported only when a TCP attempt was also made; with an empty
    // serial list and no TCP attempt, only the final failure line appears.
    if (report.serial.isEmpty() && report.tcp != PortScanReport::Tcp::NotTried)
        lines << text("没有找到串口", "No serial port found");
    for (const PortScanReport::SerialAttempt& port : report.serial) {
        if (!port.opened) {
            QString line = text("无法打开端口:", "Cannot open port: ") + port.name;
            if (!port.error.isEmpty())
                line += QStringLiteral(" (") + port.error + QLatin1Char(')');
            lines << line;
            continue;
        }
        lines << text("打开端口:", "Open port: ") + port.name;
        if (!port.probeSent)
            lines << text("发送连机请求失败!", "Failed to send the connection request!");
        else {
            lines << text("发送连机请求", "Send the connection request");
            // An answer of exactly PortProbe::SerialAnswerLength bytes counts as correct; any
            // other non-zero length is reported as wrong.
            if (port.answerBytes == 0)
                lines << text("没有响应!", "No response!");
            else if (port.answerBytes == PortProbe::SerialAnswerLength)
                lines << text("响应正确", "Correct response");
            else
                lines << text("检测响应有误!", "Wrong response!");
        }
        lines << text("关闭端口", "Close port ") + port.name;
    }
    if (report.tcp != PortScanReport::Tcp::NotTried) {
        lines << text("尝试通过TCP(IP:%1 , Port:%2)连接", "Try TCP (IP:%1 , Port:%2)")
                     .arg(report.tcpAddress)
                     .arg(report.tcpPort);
        switch (report.tcp) {
        case PortScanReport::Tcp::NotConnected: {
            QString line = text("通过TCP连接失败!", "TCP connection failed!");
            if (!report.tcpError.isEmpty())
                line += QStringLiteral(" (") + report.tcpError + QLatin1Char(')');
            lines << line;
            break;
        }
        case PortScanReport::Tcp::NoAnswer:
            lines << text("已连接, 没有响应!", "Connected, no response!");
            break;
        // Every other TCP result past NotTried is reported as a response received.
        default:
            lines << text("收到响应", "Response received");
            break;
        }
    }
    // The report always ends with "Connection failed!" and a trailing newline, whatever the
    // individual attempts found.
    lines << text("连接失败!", "Connection failed!");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void DR43_MainWindow::on_DisConTips(const PortScanReport& report)
{
    qDebug() << " DR43_MainWindow::on_DisConTips -----------------";
    const bool chinese = g_language == 1;
    auto* box = new DialogReset(this);
    DialogReset::init(box, chinese ? tr("  连接状态") : tr("  Connection status"), 0, 0, 450, 260);
    // Inside the frame, under the title strip, above the button.
    auto* edit = new QTextEdit(box);
    edit->setReadOnly(true);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The text area fills the space from under the title strip to y = TitleHeight + 190, above the
    // OK button placed at y 231.
    edit->setGeometry(1, Dialog::TitleHeight, 448, 190);
    edit->setPlainText(portReportText(report, chinese));
    // With more than one port the report is longer, so the view is scrolled to its end, where the
    // failure line is.
    if (report.serial.size() > 1)
        edit->moveCursor(QTextCursor::End);
    auto* ok = new PushButtonSystem(box);
    PushButtonSystem::init(
        ok, chinese ? tr("确认") : tr("OK"), 165, 231, 120, 26, globalStyle(QStringLiteral("WidgetDlgButton")));
    connect(ok, &QPushButton::clicked, box, &QDialog::accept);
    box->setModal(true);
    if (box->exec() == QDialog::Accepted)
        qDebug() << "确定";
    box->deleteLater();
}

void DR43_MainWindow::on_widgetTopShowLoadingDialog(bool value)
{
    // Only a request to show is handled; false leaves the box as it is.
    if (!value)
        return;
    m_loadingDialog->show();
    if (m_loadingDialog->getCloseButton())
        m_loadingDialog->getCloseButton()->show();
    // After LoadingCloseMs the box and its close button are hidden again, whether or not the
    // transfer has finished.
    QTimer::singleShot(LoadingCloseMs, this, [this] {
        m_loadingDialog->hide();
        if (m_loadingDialog->getCloseButton())
            m_loadingDialog->getCloseButton()->hide();
    });
}

void DR43_MainWindow::on_timeout1()
{
    // Stopping the timer first makes this slot run once, showing the close button after the
    // timer's delay.
    m_closeButtonTimer->stop();
    if (m_loadingDialog->getCloseButton())
        m_loadingDialog->getCloseButton()->show();
}

void DR43_MainWindow::on_timeout()
{
    // Stopped so the logo and area backgrounds load only once.
    m_startTimer->stop();
    m_titleBar->updateLogo();
    loadAreaBackgrounds();
}

void DR43_MainWindow::keyPressEvent(QKeyEvent* event)
{
    // The base handler runs first, so it still sees every key, including Ctrl+F1.
    Widget::keyPressEvent(event);
    if ((event->modifiers() & Qt::ControlModifier) && event->key() == Qt::Key_F1)
        openLogWindow();
}

void DR43_MainWindow::openLogWindow()
{
    qDebug() << "ctrl + t";
    DialogLogger::openLogWindow();
}
