/*
 * Keeps one process-wide set of arrow-key focus lists: groups by id, a default list taken from one
 * of three groups, and a current list whose position focusNext and focusPrevious step round. A
 * nullptr entry stands for widgets built on demand. When focus first reaches it the builder runs,
 * and fillStandIn splices the widgets into every list. addFocusItem and saveFocusGroup build
 * groups band by band.
 */
#include "UI/Kit/UIFocusGroups.h"

#include "UI/Kit/UserFocus.h"

#include <QDebug>
#include <QWidget>

#include <utility>

UIFocusGroups* UIFocusGroups::getInstance()
{
    // Lives until the process ends.
    static UIFocusGroups* const instance = new UIFocusGroups;
    return instance;
}

void UIFocusGroups::focusNext()
{
    const int n = m_currentFocusList.size();
    if (n == 0)
        return;
    // Wraps to 0 after the last entry, or from a position left beyond the list.
    if (m_focusIndex < n - 1)
        ++m_focusIndex;
    else
        m_focusIndex = 0; // past the last one, or no longer a valid position
    focusCurrent(false, true);
}

void UIFocusGroups::focusPrevious()
{
    const int n = m_currentFocusList.size();
    if (n == 0)
        return;
    if (m_focusIndex <= 0)
        m_focusIndex = n - 1;
    else
        --m_focusIndex;
    // A position far beyond the list can stay beyond it after the step; then nothing gets focus.
    if (m_focusIndex < n)
        focusCurrent(true, true);
}

void UIFocusGroups::focusCurrent(bool backward, bool usersStep)
{
    if (!m_currentFocusList.at(m_focusIndex) && !m_standInFilled && m_standInBuilder) {
        const int at = m_focusIndex;
        // fillStandIn clears m_standInBuilder; the copy keeps the function alive if the builder
        // calls it.
        const std::function<void()> build = m_standInBuilder;
        build();
        // Stepping backward lands on the last spliced widget: slot 4 and three widgets give
        // position 6.
        if (backward && m_standInFilled && !m_standInWidgets.isEmpty())
            m_focusIndex = at + m_standInWidgets.size() - 1;
    }
    if (m_focusIndex >= m_currentFocusList.size())
        return;
    // An arrow key's step is the user's; the focus a switch of groups gives, the program's.
    QWidget* widget = m_currentFocusList.at(m_focusIndex);
    if (usersStep)
        UserFocus::passOn(widget);
    else
        UserFocus::giveByProgram(widget);
}

int UIFocusGroups::expand(QList<QWidget*>& list) const
{
    const int at = list.indexOf(nullptr);
    if (at < 0 || !m_standInFilled)
        return -1;
    list.removeAt(at);
    for (int i = 0; i < m_standInWidgets.size(); ++i)
        list.insert(at + i, m_standInWidgets.at(i));
    // A list that took the stand-in twice.
    expand(list);
    return at;
}

void UIFocusGroups::setStandInBuilder(const void* owner, std::function<void()> build)
{
    m_standInOwner = owner;
    m_standInBuilder = std::move(build);
    m_standInWidgets.clear();
    m_standInFilled = false;
}

void UIFocusGroups::dropStandInBuilder(const void* owner)
{
    // An older owner going away leaves a newer owner's builder in place.
    if (owner != m_standInOwner)
        return;
    m_standInOwner = nullptr;
    m_standInBuilder = nullptr;
    m_standInWidgets.clear();
    m_standInFilled = false;
}

void UIFocusGroups::fillStandIn(const QList<QWidget*>& widgets)
{
    m_standInWidgets = widgets;
    m_standInFilled = true;
    m_standInBuilder = nullptr;
    for (QList<QWidget*>& group : m_focusGroups)
        expand(group);
    expand(m_defaultFocusList);
    expandWorkingLists();
}

void UIFocusGroups::expandWorkingLists()
{
    for (QList<QWidget*>& column : m_focusColumns)
        expand(column);
    const int at = expand(m_currentFocusList);
    // A position past the slot moves by the added count: slot 2, position 4 and three widgets give
    // 6. A position on the slot now marks the first widget.
    if (at >= 0 && m_focusIndex > at)
        m_focusIndex += int(m_standInWidgets.size()) - 1;
}

void UIFocusGroups::switchFocusGroup(int id)
{
    if (id == DefaultFocusGroupId) {
        m_currentFocusList = m_defaultFocusList;
        m_defaultGroupActive = true;
    } else {
        // An id with no group gives an empty list, and nothing gets focus.
        m_currentFocusList = m_focusGroups[id];
        m_defaultGroupActive = false;
    }
    m_focusIndex = 0;
    if (!m_currentFocusList.isEmpty())
        focusCurrent(false, false);
}

void UIFocusGroups::setCurrentFocus(QWidget* widget)
{
    // A widget not in the list gives position 0.
    m_focusIndex = qMax(0, m_currentFocusList.indexOf(widget));
}

// One band's three editors go to the three columns; after the last band the current
// list gets the first column, then the second, then the third.
void UIFocusGroups::addFocusItem(const QList<QWidget*>& widgets, bool last)
{
    if (widgets.size() < int(m_focusColumns.size())) {
        qWarning() << "addFocusItem: expected three editors, got" << widgets.size();
        return;
    }
    for (int i = 0; i < int(m_focusColumns.size()); ++i)
        m_focusColumns[i].append(widgets.at(i));
    if (last) {
        // Column by column: two bands with editors a, b, c give a1, a2, b1, b2, c1, c2.
        for (const QList<QWidget*>& column : m_focusColumns)
            m_currentFocusList.append(column);
    }
}

void UIFocusGroups::saveFocusGroup(int id)
{
    m_focusGroups.insert(id, m_currentFocusList);
    // The position is left as it was.
    m_currentFocusList.clear();
    for (QList<QWidget*>& column : m_focusColumns)
        column.clear();
}

void UIFocusGroups::restoreFocusState(const FocusState& state)
{
    m_currentFocusList = state.current;
    m_focusIndex = state.index;
    m_focusColumns = state.columns;
    m_defaultGroupActive = state.defaultActive;
    // A state saved before the stand-in was filled.
    expandWorkingLists();
}

void UIFocusGroups::setFocusGroup(int id, const QList<QWidget*>& widgets)
{
    m_focusGroups.insert(id, widgets);
}

void UIFocusGroups::appendToFocusGroup(int id, const QList<QWidget*>& widgets)
{
    const auto it = m_focusGroups.find(id);
    if (it != m_focusGroups.end())
        it->append(widgets);
}

void UIFocusGroups::appendToAllFocusGroups(const QList<QWidget*>& widgets)
{
    for (QList<QWidget*>& group : m_focusGroups)
        group.append(widgets);
}

void UIFocusGroups::selectDefaultFocusGroup(int variant)
{
    // A variant outside 0..2 keeps the previous default list.
    if (variant >= 0 && variant <= 2)
        m_defaultFocusList = m_focusGroups[DefaultFocusGroupId + variant];
    if (m_defaultGroupActive) {
        m_currentFocusList = m_defaultFocusList;
        // No focus is given here.
        m_focusIndex = 0;
    }
}
