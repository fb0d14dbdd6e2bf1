/*
 * Holds the logo image slot as a packed global, so that the marker, length and buffer sit together
 * in the program file. imageBytes checks a given length against a given buffer. programImageBytes
 * copies from the program's own slot.
 */
#include "UI/Model/LogoSlot.h"

#include <algorithm>

namespace {

#pragma pack(push, 1)
struct ImageSlot
{
    char marker[6];
    uint32_t length;
    uint8_t buffer[LogoSlot::Capacity];
};
#pragma pack(pop)

// Volatile reads keep the compiler from folding the patchable length into a constant.
volatile ImageSlot g_logoSlot = { { 'P', 'V', 'H', 'P', 'V', 'H' }, 0, {} };

} // namespace

namespace LogoSlot {

QByteArray imageBytes(uint32_t storedLength, const uint8_t* buffer, int bufferSize)
{
    // A negative size counts as 0 and anything larger counts as Capacity, so a length above the
    // real buffer returns empty.
    const int size = std::min(std::max(bufferSize, 0), Capacity);
    if (!buffer || storedLength == 0 || storedLength > uint32_t(size))
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(buffer), int(storedLength));
}

QByteArray programImageBytes()
{
    const uint32_t length = g_logoSlot.length;
    if (length == 0 || length > uint32_t(Capacity))
        return QByteArray();
    QByteArray bytes(int(length), '\0');
    // Copies byte by byte, so that every read goes through the volatile slot.
    for (uint32_t i = 0; i < length; ++i)
        bytes[int(i)] = char(g_logoSlot.buffer[i]);
    return bytes;
}

} // namespace LogoSlot
