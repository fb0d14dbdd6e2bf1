/*
 * Restores one environment variable when the guard ends. The constructor records the variable's
 * prior value and whether it was set, then unsets it; the destructor puts back either state.
 */
#include "ScopedEnv.h"

#include <QtGlobal>

ScopedEnv::ScopedEnv(const char* name)
    : m_name(name)
    , m_before(qgetenv(name))
    , m_wasSet(qEnvironmentVariableIsSet(name))
{
    unset();
}

ScopedEnv::ScopedEnv(const char* name, const QByteArray& value)
    : ScopedEnv(name)
{
    set(value);
}

ScopedEnv::~ScopedEnv()
{
    if (m_wasSet)
        qputenv(m_name.constData(), m_before);
    else
        qunsetenv(m_name.constData());
}

void ScopedEnv::set(const QByteArray& value)
{
    qputenv(m_name.constData(), value);
}

void ScopedEnv::unset()
{
    qunsetenv(m_name.constData());
}
