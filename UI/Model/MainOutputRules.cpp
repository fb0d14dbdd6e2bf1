/*
 * Shifts main-output limiter codes by 20. limitText passes code - 20 to OutputRules for
 * formatting. limitCodeOfText strips "dBu" and adds 20, so unreadable text gives 20.
 */
#include "UI/Model/MainOutputRules.h"

#include "UI/Model/OutputRules.h"

namespace MainOutputRules {

QString limitText(int code)
{
    return OutputRules::startLevelText(code - 20);
}

int limitCodeOfText(const QString& text)
{
    QString number = text;
    number.remove(QStringLiteral("dBu"));
    bool ok = false;
    const int dBu = number.trimmed().toInt(&ok, 10);
    return (ok ? dBu : 0) + 20;
}

} // namespace MainOutputRules
