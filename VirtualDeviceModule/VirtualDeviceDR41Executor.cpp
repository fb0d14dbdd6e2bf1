/*
 * Turns requests from the interface into transport requests for the unit. Each RequestData is
 * looked up by id in the attribute list built by rebuildAttributes, with addresses from
 * RegisterTable for the view. It takes that attribute's module and function bytes and leaves
 * through emitRequest as a SystemRequest on evt_sendMsg. A request to the same register as the
 * last one sent is held for HoldMs, and a later request that RequestMerge says supersedes it can
 * replace it. emitRequest also sets how many sends the transport may make and, for transfer steps
 * and heartbeats, the write stamp that the watches read.
 */
#include "VirtualDeviceModule/VirtualDeviceDR41Executor.h"

#include "CommunicationModule/DeviceFrame.h"
#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/RequestMerge.h"
#include "CommunicationModule/SystemData.h"
#include "CommunicationModule/SystemRequest.h"
#include "VirtualDeviceModule/ArchiveFile.h"
#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/FileAccess.h"
#include "VirtualDeviceModule/RegisterTable.h"
#include "VirtualDeviceModule/ZWDeviceAttribute.h"
#include "config/FileFunction.h"

#include <QDebug>
#include <QFile>
#include <QTimer>

namespace {

// A mode-file chunk carries no offset: a second write of it would be taken as the next
// chunk, so it is written once and the upload starts again when its answer is lost.
bool isUploadChunk(const RequestData& d)
{
    return d.id == 5 && d.kind == 21;
}

bool isTransferStep(const RequestData& d)
{
    return (d.id == 5 && (d.kind == 6 || d.kind == 21)) || d.id == ArchiveFile::ArchiveId
        || d.id == ArchiveFile::ImportModeId;
}

// How often the transport may write a request that gets no answer.
int attemptsFor(const RequestData& d)
{
    if (d.id == 640)
        return ReplyPolicy::HeartbeatAttempts;
    // Order matters: an upload chunk is also a transfer step, so it is tested first and gets a
    // single send.
    if (isUploadChunk(d))
        return 1;
    if (isTransferStep(d))
        return ReplyPolicy::TransferAttempts;
    return ReplyPolicy::RequestAttempts;
}

} // namespace

VirtualDeviceDR41Executor::VirtualDeviceDR41Executor(QObject* parent)
    : VirtualDeviceExecutor(parent)
{
}

VirtualDeviceDR41Executor::~VirtualDeviceDR41Executor()
{
    delete m_holdRequest;
    m_holdRequest = nullptr;
    // m_connectTimer is created without a parent, so it is deleted here; the other timers are
    // children of this object.
    delete m_connectTimer;
    m_connectTimer = nullptr;
    clearAttributes();
}

void VirtualDeviceDR41Executor::on_startThread()
{
    // The attributes are built in the executor's thread and always start with the output view.
    clearAttributes();
    initDeviceAttributes();
}

void VirtualDeviceDR41Executor::rebuildAttributes(bool inputView)
{
    clearAttributes();
    m_attributes.reserve(RegisterTable::Count);
    // Attributes are appended in id order, so m_attributes.at(id) holds the attribute of id, which
    // is the fast path findDeviceAttribute takes.
    for (int id = 0; id < RegisterTable::Count; ++id) {
        const RegisterTable::Address a = RegisterTable::address(id, inputView);
        m_attributes.append(new ZWDeviceAttribute(static_cast<quint16>(id), a.module, a.function));
    }
}

void VirtualDeviceDR41Executor::initDeviceAttributes()
{
    rebuildAttributes(false);
}

void VirtualDeviceDR41Executor::resetDeviceAttributes()
{
    rebuildAttributes(g_isInputView.load());
}

ZWDeviceAttribute* VirtualDeviceDR41Executor::findDeviceAttribute(quint16 id)
{
    // The list holds ids 0..650 in order; fall back to a search if it ever does not.
    if (id < m_attributes.size() && m_attributes.at(id)->getId() == id)
        return m_attributes.at(id);
    for (ZWDeviceAttribute* a : qAsConst(m_attributes))
        if (a->getId() == id)
            return a;
    return nullptr;
}

void VirtualDeviceDR41Executor::on_dataChanged(RequestData* data, bool limitFlag)
{
    Q_UNUSED(limitFlag)
    if (!data) {
        qDebug() << " data == nullptr and return";
        return;
    }
    // Ids outside 0..0xFFFF or without an attribute are dropped and their data deleted.
    ZWDeviceAttribute* p = data->id >= 0 && data->id <= 0xFFFF ? findDeviceAttribute(quint16(data->id)) : nullptr;
    if (!p) {
        qDebug() << " p == nullptr and return" << data->id;
        delete data;
        return;
    }
    const uchar module = p->getModule();
    const uchar function = p->getFunction();
    // The hold applies whenever the register matches the last one sent, however long ago. Example:
    // three writes to one register 20 ms apart. The first leaves at once and the second is held.
    // If the third supersedes the second it replaces it and restarts the timer, so it leaves 50 ms
    // after it arrived.
    if (module == m_lastModule && function == m_lastFunction) {
        if (m_isHolding) {
            if (RequestMerge::supersedes(*m_holdRequest, *data)) {
                delete m_holdRequest;
                m_holdRequest = data;
                return;
            }
            // Another kind of request to the same register: the held one leaves first.
            releaseHold();
        }
        m_holdRequest = data;
        m_isHolding = true;
        if (!m_holdTimer) {
            m_holdTimer = new QTimer(this);
            m_holdTimer->setSingleShot(true);
            m_holdTimer->setInterval(HoldMs);
            connect(m_holdTimer, &QTimer::timeout, this, &VirtualDeviceDR41Executor::on_limitTimeOut);
        }
        m_holdTimer->start();
        return;
    }
    // A request for another register sends the held one first, so the unit gets them in order.
    if (m_isHolding)
        releaseHold();
    sendNow(data, module, function);
}

