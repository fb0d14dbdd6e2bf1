#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <atomic>

// Every message of the process while it lives (any thread): how many lines there were
// and how long the longest was. Each message is handed on to the handler installed
// before, unless quiet. One at a time.
class LogLineWatch
{
public:
    explicit LogLineWatch(bool quiet = false)
        : m_quiet(quiet)
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogLineWatch::handle);
    }
    ~LogLineWatch()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    LogLineWatch(const LogLineWatch&) = delete;
    LogLineWatch& operator=(const LogLineWatch&) = delete;

    int longest() const { return m_longest; }
    int lines() const { return m_lines; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        LogLineWatch* watch = s_current;
        if (!watch)
            return;
        for (const QStringRef& line : text.splitRef(QLatin1Char('\n'))) {
            ++watch->m_lines;
            int seen = watch->m_longest;
            while (line.size() > seen && !watch->m_longest.compare_exchange_weak(seen, line.size())) { }
        }
        if (!watch->m_quiet && watch->m_previous)
            watch->m_previous(type, context, text);
    }

    static inline std::atomic<LogLineWatch*> s_current { nullptr };
    QtMessageHandler m_previous = nullptr;
    bool m_quiet = false;
    std::atomic<int> m_longest { 0 };
    std::atomic<int> m_lines { 0 };
};
