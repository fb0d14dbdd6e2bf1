/*
 * Accessors for the single UI settings object. getInstance builds it on the first call and never
 * deletes it. Only the port name is guarded, by m_portNameMutex, so it alone may be read or
 * written from another thread; every other field is a plain unlocked read or write.
 */
#include "config/UIGlobalConfig.h"

#include <QMutexLocker>

UIGlobalConfig* UIGlobalConfig::getInstance()
{
    // Lives until the process ends.
    static UIGlobalConfig* const instance = new UIGlobalConfig;
    return instance;
}

void UIGlobalConfig::setPortName(const QString& name)
{
    // The lock covers the whole assignment, so a reader on another thread never copies the string
    // while it is being replaced.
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
