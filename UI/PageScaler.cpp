/*
 * Lets pages keep their design layout at any size. record scans a page's direct child widgets,
 * groups them by exact class name (a page's Rules::extra first) and keeps each child's geometry as
 * a design rectangle. It also gives the styled groups an Arial face and a white-text palette.
 * rescale later scales each design rectangle by the page's present size against the page geometry
 * it recorded. The widget list and rectangle list of each group are kept index for index by add,
 * clear and record.
 */
#include "UI/PageScaler.h"

#include "UI/Kit/Widget.h"

#include <QLineEdit>
#include <QWidget>

#include <cstring>

// Matching is exact and case-sensitive, so a subclass with another class name falls outside every
// group and gets GroupCount, which record skips.
PageScaler::Group PageScaler::groupOf(const char* className)
{
    static const struct
    {
        const char* name;
        Group group;
    } table[] = { { "Label", Labels }, { "PushButtonSystem", Buttons }, { "PushButtonSwitch", Buttons },
        { "Slider", Sliders }, { "mSlider", Sliders }, { "LineEdit", Edits }, { "LineEditNum", Edits },
        { "LineEditHLFreq", Edits }, { "Combobox", Combos }, { "Widget", Containers }, { "WidgetPass_2", Containers },
        { "WidgetCurveConfig", Containers }, { "WidgetCurve", Containers } };
    for (const auto& entry : table)
        if (std::strcmp(entry.name, className) == 0)
            return entry.group;
    return GroupCount;
}

QFont PageScaler::arial(int pointSize)
{
    QFont f(QStringLiteral("Arial"));
    // Keeps the size at least 1: with pointSize 10, a width ratio of 0.05 gives 0, which becomes
    // 1.
    f.setPointSize(pointSize > 0 ? pointSize : 1);
    return f;
}

QRect PageScaler::scaledRect(const QRect& r, float sx, float sy)
{
    // Each value is truncated toward zero. For example, (10, 10, 55, 25) at ratio 1.5 gives (15,
    // 15, 82, 37).
    return QRect(
        int(float(r.x()) * sx), int(float(r.y()) * sy), int(float(r.width()) * sx), int(float(r.height()) * sy));
}

void PageScaler::add(QWidget* child, Group g, const QRect& design)
{
    // Appends to both lists together so that rescale pairs each widget with its own rectangle.
    m_groups[size_t(g)].append(child);
    m_rects[size_t(g)].append(design);
}

void PageScaler::clear(Group g)
{
    m_groups[size_t(g)].clear();
    m_rects[size_t(g)].clear();
}

QRect PageScaler::scaled(const QWidget* page, const QRect& design) const
{
    // Until there is a design with a positive size, the rectangle comes back unscaled.
    if (m_design.width() <= 0 || m_design.height() <= 0)
        return design;
    return scaledRect(
        design, float(page->width()) / float(m_design.width()), float(page->height()) / float(m_design.height()));
}

// Combos follow restyleCombos when rescaled and styleCombos when recorded. Edits are always styled
// when rescaled and follow styleEdits when recorded. Labels and buttons are always styled.
// Sliders, containers and placed children never are.
bool PageScaler::styled(int group, bool rescaling) const
{
    if (group == Combos)
        return rescaling ? m_rules.restyleCombos : m_rules.styleCombos;
    if (group == Edits)
        return rescaling || m_rules.styleEdits;
    return group == Labels || group == Buttons || group == Edits;
}

PageScaler::Group PageScaler::groupWithRules(const char* className) const
{
    // The page's own names are checked first, so a page can move a known class into another group,
    // such as Placed.
    for (const auto& entry : m_rules.extra)
        if (std::strcmp(entry.first, className) == 0)
            return entry.second;
    return groupOf(className);
}

void PageScaler::record(QWidget* page)
{
    record(page, Rules());
}

// Each call starts afresh: the earlier groups and the children added with add are dropped.
void PageScaler::record(QWidget* page, const Rules& rules)
{
    m_rules = rules;
    for (int g = 0; g < GroupCount; ++g) {
        m_groups[size_t(g)].clear();
        m_rects[size_t(g)].clear();
    }
    const QFont font = arial(m_rules.pointSize);
    // With ownPalettes set, each child's palette is built at the setPalette call below, so this
    // shared palette is not used.
    const QPalette white = m_rules.ownPalettes ? QPalette() : Widget::whiteText();
    QList<QPair<const char*, QFont>> recordFonts;
    for (const auto& entry : m_rules.recordSizes)
        recordFonts.append({ entry.first, arial(entry.second) });
    for (QObject* object : page->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // Only direct children that are not windows of their own are taken.
        if (!child || child->isWindow())
            continue;
        const char* name = child->metaObject()->className();
        const Group g = groupWithRules(name);
        if (g == GroupCount || (g == Containers && !m_rules.containers))
            continue;
        const bool aligned = m_rules.align == Rules::AllEdits
            || (m_rules.align == Rules::FrequencyEdits && std::strcmp(name, "LineEditHLFreq") == 0);
        if (g == Edits && aligned)
            if (auto* edit = qobject_cast<QLineEdit*>(child))
                edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_groups[size_t(g)].append(child);
        m_rects[size_t(g)].append(child->geometry());
        if (styled(g, false)) {
            const QFont* face = &font;
            // If a class name appears more than once in recordSizes, the last entry wins.
            for (const auto& entry : recordFonts)
                if (std::strcmp(entry.first, name) == 0)
                    face = &entry.second;
            // Polished first, its sheet's rules are worked out once, not again at its polish.
            child->ensurePolished();
            child->setFont(*face);
            child->setPalette(m_rules.ownPalettes ? Widget::whiteText(child->palette()) : white);
        }
    }
    // The design is taken from the page's geometry at the end, so a setDesign call takes effect
    // only if it comes after record.
    m_design = page->geometry();
    m_recorded = true;
}

void PageScaler::rescale(QWidget* page, bool combos) const
{
    if (!m_recorded || m_design.width() <= 0 || m_design.height() <= 0)
        return;
    // For example, a page recorded 800 wide and now 1200 wide gives sx 1.5, so pointSize 10 gives
    // a 15-point face. The face follows the width ratio only.
    const float sx = float(page->width()) / float(m_design.width());
    const float sy = float(page->height()) / float(m_design.height());
    const QFont font = arial(int(float(m_rules.pointSize) * sx));
    const QPalette white = m_rules.ownPalettes ? QPalette() : Widget::whiteText();
    for (int g = 0; g < GroupCount; ++g) {
        // Combos are placed only when the caller asks and the page's rules allow it.
        if (g == Combos && !(combos && m_rules.scaleCombos))
            continue;
        for (int i = 0; i < m_groups[size_t(g)].size(); ++i) {
            QWidget* w = m_groups[size_t(g)].at(i);
            const QRect& r = m_rects[size_t(g)].at(i);
            w->setGeometry(scaledRect(r, sx, sy));
            // Unless restyleAlways is set, face and palette are reset only when the face differs,
            // which skips repeated restyling at an unchanged size.
            if (styled(g, true) && (m_rules.restyleAlways || w->font() != font)) {
                w->setFont(font);
                w->setPalette(m_rules.ownPalettes ? Widget::whiteText(w->palette()) : white);
            }
        }
    }
}
