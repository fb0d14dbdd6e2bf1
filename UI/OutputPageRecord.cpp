/*
 * Converts an output page's fixed-size byte record to and from ParamsConfig_MainOutPut, and builds
 * curve tables from PEQ bands. OutputPageRecord holds OutputRecord::Size bytes of little-endian
 * 16-bit words. band and setBand find a bank's PEQ bands at its half offset plus Bands. fromRecord
 * and toRecord walk the Sing bank and then the Disco bank through one shared offset table, so
 * reading and writing use the same layout. bandTable turns a band list into a DR43EQInfo and can
 * append one extra band.
 */
#include "UI/OutputPageRecord.h"

#include "UI/Curve/DR43EQInfo.h"

#include <algorithm>
#include <cstring>

using PageRecords::Bank;

namespace OutputRecord {

// Reads the unsigned word and reinterprets it as two's complement, so bytes 0xFE 0xFF give 65534,
// which becomes -2.
int16_t readI16(const uint8_t* data, int offset)
{
    return static_cast<int16_t>(readU16(data, offset));
}

// The low byte comes first, so bytes 0x34 0x12 give 0x1234. There is no bounds check, so the
// caller must keep offset + 1 inside the buffer.
uint16_t readU16(const uint8_t* data, int offset)
{
    return static_cast<uint16_t>(data[offset] | data[offset + 1] << 8);
}

// The inverse of readU16: 0x1234 is stored as 0x34 at offset and 0x12 at offset + 1.
void writeU16(uint8_t* data, int offset, uint16_t value)
{
    data[offset] = static_cast<uint8_t>(value & 0xFF);
    data[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// Fills at most 15 entries, or at most 14 plus one appended copy when repeatLast is set. Negative
// counts become 0. For example, count 20 with repeatLast copies bands 0 to 13 and puts the
// adjusted copy of band 13 at index 14.
DR43EQInfo bandTable(const PEQBandWords* bands, int count, bool repeatLast)
{
    DR43EQInfo info {};
    // Zeroes every byte, padding included, so entries past the copied bands read as zero.
    std::memset(&info, 0, sizeof info);
    count = std::clamp(count, 0, repeatLast ? 14 : 15);
    auto put = [&info](int i, const PEQBandWords& b) {
        DR43EQBand& e = info.bands[i];
        e.nEQType = static_cast<int16_t>(b.nType);
        e.nEQFreq = static_cast<int16_t>(b.nFreq);
        e.nEQGain = static_cast<int16_t>(b.nGain);
        e.nEQPEQ = static_cast<int16_t>(b.nPeakQ);
        e.nEQShelfQ = static_cast<int16_t>(b.nShelfQ);
    };
    for (int i = 0; i < count; ++i)
        put(i, bands[i]);
    // The appended entry keeps the last band's type, frequency and Q words; only its gain word is
    // replaced by 120. With a count of 0, nothing is appended.
    if (repeatLast && count > 0) {
        PEQBandWords last = bands[count - 1];
        last.nGain = 120;
        put(count, last);
    }
    return info;
}

} // namespace OutputRecord

// Copies at most Size bytes. A shorter input leaves the remaining bytes as a default record has
// them. A null pointer or a length of zero or less gives the default record unchanged.
OutputPageRecord OutputPageRecord::fromBytes(const uint8_t* data, int length)
{
    OutputPageRecord record;
    if (data && length > 0)
        std::memcpy(record.bytes.data(), data, size_t(std::min(length, OutputRecord::Size)));
    return record;
}

// Always exactly Size bytes, whatever length fromBytes was given.
QByteArray OutputPageRecord::toByteArray() const
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), OutputRecord::Size);
}

// n is 1-based. Band n starts at halfOffset(bank) + Bands + BandSize * (n - 1) and holds type,
// frequency, gain, peak Q and shelf Q at byte offsets 0, 2, 4, 6 and 8. If n is below 1 or the
// band would run past the record, a default PEQBandWords is returned.
PEQBandWords OutputPageRecord::band(Bank bank, int n) const
{
    const int o = OutputRecord::halfOffset(bank) + OutputRecord::Bands + OutputRecord::BandSize * (n - 1);
    PEQBandWords b;
    if (n < 1 || o + OutputRecord::BandSize > OutputRecord::Size)
        return b;
    const uint8_t* p = bytes.data();
    b.nType = OutputRecord::readU16(p, o);
    b.nFreq = OutputRecord::readU16(p, o + 2);
    b.nGain = OutputRecord::readU16(p, o + 4);
    b.nPeakQ = OutputRecord::readU16(p, o + 6);
    b.nShelfQ = OutputRecord::readU16(p, o + 8);
    return b;
}

