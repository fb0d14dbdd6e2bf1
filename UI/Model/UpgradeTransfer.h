#pragma once

#include "UI/Model/FirmwareFile.h"

#include <QString>

#include <cstdint>
#include <functional>

class MV_HID;
class QByteArray;

// One run of the USB HID upgrade: checks the loaded firmware file, finds and opens
// the boot loader, sends "cxxx", then the code image and the const data in blocks
// of 4096 bytes (16 output reports, one reply each) as the loader asks, and closes
// with "upinfo" "ok" or "er". Synchronous; no time-outs or retries.
class UpgradeTransfer
{
public:
    static constexpr int BlockSize = 4096;
    static constexpr int ReportsPerBlock = BlockSize / 256;
    static constexpr uint8_t Yes = 0x55;

    enum class Stop {
        Finished, // the closing report was sent (or tried) and the device closed
        NoFile,
        BadFile,
        NoLoader,
        OpenFailed,
    };

    struct Result
    {
        Stop stop = Stop::Finished;
        FirmwareFile::Error fileError = FirmwareFile::Error::None;
        bool codeWanted = false;
        bool constWanted = false;
        int errors = 0; // refused blocks and failed report writes and reads
        bool closingSent = false;
        bool codeCopyWritten = false; // the debug copy of the code reports is on disk, whole
        // Only a run that sent the const data, all of it accepted, and closed with "ok".
        bool succeeded() const { return stop == Stop::Finished && constWanted && errors == 0 && closingSent; }
    };

    // A stretch of S bytes: S / 4096 full blocks, then one more when S mod 4096 is not 0.
    struct Plan
    {
        uint32_t fullBlocks = 0;
        uint32_t remainder = 0;
        uint32_t blockCount() const { return fullBlocks + (remainder ? 1 : 0); }
    };
    static Plan plan(uint32_t length);
    // The progress shown after full block k of n.
    static int progressAfterBlock(uint32_t k, uint32_t n);

    // buffer holds the loaded file (fileSize bytes) and reads as zeros up to bufferSize.
    UpgradeTransfer(MV_HID* hid, const uint8_t* buffer, int bufferSize, int fileSize);

    std::function<void(int)> onProgress;
    std::function<void()> onPendingEnded;
    // Where the debug copy of the code reports goes, written whole once they are sent
    // (a copy that cannot be written is logged, and the old file stays); empty: none.
    QString codeCopyPath = QStringLiteral("code.bin");

    Result run();

private:
    void setProgress(int value);
    void endPending();
    bool writeReport(const uint8_t* data);
    bool readReply();
    void sendCommandTag(const char* tag);
    // Sends the blocks of the stretch; each report sent is appended to *copy, if any.
    void sendStretch(uint32_t offset, uint32_t length, QByteArray* copy);
    void checkBlockReply();

    MV_HID* m_hid;
    const uint8_t* m_buffer;
    int m_bufferSize;
    int m_fileSize;
    uint8_t m_report[256] = {};
    Result m_result;
};
