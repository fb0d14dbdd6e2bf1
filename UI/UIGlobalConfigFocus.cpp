// The members of UIGlobalConfig that give a widget keyboard focus.
#include "config/UIGlobalConfig.h"

#include <QWidget>

// A null entry is skipped but still takes a position in the cycle.
static void giveFocus(QWidget* widget)
{
    if (widget)
        widget->setFocus(Qt::OtherFocusReason);
}

void UIGlobalConfig::focusNext()
{
    const int n = m_currentFocusList.size();
    if (n == 0)
        return;
    // Wraps from the last entry to the first. An index left beyond a list that has shrunk also
    // restarts at 0.
    if (m_focusIndex < n - 1)
        ++m_focusIndex;
    else
        m_focusIndex = 0; // past the last one, or no longer a valid position
    giveFocus(m_currentFocusList.at(m_focusIndex));
}

void UIGlobalConfig::focusPrevious()
{
    const int n = m_currentFocusList.size();
    if (n == 0)
        return;
    // An index of 0 or below wraps to the last entry.
    if (m_focusIndex <= 0)
        m_focusIndex = n - 1;
    else
        --m_focusIndex;
    // An index left beyond a shrunken list is decremented but may still be out of range, so no
    // widget gets focus then.
    if (m_focusIndex < n)
        giveFocus(m_currentFocusList.at(m_focusIndex));
}

void UIGlobalConfig::switchFocusGroup(int id)
{
    if (id == DefaultFocusGroupId) {
        m_currentFocusList = m_defaultFocusList;
        m_defaultGroupActive = true;
    } else {
        m_currentFocusList = m_focusGroups[id];
        m_defaultGroupActive = false;
    }
    // Every switch starts again at the group's first widget.
    m_focusIndex = 0;
    if (!m_currentFocusList.isEmpty())
        giveFocus(m_currentFocusList.first());
}
