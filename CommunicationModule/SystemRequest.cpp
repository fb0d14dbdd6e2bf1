/*
 * Keeps the in-flight frame's ownership and buffers. The carried RequestData is deleted with the
 * request or when it is replaced. The shared write stamp gets the time of each write and -1 on
 * destruction, so its holder can tell when the frame has gone.
 */
#include "CommunicationModule/SystemRequest.h"

#include "CommunicationModule/RequestData.h"

#include <algorithm>
#include <chrono>
#include <cstring>

SystemRequest::~SystemRequest()
{
    delete m_requestData;
    if (m_writeStamp)
        *m_writeStamp = -1;
}

void SystemRequest::noteWritten()
{
    if (m_writeStamp)
        *m_writeStamp = nowMs();
}

long long SystemRequest::nowMs()
{
    using namespace std::chrono;
    // Clamped to at least 1, because a stamp of 0 means not yet written and -1 means deleted.
    return std::max<long long>(1, duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemRequest::setRequestData(RequestData* data)
{
    // Passing the same pointer again must not delete the record that is being kept.
    if (data == m_requestData)
        return;
    delete m_requestData;
    m_requestData = data;
}

RequestData* SystemRequest::takeRequestData()
{
    RequestData* data = m_requestData;
    m_requestData = nullptr;
    return data;
}

void SystemRequest::setSendLength(int length)
{
    // A length outside 0..BufferSize is ignored and the old length stays.
    if (length >= 0 && length <= BufferSize)
        m_frameLength = length;
}

void SystemRequest::getSendData(uint8_t* dst, int* length) const
{
    if (dst && m_frameLength > 0)
        std::memcpy(dst, m_frame, static_cast<size_t>(m_frameLength));
    if (length)
        *length = m_frameLength;
}

bool SystemRequest::setRecvData(const uint8_t* src, int length)
{
    // A positive length with a null source is refused as well; a length of 0 clears the reply.
    if (length < 0 || length > BufferSize || (length > 0 && !src))
        return false;
    if (length > 0)
        std::memcpy(m_reply, src, static_cast<size_t>(length));
    m_replyLength = length;
    return true;
}

void SystemRequest::getRecvData(uint8_t* dst, int* length) const
{
    if (dst && m_replyLength > 0)
        std::memcpy(dst, m_reply, static_cast<size_t>(m_replyLength));
    if (length)
        *length = m_replyLength;
}
