/*
 * Drives a title bar widget through its menu actions, buttons and slots, and checks what it sends
 * and emits. Each test builds a fresh bar and stops its scan timer so no periodic traffic mixes
 * into the record. It then wires the bar's data, function and notice signals into a Sent recorder,
 * whose order list keeps the sequence of outgoing messages. Modal dialogs are handled by callbacks
 * queued with onNextModal before the triggering call; each callback inspects the dialog and closes
 * it by clicking a labelled button or by rejecting it. init resets the globals the bar reads
 * before every test: view side, language, bridge pairs and channel frequency types.
 */
#include "TitleBarTestEnv.h"

#include "UI/Model/BridgeData.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/DialogBridge.h"
#include "UI/DialogMode.h"
#include "UI/DialogNoise.h"
#include "UI/DialogSGC.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonChoose.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/WidgetSliderGroup.h"
#include "VirtualDeviceModule/DeviceFlags.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

using namespace TitleBarTest;

// The commands of the title bar: menu entries, buttons, mode slots and files,
// bridge, noise gate, accessory, window buttons.
class TestWidgetTitle_2Commands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void factoryResetAccepted_data();
    void factoryResetAccepted();
    void factoryResetRejectedSendsNothing();
    void firmwareVersionPromptEmptyBeforeConnection();
    void softwareVersionPrompt();
    void routeButtonTwice();
    void inputOutputButton();
    void dspSwitchOff();
    void maximiseAlternates();

    void recallFromDialog_data();
    void recallFromDialog();
    void storeSlotSixOnly();
    void recallFileChosen();
    void saveDialogAtStart();
    void saveFileWhenReady();
    void saveRefusedTellsTheUser();
    void menuRecallAlwaysSevenNoFlags();
    void menuStore();
    void recallDialogClosesAfterChoice();

    void bridgeAccepted();
    void bridgeCancelledKeepsFlags();
    void bridgeDifferentTypesStaysOff();

    void thresholdWarnsWhenNotPlayingLevel();
    void thresholdSetWaitsForAnAnswer();
    void thresholdValueWithoutDialog();
    void noiseDialogSwitchesMute();
    void noiseAutoWithoutAnswer();
    void noiseAutoAnswered();
    void gainSlotsRound();

    void accessoryDialogRelaysAndGoes();
    void firmwareUpdateRequest_data();
    void firmwareUpdateRequest();

private:
    // Looks the action up by object name among the children of the bar's main menu; findChild
    // returns null when no child has that name.
    static QAction* action(WidgetTitle_2& bar, const char* name)
    {
        return bar.mainMenu()->findChild<QAction*>(QLatin1String(name));
    }
    // Searches only direct children of the bar, so a widget nested inside another child widget is
    // not found.
    template <typename T> static T* child(WidgetTitle_2& bar, const char* name)
    {
        return bar.findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }
    // Routes the bar's three outgoing signals into one recorder. The recorder is captured by
    // reference, so it must outlive every emission during the test.
    static void attach(WidgetTitle_2& bar, Sent& sent, QObject* context)
    {
        QObject::connect(&bar, &Widget::evt_dataChanged, context, [&sent](RequestData* d) { sent.takeData(d); });
        QObject::connect(&bar, &Widget::evt_systemFunc, context,
            [&sent](SystemData* d, bool isEmit) { sent.takeFunction(d, isEmit); });
        QObject::connect(&bar, &WidgetTitle_2::evt_tUI, context, [&sent](SystemData* d) { sent.takeNotice(d); });
    }
    // Clicks the first push button whose text matches exactly, with no trimming, so leading spaces
    // count. When nothing matches it only warns and clicks nothing.
    static void clickButtonWithText(QDialog* dialog, const QString& text)
    {
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == text) {
                b->click();
                return;
            }
        qWarning() << "no button" << text;
    }
    // Flushes pending deleteLater requests so that dialogs the bar scheduled for deletion are gone
    // before a test counts children.
    static void deleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Started once in initTestCase; the whole run fails there if listen returns false.
    SilentProbeTarget m_probeTarget;
    // Kept in an optional so the environment override can be built in initTestCase and still live
    // as long as the test object.
    std::optional<ScopedEnv> m_ports;
};

void TestWidgetTitle_2Commands::initTestCase()
{
    loadResources();
    // Registering the pointer types lets QSignalSpy record RequestData and SystemData arguments.
    qRegisterMetaType<RequestData*>("RequestData*");
    qRegisterMetaType<SystemData*>("SystemData*");
    QVERIFY(m_probeTarget.listen());
    // Overrides the serial ports variable once, before any bar is constructed.
    m_ports.emplace("V9PC_SERIAL_PORTS", "");
}

