#pragma once

// The parameter ids the device layer and the window dispatch on by themselves. The
// panels' own ids sit with the rules of each panel.
namespace RegisterId {

constexpr int TitleFlag = 1; // report: clears a flag of the title bar
constexpr int ConnectStatus = 3; // notice: 1 linked, 0 lost; never sent to the unit
constexpr int ModuleBlock = 4; // a channel's record of the read-all
constexpr int NoiseGateThreshold = 18;
constexpr int SourceState = 21; // active sources, priority, voice source, volume
constexpr int NoiseDetectAnswered = 24;
constexpr int DspSwitchNotice = 39;
constexpr int DeviceConfig = 43; // the 44-byte configuration record
constexpr int OutputPassMasks = 45; // one 32-bit word per channel
constexpr int InputPassMasks = 47;
constexpr int PureProcessor = 49;

constexpr int ModeName = 620; // function byte: slot 0..15
constexpr int DeviceModeLoad = 622;
constexpr int MusicInputGain = 623;
constexpr int SystemPassword = 624;
constexpr int KeyLockPassword = 625;
constexpr int MusicStartVolume = 626;
constexpr int MusicVolumeLimit = 627;
constexpr int MicStartVolume = 628;
constexpr int MicVolumeLimit = 629;
constexpr int EffectStartVolume = 630;
constexpr int EffectVolumeLimit = 631;
constexpr int MusicVolume = 632;
constexpr int MicVolume = 633;
constexpr int EffectVolume = 634;
constexpr int PageRecord = 636; // function byte: block 0..8
constexpr int MusicInputPort = 639;
constexpr int UserAdmin = 641;
constexpr int KeyLock = 642;
constexpr int LinkLossNotice = 649; // built by the serial transport
constexpr int Wireless = 650; // function byte: 1 all channels, 2 one channel
constexpr int LinkTimeout = 666; // notice
constexpr int ReadAllBegins = 667; // notice

} // namespace RegisterId
