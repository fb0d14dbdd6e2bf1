#pragma once

#include <cstdint>

// The last known record of every page, back to back (GUI thread only), followed by the
// two work-mode bytes. The PC backup file and the send-all read it.
namespace PageRecords {

constexpr int MusicOffset = 0;
constexpr int MusicSize = 116;
constexpr int MicOffset = 116;
constexpr int MicSize = 164;
constexpr int EchoOffset = 280;
constexpr int EchoSize = 54;
constexpr int ReverbOffset = 334;
constexpr int ReverbSize = 48;
constexpr int MainOutOffset = 382;
constexpr int CenterOffset = 626;
constexpr int SubOffset = 870;
constexpr int SurroundOffset = 1114;
constexpr int OutputSize = 244;
constexpr int Size = 1358;

// Output records, for the bank copy.
enum class Output { MainOut, Center, Sub, Surround };
enum class Bank { Sing, Disco };

// The store slot of an output record.
int offsetOf(Output output);

// Copies the part of a freshly read output record that belongs to bank into the stored
// record: both banks' bytes 0-7 and the bank's ranges, and the bank's four shared 16-bit
// values into the other bank's copy of them. The rest of stored stays.
void bankCopy(Output output, Bank bank, const uint8_t* fresh, uint8_t* stored);

} // namespace PageRecords

#pragma pack(push, 1)
struct PageRecordStore
{
    uint8_t bytes[PageRecords::Size] = {};
    uint8_t isManualMode = 0; // g_isManualMode: 1 Manual, 0 Auto
};
#pragma pack(pop)

extern PageRecordStore g_pageRecords;
// Alias of g_pageRecords.isManualMode.
extern uint8_t& g_isManualMode;
