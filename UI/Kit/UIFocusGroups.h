#pragma once

#include <QList>
#include <QMap>

#include <array>
#include <functional>

class QWidget;

// The keyboard focus groups that the arrow keys of a combo box walk: one list per
// channel page, the routing page's lists and the bottom bar's editors added to all.
// GUI thread only.
class UIFocusGroups
{
public:
    // Focus group 660066 + source: the routing page's lists, one per voice source.
    static constexpr int DefaultFocusGroupId = 660066;

    static UIFocusGroups* getInstance();

    void focusNext();
    void focusPrevious();
    void setCurrentFocus(QWidget* widget);

    void addFocusItem(const QList<QWidget*>& widgets, bool last);
    void saveFocusGroup(int id);
    void setFocusGroup(int id, const QList<QWidget*>& widgets);
    void appendToFocusGroup(int id, const QList<QWidget*>& widgets);
    void appendToAllFocusGroups(const QList<QWidget*>& widgets);
    // A run of widgets built later stands in the lists as one null entry. A walk that
    // reaches it first has them built (the builder calls fillStandIn), and fillStandIn
    // puts them in its place in every list, the walk's position kept.
    static QList<QWidget*> standIn() { return { nullptr }; }
    // A new stand-in, its builder and widgets owned by owner (until the owner drops them).
    void setStandInBuilder(const void* owner, std::function<void()> build);
    void dropStandInBuilder(const void* owner);
    void fillStandIn(const QList<QWidget*>& widgets);
    void switchFocusGroup(int id);
    void selectDefaultFocusGroup(int variant);

    bool hasFocusGroup(int id) const { return m_focusGroups.contains(id); }
    void removeFocusGroup(int id) { m_focusGroups.remove(id); }
    QList<QWidget*> focusGroup(int id) const { return m_focusGroups.value(id); }

    // The working state of the focus walk: the current list and position, the columns a
    // panel's registration fills and whether the default group is on. A panel built while
    // the window is in use registers inside a saved copy, so the user's list stays.
    struct FocusState
    {
        QList<QWidget*> current;
        int index = 0;
        std::array<QList<QWidget*>, 3> columns;
        bool defaultActive = false;
    };
    FocusState saveFocusState() const
    {
        return { m_currentFocusList, m_focusIndex, m_focusColumns, m_defaultGroupActive };
    }
    void restoreFocusState(const FocusState& state);

private:
    UIFocusGroups() = default;
    // Gives focus to the entry at the walk's position, the stand-in's widgets built first
    // when it stands there (backward: the last of them): as the user's step along the
    // group, or as the program's own move (UserFocus).
    void focusCurrent(bool backward, bool usersStep);
    // The stand-in of a list replaced by the widgets it stands for; returns where it stood
    // (-1: none).
    int expand(QList<QWidget*>& list) const;
    void expandWorkingLists();

    QList<QWidget*> m_defaultFocusList;
    bool m_defaultGroupActive = false;
    int m_focusIndex = 0;
    QMap<int, QList<QWidget*>> m_focusGroups;
    QList<QWidget*> m_currentFocusList;
    std::array<QList<QWidget*>, 3> m_focusColumns;
    std::function<void()> m_standInBuilder;
    const void* m_standInOwner = nullptr;
    QList<QWidget*> m_standInWidgets;
    bool m_standInFilled = false;
};
