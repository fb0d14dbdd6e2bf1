/*
 * Exercises UserFocus on a small test window whose top-level widget can hold the keyboard focus
 * itself. Each test builds its own Window and may install the rule on it. It waits in ready()
 * until the window is active and focused, then moves the focus with a given Qt::FocusReason, from
 * inside a key handler, from a timer or through giveByProgram. hasUserFocus and the Edit key
 * counter then show whether keys reach the control. The last tests switch activation to a second
 * window, or to a dialog marked with markNotice, and check where the focus and activation come
 * back.
 */
#include "UI/Kit/UserFocus.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

// An edit that counts the keys it takes and can pass the focus on from one of them.
class Edit : public QLineEdit
{
public:
    explicit Edit(QWidget* parent)
        : QLineEdit(parent)
    {
    }
    // Counts only keys that reach this edit's handler, so a key stopped before delivery leaves it
    // at 0; programsFocusTakesNoKey relies on that.
    int keys = 0;
    // Runs inside the key handler, so whatever it calls happens while one of the user's keys is
    // being handled.
    std::function<void()> onKey;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Counted before onKey runs, so the key is counted even when onKey moves the focus away.
        ++keys;
        if (onKey)
            onKey();
        QLineEdit::keyPressEvent(e);
    }
};

// A shown, active window holding the focus itself, with two edits and a button.
struct Window
{
    // Declared before the pointers because members are built in declaration order: top must exist
    // before the edits and the button are parented to it, and as their parent it deletes them.
    QWidget top;
    Edit* first = new Edit(&top);
    Edit* second = new Edit(&top);
    QPushButton* button = new QPushButton(QStringLiteral("b"), &top);

    explicit Window(bool rule)
    {
        // ClickFocus lets the bare top widget accept focus, so ready() and the tests can find the
        // focus on the window itself rather than on a control.
        top.setFocusPolicy(Qt::ClickFocus);
        top.resize(300, 200);
        second->move(0, 40);
        button->move(0, 80);
        // With rule false the window behaves as plain Qt, which is the baseline that
        // givenByProgram compares against.
        if (rule)
            UserFocus::install(&top);
        top.show();
        QApplication::setActiveWindow(&top);
    }
    bool ready()
    {
        if (!QTest::qWaitForWindowActive(&top))
            return false;
        // OtherFocusReason is a program's reason, so after ready() no control holds the user's
        // focus; the wait allows up to 10 seconds for the focus event to arrive.
        top.setFocus(Qt::OtherFocusReason);
        return QTest::qWaitFor([this] { return top.hasFocus(); }, 10000);
    }
    // A key sent where the keyboard goes.
    void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
};

} // namespace

// The main window's rule for the keyboard focus: only the user puts it on a control.
class tst_UserFocus : public QObject
{
    Q_OBJECT

private slots:
    void programsFocusTakesNoKey_data();
    void programsFocusTakesNoKey();
    void usersFocusTakesKeys_data();
    void usersFocusTakesKeys();
    void passedOnWhileTheUserActs();
    void givenByProgram_data();
    void givenByProgram();
    void clearedFocusStaysWithTheWindow();
    void windowBackGivesTheUsersControl_data();
    void windowBackGivesTheUsersControl();
    void noticeKeepsTheKeyboard();
};

void tst_UserFocus::programsFocusTakesNoKey_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("digit") << int(Qt::Key_5);
    QTest::newRow("Up") << int(Qt::Key_Up);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("letter") << int(Qt::Key_A);
    QTest::newRow("Tab") << int(Qt::Key_Tab);
}

void tst_UserFocus::programsFocusTakesNoKey()
{
    QFETCH(int, key);
    Window w(true);
    QVERIFY(w.ready());
    // OtherFocusReason marks this focus as the program's, not the user's.
    w.first->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(w.first->hasFocus(), 10000);
    QVERIFY(!UserFocus::hasUserFocus(w.first));
    QTest::keyClick(w.first, Qt::Key(key));
    // The count stays 0 for every row, Tab included, so even Tab never reaches the edit's own
    // handler.
    QCOMPARE(w.first->keys, 0);
    QVERIFY(w.first->text().isEmpty());
    // Tab alone goes on from there, and the control it reaches is the user's.
    QCOMPARE(w.first->hasFocus(), key != Qt::Key_Tab);
    if (key == Qt::Key_Tab)
        QVERIFY(UserFocus::hasUserFocus(QApplication::focusWidget()));
}

void tst_UserFocus::usersFocusTakesKeys_data()
{
    QTest::addColumn<int>("reason");
    // Each of these four reasons must count as the user's.
    QTest::newRow("mouse") << int(Qt::MouseFocusReason);
    QTest::newRow("Tab") << int(Qt::TabFocusReason);
    QTest::newRow("Backtab") << int(Qt::BacktabFocusReason);
    QTest::newRow("shortcut") << int(Qt::ShortcutFocusReason);
}