void TestWidgetTitle_2Commands::init()
{
    // These globals outlive each bar, so every test starts from the same state: output view,
    // language 1 and a default bridge state.
    g_isInputView = false;
    g_language = 1;
    g_bridgeData = BridgeData();
    // Every channel starts with type 5, so bridge pairing sees matching types unless a test
    // changes one, as bridgeDifferentTypesStaysOff does.
    for (int& t : g_channelFreqTypes)
        t = 5;
}

void TestWidgetTitle_2Commands::factoryResetAccepted_data()
{
    QTest::addColumn<bool>("inputView");
    QTest::addColumn<QString>("lastRead");
    // The last recorded entry depends on the view: output view ends with f7, input view with f12.
    QTest::newRow("output view reads 7") << false << "f7";
    QTest::newRow("input view reads 12") << true << "f12";
}

void TestWidgetTitle_2Commands::factoryResetAccepted()
{
    QFETCH(bool, inputView);
    QFETCH(QString, lastRead);
    g_isInputView = inputView;
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    Sent sent;
    attach(bar, sent, this);
    QSignalSpy reset(&bar, &WidgetTitle_2::evt_resetUI);
    // Records the reset signal in the same order list, so its position can be checked against the
    // outgoing messages.
    connect(&bar, &WidgetTitle_2::evt_resetUI, this, [&] { sent.order << "reset"; });
    QStringList labels;
    // Queued before the trigger because the confirmation dialog runs modally inside trigger and
    // would block without it.
    onNextModal([&](QDialog* d) {
        for (Label* l : d->findChildren<Label*>())
            labels << l->text();
        clickButtonWithText(d, "确认");
    });
    action(bar, "m_factoryResetAction")->trigger();
    // Confirming sends t11, w1, f15 and then the side-specific read, and the reset signal fires
    // only after all of them.
    QCOMPARE(sent.order, QStringList({ "t11", "w1", "f15", lastRead, "reset" }));
    QVERIFY(labels.contains("该操作会恢复到出厂时的状态"));
    QVERIFY(labels.contains("警告!"));
    QVERIFY(labels.contains("  提示"));
    QCOMPARE(sent.data.at(0)->kind, 2);
    QCOMPARE(sent.data.at(0)->command, RequestData::Write);
    // The first data request carries CC 00 as its first two payload bytes.
    QCOMPARE(sent.payload(0, 2), QByteArray::fromHex("CC00"));
    QCOMPARE(sent.functions.at(0)->tag, 2);
    QCOMPARE(sent.notices.at(0)->tag, 0);
    // Only the side in view is marked cached, and the mode dialog's ready flags follow the same
    // side.
    QCOMPARE(bar.inputSideCached(), inputView);
    QCOMPARE(bar.outputSideCached(), !inputView);
    QCOMPARE(bar.modeDialog()->inputReady(), inputView);
    QCOMPARE(bar.modeDialog()->outputReady(), !inputView);
    QCOMPARE(reset.count(), 1);
}

void TestWidgetTitle_2Commands::factoryResetRejectedSendsNothing()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    Sent sent;
    attach(bar, sent, this);
    onNextModal([&](QDialog* d) { clickButtonWithText(d, "取消"); });
    action(bar, "m_factoryResetAction")->trigger();
    // Cancelling sends nothing at all.
    QVERIFY(sent.order.isEmpty());
    // The prompt is deleted later, so pending deletions are flushed before the test checks that no
    // QDialog child remains.
    deleteLater();
    QCOMPARE(bar.findChildren<QDialog*>().size(), 0);
}

void TestWidgetTitle_2Commands::firmwareVersionPromptEmptyBeforeConnection()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    QStringList labels;
    QSize size;
    onNextModal([&](QDialog* d) {
        size = d->size();
        // The dialog holds several labels, so the version text is picked out by its exact
        // geometry.
        for (Label* l : d->findChildren<Label*>())
            if (l->geometry() == QRect(1, 72, 315, 20))
                labels << l->text();
        d->reject();
    });
    action(bar, "m_firmwareVersionAction")->trigger();
    QCOMPARE(size, QSize(315, 130));
    // Exactly one label sits at that spot and its text is empty, because no version has been
    // reported yet.
    QCOMPARE(labels, QStringList({ QString() }));
}

