/*
 * Deletes the attribute objects that m_attributes holds, on demand or at destruction, and then
 * empties the list.
 */
#include "VirtualDeviceModule/VirtualDeviceExecutor.h"

#include "VirtualDeviceModule/ZWDeviceAttribute.h"

VirtualDeviceExecutor::VirtualDeviceExecutor(QObject* parent)
    : QObject(parent)
{
}

VirtualDeviceExecutor::~VirtualDeviceExecutor()
{
    clearAttributes();
}

void VirtualDeviceExecutor::clearAttributes()
{
    qDeleteAll(m_attributes);
    m_attributes.clear();
}
