/*
 * Holds the single page-record store and finds each output record's slot in it. bankCopy merges
 * one bank of a freshly read output record into the stored copy and leaves the other bank's own
 * bytes as they were.
 */
#include "UI/Model/PageRecords.h"

#include <cstring>

PageRecordStore g_pageRecords;
// The reference is bound to the store's own member, so a write through either name changes the
// same byte.
uint8_t& g_isManualMode = g_pageRecords.isManualMode;

namespace PageRecords {

int offsetOf(Output output)
{
    switch (output) {
    case Output::MainOut:
        return MainOutOffset;
    case Output::Center:
        return CenterOffset;
    case Output::Sub:
        return SubOffset;
    case Output::Surround:
        return SurroundOffset;
    }
    // This is reached only by a value outside the four enumerators; such a value falls back to the
    // main output's slot.
    return MainOutOffset;
}

namespace {

// Bytes [from, to] inclusive.
void copyRange(const uint8_t* src, uint8_t* dst, int from, int to)
{
    std::memcpy(dst + from, src + from, static_cast<size_t>(to - from + 1));
}

} // namespace

void bankCopy(Output output, Bank bank, const uint8_t* fresh, uint8_t* stored)
{
    // The main output's bank ranges end 18 bytes later. For example, Sing covers bytes 0-101 for
    // the main output and 0-83 for the others, and Disco covers 136-229 or 136-211.
    const int singEnd = output == Output::MainOut ? 101 : 83;
    const int discoEnd = output == Output::MainOut ? 229 : 211;
    if (bank == Bank::Sing) {
        copyRange(fresh, stored, 0, singEnd);
        if (output == Output::Sub)
            copyRange(fresh, stored, 112, 115);
        // The 8 bytes at 24 in the Sing bank mirror the 8 at 152 in the Disco bank. Each copy
        // refreshes the other bank's mirror, so both stay equal.
        std::memcpy(stored + 152, fresh + 24, 8);
    } else {
        copyRange(fresh, stored, 0, 7);
        copyRange(fresh, stored, 136, discoEnd);
        if (output == Output::Sub)
            copyRange(fresh, stored, 240, 243);
        std::memcpy(stored + 24, fresh + 152, 8);
    }
}

} // namespace PageRecords
