// libFuzzer target: a page record as the unit reports it (first byte the block, the
// rest the record) goes through every decoder and every rule a page shows it with.
#include "fuzz/page_record_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    PageRecordChecks::checkBlock(data[0] % 9, data + 1, size - 1);
    return 0;
}
