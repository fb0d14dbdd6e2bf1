#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

// Qt's message handler while a log window has been opened: turns every debug
// message into one line ("Debug: text", ...) emitted as evt_message, and hands
// the message on to the handler installed before it (standard error by default).
// One instance, a child of the application object; the handler is uninstalled
// (the one before it restored) when the instance goes.
class MsgHandlerWapper : public QObject
{
    Q_OBJECT
public:
    // The instance, created (and the handler installed) on the first call. Any thread.
    static MsgHandlerWapper* getInstance();
    // True while the handler is installed.
    static bool isInstalled();
    // The line for one message: level word, a blank, the text.
    static QString formatLine(QtMsgType type, const QString& text);

    ~MsgHandlerWapper() override;

signals:
    void message(QtMsgType type, const QString& msg);
    void evt_message(const QString& str);

private:
    MsgHandlerWapper();
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QtMessageHandler m_previous = nullptr;
};
