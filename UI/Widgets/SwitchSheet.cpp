/*
 * Builds and applies one style sheet holding both looks of a two-state control, and reads a plain
 * background colour out of a single-rule sheet. combine rewrites every selector of each look to
 * test the state property and caches the result per pair of sheets. apply then sets the sheet once
 * and afterwards only flips the property and repolishes.
 */
#include "UI/Widgets/SwitchSheet.h"

#include "UI/Kit/SharedSheet.h"
#include "UI/Kit/SheetRules.h"

#include <QHash>
#include <QRegularExpression>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace SwitchSheet {

namespace {

// Each selector of the rules of sheet limited to the state; false when one cannot be.
bool limitToState(const QString& sheet, const QString& state, QString* out)
{
    // Only a single simple selector, optionally followed by pseudo-states, matches; spaces, '>'
    // and '+' fail the match, so selectors with combinators are rejected.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_#.-]*(::?!?[A-Za-z-]+)*$"));
    const QString attribute = QStringLiteral("[%1=\"%2\"]").arg(QLatin1String(StateProperty), state);
    return SheetRules::mapSelectors(
        sheet,
        [&](QString selector) {
            if (!plain.match(selector).hasMatch())
                return QString();
            const int colon = selector.indexOf(QLatin1Char(':'));
            // The attribute goes before the first colon, e.g. QPushButton:hover becomes
            // QPushButton[v9on="true"]:hover.
            return selector.insert(colon < 0 ? selector.size() : colon, attribute);
        },
        out);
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
    // Unpolishing and then polishing makes the style read the property-dependent rules again;
    // changing the property alone would not restyle the control.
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
