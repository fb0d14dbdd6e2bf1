/*
 * Drives the mode controls of a system page opened by openPage, which uses a fake clock and a
 * Recorder of outgoing traffic. The tests cover names reported by the device filling the 16-entry
 * combo, the current-mode label, the recall sequence timed on the fake clock, and the store block
 * written under a new name or an existing entry's name. init sets g_isOnline before each page
 * opens and cleanup clears it after closing, so every test except offline starts online with a
 * fresh page. Entries read "<slot+1>-<name>" and show "Factory Preset" until the last slot's name
 * arrives.
 */
#include "MainWindowTestSupport.h"
#include "SystemPageTestSupport.h"

#include "CommunicationModule/LinkState.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/LineEdit.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace SystemPageTest;

// The 16 mode slots: reports, the recall timeline and the store block.
class tst_WidgetSystemModes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void namesShowAfterTheLastSlot();
    void reportedNames_data();
    void reportedNames();
    void currentMode();
    void currentModeOutOfRange();
    void recallTimeline();
    void storeUnderANewName();
    void storeUnderTheEntryName();
    void offline();

private:
    // Pads the name with NUL bytes to 20 so the raw pointer handed to up_Mode_Name points at at
    // least 20 bytes. For example, "Disco" becomes 5 letters and 15 NULs; leftJustified does not
    // cut names that are already longer.
    void reportName(int index, const QByteArray& name);
    Combobox* combo() { return child<Combobox>(m_page.get(), "m_combo_Mode"); }

    // Holds the settings for the whole run; m_settingsFolder is built from its path only after
    // isValid has been checked.
    QTemporaryDir m_settings;
    std::optional<SystemPageTest::SettingsFolder> m_settingsFolder;
    // Rebuilt by openPage before each test and released by closePage after it.
    std::unique_ptr<WidgetSystem> m_page;
    // The times recorded in m_sent's events come from this clock, and nothing delayed runs until
    // advance moves it.
    FakeClock m_clock;
    std::unique_ptr<Recorder> m_sent;
};

void tst_WidgetSystemModes::initTestCase()
{
    MainWindowTest::loadStartupState();
    QVERIFY(m_settings.isValid());
    m_settingsFolder.emplace(m_settings.path());
}

void tst_WidgetSystemModes::init()
{
    // Set before openPage so the page is built online, since recall and store send nothing offline
    // (see offline).
    g_isOnline = true;
    openPage(m_page, m_clock, m_sent);
}

void tst_WidgetSystemModes::cleanup()
{
    closePage(m_page, m_sent);
    // Leaves the global offline so one test's state cannot carry into the next page.
    g_isOnline = false;
}

void tst_WidgetSystemModes::reportName(int index, const QByteArray& name)
{
    const QByteArray bytes = name.leftJustified(20, '\0');
    m_page->up_Mode_Name(index, bytes.constData());
}

void tst_WidgetSystemModes::namesShowAfterTheLastSlot()
{
    // The selection is made first to show that filling in the names does not move it.
    combo()->setCurrentIndex(2);
    for (int i = 0; i < 15; ++i)
        reportName(i, "Name" + QByteArray::number(i));
    QCOMPARE(combo()->itemText(0), QStringLiteral("1-Factory Preset"));
    reportName(15, "Last");
    // After slot 15, every entry is rewritten at once, with slot i shown as i+1.
    QCOMPARE(combo()->itemText(0), QStringLiteral("1-Name0"));
    QCOMPARE(combo()->itemText(14), QStringLiteral("15-Name14"));
    QCOMPARE(combo()->itemText(15), QStringLiteral("16-Last"));
    QCOMPARE(combo()->currentIndex(), 2);
    // Name reports only update the display and write nothing to the device.
    QVERIFY(m_sent->events.isEmpty());
}

void tst_WidgetSystemModes::reportedNames_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("entry");
    // The 18 letters are cut to 14, so the entry ends at N.
    QTest::newRow("first 14 bytes") << 3 << QByteArray("ABCDEFGHIJKLMNOPQR") << "4-ABCDEFGHIJKLMN";
    // An empty array is padded to 20 NULs, and the entry is only the number and dash.
    QTest::newRow("empty name") << 6 << QByteArray() << "7-";
    QTest::newRow("last slot") << 15 << QByteArray("Disco") << "16-Disco";
}

void tst_WidgetSystemModes::reportedNames()
{
    QFETCH(int, index);
    QFETCH(QByteArray, name);
    QFETCH(QString, entry);
    reportName(index, name);
    // Slot 15 must be reported for the entries to refresh; when the row under test is slot 15
    // itself, the same name is reported twice.
    reportName(15, index == 15 ? name : QByteArray("Z"));
    QCOMPARE(combo()->itemText(index), entry);
    // Indices outside the slots change nothing.
    m_page->up_Mode_Name(16, QByteArray(20, 'x').constData());
    m_page->up_Mode_Name(-1, QByteArray(20, 'x').constData());
    // The combo still holds exactly the 16 slots after both out-of-range reports.
    QCOMPARE(m_page->modeEntries().size(), 16);
}

void tst_WidgetSystemModes::currentMode()
{
    // The mode is zero-based: 4 selects entry 4 and the label shows 5.
    m_page->set_Current_Mode(4);
    QCOMPARE(combo()->currentIndex(), 4);
    QCOMPARE(m_page->currentMode(), 4);
    QCOMPARE(child<Label>(m_page.get(), "m_lab_Mode")->text(), QStringLiteral("设备模式管理 (当前模式:5)"));
    // After switching to English, the mode is set again before the label is read in English.
    m_page->setLanguage(0);
    m_page->set_Current_Mode(4);
    QCOMPARE(
        child<Label>(m_page.get(), "m_lab_Mode")->text(), QStringLiteral("Device Mode Management (Current Mode:5)"));
    QVERIFY(m_sent->events.isEmpty());
}

