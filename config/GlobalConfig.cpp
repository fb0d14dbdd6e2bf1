/*
 * Keeps two text settings in one process-wide object, built on the first getInstance call; C++
 * runs that static initialisation once even when first calls race.
 */
#include "config/GlobalConfig.h"

GlobalConfig::GlobalConfig(QObject* parent)
    : QObject(parent)
{
}

GlobalConfig* GlobalConfig::getInstance()
{
    static GlobalConfig* const instance = new GlobalConfig;
    return instance;
}

void GlobalConfig::setText1(const QString& text)
{
    m_text1 = text;
}

QString GlobalConfig::getText1() const
{
    return m_text1;
}

void GlobalConfig::setText2(const QString& text)
{
    m_text2 = text;
}

QString GlobalConfig::getText2() const
{
    return m_text2;
}
