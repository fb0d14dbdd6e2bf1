/*
 * Converts the 244-byte output-page record between raw bytes and two decoded structs:
 * ParamsConfig_MainOutPut for the main output page and OutputRecord::Record for the other pages.
 * OutputPageRecord holds the bytes and reads or writes 16-bit words and ten-byte bands by offset,
 * with each half shifted by halfOffset. decodeRecord and encodeRecord walk tables of (offset,
 * field pointer) pairs. The overload picked for each struct type supplies the table, so one pair
 * of loops serves both views. bandTable separately turns a run of band words into the band
 * editor's DR43EQInfo table.
 */
#include "UI/Model/OutputPageRecord.h"

#include "UI/Model/DR43EQInfo.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

using PageRecords::Bank;

namespace OutputRecord {

// count is clamped so that at most indexes 0..14 are written: up to 15 bands with no repeat, or 14
// bands plus the repeated entry.
DR43EQInfo bandTable(const PEQBandWords* bands, int count, bool repeatLast)
{
    DR43EQInfo info {};
    // Zeroes every byte of the table, so entries past the written ones read as zero.
    std::memset(&info, 0, sizeof info);
    count = std::clamp(count, 0, repeatLast ? 14 : 15);
    auto put = [&info](int i, const PEQBandWords& b) {
        DR43EQBand& e = info.bands[i];
        e.nEQType = static_cast<int16_t>(b.nType);
        // Each unsigned word is cast to int16_t, so a word above 32767 comes out negative.
        e.nEQFreq = static_cast<int16_t>(b.nFreq);
        e.nEQGain = static_cast<int16_t>(b.nGain);
        e.nEQPEQ = static_cast<int16_t>(b.nPeakQ);
        e.nEQShelfQ = static_cast<int16_t>(b.nShelfQ);
    };
    for (int i = 0; i < count; ++i)
        put(i, bands[i]);
    // The extra entry sits right after the last band. For example, count 3 fills entries 0..2 and
    // puts band 3 again at entry 3 with gain code 120. With count 0 nothing is repeated.
    if (repeatLast && count > 0) {
        PEQBandWords last = bands[count - 1];
        last.nGain = 120;
        put(count, last);
    }
    return info;
}

} // namespace OutputRecord

OutputPageRecord OutputPageRecord::fromBytes(const uint8_t* data, int length)
{
    // A null pointer or a length of zero or less leaves the record all zero.
    OutputPageRecord record;
    if (data && length > 0)
        std::memcpy(record.bytes.data(), data, size_t(std::min(length, OutputRecord::Size)));
    return record;
}

QByteArray OutputPageRecord::toByteArray() const
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), OutputRecord::Size);
}

PEQBandWords OutputPageRecord::band(Bank bank, int n) const
{
    // Offset of band n: the half's start plus 34 plus ten bytes a band. For example, Disco band 2
    // starts at 136 + 34 + 10 = 180.
    const int o = OutputRecord::halfOffset(bank) + OutputRecord::Bands + OutputRecord::BandSize * (n - 1);
    PEQBandWords b;
    // A band outside 1.. or one running past byte 244 gives an all-zero band. The check keeps
    // reads inside the record, not inside the half's five bands.
    if (n < 1 || o + OutputRecord::BandSize > OutputRecord::Size)
        return b;
    const RecordView r = view();
    // The five words are read unsigned, in PEQBandWords order at steps of two bytes.
    b.nType = r.u16(o);
    b.nFreq = r.u16(o + 2);
    b.nGain = r.u16(o + 4);
    b.nPeakQ = r.u16(o + 6);
    b.nShelfQ = r.u16(o + 8);
    return b;
}

void OutputPageRecord::setBand(Bank bank, int n, const PEQBandWords& b)
{
    const int o = OutputRecord::halfOffset(bank) + OutputRecord::Bands + OutputRecord::BandSize * (n - 1);
    // Same offset and guard as band(); a band that does not fit is dropped without a write.
    if (n < 1 || o + OutputRecord::BandSize > OutputRecord::Size)
        return;
    RecordWriter w = writer();
    w.setU16(o, b.nType);
    w.setU16(o + 2, b.nFreq);
    w.setU16(o + 4, b.nGain);
    w.setU16(o + 6, b.nPeakQ);
    w.setU16(o + 8, b.nShelfQ);
}

