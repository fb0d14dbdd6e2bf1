/*
 * Registers the v9res resource bundle; an atomic flag lets only the first call do it.
 */
#include "config/Resources.h"

#include <QtGlobal>

#include <atomic>

static void initV9ResourcesImpl()
{
    Q_INIT_RESOURCE(v9res);
}

void initV9Resources()
{
    static std::atomic<bool> done{false};
    if (!done.exchange(true))
        initV9ResourcesImpl();
}
