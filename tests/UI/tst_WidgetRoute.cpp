/*
 * Checks the routing page: gains typed into the route grid and the rows they send, rows reported
 * by the unit and how they show, the voice source's focus lists, and the reset dialog's commands.
 * init sets g_delayParams.inputSourceMode before building the page. It then shows and activates
 * the page, so typed keys reach its edits, and attaches a Recorder. cleanup resets g_isInputView
 * and destroys the recorder before the page. g_routeTable is the shared table the page writes rows
 * into, and several tests read it directly.
 */
#include "InputPagesTestSupport.h"

#include "UI/Kit/Dialog.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Model/MainWindowState.h"
#include "UI/WidgetRouteInput.h"
#include "UI/WidgetRouteSetting.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButton.h"
#include "VirtualDeviceModule/DeviceFlags.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <memory>

using inputtest::Recorder;

// The routing page: rows written from the cells, rows shown from the unit, the voice
// source's focus groups and the reset commands.
class tst_WidgetRoute : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstGainChange();
    void shownBytes_data();
    void shownBytes();
    void typedGains_data();
    void typedGains();
    void unsentRowsAndUntouchedBytes();
    void reportedChannels();
    void voiceSource();
    void resetCommands_data();
    void resetCommands();
    void retranslate();
    void backgroundSetWhenFirstNeeded();

private:
    // Focuses cell (row, column), replaces its whole text with text and commits it with Return, as
    // a user would.
    void typeGain(int row, int column, const QByteArray& text);
    // Clicks the dialog button with this text once the reset dialog is up.
    void answerResetDialog(const QString& buttonText);

    std::unique_ptr<WidgetRouteSetting> m_page;
    std::unique_ptr<Recorder> m_rec;
};

void tst_WidgetRoute::initTestCase()
{
    inputtest::loadSkin();
}

void tst_WidgetRoute::init()
{
    // Set before construction, so the page is built under this mode.
    g_delayParams.inputSourceMode = 2;
    m_page = std::make_unique<WidgetRouteSetting>(nullptr);
    m_rec = std::make_unique<Recorder>(m_page.get());
    m_page->show();
    QApplication::setActiveWindow(m_page.get());
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
}

void tst_WidgetRoute::cleanup()
{
    g_isInputView = false;
    m_rec.reset();
    m_page.reset();
}

void tst_WidgetRoute::typeGain(int row, int column, const QByteArray& text)
{
    LineEditNum* edit = m_page->routeInput()->item(row, column)->edit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
    QTest::keyClick(edit, Qt::Key_Return);
}

void tst_WidgetRoute::firstGainChange()
{
    // Typing 50 into row 0, column 0 sends one write of kind 29, id 50, command 0xB7, carrying the
    // full 28-byte row.
    typeGain(0, 0, "50");
    QCOMPARE(m_rec->sent.size(), 1);
    const inputtest::Sent& s = m_rec->sent.at(0);
    QCOMPARE(s.kind, 29);
    QCOMPARE(s.id, 50);
    QCOMPARE(s.command, 0xB7);
    // Untouched bytes read 0x64 (100), and the typed cell holds 0x32 (50).
    QByteArray expected(28, char(0x64));
    expected[0] = char(0x32);
    QCOMPARE(s.bytes, expected);
}

void tst_WidgetRoute::shownBytes_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("column");
    QTest::addColumn<float>("shown");
    QTest::addColumn<bool>("enabled");
    // Bit 7 is the on flag and the low seven bits the gain: 0xA5 shows 37 enabled, 0x25 shows 37
    // disabled, 0x80 shows 0 enabled. With 0xE4 (on, 100), columns 14 and 15 stay disabled, while
    // column 16 follows the flag.
    QTest::newRow("0xA5 on, 37") << 0xA5 << 0 << 37.0f << true;
    QTest::newRow("0x25 off, 37") << 0x25 << 0 << 37.0f << false;
    QTest::newRow("0x80 on, 0") << 0x80 << 3 << 0.0f << true;
    QTest::newRow("COAX-L on stays disabled") << 0xE4 << 14 << 100.0f << false;
    QTest::newRow("COAX-R on stays disabled") << 0xE4 << 15 << 100.0f << false;
    QTest::newRow("USB-L on") << 0xE4 << 16 << 100.0f << true;
}

void tst_WidgetRoute::shownBytes()
{
    QFETCH(int, byte);
    QFETCH(int, column);
    QFETCH(float, shown);
    QFETCH(bool, enabled);
    uint8_t row[28];
    std::memset(row, byte, sizeof row);
    // Channel 4 fills row 3, because channels count from 1.
    m_page->routeInput()->set_Route_Data(4, row);
    WidgetRouteInputItem* cell = m_page->routeInput()->item(3, column);
    QCOMPARE(cell->edit()->getValue(), shown);
    QCOMPARE(cell->edit()->isEnabled(), enabled);
    QVERIFY(m_rec->sent.isEmpty());
}

