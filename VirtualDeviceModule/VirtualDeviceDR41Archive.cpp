/*
 * Runs the transfers that take over the link one step at a time: whole-unit archive export,
 * archive import, and the mode-file upload through the shared watch. Each step is sent with
 * on_dataChanged and followed by startTransferWatch, which records in m_awaiting which answer is
 * due. handleTransferReply checks a reply against that and calls back into exportAllFile,
 * importAllFile or uploadNextChunk, while the watch timer fails the transfer when no answer comes.
 * The heartbeat is paused while a transfer runs, and every end path stops the watch before
 * resumeHeartAfterTransfer so the heartbeat can start again.
 */
#include "VirtualDeviceModule/VirtualDeviceDR41Executor.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "CommunicationModule/SystemRequest.h"
#include "VirtualDeviceModule/ArchiveFile.h"

#include <QDebug>
#include <QTimer>

// Whole-unit archive export and import, and the answers that drive the transfers.

void VirtualDeviceDR41Executor::reportImportProgress(int done, int total)
{
    // Code 8 carries import progress and code 9 export progress; the end calls pass -1 for both
    // arguments when done and -2 when failed.
    emitResult(8, ArchiveFile::progressPercent(done, total));
}

void VirtualDeviceDR41Executor::reportExportProgress(int done, int total)
{
    emitResult(9, ArchiveFile::progressPercent(done, total));
}

void VirtualDeviceDR41Executor::exportAllFile(const QString& path, const uchar* payload, int payloadLength, int code)
{
    if (!m_exportBuffer)
        m_exportBuffer = std::make_unique<ArchiveExport>();
    ArchiveExport& transfer = *m_exportBuffer;
    // A call with no payload and code 0 while no export runs starts one; every later call is an
    // answer passed in by handleTransferReply.
    if (!transfer.isActive() && !payload && code == 0) {
        qDebug() << "导出整机存档 start" << path;
        m_exportPath = path;
        pauseHeartForTransfer();
        m_exportRetries = 0;
        on_dataChanged(transfer.start(), false);
        startTransferWatch(Awaiting::ExportChunk);
        reportExportProgress(0, transfer.total());
        return;
    }
    // Code 1 means isFailureReply judged the unit's answer a failure, so the export stops without
    // reading the payload.
    if (code == 1) {
        qDebug() << "导出整机存档ee 55";
        failExport();
        return;
    }
    RequestData* next = nullptr;
    switch (transfer.onReply(payload, payloadLength, &next)) {
    case ArchiveExport::Step::Mismatch:
        askExportChunkAgain();
        return;
    case ArchiveExport::Step::Failed:
        failExport();
        return;
    case ArchiveExport::Step::Finished: {
        // The watch is stopped before the heartbeat resumes, because resumeHeartAfterTransfer
        // restarts it only when nothing is awaited.
        stopTransferWatch();
        resumeHeartAfterTransfer();
        const bool ok = writeFile(m_exportPath, transfer.image().constData(), transfer.image().size());
        m_exportBuffer.reset();
        reportExportProgress(ok ? -1 : -2, ok ? -1 : -2);
        return;
    }
    case ArchiveExport::Step::Next:
        // A good answer resets the re-ask count, so the limit applies to each chunk on its own.
        m_exportRetries = 0;
        on_dataChanged(next, false);
        startTransferWatch(Awaiting::ExportChunk);
        reportExportProgress(transfer.done(), transfer.total());
        return;
    }
}

// An answer that named another chunk: the chunk is asked for again, a few times, and
// the export fails when its own answer still does not come.
void VirtualDeviceDR41Executor::askExportChunkAgain()
{
    if (!m_exportBuffer || !m_exportBuffer->isActive())
        return;
    // With TransferAttempts of N, N-1 re-asks go out and the Nth mismatched answer fails the
    // export.
    if (++m_exportRetries >= ReplyPolicy::TransferAttempts) {
        qWarning() << "导出整机存档: 所请求的块没有应答, 失败";
        failExport();
        return;
    }
    on_dataChanged(m_exportBuffer->currentRequest(), false);
    startTransferWatch(Awaiting::ExportChunk);
}

void VirtualDeviceDR41Executor::failExport()
{
    stopTransferWatch();
    resumeHeartAfterTransfer();
    m_exportBuffer.reset();
    reportExportProgress(-2, -2);
}

