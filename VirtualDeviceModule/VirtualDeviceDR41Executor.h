#pragma once

#include "CommunicationModule/ReplyPolicy.h"
#include "CommunicationModule/SystemRequest.h"
#include "VirtualDeviceModule/VirtualDeviceExecutor.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <memory>

class ArchiveExport;
class ArchiveImport;

// The executor of the T450 unit: register table, request hold, replies and value
// reports, link and heartbeat, read-all, system functions, mode file and archive.
class VirtualDeviceDR41Executor final : public VirtualDeviceExecutor
{
    Q_OBJECT
public:
    static constexpr int HoldMs = 50;
    static constexpr int HeartStartMs = 6700;
    static constexpr int HeartPeriodMs = 1700;
    // The transport gives the link-control write back once it has closed; if it never
    // does (the transport was replaced meanwhile), the close is made after this.
    static constexpr int CloseBackstopMs = 5000;
    static constexpr int ModuleReadSpacingMs = 150; // between the block reads of the modules
    static constexpr int ReadDelayMs = 500;
    static constexpr int UploadBufferSize = 12800;
    static constexpr int UploadChunkSize = 128;
    static constexpr int FirmwareBufferSize = 2500000;

    // Link-control values of parameter 640.
    static constexpr int HeartbeatValue = 102;
    static constexpr int LinkLostValue = 170;

    explicit VirtualDeviceDR41Executor(QObject* parent = nullptr);
    ~VirtualDeviceDR41Executor() override;

    void initDeviceAttributes() override;
    void resetDeviceAttributes() override;
    // The rebuild for the view that was shown when the change that caused it was made.
    void rebuildAttributes(bool inputView);
    ZWDeviceAttribute* findDeviceAttribute(quint16 id) override;
    void sendRequest(RequestData* data, int delayMs) override;
    bool writeFile(const QString& path, const char* data, int length) override;
    bool readFile(const QString& path, char* buffer, int* length) override;

    void connectToDevice(int value);
    void disconnectDevice();
    void generateFileData(const QString& path, const QByteArray& content, int flag);
    bool parseFileData(const QString& path, int flag);
    void uploadModeFile(const QString& path);
    void exportAllFile(const QString& path, const uchar* payload, int payloadLength, int code);
    void importAllFile(const QString& path, int code);
    void reportImportProgress(int done, int total);
    void reportExportProgress(int done, int total);
    void updateFirmwareFile(const QString& path);

    // A transfer step (mode-file upload, archive) that does not come back in this time
    // fails; the transport normally gives an unanswered step back sooner.
    void setTransferTimeout(int ms) { m_transferTimeoutMs = ms; }
    // Read-all requests sent and not yet answered or given up.
    int pendingReadAllCount() const { return m_readAllPending.size(); }
    bool isClosingLink() const { return m_closing; }
    bool isHolding() const { return m_isHolding; }
    bool isHeartbeatRunning() const;

public slots:
    void on_dataChanged(RequestData* data, bool limitFlag) override;
    bool on_systemFunc(SystemData* data, bool isEmit) override;
    void on_startThread() override;
    void on_recvMsg(SystemRequest* request) override;
    void on_RealData() override;

    void on_heartTimeOut();
    void on_limitTimeOut();
    void readAllModes();
    void readAllModules();
    void readAllInputModules();
    void readAllPassSetting();
    void readSystemPureProcessorSwitch();
    // Stops every timer and pending step in the device thread; the manager calls it
    // before it ends the thread.
    void on_stop();

private:
    enum class Awaiting { Nothing, Upload, ExportChunk, ImportMode, ImportChunk };

    void releaseHold();
    void sendNow(RequestData* data, uchar module, uchar function);
    void emitRequest(RequestData* data, int delayMs, bool closesTransport);
    void emitReport(int id, int block, const uint8_t* bytes, int count);
    void emitNotice(int id, int value);
    void emitResult(int code, int value);
    void sendLinkControlAndClose(int value);
    void linkDown(bool lost);
    void finishLinkDown(bool closeHere);
    void onUnanswered(const RequestData& data);
    static quint32 readAllKey(const RequestData& data);
    void noteReadAllAnswered(const RequestData& data);
    void startHeartbeat();
    void stopHeartbeat();
    QObject* schedule();
    void cancelSchedule();
    void readModules(const QList<int>& blocks, const char* logText);
    void readModulesLater();
    void readAfterTransfer();
    bool isAwaitedStep(const RequestData& data) const;
    bool handleTransferReply(SystemRequest* request, const uint8_t* reply, int replyLength);
    void askExportChunkAgain();
    void failExport();
    void uploadNextChunk();
    void startTransferWatch(Awaiting what);
    void stopTransferWatch();
    void on_transferTimeOut();
    // The watch ran out: the step fails unless it left the transport only lately.
    void on_transferWatch();
    bool restartUpload();
    void sendUploadSize();
    // The frame length of the answer to a read of a block record (0: any).
    static int expectedReplyLength(const RequestData& data);
    void pauseHeartForTransfer();
    void resumeHeartAfterTransfer();
    void finishImport();
    void failImport();

    int m_communicationStatus = 0;
    bool m_isFirstHeart = true;
    bool m_isHeartPaused = false;
    bool m_isClearBeforeRead = false;

    bool m_isUploading = false;
    int m_uploadSize = 0;
    int m_uploadOffset = 0;
    QByteArray m_uploadData;
    QString m_uploadPath;

    std::unique_ptr<ArchiveExport> m_exportBuffer;
    std::unique_ptr<ArchiveImport> m_importBuffer;
    QString m_exportPath;

    uchar m_lastModule = 0;
    uchar m_lastFunction = 0;
    RequestData* m_holdRequest = nullptr;
    bool m_isHolding = false;
    int m_readDelay = ReadDelayMs;

    QTimer* m_holdTimer = nullptr;
    QTimer* m_heartStartTimer = nullptr; // the single shot that starts the heartbeat after a connect
    QTimer* m_closeTimer = nullptr; // closes the link once the link-control write has left
    QTimer* m_transferTimer = nullptr;
    QObject* m_schedule = nullptr; // context of the read-all rows and delayed module reads
    bool m_closeLost = false;
    bool m_closing = false; // the link-control write is on its way; the close follows it
    bool m_connectPending = false; // a connect asked for while closing runs after the close
    QSet<quint32> m_readAllPending; // (id, block) of read-all requests in flight
    int m_exportRetries = 0; // answers that named another chunk than the one asked for
    bool m_isConnected = false; // between a connect and a disconnect or lost link
    bool m_importActive = false;
    Awaiting m_awaiting = Awaiting::Nothing;
    bool m_heartPausedForTransfer = false;
    int m_transferTimeoutMs = ReplyPolicy::transferStepTimeoutMs();
    int m_uploadRuns = 0; // starts of the running upload, the first included
    SystemRequest::WriteStamp m_stepStamp; // when the last transfer step left the transport
    SystemRequest::WriteStamp m_heartStamp; // when the last heartbeat left the transport
};
