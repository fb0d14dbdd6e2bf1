/*
 * Turns device interface names into a uniform "VID_xxxx&PID_xxxx" name plus numeric ids, and emits
 * an arrival or removal signal for it. parseVidPid extracts the ids, usbDeviceName formats them
 * back, and deliver joins the two. On builds other than Linux, create() returns this base
 * notifier, which watches nothing itself.
 */
#include "CommunicationModule/DeviceChangeNotifier.h"

#include <QDebug>
#include <QRegularExpression>

bool parseVidPid(const QString& interfaceName, quint16* vid, quint16* pid)
{
    // For example, "VID_6666&PID_1234" captures 6666 and 1234, which are read as hexadecimal
    // 0x6666 and 0x1234.
    static const QRegularExpression re(QStringLiteral("VID_(\\w+)&PID_(\\w+)"));
    QString name = interfaceName;
    name.replace(QLatin1Char('#'), QLatin1Char('\\'));
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch())
        return false;
    bool okVid = false;
    bool okPid = false;
    const uint v = m.captured(1).toUInt(&okVid, 16);
    const uint p = m.captured(2).toUInt(&okPid, 16);
    // A capture that is not hexadecimal fails toUInt, and a value above 16 bits is refused rather
    // than truncated.
    if (!okVid || !okPid || v > 0xFFFF || p > 0xFFFF)
        return false;
    // Either out-pointer may be null, so a caller can test for a match alone.
    if (vid)
        *vid = quint16(v);
    if (pid)
        *pid = quint16(p);
    return true;
}

QString usbDeviceName(quint16 vid, quint16 pid)
{
    // The result always has four upper-case, zero-padded digits: vid 0x6666 and pid 0x12ab give
    // "VID_6666&PID_12AB".
    return QString::asprintf("VID_%04X&PID_%04X", unsigned(vid), unsigned(pid));
}

DeviceChangeNotifier::DeviceChangeNotifier(QObject* parent)
    : QObject(parent)
{
}

DeviceChangeNotifier::~DeviceChangeNotifier() = default;

void DeviceChangeNotifier::deliver(bool arrived, const QString& interfaceName)
{
    quint16 vid = 0;
    quint16 pid = 0;
    if (!parseVidPid(interfaceName, &vid, &pid))
        return;
    // Re-formatting makes names from different sources compare equal, whatever case or padding the
    // input used.
    const QString name = usbDeviceName(vid, pid);
    if (arrived)
        emit evt_deviceArrived(name, vid, pid);
    else
        emit evt_deviceRemoved(name, vid, pid);
}

#ifndef Q_OS_LINUX
DeviceChangeNotifier* DeviceChangeNotifier::create(QObject* parent)
{
    // On Windows the main window feeds deliver() from its device-change messages.
    return new DeviceChangeNotifier(parent);
}
#endif
