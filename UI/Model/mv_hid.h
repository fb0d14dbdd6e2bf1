#pragma once

#include "CommunicationModule/HidBackend.h"

#include <cstdint>
#include <memory>

// The boot loader's HID interface: found among the present HID interfaces by its
// usage page and usage, opened for the exchange of fixed-size reports.
class MV_HID
{
public:
    static constexpr quint16 VendorUsagePage = 0xFF00;
    static constexpr quint16 ApplicationUsage = 0x0001; // the running unit
    static constexpr quint16 LoaderUsage = 0xAA55; // the boot loader
    static constexpr int ReportDataSize = 256; // after the report id
    static constexpr int ReportSize = ReportDataSize + 1;

    MV_HID();
    ~MV_HID();
    MV_HID(const MV_HID&) = delete;
    MV_HID& operator=(const MV_HID&) = delete;

    // Keeps the loader interface when one is present.
    bool HID_FindDevices();
    // Opens the kept interface; false when none is kept or the open fails.
    bool HID_Open();
    void HID_Close();
    // The 256 bytes as one output report with report id 0.
    bool HID_WriteReport(const uint8_t* data);
    // One input report's 256 bytes after its id (zeros after a shorter report); a
    // failed read stores 256 zeros and answers false.
    bool HID_ReadReport(uint8_t* buffer);
    void HID_ReleaseDevice();

    bool hasInterface() const { return m_hasInterface; }
    bool isOpen() const { return m_device != nullptr; }
    const HidInterfaceInfo& interfaceInfo() const { return m_interface; }

private:
    HidInterfaceInfo m_interface;
    bool m_hasInterface = false;
    int m_inputReportLength = 0;
    int m_outputReportLength = 0;
    int m_featureReportLength = 0;
    std::unique_ptr<HidConnection> m_device;
};
