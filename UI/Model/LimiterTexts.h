#pragma once

#include <QStringList>

// Read-out texts of the limiter controls shared by the microphone and output pages,
// index 0 first.
namespace LimiterTexts {

const QStringList& attack(); // 16: "0.5ms" .. "90.0ms"
const QStringList& release(); // 8: "Atk x 2" .. "Atk x 32"
const QStringList& ratio(); // 41: "1.0" .. "100.0"

// The index clamped into the list; -1 only for an empty list.
int clampIndex(const QStringList& list, int index);
// The entry at the clamped index.
QString at(const QStringList& list, int index);

} // namespace LimiterTexts

// Banked parameters: the Disco id is the Sing id + 54.
constexpr int DiscoIdOffset = 54;
// The id a banked parameter is written under in the current work mode.
int bankedId(int singId);
