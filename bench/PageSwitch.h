#pragma once

#include "UI/DR43_MainWindow.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

// What the page-switch benchmarks share.
namespace PageSwitch {

// One switch: the click, the page's first layout and the one paint it asks for (the
// window repaints what the switch changed; no second, forced paint of the whole window,
// which no user's click causes). Not inlined, so callgrind can collect just the switch
// (--toggle-collect=*switchTo*).
[[gnu::noinline]] inline void switchTo(DR43_MainWindow& window, int index)
{
    window.pageButtons().at(index)->click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
}

// Shows a new window and, with afterIdle, lets it idle until the pages built while it
// idles are built and drawn, and the rescale passes that follow have run; without, no
// idle step runs at all, so none can fall inside a measured switch.
inline void showWindow(DR43_MainWindow& window, bool afterIdle)
{
    // The window's port scan, which idle building waits for, stays off this machine's
    // ports and network.
    if (!qEnvironmentVariableIsSet("V9PC_SERIAL_PORTS"))
        qputenv("V9PC_SERIAL_PORTS", "");
    if (!qEnvironmentVariableIsSet("V9PC_UNIT_ADDRESS"))
        qputenv("V9PC_UNIT_ADDRESS", "127.0.0.1");
    window.setPagesBuiltWhenIdle(afterIdle);
    window.show();
    QCoreApplication::processEvents();
    if (!afterIdle)
        return;
    QElapsedTimer idle;
    idle.start();
    while (!window.idlePagesReady() && idle.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    idle.restart();
    while (idle.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace PageSwitch