void tst_WidgetRoute::typedGains_data()
{
    QTest::addColumn<int>("reported"); // -1: no report
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<int>("stored");
    // A typed gain keeps the on bit last reported for the cell: 100 after 0xA5 is stored as 0xE4,
    // and 7 after 0x80 as 0x87. With no report, 100 stays 0x64.
    QTest::newRow("100 with bit 7 set") << 0xA5 << QByteArray("100") << 0xE4;
    QTest::newRow("100 before any report") << -1 << QByteArray("100") << 0x64;
    QTest::newRow("7 with bit 7 set") << 0x80 << QByteArray("7") << 0x87;
}

void tst_WidgetRoute::typedGains()
{
    QFETCH(int, reported);
    QFETCH(QByteArray, typed);
    QFETCH(int, stored);
    if (reported >= 0) {
        uint8_t row[28];
        std::memset(row, reported, sizeof row);
        m_page->routeInput()->set_Route_Data(1, row);
    }
    // Change it first to something else, so the typed value is a change.
    typeGain(0, 1, "55");
    m_rec->clear();
    typeGain(0, 1, typed);
    // The shared table and the sent row both carry the new byte at column 1.
    QCOMPARE(int(g_routeTable[0][1]), stored);
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(int(uint8_t(m_rec->sent.at(0).bytes.at(1))), stored);
}

void tst_WidgetRoute::unsentRowsAndUntouchedBytes()
{
    uint8_t row[28];
    // Each byte has bit 7 set and its own index in the low bits, so any byte moved or rewritten by
    // mistake shows up.
    for (int i = 0; i < 28; ++i)
        row[i] = static_cast<uint8_t>(0x80 | i);
    m_page->routeInput()->set_Route_Data(3, row);
    typeGain(2, 7, "8"); // Low-2 of CH3
    QCOMPARE(m_rec->sent.size(), 1);
    // Row 2, which is channel 3, goes out as id 130.
    QCOMPARE(m_rec->sent.at(0).id, 130);
    QByteArray expected(reinterpret_cast<const char*>(row), 28);
    // Column 7 lands at byte 9, and 8 with the on bit kept becomes 0x88. Every other byte goes out
    // exactly as reported.
    expected[9] = char(0x88);
    QCOMPARE(m_rec->sent.at(0).bytes, expected);

    // CH13 .. CH17: the table changes, nothing is sent.
    m_rec->clear();
    // Rows 12 and 16 hold channels 13 and 17, and column 17 lands at byte 25 of the table row.
    typeGain(12, 0, "11");
    typeGain(16, 17, "12");
    QVERIFY(m_rec->sent.isEmpty());
    QCOMPARE(int(g_routeTable[12][0]), 11);
    QCOMPARE(int(g_routeTable[16][25]), 12);
}

void tst_WidgetRoute::reportedChannels()
{
    uint8_t before[17][28];
    // A snapshot of the whole table shows that channels 0, 18 and -1 change none of it.
    std::memcpy(before, g_routeTable, sizeof before);
    uint8_t row[28];
    std::memset(row, 0x91, sizeof row);
    for (int channel : { 0, 18, -1 })
        m_page->routeInput()->set_Route_Data(channel, row);
    QCOMPARE(std::memcmp(before, g_routeTable, sizeof before), 0);
    // 17 is the last channel that is taken. It fills row 16, and 0x91 shows as 17, its low seven
    // bits.
    m_page->routeInput()->set_Route_Data(17, row);
    QCOMPARE(int(g_routeTable[16][0]), 0x91);
    QCOMPARE(m_page->routeInput()->item(16, 0)->edit()->getValue(), 17.0f);
    QVERIFY(m_rec->sent.isEmpty());
}

void tst_WidgetRoute::voiceSource()
{
    WidgetRouteInput* input = m_page->routeInput();
    // List A holds 306 edits and list B 170. Switching to the default group puts focus on list A's
    // first edit.
    QCOMPARE(input->focusListA().size(), 306);
    QCOMPARE(input->focusListB().size(), 170);
    UIFocusGroups* ui = UIFocusGroups::getInstance();
    ui->switchFocusGroup(UIFocusGroups::DefaultFocusGroupId);
    QCOMPARE(QApplication::focusWidget(), input->focusListA().first());

    // With inputSourceMode 0 or 3, source 1 keeps variant 0. With mode 1 it switches to variant 1
    // and re-enables a cell that was disabled.
    for (int priority : { 0, 3 }) {
        g_delayParams.inputSourceMode = priority;
        input->setVoiceSource(1);
        QCOMPARE(input->focusVariant(), 0);
    }
    g_delayParams.inputSourceMode = 1;
    input->item(0, 0)->setEnabled(false);
    input->setVoiceSource(1);
    QCOMPARE(input->focusVariant(), 1);
    QVERIFY(input->item(0, 0)->isEnabled());
    // The default group now holds the BT-L .. USB-R edits: focus walks them.
    ui->switchFocusGroup(UIFocusGroups::DefaultFocusGroupId);
    QCOMPARE(QApplication::focusWidget(), input->focusListB().first());
    input->setVoiceSource(1);
    QCOMPARE(input->focusVariant(), 1);
    // Source 5 gives variant 2 and source 0 returns to variant 0. Repeating source 1 leaves
    // variant 1 as it was.
    input->setVoiceSource(5);
    QCOMPARE(input->focusVariant(), 2);
    input->setVoiceSource(0);
    QCOMPARE(input->focusVariant(), 0);
}

