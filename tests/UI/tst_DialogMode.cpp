/*
 * Qt Test cases for DialogMode, which has six slot buttons M1 to M6 with one highlighted, a file
 * button, and a file dialog that the file button opens. With KindOpen the file button is enabled
 * at once. With KindSave it waits until both setInputReady and setOutputReady have been given
 * true; the warning label is then hidden, and resetReady undoes both. Clicking a slot emits
 * evt_modeClick with its number. The file button emits evt_click with the chosen path, empty when
 * cancelled, and closes the dialog.
 */
#include "TitleBarTestEnv.h"

#include "UI/DialogMode.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonChoose.h"

#include <QFileDialog>

using namespace TitleBarTest;

// The mode dialog: slot buttons, readiness of the file button, file choice.
class TestDialogMode : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction();
    void highlight_data();
    void highlight();
    void saveKindWaitsForBothSides_data();
    void saveKindWaitsForBothSides();
    void readySetterNeverDisables();
    void openKindEnablesFileButton();
    void slotClickEmitsOnce();
    void clickingHighlightedAgainEmitsAgain();
    void cancelledFileDialogEmitsEmptyAndCloses();
    void otherKindNoFileDialog();
    void warnLanguage();
    void initTwiceOneTitleStrip();
};

void TestDialogMode::initTestCase()
{
    loadResources();
}

void TestDialogMode::construction()
{
    DialogMode d;
    // Without init the kind is 0 and M1 is highlighted.
    QCOMPARE(d.fileKind(), 0);
    QCOMPARE(d.selectedButton(), d.modeButton(1));
    QVERIFY(d.modeButton(1)->isSelected());
    for (int i = 2; i <= 6; ++i)
        QVERIFY(!d.modeButton(i)->isSelected());
    QCOMPARE(d.modeButton(6)->text(), QString("M6"));
    // M6 is the last of the 36-pixel slot buttons, on the row at y 84.
    QCOMPARE(d.modeButton(6)->geometry(), QRect(290, 84, 36, 36));
    QCOMPARE(d.modeButton(6)->getId(), 6);
    QVERIFY(!d.warnLabel()->isHidden());
    QCOMPARE(d.warnLabel()->text(), QString("请点击输入输出设置按钮加载数据"));
    // Neither side is ready yet, so the file button starts disabled.
    QVERIFY(!d.fileButton()->isEnabled());
    QCOMPARE(d.fileButton()->geometry(), QRect(230, 172, 98, 36));
    QVERIFY(!d.inputReady());
    QVERIFY(!d.outputReady());
    QVERIFY(d.upperLabel()->styleSheet().contains("12px"));
    QVERIFY(d.upperLabel()->styleSheet().contains("#000000"));
}

void TestDialogMode::highlight_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("selected");
    QTest::newRow("slot 4") << 4 << 4;
    QTest::newRow("slot 6") << 6 << 6;
    QTest::newRow("slot 2") << 2 << 2;
    QTest::newRow("slot 0 is M1") << 0 << 1;
    QTest::newRow("slot 9 is M1") << 9 << 1;
    // Any slot outside 1 to 6, here 0, 9 and -3, falls back to M1.
    QTest::newRow("slot -3 is M1") << -3 << 1;
}

void TestDialogMode::highlight()
{
    QFETCH(int, slot);
    QFETCH(int, selected);
    DialogMode d;
    // The first init highlights M5, so the second init must also clear that highlight, not only
    // set its own.
    d.init(DialogMode::KindOpen, 5, "  调用", "a", "b", "导入", 0, 0, 359, 231);
    d.init(DialogMode::KindOpen, slot, "  调用", "a", "b", "导入", 0, 0, 359, 231);
    for (int i = 1; i <= 6; ++i)
        QCOMPARE(d.modeButton(i)->isSelected(), i == selected);
    QCOMPARE(d.selectedButton(), d.modeButton(selected));
    QCOMPARE(d.size(), QSize(359, 231));
}

void TestDialogMode::saveKindWaitsForBothSides_data()
{
    QTest::addColumn<bool>("inputFirst");
    QTest::newRow("input then output") << true;
    QTest::newRow("output then input") << false;
}

void TestDialogMode::saveKindWaitsForBothSides()
{
    QFETCH(bool, inputFirst);
    DialogMode d;
    d.init(DialogMode::KindSave, 1, "  保存", "a", "b", "导出", 0, 0, 359, 231);
    QVERIFY(!d.fileButton()->isEnabled());
    if (inputFirst)
        d.setInputReady(true);
    else
        d.setOutputReady(true);
    // One side alone is not enough; the two rows show that the order does not matter.
    QVERIFY(!d.fileButton()->isEnabled());
    QVERIFY(!d.warnLabel()->isHidden());
    if (inputFirst)
        d.setOutputReady(true);
    else
        d.setInputReady(true);
    QVERIFY(d.fileButton()->isEnabled());
    QVERIFY(d.warnLabel()->isHidden());
    // Clears both sides and disables the button again.
    d.resetReady();
    QVERIFY(!d.fileButton()->isEnabled());
    QVERIFY(!d.warnLabel()->isHidden());
}

