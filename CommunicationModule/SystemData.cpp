/*
 * Reads and writes 32-bit little-endian integers in the argument area one byte at a time; an
 * offset whose four bytes fall outside the area reads 0 and writes nothing.
 */
#include "CommunicationModule/SystemData.h"

int32_t SystemData::intAt(int offset) const
{
    if (offset < 0 || offset + 4 > AreaSize)
        return 0;
    const uint32_t v = uint32_t(area[offset]) | uint32_t(area[offset + 1]) << 8 | uint32_t(area[offset + 2]) << 16
        | uint32_t(area[offset + 3]) << 24;
    return static_cast<int32_t>(v);
}

void SystemData::setInt(int offset, int32_t v)
{
    if (offset < 0 || offset + 4 > AreaSize)
        return;
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        area[offset + i] = static_cast<uint8_t>(u >> (8 * i));
}
