/*
 * Converts gain and Q values to the file's byte codes, packs channel records, route rows and pass
 * masks into the fixed mode-file layout, and reads them back. build starts from a zeroed image,
 * writes the magic, then copies each record and mask block into its slot. parse checks the length
 * and the magic, then slices the same slots. Field offsets inside a channel record are kept in the
 * same order by toBytes and fromBytes.
 */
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
    // Clamping to ±1e9 before the cast keeps large or infinite input within range of long long.
    const double scaled = std::trunc(std::fmax(std::fmin(v * 10000.0, 1e9), -1e9));
    auto c = static_cast<long long>(scaled);
    // For example, 3 dB gives 30000+1 = 30001, then 30001/1000 = 30. -3 dB gives -30001/1000 =
    // -30. A Q of 2.5 gives 25001/1000 = 25.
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

void putSlot(QByteArray* file, int offset, const QByteArray& record, int size)
{
    // Copies no more than the slot size and leaves the zeroed rest of a short record as it is.
    std::memcpy(file->data() + offset, record.constData(), static_cast<size_t>(qMin(size, record.size())));
}

} // namespace

int gainCodeUnclamped(double dB)
{
    // 0 dB maps to 120, so -12 dB gives 0 and 13.5 dB gives 255 after clamping.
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
    RecordWriter w(out);
    w.setU8(0, mute);
    w.setU8(1, phase);
    w.setF32(2, gain);
    w.setF32(6, delay);
    w.setF32(10, highPassFrequency);
    w.setU8(14, highPassSlope);
    w.setU8(15, highPassFamily);
    w.setF32(16, lowPassFrequency);
    w.setU8(20, lowPassSlope);
    w.setU8(21, lowPassFamily);
    w.setU8(22, eqPass);
    w.setU8(23, freqType);
    for (int i = 0; i < Bands; ++i)
        bands[static_cast<size_t>(i)].encode(w, 24 + Band::Size * i);
    return out;
}

ChannelRecord ChannelRecord::fromBytes(const QByteArray& bytes)
{
    const RecordView v(bytes.constData(), qMin(InputRecordSize, bytes.size()));
    ChannelRecord r;
    r.mute = v.u8(0);
    r.phase = v.u8(1);
    r.gain = v.f32(2);
    r.delay = v.f32(6);
    r.highPassFrequency = v.f32(10);
    r.highPassSlope = v.u8(14);
    r.highPassFamily = v.u8(15);
    r.lowPassFrequency = v.f32(16);
    r.lowPassSlope = v.u8(20);
    r.lowPassFamily = v.u8(21);
    r.eqPass = v.u8(22);
    r.freqType = v.u8(23);
    for (int i = 0; i < Bands; ++i)
        r.bands[static_cast<size_t>(i)] = Band::decode(v, 24 + Band::Size * i);
    return r;
}

QByteArray outputRecord(const QByteArray& routeRow, const ChannelRecord& record)
{
    QByteArray out(OutputRecordSize, '\0');
    // The route row is cut or zero-padded to 28 bytes, and the channel record follows at byte 28.
    std::memcpy(out.data(), routeRow.constData(), static_cast<size_t>(qMin(RouteRowSize, routeRow.size())));
    const QByteArray rec = record.toBytes();
    std::memcpy(out.data() + RouteRowSize, rec.constData(), InputRecordSize);
    return out;
}

QByteArray maskBytes(const uint32_t* masks, int count)
{
    QByteArray out(count * 4, '\0');
    RecordWriter w(out);
    for (int i = 0; i < count; ++i)
        w.setU32(4 * i, masks[i]);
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
    // A null content makes parse a check of length and magic only.
    if (!content)
        return Error::None;
    for (int k = 0; k < OutputChannels; ++k)
        content->outputRecords[static_cast<size_t>(k)]
            = file.mid(OutputOffset + OutputRecordSize * k, OutputRecordSize);
    for (int k = 0; k < InputChannels; ++k)
        content->inputRecords[static_cast<size_t>(k)] = file.mid(InputOffset + InputRecordSize * k, InputRecordSize);
    const RecordView v(file);
    for (int i = 0; i < OutputMasks; ++i)
        content->outputMasks[static_cast<size_t>(i)] = v.u32(OutputMaskOffset + 4 * i);
    for (int i = 0; i < InputMasks; ++i)
        content->inputMasks[static_cast<size_t>(i)] = v.u32(InputMaskOffset + 4 * i);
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
    // Reached only for a value outside the enum.
    return QString();
}

} // namespace ModeFile