void tst_WidgetSystemModes::currentModeOutOfRange()
{
    m_page->set_Current_Mode(2);
    // 255, 16 and -1 all fall outside 0..15: the combo is left with no selection, while
    // currentMode keeps the last valid value, 2.
    for (int bad : { 255, 16, -1 }) {
        m_page->set_Current_Mode(bad);
        QCOMPARE(combo()->currentIndex(), -1);
        QCOMPARE(m_page->currentMode(), 2);
        // Nothing selected: recall and store write no slot at all.
        m_page->on_m_btn_Load_Mode();
        m_page->set_User_Admin(1);
        m_page->onm_btn_Save_Mode();
        // 12000 ms covers the whole recall sequence, which ends at 11020 ms, so any delayed send
        // would be caught here.
        m_clock.advance(12000);
        QVERIFY(m_sent->events.isEmpty());
        QVERIFY(openPrompts(m_page.get()).isEmpty());
    }
}

void tst_WidgetSystemModes::recallTimeline()
{
    combo()->setCurrentIndex(5);
    // Recall uses the combo's selection, and currentMode follows it at once.
    m_page->on_m_btn_Load_Mode();
    QCOMPARE(m_page->currentMode(), 5);
    QCOMPARE(m_sent->texts(), QStringList { "function 16 3" });
    // 11019 ms, then 1 more, pins the notice to exactly 11020 ms: it must not be open one
    // millisecond earlier.
    m_clock.advance(11019);
    QVERIFY(openPrompts(m_page.get()).isEmpty());
    m_clock.advance(1);
    const QList<Event> e = m_sent->events;
    // The write's payload 0500 carries slot 5; the four steps land at 0, 280, 1580 and 11020 ms.
    QCOMPARE(m_sent->texts(), (QStringList { "function 16 3", "write 622 5 0500", "readAll", "function 16 1" }));
    QCOMPARE(e.at(0).at, 0);
    QCOMPARE(e.at(1).at, 280);
    QCOMPARE(e.at(2).at, 1580);
    QCOMPARE(e.at(3).at, 11020);
    // answerPrompt closes the open notice and returns its text.
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("调用模式的请求已发送!"));
}

void tst_WidgetSystemModes::storeUnderANewName()
{
    // The store is made with admin rights.
    m_page->set_User_Admin(1);
    combo()->setCurrentIndex(3);
    auto* name = child<LineEdit>(m_page.get(), "m_le_Mode_Name");
    name->setText(QStringLiteral("Vocal 2"));
    m_page->onm_btn_Save_Mode();
    // 03 00, "Vocal 2", 13 blanks.
    const QByteArray block = QByteArray::fromHex("0300566F63616C2032") + QByteArray(13, ' ');
    // The 22-byte block is a two-byte slot number followed by the name padded with spaces to 20: 7
    // letters plus 13 blanks.
    QCOMPARE(m_sent->texts(), QStringList { "write 621 7 " + QString::fromLatin1(block.toHex()) });
    DialogReset* box = openPrompts(m_page.get()).value(0);
    QVERIFY(box);
    QCOMPARE(promptButtons(box), QStringList { "确认" });
    QCOMPARE(combo()->itemText(3), QStringLiteral("4-Factory Preset")); // until the notice closes
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("保存模式的请求已发送!"));
    QCOMPARE(combo()->itemText(3), QStringLiteral("4-Vocal 2"));
    QCOMPARE(combo()->currentIndex(), 3);
    // Once the notice closes, the entry takes the new name, the selection stays on 3 and the name
    // edit is cleared.
    QVERIFY(name->text().isEmpty());
}

void tst_WidgetSystemModes::storeUnderTheEntryName()
{
    // Every slot is reported so the entries carry real names; slot 5's name contains a dash
    // itself.
    for (int i = 0; i < 16; ++i)
        reportName(i, i == 5 ? QByteArray("Hi-Fi") : QByteArray("N"));
    m_page->set_User_Admin(1);
    combo()->setCurrentIndex(5);
    // The name edit is empty, so the name comes from the selected entry "6-Hi-Fi": everything
    // after its first dash, which keeps the later dash.
    m_page->onm_btn_Save_Mode();
    // Everything after the entry's first dash.
    const QByteArray block = QByteArray::fromHex("0500") + QByteArray("Hi-Fi") + QByteArray(15, ' ');
    QCOMPARE(m_sent->texts(), QStringList { "write 621 7 " + QString::fromLatin1(block.toHex()) });
    QCOMPARE(answerPrompt(m_page.get()), QStringLiteral("保存模式的请求已发送!"));
    QCOMPARE(combo()->itemText(5), QStringLiteral("6-Hi-Fi"));
}

void tst_WidgetSystemModes::offline()
{
    // Going offline after the page is open, with admin rights and a name set, still leaves both
    // buttons silent.
    g_isOnline = false;
    m_page->set_User_Admin(1);
    child<LineEdit>(m_page.get(), "m_le_Mode_Name")->setText(QStringLiteral("X"));
    m_page->on_m_btn_Load_Mode();
    m_page->onm_btn_Save_Mode();
    // Waiting past the recall sequence shows that nothing was merely postponed.
    m_clock.advance(12000);
    QVERIFY(m_sent->events.isEmpty());
    QVERIFY(openPrompts(m_page.get()).isEmpty());
}

QTEST_MAIN(tst_WidgetSystemModes)
#include "tst_WidgetSystemModes.moc"
