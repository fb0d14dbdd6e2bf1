#pragma once

#include <cstdint>
#include <cstring>

// One parameter write, query or value report. Travels by raw pointer through
// queued signals; whoever receives it last deletes it (see ownership below).
//
// Ownership: a panel creates it and emits it; from then on the device executor
// owns it until it hands it to a SystemRequest, which owns it until the
// executor deletes both after the reply. Value reports sent up with
// evt_updateUi belong to the receiving window, which deletes them.
struct RequestData
{
    static constexpr int PayloadSize = 1025;
    static constexpr uint8_t Read = 0xB0;
    static constexpr uint8_t Write = 0xB7;

    int32_t kind = 0;
    int32_t id = 0;
    uint8_t command = 0;
    uint8_t module = 0;
    uint8_t function = 0;
    uint8_t payload[PayloadSize] = {};
    int32_t payloadLength = 0;

    RequestData() = default;
    RequestData(int kind_, int id_, uint8_t command_) : kind(kind_), id(id_), command(command_) {}

    static RequestData* write(int kind, int id) { return new RequestData(kind, id, Write); }
    static RequestData* read(int kind, int id) { return new RequestData(kind, id, Read); }

    // Little-endian accessors into the payload; out-of-range offsets are ignored / read 0.
    void setU8(int offset, uint8_t v) { put(offset, &v, 1); }
    void setI16(int offset, int16_t v) { putLE(offset, static_cast<uint16_t>(v), 2); }
    void setU16(int offset, uint16_t v) { putLE(offset, v, 2); }
    void setI32(int offset, int32_t v) { putLE(offset, static_cast<uint32_t>(v), 4); }
    void setU32(int offset, uint32_t v) { putLE(offset, v, 4); }
    void setF32(int offset, float v);
    void setBytes(int offset, const void* src, int length) { put(offset, src, length); }

    uint8_t u8(int offset) const { return static_cast<uint8_t>(getLE(offset, 1)); }
    int16_t i16(int offset) const { return static_cast<int16_t>(getLE(offset, 2)); }
    uint16_t u16(int offset) const { return static_cast<uint16_t>(getLE(offset, 2)); }
    int32_t i32(int offset) const { return static_cast<int32_t>(getLE(offset, 4)); }
    uint32_t u32(int offset) const { return getLE(offset, 4); }
    float f32(int offset) const;

private:
    void put(int offset, const void* src, int length);
    void putLE(int offset, uint32_t v, int bytes);
    uint32_t getLE(int offset, int bytes) const;
};
