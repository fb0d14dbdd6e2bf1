#pragma once

#include "CommunicationModule/LittleEndian.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// One system function request or result. Where the argument area would carry a
// pointer (a path, a content buffer, a block), the record owns the data instead:
// `path` and `content`. Ownership of the record passes with the pointer; the
// last receiver deletes it.
struct SystemData
{
    // Values of a result: a transfer that finished or failed, and a mode file that was
    // read but not taken by the unit (function code 1).
    static constexpr int32_t ResultFinished = -1;
    static constexpr int32_t ResultFailed = -2;
    static constexpr int32_t ResultUploadFailed = -3;

    static constexpr int AreaSize = 1025;

    int32_t tag = 0;
    int32_t functionCode = 0;
    int32_t reserved0 = 0;
    uint8_t area[AreaSize] = {};
    int32_t reserved1 = 0;

    QString path; // path argument (mode file, archive, firmware image)
    QByteArray content; // content buffer (mode file to save, parsed block)

    SystemData() = default;
    explicit SystemData(int code)
        : functionCode(code)
    {
    }
    SystemData(int code, int32_t v)
        : functionCode(code)
    {
        setValue(v);
    }

    // The argument area's values (0 read, nothing written outside it).
    RecordView view() const { return RecordView(area, AreaSize); }
    RecordWriter writer() { return RecordWriter(area, AreaSize); }
    // The 32-bit value at the start of the argument area.
    int32_t value() const { return view().i32(0); }
    void setValue(int32_t v) { writer().setI32(0, v); }
    uint8_t byteAt(int offset) const { return offset >= 0 && offset < AreaSize ? area[offset] : 0; }
    void setByte(int offset, uint8_t v)
    {
        if (offset >= 0 && offset < AreaSize)
            area[offset] = v;
    }
};
