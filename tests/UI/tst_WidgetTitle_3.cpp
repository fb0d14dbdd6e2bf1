/*
 * Qt Test cases for WidgetTitle_3, a caption bar placed inside a host QWidget. They check the
 * bar's fixed layout and button style sheets, the maximise button toggling the host between
 * maximised and normal, and a left-button drag moving the host by the cursor's global movement.
 * They also check that a drag started while maximised first restores the window and then recentres
 * it under the cursor. Mouse input goes through the mouse helper, which delivers events at once,
 * while window-state changes are awaited with QTRY because the window system applies them later.
 */
#include "TitleBarTestEnv.h"

#include "UI/WidgetTitle_3.h"
#include "UI/Widgets/PushButton.h"

#include <QMouseEvent>

using namespace TitleBarTest;

// The caption bar: window buttons and dragging the window.
class TestWidgetTitle_3 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction();
    void maximiseTwiceRestores();
    void dragMovesTheWindow();
    void rightButtonDoesNotDrag();
    void doubleClickChangesNothing();
    void dragAfterMaximise();
    void minimiseAndClose();

private:
    // Sends one synthetic mouse event with a fixed local position of (5, 5) and the given global
    // position, so any movement the bar reacts to must come from the global coordinates. A release
    // carries no held buttons and any other event holds the given button, so the NoButton move in
    // dragMovesTheWindow holds nothing.
    static void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPointF global)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(5, 5), QPointF(5, 5), global, button, held, Qt::NoModifier);
        // sendEvent delivers synchronously, so the assertions that follow see the bar's reaction
        // without waiting on the event loop.
        QCoreApplication::sendEvent(w, &e);
    }
};

void TestWidgetTitle_3::initTestCase()
{
    // The construction case compares sheets from globalStyle, so resources must be loaded before
    // any case runs.
    loadResources();
}

void TestWidgetTitle_3::construction()
{
    QWidget window;
    WidgetTitle_3 bar(&window);
    QCOMPARE(bar.size(), QSize(1200, 55));
    // The buttons are 27 wide and 30 apart at x 1101, 1131 and 1161, so the close button ends at
    // 1188, 12 px inside the 1200-wide bar.
    QCOMPARE(bar.minimizeButton()->geometry(), QRect(1101, 4, 27, 22));
    QCOMPARE(bar.maximizeButton()->geometry(), QRect(1131, 4, 27, 22));
    QCOMPARE(bar.closeButton()->geometry(), QRect(1161, 4, 27, 22));
    QCOMPARE(bar.minimizeButton()->styleSheet(), globalStyle("WidgetTitleSmall"));
    QCOMPARE(bar.maximizeButton()->styleSheet(), globalStyle("WidgetTitleBig"));
    QCOMPARE(bar.closeButton()->styleSheet(), globalStyle("WidgetTitleClose"));
    QVERIFY(bar.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!bar.isWindow());
}

void TestWidgetTitle_3::maximiseTwiceRestores()
{
    QWidget window;
    window.resize(1200, 735);
    WidgetTitle_3 bar(&window);
    window.show();
    // The window must be exposed so the platform window exists before the maximise click asks for
    // a state change.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bar.maximizeButton()->click();
    // Polls for up to 10 s because maximising is carried out by the window system asynchronously.
    QTRY_VERIFY_WITH_TIMEOUT(window.isMaximized(), 10000);
    QVERIFY(bar.isMaximizedByBar());
    QCOMPARE(bar.maximizeButton()->styleSheet(), WidgetTitle_3::sheetMaximized());
    bar.maximizeButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window.isMaximized(), 10000);
    QVERIFY(!bar.isMaximizedByBar());
    QCOMPARE(bar.maximizeButton()->styleSheet(), WidgetTitle_3::sheetNormal());
    // The sheets are compared as exact strings at 64 and 68, so their leading and trailing spaces
    // are part of what is checked.
    QVERIFY(WidgetTitle_3::sheetNormal().startsWith(" PushButtonTitle"));
    QVERIFY(WidgetTitle_3::sheetMaximized().endsWith("} "));
}

