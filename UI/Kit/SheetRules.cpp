/*
 * Walks the rules brace by brace, mapping each comma-separated selector and copying the
 * declaration block unchanged.
 */
#include "UI/Kit/SheetRules.h"

#include <QStringList>

namespace SheetRules {

bool mapSelectors(const QString& sheet, const std::function<QString(const QString&)>& map, QString* out)
{
    const QString text = sheet.trimmed();
    int pos = 0;
    while (pos < text.size()) {
        const int open = text.indexOf(QLatin1Char('{'), pos);
        // Text after the last rule must be blank.
        if (open < 0)
            return text.mid(pos).trimmed().isEmpty();
        const int close = text.indexOf(QLatin1Char('}'), open);
        if (close < 0 || text.mid(open + 1, close - open - 1).contains(QLatin1Char('{')))
            return false;
        QStringList selectors;
        // E.g. "A , B{x} C{y}" writes map("A"),map("B"){x} then map("C"){y}. Whitespace outside
        // the blocks is dropped, and out is only appended to.
        for (const QString& selector : text.mid(pos, open - pos).split(QLatin1Char(','))) {
            const QString mapped = map(selector.trimmed());
            if (mapped.isEmpty())
                return false;
            selectors << mapped;
        }
        if (out)
            *out += selectors.join(QLatin1Char(',')) + text.mid(open, close - open + 1);
        pos = close + 1;
    }
    return true;
}

} // namespace SheetRules
