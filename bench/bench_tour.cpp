#include "CommunicationModule/RequestData.h"
#include "UI/AppStartup.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Model/InputPageRecords.h"
#include "UI/Model/InputPageRules.h"
#include "UI/Model/OutputPageRecord.h"
#include "UI/Model/PageRecords.h"
#include "UI/Model/ChannelLinks.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetCar.h"
#include "UI/WidgetMainValume_2.h"
#include "UI/WidgetRouteInput.h"
#include "UI/WidgetRouteSetting.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/ModeFile.h"
#include "VirtualDeviceModule/RegisterIds.h"
#include "bench/PageBlock.h"
#include "bench/PageSwitch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <valgrind/callgrind.h>

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

// A user's tour of the window, each step measured on its own: the window idles until its
// idle pages are built, then every page is opened (first switch) and opened again (later
// switch), the routing view is shown, every channel's area is opened, and a read-all is
// applied record by record. The resident memory is printed after the idle builds, after
// every page and after every channel.
//
// Each step prints "step <name> <ms>". Under valgrind --tool=callgrind the step's
// instructions are written as a dump of its own named after the step (bench/tour.sh reads
// them); outside valgrind the client requests do nothing.

namespace {

// Names of the page buttons, in navigation order.
const char* const kPageNames[DR43_MainWindow::PageCount]
    = { "music", "mic", "effect", "mainout", "surround", "centre", "sub", "sound", "system", "wireless" };

[[gnu::noinline]] void step(const QByteArray& name, const std::function<void()>& work)
{
    CALLGRIND_ZERO_STATS;
    QElapsedTimer clock;
    clock.start();
    work();
    const double ms = clock.nsecsElapsed() / 1e6;
    CALLGRIND_DUMP_STATS_AT(name.constData());
    std::printf("step %s %.2f\n", name.constData(), ms);
    std::fflush(stdout);
}

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void printMemory(const char* when)
{
    std::printf("memory %s %.1f\n", when, residentMegabytes());
    std::fflush(stdout);
}

// The GUI thread's processor time: what a step costs it, whatever it waits for.
double threadMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A record of the read-all with what it leaves for later: the page's band selection,
// focus tidying and coalesced repaints run within the step. Its time is the GUI
// thread's processor time, as the step waits for that later work.
[[gnu::noinline]] void recordStep(const QByteArray& name, const std::function<void()>& work)
{
    CALLGRIND_ZERO_STATS;
    const double start = threadMs();
    work();
    // Waiting, not spinning: the loop runs only what falls due.
    QEventLoop later;
    QTimer::singleShot(150, &later, &QEventLoop::quit);
    later.exec();
    const double ms = threadMs() - start;
    CALLGRIND_DUMP_STATS_AT(name.constData());
    std::printf("step %s %.2f\n", name.constData(), ms);
    std::fflush(stdout);
}

void settle()
{
    QElapsedTimer idle;
    idle.start();
    while (idle.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

template <typename T> void put(QByteArray& store, int offset, const T& record)
{
    static_assert(std::is_trivially_copyable<T>::value, "a record is plain bytes");
    std::memcpy(store.data() + offset, &record, sizeof record);
}

// A read-all's page records with values other than the window's defaults.
QByteArray changedRecords(const QByteArray& defaults)
{
    QByteArray store = defaults;
    ParamsConfig_Music music {};
    std::memcpy(&music, defaults.constData() + PageRecords::MusicOffset, sizeof music);
    music.nMusicHPF = 44;
    music.nMusicHPFSlope = 1;
    music.nMusicEQ[0] = { 0, 100, 130, 20, 16 };
    put(store, PageRecords::MusicOffset, music);
    ParamsConfig_Mic mic {};
    std::memcpy(&mic, defaults.constData() + PageRecords::MicOffset, sizeof mic);
    mic.nMicFBE = 2;
    mic.nMicLimitLevel = 21;
    mic.nMicAttack = 7;
    mic.nMicRatio = 28;
    mic.nMicHPF = 12;
    put(store, PageRecords::MicOffset, mic);
    ParamsConfig_Echo echo {};
    std::memcpy(&echo, defaults.constData() + PageRecords::EchoOffset, sizeof echo);
    echo.nEchoLevel = 61;
    echo.nEchoDelay = 111;
    echo.nEchoHPF = 40;
    put(store, PageRecords::EchoOffset, echo);
    ParamsConfig_Reverb reverb {};
    std::memcpy(&reverb, defaults.constData() + PageRecords::ReverbOffset, sizeof reverb);
    reverb.nReverbLevel = 25;
    reverb.nReverbTime = 16;
    put(store, PageRecords::ReverbOffset, reverb);
    // Every output page: a delay, a source level, the limiter, a band and, where the
    // page has one, its high-pass.
    using PageRecords::Bank;
    for (int offset : { PageRecords::MainOutOffset, PageRecords::CenterOffset, PageRecords::SubOffset,
             PageRecords::SurroundOffset }) {
        auto* bytes = reinterpret_cast<uint8_t*>(store.data()) + offset;
        OutputPageRecord out = OutputPageRecord::fromBytes(bytes, PageRecords::OutputSize);
        out.setWord(OutputRecord::Delay1, 35);
        for (Bank bank : { Bank::Sing, Bank::Disco }) {
            out.setHalfWord(bank, OutputRecord::MusicLevel, 9);
            out.setHalfWord(bank, OutputRecord::LimitLevel, 12);
            out.setHalfWord(bank, OutputRecord::AttackTime, 5);
            PEQBandWords band = out.band(bank, 2);
            band.nGain = 150;
            band.nFreq = static_cast<uint16_t>(band.nFreq + 6);
            out.setBand(bank, 2, band);
            if (offset != PageRecords::MainOutOffset)
                out.setHalfWord(bank, OutputRecord::Filter, 30);
        }
        std::memcpy(bytes, out.bytes.data(), out.bytes.size());
    }
    return store;
}

// The module blocks of a read-all in the output view: the general record (block 0), then
// the 238-byte record of every output channel, each the channel byte and the record as
// the device layer reports it.
struct ModuleBlocks
{
    QByteArray general;
    QList<QByteArray> channels;
};

constexpr int kModuleRecordSize = ModeFile::OutputRecordSize;

// What the window shows now, as the unit would report it.
ModuleBlocks shownModuleBlocks(DR43_MainWindow& window)
{
    ModuleBlocks blocks;
    QByteArray general(kModuleRecordSize, '\0');
    general[7] = char(window.bottomBar()->carPage()->unit());
    const float volume = window.bottomBar()->mainVolume()->edit()->getValue();
    std::memcpy(general.data() + 8, &volume, sizeof volume);
    general[12] = char(window.bottomBar()->mainVolume()->muteSwitch()->getValue());
    const FreeLink links = FreeLink::ownBits();
    general.replace(36, FreeLink::Size, reinterpret_cast<const char*>(links.bytes.data()), FreeLink::Size);
    blocks.general = QByteArray(1, '\0') + general;
    for (int channel = 1; channel <= ModeFile::OutputChannels; ++channel) {
        QByteArray record = window.channelEqualiserRecord(channel).toBytes();
        window.bottomBar()->readChannel(channel, reinterpret_cast<uint8_t*>(record.data()));
        QByteArray row(ModeFile::RouteRowSize, '\0');
        window.routeSetting()->readChannel(channel, reinterpret_cast<uint8_t*>(row.data()));
        blocks.channels << QByteArray(1, char(channel)) + row + record;
    }
    return blocks;
}

// The same blocks from a unit with other values: links, delay unit and master level;
// per channel the route row, gain, phase, seat delay, both crossover points and three bands.
ModuleBlocks changedModuleBlocks(const ModuleBlocks& shown)
{
    ModuleBlocks blocks = shown;
    QByteArray& general = blocks.general;
    general[1 + 7] = char(shown.general[1 + 7] == 1 ? 2 : 1);
    const float volume = -6.5f;
    std::memcpy(general.data() + 1 + 8, &volume, sizeof volume);
    FreeLink links = FreeLink::ownBits();
    links.setMask(1, 0x0003); // 2 follows 1
    links.setMask(5, 0x0030); // 6 follows 5
    general.replace(1 + 36, FreeLink::Size, reinterpret_cast<const char*>(links.bytes.data()), FreeLink::Size);
    for (QByteArray& block : blocks.channels) {
        const int channel = block[0];
        QByteArray row(ModeFile::RouteRowSize, char(3)); // as the routes row
        ModeFile::ChannelRecord r = ModeFile::ChannelRecord::fromBytes(block.mid(1 + ModeFile::RouteRowSize));
        r.gain = -3.0f - 0.5f * float(channel);
        r.phase = uint8_t(r.phase ? 0 : 1);
        r.delay = 1.0f + 0.25f * float(channel);
        r.highPassFrequency = 60.0f + float(channel);
        r.highPassSlope = uint8_t(r.highPassSlope == 2 ? 3 : 2);
        r.lowPassFrequency = 12000.0f - 100.0f * float(channel);
        for (int band : { 2, 9, 20 }) {
            ModeFile::Band& b = r.bands[size_t(band)];
            b.gain = uint8_t(b.gain + 25);
            b.q = uint8_t(b.q + 4);
            b.frequency = b.frequency * 1.12f;
        }
        block = QByteArray(1, char(channel)) + ModeFile::outputRecord(row, r);
    }
    return blocks;
}

RequestData* moduleReport(const QByteArray& block)
{
    auto* d = new RequestData;
    d->id = RegisterId::ModuleBlock;
    d->function = 0;
    d->setBytes(0, reinterpret_cast<const uint8_t*>(block.constData()), block.size());
    d->payloadLength = block.size();
    return d;
}

void applyModuleBlocks(DR43_MainWindow& window, const ModuleBlocks& modules, const QByteArray& tag)
{
    // As the device layer reports them, general record first.
    recordStep("readall-" + tag + "-general", [&] {
        window.on_updateUi(moduleReport(modules.general));
        QCoreApplication::processEvents();
    });
    for (const QByteArray& block : modules.channels)
        recordStep("readall-" + tag + "-channel-" + QByteArray::number(int(block[0])), [&] {
            window.on_updateUi(moduleReport(block));
            QCoreApplication::processEvents();
        });
}

// Every record of a read-all, one step each: the input and output page records, the
// module blocks (general record and channel records), the route rows.
void applyReadAll(DR43_MainWindow& window, const QByteArray& store, const ModuleBlocks& modules, const char* tag)
{
    using namespace PageRecords;
    const auto* s = reinterpret_cast<const uint8_t*>(store.constData());
    struct Block
    {
        int block;
        int offset;
        int size;
        const char* name;
    };
    const Block blocks[] = { { 0, MusicOffset, MusicSize, "music" }, { 1, MicOffset, MicSize, "mic" },
        { 3, EchoOffset, EchoSize, "echo" }, { 4, ReverbOffset, ReverbSize, "reverb" },
        { 5, MainOutOffset, OutputSize, "mainout" }, { 6, CenterOffset, OutputSize, "centre" },
        { 7, SubOffset, OutputSize, "sub" }, { 8, SurroundOffset, OutputSize, "surround" } };
    for (const Block& b : blocks)
        recordStep(QByteArray("readall-") + tag + "-" + b.name, [&] {
            window.on_updateUi(pageBlock(b.block, s + b.offset, b.size));
            QCoreApplication::processEvents();
        });
    applyModuleBlocks(window, modules, tag);
    // Not part of a read-all: the route rows come in the channel records above. Rows
    // 1..12 here are those the channel records just gave.
    uint8_t row[InputRules::RouteRowBytes];
    // The rows as the records: changed, the same again, back to the window's defaults.
    std::memset(row, std::strcmp(tag, "back") == 0 ? 100 : 3, sizeof row);
    recordStep(QByteArray("readall-") + tag + "-routes", [&] {
        for (int channel = 1; channel <= InputRules::RouteRows; ++channel)
            window.routeSetting()->routeInput()->set_Route_Data(channel, row);
        QCoreApplication::processEvents();
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("V9PC_SERIAL_PORTS"))
        qputenv("V9PC_SERIAL_PORTS", "");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QFile::remove(QStringLiteral("./config.bin"));

    AppStartup::prepareProcess();
    QApplication app(argc, argv);
    AppStartup::prepareApplication();

    DR43_MainWindow window(nullptr);
    QObject::connect(&window, &DR43_MainWindow::evt_dataChanged, [](RequestData* d) { delete d; });
    PageSwitch::showWindow(window, true);
    std::printf("widgets %d\n", int(QApplication::allWidgets().size()));
    printMemory("after-idle-builds");

    // Music is on show at start; every other page, then back to music.
    for (int i : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 0 }) {
        step(QByteArray("first-switch-") + kPageNames[i], [&] { PageSwitch::switchTo(window, i); });
        settle();
    }
    for (int i : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 0 }) {
        step(QByteArray("later-switch-") + kPageNames[i], [&] { PageSwitch::switchTo(window, i); });
        settle();
    }
    auto showRouting = [&](bool on) {
        window.on_routeSwitch(on);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
    };
    step("first-switch-routing", [&] { showRouting(true); });
    settle();
    showRouting(false);
    settle();
    step("later-switch-routing", [&] { showRouting(true); });
    showRouting(false);
    settle();
    printMemory("after-every-page");

    for (int channel = 2; channel <= DR43_MainWindow::ChannelCount; ++channel) {
        step("first-channel-" + QByteArray::number(channel), [&] {
            window.on_channelChecked(channel);
            QCoreApplication::processEvents();
            window.repaint();
        });
        settle();
    }
    for (int channel : { 1, 2, 9, 17 }) {
        step("later-channel-" + QByteArray::number(channel), [&] {
            window.on_channelChecked(channel);
            QCoreApplication::processEvents();
            window.repaint();
        });
        settle();
    }
    std::printf("widgets %d\n", int(QApplication::allWidgets().size()));
    printMemory("after-every-channel");

    // What the tour left for later runs before the read-all.
    for (int i = 0; i < 5; ++i)
        settle();
    window.m_SaveModeFile_Init();
    const QByteArray defaults(reinterpret_cast<const char*>(g_pageRecords.bytes), PageRecords::Size);
    const QByteArray changed = changedRecords(defaults);
    auto printAreas = [&] {
        int areas = 0;
        int editors = 0;
        for (int channel = 1; channel <= DR43_MainWindow::ChannelCount; ++channel)
            if (WidgetTop_2* top = window.channelTop(channel)) {
                ++areas;
                editors += top->editorsBuilt() ? 1 : 0;
            }
        std::printf("channel-areas %d with-editors %d\n", areas, editors);
    };
    printAreas();
    const ModuleBlocks shownModules = shownModuleBlocks(window);
    const ModuleBlocks changedModules = changedModuleBlocks(shownModules);
    applyReadAll(window, changed, changedModules, "changed");
    applyReadAll(window, changed, changedModules, "same");
    applyReadAll(window, defaults, shownModules, "back");

    // A session whose user has had every channel's editors out (a band or crossover
    // touched): the channel records again, every area with its editors.
    for (int channel = 1; channel <= DR43_MainWindow::ChannelCount; ++channel)
        if (WidgetTop_2* top = window.channelTop(channel))
            top->ensureEditors();
    for (int i = 0; i < 5; ++i)
        settle();
    printAreas();
    applyModuleBlocks(window, changedModules, "editors-changed");
    applyModuleBlocks(window, changedModules, "editors-same");
    applyModuleBlocks(window, shownModules, "editors-back");
    return 0;
}
