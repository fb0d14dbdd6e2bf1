#pragma once

#include <QByteArray>

#include <cstdint>

// The process-wide buffer that holds the loaded firmware file of the USB HID
// upgrade. A block read past the file's end sees zeros: every load clears what an
// earlier, longer file left behind.
namespace FirmwareBuffer {

constexpr int Capacity = 0x900000; // 9 MiB
constexpr int MaxFileSize = 0x800000; // 8 MiB

const uint8_t* data();
// Copies bytes to the start of the buffer and zeroes the rest; false (nothing
// changed) for a file over MaxFileSize.
bool load(const QByteArray& bytes);

} // namespace FirmwareBuffer