void VirtualDeviceDR41Executor::importAllFile(const QString& path, int code)
{
    if (!m_importBuffer)
        m_importBuffer = std::make_unique<ArchiveImport>();
    ArchiveImport& transfer = *m_importBuffer;
    if (!m_importActive) {
        qDebug() << "导入整机存档 start" << path;
        // One byte more than ArchiveFile::Size is read, so a longer file comes back longer than
        // Size instead of being cut to fit, and load judges it.
        QByteArray file(ArchiveFile::Size + 1, '\0');
        int length = file.size();
        const bool opened = readFile(path, file.data(), &length);
        // On a failed read the buffer is emptied, so the warning logs size 0.
        file.truncate(opened ? length : 0);
        if (!opened || transfer.load(file) != ArchiveImport::Error::None) {
            qWarning() << "整机存档文件无效, 不导入:" << path << "size" << file.size();
            m_importBuffer.reset();
            reportImportProgress(-2, -2);
            return;
        }
        // From here every call is an answer and path is not used again; the first answer is the
        // one to the import-mode request.
        m_importActive = true;
        pauseHeartForTransfer();
        qDebug() << "importAllFile path = " << path << "size = " << transfer.total();
        // The unit is first switched into import mode, and the watch accepts only an ImportModeId
        // answer whose first byte is 1.
        on_dataChanged(ArchiveFile::importModeRequest(true), false);
        startTransferWatch(Awaiting::ImportMode);
        reportImportProgress(0, transfer.total());
        return;
    }
    if (code == 1) {
        qDebug() << "导入整机存档ee 55";
        failImport();
        return;
    }
    // No chunk is left, so this answer belonged to the last chunk.
    if (!transfer.hasNext()) {
        finishImport();
        return;
    }
    // done is read before next(), so the progress counts only chunks whose answers have arrived.
    const int done = transfer.done();
    RequestData* chunk = transfer.next();
    const ArchiveFile::Chunk c = ArchiveFile::chunkAt(transfer.chunkIndex() - 1);
    // A chunk that ends exactly at MemorySize reaches the end of its memory and is logged as such.
    if (c.position + c.length == ArchiveFile::MemorySize)
        qDebug() << "send modeID modeEnd" << c.memory;
    qDebug() << "send modeID" << c.memory << "start_addr " << c.position << "trans_len " << c.length;
    on_dataChanged(chunk, false);
    startTransferWatch(Awaiting::ImportChunk);
    reportImportProgress(done, transfer.total());
}

void VirtualDeviceDR41Executor::finishImport()
{
    qDebug() << "importAllFile 传输end";
    stopTransferWatch();
    m_importActive = false;
    m_importBuffer.reset();
    reportImportProgress(-1, -1);
    // Import mode is switched off after the watch has stopped, so its answer is not awaited; the
    // unit is then read back through readAfterTransfer.
    on_dataChanged(ArchiveFile::importModeRequest(false), false);
    resumeHeartAfterTransfer();
    readAfterTransfer();
}

// Same teardown as finishImport, but it reports -2 and does not read the unit back.
void VirtualDeviceDR41Executor::failImport()
{
    stopTransferWatch();
    m_importActive = false;
    m_importBuffer.reset();
    reportImportProgress(-2, -2);
    on_dataChanged(ArchiveFile::importModeRequest(false), false);
    resumeHeartAfterTransfer();
}

// Whether data is the step the running transfer waits for.
bool VirtualDeviceDR41Executor::isAwaitedStep(const RequestData& data) const
{
    switch (m_awaiting) {
    // Upload accepts any id-5 answer, which covers both the size write and each chunk.
    case Awaiting::Upload:
        return data.id == 5;
    case Awaiting::ExportChunk:
        return data.id == ArchiveFile::ArchiveId && data.command == RequestData::Read;
    case Awaiting::ImportMode:
        // Only the mode-on request (first byte 1) counts, so the mode-off request sent at the end
        // never drives the import.
        return data.id == ArchiveFile::ImportModeId && data.u8(0) == 1;
    case Awaiting::ImportChunk:
        return data.id == ArchiveFile::ArchiveId && data.command == RequestData::Write;
    case Awaiting::Nothing:
        break;
    }
    return false;
}

