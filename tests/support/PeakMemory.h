#pragma once

#include <QFile>
#include <QObject>
#include <QTimer>

// How far the resident memory of this process rose above what it held when the object
// was made, in KiB: the kernel's own peak when the process may reset it (Linux
// clear_refs), and in any case the highest of the samples taken from the event loop.
class PeakMemory : public QObject
{
public:
    // Under AddressSanitizer freed memory stays resident for a while (its quarantine):
    // the figure then tells what was allocated in all, not what was held at once.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool TellsWhatIsHeld = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool TellsWhatIsHeld = false;
#else
    static constexpr bool TellsWhatIsHeld = true;
#endif
#else
    static constexpr bool TellsWhatIsHeld = true;
#endif

    PeakMemory()
    {
        m_base = statusKiB("VmRSS:");
        m_peak = m_base;
        m_kernelPeak = resetKernelPeak();
        m_timer.setInterval(2);
        connect(&m_timer, &QTimer::timeout, this, [this] { sample(); });
        m_timer.start();
    }

    qint64 growthKiB()
    {
        sample();
        qint64 peak = m_peak;
        if (m_kernelPeak)
            peak = qMax(peak, statusKiB("VmHWM:"));
        return peak - m_base;
    }

    // A line of /proc/self/status, in KiB; 0 when it is not there.
    static qint64 statusKiB(const char* key)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        // A file of /proc has no size: it is read whole, not line by line to its end.
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
        return 0;
    }

private:
    void sample()
    {
        m_peak = qMax(m_peak, statusKiB("VmRSS:"));
    }

    static bool resetKernelPeak()
    {
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
    }

    QTimer m_timer;
    qint64 m_base = 0;
    qint64 m_peak = 0;
    bool m_kernelPeak = false;
};
