/*
 * Describes the read-all for tests. schedule lists its 41 rows in order with their times,
 * readFrame builds the read frame the unit receives for a row, fillUnit loads the simulated unit,
 * and expectedValue gives the bytes a report of a row must carry. fillUnit and expectedValue
 * derive their values from the same bytes(n, seed), so every block and register holds distinct
 * content and a report carrying another row's answer fails the comparison.
 */
#pragma once

// The read-all schedule as the unit sees it, values to fill the simulated unit with,
// and the value each report of a row must carry.

#include "VirtualDeviceModule/RegisterTable.h"
#include "support/SimUnit.h"

#include <QByteArray>
#include <QList>

namespace ReadAllRows {

// Kind 5 marks a block read, whose block number goes into the frame; kind 0 rows read a register
// and keep block 0.
struct Row
{
    int ms;
    int id;
    int kind;
    int block;
};

inline QList<Row> schedule()
{
    QList<Row> rows = { { 150, 636, 5, 0 }, { 352, 636, 5, 1 }, { 552, 636, 5, 3 }, { 752, 636, 5, 4 },
        { 952, 636, 5, 5 }, { 1152, 636, 5, 6 }, { 1352, 636, 5, 7 }, { 1552, 636, 5, 8 }, { 1750, 632, 0, 0 },
        { 1900, 633, 0, 0 }, { 2050, 634, 0, 0 }, { 2200, 639, 0, 0 }, { 2350, 623, 0, 0 }, { 2500, 627, 0, 0 },
        { 2650, 626, 0, 0 }, { 2800, 629, 0, 0 }, { 2950, 628, 0, 0 }, { 3100, 631, 0, 0 }, { 3250, 630, 0, 0 },
        { 3400, 642, 0, 0 }, { 3550, 624, 0, 0 }, { 3700, 625, 0, 0 } };
    // Sixteen 620 blocks, 0 to 15, follow 200 ms apart, starting at 3900 ms.
    for (int n = 0; n < 16; ++n)
        rows.append({ 3900 + 200 * n, 620, 5, n });
    rows.append({ 7000, 641, 5, 14 });
    rows.append({ 7050, 642, 5, 14 });
    rows.append({ 7100, 622, 0, 0 });
    return rows;
}

inline QByteArray readFrame(const Row& row)
{
    const RegisterTable::Address a = RegisterTable::address(row.id);
    QByteArray payload;
    if (row.kind == 5)
        payload = QByteArray::fromHex(QByteArray::number(row.block, 16).rightJustified(2, '0') + "00");
    return SimUnit::makeFrame(0xB0, a.module, a.function, payload);
}

inline QByteArray bytes(int n, int seed)
{
    QByteArray b(n, '\0');
    // Byte i is 5i + seed, wrapped to a byte, so bytes(4, 25) gives 19 1E 23 28 in hex.
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 5 + seed) & 0xFF);
    return b;
}

inline int pageSize(int block)
{
    switch (block) {
    case 0:
        return 116;
    case 1:
        return 164;
    case 3:
        return 54;
    case 4:
        return 48;
    default:
        return 244;
    }
}

inline void fillUnit(SimUnit& sim)
{
    for (int b : { 0, 1, 3, 4, 5, 6, 7, 8 })
        sim.setBlock(0x0A, 0x10, b, bytes(pageSize(b), b));
    for (int n = 0; n < 16; ++n)
        sim.setBlock(0x0A, 0x00, n, bytes(20, 100 + n));
    for (int id : { 622, 623, 626, 627, 628, 629, 630, 631, 632, 633, 634, 639 }) {
        const RegisterTable::Address a = RegisterTable::address(id);
        // Each of these registers holds one byte, id - 600, so 632 holds 0x20.
        sim.setRegister(a.module, a.function, QByteArray(1, char(id - 600)));
    }
    sim.setRegister(0x0A, 0x04, bytes(6, 24));
    sim.setRegister(0x0A, 0x05, bytes(4, 25));
    sim.setRegister(0x0A, 0x61, QByteArray(1, char(0x22)));
    sim.setBlock(0x0A, 0x60, 14, QByteArray(1, char(0x21)));
    sim.setBlock(0x0A, 0x61, 14, QByteArray(1, char(0x23)));
}

// The value a report of row should carry.
inline QByteArray expectedValue(const Row& row)
{
    switch (row.id) {
    case 636:
        return bytes(pageSize(row.block), row.block);
    case 620:
        return bytes(20, 100 + row.block);
    case 624:
        return bytes(6, 24);
    case 625:
        return bytes(4, 25);
    case 641:
        return QByteArray::fromHex("2100");
    case 642:
        return QByteArray::fromHex(row.kind == 5 ? "2300" : "2200");
    default:
        // A single-byte register is expected as its byte followed by a zero, so 632 reports 20 00.
        return QByteArray(1, char(row.id - 600)) + QByteArray(1, '\0');
    }
}

} // namespace ReadAllRows