void VirtualDeviceDR41Executor::on_limitTimeOut()
{
    if (!m_isHolding)
        return;
    releaseHold();
}

void VirtualDeviceDR41Executor::releaseHold()
{
    if (m_holdTimer)
        m_holdTimer->stop();
    // The hold is cleared before sending, and the held request goes to the last address, which is
    // the register it was held for.
    RequestData* held = m_holdRequest;
    m_holdRequest = nullptr;
    m_isHolding = false;
    if (held)
        sendNow(held, m_lastModule, m_lastFunction);
}

void VirtualDeviceDR41Executor::sendNow(RequestData* data, uchar module, uchar function)
{
    // Recording the address makes the next request to this register go into the hold.
    data->module = module;
    data->function = function;
    m_lastModule = module;
    m_lastFunction = function;
    sendRequest(data, 0);
}

void VirtualDeviceDR41Executor::sendRequest(RequestData* data, int delayMs)
{
    emitRequest(data, delayMs, false);
}

void VirtualDeviceDR41Executor::emitRequest(RequestData* data, int delayMs, bool closesTransport)
{
    if (!data)
        return;
    auto* request = new SystemRequest;
    request->setRequestData(data);
    request->setDelay(delayMs);
    // A request that closes the transport is written once; other requests get the count from
    // attemptsFor.
    request->setMaxSends(closesTransport ? 1 : attemptsFor(*data));
    request->setClosesTransport(closesTransport);
    request->setExpectedReplyLength(expectedReplyLength(*data));
    // The stamp starts at 0 and is shared with the transport. Only the newest stamp of each kind
    // is kept, so the watches check the step or heartbeat sent last.
    if (!closesTransport && (isTransferStep(*data) || data->id == 640)) {
        auto stamp = std::make_shared<std::atomic<long long>>(0);
        request->setWriteStamp(stamp);
        (isTransferStep(*data) ? m_stepStamp : m_heartStamp) = stamp;
    }
    const int length = packRequest(request->sendBuffer(), data);
    // A request that packs to no bytes is dropped here.
    if (length <= 0) {
        delete request;
        return;
    }
    request->setSendLength(length);
    emit evt_sendMsg(request);
}

bool VirtualDeviceDR41Executor::writeFile(const QString& path, const char* data, int length)
{
    if (!data || length < 0)
        return false;
    // fromRawData wraps the bytes without copying them; the saved file holds exactly length bytes.
    return FileFunction::saveFile(path, QByteArray::fromRawData(data, length));
}

bool VirtualDeviceDR41Executor::readFile(const QString& path, char* buffer, int* length)
{
    // length is the buffer capacity on entry and the number of bytes read on return; each failure
    // after this argument check leaves it 0.
    if (!buffer || !length || *length < 0)
        return false;
    QFile file;
    if (!FileAccess::open(&file, path, QIODevice::ReadOnly)) {
        qWarning() << "文件打开失败:" << path;
        *length = 0;
        return false;
    }
    const qint64 n = file.read(buffer, *length);
    file.close();
    *length = n < 0 ? 0 : static_cast<int>(n);
    return n >= 0;
}

void VirtualDeviceDR41Executor::emitReport(int id, int block, const uint8_t* bytes, int count)
{
    auto* report = new RequestData;
    report->id = id;
    // The block number travels in the function byte; payloadLength is count even when bytes is
    // null, so count 0 gives an empty report.
    report->function = static_cast<uint8_t>(block);
    if (bytes && count > 0)
        report->setBytes(0, bytes, count);
    report->payloadLength = count;
    emit evt_updateUi(report);
}

void VirtualDeviceDR41Executor::emitNotice(int id, int value)
{
    // Only the low 8 bits of value are sent: 1 stays 1 and 257 becomes 1.
    const uint8_t v = static_cast<uint8_t>(value);
    emitReport(id, 0, &v, 1);
}

void VirtualDeviceDR41Executor::emitResult(int code, int value)
{
    emit evt_systemResult(new SystemData(code, value));
}

QObject* VirtualDeviceDR41Executor::schedule()
{
    // The context is created on demand, so a schedule that was cancelled gets a fresh one the next
    // time.
    if (!m_schedule)
        m_schedule = new QObject(this);
    return m_schedule;
}

void VirtualDeviceDR41Executor::cancelSchedule()
{
    // Deleting the context cancels every single shot started with it.
    delete m_schedule;
    m_schedule = nullptr;
}

void VirtualDeviceDR41Executor::on_stop()
{
    // Timers are stopped before they are deleted. m_transferTimer is stopped by stopTransferWatch,
    // which also clears m_awaiting, and the held request is deleted unsent.
    cancelSchedule();
    stopTransferWatch();
    if (m_holdTimer)
        m_holdTimer->stop();
    if (m_heartStartTimer)
        m_heartStartTimer->stop();
    if (m_closeTimer)
        m_closeTimer->stop();
    if (m_connectTimer)
        m_connectTimer->stop();
    delete m_holdTimer;
    m_holdTimer = nullptr;
    delete m_heartStartTimer;
    m_heartStartTimer = nullptr;
    delete m_closeTimer;
    m_closeTimer = nullptr;
    delete m_transferTimer;
    m_transferTimer = nullptr;
    delete m_connectTimer;
    m_connectTimer = nullptr;
    delete m_holdRequest;
    m_holdRequest = nullptr;
    m_isHolding = false;
    m_closing = false;
    m_connectPending = false;
    m_readAllPending.clear();
}
