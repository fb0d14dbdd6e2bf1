#include "CommunicationModule/CommunicationExecutor.h"
#include "CommunicationModule/CommunicationManager.h"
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
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>

#include <valgrind/callgrind.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

// Change -> frame at the unit: the program linked to the simulated unit over its serial
// link, a key step on a control, and the time until the unit has the write frame. Prints per control
// (the volume strip and a music-page slider) the median and spread of the change -> frame
// time and of the GUI thread's part of it: from the key until the request is handed on
// to the transport.
//   bench_frame [steps per control]
//   bench_frame --path [steps per control]
// With --path, under valgrind --tool=callgrind --separate-threads=yes, every step writes
// two dumps: "path-<control>", the GUI thread's work from the key until the request is
// handed on, and "after-<control>", what the GUI thread does after that until it idles
// (the repaints). bench/frame.sh runs both modes and sums the GUI thread's dumps.

namespace {

QElapsedTimer g_clock;
std::atomic<qint64> g_frameAt { -1 };
std::atomic<int> g_frames { 0 };
qint64 g_handedOnAt = -1;
bool g_pathMode = false;

// Runs the event loop, asleep while there is nothing to do, until done() or ms passed.
bool waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    QTimer poll;
    poll.start(20);
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void pause(int ms)
{
    QElapsedTimer t;
    t.start();
    waitFor([&] { return t.elapsed() >= ms; }, ms + 1000);
}

struct Figures
{
    std::vector<double> frame;
    std::vector<double> gui;
};

void printSpread(const char* name, const char* what, std::vector<double> ms)
{
    if (ms.empty()) {
        std::printf("%-28s %-6s no frames\n", name, what);
        return;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-28s %-6s median %6.2f ms  min %6.2f  p90 %6.2f  (%zu steps)\n", name, what, ms[ms.size() / 2],
        ms.front(), ms[ms.size() * 9 / 10], ms.size());
}

void report(const char* name, const Figures& f)
{
    printSpread(name, "frame", f.frame);
    printSpread(name, "gui", f.gui);
    std::fflush(stdout);
}

// One key step on control, waiting for its frame; the times of the frame and of the
// request's hand-on, from the key.
struct Step
{
    double frameMs = -1;
    double guiMs = -1;
};

Step keyStep(QWidget* control, bool up, const QByteArray& path, const QByteArray& after)
{
    Step out;
    g_frameAt = -1;
    g_handedOnAt = -1;
    QKeyEvent press(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
    const bool counted = g_pathMode && !path.isEmpty();
    if (counted)
        CALLGRIND_ZERO_STATS;
    const qint64 sent = g_clock.nsecsElapsed();
    QCoreApplication::sendEvent(control, &press);
    const bool handedOn = waitFor([] { return g_handedOnAt >= 0; }, 2000);
    if (counted)
        CALLGRIND_DUMP_STATS_AT(path.constData());
    if (handedOn)
        out.guiMs = double(g_handedOnAt - sent) / 1e6;
    if (!g_pathMode && waitFor([] { return g_frameAt >= 0; }, 2000))
        out.frameMs = double(g_frameAt - sent) / 1e6;
    if (counted) {
        // What is left for the GUI thread once the request is on its way: the repaints.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        CALLGRIND_DUMP_STATS_AT(after.constData());
    }
    return out;
}

// Steps control up and down. Before each step a partner control (another register) is
// stepped, so that the step is never held back behind an earlier change to its own
// register: what is measured is a first change.
Figures stepControl(const char* tag, QWidget* control, QWidget* partner, int steps)
{
    Figures out;
    bool up = true;
    const QByteArray path = QByteArray("path-") + tag;
    const QByteArray after = QByteArray("after-") + tag;
    for (int i = 0; i < steps; ++i) {
        keyStep(partner, up, QByteArray(), QByteArray());
        pause(30);
        const Step s = keyStep(control, up, path, after);
        up = !up;
        if (s.guiMs >= 0)
            out.gui.push_back(s.guiMs);
        if (s.frameMs >= 0)
            out.frame.push_back(s.frameMs);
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
    int arg = 1;
    if (argc > arg && std::strcmp(argv[arg], "--path") == 0) {
        g_pathMode = true;
        ++arg;
    }
    const int steps = argc > arg ? std::max(1, std::atoi(argv[arg])) : 41;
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
    // The window finds the unit on its pseudo-terminal: the serial link, whose write
    // takes 13 ms from the hand-on (a 10 ms sleep and a 3 ms timer).
    qputenv("V9PC_UNIT_ADDRESS", "127.0.0.1");
    // Counting needs no link (under valgrind the link's timings would not hold): the
    // request is handed on to the transport all the same.
    qputenv("V9PC_SERIAL_PORTS", g_pathMode ? QByteArray() : unit.serialPath().toLocal8Bit());
    qputenv("V9PC_UNIT_PORT", g_pathMode ? QByteArray("1") : QByteArray::number(unit.tcpPort()));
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
                if (g_frameAt.compare_exchange_strong(none, g_clock.nsecsElapsed()))
                    QMetaObject::invokeMethod(
                        qApp, [] {}, Qt::QueuedConnection); // wakes the waiting loop
            }
        },
        Qt::DirectConnection);

    AppStartup::DeviceLink link = AppStartup::startDeviceLink();
    // The request passes the GUI thread on its way to the transport: this is where it
    // leaves it for the transport thread (the steps send nothing else but heartbeats, which come from the device
    // thread on a timer and are told apart by their id).
    QObject::connect(
        link.communication->executor(), &CommunicationExecutor::evt_sendPacket, link.communication,
        [heartbeat](void* requestData) {
            auto* request = static_cast<SystemRequest*>(requestData);
            const QByteArray frame(reinterpret_cast<const char*>(request->sendBuffer()), request->sendLength());
            const bool write = frame.size() >= 7 && uint8_t(frame.at(3)) == 0xB7;
            const bool beat
                = write && uint8_t(frame.at(4)) == heartbeat.module && uint8_t(frame.at(5)) == heartbeat.function;
            if (write && !beat && g_handedOnAt < 0)
                g_handedOnAt = g_clock.nsecsElapsed();
        },
        Qt::DirectConnection);
    DR43_MainWindow window(nullptr);
    AppStartup::connectMainWindow(&window, link);
    window.show();
    if (g_pathMode) {
        waitFor([&] { return window.idlePagesReady(); }, 600000);
    } else if (!waitFor([&] { return window.titleBar()->isConnected(); }, 60000)) {
        std::fprintf(stderr, "no link to the simulated unit\n");
        return 1;
    }
    // The read-all is over once the unit has heard nothing but heartbeats for 1.5 s.
    int last = g_pathMode ? g_frames.load() : -1;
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

    report("volume strip (music level)", stepControl("volume", window.volumeSlider(0), window.volumeSlider(1), steps));
    auto* music = static_cast<WidgetMusic*>(window.page(0));
    report("music page (high-pass)", stepControl("music-hpf", music->hpfSlider(), window.volumeSlider(0), steps));

    window.close();
    AppStartup::stopDeviceLink(link);
    return 0;
}
