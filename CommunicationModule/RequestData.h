#pragma once

#include "CommunicationModule/LittleEndian.h"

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
    RecordView view() const { return RecordView(payload, PayloadSize); }
    RecordWriter writer() { return RecordWriter(payload, PayloadSize); }

    void setU8(int offset, uint8_t v) { writer().setU8(offset, v); }
    void setI16(int offset, int16_t v) { writer().setI16(offset, v); }
    void setU16(int offset, uint16_t v) { writer().setU16(offset, v); }
    void setI32(int offset, int32_t v) { writer().setI32(offset, v); }
    void setU32(int offset, uint32_t v) { writer().setU32(offset, v); }
    void setF32(int offset, float v) { writer().setF32(offset, v); }
    void setBytes(int offset, const void* src, int length) { put(offset, src, length); }

    uint8_t u8(int offset) const { return view().u8(offset); }
    int16_t i16(int offset) const { return view().i16(offset); }
    uint16_t u16(int offset) const { return view().u16(offset); }
    int32_t i32(int offset) const { return view().i32(offset); }
    uint32_t u32(int offset) const { return view().u32(offset); }
    float f32(int offset) const { return view().f32(offset); }

private:
    void put(int offset, const void* src, int length);
};
