#pragma once

// The interface language.
enum LANGUAGE_NUM : int {
    LANGUAGE_ENGLISH = 0,
    LANGUAGE_CHINESE = 1,
};