// Same layout and range check as band. An n out of range changes nothing, silently.
void OutputPageRecord::setBand(Bank bank, int n, const PEQBandWords& b)
{
    const int o = OutputRecord::halfOffset(bank) + OutputRecord::Bands + OutputRecord::BandSize * (n - 1);
    if (n < 1 || o + OutputRecord::BandSize > OutputRecord::Size)
        return;
    uint8_t* p = bytes.data();
    OutputRecord::writeU16(p, o, b.nType);
    OutputRecord::writeU16(p, o + 2, b.nFreq);
    OutputRecord::writeU16(p, o + 4, b.nGain);
    OutputRecord::writeU16(p, o + 6, b.nPeakQ);
    OutputRecord::writeU16(p, o + 8, b.nShelfQ);
}

namespace {

// The words of a bank in record order (the bands follow).
template <typename B> auto bankWords(B& bank)
{
    using W = decltype(&bank.nMusicLevel);
    // B may be const or not, so W points to a const or a writable field. The same 13 offset/field
    // pairs therefore drive both fromRecord (which writes the fields) and toRecord (which reads
    // them), and the two cannot drift apart.
    return std::array<std::pair<int, W>, 13> { { { OutputRecord::MusicLevel, &bank.nMusicLevel },
        { OutputRecord::MusicPhase, &bank.nMusicLevelPhase }, { OutputRecord::MicLevel, &bank.nMicLevel },
        { OutputRecord::MicPhase, &bank.nMicLevelPhase }, { OutputRecord::EchoLevel, &bank.nEchoLevel },
        { OutputRecord::EchoPhase, &bank.nEchoLevelPhase }, { OutputRecord::ReverbLevel, &bank.nReverbLevel },
        { OutputRecord::ReverbPhase, &bank.nReverbLevelPhase }, { OutputRecord::LimitLevel, &bank.nLimitLevel },
        { OutputRecord::AttackTime, &bank.nAttackTime }, { OutputRecord::ReleaseTime, &bank.nReleaseTime },
        { OutputRecord::LimitRatio, &bank.nLimitRatio }, { OutputRecord::PeqPass, &bank.nPEQPass } } };
}

} // namespace

// Delays and mutes come from whole-record words. Each bank's 13 level, phase and limiter words
// come from halfWord, and bands 1 to BandCount fill peq[0] to peq[BandCount - 1].
ParamsConfig_MainOutPut ParamsConfig_MainOutPut::fromRecord(const OutputPageRecord& record)
{
    ParamsConfig_MainOutPut r;
    r.nLeftDelay = record.word(OutputRecord::Delay1);
    r.nRightDelay = record.word(OutputRecord::Delay2);
    r.nLeftMute = record.word(OutputRecord::Mute1);
    r.nRightMute = record.word(OutputRecord::Mute2);
    for (Bank b : { Bank::Sing, Bank::Disco }) {
        MainOutBank& bank = r.bank(b);
        for (auto& [offset, field] : bankWords(bank))
            *field = record.halfWord(b, offset);
        for (int n = 1; n <= MainOutBank::BandCount; ++n)
            bank.peq[size_t(n - 1)] = record.band(b, n);
    }
    return r;
}

ParamsConfig_MainOutPut ParamsConfig_MainOutPut::fromBytes(const uint8_t* data, int length)
{
    return fromRecord(OutputPageRecord::fromBytes(data, length));
}

// Starts from a default record, so any byte no word or band covers keeps its default value.
OutputPageRecord ParamsConfig_MainOutPut::toRecord() const
{
    OutputPageRecord record;
    record.setWord(OutputRecord::Delay1, nLeftDelay);
    record.setWord(OutputRecord::Delay2, nRightDelay);
    record.setWord(OutputRecord::Mute1, nLeftMute);
    record.setWord(OutputRecord::Mute2, nRightMute);
    for (Bank b : { Bank::Sing, Bank::Disco }) {
        const MainOutBank& bank = this->bank(b);
        for (const auto& [offset, field] : bankWords(bank))
            record.setHalfWord(b, offset, *field);
        for (int n = 1; n <= MainOutBank::BandCount; ++n)
            record.setBand(b, n, bank.peq[size_t(n - 1)]);
    }
    return record;
}
