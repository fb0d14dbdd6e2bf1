#pragma once

#include "config/StoredPassword.h"

#include <QString>

// The program's one settings file: the built-in passwords (kept there as digests), the
// device management ID and the unit's access-point address. It lives in the user's
// configuration folder (V9PC_SETTINGS_DIR names another folder, as the tests do) and is
// readable by its owner only. A missing file is written once with the defaults, on a
// worker thread (their digests take long); a missing or empty key reads as its default.
// A write that fails leaves the old file as it was and is logged. Values are read once
// and kept; reload() reads them again.
namespace ProgramSettings {

StoredPassword lockPassword(); // default 5739
StoredPassword systemPassword(); // default 907382
StoredPassword systemPassword2(); // default 560418
QString deviceManagementId(); // default 37159264
QString unitAddress(); // default 192.168.4.1

// The folder and the file the values come from.
QString folder();
QString filePath();

// Waits for a first write under way, then forgets the kept values (the next read loads
// the file again).
void reload();

// A missing file found from now on is written only once startFirstWrite() is called
// (the program calls it after its window's first paint, so the digests do not delay
// it); reload() starts a write still waiting, too.
void deferFirstWrite();
void startFirstWrite();

} // namespace ProgramSettings
