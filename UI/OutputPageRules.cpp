/*
 * Builds the output-page records the window needs when a page is not built yet or when it reads a
 * page back. newPageRecord gives defaults for a channel. readBack reduces the shown record by
 * channel kind (surround, subwoofer or other) and encodes it.
 */
#include "UI/OutputPage.h"

#include "UI/Model/EQScales.h"
#include "UI/Model/PEQBandRules.h"

// The record of a page not built yet, as the page would give it back.

OutputRecord::Record OutputPage::newPageRecord(int channel)
{
    // Only the sing half is filled. The disco half and the whole-record words keep Record's
    // defaults. The first three bands get the channel's default frequency position and the code
    // for 0 gain.
    OutputRecord::Record r;
    OutputRecord::Half& h = r.sing;
    h.phase = { 1, 1, 1, 1 };
    for (int b = 0; b < 3; ++b)
        h.bands[size_t(b)] = { 0, uint16_t(freqToPosition(PEQBandRules::defaultFreq(channel, b + 1))),
            uint16_t(gainToCode(0.0f)), 16, 0 };
    // Only the subwoofer channel gets a non-zero third filter word.
    if (channel == SubChannel)
        h.filter[2] = 143;
    return r;
}

// Both halves become copies of the one half shown (disco or sing) and differ only in peqPass.
// Surround keeps two delays and mutes with raw mute and phase values. Every other channel keeps
// one of each, reduced to 0/1. The subwoofer keeps four filter words and its qIndex but zeroes the
// third and fourth level and phase. Surround keeps one filter word, the others two. Bands from the
// fourth one on are cleared for every channel.
OutputRecord::Bytes OutputPage::readBack(int channel, const OutputRecord::Record& shown, bool disco,
    const std::array<int16_t, 2>& pass, const std::array<int, 2>& delay)
{
    const bool surround = channel == SurroundChannel;
    const bool sub = channel == SubChannel;
    OutputRecord::Half h = shown.half(disco);
    OutputRecord::Record r;
    for (int o = 0; o < (surround ? 2 : 1); ++o) {
        r.delay[size_t(o)] = int16_t(delay[size_t(o)]);
        r.mute[size_t(o)] = surround ? shown.mute[size_t(o)] : int16_t(shown.mute[size_t(o)] != 0);
    }
    for (int s = 0; s < 4; ++s) {
        if (sub && s >= 2) {
            h.level[size_t(s)] = h.phase[size_t(s)] = 0;
        } else if (!surround) {
            h.phase[size_t(s)] = int16_t(h.phase[size_t(s)] != 0);
        }
    }
    for (int f = surround ? 1 : sub ? 4 : 2; f < OutputRecord::FilterWords; ++f)
        h.filter[size_t(f)] = 0;
    for (int b = 3; b < OutputRecord::HalfBands; ++b)
        h.bands[size_t(b)] = {};
    if (!sub)
        h.qIndex = {};
    r.sing = r.disco = h;
    r.sing.peqPass = pass[0];
    r.disco.peqPass = pass[1];
    return OutputRecord::encode(r);
}
