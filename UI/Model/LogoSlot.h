#pragma once

#include <QByteArray>

#include <cstdint>

// The patchable image slot of the title bar's logo: the marker "PVHPVH", a 32-bit
// little-endian byte length and a 50,000-byte buffer, kept in the program file so
// that an encoded image can be patched in. The stored length is 0.
namespace LogoSlot {

constexpr int Capacity = 50000;

// The image bytes of a slot: empty when the stored length is 0 or larger than the
// buffer really present (at most Capacity).
QByteArray imageBytes(uint32_t storedLength, const uint8_t* buffer, int bufferSize);

// The image bytes of the program's own slot.
QByteArray programImageBytes();

} // namespace LogoSlot
