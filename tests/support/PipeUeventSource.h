#pragma once

#include "CommunicationModule/DeviceChangeNotifier.h"

#include <QByteArray>
#include <QList>

#include <fcntl.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
// A stand-in for libudev's monitor: uevents written as "action product\n" lines into a
// pipe, e.g. "add 6666/1234/100".
class PipeUeventSource final : public UeventSource
{
public:
    PipeUeventSource()
    {
        if (::pipe(m_fds) == 0)
            ::fcntl(m_fds[0], F_SETFL, ::fcntl(m_fds[0], F_GETFL) | O_NONBLOCK);
    }
    ~PipeUeventSource() override
    {
        ::close(m_fds[0]);
        if (m_fds[1] >= 0)
            ::close(m_fds[1]);
    }
    int fd() const override { return m_fds[0]; }
    int writeEnd() const { return m_fds[1]; }

    // Writes lines into the pipe; false when not all of it went in.
    bool send(const QByteArray& lines) const
    {
        return ::write(m_fds[1], lines.constData(), size_t(lines.size())) == lines.size();
    }

    bool next(Uevent* event) override
    {
        char c;
        while (::read(m_fds[0], &c, 1) == 1) {
            if (c != '\n') {
                m_line.append(c);
                continue;
            }
            const QList<QByteArray> parts = m_line.split(' ');
            m_line.clear();
            event->action = parts.value(0);
            event->product = parts.value(1);
            return true;
        }
        return false;
    }

private:
    int m_fds[2] = { -1, -1 };
    QByteArray m_line;
};
#endif