void TestWidgetTitle_2Commands::softwareVersionPrompt()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    QStringList labels;
    onNextModal([&](QDialog* d) {
        for (Label* l : d->findChildren<Label*>())
            if (l->geometry() == QRect(1, 72, 315, 20))
                labels << l->text();
        d->reject();
    });
    action(bar, "m_softwareVersionAction")->trigger();
    // The software version comes from the program itself, so it shows without any device traffic.
    QCOMPARE(labels, QStringList({ "V3.1.9" }));
}

void TestWidgetTitle_2Commands::routeButtonTwice()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    QSignalSpy route(&bar, &WidgetTitle_2::evt_routeSwitch);
    auto* button = child<PushButtonSwitch>(bar, "m_routeButton");
    button->click();
    button->click();
    // Each click toggles the switch, and the signal carries the new state: true, then false.
    QCOMPARE(route.count(), 2);
    QCOMPARE(route.at(0).at(0).toBool(), true);
    QCOMPARE(route.at(1).at(0).toBool(), false);
}

void TestWidgetTitle_2Commands::inputOutputButton()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    auto* route = child<PushButtonSwitch>(bar, "m_routeButton");
    auto* io = child<QPushButton>(bar, "m_inputOutputButton");
    // Turning route on first shows that the view switch forces it back to 0 and disables it
    // without emitting a route switch.
    route->click();
    QSignalSpy routeSwitch(&bar, &WidgetTitle_2::evt_routeSwitch);
    QSignalSpy disabled(&bar, &WidgetTitle_2::evt_routeDisabled);
    QSignalSpy view(&bar, &WidgetTitle_2::evt_inputAndOutputClicked);
    io->click();
    QCOMPARE(io->text(), QString("输入设置"));
    QCOMPARE(view.count(), 1);
    QCOMPARE(view.at(0).at(0).toBool(), true);
    QCOMPARE(route->getValue(), 0);
    QVERIFY(!route->isEnabled());
    QCOMPARE(routeSwitch.count(), 0);
    QCOMPARE(disabled.at(0).at(0).toBool(), true);
    // Returning to output view re-enables route but leaves it at 0, and evt_routeDisabled reports
    // false.
    io->click();
    QCOMPARE(io->text(), QString("输出设置"));
    QVERIFY(route->isEnabled());
    QCOMPARE(route->getValue(), 0);
    QCOMPARE(disabled.at(1).at(0).toBool(), false);
    // English menu choice: English texts.
    action(bar, "m_englishAction")->trigger();
    io->click();
    QCOMPARE(io->text(), QString("Input"));
    // Switches the language back to Chinese before the test ends.
    action(bar, "m_chineseAction")->trigger();
}

void TestWidgetTitle_2Commands::dspSwitchOff()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    Sent sent;
    attach(bar, sent, this);
    QSignalSpy dsp(&bar, &WidgetTitle_2::evt_DSPSwitch);
    // One click turns the switch off: a single w39 whose first payload byte is 00, and
    // evt_DSPSwitch carries 0.
    child<PushButtonSwitch>(bar, "m_dspSwitch")->click();
    QCOMPARE(sent.order, QStringList({ "w39" }));
    QCOMPARE(sent.data.at(0)->kind, 2);
    QCOMPARE(sent.payload(0, 1), QByteArray::fromHex("00"));
    QCOMPARE(dsp.count(), 1);
    QCOMPARE(dsp.at(0).at(0).toInt(), 0);
}

void TestWidgetTitle_2Commands::maximiseAlternates()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    // The window must be exposed before it is maximised. The window system applies the state
    // change asynchronously, so each state check polls with a timeout.
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    auto* maximise = child<QPushButton>(bar, "m_maximizeButton");
    maximise->click();
    QTRY_VERIFY_WITH_TIMEOUT(bar.isMaximized(), 10000);
    // The button's style sheet swaps images with the state: narrow.png while maximised,
    // top_big_but.png once restored.
    QVERIFY(maximise->styleSheet().contains("narrow.png"));
    maximise->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bar.isMaximized(), 10000);
    QVERIFY(maximise->styleSheet().contains("top_big_but.png"));
    // The close button hides the bar; the bar itself is destroyed only when the test returns.
    child<QPushButton>(bar, "m_closeButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!bar.isVisible(), 10000);
}

void TestWidgetTitle_2Commands::recallFromDialog_data()
{
    QTest::addColumn<bool>("inputView");
    QTest::newRow("output view") << false;
    QTest::newRow("input view") << true;
}