void tst_UserFocus::usersFocusTakesKeys()
{
    QFETCH(int, reason);
    Window w(true);
    QVERIFY(w.ready());
    w.first->setFocus(Qt::FocusReason(reason));
    QTRY_VERIFY_WITH_TIMEOUT(w.first->hasFocus(), 10000);
    QVERIFY(UserFocus::hasUserFocus(w.first));
    QTest::keyClick(w.first, Qt::Key_5);
    QCOMPARE(w.first->text(), QStringLiteral("5"));
    // Focus the program then moves there takes none.
    w.second->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(w.second->hasFocus(), 10000);
    QTest::keyClick(w.second, Qt::Key_5);
    QVERIFY(w.second->text().isEmpty());
}

void tst_UserFocus::passedOnWhileTheUserActs()
{
    Window w(true);
    QVERIFY(w.ready());
    // The mouse reason makes first the user's control, which is the starting point that passOn
    // needs.
    w.first->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(w.first->hasFocus(), 10000);
    // A key of the user's passes the focus on: the next control takes keys.
    w.first->onKey = [&w] { UserFocus::passOn(w.second); };
    // onKey calls passOn from inside first's key handler, that is, while the user's key is still
    // being handled.
    QTest::keyClick(w.first, Qt::Key_Right);
    QVERIFY(w.second->hasFocus());
    QVERIFY(UserFocus::hasUserFocus(w.second));
    // Cleared so that the next key stays with second and does not pass the focus on again.
    w.first->onKey = nullptr;
    QTest::keyClick(w.second, Qt::Key_7);
    QCOMPARE(w.second->text(), QStringLiteral("7"));
    // From a timer it is the program's doing: the focus stays.
    bool done = false;
    // A zero-delay timer runs from the event loop, outside any key handling.
    QTimer::singleShot(0, [&] {
        UserFocus::passOn(w.first);
        done = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    QVERIFY(w.second->hasFocus());
}

void tst_UserFocus::givenByProgram_data()
{
    QTest::addColumn<bool>("rule");
    QTest::newRow("ruled window: stays") << true;
    QTest::newRow("no rule: taken") << false;
}

void tst_UserFocus::givenByProgram()
{
    QFETCH(bool, rule);
    Window w(rule);
    QVERIFY(w.ready());
    UserFocus::giveByProgram(w.button);
    // Lets the focus change be delivered before the checks.
    QCoreApplication::processEvents();
    // With the rule, button stays unfocused and top keeps the focus; without it, button takes the
    // focus.
    QCOMPARE(w.button->hasFocus(), !rule);
    QCOMPARE(w.top.hasFocus(), rule);
    // Without the rule the focus and the keys are the holder's.
    QCOMPARE(UserFocus::hasUserFocus(w.button), !rule);
}

void tst_UserFocus::clearedFocusStaysWithTheWindow()
{
    Window w(true);
    QVERIFY(w.ready());
    w.first->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(w.first->hasFocus(), 10000);
    // Clearing a control's focus is expected to leave top itself as the window's focus widget.
    w.first->clearFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w.top.hasFocus(), 10000);
    QCOMPARE(w.top.focusWidget(), static_cast<QWidget*>(&w.top));
}

void tst_UserFocus::windowBackGivesTheUsersControl_data()
{
    QTest::addColumn<bool>("programMovedMeanwhile");
    QTest::newRow("the user's control again") << false;
    QTest::newRow("program's move while away: the user's control") << true;
}

void tst_UserFocus::windowBackGivesTheUsersControl()
{
    QFETCH(bool, programMovedMeanwhile);
    Window w(true);
    QVERIFY(w.ready());
    w.first->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(w.first->hasFocus(), 10000);
    QWidget other;
    other.resize(100, 100);
    other.show();
    QApplication::setActiveWindow(&other);
    QTRY_VERIFY_WITH_TIMEOUT(other.isActiveWindow(), 10000);
    // The program's move happens while the window is inactive.
    if (programMovedMeanwhile)
        w.second->setFocus(Qt::OtherFocusReason);
    QApplication::setActiveWindow(&w.top);
    QTRY_VERIFY_WITH_TIMEOUT(w.top.isActiveWindow(), 10000);
    // Both rows end on first, so the window comes back to the user's last control even when the
    // program moved to second meanwhile.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(w.first), 10000);
    QVERIFY(UserFocus::hasUserFocus(w.first));
}

void tst_UserFocus::noticeKeepsTheKeyboard()
{
    Window w(true);
    QVERIFY(w.ready());
    QDialog notice(&w.top);
    // Marked before it is shown.
    UserFocus::markNotice(&notice);
    notice.show();
    QApplication::setActiveWindow(&notice);
    QTRY_VERIFY_WITH_TIMEOUT(notice.isActiveWindow(), 10000);
    // The window made active again hands the keyboard back to the notice.
    QApplication::setActiveWindow(&w.top);
    QTRY_VERIFY_WITH_TIMEOUT(notice.isActiveWindow(), 10000);
    // Once the notice is hidden, the window can become and stay active again.
    notice.hide();
    QApplication::setActiveWindow(&w.top);
    QTRY_VERIFY_WITH_TIMEOUT(w.top.isActiveWindow(), 10000);
}

// QTEST_MAIN creates a QApplication here, which the QWidgets need.
QTEST_MAIN(tst_UserFocus)
#include "tst_UserFocus.moc"
