#include "UI/Widgets/SwitchSheet.h"

#include "UI/Kit/SharedSheet.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace SwitchSheet {

namespace {

// Each selector of the rules of sheet limited to the state; false when one cannot be.
bool limitToState(const QString& sheet, const QString& state, QString* out)
{
    const QString text = sheet.trimmed();
    if (text.isEmpty())
        return true;
    int pos = 0;
    while (pos < text.size()) {
        const int open = text.indexOf(QLatin1Char('{'), pos);
        if (open < 0)
            return text.mid(pos).trimmed().isEmpty();
        const int close = text.indexOf(QLatin1Char('}'), open);
        if (close < 0)
            return false;
        QStringList selectors;
        for (QString selector : text.mid(pos, open - pos).split(QLatin1Char(','))) {
            selector = selector.trimmed();
            static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_#.-]*(::?!?[A-Za-z-]+)*$"));
            if (!plain.match(selector).hasMatch())
                return false;
            const int colon = selector.indexOf(QLatin1Char(':'));
            const QString attribute = QStringLiteral("[%1=\"%2\"]").arg(QLatin1String(StateProperty), state);
            selector.insert(colon < 0 ? selector.size() : colon, attribute);
            selectors << selector;
        }
        *out += selectors.join(QLatin1Char(',')) + text.mid(open, close - open + 1);
        pos = close + 1;
    }
    return true;
}

} // namespace

QString combine(const QString& onSheet, const QString& offSheet)
{
    static QHash<QString, QString> cache;
    const QString key = onSheet + QChar(0) + offSheet;
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QString combined;
    if (!limitToState(onSheet, QStringLiteral("true"), &combined)
        || !limitToState(offSheet, QStringLiteral("false"), &combined))
        combined.clear();
    cache.insert(key, combined);
    return combined;
}

void apply(QWidget* widget, const QString& combined, bool on)
{
    const QVariant state(on);
    const bool sheetChanged = SharedSheet::sheetOf(widget) != combined;
    if (!sheetChanged && widget->property(StateProperty) == state)
        return;
    widget->setProperty(StateProperty, state);
    if (sheetChanged) {
        giveSheet(widget, combined);
        return;
    }
    // Not polished yet: its polish, at its first show or drawing, reads the state.
    if (!widget->testAttribute(Qt::WA_WState_Polished))
        return;
    QStyle* style = widget->style();
    style->unpolish(widget);
    style->polish(widget);
    widget->update();
}

QColor flatBackground(const QString& sheet, const QString& className)
{
    static const QRegularExpression rule(QStringLiteral(
        "^\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*\\{\\s*background-color\\s*:\\s*(#[0-9A-Fa-f]{3,8})\\s*;?\\s*\\}\\s*$"));
    const QRegularExpressionMatch m = rule.match(sheet);
    if (!m.hasMatch() || m.captured(1) != className)
        return QColor();
    return QColor(m.captured(2));
}

} // namespace SwitchSheet