void TestWidgetTitle_2Commands::recallFromDialog()
{
    QFETCH(bool, inputView);
    g_isInputView = inputView;
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    Sent sent;
    attach(bar, sent, this);
    connect(&bar, &WidgetTitle_2::evt_resetUI, this, [&] { sent.order << "reset"; });
    // Mode 4 is current, so the dialog should open with slot 4 highlighted.
    bar.setCurrentMode(4);
    bool highlighted = false;
    onNextModal([&](QDialog* d) {
        auto* dialog = qobject_cast<DialogMode*>(d);
        highlighted = dialog && dialog->selectedButton() == dialog->modeButton(4);
        // Choosing slot 3 recalls it; the callback runs inside the modal loop started by the slot
        // below.
        dialog->modeButton(3)->click();
    });
    QMetaObject::invokeMethod(&bar, "on_pushbuttonCallClick");
    QVERIFY(highlighted);
    // Recall sends t11 and then emits reset before w6, f15 and the side-specific read. Factory
    // reset, by contrast, emits reset last.
    QCOMPARE(sent.order, QStringList({ "t11", "reset", "w6", "f15", inputView ? "f12" : "f7" }));
    QCOMPARE(sent.data.at(0)->kind, 26);
    // The slot number is written as four little-endian bytes: slot 3 gives 03 00 00 00.
    QCOMPARE(sent.payload(0, 4), QByteArray::fromHex("03000000"));
    QCOMPARE(bar.inputSideCached(), inputView);
    QCOMPARE(bar.outputSideCached(), !inputView);
    // The dialog closes itself after a choice.
    QVERIFY(!bar.modeDialog()->isVisible());
}

void TestWidgetTitle_2Commands::storeSlotSixOnly()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    bar.setInputSideCached(true);
    Sent sent;
    attach(bar, sent, this);
    // With only the input side cached, slot 6 still stores normally.
    onNextModal([&](QDialog* d) { qobject_cast<DialogMode*>(d)->modeButton(6)->click(); });
    QMetaObject::invokeMethod(&bar, "on_pushbuttonSaveClick");
    QCOMPARE(sent.order, QStringList({ "w6" }));
    // Store sets the top bit of the low byte: slot 6 becomes 0x86, while recall sends slot 3 as
    // plain 03.
    QCOMPARE(sent.payload(0, 4), QByteArray::fromHex("86000000"));
    // Storing leaves the cached flags as they were.
    QVERIFY(bar.inputSideCached());
    QVERIFY(!bar.outputSideCached());
}

void TestWidgetTitle_2Commands::recallFileChosen()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    QSignalSpy load(&bar, &WidgetTitle_2::evt_loadModeFile);
    // An empty path emits nothing.
    QMetaObject::invokeMethod(&bar, "on_CallClick", Q_ARG(QString, QString()));
    QCOMPARE(load.count(), 0);
    QMetaObject::invokeMethod(&bar, "on_CallClick", Q_ARG(QString, QString("/tmp/a.sce")));
    QCOMPARE(load.count(), 1);
    QCOMPARE(load.at(0).at(0).toString(), QString("/tmp/a.sce"));
    // Loading a file marks the output side as cached and leaves the input side uncached.
    QVERIFY(bar.outputSideCached());
    QVERIFY(!bar.inputSideCached());
}

void TestWidgetTitle_2Commands::saveDialogAtStart()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    bool slotOne = false, warned = false, fileDisabled = false;
    QString title;
    onNextModal([&](QDialog* d) {
        auto* dialog = qobject_cast<DialogMode*>(d);
        // Nothing is cached at start, so the save dialog preselects slot 1, shows its warning and
        // disables saving to file.
        slotOne = dialog->selectedButton() == dialog->modeButton(1);
        warned = !dialog->warnLabel()->isHidden();
        fileDisabled = !dialog->fileButton()->isEnabled();
        title = dialog->getTitleLabel()->text();
        d->reject();
    });
    QMetaObject::invokeMethod(&bar, "on_pushbuttonSaveClick");
    QVERIFY(slotOne);
    QVERIFY(warned);
    QVERIFY(fileDisabled);
    QCOMPARE(title, QString("  保存"));
    // The rejected dialog is deleted later; after the flush, no DialogMode child is left.
    deleteLater();
    QCOMPARE(bar.findChildren<DialogMode*>().size(), 0);
}

