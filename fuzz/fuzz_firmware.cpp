// libFuzzer target: the firmware file parser reads nothing outside the file and
// what it accepts lies wholly within it.
#include "UI/Model/FirmwareFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FirmwareFile::Info info = FirmwareFile::parse(data, size);
    for (const FirmwareFile::Package& p : info.packages)
        if (uint64_t(p.offset) + FirmwareFile::PackageHeaderSize + p.length > size)
            std::abort();
    if (!info.ok())
        return 0;
    if (info.hasCode) {
        if (uint64_t(info.codeOffset) + info.codeLength > size || info.codeLength <= FirmwareFile::SkippedCodeBytes)
            std::abort();
        if (uint64_t(info.sentCodeOffset()) + info.sentCodeLength() > size)
            std::abort();
    }
    if (info.hasConst && uint64_t(info.constOffset) + info.constLength > size)
        std::abort();
    return 0;
}
