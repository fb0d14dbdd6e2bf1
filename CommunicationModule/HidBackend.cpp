/*
 * Gives the program HID access through hidapi when built with V9_WITH_HID, or otherwise through a
 * backend that finds nothing and warns once. The backend runs hid_init once, lists interfaces and
 * opens them by path, and holds a shared mutex around those device-less calls. Each connection
 * owns its hid_device, serialises every report call on its own mutex and closes the device when
 * destroyed. instance prefers a backend set with install and otherwise falls back to the platform
 * one.
 */
#include "CommunicationModule/HidBackend.h"

#include <QDebug>

#ifdef V9_WITH_HID
#include <hidapi.h>
#endif

#include <atomic>
#include <mutex>

namespace {

#ifdef V9_WITH_HID

// hidapi keeps a per-device error text that every call replaces: calls on one device
// are made one at a time.
class HidapiConnection final : public HidConnection
{
public:
    // Takes ownership of the opened device; the destructor closes it.
    explicit HidapiConnection(hid_device* device)
        : m_device(device)
    {
    }
    ~HidapiConnection() override { hid_close(m_device); }

    int writeOutputReport(const uint8_t* report, int length) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A length of zero or less returns -1 without calling hidapi.
        return length > 0 ? hid_write(m_device, report, size_t(length)) : -1;
    }
    int getInputReport(uint8_t* report, int length) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return length > 0 ? hid_get_input_report(m_device, report, size_t(length)) : -1;
    }
    int sendFeatureReport(const uint8_t* report, int length) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return length > 0 ? hid_send_feature_report(m_device, report, size_t(length)) : -1;
    }

private:
    std::mutex m_mutex;
    hid_device* m_device;
};

class HidapiBackend final : public HidBackend
{
public:
    QList<HidInterfaceInfo> enumerate() override
    {
        QList<HidInterfaceInfo> list;
        if (!init())
            return list;
        std::lock_guard<std::mutex> lock(m_globalMutex);
        // Zero vendor and product ids list every HID device; the report lengths in
        // HidInterfaceInfo stay 0 because they are not filled in.
        hid_device_info* all = hid_enumerate(0, 0);
        for (hid_device_info* d = all; d; d = d->next) {
            HidInterfaceInfo info;
            // open converts the path back with toLocal8Bit, so the round trip uses the same
            // encoding.
            info.path = QString::fromLocal8Bit(d->path);
            info.vendorId = d->vendor_id;
            info.productId = d->product_id;
            info.usagePage = d->usage_page;
            info.usage = d->usage;
            list.append(info);
        }
        hid_free_enumeration(all);
        return list;
    }

    std::unique_ptr<HidConnection> open(const QString& path) override
    {
        if (!init())
            return nullptr;
        std::lock_guard<std::mutex> lock(m_globalMutex);
        hid_device* device = hid_open_path(path.toLocal8Bit().constData());
        if (!device)
            return nullptr;
        return std::make_unique<HidapiConnection>(device);
    }

private:
    bool init()
    {
        // If hid_init fails, m_ready stays false for good: every later enumerate returns an empty
        // list and every open returns null, with no retry.
        std::call_once(m_once, [this] {
            m_ready = hid_init() == 0;
            if (!m_ready)
                qWarning() << "hid_init failed";
        });
        return m_ready;
    }

    std::once_flag m_once;
    bool m_ready = false;
    std::mutex m_globalMutex; // hidapi's error text for calls without a device is global
};
using PlatformBackend = HidapiBackend;
#else
// Built without hidapi: no interface is ever found.
class UnavailableBackend final : public HidBackend
{
public:
    QList<HidInterfaceInfo> enumerate() override
    {
        std::call_once(m_once, [] { qWarning() << "HID access was not built in: no USB HID device can be reached"; });
        return {};
    }
    std::unique_ptr<HidConnection> open(const QString&) override { return nullptr; }

private:
    std::once_flag m_once;
};
using PlatformBackend = UnavailableBackend;
#endif

// Atomic so that install and instance may run on different threads.
std::atomic<HidBackend*> g_installed { nullptr };

} // namespace

HidBackend* HidBackend::instance()
{
    if (HidBackend* backend = g_installed.load())
        return backend;
    // The platform backend is built on first use even while an installed one exists.
    static PlatformBackend platform;
    return &platform;
}

void HidBackend::install(HidBackend* backend)
{
    g_installed = backend;
}
