#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

struct RequestData;

// One frame in flight between the device executor and a transport worker.
// Owns the RequestData it carries (deleted with it).
class SystemRequest
{
public:
    static constexpr int BufferSize = 1025;

    enum Status : int32_t {
        StatusReplied = 0,
        COMMUNICATION_ERROR_TIMEOUT = 3, // written as often as allowed, never answered
        StatusDiscarded = 4,
        StatusClosed = 5, // a link-control write given back once the transport is closed
    };

    SystemRequest() = default;
    ~SystemRequest();
    SystemRequest(const SystemRequest&) = delete;
    SystemRequest& operator=(const SystemRequest&) = delete;

    int getDelay() const { return m_delay; }
    void setDelay(int ms) { m_delay = ms; }
    int getSendCount() const { return m_sendCount; }
    void addSendCount() { ++m_sendCount; }
    // How often the transport may write the request while no answer comes (at least 1).
    int maxSends() const { return m_maxSends; }
    void setMaxSends(int n) { m_maxSends = n < 1 ? 1 : n; }
    // The transport writes this request, closes and gives it back with StatusClosed.
    bool closesTransport() const { return m_closesTransport; }
    void setClosesTransport(bool closes) { m_closesTransport = closes; }

    // The length an answer must have to be this request's (0: any length).
    int expectedReplyLength() const { return m_expectedReply; }
    void setExpectedReplyLength(int length) { m_expectedReply = length < 0 ? 0 : length; }

    // A stamp the sender may keep to learn when the frame left: 0 while it waits to be
    // written, then the time of the last write (ms on a monotonic clock, see nowMs),
    // -1 once the request was deleted.
    using WriteStamp = std::shared_ptr<std::atomic<long long>>;
    void setWriteStamp(WriteStamp stamp) { m_writeStamp = std::move(stamp); }
    void noteWritten();
    static long long nowMs();

    RequestData* getRequestData() const { return m_requestData; }
    // Takes ownership; a previously carried record is deleted.
    void setRequestData(RequestData* data);
    // Gives up ownership without deleting.
    RequestData* takeRequestData();

    uint8_t* sendBuffer() { return m_frame; }
    const uint8_t* sendBuffer() const { return m_frame; }
    int sendLength() const { return m_frameLength; }
    void setSendLength(int length);
    void getSendData(uint8_t* dst, int* length) const;

    uint8_t* recvBuffer() { return m_reply; }
    const uint8_t* recvBuffer() const { return m_reply; }
    int recvLength() const { return m_replyLength; }
    // Refused (nothing changes, false returned) when length is outside 0..BufferSize.
    bool setRecvData(const uint8_t* src, int length);
    void getRecvData(uint8_t* dst, int* length) const;

    int getStatus() const { return m_status; }
    void setStatus(int status) { m_status = status; }

private:
    int32_t m_delay = 0;
    int32_t m_sendCount = 0;
    RequestData* m_requestData = nullptr;
    uint8_t m_reply[BufferSize] = {};
    uint8_t m_frame[BufferSize] = {};
    int32_t m_replyLength = 0;
    int32_t m_frameLength = 0;
    int32_t m_status = 0;
    int32_t m_maxSends = 1;
    bool m_closesTransport = false;
    int32_t m_expectedReply = 0;
    WriteStamp m_writeStamp;
};
