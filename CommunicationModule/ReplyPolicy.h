#pragma once

#include "CommunicationModule/LinkTiming.h"

// How long a written request waits for its answer and how often it is written, shared
// by the transports (which resend and finally give the request back as timed out) and
// the device executor (whose transfer steps rely on the same figures).
namespace ReplyPolicy {

// A written request waits this long for its answer before it is written again.
constexpr int ReplyTimeoutMs = 2000;

// Writes of one request: reads and parameter writes are asked once more, the steps of
// a file transfer a few times, the heartbeat once (the next tick asks again anyway).
constexpr int RequestAttempts = 2;
constexpr int TransferAttempts = 3;
constexpr int HeartbeatAttempts = 1;

// The executor's own watch on a transfer step: the transport gives a step up after
// TransferAttempts * ReplyTimeoutMs; this only catches a step that never comes back.
constexpr int TransferStepTimeoutMs = (TransferAttempts + 2) * ReplyTimeoutMs;

// The figures above as the link uses them (scaled in tests).
inline int replyTimeoutMs()
{
    return LinkTiming::ms(ReplyTimeoutMs);
}
inline int transferStepTimeoutMs()
{
    return LinkTiming::ms(TransferStepTimeoutMs);
}

} // namespace ReplyPolicy