void tst_WidgetRoute::answerResetDialog(const QString& buttonText)
{
    // The timer is armed before the click that opens the dialog, and checks every 20 ms whether
    // the active modal widget is a DialogReset.
    auto* timer = new QTimer(this);
    timer->setInterval(20);
    connect(timer, &QTimer::timeout, this, [timer, buttonText] {
        auto* dialog = qobject_cast<DialogReset*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        for (PushButtonSystem* b : dialog->findChildren<PushButtonSystem*>())
            if (b->text() == buttonText) {
                // Stopping and scheduling deletion before the click keeps the timer from firing
                // again against a closed dialog.
                timer->stop();
                timer->deleteLater();
                b->click();
                return;
            }
    });
    timer->start();
}

void tst_WidgetRoute::resetCommands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("inputView");
    QTest::addColumn<int>("value"); // -1: nothing sent
    QTest::addColumn<int>("function");
    // Clear in the output view sends 0xC0 with system function 7, and default in the input view
    // sends 0xC1 with function 12. Cancel sends nothing.
    QTest::newRow("clear in the output view") << "清空" << false << 0xC0 << 7;
    QTest::newRow("default in the input view") << "默认" << true << 0xC1 << 12;
    QTest::newRow("cancel") << "取消" << false << -1 << 0;
}

void tst_WidgetRoute::resetCommands()
{
    QFETCH(QString, button);
    QFETCH(bool, inputView);
    QFETCH(int, value);
    QFETCH(int, function);
    // The view flag decides which reset runs, and cleanup sets it back to false.
    g_isInputView = inputView;
    answerResetDialog(button);
    QTest::mouseClick(m_page->resetButton(), Qt::LeftButton);
    if (value < 0) {
        QVERIFY(m_rec->sent.isEmpty());
        QVERIFY(m_rec->system.isEmpty());
        return;
    }
    // A reset is one write of kind 2, id 2 with the single value byte, plus one system record
    // tagged 2 that carries the function.
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent.at(0).kind, 2);
    QCOMPARE(m_rec->sent.at(0).id, 2);
    QCOMPARE(m_rec->sent.at(0).bytes, QByteArray(1, char(value)));
    QCOMPARE(m_rec->system.size(), 1);
    QCOMPARE(m_rec->system.at(0).tag, 2);
    QCOMPARE(m_rec->system.at(0).function, function);
}

void tst_WidgetRoute::retranslate()
{
    QCOMPARE(m_page->resetButton()->text(), QStringLiteral("重置"));
    // retranslateUi leaves the reset button's text as it was.
    m_page->retranslateUi();
    QCOMPARE(m_page->resetButton()->text(), QStringLiteral("重置"));
}

void tst_WidgetRoute::backgroundSetWhenFirstNeeded()
{
    // The page's background sheet, looked up by name. An empty sheet would make the equality
    // checks below prove nothing.
    const QString sheet = globalStyle(QStringLiteral("WidgetRouteMain"));
    QVERIFY(!sheet.isEmpty());
    // The shown page of the fixture has its background.
    QCOMPARE(m_page->styleSheet(), sheet);
    QWidget window;
    auto* hidden = new WidgetRouteSetting(&window);
    hidden->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A page that stays hidden under a shown window has no sheet yet. ensureBuilt applies the
    // sheet and builds the grid.
    QVERIFY(hidden->styleSheet().isEmpty());
    hidden->ensureBuilt();
    QCOMPARE(hidden->styleSheet(), sheet);
    QVERIFY(hidden->routeInput()->isBuilt());
    // Readied or shown first: the same page.
    auto* shownFirst = new WidgetRouteSetting(&window);
    shownFirst->hide();
    shownFirst->show();
    shownFirst->routeInput()->ensureBuilt();
    QCOMPARE(shownFirst->styleSheet(), sheet);
    hidden->show();
    QCOMPARE(hidden->grab().toImage(), shownFirst->grab().toImage());
}

QTEST_MAIN(tst_WidgetRoute)
#include "tst_WidgetRoute.moc"
