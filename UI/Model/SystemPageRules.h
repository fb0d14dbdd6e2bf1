#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

// The system page's records, encodings and checks, free of widgets.
namespace SystemPageRules {

constexpr int SlotCount = 16;
constexpr int ReportedNameBytes = 14; // a slot name is shown with at most this many bytes
constexpr int StoreNameBytes = 20;
constexpr int StoreBlockSize = 22;
constexpr int SystemPasswordBytes = 6;
constexpr int LockPasswordBytes = 4;

// Mode slots.
bool isSlotIndex(int index);
// "N-name" for slot index N - 1.
QString slotEntry(int index, const QString& name);
// The 16 entries "1-Factory Preset" .. "16-Factory Preset".
QStringList factoryEntries();
// The name part of an entry: everything after its first dash (empty when it has none).
QString nameOfEntry(const QString& entry);
// A slot name the unit reported: its first 14 bytes up to the first zero, as UTF-8.
QString slotNameFromReport(const uint8_t* bytes, int length);
// The store block of parameter 621: slot, 0, the name's locale-codec bytes over 20
// spaces (cut to 20). Empty for a slot outside 0..15.
QByteArray storeBlock(int slot, const QString& name);

// Passwords.
// A reported password: the bytes up to the first zero, as UTF-8.
QString passwordFromReport(const uint8_t* bytes, int length);
// The write's payload: the password's locale-codec bytes cut to bytes, zero-padded.
QByteArray passwordPayload(const QString& password, int bytes);
// A new password the unit stores intact: 1 to maxChars printable ASCII characters.
bool isSendablePassword(const QString& text, int maxChars);
// The pattern a new-password entry accepts while it is typed (up to maxChars of them).
QString sendablePasswordPattern(int maxChars);

// Network address.
// A dotted IPv4 address of four decimal numbers 0..255.
bool isIpv4Address(const QString& text);
// The port the text names, 1..65535; -1 for anything else.
int portOf(const QString& text);

// PC backups.
QString backupFolder(const QString& applicationFolder); // "<folder>/DSPModes"
QString backupPath(const QString& folder, const QString& name); // "<folder>/<name>.dat"
// The backups in the folder: every file whose suffix is exactly "dat", by complete
// base name, ordered by name with case ignored. Empty when the folder is missing.
QStringList backupNames(const QString& folder);

} // namespace SystemPageRules
