#pragma once

#include <QFont>
#include <QList>
#include <QPair>
#include <QRect>

#include <array>

class QWidget;

// The pages' own relayout: their direct children grouped by exact class name with their
// design rectangles, scaled from those rectangles by the page's size against its design
// size (truncating), with an "Arial" face of 10 x the width ratio and white window text
// for labels, buttons, edits and (unless a page says otherwise) combo boxes.
class PageScaler
{
public:
    // Placed: children a page only places (grouped through Rules::extra or add).
    enum Group { Labels, Buttons, Sliders, Edits, Combos, Containers, Placed, GroupCount };

    // What a page does apart from the others.
    struct Rules
    {
        // Class names grouped besides those of groupOf.
        QList<QPair<const char*, Group>> extra;
        enum Align { AllEdits, FrequencyEdits, NoEdits };
        Align align = AllEdits; // which edits get right, vertically centred text
        bool styleCombos = true; // face and palette when recorded
        bool styleEdits = true; // face and palette when recorded
        bool restyleCombos = true; // face and palette when rescaled
        bool scaleCombos = true; // placed when rescaled
        bool containers = true; // the containers are grouped at all
        bool ownPalettes = true; // white text over each child's palette, else the default one
        bool restyleAlways = false; // face and palette on every rescale, else on a change of face
        int pointSize = 10; // the face's size at the design size
        // Another size of face when recorded, by class name.
        QList<QPair<const char*, int>> recordSizes;
    };

    // The group of a class name; GroupCount for a class of no group.
    static Group groupOf(const char* className);
    static QFont arial(int pointSize);

    // Records (anew) the page's rectangle and each grouped child's; gives the styled groups
    // the face and palette and the edits right, vertically centred text.
    void record(QWidget* page);
    void record(QWidget* page, const Rules& rules);
    // Places the grouped children for the page's present size; without combo boxes when
    // asked. Nothing before record().
    void rescale(QWidget* page, bool combos = true) const;

    // A child built after record(), placed from its design rectangle from now on; and a
    // group emptied.
    void add(QWidget* child, Group g, const QRect& design);
    void clear(Group g);
    // A design rectangle at the page's present size.
    QRect scaled(const QWidget* page, const QRect& design) const;

    bool isRecorded() const { return m_recorded; }
    const QList<QWidget*>& group(Group g) const { return m_groups[size_t(g)]; }
    const QList<QRect>& rects(Group g) const { return m_rects[size_t(g)]; }
    // The page's design rectangle; (0, 0, -1, -1) until recorded.
    QRect design() const { return m_design; }
    // Another design rectangle than the page's when it was recorded.
    void setDesign(const QRect& design) { m_design = design; }

private:
    static QRect scaledRect(const QRect& r, float sx, float sy);
    bool styled(int group, bool rescaling) const;
    Group groupWithRules(const char* className) const;

    Rules m_rules;
    std::array<QList<QWidget*>, GroupCount> m_groups;
    std::array<QList<QRect>, GroupCount> m_rects;
    QRect m_design;
    bool m_recorded = false;
};