namespace {

// The two decoded views of the record, the main output's and the other pages', read and
// written by one pair of functions: each view names its head words, its halves, each
// half's words (offsets within the half) and its bands.
template <typename R, typename F> using ViewIs = std::enable_if_t<std::is_same_v<std::remove_const_t<R>, F>, int>;

template <typename R, ViewIs<R, ParamsConfig_MainOutPut> = 0> auto headWords(R& r)
{
    // Record offsets paired with field pointers. When R is const (encoding), the pointers are
    // const too.
    return std::array { std::pair { OutputRecord::Delay1, &r.nLeftDelay },
        std::pair { OutputRecord::Delay2, &r.nRightDelay }, std::pair { OutputRecord::Mute1, &r.nLeftMute },
        std::pair { OutputRecord::Mute2, &r.nRightMute } };
}

template <typename R, ViewIs<R, OutputRecord::Record> = 0> auto headWords(R& r)
{
    // The same four offsets as the main view, mapped onto the delay and mute arrays: Delay1 to
    // delay[0], Mute2 to mute[1].
    return std::array { std::pair { OutputRecord::Delay1, &r.delay[0] },
        std::pair { OutputRecord::Delay2, &r.delay[1] }, std::pair { OutputRecord::Mute1, &r.mute[0] },
        std::pair { OutputRecord::Mute2, &r.mute[1] } };
}

template <typename R> auto& halfOf(R& r, Bank b)
{
    // Both views have sing and disco members, so this serves either one and keeps its constness.
    return b == Bank::Disco ? r.disco : r.sing;
}

template <typename H, ViewIs<H, MainOutBank> = 0> auto halfWords(H& h)
{
    using W = decltype(&h.nMusicLevel);
    // The main output's half names only offsets 0..24, so its filter and Q index bytes are never
    // read, and encoding leaves them zero.
    return std::array<std::pair<int, W>, 13> { { { OutputRecord::MusicLevel, &h.nMusicLevel },
        { OutputRecord::MusicPhase, &h.nMusicLevelPhase }, { OutputRecord::MicLevel, &h.nMicLevel },
        { OutputRecord::MicPhase, &h.nMicLevelPhase }, { OutputRecord::EchoLevel, &h.nEchoLevel },
        { OutputRecord::EchoPhase, &h.nEchoLevelPhase }, { OutputRecord::ReverbLevel, &h.nReverbLevel },
        { OutputRecord::ReverbPhase, &h.nReverbLevelPhase }, { OutputRecord::LimitLevel, &h.nLimitLevel },
        { OutputRecord::AttackTime, &h.nAttackTime }, { OutputRecord::ReleaseTime, &h.nReleaseTime },
        { OutputRecord::LimitRatio, &h.nLimitRatio }, { OutputRecord::PeqPass, &h.nPEQPass } } };
}

template <typename H, ViewIs<H, OutputRecord::Half> = 0> auto halfWords(H& h)
{
    using namespace OutputRecord;
    using W = decltype(&h.limitLevel);
    // The 13 main words plus four filter words at 26..32 and two Q index words at 104 and 106 of
    // the half.
    return std::array<std::pair<int, W>, 19> { { { MusicLevel, &h.level[0] }, { MusicPhase, &h.phase[0] },
        { MicLevel, &h.level[1] }, { MicPhase, &h.phase[1] }, { EchoLevel, &h.level[2] }, { EchoPhase, &h.phase[2] },
        { ReverbLevel, &h.level[3] }, { ReverbPhase, &h.phase[3] }, { LimitLevel, &h.limitLevel },
        { AttackTime, &h.attack }, { ReleaseTime, &h.release }, { LimitRatio, &h.ratio }, { PeqPass, &h.peqPass },
        { Filter, &h.filter[0] }, { Filter + 2, &h.filter[1] }, { Filter + 4, &h.filter[2] },
        { Filter + 6, &h.filter[3] }, { QIndex, &h.qIndex[0] }, { QIndex + 2, &h.qIndex[1] } } };
}

template <typename H> auto& bandsOf(H& h)
{
    // Both arrays hold five bands, so bands 1..5 of each half are covered: bytes 34..83 of the
    // half.
    if constexpr (std::is_same_v<std::remove_const_t<H>, MainOutBank>)
        return h.peq;
    else
        return h.bands;
}

template <typename R> R decodeRecord(const OutputPageRecord& raw)
{
    R r;
    // Words are read signed through word(), while bands go through band() as unsigned words.
    for (auto& [offset, field] : headWords(r))
        *field = raw.word(offset);
    for (Bank b : { Bank::Sing, Bank::Disco }) {
        auto& half = halfOf(r, b);
        for (auto& [offset, field] : halfWords(half))
            *field = raw.halfWord(b, offset);
        auto& bands = bandsOf(half);
        for (size_t n = 0; n < bands.size(); ++n)
            bands[n] = raw.band(b, int(n) + 1);
    }
    return r;
}

template <typename R> OutputPageRecord encodeRecord(const R& r)
{
    // Starts from an all-zero record, so a decode followed by an encode clears every byte that no
    // table names.
    OutputPageRecord raw;
    for (const auto& [offset, field] : headWords(r))
        raw.setWord(offset, *field);
    for (Bank b : { Bank::Sing, Bank::Disco }) {
        const auto& half = halfOf(r, b);
        for (const auto& [offset, field] : halfWords(half))
            raw.setHalfWord(b, offset, *field);
        const auto& bands = bandsOf(half);
        for (size_t n = 0; n < bands.size(); ++n)
            raw.setBand(b, int(n) + 1, bands[n]);
    }
    return raw;
}

} // namespace

ParamsConfig_MainOutPut ParamsConfig_MainOutPut::fromRecord(const OutputPageRecord& record)
{
    return decodeRecord<ParamsConfig_MainOutPut>(record);
}

ParamsConfig_MainOutPut ParamsConfig_MainOutPut::fromBytes(const uint8_t* data, int length)
{
    // A short or null buffer decodes with zeros where bytes are missing.
    return fromRecord(OutputPageRecord::fromBytes(data, length));
}

OutputPageRecord ParamsConfig_MainOutPut::toRecord() const
{
    return encodeRecord(*this);
}

namespace OutputRecord {

bool Half::operator==(const Half& o) const
{
    return level == o.level && phase == o.phase && limitLevel == o.limitLevel && attack == o.attack
        && release == o.release && ratio == o.ratio && peqPass == o.peqPass && filter == o.filter && bands == o.bands
        && qIndex == o.qIndex;
}

bool Record::operator==(const Record& o) const
{
    return delay == o.delay && mute == o.mute && sing == o.sing && disco == o.disco;
}

Record decode(const uint8_t* bytes)
{
    // Reads exactly Size bytes from bytes, so the buffer must hold at least 244; a null pointer
    // gives an all-zero Record.
    return decodeRecord<Record>(OutputPageRecord::fromBytes(bytes, Size));
}

Bytes encode(const Record& record)
{
    return encodeRecord(record).bytes;
}

} // namespace OutputRecord
