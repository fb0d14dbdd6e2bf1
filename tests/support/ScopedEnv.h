#pragma once

#include <QByteArray>

// Sets or unsets one environment variable of the test process; when it goes, the
// variable gets back what it held before (its value, or being unset).
class ScopedEnv final
{
public:
    ScopedEnv(const char* name, const QByteArray& value);
    // Unsets the variable.
    explicit ScopedEnv(const char* name);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    // Later changes; the value held before the guard is still the one restored.
    void set(const QByteArray& value);
    void unset();

private:
    QByteArray m_name;
    QByteArray m_before;
    bool m_wasSet = false;
};
