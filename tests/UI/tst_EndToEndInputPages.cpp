/*
 * Starts the program's own device link and main window against a simulated unit on a
 * pseudo-terminal, after seeding the unit with music, microphone, echo and reverb records and a
 * port register. All setup happens once in initTestCase, so both tests share one running window
 * and link, and cleanupTestCase stops them and the unit. readAllFillsThePages waits for the
 * connection and the read-all, then checks how each page scales and shows the seeded values.
 * pageChangesReachTheUnit moves page controls and checks both the unit's registers and the exact
 * write frames found by lastWriteTo.
 */
#include "MainWindowTestSupport.h"

#include "CommunicationModule/SystemRequest.h"
#include "UI/AppStartup.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Model/InputPageRecords.h"
#include "UI/WidgetEffect.h"
#include "UI/WidgetMic.h"
#include "UI/WidgetMusic.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/mSlider.h"
#include "VirtualDeviceModule/RegisterTable.h"
#include "support/ScopedEnv.h"
#include "support/SimUnit.h"

#include <QTest>

#include <memory>
#include <optional>

// The real start-up path against the simulated unit on a pseudo-terminal: the unit's
// music, microphone, echo and reverb records reach the pages by read-all, and a change
// on a page reaches the unit as its frame.
class tst_EndToEndInputPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void readAllFillsThePages();
    void pageChangesReachTheUnit();

private:
    // Copies the record's raw in-memory bytes, padding included, so the unit receives the struct's
    // own layout.
    template <typename T>
    static QByteArray bytesOf(const T& record)
    {
        return QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
    }
    // The last write frame the unit received for a parameter.
    QByteArray lastWriteTo(int id) const;

    SimUnit m_unit;
    AppStartup::DeviceLink m_link;
    std::unique_ptr<DR43_MainWindow> m_window;
    // The {} zero-fills every field that initTestCase does not set.
    ParamsConfig_Music m_music {};
    ParamsConfig_Mic m_mic {};
    ParamsConfig_Echo m_echo {};
    ParamsConfig_Reverb m_reverb {};
    // Each ScopedEnv holds an environment variable for as long as the optional keeps it.
    std::optional<ScopedEnv> m_unitAddress;
    std::optional<ScopedEnv> m_ports;
    std::optional<ScopedEnv> m_unitPort;
};

QByteArray tst_EndToEndInputPages::lastWriteTo(int id) const
{
    const RegisterTable::Address a = RegisterTable::address(id);
    QByteArray last;
    // Scans every frame the unit received over serial, oldest first, and keeps the last one with
    // 0xB7 in byte 3 and the id's module and function in bytes 4 and 5.
    for (const SimUnit::Received& r : m_unit.received())
        if (!r.viaTcp && r.bytes.size() >= 7 && uint8_t(r.bytes.at(3)) == 0xB7 && uint8_t(r.bytes.at(4)) == a.module
            && uint8_t(r.bytes.at(5)) == a.function)
            last = r.bytes;
    // Empty if no such frame arrived.
    return last;
}

void tst_EndToEndInputPages::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
    QVERIFY(m_unit.start());
    m_unitAddress.emplace("V9PC_UNIT_ADDRESS", "127.0.0.1");
    // Only the simulator's path is offered for the port scan, and the unit's TCP port points where
    // nothing answers, so only the pseudo-terminal can answer.
    m_ports.emplace("V9PC_SERIAL_PORTS", m_unit.serialPath().toLocal8Bit());
    m_unitPort.emplace("V9PC_UNIT_PORT", "1"); // nothing listens there

    // Seeded values and how they are checked: HPF 44 appears as slider 4400, reverb time 16 as
    // slider 1600 and "1000ms", mic ratio 28 as "13.0", limit level 21 as "-13dBu", echo delay 111
    // as "222ms" and right delay 70 as "20%".
    m_music.nMusicHPF = 44;
    m_music.nMusicHPFSlope = 1;
    m_music.nMusicPEQPass = 1;
    m_music.nMusicEQ[0] = { 0, 100, 130, 20, 16 };
    m_mic.nMicFBE = 2;
    m_mic.nMicLimitLevel = 21;
    m_mic.nMicAttack = 7;
    m_mic.nMicRelease = 3;
    m_mic.nMicRatio = 28;
    m_mic.nMicHPF = 12;
    m_echo.nEchoLevelPhase = 0;
    m_echo.nEchoLevel = 61;
    m_echo.nDirectLevelPhase = 1;
    m_echo.nDirectLevel = 80;
    m_echo.nEchoDelay = 111;
    m_echo.nEchoRepeat = 33;
    m_echo.nRightDelay = 70;
    m_echo.nEchoHPF = 40;
    m_echo.nEchoLPF = 340;
    m_reverb.nReverbLevelPhase = 1;
    m_reverb.nReverbLevel = 25;
    m_reverb.nReverbTime = 16;
    m_reverb.nReverbHPF = 50;
    m_reverb.nReverbLPF = 300;
    const RegisterTable::Address a = RegisterTable::address(636);
    // The address of id 636 holds indexed blocks: 0 music, 1 microphone, 3 echo and 4 reverb.
    // Block 2 is left unseeded.
    m_unit.setBlock(a.module, a.function, 0, bytesOf(m_music));
    m_unit.setBlock(a.module, a.function, 1, bytesOf(m_mic));
    m_unit.setBlock(a.module, a.function, 3, bytesOf(m_echo));
    m_unit.setBlock(a.module, a.function, 4, bytesOf(m_reverb));
    const RegisterTable::Address port = RegisterTable::address(639);
    // Id 639 holds 2 in little-endian form, which the music page shows as its current port.
    m_unit.setRegister(port.module, port.function, QByteArray::fromHex("0200"));

    m_link = AppStartup::startDeviceLink();
    QVERIFY(m_link.communication);
    // The link is started first and the window is wired to it after construction, as the program's
    // start-up path does.
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    AppStartup::connectMainWindow(m_window.get(), m_link);
    m_window->show();
}

