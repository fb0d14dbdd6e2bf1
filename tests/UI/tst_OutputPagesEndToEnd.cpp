/*
 * Runs the window against a SimUnit reached through a serial path, with the link settings taken
 * from the environment. The unit holds encoded output records in blocks 6, 7 and 8 and a music
 * record in block 0, all under register 636's module and function. After startDeviceLink and
 * connectMainWindow, the window connects and reads all blocks into the pages. Moving sliders must
 * then put exact write frames into the unit's received list, first under the Sing ids and, after
 * the Disco button, under the Disco ids. The environment is set only after the unit starts,
 * because its serial path is known only then.
 */
#include "MainWindowTestSupport.h"
#include "OutputPageTestSupport.h"

#include "CommunicationModule/SystemRequest.h"
#include "UI/AppStartup.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Model/InputPageRecords.h"
#include "UI/Model/MainWindowState.h"
#include "UI/WidgetCenter.h"
#include "UI/WidgetSub.h"
#include "UI/WidgetSurround.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/LineEditHlFreq.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "VirtualDeviceModule/RegisterTable.h"
#include "support/ScopedEnv.h"
#include "support/SimUnit.h"

#include <QTest>

#include <memory>
#include <optional>

using namespace OutputRules;

// The surround, centre and subwoofer pages against the simulated unit: the read-all
// after the link comes up fills them from the unit's page records, and a change on a
// page reaches the unit as its write frame, under the Sing id and, after the switch to
// Disco, under the Disco id.
class tst_OutputPagesEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void readAllFillsThePagesAndChangesReachTheUnit();

private:
    bool unitReceived(int id, const QByteArray& value) const;
    static QByteArray word(int v);

    SimUnit m_unit;
    AppStartup::DeviceLink m_link;
    std::unique_ptr<DR43_MainWindow> m_window;
    std::optional<ScopedEnv> m_unitAddress;
    std::optional<ScopedEnv> m_ports;
    std::optional<ScopedEnv> m_unitPort;
};

// Two bytes, low byte first: word(300) is 0x2C 0x01 and word(42) is 0x2A 0x00.
QByteArray tst_OutputPagesEndToEnd::word(int v)
{
    QByteArray b;
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    return b;
}

// Rebuilds the whole frame for the id's module and function and searches every frame the unit got,
// so the address and the value bytes must both match.
bool tst_OutputPagesEndToEnd::unitReceived(int id, const QByteArray& value) const
{
    const RegisterTable::Address a = RegisterTable::address(id);
    const QByteArray frame = SimUnit::makeFrame(0xB7, a.module, a.function, value);
    for (const SimUnit::Received& r : m_unit.received())
        if (r.bytes == frame)
            return true;
    return false;
}

void tst_OutputPagesEndToEnd::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
    // Registered so that SystemRequest* can travel through queued connections.
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
    g_isDiscoMode = false;
    QVERIFY(m_unit.start());
    m_unitAddress.emplace("V9PC_UNIT_ADDRESS", "127.0.0.1");
    m_ports.emplace("V9PC_SERIAL_PORTS", m_unit.serialPath().toLocal8Bit());
    m_unitPort.emplace("V9PC_UNIT_PORT", "1"); // nothing listens there
}

void tst_OutputPagesEndToEnd::cleanupTestCase()
{
    // The window is closed while the link still runs; the link stops before the window is
    // destroyed, and the unit stops last.
    if (m_window)
        m_window->close();
    AppStartup::stopDeviceLink(m_link);
    m_window.reset();
    m_unit.stop();
}

