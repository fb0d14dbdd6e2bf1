/*
 * Interface language codes, registered as a Qt meta-type for QVariant storage.
 */
#pragma once

#include <QMetaType>

// The interface language.
enum LANGUAGE_NUM : int {
    LANGUAGE_ENGLISH = 0,
    LANGUAGE_CHINESE = 1,
};
Q_DECLARE_METATYPE(LANGUAGE_NUM)