void TestWidgetTitle_2Commands::saveFileWhenReady()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    // Both sides cached lets saving to file go ahead.
    bar.setInputSideCached(true);
    bar.setOutputSideCached(true);
    QSignalSpy save(&bar, &Widget::evt_saveModeFile);
    QMetaObject::invokeMethod(&bar, "on_SaveClick", Q_ARG(QString, QString()));
    QCOMPARE(save.count(), 0);
    // A path without the .dat suffix gets it appended and one that already has it is kept, so both
    // calls emit /tmp/mode.dat.
    QMetaObject::invokeMethod(&bar, "on_SaveClick", Q_ARG(QString, QString("/tmp/mode")));
    QMetaObject::invokeMethod(&bar, "on_SaveClick", Q_ARG(QString, QString("/tmp/mode.dat")));
    QCOMPARE(save.count(), 2);
    QCOMPARE(save.at(0).at(0).toString(), QString("/tmp/mode.dat"));
    QCOMPARE(save.at(1).at(0).toString(), QString("/tmp/mode.dat"));
}

void TestWidgetTitle_2Commands::saveRefusedTellsTheUser()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    // Only the input side is cached, so saving is refused: the user sees a message and no signal
    // is emitted.
    bar.setInputSideCached(true);
    QSignalSpy save(&bar, &Widget::evt_saveModeFile);
    QStringList shown;
    onNextModal([&](QDialog* d) {
        for (Label* l : d->findChildren<Label*>())
            shown << l->text();
        d->reject();
    });
    QMetaObject::invokeMethod(&bar, "on_SaveClick", Q_ARG(QString, QString("/tmp/mode")));
    QCOMPARE(save.count(), 0);
    QVERIFY(shown.contains("模式文件保存失败"));
    // The main window's failure report shows the same.
    shown.clear();
    onNextModal([&](QDialog* d) {
        for (Label* l : d->findChildren<Label*>())
            shown << l->text();
        d->reject();
    });
    // Called with a path, the public failure report shows the same message.
    bar.showModeFileSaveFailed("/tmp/x.dat");
    QVERIFY(shown.contains("模式文件保存失败"));
}

void TestWidgetTitle_2Commands::menuRecallAlwaysSevenNoFlags()
{
    g_isInputView = true;
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    Sent sent;
    attach(bar, sent, this);
    connect(&bar, &WidgetTitle_2::evt_resetUI, this, [&] { sent.order << "reset"; });
    // Takes the second action of the first submenu of the mode menu.
    bar.modeMenu()->actions().at(0)->menu()->actions().at(1)->trigger();
    // Even in input view, the menu recall sends no t11, reads f7 rather than f12, and leaves both
    // cached flags cleared. Its payload 02 00 00 00 shows the second action recalls slot 2.
    QCOMPARE(sent.order, QStringList({ "reset", "w6", "f7" }));
    QCOMPARE(sent.payload(0, 4), QByteArray::fromHex("02000000"));
    QVERIFY(!bar.inputSideCached());
    QVERIFY(!bar.outputSideCached());
}

void TestWidgetTitle_2Commands::menuStore()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    Sent sent;
    attach(bar, sent, this);
    // The fifth action of the second submenu stores slot 5: the top bit on 5 gives 0x85.
    bar.modeMenu()->actions().at(1)->menu()->actions().at(4)->trigger();
    QCOMPARE(sent.order, QStringList({ "w6" }));
    QCOMPARE(sent.payload(0, 4), QByteArray::fromHex("85000000"));
}

void TestWidgetTitle_2Commands::recallDialogClosesAfterChoice()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    // Spies on the bar's own mode dialog, which stays the same object across openings.
    QSignalSpy recalled(bar.modeDialog(), &DialogMode::evt_modeClick);
    onNextModal([&](QDialog* d) { qobject_cast<DialogMode*>(d)->modeButton(2)->click(); });
    QMetaObject::invokeMethod(&bar, "on_pushbuttonCallClick");
    QCOMPARE(recalled.count(), 1);
    // Opened again: the same dialog, one title strip.
    onNextModal([&](QDialog* d) { d->reject(); });
    QMetaObject::invokeMethod(&bar, "on_pushbuttonCallClick");
    // Reopening reuses the dialog, so its title strip must not be added a second time.
    QCOMPARE(bar.modeDialog()->findChildren<PushButtonTitle*>().size(), 1);
}

