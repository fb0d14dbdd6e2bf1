#include "UI/DialogLogger.h"

#include "UI/MsgHandlerWapper.h"

#include <QTextBrowser>

QPointer<DialogLogger> g_dialogLogger;

DialogLogger::DialogLogger(QWidget* parent)
    : Dialog(parent)
{
    resize(600, 800);
    m_textBrowser = new QTextBrowser(this);
    m_textBrowser->resize(590, 790);
    connect(MsgHandlerWapper::getInstance(), &MsgHandlerWapper::evt_message, this, &DialogLogger::on_logger);
}

DialogLogger* DialogLogger::openLogWindow()
{
    auto* logger = new DialogLogger(nullptr);
    logger->setAttribute(Qt::WA_DeleteOnClose);
    g_dialogLogger = logger;
    logger->show();
    logger->m_textBrowser->document()->setMaximumBlockCount(MaxLines);
    return logger;
}

void DialogLogger::on_logger(const QString& str)
{
    m_textBrowser->append(str);
}