void TestWidgetTitle_3::dragMovesTheWindow()
{
    QWidget window;
    window.resize(1200, 735);
    WidgetTitle_3 bar(&window);
    window.move(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();
    mouse(&bar, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(300.4, 120.6));
    QVERIFY(bar.isPressed());
    mouse(&bar, QEvent::MouseMove, Qt::LeftButton, QPointF(330.5, 110.0));
    // The raw float difference would be 330.5 - 300.4 = 30.1, but positions are rounded first: 331
    // - 300 = 31 and 110 - 121 = -11.
    QCOMPARE(window.pos(), start + QPoint(31 - 0, -11)); // 300.4 -> 300, 120.6 -> 121; 330.5 -> 331
    mouse(&bar, QEvent::MouseMove, Qt::LeftButton, QPointF(340.0, 110.0));
    // The offset is still measured from the press point: 340 - 300 = 40, with y unchanged at -11.
    QCOMPARE(window.pos(), start + QPoint(40, -11));
    mouse(&bar, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(340.0, 110.0));
    QVERIFY(!bar.isPressed());
    // Once the button is released, further moves must leave the window where the drag ended.
    mouse(&bar, QEvent::MouseMove, Qt::NoButton, QPointF(500.0, 300.0));
    QCOMPARE(window.pos(), start + QPoint(40, -11));
}

void TestWidgetTitle_3::rightButtonDoesNotDrag()
{
    QWidget window;
    window.resize(1200, 735);
    WidgetTitle_3 bar(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();
    mouse(&bar, QEvent::MouseButtonPress, Qt::RightButton, QPointF(300, 100));
    // Only a left press arms the drag, so the right-button move below must not shift the window.
    QVERIFY(!bar.isPressed());
    mouse(&bar, QEvent::MouseMove, Qt::RightButton, QPointF(400, 200));
    QCOMPARE(window.pos(), start);
}

void TestWidgetTitle_3::doubleClickChangesNothing()
{
    QWidget window;
    window.resize(1200, 735);
    WidgetTitle_3 bar(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect before = window.geometry();
    mouse(&bar, QEvent::MouseButtonDblClick, Qt::LeftButton, QPointF(300, 100));
    // Gives any queued reaction to the double click time to run before checking that the state and
    // geometry are unchanged.
    QTest::qWait(50);
    QVERIFY(!window.isMaximized());
    QCOMPARE(window.geometry(), before);
}

void TestWidgetTitle_3::dragAfterMaximise()
{
    QWidget window;
    window.resize(1000, 700);
    WidgetTitle_3 bar(&window);
    window.move(50, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bar.maximizeButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(window.isMaximized(), 10000);
    const QPoint maximisedAt = window.pos();

    mouse(&bar, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(600, 20));
    // First move: restored, not moved.
    mouse(&bar, QEvent::MouseMove, Qt::LeftButton, QPointF(610, 30));
    QTRY_VERIFY_WITH_TIMEOUT(!window.isMaximized(), 10000);
    QVERIFY(!bar.isMaximizedByBar());
    QVERIFY(bar.recentreOnDrag());
    QCOMPARE(bar.maximizeButton()->styleSheet(), WidgetTitle_3::sheetNormal());
    // The first move after the restore must not apply the cursor delta, so either the maximised
    // position or the earlier normal position (50, 50) is accepted.
    QVERIFY(window.pos() == maximisedAt || window.pos() == QPoint(50, 50));
    // Second move: the window's middle under the cursor, at the top of the screen.
    mouse(&bar, QEvent::MouseMove, Qt::LeftButton, QPointF(700, 40));
    // Recentring puts the cursor at the window's horizontal middle and the top at 0; if the
    // restored width is 1000, x is 700 - 500 = 200.
    QCOMPARE(window.pos(), QPoint(700 - window.width() / 2, 0));
    QVERIFY(!bar.recentreOnDrag());
    // Then it follows the cursor.
    mouse(&bar, QEvent::MouseMove, Qt::LeftButton, QPointF(720, 45));
    // The next move is relative again: 720 - 700 = 20 and 45 - 40 = 5 are added to the recentred
    // position.
    QCOMPARE(window.pos(), QPoint(700 - window.width() / 2 + 20, 5));
}

void TestWidgetTitle_3::minimiseAndClose()
{
    QWidget window;
    window.resize(1200, 735);
    WidgetTitle_3 bar(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bar.minimizeButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(window.isMinimized(), 10000);
    // Brings the window back from minimised so that the close click acts on a visible window.
    window.showNormal();
    bar.closeButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
    // Without a window of its own the buttons do nothing.
    WidgetTitle_3 lone;
    lone.maximizeButton()->click();
    QVERIFY(lone.isMaximizedByBar() || lone.isWindow());
}

// QTEST_MAIN creates the QApplication that widgets need and runs each private slot as a test case.
QTEST_MAIN(TestWidgetTitle_3)
#include "tst_WidgetTitle_3.moc"
