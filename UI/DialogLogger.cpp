/*
 * Log window that appends every message emitted by the MsgHandlerWapper instance to a text browser
 * under its title strip. openLogWindow makes a parentless instance that deletes itself on close,
 * records it in the guarded pointer g_dialogLogger, and shows it.
 */
#include "UI/DialogLogger.h"

#include "UI/Curve/CurveGlobals.h"
#include "UI/MsgHandlerWapper.h"
#include "UI/Widgets/PushButton.h"

#include <QTextBrowser>

QPointer<DialogLogger> g_dialogLogger;

DialogLogger::DialogLogger(QWidget* parent)
    : Dialog(parent)
{
    resize(600, 800);
    initTitleBar();
    setTitle(g_language == 1 ? tr("  日志") : tr("  Log"));
    // The close button ends the window (a log window opened by the key is then deleted).
    connect(getCloseButton(), &QPushButton::clicked, this, &QWidget::close);
    m_textBrowser = new QTextBrowser(this);
    m_textBrowser->setGeometry(5, TitleHeight + 5, 590, height() - TitleHeight - 10);
    connect(MsgHandlerWapper::getInstance(), &MsgHandlerWapper::evt_message, this, &DialogLogger::on_logger);
}

DialogLogger* DialogLogger::openLogWindow()
{
    auto* logger = new DialogLogger(nullptr);
    logger->setAttribute(Qt::WA_DeleteOnClose);
    g_dialogLogger = logger;
    logger->show();
    // Once more than MaxLines blocks exist, the oldest are dropped. Only windows made by
    // openLogWindow get this cap; a window built directly by the constructor keeps every line.
    logger->m_textBrowser->document()->setMaximumBlockCount(MaxLines);
    return logger;
}

void DialogLogger::on_logger(const QString& str)
{
    m_textBrowser->append(str);
}
