#include "CommunicationModule/SystemData.h"

int32_t SystemData::value() const
{
    const uint32_t v = uint32_t(area[0]) | uint32_t(area[1]) << 8 | uint32_t(area[2]) << 16 | uint32_t(area[3]) << 24;
    return static_cast<int32_t>(v);
}

void SystemData::setValue(int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        area[i] = static_cast<uint8_t>(u >> (8 * i));
}
