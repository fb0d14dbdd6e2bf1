#pragma once

#include <cstdint>

// The unit's register table: one pair of address bytes (module, function) per
// parameter id 0..650.
namespace RegisterTable {

constexpr int Count = 651;
constexpr int FirstBankedId = 50; // ids from here on move to the input bank
constexpr uint8_t InputBankOffset = 0x80;

struct Address
{
    uint8_t module = 0;
    uint8_t function = 0;
};

bool contains(int id);

// The table entry of id; {0, 0} for an id outside 0..650.
Address address(int id);

// The address as the unit wants it for the view shown: in the input view ids
// 50..650 take the module byte of the input bank (module + 0x80).
Address address(int id, bool inputView);

} // namespace RegisterTable
