#include "UI/PageScaler.h"

#include "UI/Kit/Widget.h"

#include <QLineEdit>
#include <QWidget>

#include <cstring>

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
    f.setPointSize(pointSize > 0 ? pointSize : 1);
    return f;
}

bool PageScaler::styled(int group)
{
    return group == Labels || group == Buttons || group == Edits || group == Combos;
}

void PageScaler::record(QWidget* page)
{
    for (int g = 0; g < GroupCount; ++g) {
        m_groups[size_t(g)].clear();
        m_rects[size_t(g)].clear();
    }
    const QFont font = arial(10);
    for (QObject* object : page->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow())
            continue;
        const Group g = groupOf(child->metaObject()->className());
        if (g == GroupCount)
            continue;
        if (g == Edits)
            static_cast<QLineEdit*>(child)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_groups[size_t(g)].append(child);
        m_rects[size_t(g)].append(child->geometry());
        if (styled(g)) {
            child->setFont(font);
            child->setPalette(Widget::whiteText(child->palette()));
        }
    }
    m_design = page->geometry();
    m_recorded = true;
}

void PageScaler::rescale(QWidget* page, bool combos) const
{
    if (!m_recorded || m_design.width() <= 0 || m_design.height() <= 0)
        return;
    const float sx = float(page->width()) / float(m_design.width());
    const float sy = float(page->height()) / float(m_design.height());
    const QFont font = arial(int(10 * sx));
    for (int g = 0; g < GroupCount; ++g) {
        if (g == Combos && !combos)
            continue;
        for (int i = 0; i < m_groups[size_t(g)].size(); ++i) {
            QWidget* w = m_groups[size_t(g)].at(i);
            const QRect& r = m_rects[size_t(g)].at(i);
            w->setGeometry(int(float(r.x()) * sx), int(float(r.y()) * sy), int(float(r.width()) * sx),
                int(float(r.height()) * sy));
            if (styled(g) && w->font() != font) {
                w->setFont(font);
                w->setPalette(Widget::whiteText(w->palette()));
            }
        }
    }
}
