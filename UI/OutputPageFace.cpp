#include "UI/OutputPageFace.h"

void OutputPageFace::clearFocusFor(FocusReason reason)
{
    if (reason == FocusReason::WorkMode)
        on_ClearFocus();
    else
        Page::clearFocusFor(reason);
}
