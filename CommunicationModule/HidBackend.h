#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

// One HID interface present on the machine.
struct HidInterfaceInfo
{
    QString path; // what HidBackend::open takes
    quint16 vendorId = 0;
    quint16 productId = 0;
    quint16 usagePage = 0;
    quint16 usage = 0;
    // Report sizes in bytes with the report id; 0 where the platform does not tell.
    int inputReportLength = 0;
    int outputReportLength = 0;
    int featureReportLength = 0;
};

// An open HID interface. Every report starts with its report id (0 for a device
// without numbered reports). Safe to use from two threads at once (one writing,
// one reading), as the HID worker does.
class HidConnection
{
public:
    virtual ~HidConnection() = default;
    // Bytes written, or -1.
    virtual int writeOutputReport(const uint8_t* report, int length) = 0;
    // Asks for an input report (report[0] names it); bytes read into report, or -1.
    virtual int getInputReport(uint8_t* report, int length) = 0;
    // Bytes sent, or -1.
    virtual int sendFeatureReport(const uint8_t* report, int length) = 0;
};

// The platform's HID access: on Linux hidapi over hidraw. Tests install a fake.
class HidBackend
{
public:
    virtual ~HidBackend() = default;
    virtual QList<HidInterfaceInfo> enumerate() = 0;
    // Null when the interface cannot be opened.
    virtual std::unique_ptr<HidConnection> open(const QString& path) = 0;

    // The installed backend, else the platform's.
    static HidBackend* instance();
    // For tests; the caller keeps ownership. Null restores the platform's backend.
    static void install(HidBackend* backend);
};
