/*
 * Connects a device-change notifier to the main window, logs USB arrivals and removals with their
 * vendor and product ids, and counts the HID interfaces that can be opened. On Windows,
 * RegisterDevice asks the system for HID interface messages for this window's handle, and
 * nativeEvent passes device-change messages to winEvent, which hands each interface path to the
 * notifier's deliver. Elsewhere RegisterDevice only checks that the notifier is watching.
 * scanPorts stores each enumerated interface in m_usbInterface so that open can test it, and
 * clears that field afterwards.
 */
#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/DeviceChangeNotifier.h"
#include "CommunicationModule/HidBackend.h"
#include "UI/WidgetTitle_2.h"

#include <QDebug>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>

#include <dbt.h>
#endif

// USB device arrivals and removals, logged. On Windows they come as device-change
// messages; elsewhere the platform's notifier reports them.

void DR43_MainWindow::setDeviceNotifier(DeviceChangeNotifier* notifier)
{
    // The window owns its notifier: the previous one is deleted before the new one is taken, and a
    // null argument leaves the window with none.
    delete m_deviceNotifier;
    m_deviceNotifier = notifier;
    if (!notifier)
        return;
    // Parenting the notifier to the window ties its lifetime to the window as well.
    notifier->setParent(this);
    connect(notifier, &DeviceChangeNotifier::evt_deviceArrived, this, &DR43_MainWindow::on_deviceArrived);
    connect(notifier, &DeviceChangeNotifier::evt_deviceRemoved, this, &DR43_MainWindow::on_deviceRemoved);
}

void DR43_MainWindow::on_deviceArrived(const QString& name, quint16 vid, quint16 pid)
{
    qDebug() << "设备插入" << name;
    qDebug().noquote() << QString::asprintf("in %04X %04X\n", unsigned(vid), unsigned(pid));
}

void DR43_MainWindow::on_deviceRemoved(const QString& name, quint16 vid, quint16 pid)
{
    qDebug() << "设备移除" << name;
    qDebug().noquote() << QString::asprintf("out %04X %04X\n", unsigned(vid), unsigned(pid));
}

#ifdef Q_OS_WIN
namespace {

// The HID device interface class.
const GUID kHidInterfaceClass = { 0x4D1E55B2, 0xF16F, 0x11CF, { 0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30 } };

} // namespace

void DR43_MainWindow::RegisterDevice()
{
    qDebug() << "RegisterDevice";
    // The filter is zeroed, then limited to device interfaces of the HID class, so only HID
    // interface arrivals and removals are sent to this window.
    DEV_BROADCAST_DEVICEINTERFACE_W filter {};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = kHidInterfaceClass;
    if (!RegisterDeviceNotificationW(reinterpret_cast<HANDLE>(winId()), &filter, DEVICE_NOTIFY_WINDOW_HANDLE))
        qWarning() << "注册USB设备通知失败";
}

bool DR43_MainWindow::nativeEvent(const QByteArray& eventType, void* message, long* result)
{
    const auto* msg = static_cast<const MSG*>(message);
    if (msg && (msg->message == WM_DEVICECHANGE || msg->wParam == DBT_DEVICEREMOVECOMPLETE))
        return winEvent(message, result);
    return Widget::nativeEvent(eventType, message, result);
}

// Every path returns false, so Qt goes on with its own handling of the message after the notifier
// has been told.
bool DR43_MainWindow::winEvent(void* message, long* result)
{
    Q_UNUSED(result)
    const auto* msg = static_cast<const MSG*>(message);
    if (!msg || msg->message != WM_DEVICECHANGE)
        return false;
    qDebug() << "WM_DEVICECHANGE";
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(msg->lParam);
    if (msg->wParam == DBT_DEVICEARRIVAL) {
        if (!header)
            return false;
        qDebug() << "设备插入，dbch_devicetype = " << header->dbch_devicetype;
        if (header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE)
            return false;
        const auto* device = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(header);
        m_deviceNotifier->deliver(true, QString::fromWCharArray(device->dbcc_name));
    } else if (msg->wParam == DBT_DEVICEREMOVECOMPLETE) {
        qDebug() << "DBT_DEVICEREMOVECOMPLETE";
        if (!header)
            return false;
        if (header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) {
            qDebug() << "设备移除";
            // A volume removal with dbcv_flags of zero is only logged; it never reaches the
            // notifier.
            if (header->dbch_devicetype == DBT_DEVTYP_VOLUME
                && reinterpret_cast<const DEV_BROADCAST_VOLUME*>(header)->dbcv_flags == 0)
                qDebug() << "USB_Removed";
            return false;
        }
        const auto* device = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(header);
        m_deviceNotifier->deliver(false, QString::fromWCharArray(device->dbcc_name));
    }
    return false;
}
#else
void DR43_MainWindow::RegisterDevice()
{
    qDebug() << "RegisterDevice";
    if (!m_deviceNotifier || !m_deviceNotifier->isWatching())
        qWarning() << "注册USB设备通知失败";
}
#endif

// Returns how many interfaces passed open and passes that count to the title bar; m_usbDeviceFound
// is true when at least one did.
int DR43_MainWindow::scanPorts()
{
    // open() keeps no handle, so there is none of an earlier scan to close.
    m_usbDeviceFound = false;
    int count = 0;
    QStringList seen;
    for (const HidInterfaceInfo& info : HidBackend::instance()->enumerate()) {
        // hidapi lists an interface once per top-level usage; count it once.
        if (seen.contains(info.path))
            continue;
        seen.append(info.path);
        m_usbInterface = info;
        if (open(QIODevice::ReadWrite)) {
            m_usbDeviceFound = true;
            ++count;
            qDebug() << "connect success";
        }
    }
    // Cleared so that no later open acts on the last enumerated interface.
    m_usbInterface = HidInterfaceInfo();
    qDebug() << "m_index = " << count;
    m_titleBar->fillUsbPortNames(count);
    return count;
}

bool DR43_MainWindow::open(QIODevice::OpenMode mode)
{
    Q_UNUSED(mode) // the platform's HID access opens for reading and writing
    // The ids come with the enumeration: no other device is opened.
    if (m_usbInterface.vendorId != UsbVendorId || m_usbInterface.productId != UsbProductId)
        return false;
    // Only an interface whose ids match UsbVendorId and UsbProductId gets here; success means only
    // that the path could be opened, and nothing is kept.
    std::unique_ptr<HidConnection> device = HidBackend::instance()->open(m_usbInterface.path);
    if (!device) {
        qDebug().noquote() << "cannot open" << m_usbInterface.path;
        return false;
    }
    qDebug() << "find 6666 1234";
    return true; // the handle closes here
}
