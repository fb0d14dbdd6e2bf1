#include "VirtualDeviceModule/ModeFile.h"

#include <cmath>
#include <cstring>

namespace ModeFile {

namespace {

// c = trunc(v * 10000); step one away from zero; tenths truncated; held to 0..255.
int tenthsCode(double v, bool awayFromZero)
{
    if (std::isnan(v))
        return 0;
    const double scaled = std::trunc(std::fmax(std::fmin(v * 10000.0, 1e9), -1e9));
    auto c = static_cast<long long>(scaled);
    if (awayFromZero)
        c += c > 0 ? 1 : -1;
    else
        c += 1;
    return static_cast<int>(c / 1000);
}

uint8_t clampByte(long long v)
{
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

void putF32(char* p, float v)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>(bits >> (8 * i));
}

float getF32(const char* p)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= uint32_t(uint8_t(p[i])) << (8 * i);
    float v = 0.0f;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

uint32_t getU32(const char* p)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(p[i])) << (8 * i);
    return v;
}

void putSlot(QByteArray* file, int offset, const QByteArray& record, int size)
{
    std::memcpy(file->data() + offset, record.constData(), static_cast<size_t>(qMin(size, record.size())));
}

} // namespace

int gainCodeUnclamped(double dB)
{
    return tenthsCode(dB, true) + 120;
}

int qCodeUnclamped(double q)
{
    return tenthsCode(q, false);
}

uint8_t gainCode(double dB)
{
    return clampByte(gainCodeUnclamped(dB));
}

uint8_t qCode(double q)
{
    return clampByte(qCodeUnclamped(q));
}

QByteArray ChannelRecord::toBytes() const
{
    QByteArray out(InputRecordSize, '\0');
    char* p = out.data();
    p[0] = static_cast<char>(mute);
    p[1] = static_cast<char>(phase);
    putF32(p + 2, gain);
    putF32(p + 6, delay);
    putF32(p + 10, highPassFrequency);
    p[14] = static_cast<char>(highPassSlope);
    p[15] = static_cast<char>(highPassFamily);
    putF32(p + 16, lowPassFrequency);
    p[20] = static_cast<char>(lowPassSlope);
    p[21] = static_cast<char>(lowPassFamily);
    p[22] = static_cast<char>(eqPass);
    p[23] = static_cast<char>(freqType);
    for (int i = 0; i < Bands; ++i) {
        char* b = p + 24 + 6 * i;
        putF32(b, bands[static_cast<size_t>(i)].frequency);
        b[4] = static_cast<char>(bands[static_cast<size_t>(i)].gain);
        b[5] = static_cast<char>(bands[static_cast<size_t>(i)].q);
    }
    return out;
}

ChannelRecord ChannelRecord::fromBytes(const QByteArray& bytes)
{
    QByteArray buf(InputRecordSize, '\0');
    std::memcpy(buf.data(), bytes.constData(), static_cast<size_t>(qMin(InputRecordSize, bytes.size())));
    const char* p = buf.constData();
    ChannelRecord r;
    r.mute = uint8_t(p[0]);
    r.phase = uint8_t(p[1]);
    r.gain = getF32(p + 2);
    r.delay = getF32(p + 6);
    r.highPassFrequency = getF32(p + 10);
    r.highPassSlope = uint8_t(p[14]);
    r.highPassFamily = uint8_t(p[15]);
    r.lowPassFrequency = getF32(p + 16);
    r.lowPassSlope = uint8_t(p[20]);
    r.lowPassFamily = uint8_t(p[21]);
    r.eqPass = uint8_t(p[22]);
    r.freqType = uint8_t(p[23]);
    for (int i = 0; i < Bands; ++i) {
        const char* b = p + 24 + 6 * i;
        r.bands[static_cast<size_t>(i)] = { getF32(b), uint8_t(b[4]), uint8_t(b[5]) };
    }
    return r;
}

QByteArray outputRecord(const QByteArray& routeRow, const ChannelRecord& record)
{
    QByteArray out(OutputRecordSize, '\0');
    std::memcpy(out.data(), routeRow.constData(), static_cast<size_t>(qMin(RouteRowSize, routeRow.size())));
    const QByteArray rec = record.toBytes();
    std::memcpy(out.data() + RouteRowSize, rec.constData(), InputRecordSize);
    return out;
}

QByteArray maskBytes(const uint32_t* masks, int count)
{
    QByteArray out(count * 4, '\0');
    for (int i = 0; i < count; ++i)
        for (int b = 0; b < 4; ++b)
            out[4 * i + b] = static_cast<char>(masks[i] >> (8 * b));
    return out;
}

QByteArray build(const Content& content)
{
    QByteArray file(Size, '\0');
    std::memcpy(file.data(), Magic, MagicSize);
    for (int k = 0; k < OutputChannels; ++k)
        putSlot(&file, OutputOffset + OutputRecordSize * k, content.outputRecords[static_cast<size_t>(k)],
            OutputRecordSize);
    for (int k = 0; k < InputChannels; ++k)
        putSlot(
            &file, InputOffset + InputRecordSize * k, content.inputRecords[static_cast<size_t>(k)], InputRecordSize);
    putSlot(&file, OutputMaskOffset, maskBytes(content.outputMasks.data(), OutputMasks), OutputMasks * 4);
    putSlot(&file, InputMaskOffset, maskBytes(content.inputMasks.data(), InputMasks), InputMasks * 4);
    return file;
}

Error parse(const QByteArray& file, Content* content)
{
    if (file.size() < Size)
        return Error::Short;
    if (std::memcmp(file.constData(), Magic, MagicCheckSize) != 0)
        return Error::BadMagic;
    if (!content)
        return Error::None;
    for (int k = 0; k < OutputChannels; ++k)
        content->outputRecords[static_cast<size_t>(k)]
            = file.mid(OutputOffset + OutputRecordSize * k, OutputRecordSize);
    for (int k = 0; k < InputChannels; ++k)
        content->inputRecords[static_cast<size_t>(k)] = file.mid(InputOffset + InputRecordSize * k, InputRecordSize);
    for (int i = 0; i < OutputMasks; ++i)
        content->outputMasks[static_cast<size_t>(i)] = getU32(file.constData() + OutputMaskOffset + 4 * i);
    for (int i = 0; i < InputMasks; ++i)
        content->inputMasks[static_cast<size_t>(i)] = getU32(file.constData() + InputMaskOffset + 4 * i);
    return Error::None;
}

QString errorText(Error error)
{
    switch (error) {
    case Error::None:
        return QString();
    case Error::Short:
        return QStringLiteral("文件长度不足");
    case Error::BadMagic:
        return QStringLiteral("文件标识不符");
    }
    return QString();
}

} // namespace ModeFile
