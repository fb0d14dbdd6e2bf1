/*
 * Checks a firmware file held in memory and records where its code image and const data lie, so
 * that later steps can read those regions by offset. parse checks the five-byte header, then walks
 * the package headers in order. It checks each length against size before reading, and stops at
 * the first fault with the packages walked so far left in Info. errorText turns each Error into
 * its log text.
 */
#include "UI/Model/FirmwareFile.h"

#include "CommunicationModule/LittleEndian.h"

namespace FirmwareFile {

namespace {

// The four bytes at p, all inside the file (parse checks before it reads).
uint32_t u32At(const uint8_t* p)
{
    // Wraps exactly these four bytes in a RecordView, so the value is read little-endian like
    // every other field of the file.
    return RecordView(p, 4).u32(0);
}

} // namespace

Info parse(const uint8_t* data, size_t size)
{
    Info info;
    if (size == 0 || !data) {
        info.error = Error::Empty;
        return info;
    }
    // The magic check needs all five header bytes, so a file of 1 to 4 bytes is reported as
    // BadMagic instead of being read past its end.
    if (size < size_t(HeaderSize) || data[0] != 'M' || data[1] != 'V' || data[2] != 'O' || data[3] != 0x12) {
        info.error = Error::BadMagic;
        return info;
    }
    // The package count is a single byte (0..255). A count of 0 returns an ok Info that holds
    // neither code nor const data.
    const int count = data[4];
    // at is 64-bit so that adding a u32 length cannot wrap: at 5 with length 0xFFFFFFFF gives
    // 0x100000009, which exceeds size, rather than a small wrapped value.
    uint64_t at = HeaderSize;
    for (int i = 0; i < count; ++i) {
        if (at + PackageHeaderSize > size) {
            info.error = Error::PackageOutsideFile;
            return info;
        }
        Package package;
        package.type = data[at];
        package.offset = uint32_t(at);
        package.length = u32At(data + at + 1);
        const uint64_t dataAt = at + PackageHeaderSize;
        if (dataAt + package.length > size) {
            info.error = Error::PackageOutsideFile;
            return info;
        }
        // The package is listed before its type checks, so a package refused below still appears
        // in packages.
        info.packages.push_back(package);
        // Both types begin with a 4-byte field, so a shorter package leaves no room for it.
        if (package.type == 2 || package.type == 4) {
            if (package.length < 4) {
                info.error = Error::PackageTooShort;
                return info;
            }
        }
        if (package.type == 2) {
            // The first 4 bytes are skipped: a package length of 0x10104 gives an image of 0x10100
            // bytes starting at dataAt + 4.
            const uint32_t imageLength = package.length - 4;
            const uint8_t* image = data + dataAt + 4;
            // MinImageLength (0x100) keeps image[0xFF] and the u32 at 0xE0..0xE3 inside the image.
            if (imageLength < MinImageLength) {
                info.error = Error::ImageTooShort;
                return info;
            }
            info.hasCode = true;
            info.codeOffset = uint32_t(dataAt + 4);
            info.codeLength = imageLength;
            info.imageByte = image[ImageByteOffset];
            if (u32At(image + BootCodeLengthOffset) == 0xFFFFFFFFu) {
                info.error = Error::BootCodeLength;
                return info;
            }
        } else if (package.type == 4) {
            info.hasConst = true;
            info.constWord = u32At(data + dataAt);
            info.constOffset = uint32_t(dataAt + 4);
            info.constLength = package.length - 4;
        }
        // The next package header follows this package's data directly. A later package of type 2
        // or 4 overwrites the fields set here.
        at = dataAt + package.length;
    }
    // This is checked only after the walk, because a later code package replaces codeLength. An
    // image of 256 to 65,536 bytes passes the checks above but leaves nothing to send once
    // SkippedCodeBytes are dropped.
    if (info.hasCode && info.codeLength >= 1 && info.codeLength <= SkippedCodeBytes)
        info.error = Error::CodeTooShort;
    return info;
}

const char* errorText(Error error)
{
    switch (error) {
    case Error::None:
        return "ok";
    case Error::Empty:
        return "Please open code file";
    case Error::BadMagic:
        return "code file errror";
    case Error::PackageOutsideFile:
        return "package outside the file";
    case Error::PackageTooShort:
        return "package shorter than 4 bytes";
    case Error::ImageTooShort:
        return "code image too short";
    case Error::BootCodeLength:
        return "boot_code_len error";
    case Error::CodeTooShort:
        return "code_len";
    }
    // Reached only for a value outside the enumerators, because the switch returns for each of
    // them.
    return "";
}

} // namespace FirmwareFile
