/*
 * Holds the limiter read-out lists, each built once on first call and returned by reference.
 * clampIndex and at turn any int into a valid entry. bankedId picks the Sing or Disco id from the
 * global work-mode flag at the moment it is called.
 */
#include "UI/Model/LimiterTexts.h"

#include "UI/Model/MainWindowState.h"

#include <algorithm>

namespace LimiterTexts {

const QStringList& attack()
{
    static const QStringList list = { "0.5ms", "0.7ms", "1.0ms", "1.4ms", "2.0ms", "2.8ms", "4.0ms", "5.7ms",
        "8.0ms", "11.0ms", "16.0ms", "23.0ms", "32.0ms", "45.0ms", "64.0ms", "90.0ms" };
    return list;
}

const QStringList& release()
{
    static const QStringList list
        = { "Atk x 2", "Atk x 4", "Atk x 6", "Atk x 8", "Atk x 12", "Atk x 16", "Atk x 24", "Atk x 32" };
    return list;
}

const QStringList& ratio()
{
    static const QStringList list = { "1.0", "1.2", "1.4", "1.6", "1.8", "2.0", "2.4", "2.8", "3.2", "3.6", "4.0",
        "4.4", "4.8", "5.2", "5.6", "6.0", "6.4", "6.8", "7.2", "7.6", "8.0", "8.4", "9.0", "9.6", "10.2", "10.8",
        "11.4", "12.0", "13.0", "14.0", "15.0", "16.0", "17.0", "18.0", "19.0", "20.0", "22.0", "24.0", "26.0",
        "30.0", "100.0" };
    return list;
}

int clampIndex(const QStringList& list, int index)
{
    if (list.isEmpty())
        return -1;
    // For the 41-entry ratio list, index 50 gives 40 ("100.0") and index -3 gives 0 ("1.0").
    return std::clamp(index, 0, int(list.size()) - 1);
}

QString at(const QStringList& list, int index)
{
    const int i = clampIndex(list, index);
    return i < 0 ? QString() : list.at(i);
}

} // namespace LimiterTexts

int bankedId(int singId)
{
    // Reads g_isDiscoMode on every call, so Sing id 44 is written as 98 while Disco mode is set.
    return g_isDiscoMode ? singId + DiscoIdOffset : singId;
}
