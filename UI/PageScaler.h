#pragma once

#include <QFont>
#include <QList>
#include <QPalette>
#include <QRect>

#include <array>

class QWidget;

// The four output pages' own relayout: their direct children grouped by exact class name
// with their design rectangles, scaled from those rectangles by the page's size against
// its design size (truncating), with an "Arial" face of 10 x the width ratio and white
// window text for labels, buttons, edits and combo boxes.
class PageScaler
{
public:
    enum Group { Labels, Buttons, Sliders, Edits, Combos, Containers, GroupCount };

    // The group of a class name; GroupCount for a class of no group.
    static Group groupOf(const char* className);
    static QFont arial(int pointSize);

    // Records (anew) the page's rectangle and each grouped child's; gives the styled groups
    // the face and palette and the edits right, vertically centred text.
    void record(QWidget* page);
    // Places the grouped children for the page's present size; without combo boxes when
    // asked. Nothing before record().
    void rescale(QWidget* page, bool combos = true) const;

    bool isRecorded() const { return m_recorded; }
    const QList<QWidget*>& group(Group g) const { return m_groups[size_t(g)]; }
    const QList<QRect>& rects(Group g) const { return m_rects[size_t(g)]; }
    // The page's design rectangle; (0, 0, -1, -1) until recorded.
    QRect design() const { return m_design; }

private:
    static bool styled(int group);

    std::array<QList<QWidget*>, GroupCount> m_groups;
    std::array<QList<QRect>, GroupCount> m_rects;
    QRect m_design;
    bool m_recorded = false;
};
