/*
 * Names output channels from 1 to Count: "CHn" in the output view, and in the input view analogue
 * highs, analogue lows and digital sources. nameTable keys each channel number to both names, "0"
 * for the input view and "1" for the output view.
 */
#include "UI/Model/OutputChannels.h"

#include <QStringList>

namespace OutputChannels {

QString name(int n, bool inputView)
{
    if (!isChannel(n))
        return QString();
    if (!inputView)
        return QStringLiteral("CH%1").arg(n);
    if (n <= 6)
        return QStringLiteral("Hi-%1").arg(n);
    // Channel 7 gives "Low-1" and channel 12 gives "Low-6".
    if (n <= 12)
        return QStringLiteral("Low-%1").arg(n - 6);
    static const QStringList digital = { "BT", "UDISK", "OPT", "USB", "COAX" };
    // Channel 13 gives "BT" and channel 17 gives "COAX".
    return digital.at(n - 13);
}

QVariantMap nameTable()
{
    QVariantMap map;
    for (int n = 1; n <= Count; ++n) {
        QVariantMap names;
        names.insert(QStringLiteral("0"), name(n, true));
        names.insert(QStringLiteral("1"), name(n, false));
        map.insert(QString::number(n), names);
    }
    return map;
}

} // namespace OutputChannels