void TestWidgetTitle_2Commands::bridgeAccepted()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    QSignalSpy changed(&bar, &WidgetTitle_2::evt_bridgeChanged);
    onNextModal([&](QDialog* d) {
        auto* dialog = qobject_cast<DialogBridge*>(d);
        // After switches 1 and 2 are each clicked once and confirmed, only pair 2 is set and pair
        // 1 reads 0.
        dialog->pairSwitch(1)->click();
        dialog->pairSwitch(2)->click();
        clickButtonWithText(d, "确认");
    });
    QMetaObject::invokeMethod(&bar, "on_pushbuttonBridgeClick");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(g_bridgeData.pair[0], 0);
    QCOMPARE(g_bridgeData.pair[1], 0);
    QCOMPARE(g_bridgeData.pair[2], 1);
    QCOMPARE(g_bridgeData.pair[3], 0);
    // Opened again it shows the stored change.
    int shown = -1;
    onNextModal([&](QDialog* d) {
        shown = qobject_cast<DialogBridge*>(d)->pairSwitch(2)->getValue();
        d->reject();
    });
    // Reopening reads the stored pairs back into the switches, so switch 2 shows 1.
    QMetaObject::invokeMethod(&bar, "on_pushbuttonBridgeClick");
    QCOMPARE(shown, 1);
}

void TestWidgetTitle_2Commands::bridgeCancelledKeepsFlags()
{
    // Set before the bar is built, so the dialog opens with pair 3 on.
    g_bridgeData.pair[3] = 1;
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    QSignalSpy changed(&bar, &WidgetTitle_2::evt_bridgeChanged);
    onNextModal([&](QDialog* d) {
        qobject_cast<DialogBridge*>(d)->pairSwitch(0)->click();
        clickButtonWithText(d, "取消");
    });
    QMetaObject::invokeMethod(&bar, "on_pushbuttonBridgeClick");
    QCOMPARE(changed.count(), 0);
    QCOMPARE(g_bridgeData.pair[0], 0);
    // Cancelling throws away the click on pair 0 and keeps pair 3 as it was.
    QCOMPARE(g_bridgeData.pair[3], 1);
}

void TestWidgetTitle_2Commands::bridgeDifferentTypesStaysOff()
{
    g_channelFreqTypes[4] = 5; // channel 5
    g_channelFreqTypes[5] = 3; // channel 6
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    onNextModal([&](QDialog* d) {
        qobject_cast<DialogBridge*>(d)->pairSwitch(2)->click();
        clickButtonWithText(d, "确认");
    });
    QMetaObject::invokeMethod(&bar, "on_pushbuttonBridgeClick");
    // Pair 2 joins channels 5 and 6. Their types, 5 and 3, differ, so confirming leaves the pair
    // at 0.
    QCOMPARE(g_bridgeData.pair[2], 0);
}

void TestWidgetTitle_2Commands::thresholdWarnsWhenNotPlayingLevel()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    // With this source choice, both get and set are disabled and the playing-level warning is
    // shown.
    bar.setSourceComboIndexes(0, 0, 2); // optical
    bool getEnabled = true, setEnabled = true, warned = false;
    onNextModal([&](QDialog* d) {
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            if (b->text() == "获取")
                getEnabled = b->isEnabled();
            if (b->text() == "设置")
                setEnabled = b->isEnabled();
        }
        for (Label* l : d->findChildren<Label*>())
            warned = warned || l->text() == "请在播放高/低电平时设置";
        d->reject();
    });
    action(bar, "m_noiseGateThresholdAction")->trigger();
    QVERIFY(!getEnabled);
    QVERIFY(!setEnabled);
    QVERIFY(warned);
}

void TestWidgetTitle_2Commands::thresholdSetWaitsForAnAnswer()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    bar.setSourceComboIndexes(0, 0, 1); // low level, playing
    Sent sent;
    attach(bar, sent, this);
    // Each flag starts at the opposite of its expected value, so a callback that never runs fails
    // the checks.
    bool setBefore = true, setAfter = false, warned = false, editEnabled = true;
    QString shown;
    onNextModal([&](QDialog* d) {
        QPushButton *get = nullptr, *set = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            if (b->text() == "获取")
                get = b;
            if (b->text() == "设置")
                set = b;
        }
        for (Label* l : d->findChildren<Label*>())
            warned = warned || l->text() == "请在播放高/低电平时设置";
        // The test only reads the edit's enabled state and text; it never types into it.
        auto* edit = d->findChild<LineEditNum*>();
        editEnabled = edit->isEnabled();
        setBefore = set->isEnabled();
        set->click(); // disabled: nothing leaves, the placeholder -88.0 is never written
        // Calling the set slot before any value has been read also sends nothing.
        QMetaObject::invokeMethod(&bar, "on_action_11Set", Q_ARG(float, 0.0f));
        // Get sends r18; the device answer is then simulated by on_action_11SetUIValue, which
        // fills the edit and enables set.
        get->click();
        bar.on_action_11SetUIValue(-72.34f);
        shown = edit->text();
        setAfter = set->isEnabled();
        // Set now writes w18 with the shown value rounded to one decimal, so -72.34 goes out as
        // -72.3.
        set->click();
        d->reject();
    });
    action(bar, "m_noiseGateThresholdAction")->trigger();
    QVERIFY(!warned);
    QVERIFY(!editEnabled);
    QVERIFY(!setBefore);
    QVERIFY(setAfter);
    QVERIFY(shown.startsWith("-72.3"));
    QCOMPARE(sent.order, QStringList({ "r18", "w18" }));
    // The read and the write use different kinds, 0 and 3; the write kind matches the one the gain
    // sliders use.
    QCOMPARE(sent.data.at(0)->kind, 0);
    QCOMPARE(sent.data.at(1)->kind, 3);
    QCOMPARE(sent.data.at(1)->f32(0), -72.3f);
}

