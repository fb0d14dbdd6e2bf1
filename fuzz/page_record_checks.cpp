/*
 * Drives one page record through its decoders and display rules and aborts at the first broken
 * rule. checkBlock finds the block's slot and copies the given bytes into a zeroed buffer cut to
 * the slot size. It then passes the buffer to the output check or to the input check, depending on
 * whether outputOf accepts the block. Both checks first encode and decode the record again and
 * require the same result. They then push each delay, band and level field through the rules a
 * page uses and require each result to lie in range; calls whose results are cast to void are made
 * only so they run on arbitrary bytes.
 */
#include "fuzz/page_record_checks.h"

#include "UI/Model/DR43EQInfo.h"
#include "UI/Model/PEQBandRules.h"
#include "UI/Model/InputPageRecords.h"
#include "UI/Model/InputPageRules.h"
#include "UI/Model/OutputPageRecord.h"
#include "UI/Model/OutputRules.h"
#include "UI/Model/PageRecordTransfer.h"
#include "UI/Model/PageRecords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Aborts rather than returning, so the fuzzer records a crash together with the input that caused
// it.
void require(bool ok)
{
    if (!ok)
        std::abort();
}

void checkBand(const DR43EQBand& b)
{
    // Any raw 16-bit code must load as 19.6 Hz to 20.6 kHz and -24 to +12 dB; both Q fields need
    // only stay at or above 0.4.
    const float hz = PEQBandRules::loadedFreq(b.nEQFreq);
    require(hz >= 19.6f && hz <= 20600.0f);
    const float db = PEQBandRules::loadedGain(b.nEQGain);
    require(db >= -24.0f && db <= 12.0f);
    for (int16_t q : { b.nEQPEQ, b.nEQShelfQ })
        require(PEQBandRules::loadedQ(q) >= 0.4f);
}

void checkDelay(int16_t code)
{
    // Codes are tenths of a millisecond: code 25 gives 2.5 ms, and both the output rule and the
    // input rule must turn 2.5 back into 25.
    const float ms = float(code) / 10.0f;
    require(OutputRules::delayCode(ms) == code);
    require(InputRules::delayCode(ms) == code);
    (void)InputRules::delayMetres(ms);
    (void)InputRules::iconPosition(InputRules::Speaker::Sub, QPoint(), QPoint(), ms);
}

void checkOutput(const uint8_t* bytes)
{
    // Two round trips. The byte-level record goes decode, encode, decode. The main-output object
    // goes fromBytes, toRecord, fromRecord, toRecord, and must give the same bytes.
    const OutputRecord::Record r = OutputRecord::decode(bytes);
    const OutputRecord::Bytes again = OutputRecord::encode(r);
    require(OutputRecord::decode(again.data()) == r);

    const ParamsConfig_MainOutPut main = ParamsConfig_MainOutPut::fromBytes(bytes, OutputRecord::Size);
    const OutputPageRecord raw = main.toRecord();
    require(ParamsConfig_MainOutPut::fromRecord(raw).toRecord().bytes == raw.bytes);

    for (int16_t d : r.delay)
        checkDelay(d);
    for (const OutputRecord::Half* h : { &r.sing, &r.disco }) {
        // The sing half and the disco half each carry their own bands, limit and filter, so every
        // rule runs on both.
        const DR43EQInfo table = OutputRecord::bandTable(h->bands.data(), OutputRecord::HalfBands, true);
        for (const DR43EQBand& b : table.bands)
            checkBand(b);
        (void)OutputRules::startCodeOfSum(float(h->limitLevel - 20));
        (void)OutputRules::filterPosition(float(h->filter[0]));
    }
    // A bank copy into a stored record touches nothing past the record.
    std::array<uint8_t, OutputRecord::Size + 8> stored {};
    // Eight guard bytes past the record keep the 0xA5 fill. A bank copy for either bank that
    // writes beyond OutputRecord::Size changes one of them and fails the check below.
    stored.fill(0xA5);
    for (PageRecords::Bank bank : { PageRecords::Bank::Sing, PageRecords::Bank::Disco })
        PageRecords::bankCopy(PageRecords::Output::Center, bank, bytes, stored.data());
    require(std::all_of(stored.end() - 8, stored.end(), [](uint8_t b) { return b == 0xA5; }));
}

template <typename R> R recordOf(const uint8_t* bytes)
{
    // Decodes R from its first R::Size bytes, encodes it into a zeroed buffer of that size,
    // decodes that buffer and requires the two objects to be equal byte for byte.
    const R r = R::decode(RecordView(bytes, R::Size));
    // What is read, written and read again is the same record.
    QByteArray back(R::Size, '\0');
    RecordWriter w(back);
    r.encode(w);
    const R again = R::decode(RecordView(back));
    require(std::memcmp(&again, &r, sizeof r) == 0);
    return r;
}

void checkInput(int block, const uint8_t* bytes)
{
    // Only these four input blocks are checked; any other block reaching here passes without a
    // check.
    switch (block) {
    case PageRecordTransfer::MusicBlock: {
        const auto r = recordOf<ParamsConfig_Music>(bytes);
        for (const DR43EQBand& b : r.nMusicEQ)
            checkBand(b);
        (void)InputRules::sliderPosition(float(r.nMusicHPF));
        break;
    }
    case PageRecordTransfer::MicBlock: {
        const auto r = recordOf<ParamsConfig_Mic>(bytes);
        for (const DR43EQBand& b : r.nMicEQ)
            checkBand(b);
        (void)InputRules::micLevelCode(float(r.nMicLimitLevel - 34));
        break;
    }
    case PageRecordTransfer::EchoBlock: {
        const auto r = recordOf<ParamsConfig_Echo>(bytes);
        for (const DR43EQBand& b : r.nEchoEQ)
            checkBand(b);
        (void)InputRules::doubleStepText(r.nEchoDelay);
        (void)InputRules::roundedLevel(float(r.nEchoLevel));
        break;
    }
    case PageRecordTransfer::ReverbBlock: {
        const auto r = recordOf<ParamsConfig_Reverb>(bytes);
        (void)InputRules::reverbTimeText(r.nReverbTime);
        (void)InputRules::sentPosition(float(r.nReverbHPF));
        break;
    }
    default:
        break;
    }
}

} // namespace

namespace PageRecordChecks {

void checkBlock(int block, const uint8_t* data, size_t size)
{
    PageRecordTransfer::Slot slot;
    // Blocks that slotOf rejects are skipped without any check.
    if (!PageRecordTransfer::slotOf(block, &slot))
        return;
    // The record as a page reads it: cut to its size, zeros after what came.
    std::array<uint8_t, PageRecords::Size> bytes {};
    // At most slot.size bytes are copied and the rest stay zero: 3 bytes for a 40-byte slot give 3
    // data bytes and 37 zeros.
    std::memcpy(bytes.data(), data, std::min(size, size_t(slot.size)));
    PageRecords::Output output;
    // A block outputOf accepts is an output record; every other block goes to the input switch.
    if (PageRecordTransfer::outputOf(block, &output))
        checkOutput(bytes.data());
    else
        checkInput(block, bytes.data());
}

} // namespace PageRecordChecks