void tst_OutputPagesEndToEnd::readAllFillsThePagesAndChangesReachTheUnit()
{
    // The unit's page records: centre (block 6), subwoofer (7), surround (8).
    OutputRecord::Record centre;
    centre.delay[0] = 125;
    centre.sing = OutputPageTest::sampleBank(2);
    centre.sing.filter = { 40, 1, 0, 0 };
    centre.disco = OutputPageTest::sampleBank(7);
    OutputRecord::Record sub;
    sub.mute[0] = 1;
    sub.sing = OutputPageTest::sampleBank(4);
    sub.sing.level[2] = sub.sing.level[3] = 0;
    // Low-pass 120 must show on the subwoofer page after read-all, and Disco's 110 after the
    // switch.
    sub.sing.filter = { 20, 3, 120, 1 };
    // qIndex 9 shows as 900 on the high-pass Q slider.
    sub.sing.qIndex = { 9, 0 };
    sub.disco = OutputPageTest::sampleBank(5);
    sub.disco.filter = { 30, 4, 110, 0 };
    OutputRecord::Record surround;
    // Output 1's 301 must read 30.1ms, so delays count in 0.1 ms steps; 12.3 on a slider is
    // likewise written as 123.
    surround.delay = { 300, 301 };
    surround.sing = OutputPageTest::sampleBank(6);
    surround.sing.filter[0] = 84;
    surround.disco = OutputPageTest::sampleBank(1);
    // Every record sits under register 636's address and is told apart by its block number.
    const RegisterTable::Address modeData = RegisterTable::address(636);
    const OutputRecord::Bytes centreBytes = OutputRecord::encode(centre);
    const OutputRecord::Bytes subBytes = OutputRecord::encode(sub);
    const OutputRecord::Bytes surroundBytes = OutputRecord::encode(surround);
    m_unit.setBlock(modeData.module, modeData.function, 6,
        QByteArray(reinterpret_cast<const char*>(centreBytes.data()), int(centreBytes.size())));
    m_unit.setBlock(modeData.module, modeData.function, 7,
        QByteArray(reinterpret_cast<const char*>(subBytes.data()), int(subBytes.size())));
    m_unit.setBlock(modeData.module, modeData.function, 8,
        QByteArray(reinterpret_cast<const char*>(surroundBytes.data()), int(surroundBytes.size())));
    // The music record carries the work mode: Manual, Sing, so the bank buttons answer.
    ParamsConfig_Music musicRecord {};
    // Brace initialisation zeroes every other field, so only the mode flag is set.
    musicRecord.Mode_Auto_Manual = 1;
    m_unit.setBlock(modeData.module, modeData.function, 0,
        QByteArray(reinterpret_cast<const char*>(&musicRecord), int(sizeof musicRecord)));

    m_link = AppStartup::startDeviceLink();
    QVERIFY(m_link.communication);
    // Built after the link is up so connectMainWindow can wire it to a running link.
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    AppStartup::connectMainWindow(m_window.get(), m_link);
    m_window->show();
    // The page indexes 5, 6 and 4 differ from the unit's block numbers 6, 7 and 8.
    auto* centrePage = qobject_cast<WidgetCenter*>(m_window->page(5));
    auto* subPage = qobject_cast<WidgetSub*>(m_window->page(6));
    auto* surroundPage = qobject_cast<WidgetSurround*>(m_window->page(4));
    QVERIFY(centrePage && subPage && surroundPage);

    // The scan starts 2.5 s after construction; read-all follows the link.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 30000);
    // Each wait ends at the first match, so the 30 s limits only bound a slow scan.
    QTRY_COMPARE_WITH_TIMEOUT(surroundPage->delayEdit(1)->text(), QStringLiteral("30.1ms"), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(
        centrePage->levelEdit(OutputPage::Reverb)->text(), levelText(centre.sing.level[3]), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(int(subPage->filterEdit(WidgetSub::LowPass)->getValue()), 120, 30000);
    QCOMPARE(centrePage->slopeList()->currentIndex(), 1);
    QCOMPARE(int(centrePage->highPassEdit()->getValue()), 40);
    QCOMPARE(subPage->muteButton()->getValue(), 1);
    QCOMPARE(subPage->qSlider(WidgetSub::HighPass)->value(), 900);
    QCOMPARE(int(surroundPage->highPassEdit()->getValue()), 84);

    // Sing: the centre's music level, the subwoofer's high-pass Q, the surround's delay.
    OutputPageTest::moveSlider(centrePage->levelSlider(OutputPage::Music), 42.0f);
    OutputPageTest::moveSlider(subPage->qSlider(WidgetSub::HighPass), 23.0f);
    OutputPageTest::moveSlider(surroundPage->delaySlider(0), 12.3f);
    // The centre's music level 42 arrives under 290, the subwoofer's high-pass Q 23 under 506, and
    // the surround delay 12.3 as 123 under 508.
    QTRY_VERIFY_WITH_TIMEOUT(unitReceived(290, word(42)), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(unitReceived(506, word(23)), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(unitReceived(508, word(123)), 10000);

    // Disco: the switch is written, the pages show the Disco bank and write its ids.
    m_window->modeButton(3)->click();
    QVERIFY(g_isDiscoMode);
    QTRY_VERIFY_WITH_TIMEOUT(unitReceived(1, word(1)), 10000);
    QCOMPARE(centrePage->levelEdit(OutputPage::Music)->text(), levelText(centre.disco.level[0]));
    QCOMPARE(int(subPage->filterEdit(WidgetSub::LowPass)->getValue()), 110);
    OutputPageTest::moveSlider(centrePage->levelSlider(OutputPage::Music), 43.0f);
    OutputPageTest::moveSlider(subPage->qSlider(WidgetSub::HighPass), 10.0f);
    OutputPageTest::moveSlider(surroundPage->delaySlider(0), 4.0f);
    subPage->typeList(WidgetSub::LowPass)->setCurrentIndex(2);
    // In Disco the centre level goes out under 344 (290 + 54) and the subwoofer Q under 452 (506 -
    // 54), while the delay keeps id 508 with 4.0 sent as 40; low-pass type index 2 goes out under
    // 470.
    QTRY_VERIFY_WITH_TIMEOUT(unitReceived(344, word(43)), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(unitReceived(452, word(10)), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(unitReceived(508, word(40)), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(unitReceived(470, word(2)), 10000);
    // The unit's registers hold the last values.
    const RegisterTable::Address music = RegisterTable::address(344);
    QCOMPARE(m_unit.registerValue(music.module, music.function), word(43));
}

QTEST_MAIN(tst_OutputPagesEndToEnd)
#include "tst_OutputPagesEndToEnd.moc"
