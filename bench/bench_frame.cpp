#include "CommunicationModule/SystemRequest.h"
#include "UI/AppStartup.h"
#include "UI/DR43_MainWindow.h"
#include "UI/WidgetMusic.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/Slider.h"
#include "VirtualDeviceModule/RegisterTable.h"
#include "config/GlobalState.h"
#include "support/SimUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

// Change -> frame at the unit: the program linked to the simulated unit over TCP, a key
// step on a control, and the time until the unit has the write frame. Prints the median
// and the spread per control, from the volume strip and from a music-page slider.
//   bench_frame [steps per control]

namespace {

QElapsedTimer g_clock;
std::atomic<qint64> g_frameAt { -1 };
std::atomic<int> g_frames { 0 };

bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void pause(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

void report(const char* name, std::vector<double> ms)
{
    if (ms.empty()) {
        std::printf("%-28s no frames\n", name);
        return;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-28s median %.2f ms  min %.2f  p90 %.2f  (%zu steps)\n", name, ms[ms.size() / 2], ms.front(),
        ms[ms.size() * 9 / 10], ms.size());
    std::fflush(stdout);
}

std::vector<double> stepControl(QWidget* control, int steps)
{
    std::vector<double> out;
    bool up = true;
    for (int i = 0; i < steps; ++i) {
        g_frameAt = -1;
        QKeyEvent press(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        const qint64 sent = g_clock.nsecsElapsed();
        QCoreApplication::sendEvent(control, &press);
        up = !up;
        if (waitFor([] { return g_frameAt >= 0; }, 2000))
            out.push_back(double(g_frameAt - sent) / 1e6);
        // An odd gap, so the steps fall at every phase of the link's tick.
        pause(37 + (i * 7) % 23);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 41;
    QFile::remove(QStringLiteral("./config.bin"));
    g_clock.start();

    AppStartup::prepareProcess();
    QApplication app(argc, argv);
    AppStartup::prepareApplication();
    qRegisterMetaType<SystemRequest*>("SystemRequest*");

    SimUnit unit;
    if (!unit.start()) {
        std::fprintf(stderr, "the simulated unit did not start\n");
        return 1;
    }
    qputenv("V9PC_UNIT_ADDRESS", "127.0.0.1");
    qputenv("V9PC_SERIAL_PORTS", "");
    qputenv("V9PC_UNIT_PORT", QByteArray::number(unit.tcpPort()));
    setTcpIpAddress(QStringLiteral("127.0.0.1"));

    const RegisterTable::Address heartbeat = RegisterTable::address(640);
    QObject::connect(
        &unit, &SimUnit::frameReceived, &unit,
        [heartbeat](const QByteArray& frame, bool) {
            ++g_frames;
            const bool write = frame.size() >= 7 && uint8_t(frame.at(3)) == 0xB7;
            const bool beat
                = write && uint8_t(frame.at(4)) == heartbeat.module && uint8_t(frame.at(5)) == heartbeat.function;
            if (write && !beat) {
                qint64 none = -1;
                g_frameAt.compare_exchange_strong(none, g_clock.nsecsElapsed());
            }
        },
        Qt::DirectConnection);

    AppStartup::DeviceLink link = AppStartup::startDeviceLink();
    DR43_MainWindow window(nullptr);
    AppStartup::connectMainWindow(&window, link);
    window.show();
    if (!waitFor([&] { return window.titleBar()->isConnected(); }, 60000)) {
        std::fprintf(stderr, "no link to the simulated unit\n");
        return 1;
    }
    // The read-all is over once the unit has heard nothing but heartbeats for 1.5 s.
    int last = -1;
    QElapsedTimer quiet;
    quiet.start();
    waitFor(
        [&] {
            if (g_frames != last) {
                last = g_frames;
                quiet.restart();
            }
            return quiet.elapsed() > 1500 && window.idlePagesReady();
        },
        120000);

    report("volume strip (music level)", stepControl(window.volumeSlider(0), steps));
    auto* music = static_cast<WidgetMusic*>(window.page(0));
    report("music page (high-pass)", stepControl(music->hpfSlider(), steps));

    window.close();
    AppStartup::stopDeviceLink(link);
    return 0;
}
