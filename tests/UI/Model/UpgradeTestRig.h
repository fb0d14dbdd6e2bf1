#pragma once

// A fake HID bus for the upgrade tests: the running unit's application interface, the
// boot loader's interface with a fake loader behind it, and an unrelated keyboard.

#include "CommunicationModule/HidBackend.h"
#include "support/FakeHid.h"
#include "support/FakeLoader.h"

#include <memory>

struct UpgradeTestRig
{
    static inline const QString LoaderPath = QStringLiteral("/dev/hidraw-loader");
    static inline const QString AppPath = QStringLiteral("/dev/hidraw-app");
    static inline const QString KeyboardPath = QStringLiteral("/dev/hidraw-kbd");

    FakeHidBackend backend;
    HidBackendScope scope { &backend };
    std::shared_ptr<FakeLoader> loader = std::make_shared<FakeLoader>();

    static HidInterfaceInfo info(const QString& path, quint16 page, quint16 usage)
    {
        HidInterfaceInfo i;
        i.path = path;
        i.vendorId = 0x6666;
        i.productId = 0x1234;
        i.usagePage = page;
        i.usage = usage;
        return i;
    }

    void addKeyboard() { backend.addInterface(info(KeyboardPath, 0x0001, 0x0006)); }
    void addLoader() { backend.addInterface(info(LoaderPath, 0xFF00, 0xAA55), loader); }
    void addApplication(std::shared_ptr<FakeHidBackend::Peer> peer = nullptr)
    {
        backend.addInterface(info(AppPath, 0xFF00, 0x0001), std::move(peer));
    }
};
