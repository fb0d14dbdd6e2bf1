/*
 * Sends a firmware file to the loader over HID. run checks and parses the file, opens the device
 * and sends a header. The reply's bytes 8 and 9 choose whether the code part and the const part
 * follow. Each chosen part goes after its 8-byte tag, as blocks sent in 256-byte reports, and
 * every block is followed by a reply check. Failed transfers only add to m_result.errors. Once the
 * device is open, the run always ends with "upinfo" and then HID_Close. The onProgress and
 * onPendingEnded callbacks are optional.
 */
#include "UI/Model/UpgradeTransfer.h"

#include "CommunicationModule/LittleEndian.h"
#include "UI/Model/mv_hid.h"
#include "config/FileFunction.h"

#include <QByteArray>
#include <QDebug>

#include <algorithm>
#include <cstring>

namespace {

void logLine(const QString& text)
{
    qDebug().noquote() << text;
}

void logPackages(const FirmwareFile::Info& info)
{
    for (const FirmwareFile::Package& package : info.packages) {
        if (package.type >= 1 && package.type <= 4)
            logLine(QString::asprintf("%02d pkg", package.type));
        else
            logLine(QStringLiteral("other pkg"));
    }
}

} // namespace

UpgradeTransfer::Plan UpgradeTransfer::plan(uint32_t length)
{
    return { length / BlockSize, length % BlockSize };
}

int UpgradeTransfer::progressAfterBlock(uint32_t k, uint32_t n)
{
    // The product is formed in 64 bits so k * 100 cannot wrap. For example, k = 4 and n = 10 gives
    // 40; n = 0 gives 0.
    return n == 0 ? 0 : int(uint64_t(k) * 100 / n);
}

UpgradeTransfer::UpgradeTransfer(MV_HID* hid, const uint8_t* buffer, int bufferSize, int fileSize)
    : m_hid(hid)
    , m_buffer(buffer)
    , m_bufferSize(std::max(0, bufferSize))
    , m_fileSize(std::clamp(fileSize, 0, std::max(0, bufferSize)))
{
}

void UpgradeTransfer::setProgress(int value)
{
    if (onProgress)
        onProgress(value);
}

void UpgradeTransfer::endPending()
{
    if (onPendingEnded)
        onPendingEnded();
}

bool UpgradeTransfer::writeReport(const uint8_t* data)
{
    if (m_hid->HID_WriteReport(data))
        return true;
    // A failure is counted but does not stop the run; the caller sees the count in the result.
    ++m_result.errors;
    qWarning() << "HID write error";
    return false;
}

bool UpgradeTransfer::readReply()
{
    if (m_hid->HID_ReadReport(m_report))
        return true;
    ++m_result.errors;
    qWarning() << "HID read error";
    return false;
}

void UpgradeTransfer::sendCommandTag(const char* tag)
{
    // The tag fills bytes 0-7. The rest of m_report keeps what the last header or reply left
    // there.
    std::memcpy(m_report, tag, 8);
    writeReport(m_report);
}

void UpgradeTransfer::checkBlockReply()
{
    if (!readReply())
        return; // counted as an error already
    logLine(QString::asprintf("%02X", m_report[8]));
    // A block counts as failed unless byte 8 of its reply is Yes. A failed read has already been
    // counted, so it returns before this check.
    if (m_report[8] != Yes)
        ++m_result.errors;
}

void UpgradeTransfer::sendStretch(uint32_t offset, uint32_t length, QByteArray* copy)
{
    const Plan p = plan(length);
    uint8_t block[BlockSize];
    for (uint32_t k = 0; k < p.blockCount(); ++k) {
        // Bytes past the buffer read as zeros; the buffer itself is zero past the file.
        const int64_t at = int64_t(offset) + int64_t(k) * BlockSize;
        // This is the number of buffer bytes left for this block, from 0 to BlockSize. The zero
        // fill covers the rest, so reading stops at the end of the buffer.
        const int64_t present = std::clamp<int64_t>(m_bufferSize - at, 0, BlockSize);
        std::memset(block, 0, sizeof block);
        if (present > 0)
            std::memcpy(block, m_buffer + at, size_t(present));
        for (int r = 0; r < ReportsPerBlock; ++r) {
            writeReport(block + r * 256);
            if (copy)
                copy->append(reinterpret_cast<const char*>(block + r * 256), 256);
        }
        checkBlockReply();
        // Only whole blocks move the bar. After the last one it reads (n - 1) * 100 / n, for
        // example 90 for 10 blocks, and run then sets 100.
        if (k < p.fullBlocks)
            setProgress(progressAfterBlock(k, p.fullBlocks));
    }
}

