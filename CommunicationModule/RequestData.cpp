/*
 * Copies raw bytes into the payload and drops any write that would cross PayloadSize.
 */
#include "CommunicationModule/RequestData.h"

void RequestData::put(int offset, const void* src, int length)
{
    if (offset < 0 || length <= 0 || offset + length > PayloadSize)
        return;
    std::memcpy(payload + offset, src, static_cast<size_t>(length));
}
