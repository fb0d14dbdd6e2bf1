/*
 * Handles the mode file. generateFileData saves content from the interface, parseFileData reads a
 * saved file and reports its channel records and masks for the view shown, and uploadModeFile
 * sends a file to the unit. The upload writes the size first, then one chunk per answer:
 * handleTransferReply calls uploadNextChunk for each id-5 answer, and the shared transfer watch
 * fails the upload when an answer is lost. The heartbeat is paused while the upload runs.
 */
#include "VirtualDeviceModule/VirtualDeviceDR41Executor.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/ModeFile.h"

#include <QDebug>
#include <QTimer>

// Mode file: save, parse for the user interface, and upload to the unit.

void VirtualDeviceDR41Executor::generateFileData(const QString& path, const QByteArray& content, int flag)
{
    // Only flag 0 is handled; any other flag does nothing and reports nothing.
    if (flag != 0)
        return;
    bool ok = false;
    // Content of any other length is refused. A refused or failed save reports result 0 with -2
    // and the path; a good save reports nothing.
    if (content.size() != ModeFile::Size)
        qWarning() << "模式文件内容长度不符, 不保存:" << content.size();
    else
        ok = writeFile(path, content.constData(), ModeFile::Size);
    qDebug() << "size" << ModeFile::Size;
    if (!ok) {
        auto* result = new SystemData(0, -2);
        result->path = path;
        emit evt_systemResult(result);
    }
}

bool VirtualDeviceDR41Executor::parseFileData(const QString& path, int flag)
{
    if (flag != 0)
        return false;
    qDebug() << "parseFileData" << path;
    // The buffer is exactly ModeFile::Size, so a longer file is cut to that size when read.
    QByteArray file(ModeFile::Size, '\0');
    int length = ModeFile::Size;
    ModeFile::Content content;
    // The error starts as Short, so a failed read is reported as an invalid file.
    ModeFile::Error error = ModeFile::Error::Short;
    if (readFile(path, file.data(), &length)) {
        file.truncate(length);
        error = ModeFile::parse(file, &content);
    }
    if (error != ModeFile::Error::None || length <= 0) {
        qWarning() << "模式文件无效, 不加载:" << path << ModeFile::errorText(error);
        auto* result = new SystemData(1, -2);
        result->path = path;
        emit evt_systemResult(result);
        return false;
    }
    // Records are reported only for the view shown. The input view numbers its blocks
    // InputBlockBase+1 onward and the output view 1..OutputChannels. The masks of that view follow
    // as one report, 47 for input and 45 for output.
    const bool input = g_isInputView;
    if (input) {
        for (int k = 1; k <= ModeFile::InputChannels; ++k) {
            auto* result = new SystemData(1);
            result->setByte(0, static_cast<uint8_t>(ModeFile::InputBlockBase + k));
            result->content = content.inputRecords[static_cast<size_t>(k - 1)];
            emit evt_systemResult(result);
        }
        const QByteArray masks = ModeFile::maskBytes(content.inputMasks.data(), ModeFile::InputMasks);
        emitReport(47, 0, reinterpret_cast<const uint8_t*>(masks.constData()), masks.size());
    } else {
        for (int k = 1; k <= ModeFile::OutputChannels; ++k) {
            auto* result = new SystemData(1);
            result->setByte(0, static_cast<uint8_t>(k));
            result->content = content.outputRecords[static_cast<size_t>(k - 1)];
            emit evt_systemResult(result);
        }
        const QByteArray masks = ModeFile::maskBytes(content.outputMasks.data(), ModeFile::OutputMasks);
        emitReport(45, 0, reinterpret_cast<const uint8_t*>(masks.constData()), masks.size());
    }
    return true;
}

void VirtualDeviceDR41Executor::uploadModeFile(const QString& path)
{
    // A call during an upload counts as an answer and sends the next chunk.
    if (m_isUploading) {
        uploadNextChunk();
        return;
    }
    QByteArray buffer(UploadBufferSize, '\0');
    int length = UploadBufferSize;
    // Up to UploadBufferSize bytes are read, so a longer file is cut; an empty or unreadable file
    // is not uploaded and reports nothing.
    if (!readFile(path, buffer.data(), &length) || length <= 0) {
        qWarning() << "模式文件读取失败, 不上传:" << path;
        return;
    }
    buffer.truncate(length);
    m_uploadData = buffer;
    m_uploadPath = path;
    m_uploadSize = length;
    m_uploadOffset = 0;
    // This start counts as the first run toward the limit in restartUpload.
    m_uploadRuns = 1;
    m_isUploading = true;
    qDebug() << "uploadModeFile start";
    qDebug() << "uploadModeFile path = " << path << "size = " << m_uploadSize;
    pauseHeartForTransfer();
    sendUploadSize();
}

void VirtualDeviceDR41Executor::sendUploadSize()
{
    auto* data = RequestData::write(6, 5);
    // The size goes first; its answer is an id-5 answer awaited as Upload, so handleTransferReply
    // sends the first chunk.
    data->setU32(0, static_cast<uint32_t>(m_uploadSize));
    on_dataChanged(data, false);
    startTransferWatch(Awaiting::Upload);
}

// A chunk's answer was lost: whether the unit took the chunk is unknown, and a chunk
// carries no offset, so the upload starts again with the size. False when it has
// started as often as it may.
bool VirtualDeviceDR41Executor::restartUpload()
{
    // With TransferAttempts of N, the upload starts at most N times in all.
    if (!m_isUploading || m_uploadRuns >= ReplyPolicy::TransferAttempts)
        return false;
    ++m_uploadRuns;
    qWarning() << "uploadModeFile 块无应答, 从头重传, 第" << m_uploadRuns << "次";
    m_uploadOffset = 0;
    sendUploadSize();
    return true;
}

// One chunk per answer of the unit to the request before.
void VirtualDeviceDR41Executor::uploadNextChunk()
{
    if (!m_isUploading)
        return;
    // The offset reaches the size only after the last chunk was sent, so this is the answer to it:
    // the upload ends and the unit is read back.
    if (m_uploadOffset >= m_uploadSize) {
        m_isUploading = false;
        m_uploadData.clear();
        stopTransferWatch();
        resumeHeartAfterTransfer();
        readAfterTransfer();
        return;
    }
    // Example: a 300-byte file goes as 128, 128 and 44 bytes, with the last flagged. A 256-byte
    // file goes as 128 and 128 with the second flagged, since a rest of exactly 128 counts as
    // last.
    const int rest = m_uploadSize - m_uploadOffset;
    const bool last = rest <= UploadChunkSize;
    const int n = last ? rest : UploadChunkSize;
    qDebug() << (last ? "uploadModeFile 传输end" : "uploadModeFile 传输ing ");
    auto* data = RequestData::write(21, 5);
    // Layout: byte 0 holds the last-chunk flag, bytes 1..n the data, and byte 129 the chunk length
    // as a 32-bit value.
    data->setU8(0, last ? 1 : 0);
    data->setBytes(1, m_uploadData.constData() + m_uploadOffset, n);
    data->setI32(129, n);
    // The offset moves on when the chunk is sent, before its answer arrives.
    m_uploadOffset += n;
    on_dataChanged(data, false);
    startTransferWatch(Awaiting::Upload);
}
