#include "UI/Model/FirmwareBuffer.h"

#include <cstring>

namespace FirmwareBuffer {

namespace {
uint8_t g_buffer[Capacity];
int g_used = 0; // bytes past which the buffer is all zero
} // namespace

const uint8_t* data()
{
    return g_buffer;
}

bool load(const QByteArray& bytes)
{
    const int size = bytes.size();
    if (size > MaxFileSize)
        return false;
    if (size > 0)
        std::memcpy(g_buffer, bytes.constData(), size_t(size));
    if (g_used > size)
        std::memset(g_buffer + size, 0, size_t(g_used - size));
    g_used = size;
    return true;
}

} // namespace FirmwareBuffer