void TestWidgetTitle_2Commands::thresholdValueWithoutDialog()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    // With no threshold dialog open, both the display update and the set slot must return quietly.
    bar.on_action_11SetUIValue(-50.0f);
    QMetaObject::invokeMethod(&bar, "on_action_11Set", Q_ARG(float, 0.0f));
    QVERIFY(true); // nothing to show it in, and nothing fails
}

void TestWidgetTitle_2Commands::noiseDialogSwitchesMute()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    Sent sent;
    attach(bar, sent, this);
    bool startedOn = false;
    onNextModal([&](QDialog* d) {
        auto* dialog = qobject_cast<DialogNoise*>(d);
        // The switch opens at 3, and one click takes it to 0, sent as w41 with payload 00.
        startedOn = dialog->noiseSwitch()->getValue() == 3;
        dialog->noiseSwitch()->click(); // off
        d->reject();
    });
    action(bar, "m_noiseMuteAction")->trigger();
    QVERIFY(startedOn);
    QCOMPARE(sent.order, QStringList({ "w41" }));
    QCOMPARE(sent.payload(0, 1), QByteArray::fromHex("00"));
    QCOMPARE(bar.noiseMuteState(), 0);
    // Setting mute to 0 disables the threshold menu action; setting it back to 3 sends 03 and
    // enables the action again.
    QVERIFY(!action(bar, "m_noiseGateThresholdAction")->isEnabled());

    bool startedOff = false;
    onNextModal([&](QDialog* d) {
        auto* dialog = qobject_cast<DialogNoise*>(d);
        startedOff = dialog->noiseSwitch()->getValue() == 0;
        dialog->noiseSwitch()->click(); // on
        d->reject();
    });
    action(bar, "m_noiseMuteAction")->trigger();
    QVERIFY(startedOff);
    QCOMPARE(sent.payload(1, 1), QByteArray::fromHex("03"));
    QVERIFY(action(bar, "m_noiseGateThresholdAction")->isEnabled());
}

void TestWidgetTitle_2Commands::noiseAutoWithoutAnswer()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    Sent sent;
    attach(bar, sent, this);
    // Built directly, not through the menu, so the test can emit its auto request and keep a
    // handle on the failure label.
    DialogNoise dialog(3, &bar);
    connect(&dialog, &DialogNoise::evt_noiseAuto, &bar, &WidgetTitle_2::on_noiseAuto);
    // Shown beforehand to prove that starting the auto run hides it.
    dialog.failureLabel()->show();
    emit dialog.evt_noiseAuto();
    QVERIFY(dialog.failureLabel()->isHidden());
    QCOMPARE(sent.order, QStringList({ "w24" }));
    QCOMPARE(sent.data.at(0)->kind, 0);
    // With no answer, the failure label reappears after a timeout. The extra wait then shows that
    // no retry or follow-up request goes out.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.failureLabel()->isHidden(), 10000);
    QTest::qWait(1200);
    QCOMPARE(sent.order, QStringList({ "w24" }));
}

void TestWidgetTitle_2Commands::noiseAutoAnswered()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    // Builds a 256-byte system info block. The threshold float, encoded the way RequestData stores
    // it, goes at offsets 26 to 29, and 3 goes at offset 146.
    const QByteArray block = [] {
        QByteArray b(256, '\0');
        RequestData scratch;
        scratch.setF32(0, -61.26f);
        for (int i = 0; i < 4; ++i)
            b[26 + i] = char(scratch.payload[i]);
        b[146] = 3;
        return b;
    }();
    bar.setSystemInfo(reinterpret_cast<const uint8_t*>(block.constData()), block.size());
    Sent sent;
    attach(bar, sent, this);
    DialogNoise dialog(3, &bar);
    connect(&dialog, &DialogNoise::evt_noiseAuto, &bar, &WidgetTitle_2::on_noiseAuto);
    emit dialog.evt_noiseAuto();
    // Answering after 200 ms makes the bar follow w24 with a read r18 and a write w18 of the
    // stored threshold rounded to one decimal: -61.26 becomes -61.3.
    QTimer::singleShot(200, this, [&] { bar.setNoiseAutoAnswered(1); });
    QTRY_COMPARE_WITH_TIMEOUT(sent.order.size(), 3, 10000);
    QCOMPARE(sent.order, QStringList({ "w24", "r18", "w18" }));
    QCOMPARE(sent.data.at(2)->f32(0), -61.3f);
    QVERIFY(dialog.failureLabel()->isHidden());
}

