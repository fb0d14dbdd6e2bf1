#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstdint>
#include <type_traits>

// Multi-byte values in the unit's records, frames and files and in the program's own
// files: least significant byte first. Every such value is read through RecordView and
// written through RecordWriter. Reads outside the bytes give 0; writes outside them
// are dropped.
class RecordView
{
public:
    RecordView(const void* data, int size)
        : m_data(static_cast<const uchar*>(data))
        , m_size(data && size > 0 ? size : 0)
    {
    }
    explicit RecordView(const QByteArray& bytes)
        : RecordView(bytes.constData(), bytes.size())
    {
    }

    bool contains(int offset, int length) const { return offset >= 0 && length >= 0 && offset <= m_size - length; }

    template <typename T> T get(int offset) const
    {
        static_assert(std::is_arithmetic<T>::value, "numbers only");
        return contains(offset, int(sizeof(T))) ? qFromLittleEndian<T>(m_data + offset) : T(0);
    }

    uint8_t u8(int offset) const { return get<uint8_t>(offset); }
    int16_t i16(int offset) const { return get<int16_t>(offset); }
    uint16_t u16(int offset) const { return get<uint16_t>(offset); }
    int32_t i32(int offset) const { return get<int32_t>(offset); }
    uint32_t u32(int offset) const { return get<uint32_t>(offset); }
    float f32(int offset) const { return get<float>(offset); }
    // Three bytes (the 24-bit channel masks).
    uint32_t u24(int offset) const
    {
        return contains(offset, 3) ? uint32_t(u16(offset)) | uint32_t(u8(offset + 2)) << 16 : 0;
    }

    const uchar* data() const { return m_data; }
    int size() const { return m_size; }

private:
    const uchar* m_data;
    int m_size;
};

class RecordWriter
{
public:
    RecordWriter(void* data, int size)
        : m_data(static_cast<uchar*>(data))
        , m_size(data && size > 0 ? size : 0)
    {
    }
    explicit RecordWriter(QByteArray& bytes)
        : RecordWriter(bytes.data(), bytes.size())
    {
    }

    bool contains(int offset, int length) const { return offset >= 0 && length >= 0 && offset <= m_size - length; }

    template <typename T> void set(int offset, T value)
    {
        static_assert(std::is_arithmetic<T>::value, "numbers only");
        if (contains(offset, int(sizeof(T))))
            qToLittleEndian<T>(value, m_data + offset);
    }

    void setU8(int offset, uint8_t v) { set(offset, v); }
    void setI16(int offset, int16_t v) { set(offset, v); }
    void setU16(int offset, uint16_t v) { set(offset, v); }
    void setI32(int offset, int32_t v) { set(offset, v); }
    void setU32(int offset, uint32_t v) { set(offset, v); }
    void setF32(int offset, float v) { set(offset, v); }
    void setU24(int offset, uint32_t v)
    {
        if (!contains(offset, 3))
            return;
        setU16(offset, uint16_t(v & 0xFFFF));
        setU8(offset + 2, uint8_t((v >> 16) & 0xFF));
    }

    RecordView view() const { return RecordView(m_data, m_size); }

private:
    uchar* m_data;
    int m_size;
};

// A value of a QByteArray of its own, as files and reports append them.
template <typename T> QByteArray littleEndianBytes(T value)
{
    QByteArray bytes(int(sizeof(T)), '\0');
    RecordWriter(bytes).set(0, value);
    return bytes;
}
