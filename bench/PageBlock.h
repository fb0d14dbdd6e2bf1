#pragma once

#include "CommunicationModule/RequestData.h"

#include <cstdint>

// A page record as the device layer reports it to the window (parameter 636, block n).
inline RequestData* pageBlock(int block, const uint8_t* bytes, int size)
{
    auto* d = new RequestData;
    d->id = 636;
    d->function = static_cast<uint8_t>(block);
    d->setBytes(0, bytes, size);
    d->payloadLength = size;
    return d;
}