// The answer to a transfer step runs the next step. A reply is taken only when it
// names the register of the request it came back with.
bool VirtualDeviceDR41Executor::handleTransferReply(SystemRequest* request, const uint8_t* reply, int replyLength)
{
    const RequestData* data = request->getRequestData();
    // False leaves the reply to other handling when no transfer runs or the request is not the
    // awaited step.
    if (m_awaiting == Awaiting::Nothing || !data || !isAwaitedStep(*data))
        return false;
    // A reply shorter than 7 bytes or naming another module or function is swallowed (true) and
    // the watch keeps running, so a lost real answer ends in the watch timeout.
    if (replyLength < 7 || reply[4] != data->module || reply[5] != data->function) {
        qWarning() << "传输应答地址不符, 忽略: id" << data->id;
        return true;
    }
    // The payload starts at byte 6 and leaves out the last byte: a 7-byte reply has an empty
    // payload and a 10-byte reply has three bytes.
    const uint8_t* payload = reply + 6;
    const int payloadLength = replyLength - 7;
    const int code = ArchiveFile::isFailureReply(payload, payloadLength) ? 1 : 0;
    switch (m_awaiting) {
    case Awaiting::Upload:
        uploadNextChunk();
        break;
    case Awaiting::ExportChunk:
        exportAllFile(m_exportPath, payload, payloadLength, code);
        break;
    case Awaiting::ImportMode:
    case Awaiting::ImportChunk:
        // The import ignores path once it is active, so an empty string is passed.
        importAllFile(QString(), code);
        break;
    case Awaiting::Nothing:
        break;
    }
    return true;
}

void VirtualDeviceDR41Executor::startTransferWatch(Awaiting what)
{
    m_awaiting = what;
    if (!m_transferTimer) {
        m_transferTimer = new QTimer(this);
        m_transferTimer->setSingleShot(true);
        connect(m_transferTimer, &QTimer::timeout, this, &VirtualDeviceDR41Executor::on_transferWatch);
    }
    // Each step restarts the full timeout; the timer is created once, as a single shot owned by
    // this object.
    m_transferTimer->start(m_transferTimeoutMs);
}

void VirtualDeviceDR41Executor::stopTransferWatch()
{
    m_awaiting = Awaiting::Nothing;
    if (m_transferTimer)
        m_transferTimer->stop();
}

// The watch counts from when the step left the transport, not from when it was queued
// behind other requests there.
void VirtualDeviceDR41Executor::on_transferWatch()
{
    if (m_awaiting == Awaiting::Nothing)
        return;
    // The stamp stays 0 until the step has left the transport and then holds its write time in ms;
    // with no stamp, left is -1 and the step fails at once.
    const long long left = m_stepStamp ? m_stepStamp->load() : -1;
    const long long since = left > 0 ? SystemRequest::nowMs() - left : 0;
    // Example: with a 3000 ms timeout and a step written 1000 ms ago, the watch restarts for 2000
    // ms; a step not yet written gets the full timeout again.
    if (left == 0 || (left > 0 && since < m_transferTimeoutMs)) {
        m_transferTimer->start(int(m_transferTimeoutMs - since));
        return;
    }
    on_transferTimeOut();
}

// No answer after every resend (or the link went down): the transfer fails and says so.
void VirtualDeviceDR41Executor::on_transferTimeOut()
{
    // m_awaiting is saved first because stopTransferWatch clears it.
    const Awaiting what = m_awaiting;
    stopTransferWatch();
    switch (what) {
    case Awaiting::Upload: {
        qWarning() << "uploadModeFile 无应答, 停止" << m_uploadOffset << "/" << m_uploadSize;
        m_isUploading = false;
        m_uploadData.clear();
        resumeHeartAfterTransfer();
        auto* result = new SystemData(1, SystemData::ResultUploadFailed);
        result->path = m_uploadPath;
        emit evt_systemResult(result);
        break;
    }
    case Awaiting::ExportChunk:
        qWarning() << "导出整机存档 无应答";
        failExport();
        break;
    case Awaiting::ImportMode:
    case Awaiting::ImportChunk:
        qWarning() << "导入整机存档 无应答";
        failImport();
        break;
    case Awaiting::Nothing:
        break;
    }
}

// One request in flight at a time: the heartbeat waits while a transfer runs.
void VirtualDeviceDR41Executor::pauseHeartForTransfer()
{
    // The pause is noted only when the heartbeat or its start timer was running, so resume never
    // starts a heartbeat that was off.
    if (isHeartbeatRunning()) {
        stopHeartbeat();
        m_heartPausedForTransfer = true;
    }
}

void VirtualDeviceDR41Executor::resumeHeartAfterTransfer()
{
    if (!m_heartPausedForTransfer)
        return;
    m_heartPausedForTransfer = false;
    // The heartbeat restarts only when nothing is awaited; every caller here stops the watch
    // first.
    if (m_awaiting == Awaiting::Nothing)
        startHeartbeat();
}
