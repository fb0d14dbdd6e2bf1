#include "CommunicationModule/RequestMerge.h"

#include "CommunicationModule/RequestData.h"

namespace RequestMerge {

bool supersedes(const RequestData& older, const RequestData& newer)
{
    if (older.id != newer.id || older.command != RequestData::Write || newer.command != RequestData::Write
        || older.kind != newer.kind)
        return false;
    switch (newer.kind) {
    case 21:
    case 30:
    case 31:
    case 32: // chunks of a transfer: each one counts
        return false;
    case 2: // one byte that names the channel
    case 33: // the channel byte, then the mask
        return older.payload[0] == newer.payload[0];
    case 7: // block write: block number in byte 0
        return older.payload[0] == newer.payload[0] && older.payloadLength == newer.payloadLength;
    default:
        return true;
    }
}

} // namespace RequestMerge
