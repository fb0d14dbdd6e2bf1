#pragma once

#include <cstddef>
#include <cstdint>

// Checks that every page-record decoder and every rule that turns a record's words into
// what a page shows hold for any bytes: decoding and encoding again change nothing, and
// every shown value lies in its range. Aborts when one does not.
namespace PageRecordChecks {

// The record of a block (0 music .. 8 surround, 2 none), size bytes of it (any size:
// the record is cut or padded with zeros as the pages read it).
void checkBlock(int block, const uint8_t* data, size_t size);

} // namespace PageRecordChecks
