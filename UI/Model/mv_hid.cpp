/*
 * Finds and drives the boot loader's HID interface through the shared backend. HID_FindDevices
 * keeps the first enumerated interface with the vendor usage page and loader usage, with its
 * report lengths; HID_Open opens that kept interface. Reports cross with a report id byte of 0
 * added on write and removed on read. Open needs a prior successful find; closing drops only the
 * connection, while HID_ReleaseDevice forgets the interface.
 */
#include "UI/Model/mv_hid.h"

#include <QDebug>

#include <cstring>

MV_HID::MV_HID() = default;

MV_HID::~MV_HID()
{
    HID_Close();
}

bool MV_HID::HID_FindDevices()
{
    // The previous pick is cleared first, so a failed search leaves no interface kept.
    HID_ReleaseDevice();
    const QList<HidInterfaceInfo> interfaces = HidBackend::instance()->enumerate();
    for (const HidInterfaceInfo& info : interfaces) {
        // Every enumerated interface's usage page and usage are logged, matching or not.
        qDebug().noquote() << QString::asprintf("UsagePage:%04X %04X", info.usagePage, info.usage);
        if (info.usagePage == VendorUsagePage && info.usage == LoaderUsage) {
            m_interface = info;
            m_hasInterface = true;
            m_inputReportLength = info.inputReportLength;
            m_outputReportLength = info.outputReportLength;
            m_featureReportLength = info.featureReportLength;
            return true;
        }
    }
    return false;
}

bool MV_HID::HID_Open()
{
    // Any open connection is dropped first, so a failed open leaves the device closed.
    m_device.reset();
    if (!m_hasInterface)
        return false;
    m_device = HidBackend::instance()->open(m_interface.path);
    return m_device != nullptr;
}

void MV_HID::HID_Close()
{
    m_device.reset();
}

bool MV_HID::HID_WriteReport(const uint8_t* data)
{
    if (!m_device)
        return false;
    // Byte 0 stays 0 as the report id; success needs all 257 bytes reported written.
    uint8_t report[ReportSize] = {};
    std::memcpy(report + 1, data, ReportDataSize);
    return m_device->writeOutputReport(report, ReportSize) == ReportSize;
}

bool MV_HID::HID_ReadReport(uint8_t* buffer)
{
    uint8_t report[ReportSize] = {};
    // With no device the read counts as failed (-1) without calling the backend.
    const int got = m_device ? m_device->getInputReport(report, ReportSize) : -1;
    // A shorter report leaves zeros after its last byte.
    std::memcpy(buffer, report + 1, ReportDataSize);
    // On failure the bytes copied above are overwritten with zeros.
    if (got <= 0)
        std::memset(buffer, 0, ReportDataSize);
    return got > 0;
}

void MV_HID::HID_ReleaseDevice()
{
    m_interface = HidInterfaceInfo();
    m_hasInterface = false;
    m_inputReportLength = m_outputReportLength = m_featureReportLength = 0;
}
