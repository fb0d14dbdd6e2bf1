#include "UI/DR43_MainWindow.h"

#include "UI/Curve/CurveGlobals.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Dialog.h"
#include "UI/DialogLogger.h"
#include "UI/GlobalStyle.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"
#include "config/Environment.h"

#include <QDebug>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

// Notices, the loading box, the start-up timer and the log-window key.

DialogReset* DR43_MainWindow::makeMessageDialog(const QString& text, int labelHeight)
{
    auto* dialog = new DialogReset(this);
    auto* label = new Label(dialog);
    label->setAlignment(Qt::AlignCenter);
    Label::init(label, text, 1, 72, 315, labelHeight, globalStyle(QStringLiteral("WidgetDlgResetLabel")));
    DialogReset::init(dialog, g_language == 1 ? tr("  提示") : tr("  Tips"), 0, 0, 315, 130);
    dialog->setModal(true);
    return dialog;
}

void DR43_MainWindow::runMessageDialog(DialogReset* dialog)
{
    const int result = dialog->exec();
    if (result == 1)
        qDebug() << "确定";
    else if (result == 0)
        qDebug() << "取消";
    dialog->deleteLater();
}

void DR43_MainWindow::showMessage(const QString& text)
{
    runMessageDialog(makeMessageDialog(text));
}

void DR43_MainWindow::showSelfClosingNotice(int ms, bool ownWindow)
{
    auto* box = new DialogReset(ownWindow ? nullptr : this);
    const bool chinese = g_language == 1;
    DialogReset::init(box, chinese ? tr("  提示") : tr("  Tips"), 0, 0, 315, 130);
    auto* label = new Label(box);
    // A window of its own has a label of 17 pixels for the Chinese text.
    const int labelHeight = ownWindow && chinese ? 17 : 20;
    Label::init(label, chinese ? tr("数据传输中!") : tr("Loading!"), 1, 72, 315, labelHeight,
        globalStyle(QStringLiteral("WidgetDlgResetLabel")));
    label->setAlignment(Qt::AlignCenter);
    if (box->getCloseButton())
        box->getCloseButton()->hide();
    box->show();
    QTimer::singleShot(ms, box, [box] {
        if (box->getCloseButton())
            emit box->getCloseButton()->clicked(false);
        box->deleteLater();
    });
}

void DR43_MainWindow::on_Tips(int num)
{
    showSelfClosingNotice(num * 1000);
}

void DR43_MainWindow::on_Tip_Show()
{
    showSelfClosingNotice(TipShowMs);
}

void DR43_MainWindow::on_DisConTips(QStringList Com_List)
{
    qDebug() << " DR43_MainWindow::on_DisConTips -----------------";
    QString text;
    int i = 0;
    for (const QString& port : qAsConst(Com_List)) {
        ++i;
        qDebug() << "i++++++++++++" << i << "Com is xxx " << port;
        text += tr("打开端口:") + port + "\n" + tr("发送连机请求") + "\n" + tr("检测响应有误!") + "\n" + tr("关闭端口")
            + port + "\n";
    }
    auto* box = new DialogReset(this);
    DialogReset::init(box, tr("  连接状态"), 0, 0, 450, 260);
    auto* edit = new QTextEdit(box);
    edit->setStyleSheet(QStringLiteral("QTextEdit{font-size:14px;font-family:\"Microsoft YaHei\";color:rgba(0,0,0,1);"
                                       "border: 1px solid #ffffff;}"));
    edit->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{background-color:#ffffff;width: 12px;}QScrollBar::handle:vertical{"
                       "background-color:#444C54;min-height: 20px;border: 1px solid #444C54;}"));
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setGeometry(0, 37, 452, 193);
    text += tr("尝试通过TCP") + "(IP:" + Environment::unitAddress() + " , Port:8889)" + tr("连接") + "\n"
        + tr("通过TCP连接失败!") + "\n" + tr("连接失败!") + "\n";
    edit->setText(text);
    if (Com_List.size() > 1)
        edit->moveCursor(QTextCursor::End);
    auto* ok = new PushButtonSystem(box);
    PushButtonSystem::init(ok, tr("确认"), 165, 231, 120, 26, globalStyle(QStringLiteral("WidgetDlgButton")));
    connect(ok, &QPushButton::clicked, box, &QDialog::accept);
    box->setModal(true);
    if (box->exec() == QDialog::Accepted)
        qDebug() << "确定";
    box->deleteLater();
}

void DR43_MainWindow::on_widgetTopShowLoadingDialog(bool value)
{
    if (!value)
        return;
    m_loadingDialog->show();
    if (m_loadingDialog->getCloseButton())
        m_loadingDialog->getCloseButton()->show();
    QTimer::singleShot(LoadingCloseMs, this, [this] {
        m_loadingDialog->hide();
        if (m_loadingDialog->getCloseButton())
            m_loadingDialog->getCloseButton()->hide();
    });
}

void DR43_MainWindow::on_timeout1()
{
    m_closeButtonTimer->stop();
    if (m_loadingDialog->getCloseButton())
        m_loadingDialog->getCloseButton()->show();
}

void DR43_MainWindow::on_timeout()
{
    m_startTimer->stop();
    m_titleBar->updateLogo();
    loadAreaBackgrounds();
}

void DR43_MainWindow::keyPressEvent(QKeyEvent* event)
{
    Widget::keyPressEvent(event);
    if ((event->modifiers() & Qt::ControlModifier) && event->key() == Qt::Key_F1) {
        qDebug() << "ctrl + t";
        DialogLogger::openLogWindow();
    }
}
