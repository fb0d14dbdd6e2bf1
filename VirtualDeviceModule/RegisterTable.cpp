/*
 * Maps a parameter id to its module and function byte through a table built once, on first use,
 * from runs of consecutive ids. In the input view, ids from FirstBankedId up have their module
 * raised by InputBankOffset.
 */
#include "VirtualDeviceModule/RegisterTable.h"

#include <array>
#include <cstddef>

namespace RegisterTable {

namespace {

struct Run
{
    int firstId;
    int lastId;
    uint8_t module;
    uint8_t firstFunction;
};

// Runs of consecutive ids; the function byte rises by one per id within a run.
constexpr Run Runs[] = {
    { 0, 41, 0x00, 0x00 },
    { 42, 42, 0x00, 0x39 },
    { 43, 124, 0x01, 0x00 },
    { 125, 151, 0x03, 0x00 },
    { 152, 175, 0x04, 0x00 },
    { 176, 233, 0x05, 0x00 },
    { 234, 287, 0x05, 0x44 },
    { 288, 288, 0x06, 0x00 },
    { 289, 289, 0x06, 0x02 },
    { 290, 290, 0x06, 0x04 },
    { 291, 343, 0x06, 0x05 },
    { 344, 397, 0x06, 0x44 },
    { 398, 398, 0x07, 0x00 },
    { 399, 399, 0x07, 0x02 },
    { 400, 400, 0x07, 0x04 },
    { 401, 453, 0x07, 0x05 },
    { 454, 507, 0x07, 0x44 },
    { 508, 565, 0x08, 0x00 },
    { 566, 619, 0x08, 0x44 },
    { 620, 639, 0x0A, 0x00 },
    { 640, 640, 0x0A, 0x20 },
    { 641, 641, 0x0A, 0x60 },
    { 642, 649, 0x0A, 0x61 },
    { 650, 650, 0x0A, 0xC1 },
};

std::array<Address, Count> buildTable()
{
    // An id below Count that no run covers keeps the zero address.
    std::array<Address, Count> table {};
    for (const Run& run : Runs) {
        // For example, id 300 falls in the run starting at 291 with function 0x05, so it gets
        // module 0x06 and function 0x05 + 9 = 0x0E.
        for (int id = run.firstId; id <= run.lastId; ++id)
            table[static_cast<std::size_t>(id)]
                = { run.module, static_cast<uint8_t>(run.firstFunction + (id - run.firstId)) };
    }
    return table;
}

const std::array<Address, Count>& table()
{
    // The function-local static is built once, on the first call.
    static const std::array<Address, Count> t = buildTable();
    return t;
}

} // namespace

bool contains(int id)
{
    return id >= 0 && id < Count;
}

Address address(int id)
{
    // Out-of-range ids get a default Address instead of a read past the table.
    if (!contains(id))
        return {};
    return table()[static_cast<std::size_t>(id)];
}

Address address(int id, bool inputView)
{
    Address a = address(id);
    if (inputView && id >= FirstBankedId && contains(id))
        a.module = static_cast<uint8_t>(a.module + InputBankOffset);
    return a;
}

} // namespace RegisterTable