void TestDialogMode::readySetterNeverDisables()
{
    DialogMode d;
    d.setInputReady(true);
    d.setOutputReady(true);
    // Setting a side back to false clears its flag, but the button is expected to stay enabled;
    // resetReady is what disables it.
    d.setInputReady(false);
    QVERIFY(d.fileButton()->isEnabled());
    QVERIFY(!d.inputReady());
}

void TestDialogMode::openKindEnablesFileButton()
{
    DialogMode d;
    d.init(DialogMode::KindOpen, 1, "  调用", "调用内置音效：", "调用电脑文件：", "导入", 0, 0, 359, 231);
    QVERIFY(d.fileButton()->isEnabled());
    QVERIFY(d.warnLabel()->isHidden());
    QCOMPARE(d.fileButton()->text(), QString("导入"));
    QCOMPARE(d.upperLabel()->text(), QString("调用内置音效："));
    QCOMPARE(d.lowerLabel()->text(), QString("调用电脑文件："));
    QCOMPARE(d.getTitleLabel()->text(), QString("  调用"));
}

void TestDialogMode::slotClickEmitsOnce()
{
    DialogMode d;
    QSignalSpy mode(&d, &DialogMode::evt_modeClick);
    // Clicking M2 moves the highlight to it alone and reports slot 2.
    d.modeButton(2)->click();
    QCOMPARE(mode.count(), 1);
    QCOMPARE(mode.at(0).at(0).toInt(), 2);
    for (int i = 1; i <= 6; ++i)
        QCOMPARE(d.modeButton(i)->isSelected(), i == 2);
}

void TestDialogMode::clickingHighlightedAgainEmitsAgain()
{
    DialogMode d;
    QSignalSpy mode(&d, &DialogMode::evt_modeClick);
    // M1 is already highlighted, yet clicking it still emits once.
    d.modeButton(1)->click();
    QCOMPARE(mode.count(), 1);
    QVERIFY(d.modeButton(1)->isSelected());
}

void TestDialogMode::cancelledFileDialogEmitsEmptyAndCloses()
{
    DialogMode d;
    d.init(DialogMode::KindOpen, 1, "  调用", "a", "b", "导入", 0, 0, 359, 231);
    QSignalSpy file(&d, &DialogMode::evt_click);
    QString caption;
    // The file dialog comes over the mode dialog; cancel it when it shows.
    QTimer fileWatch;
    // Polls every 10 ms because the file dialog runs its own modal loop inside the click handler,
    // and the test can act only once that dialog is the active modal widget.
    connect(&fileWatch, &QTimer::timeout, this, [&] {
        if (auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            fileWatch.stop();
            caption = fd->windowTitle();
            fd->reject();
        }
    });
    fileWatch.start(10);
    // Set up before exec, so the click happens while d's modal loop is running.
    onNextModal([&](QDialog*) { d.fileButton()->click(); });
    const int result = d.exec();
    // Cancelling still emits once, with an empty path; the dialog ends with result 0 and is
    // hidden.
    QCOMPARE(result, 0);
    QCOMPARE(file.count(), 1);
    QVERIFY(file.at(0).at(0).toString().isEmpty());
    QCOMPARE(caption, QString("选择"));
    QVERIFY(!d.isVisible());
}

void TestDialogMode::otherKindNoFileDialog()
{
    DialogMode d;
    QSignalSpy file(&d, &DialogMode::evt_click);
    d.show();
    // Kind 0 is neither open nor save, so on_click opens no file dialog and emits nothing, but
    // still closes the dialog.
    d.on_click();
    QCOMPARE(file.count(), 0);
    QVERIFY(!d.isVisible());
}

void TestDialogMode::warnLanguage()
{
    DialogMode d;
    // false selects the English text and true the Chinese one.
    d.setWarnLanguage(false);
    QCOMPARE(d.warnLabel()->text(), QString("Please click the input/output setting button to load data"));
    d.setWarnLanguage(true);
    QCOMPARE(d.warnLabel()->text(), QString("请点击输入输出设置按钮加载数据"));
}

void TestDialogMode::initTwiceOneTitleStrip()
{
    DialogMode d;
    d.init(DialogMode::KindOpen, 1, "one", "a", "b", "c", 0, 0, 359, 231);
    d.init(DialogMode::KindOpen, 1, "two", "a", "b", "c", 0, 0, 359, 231);
    // A second init must reuse the title strip rather than add another close button, and it must
    // still update the title.
    QCOMPARE(d.findChildren<PushButtonTitle*>().size(), 1);
    QCOMPARE(d.getTitleLabel()->text(), QString("two"));
}

QTEST_MAIN(TestDialogMode)
#include "tst_DialogMode.moc"
