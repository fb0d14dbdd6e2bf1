#pragma once

struct RequestData;

namespace RequestMerge {

// Whether the write newer makes the write older pointless: the same parameter written
// again with the same payload kind and, where the payload names a block or a channel
// (kinds 2, 7 and 33), the same one. Chunks of a file transfer never supersede each
// other; reads never supersede anything here.
bool supersedes(const RequestData& older, const RequestData& newer);

} // namespace RequestMerge