void TestWidgetTitle_2Commands::gainSlotsRound()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    Sent sent;
    attach(bar, sent, this);
    // Each slider slot writes its own message, w15 to w17, rounded to one decimal: -12.34 to
    // -12.3, -0.06 to -0.1, -59.96 to -60.0.
    bar.on_sliderChanged_1(-12.34f);
    bar.on_sliderChanged_2(-0.06f);
    bar.on_sliderChanged_3(-59.96f);
    QCOMPARE(sent.order, QStringList({ "w15", "w16", "w17" }));
    QCOMPARE(sent.data.at(0)->kind, 3);
    QCOMPARE(sent.data.at(0)->f32(0), -12.3f);
    QCOMPARE(sent.data.at(1)->f32(0), -0.1f);
    QCOMPARE(sent.data.at(2)->f32(0), -60.0f);
    // The gain dialog runs a slider group whose changes reach the same slot.
    onNextModal([&](QDialog* d) {
        auto* group = d->findChild<WidgetSliderGroup*>();
        emit group->evt_valueChanged(-20.04f);
        d->reject();
    });
    // Opens the gain dialog. Its slider group feeds the second slot, so -20.04 goes out as w16
    // carrying -20.0.
    QMetaObject::invokeMethod(&bar, "on_action_9");
    QCOMPARE(sent.order.last(), QString("w16"));
    QCOMPARE(sent.data.back()->f32(0), -20.0f);
}

void TestWidgetTitle_2Commands::accessoryDialogRelaysAndGoes()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    Sent sent;
    attach(bar, sent, this);
    // Runs twice to show that each opening builds a new dialog, deleted on close, and that each
    // echo click relays one w742.
    for (int run = 0; run < 2; ++run) {
        onNextModal([&](QDialog* d) {
            qobject_cast<DialogSGC*>(d)->echoSwitch()->click();
            d->reject();
        });
        action(bar, "m_sgcAction")->trigger();
        deleteLater();
        QCOMPARE(bar.findChildren<DialogSGC*>().size(), 0);
    }
    QCOMPARE(sent.order, QStringList({ "w742", "w742" }));
    // Closing the dialog also leaves the global focus ring empty.
    QVERIFY(g_sgcFocusRing.isEmpty());
}

void TestWidgetTitle_2Commands::firmwareUpdateRequest_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("sent");
    QTest::newRow("short path") << "/tmp/fw.bin" << true;
    // The limit counts UTF-8 bytes, not characters: 127 ASCII bytes pass and 128 fail, and 43
    // three-byte characters make 129.
    QTest::newRow("127 bytes fit") << QString(127, QChar('a')) << true;
    QTest::newRow("128 bytes do not fit") << QString(128, QChar('a')) << false;
    QTest::newRow("43 Chinese characters are 129 bytes") << QString(43, QChar(0x56FA)) << false;
    QTest::newRow("empty path") << QString() << false;
}

void TestWidgetTitle_2Commands::firmwareUpdateRequest()
{
    QFETCH(QString, path);
    QFETCH(bool, sent);
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    Sent got;
    attach(bar, got, this);
    // sendFirmwareUpdate returns whether it emitted. On success, exactly one function request goes
    // out with code 13, tag 0 and the path unchanged.
    QCOMPARE(bar.sendFirmwareUpdate(path), sent);
    QCOMPARE(int(got.functions.size()), sent ? 1 : 0);
    if (sent) {
        QCOMPARE(got.functions.at(0)->functionCode, 13);
        QCOMPARE(got.functions.at(0)->tag, 0);
        QCOMPARE(got.functions.at(0)->path, path);
    }
}

// Expands to a main function that creates the application object the widgets need and runs every
// private slot in order.
QTEST_MAIN(TestWidgetTitle_2Commands)
#include "tst_WidgetTitle_2Commands.moc"
