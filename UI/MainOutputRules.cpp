/*
 * Converts main-output level, limit and delay values between floats, integer codes and display
 * text; limit codes carry a +20 offset from dBu.
 */
#include "UI/MainOutputRules.h"

#include "UI/Widgets/ValueRules.h"

namespace MainOutputRules {

QString levelText(int level)
{
    // Each level step is two percent: code 25 shows as 50%.
    return QString::number(2 * level) + QLatin1Char('%');
}

int levelCode(float value)
{
    return ValueRules::truncToInt(value);
}

int limitCode(float dBu)
{
    return ValueRules::truncToInt(double(dBu) + 20.0);
}

QString limitText(int code)
{
    return QString::number(code - 20) + QStringLiteral("dBu");
}

int limitCodeOfText(const QString& text)
{
    QString number = text;
    number.remove(QStringLiteral("dBu"));
    bool ok = false;
    const int dBu = number.trimmed().toInt(&ok, 10);
    // Text that does not parse counts as 0 dBu, which is code 20.
    return (ok ? dBu : 0) + 20;
}

int delayCode(float ms)
{
    return ValueRules::truncToInt((double(ms) + 0.05) * 10.0);
}

} // namespace MainOutputRules
