/*
 * Keeps one process-wide registry: an id per distinct sheet text, per host the ids it holds and
 * the class its own rules are for, and per id the sheet limited to its tag. hold builds a host's
 * combined sheet from these. adopt then moves matching controls onto it by tagging them and
 * clearing their own sheets. sheetOf, release and giveSheet read or undo that tag.
 */
#include "UI/Kit/SharedSheet.h"

#include "UI/Kit/SheetRules.h"

#include <QHash>
#include <QObject>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QVariant>
#include <QVector>
#include <QWidget>

namespace SharedSheet {

namespace {

struct Registry
{
    // Ids start at 1, so a tag of 0 means none; equal texts share one id.
    QHash<QString, int> ids;
    QVector<QString> sheets; // by id - 1
    struct Host
    {
        QSet<int> held;
        QByteArray ownClass; // the class the host's own rules are for; empty without any
    };
    QHash<const QWidget*, Host> hosts;
    // An empty entry marks a sheet that cannot be limited, so it is not tried again.
    QHash<int, QString> limited; // limitToTag's result by id, once worked out
    // Controls given a tag. Only a quick refusal: it may still name controls since
    // destroyed, so the property has the last word.
    QSet<const QWidget*> tagged;
};

Registry& registry()
{
    static Registry r;
    return r;
}

int idOf(const QString& sheet)
{
    Registry& r = registry();
    const auto it = r.ids.constFind(sheet);
    if (it != r.ids.constEnd())
        return *it;
    r.sheets.append(sheet);
    const int id = r.sheets.size();
    r.ids.insert(sheet, id);
    return id;
}

int tagOf(const QWidget* widget)
{
    if (!registry().tagged.contains(widget))
        return 0;
    const QVariant tag = widget->property(TagProperty);
    return tag.isValid() ? tag.toInt() : 0;
}

bool sheetBetween(const QWidget* widget, const QWidget* host)
{
    // Starts above the control and stops before host, so neither one's own sheet counts.
    for (const QWidget* w = widget->parentWidget(); w && w != host; w = w->parentWidget())
        if (!w->styleSheet().isEmpty())
            return true;
    return false;
}

bool hasChildWidgets(const QWidget* widget)
{
    for (const QObject* child : widget->children())
        if (child->isWidgetType())
            return true;
    return false;
}

// A control that may give its own sheet up to host, whose own rules are for ownClass.
bool adoptable(const QWidget* control, const QWidget* host, const QByteArray& ownClass)
{
    // A control with children may style them through its own sheet, which the tagged rules would
    // not reach. A control of ownClass would also take the host's own rules.
    return control != host && !control->styleSheet().isEmpty() && !control->testAttribute(Qt::WA_WState_Polished)
        && !hasChildWidgets(control) && (ownClass.isEmpty() || !control->inherits(ownClass.constData()))
        && !sheetBetween(control, host);
}

// Each rule of sheet is for className alone (no rule at all counts), so none of them
// reaches a control the host holds a sheet for.
bool ruledForClassOnly(const QString& sheet, const QString& className)
{
    if (sheet.contains(QLatin1String("/*")))
        return false;
    // E.g. for class Panel, "Panel:hover" passes, while "Panel QLabel", "Panel>X" and "#x" fail.
    // The captured name is the whole leading word, so "Panel2" is not Panel.
    static const QRegularExpression subject(QStringLiteral("^([A-Za-z_][A-Za-z0-9_-]*)[^\\s>+~*]*$"));
    return SheetRules::mapSelectors(
        sheet,
        [&](const QString& selector) {
            const QRegularExpressionMatch m = subject.match(selector);
            return m.hasMatch() && m.captured(1) == className ? selector : QString();
        },
        nullptr);
}

} // namespace

QString limitToTag(const QString& sheet, int id)
{
    if (sheet.contains(QLatin1String("/*")))
        return QString();
    // One compound selector: a type (or *), ids and classes, attributes, then pseudo-states
    // and sub-controls.
    static const QRegularExpression compound(
        QStringLiteral("^(\\*|[A-Za-z_][A-Za-z0-9_-]*)?([#.][A-Za-z0-9_-]+)*(\\[[^\\]\\s]*\\])*(::?!?[A-Za-z-]+)*$"));
    const QString tag = QStringLiteral("[%1=\"%2\"]").arg(QLatin1String(TagProperty)).arg(id);
    QString out;
    const bool limited = SheetRules::mapSelectors(
        sheet,
        [&](QString selector) {
            if (!compound.match(selector).hasMatch())
                return QString();
            // The tag goes before the first attribute or pseudo part: with id 3,
            // "QPushButton:hover" becomes QPushButton[v9sheet="3"]:hover and "#knob" becomes
            // #knob[v9sheet="3"].
            int at = selector.size();
            for (const QChar c : { QLatin1Char('['), QLatin1Char(':') }) {
                const int i = selector.indexOf(c);
                if (i >= 0 && i < at)
                    at = i;
            }
            return selector.insert(at, tag);
        },
        &out);
    // An empty sheet also comes out empty, so hold never holds it.
    return limited ? out : QString();
}

void hold(QWidget* host, const QString& own, const QStringList& sheets)
{
    Registry& r = registry();
    // A host that held something is set up once; one that held nothing is not recorded, and hold
    // may run for it again.
    if (r.hosts.contains(host))
        return;
    // Rules for other classes could reach the controls it would hold.
    if (!ruledForClassOnly(own, QLatin1String(host->metaObject()->className()))) {
        host->setStyleSheet(own);
        return;
    }
    QSet<int> held;
    QString combined = own;
    for (const QString& sheet : sheets) {
        const int id = idOf(sheet);
        if (held.contains(id))
            continue;
        auto limited = r.limited.constFind(id);
        // Worked out once per sheet and shared by all hosts.
        if (limited == r.limited.constEnd())
            limited = r.limited.insert(id, limitToTag(sheet, id));
        if (limited->isEmpty())
            continue;
        held.insert(id);
        combined += *limited;
    }
    if (!held.isEmpty()) {
        r.hosts.insert(
            host, { held, own.trimmed().isEmpty() ? QByteArray() : QByteArray(host->metaObject()->className()) });
        QObject::connect(host, &QObject::destroyed, [host] { registry().hosts.remove(host); });
    }
    host->setStyleSheet(combined);
}

void adopt(QWidget* host, QWidget* root)
{
    const auto held = registry().hosts.constFind(host);
    if (held == registry().hosts.constEnd())
        return;
    QList<QWidget*> controls = root->findChildren<QWidget*>();
    controls.prepend(root);
    for (QWidget* control : qAsConst(controls)) {
        if (!host->isAncestorOf(control) || !adoptable(control, host, held->ownClass))
            continue;
        // Matched by exact text: a sheet that differs by any character, even whitespace, stays the
        // control's own.
        const auto id = registry().ids.constFind(control->styleSheet());
        if (id == registry().ids.constEnd() || !held->held.contains(*id))
            continue;
        control->setProperty(TagProperty, *id);
        registry().tagged.insert(control);
        control->setStyleSheet(QString());
    }
}

QString sheetOf(const QWidget* widget)
{
    const QString own = widget->styleSheet();
    if (!own.isEmpty())
        return own;
    const int id = tagOf(widget);
    // A tag outside the table gives an empty string.
    return id > 0 && id <= registry().sheets.size() ? registry().sheets.at(id - 1) : QString();
}

bool release(QWidget* widget)
{
    if (tagOf(widget) == 0)
        return false;
    widget->setProperty(TagProperty, QVariant());
    registry().tagged.remove(widget);
    return true;
}

} // namespace SharedSheet

void giveSheet(QWidget* widget, const QString& sheet)
{
    if (SharedSheet::release(widget) && sheet.isEmpty()) {
        // Its own sheet is empty already: setting it again would not restyle it.
        if (widget->testAttribute(Qt::WA_WState_Polished)) {
            // An unpolished widget takes its looks at its first polish, so only a polished one is
            // restyled here.
            widget->style()->unpolish(widget);
            widget->style()->polish(widget);
            widget->update();
        }
        return;
    }
    widget->setStyleSheet(sheet);
}