UpgradeTransfer::Result UpgradeTransfer::run()
{
    m_result = Result();
    // Zeroing here means that header bytes not set below, such as 4-7, go out as zero.
    std::memset(m_report, 0, sizeof m_report);

    if (m_fileSize == 0) {
        logLine(QStringLiteral("Please open code file"));
        m_result.stop = Stop::NoFile;
        return m_result;
    }
    const FirmwareFile::Info info = FirmwareFile::parse(m_buffer, size_t(m_fileSize));
    logPackages(info);
    if (!info.ok()) {
        m_result.stop = Stop::BadFile;
        m_result.fileError = info.error;
        if (info.error == FirmwareFile::Error::BootCodeLength)
            logLine(QStringLiteral("boot_code_len error\n"));
        else if (info.error == FirmwareFile::Error::CodeTooShort)
            logLine(QString::asprintf("code_len %u\n", info.codeLength));
        else
            logLine(QString::fromLatin1(FirmwareFile::errorText(info.error)));
        return m_result;
    }

    logLine(QStringLiteral("hid start \n"));
    if (!m_hid->HID_FindDevices()) {
        logLine(QStringLiteral("HID_FindDevices error\n"));
        m_result.stop = Stop::NoLoader;
        // The run stops before opening anything, so there is nothing to close.
        return m_result;
    }
    if (!m_hid->HID_Open()) {
        logLine(QStringLiteral("HID OPEN error\n"));
        m_result.stop = Stop::OpenFailed;
        return m_result;
    }
    logLine(QStringLiteral("HID OPEN OK\n"));

    const uint32_t codeToSend = info.sentCodeLength();
    // The header is "cxxx" followed by three 32-bit values at 8, 12 and 16. The image byte at 20
    // is sent only when the file has code.
    std::memcpy(m_report, "cxxx", 4);
    RecordWriter report(m_report, sizeof m_report);
    report.setU32(8, codeToSend);
    report.setU32(12, info.constLength);
    report.setU32(16, info.constWord);
    m_report[20] = info.hasCode ? info.imageByte : 0;
    logLine(
        QString::asprintf("cxxx >>:%08X %08X %08X %02X", codeToSend, info.constLength, info.constWord, m_report[20]));
    writeReport(m_report);
    readReply();
    logLine(QString::asprintf("cxxx <<:%02X %02X", m_report[8], m_report[9]));
    // The loader's reply decides what is sent next. Code goes only if byte 8 is Yes, and const
    // goes only if byte 9 is Yes.
    m_result.codeWanted = m_report[8] == Yes;
    m_result.constWanted = m_report[9] == Yes;

    if (m_result.codeWanted) {
        const bool copyWanted = !codeCopyPath.isEmpty();
        QByteArray copy;
        // The copy collects exactly the bytes sent, including the zero padding of the last block.
        if (copyWanted)
            copy.reserve(int(plan(codeToSend).blockCount()) * BlockSize);
        sendCommandTag("codedata");
        sendStretch(info.sentCodeOffset(), codeToSend, copyWanted ? &copy : nullptr);
        // A debug copy: the upgrade goes on without it.
        if (copyWanted) {
            m_result.codeCopyWritten = FileFunction::saveFile(codeCopyPath, copy);
            if (!m_result.codeCopyWritten)
                qWarning() << "code.bin not written" << codeCopyPath;
        }
        setProgress(100);
        endPending();
    }
    if (m_result.constWanted) {
        sendCommandTag("constdat");
        // The bar is reset to 0 so the const part shows its own progress from the start.
        setProgress(0);
        sendStretch(info.constOffset, info.constLength, nullptr);
        setProgress(100);
        endPending();
        logLine(QStringLiteral("const END"));
    }

    std::memcpy(m_report, "upinfo", 6);
    // The closing report says "ok" only when no write, read or block reply failed during the whole
    // run.
    std::memcpy(m_report + 8, m_result.errors == 0 ? "ok" : "er", 2);
    m_result.closingSent = writeReport(m_report);
    m_hid->HID_Close();
    // The run ends as Finished even with errors; m_result.errors tells whether anything failed.
    m_result.stop = Stop::Finished;
    return m_result;
}
