#include "UI/MsgHandlerWapper.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QMutex>
#include <QReadWriteLock>

#include <atomic>

namespace {
QMutex s_createMutex;
// Held for reading while a message is turned into a line, for writing while the
// instance goes, so that no thread emits on a deleted instance.
QReadWriteLock s_instanceLock(QReadWriteLock::Recursive);
std::atomic<MsgHandlerWapper*> s_instance { nullptr };
// The handler installed before ours: every message is handed on to it as well.
std::atomic<QtMessageHandler> s_previous { nullptr };
} // namespace

MsgHandlerWapper* MsgHandlerWapper::getInstance()
{
    MsgHandlerWapper* instance = s_instance.load(std::memory_order_acquire);
    if (instance)
        return instance;
    QMutexLocker locker(&s_createMutex);
    instance = s_instance.load(std::memory_order_acquire);
    if (!instance) {
        instance = new MsgHandlerWapper;
        s_instance.store(instance, std::memory_order_release);
    }
    return instance;
}

bool MsgHandlerWapper::isInstalled()
{
    return s_instance.load(std::memory_order_acquire) != nullptr;
}

MsgHandlerWapper::MsgHandlerWapper()
{
    // Owned by the application, living in its thread.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        moveToThread(app->thread());
        setParent(app);
    }
    qRegisterMetaType<QtMsgType>("QtMsgType");
    m_previous = qInstallMessageHandler(&MsgHandlerWapper::handle);
    s_previous.store(m_previous, std::memory_order_release);
}

MsgHandlerWapper::~MsgHandlerWapper()
{
    QWriteLocker locker(&s_instanceLock);
    qInstallMessageHandler(m_previous);
    s_previous.store(nullptr, std::memory_order_release);
    s_instance.store(nullptr, std::memory_order_release);
}

QString MsgHandlerWapper::formatLine(QtMsgType type, const QString& text)
{
    QString level;
    switch (type) {
    case QtDebugMsg:
        level = QStringLiteral("Debug:");
        break;
    case QtWarningMsg:
        level = QStringLiteral("Warning:");
        break;
    case QtCriticalMsg:
        level = QStringLiteral("Critical:");
        break;
    case QtFatalMsg:
        level = QStringLiteral("Fatal:");
        break;
    default:
        break;
    }
    return QStringLiteral("%1 %2").arg(level, text);
}

void MsgHandlerWapper::handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    QtMessageHandler previous = nullptr;
    {
        QReadLocker locker(&s_instanceLock);
        if (MsgHandlerWapper* instance = s_instance.load(std::memory_order_acquire))
            emit instance->evt_message(formatLine(type, text));
        previous = s_previous.load(std::memory_order_acquire);
    }
    if (previous)
        previous(type, context, text);
}
