#pragma once

// The firmware file (".fw") of the USB HID upgrade: "MVO" 0x12, a package count and
// that many packages (type, u32 length, data), little-endian. Type 2 is the code
// image (4 unused bytes, then the image), type 4 the const data (a u32 const word,
// then the data); other types are skipped; of several packages of one type the last
// counts. Plain C++ so that the fuzzer builds it alone.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace FirmwareFile {

constexpr int HeaderSize = 5; // magic, 0x12, package count
constexpr int PackageHeaderSize = 5; // type, u32 length
constexpr uint32_t ImageByteOffset = 0xFF; // in the code image
constexpr uint32_t BootCodeLengthOffset = 0xE0; // u32 in the code image
constexpr uint32_t SkippedCodeBytes = 0x10000; // never sent
constexpr uint32_t MinImageLength = ImageByteOffset + 1;

enum class Error {
    None,
    Empty, // "Please open code file"
    BadMagic, // "code file errror" (also a file shorter than its header)
    PackageOutsideFile, // a package header or its data runs past the end
    PackageTooShort, // a code or const package of fewer than 4 bytes
    ImageTooShort, // a code image too short to hold the fields read from it
    BootCodeLength, // "boot_code_len error"
    CodeTooShort, // a code image of 1 to 65,536 bytes: "code_len %d"
};

struct Package
{
    uint8_t type = 0;
    uint32_t offset = 0; // of the package header in the file
    uint32_t length = 0; // of its data
};

struct Info
{
    Error error = Error::None;
    std::vector<Package> packages; // the packages walked, up to the one refused
    bool hasCode = false;
    uint32_t codeOffset = 0; // of the code image in the file
    uint32_t codeLength = 0; // of the code image
    uint8_t imageByte = 0;
    bool hasConst = false;
    uint32_t constOffset = 0; // of the const data in the file
    uint32_t constLength = 0;
    uint32_t constWord = 0;

    bool ok() const { return error == Error::None; }
    // Offset and length of the part of the code image that is sent (from image offset 0x10000).
    uint32_t sentCodeOffset() const { return hasCode ? codeOffset + SkippedCodeBytes : 0; }
    uint32_t sentCodeLength() const
    {
        return hasCode && codeLength > SkippedCodeBytes ? codeLength - SkippedCodeBytes : 0;
    }
};

// Reads nothing outside data[0, size).
Info parse(const uint8_t* data, size_t size);

// Short English name of an error for the log.
const char* errorText(Error error);

} // namespace FirmwareFile