void tst_EndToEndInputPages::cleanupTestCase()
{
    if (m_window)
        m_window->close();
    AppStartup::stopDeviceLink(m_link);
    m_window.reset();
    m_unit.stop();
}

void tst_EndToEndInputPages::readAllFillsThePages()
{
    // The port scan and connect can be slow, so the test allows up to 60 s.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 60000);
    auto* music = static_cast<WidgetMusic*>(m_window->page(0));
    auto* mic = static_cast<WidgetMic*>(m_window->page(1));
    auto* effect = static_cast<WidgetEffect*>(m_window->page(2));
    // The first poll waits for the read-all; the plain comparisons after it rely on the same
    // read-all having landed.
    QTRY_COMPARE_WITH_TIMEOUT(music->hpfSlider()->value(), 4400, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(effect->slider(WidgetEffect::ReverbTime)->value(), 1600, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(music->currentPort(), 2, 20000);
    QCOMPARE(music->slopeCombo()->currentIndex(), 1);
    QCOMPARE(mic->fbeCombo()->currentIndex(), 2);
    QCOMPARE(mic->ratioReadout()->text(), QStringLiteral("13.0"));
    QCOMPARE(mic->levelReadout()->text(), QStringLiteral("-13dBu"));
    QCOMPARE(effect->box(WidgetEffect::EchoLevel)->text(), QStringLiteral("61%"));
    QCOMPARE(effect->box(WidgetEffect::RightDelay)->text(), QStringLiteral("20%"));
    QCOMPARE(effect->box(WidgetEffect::EchoDelay)->text(), QStringLiteral("222ms"));
    QCOMPARE(effect->phaseSwitch(0)->getValue(), 0);
    QCOMPARE(effect->box(WidgetEffect::ReverbTime)->text(), QStringLiteral("1000ms"));
    // The pages hand back what the unit holds.
    QCOMPARE(mic->get_Mic_Data().nMicAttack, m_mic.nMicAttack);
    QCOMPARE(effect->get_Echo_Data().nEchoLPF, m_echo.nEchoLPF);
    QCOMPARE(effect->get_Rverb_Data().nReverbHPF, m_reverb.nReverbHPF);
}

void tst_EndToEndInputPages::pageChangesReachTheUnit()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 60000);
    auto* mic = static_cast<WidgetMic*>(m_window->page(1));
    auto* effect = static_cast<WidgetEffect*>(m_window->page(2));
    // Ratio 40 must reach register 47 as 28 00, in a frame identical to one built by makeFrame
    // with command 0xB7.
    mic->ratioSlider()->setValue(40);
    const RegisterTable::Address ratio = RegisterTable::address(47);
    QTRY_COMPARE_WITH_TIMEOUT(m_unit.registerValue(ratio.module, ratio.function), QByteArray::fromHex("2800"), 10000);
    QByteArray frame = lastWriteTo(47);
    QCOMPARE(frame, SimUnit::makeFrame(0xB7, ratio.module, ratio.function, QByteArray::fromHex("2800")));

    effect->phaseSwitch(2)->click();
    const RegisterTable::Address phase = RegisterTable::address(152);
    // The test polls the logged frame rather than the register, then confirms that the register
    // also reads 0.
    QTRY_COMPARE_WITH_TIMEOUT(lastWriteTo(152), SimUnit::makeFrame(0xB7, phase.module, phase.function, QByteArray::fromHex("0000")), 10000);
    QCOMPARE(m_unit.registerValue(phase.module, phase.function), QByteArray::fromHex("0000"));
}

QTEST_MAIN(tst_EndToEndInputPages)
#include "tst_EndToEndInputPages.moc"
