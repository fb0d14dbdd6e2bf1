// USB arrivals and removals on Linux, from libudev's monitor.
#include "CommunicationModule/DeviceChangeNotifier.h"

#ifdef Q_OS_LINUX

#include <QDebug>
#include <QFileInfo>
#include <QSocketNotifier>

#ifdef V9_WITH_UDEV
#include <libudev.h>

namespace {

// Owns one udev context and one monitor limited to whole USB devices. The destructor releases only
// what open() managed to create, so a half-finished open is cleaned up when the source is dropped.
class UdevUsbSource final : public UeventSource
{
public:
    ~UdevUsbSource() override
    {
        if (m_monitor)
            udev_monitor_unref(m_monitor);
        if (m_udev)
            udev_unref(m_udev);
    }

    bool open()
    {
        m_udev = udev_new();
        if (!m_udev)
            return false;
        // Without a running udev daemon its netlink group stays silent: listen
        // to the kernel's own events instead.
        const bool daemon = QFileInfo::exists(QStringLiteral("/run/udev/control"));
        // The choice between the two groups rests only on whether the daemon's control socket
        // exists.
        m_monitor = udev_monitor_new_from_netlink(m_udev, daemon ? "udev" : "kernel");
        if (!m_monitor)
            return false;
        // Only usb_device entries pass, so the interfaces of a device do not produce events of
        // their own.
        if (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "usb", "usb_device") < 0)
            return false;
        return udev_monitor_enable_receiving(m_monitor) >= 0;
    }

    // This is valid only after a successful open(); the notifier watches this descriptor for
    // readability.
    int fd() const override { return udev_monitor_get_fd(m_monitor); }

    // A null device ends the caller's drain loop.
    bool next(Uevent* event) override
    {
        udev_device* dev = udev_monitor_receive_device(m_monitor);
        if (!dev)
            return false;
        const char* action = udev_device_get_action(dev);
        const char* product = udev_device_get_property_value(dev, "PRODUCT");
        // A missing action or PRODUCT becomes an empty array, which on_readable then skips.
        event->action = action ? QByteArray(action) : QByteArray();
        event->product = product ? QByteArray(product) : QByteArray();
        // The values are copied before the unref because the strings belong to dev.
        udev_device_unref(dev);
        return true;
    }

private:
    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
};

} // namespace

// Returns null when any step of open() fails, and the partly opened source is freed with the
// unique_ptr.
std::unique_ptr<UeventSource> openUdevUsbSource()
{
    auto source = std::make_unique<UdevUsbSource>();
    if (!source->open())
        return nullptr;
    return source;
}
#else
// Built without libudev: USB arrivals and removals are not watched.
std::unique_ptr<UeventSource> openUdevUsbSource()
{
    qWarning() << "libudev was not built in: USB arrivals and removals are not watched";
    return nullptr;
}
#endif

// For example, "6666/1234/100" gives 0x6666 and 0x1234, and everything after the second part is
// ignored. A value with no slash, such as "6666", is refused.
bool parseUsbProduct(const QByteArray& product, quint16* vid, quint16* pid)
{
    const QList<QByteArray> parts = product.split('/');
    if (parts.size() < 2)
        return false;
    bool okVid = false;
    bool okPid = false;
    const uint v = parts[0].toUInt(&okVid, 16);
    const uint p = parts[1].toUInt(&okPid, 16);
    if (!okVid || !okPid || v > 0xFFFF || p > 0xFFFF)
        return false;
    *vid = quint16(v);
    *pid = quint16(p);
    return true;
}

UdevDeviceNotifier::UdevDeviceNotifier(std::unique_ptr<UeventSource> source, QObject* parent)
    : DeviceChangeNotifier(parent)
    , m_source(std::move(source))
{
    if (!m_source)
        return;
    // With no source no notifier is created, and isWatching() stays false.
    m_notifier = new QSocketNotifier(m_source->fd(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UdevDeviceNotifier::on_readable);
}

UdevDeviceNotifier::~UdevDeviceNotifier()
{
    // The notifier goes before the descriptor it watches.
    delete m_notifier;
}

// Drains every pending event on each activation, since one readable signal may cover several
// queued events. Any action other than add or remove is skipped.
void UdevDeviceNotifier::on_readable()
{
    Uevent event;
    while (m_source->next(&event)) {
        const bool arrived = event.action == "add";
        if (!arrived && event.action != "remove")
            continue;
        quint16 vid = 0;
        quint16 pid = 0;
        if (!parseUsbProduct(event.product, &vid, &pid))
            continue;
        // The ids are re-formatted into the name shape that deliver() parses, so deliver() accepts
        // this name and emits the same name it would for a Windows interface name.
        deliver(arrived, usbDeviceName(vid, pid));
    }
}

// Always returns a notifier, even without a monitor, so callers need no null check; isWatching()
// tells them whether events can arrive.
DeviceChangeNotifier* DeviceChangeNotifier::create(QObject* parent)
{
    std::unique_ptr<UeventSource> source = openUdevUsbSource();
    if (!source)
        qWarning() << "USB device monitor unavailable; device changes are not noticed";
    return new UdevDeviceNotifier(std::move(source), parent);
}

#endif
