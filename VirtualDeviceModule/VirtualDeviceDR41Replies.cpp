/*
 * Decodes the unit's replies and timeouts in the device thread, turns them into reports through
 * emitReport, and reports read-all rows that failed. on_recvMsg owns each SystemRequest it gets.
 * It settles discarded and closed requests, timeouts and link-loss notices first, and it lets
 * handleTransferReply claim transfer replies. Then it clears the read from m_readAllPending and
 * checks each register's payload length before reporting. readAllKey builds the key that
 * ReadAll.cpp shares with this set. onUnanswered either passes an awaited transfer step to the
 * restart or timeout path, or turns a read-all row that is still pending into a failed SystemData
 * result.
 */
#include "VirtualDeviceModule/VirtualDeviceDR41Executor.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "CommunicationModule/SystemRequest.h"
#include "VirtualDeviceModule/RegisterIds.h"

#include <QDebug>

#include <cstring>

#include <memory>

namespace {

constexpr int ReplyHeader = 6; // E0 A2 LEN CMD MOD FUNC
// A reply of replyLength bytes carries replyLength - 7 value bytes.
constexpr int ReplyOverhead = 7; // header and check byte
constexpr int ConfigRecordSize = 44;
constexpr int ModeNameSize = 20; // one mode slot of id 620

// Value bytes of the page-record blocks of id 636; 0 for a block that is not reported.
int pageBlockSize(int block)
{
    // Block 2 and every block above 8 get 0, so neither expectedReplyLength nor on_recvMsg treats
    // them as page records.
    switch (block) {
    case 0:
        return 116;
    case 1:
        return 164;
    case 3:
        return 54;
    case 4:
        return 48;
    case 5:
    case 6:
    case 7:
    case 8:
        return 244;
    default:
        return 0;
    }
}

} // namespace

// Returns the full reply length expected, header and check byte included, or 0 when no fixed
// length applies. Only kind-5 reads of the page record get a length; block 5, for example, gives 7
// + 244 = 251 bytes.
int VirtualDeviceDR41Executor::expectedReplyLength(const RequestData& data)
{
    if (data.command != RequestData::Read || data.kind != 5)
        return 0;
    if (data.id == RegisterId::PageRecord) {
        const int n = pageBlockSize(data.u16(0));
        return n > 0 ? ReplyOverhead + n : 0;
    }
    return 0;
}

// The id goes into the high 16 bits and, for kind 5, the block word into the low 16 bits: id 620,
// block 3 gives 620 * 65536 + 3. Reads of any other kind get one key per id, so two such reads of
// one id share a key.
quint32 VirtualDeviceDR41Executor::readAllKey(const RequestData& data)
{
    return quint32(data.id) << 16 | (data.kind == 5 ? data.u16(0) : 0u);
}

namespace {

// Accepts a payload at least need bytes long; the callers copy a fixed size, so any extra bytes
// are ignored.
bool enough(int id, int have, int need)
{
    if (have >= need)
        return true;
    qWarning() << "应答长度不足, 不上报: id" << id << "需要" << need << "实际" << have;
    return false;
}

// A block record is taken only with its own length.
bool exactly(int id, int block, int have, int need)
{
    if (have == need)
        return true;
    qWarning() << "应答长度不符, 不上报: id" << id << "块" << block << "需要" << need << "实际" << have;
    return false;
}

} // namespace

