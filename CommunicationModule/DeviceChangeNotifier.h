#pragma once

#include <QObject>
#include <QString>

#include <memory>

// Finds "VID_xxxx&PID_xxxx" (hexadecimal) in a device interface name; "#"
// separators count as backslashes, as in the names the system hands out.
bool parseVidPid(const QString& interfaceName, quint16* vid, quint16* pid);

// "VID_6666&PID_1234"
QString usbDeviceName(quint16 vid, quint16 pid);

// Arrivals and removals of USB devices, by vendor and product id. The platform
// object comes from create(); backends and tests hand events in via deliver().
class DeviceChangeNotifier : public QObject
{
    Q_OBJECT
public:
    explicit DeviceChangeNotifier(QObject* parent = nullptr);
    ~DeviceChangeNotifier() override;

    // The notifier of this platform (libudev on Linux). Never null: where the
    // platform cannot watch, isWatching() answers false and nothing arrives.
    static DeviceChangeNotifier* create(QObject* parent = nullptr);

    virtual bool isWatching() const { return false; }

    // A name without vendor and product ids is dropped.
    void deliver(bool arrived, const QString& interfaceName);

signals:
    void evt_deviceArrived(const QString& name, quint16 vid, quint16 pid);
    void evt_deviceRemoved(const QString& name, quint16 vid, quint16 pid);
};

#ifdef Q_OS_LINUX
class QSocketNotifier;

// One uevent: "add"/"remove" and the USB "PRODUCT" value ("6666/1234/100").
struct Uevent
{
    QByteArray action;
    QByteArray product;
};

// Where uevents come from: a readable descriptor and a non-blocking read.
class UeventSource
{
public:
    virtual ~UeventSource() = default;
    virtual int fd() const = 0;
    // False when nothing more is pending.
    virtual bool next(Uevent* event) = 0;
};

// libudev's monitor of USB devices; null when the monitor cannot be opened.
std::unique_ptr<UeventSource> openUdevUsbSource();

// Vendor and product from a USB "PRODUCT" value: hexadecimal, unpadded.
bool parseUsbProduct(const QByteArray& product, quint16* vid, quint16* pid);

class UdevDeviceNotifier final : public DeviceChangeNotifier
{
    Q_OBJECT
public:
    explicit UdevDeviceNotifier(std::unique_ptr<UeventSource> source, QObject* parent = nullptr);
    ~UdevDeviceNotifier() override;

    bool isWatching() const override { return m_source != nullptr; }

private:
    void on_readable();

    std::unique_ptr<UeventSource> m_source;
    QSocketNotifier* m_notifier = nullptr;
};
#endif
