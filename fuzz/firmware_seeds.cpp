// Writes a few valid firmware files into the directory given, as the fuzzer's seeds.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends v as four bytes, least significant first: 0x12345678 gives 78 56 34 12.
void u32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// Each package is a type byte, the data length as a four-byte little-endian word, then the data;
// empty data leaves just the five header bytes.
void package(Bytes& f, uint8_t type, const Bytes& data)
{
    f.push_back(type);
    u32(f, uint32_t(data.size()));
    f.insert(f.end(), data.begin(), data.end());
}

// count is the number of packages the caller appends next; header(0) alone is a file with no
// packages.
Bytes header(uint8_t count)
{
    return { 'M', 'V', 'O', 0x12, count };
}

// Four leading bytes, then 0x10000 + sent filler bytes (sent 100 gives 65,636). The four filler
// bytes at offset 0xE0 are then overwritten with 00 10 00 00.
Bytes code(uint32_t sent)
{
    Bytes d = { 1, 2, 3, 4 };
    for (uint32_t i = 0; i < 0x10000 + sent; ++i)
        d.push_back(uint8_t(i * 7));
    d[4 + 0xE0] = 0x00;
    d[4 + 0xE1] = 0x10;
    d[4 + 0xE2] = d[4 + 0xE3] = 0;
    return d;
}

// A four-byte word, then length bytes counting up from 0 and wrapping at 256.
Bytes constant(uint32_t length)
{
    Bytes d;
    u32(d, 0xA5A5A5A5);
    for (uint32_t i = 0; i < length; ++i)
        d.push_back(uint8_t(i));
    return d;
}

void write(const std::string& dir, const std::string& name, const Bytes& b)
{
    std::ofstream out(dir + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the output directory; anything else exits with 2 and writes nothing.
    if (argc != 2)
        return 2;
    const std::string dir = argv[1];
    write(dir, "empty-list.fw", header(0));
    Bytes c = header(1);
    package(c, 4, constant(40));
    write(dir, "const.fw", c);
    Bytes both = header(4);
    package(both, 1, { 9, 9 });
    package(both, 2, code(100));
    package(both, 3, {});
    package(both, 4, constant(300));
    write(dir, "both.fw", both);
    // Two packages of the same type 2 in one file.
    Bytes two = header(2);
    package(two, 2, code(1));
    package(two, 2, code(5));
    write(dir, "two-code.fw", two);
    return 0;
}
