#include "CommunicationModule/RequestData.h"

void RequestData::setF32(int offset, float v)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    putLE(offset, bits, 4);
}

float RequestData::f32(int offset) const
{
    const uint32_t bits = getLE(offset, 4);
    float v = 0.0f;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void RequestData::put(int offset, const void* src, int length)
{
    if (offset < 0 || length <= 0 || offset + length > PayloadSize)
        return;
    std::memcpy(payload + offset, src, static_cast<size_t>(length));
}

void RequestData::putLE(int offset, uint32_t v, int bytes)
{
    if (offset < 0 || offset + bytes > PayloadSize)
        return;
    for (int i = 0; i < bytes; ++i)
        payload[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t RequestData::getLE(int offset, int bytes) const
{
    if (offset < 0 || offset + bytes > PayloadSize)
        return 0;
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(payload[offset + i]) << (8 * i);
    return v;
}
