#pragma once

// The link's waits (reply time-out, silence check, heartbeat, transfer watch) are
// multiplied by one factor: 1.0 in the program; tests that must not sit through the
// unit's real timers set V9PC_LINK_TIME_SCALE (e.g. 0.1) before the link starts.
namespace LinkTiming {

double scale();
// For tests in the same process; a factor outside (0, 1] is taken as 1.
void setScale(double factor);
// realMs scaled, at least 1.
int ms(int realMs);

} // namespace LinkTiming
