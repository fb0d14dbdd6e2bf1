/*
 * Stores the id and, if given, the module and function bytes; the other members keep their
 * defaults.
 */
#include "VirtualDeviceModule/ZWDeviceAttribute.h"

ZWDeviceAttribute::ZWDeviceAttribute(quint16 id)
    : m_id(id)
{
}

ZWDeviceAttribute::ZWDeviceAttribute(quint16 id, uchar module, uchar function)
    : m_id(id)
    , m_module(module)
    , m_function(function)
{
}