void VirtualDeviceDR41Executor::on_recvMsg(SystemRequest* request)
{
    if (!request)
        return;
    const std::unique_ptr<SystemRequest> owner(request); // deletes its RequestData too
    const int status = request->getStatus();
    const RequestData* data = request->getRequestData();
    // Discarded requests return before the reply is read, so they never clear a read-all key.
    if (status == SystemRequest::StatusDiscarded) {
        qDebug() << "清理垃圾消息";
        return;
    }
    // A closed link ends through finishLinkDown(false), and nothing is reported for the request.
    if (status == SystemRequest::StatusClosed) {
        finishLinkDown(false);
        return;
    }
    if (status == SystemRequest::COMMUNICATION_ERROR_TIMEOUT) {
        if (data)
            onUnanswered(*data);
        return;
    }
    if (status != SystemRequest::StatusReplied || !data)
        return;

    // Zeroed, so bytes past replyLength read as 0.
    uint8_t reply[SystemRequest::BufferSize] = {};
    int replyLength = 0;
    request->getRecvData(reply, &replyLength);
    const int id = data->id;
    // The request's first 16-bit word is read for every request, even for kinds that carry no
    // value; for kind-5 reads it is the block or slot number.
    const int value = data->u16(0);

    // Only value 2 takes the link down; other values are just logged, and this notice leaves the
    // read-all set alone.
    if (id == RegisterId::LinkLossNotice) {
        qDebug() << "rcev ee bb :"
                 << " data" << value;
        if (value == 2)
            linkDown(true);
        return;
    }
    // Transfer replies return here, before noteReadAllAnswered, so they never clear a read-all
    // key.
    if (handleTransferReply(request, reply, replyLength))
        return;
    // The key is cleared before the length checks, so a read answered with too few bytes counts as
    // answered and is never reported as failed.
    noteReadAllAnswered(*data);

    const uint8_t* payload = reply + ReplyHeader;
    // The payload length without the header and check byte, or 0 for a reply of 7 bytes or fewer;
    // a 12-byte reply has 5.
    const int have = replyLength > ReplyOverhead ? replyLength - ReplyOverhead : 0;
    switch (id) {
    case RegisterId::ModuleBlock:
        // A module block: the channel byte, then the channel's record (channel 0: the
        // link and view settings), reported whole.
        if (enough(id, have, 1))
            emitReport(RegisterId::ModuleBlock, 0, payload, have);
        break;
    case RegisterId::DeviceConfig:
        // The configuration record, reported behind one leading byte.
        if (enough(id, have, ConfigRecordSize)) {
            // One zero byte ahead of the 44 copied bytes, 45 in all.
            uint8_t v[1 + ConfigRecordSize] = {};
            std::memcpy(v + 1, payload, ConfigRecordSize);
            emitReport(RegisterId::DeviceConfig, 0, v, 1 + ConfigRecordSize);
        }
        break;
    case RegisterId::ModeName:
        // Slots above 15 are dropped; the slot number goes into the report as its second argument.
        if (value <= 15 && enough(id, have, ModeNameSize))
            emitReport(RegisterId::ModeName, value, payload, ModeNameSize);
        break;
    case RegisterId::MusicVolume:
        qDebug() << "case  RegistryAddr_System_MusicVolume : ";
        Q_FALLTHROUGH();
    case RegisterId::DeviceModeLoad:
    case RegisterId::MusicInputGain:
    case RegisterId::MusicStartVolume:
    case RegisterId::MusicVolumeLimit:
    case RegisterId::MicStartVolume:
    case RegisterId::MicVolumeLimit:
    case RegisterId::EffectStartVolume:
    case RegisterId::EffectVolumeLimit:
    case RegisterId::MicVolume:
    case RegisterId::EffectVolume:
    case RegisterId::MusicInputPort:
    case RegisterId::UserAdmin:
    case RegisterId::KeyLock:
        if (enough(id, have, 1)) {
            // Only the first payload byte is reported, padded with a zero to two bytes.
            const uint8_t v[2] = { payload[0], 0 };
            emitReport(id, 0, v, 2);
        }
        break;
    case RegisterId::SystemPassword:
        if (enough(id, have, 6))
            emitReport(RegisterId::SystemPassword, 0, payload, 6);
        break;
    case RegisterId::KeyLockPassword:
        if (enough(id, have, 4))
            emitReport(RegisterId::KeyLockPassword, 0, payload, 4);
        break;
    case RegisterId::PageRecord: {
        const int n = pageBlockSize(value);
        // Blocks without a size are dropped without a warning; a sized block needs exactly its own
        // length, so block 0 needs a reply of 7 + 116 = 123 bytes.
        if (n > 0 && exactly(id, value, have, n))
            emitReport(RegisterId::PageRecord, value, payload, n);
        break;
    }
    case RegisterId::Wireless:
        // The two records are told apart by the full reply length: 12 bytes carry the 5-byte
        // record, reported with 2, and 27 bytes carry the 20-byte record, reported with 1. Any
        // other length is dropped without a log.
        if (replyLength == 12)
            emitReport(RegisterId::Wireless, 2, payload, 5);
        else if (replyLength == 27)
            emitReport(RegisterId::Wireless, 1, payload, 20);
        break;
    default:
        // Replies to writes (every heartbeat among them) report nothing and log nothing.
        break;
    }
}

// The transport wrote the request as often as it may and no answer came.
void VirtualDeviceDR41Executor::onUnanswered(const RequestData& data)
{
    qWarning().noquote() << QStringLiteral("请求无应答: id %1 kind %2").arg(data.id).arg(data.kind);
    // If this is a step of the transfer in progress, a timed-out kind-21 step during an upload
    // first tries restartUpload, and the transfer times out only when that returns false.
    if (isAwaitedStep(data)) {
        if (m_awaiting == Awaiting::Upload && data.kind == 21 && restartUpload())
            return;
        on_transferTimeOut();
        return;
    }
    const quint32 key = readAllKey(data);
    // Rows already answered, and reads that were never part of a read-all, stop here, so each
    // pending key reports at most one failure.
    if (!m_readAllPending.remove(key))
        return;
    // The read-all says which row failed; the records shown so far stay as they are.
    auto* result = new SystemData(6, SystemData::ResultFailed);
    result->writer().setI32(4, data.id);
    result->writer().setI32(8, data.kind == 5 ? data.u16(0) : 0);
    qWarning() << "读取全部参数: 无应答" << data.id << result->view().i32(8);
    emit evt_systemResult(result);
}

void VirtualDeviceDR41Executor::noteReadAllAnswered(const RequestData& data)
{
    // Only reads are tracked, so a write with the same id leaves the key in place.
    if (data.command == RequestData::Read)
        m_readAllPending.remove(readAllKey(data));
}
