#include "config/UIGlobalConfig.h"

#include <QDebug>
#include <QMutexLocker>

UIGlobalConfig* UIGlobalConfig::getInstance()
{
    // Lives until the process ends.
    static UIGlobalConfig* const instance = new UIGlobalConfig;
    return instance;
}

void UIGlobalConfig::setPortName(const QString& name)
{
    QMutexLocker lock(&m_portNameMutex);
    m_portName = name;
}

QString UIGlobalConfig::getPortName() const
{
    QMutexLocker lock(&m_portNameMutex);
    return m_portName;
}

void UIGlobalConfig::setPortIndex(int index)
{
    m_portIndex = index;
}

int UIGlobalConfig::getPortIndex() const
{
    return m_portIndex;
}

void UIGlobalConfig::setUpgradeFlag(bool flag)
{
    m_upgradeFlag = flag;
}

bool UIGlobalConfig::getUpgradeFlag() const
{
    return m_upgradeFlag;
}

void UIGlobalConfig::setInitFinished(bool finished)
{
    m_initFinished = finished;
}

bool UIGlobalConfig::getInitFinished() const
{
    return m_initFinished;
}

void UIGlobalConfig::setLinkWholeMode(int mode)
{
    m_linkWholeMode = mode;
}

int UIGlobalConfig::getLinkWholeMode() const
{
    return m_linkWholeMode;
}

void UIGlobalConfig::setCurrentFocus(QWidget* widget)
{
    m_focusIndex = qMax(0, m_currentFocusList.indexOf(widget));
}

// One band's three editors go to the three columns; after the last band the current
// list gets the first column, then the second, then the third.
void UIGlobalConfig::addFocusItem(const QList<QWidget*>& widgets, bool last)
{
    if (widgets.size() < int(m_focusColumns.size())) {
        qWarning() << "addFocusItem: expected three editors, got" << widgets.size();
        return;
    }
    for (int i = 0; i < int(m_focusColumns.size()); ++i)
        m_focusColumns[i].append(widgets.at(i));
    if (last) {
        for (const QList<QWidget*>& column : m_focusColumns)
            m_currentFocusList.append(column);
    }
}

void UIGlobalConfig::saveFocusGroup(int id)
{
    m_focusGroups.insert(id, m_currentFocusList);
    m_currentFocusList.clear();
    for (QList<QWidget*>& column : m_focusColumns)
        column.clear();
}

void UIGlobalConfig::restoreFocusState(const FocusState& state)
{
    m_currentFocusList = state.current;
    m_focusIndex = state.index;
    m_focusColumns = state.columns;
    m_defaultGroupActive = state.defaultActive;
}

void UIGlobalConfig::setFocusGroup(int id, const QList<QWidget*>& widgets)
{
    m_focusGroups.insert(id, widgets);
}

void UIGlobalConfig::appendToFocusGroup(int id, const QList<QWidget*>& widgets)
{
    const auto it = m_focusGroups.find(id);
    if (it != m_focusGroups.end())
        it->append(widgets);
}

void UIGlobalConfig::appendToAllFocusGroups(const QList<QWidget*>& widgets)
{
    for (QList<QWidget*>& group : m_focusGroups)
        group.append(widgets);
}

void UIGlobalConfig::selectDefaultFocusGroup(int variant)
{
    if (variant >= 0 && variant <= 2)
        m_defaultFocusList = m_focusGroups[DefaultFocusGroupId + variant];
    if (m_defaultGroupActive) {
        m_currentFocusList = m_defaultFocusList;
        m_focusIndex = 0;
    }
}
