/*
 * Checks Dialog and DialogReset: the frameless, styled window, the title strip and close button
 * that init lays out, dragging the dialog by its title label, and how exec ends. initTestCase
 * fills g_styleSheetMap with the three names the dialog looks up, so later cases can compare each
 * widget's sheet with globalStyle. The modal cases click from a timer started before exec. A
 * watchdog ends the loop with 7, so a missed click fails the compare instead of hanging the run.
 */
#include "UI/Kit/Dialog.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"

#include <QCursor>
#include <QTimer>
#include <QtTest>

class TestDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void frameIsFramelessAndStyled();
    void noTitleBarBeforeInit();
    void resetInitPlacesTitleBar_data();
    void resetInitPlacesTitleBar();
    void dragMovesByCursorDelta_data();
    void dragMovesByCursorDelta();
    void moveWithoutPressDoesNotMove();
    void moveAfterReleaseDoesNotMove();
    void closeButtonEndsExecWithZero();
    void acceptedPromptReturnsOne();
};

void TestDialog::initTestCase()
{
    // This must run before any dialog is built. Names used later, such as WidgetDlgResetLabel and
    // WidgetDlgButton, are not inserted here, so those widgets get whatever globalStyle gives for
    // an unknown name.
    g_styleSheetMap.insert("WidgetDlgMain", "QWidget{background-color:#FFFFFF;}");
    g_styleSheetMap.insert("WidgetDlgTitle", "Label{font-size:14px;}");
    g_styleSheetMap.insert("WidgetDlgClose", "PushButtonTitle{background:transparent;}");
}

void TestDialog::frameIsFramelessAndStyled()
{
    DialogReset d;
    QVERIFY(d.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(d.styleSheet(), globalStyle("WidgetDlgMain"));
}

void TestDialog::noTitleBarBeforeInit()
{
    Dialog d;
    // A plain Dialog that has not been through init has no close button and no title label, and
    // setTitle on it must do nothing rather than fail.
    QVERIFY(!d.getCloseButton());
    d.setTitle("  提示"); // harmless without a title strip
    QVERIFY(!d.getTitleLabel());
}

void TestDialog::resetInitPlacesTitleBar_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::newRow("prompt 315 x 130") << 315 << 130;
    QTest::newRow("question 315 x 194") << 315 << 194;
    QTest::newRow("box 338 x 170") << 338 << 170;
    QTest::newRow("box 450 x 260") << 450 << 260;
}

void TestDialog::resetInitPlacesTitleBar()
{
    QFETCH(int, w);
    QFETCH(int, h);
    DialogReset d;
    // The two numbers before w and h do not enter any checked geometry; only w and h set the size
    // and the placement of the bar.
    DialogReset::init(&d, "  提示", 123, 456, w, h);
    QCOMPARE(d.size(), QSize(w, h));
    PushButtonTitle* close = d.getCloseButton();
    QVERIFY(close);
    // The close button sits 36 px in from the right edge and 9 px down, and is 22 px square: for w
    // = 315 it covers x 279 to 300.
    QCOMPARE(close->geometry(), QRect(w - 36, 9, 22, 22));
    QCOMPARE(close->styleSheet(), globalStyle("WidgetDlgClose"));
    QCOMPARE(close->parentWidget(), &d);
    // Opened, the dialog does not put its focus and focus mark on the close button.
    QCOMPARE(close->focusPolicy(), Qt::NoFocus);
    Label* title = d.getTitleLabel();
    // The title label spans the full width and is 37 px tall, so a press anywhere in the top 37 px
    // lands on it.
    QCOMPARE(title->geometry(), QRect(0, 0, w, 37));
    QCOMPARE(title->text(), QString("  提示"));
    QCOMPARE(title->styleSheet(), globalStyle("WidgetDlgTitle"));
}

void TestDialog::dragMovesByCursorDelta_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("delta");
    QTest::newRow("left button +40 -10") << int(Qt::LeftButton) << QPoint(40, -10);
    // A right-button drag must move the dialog as well, so the drag is not tied to the left
    // button.
    QTest::newRow("right button +40 -10") << int(Qt::RightButton) << QPoint(40, -10);
    QTest::newRow("left button -25 +33") << int(Qt::LeftButton) << QPoint(-25, 33);
}

void TestDialog::dragMovesByCursorDelta()
{
    QFETCH(int, button);
    QFETCH(QPoint, delta);
    DialogReset d;
    DialogReset::init(&d, "  提示", 0, 0, 315, 130);
    d.move(200, 200);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QPoint start = d.pos();
    Label* title = d.getTitleLabel();
    QCursor::setPos(500, 400);
    // The press is made with the cursor at (500, 400); the local point given here does not enter
    // the expected result.
    QTest::mousePress(title, Qt::MouseButton(button), Qt::NoModifier, QPoint(50, 10));
    QCursor::setPos(QPoint(500, 400) + delta);
    // The move's local position (90, 0) is not the delta: the expected position uses only the
    // cursor's change, so with delta (40, -10) the dialog ends at start + (40, -10).
    QMouseEvent move(
        QEvent::MouseMove, QPointF(90, 0), Qt::MouseButton(button), Qt::MouseButton(button), Qt::NoModifier);
    QApplication::sendEvent(title, &move);
    QCOMPARE(d.pos(), start + delta);
    QTest::mouseRelease(title, Qt::MouseButton(button), Qt::NoModifier, QPoint(90, 0));
}

void TestDialog::moveWithoutPressDoesNotMove()
{
    DialogReset d;
    DialogReset::init(&d, "", 0, 0, 315, 130);
    d.move(100, 100);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QPoint start = d.pos();
    QCursor::setPos(300, 300);
    // There is no press first, so two moves with the cursor jumping 50 px each way must leave the
    // dialog where it was.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(d.getTitleLabel(), &move);
    QCursor::setPos(350, 350);
    QApplication::sendEvent(d.getTitleLabel(), &move);
    QCOMPARE(d.pos(), start);
}

void TestDialog::moveAfterReleaseDoesNotMove()
{
    DialogReset d;
    DialogReset::init(&d, "", 0, 0, 315, 130);
    d.move(100, 100);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    Label* title = d.getTitleLabel();
    QCursor::setPos(300, 300);
    QTest::mousePress(title, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(title, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The start is taken after the release, so any move that the press and release caused is not
    // counted.
    const QPoint start = d.pos();
    QCursor::setPos(340, 290);
    QMouseEvent move(QEvent::MouseMove, QPointF(45, 0), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(title, &move);
    QCOMPARE(d.pos(), start);
}

void TestDialog::closeButtonEndsExecWithZero()
{
    DialogReset d;
    DialogReset::init(&d, "  提示", 0, 0, 315, 130);
    // The click is queued 50 ms ahead so that it runs inside exec's event loop, because exec
    // blocks until the dialog is done.
    QTimer::singleShot(50, d.getCloseButton(), [&d] { QTest::mouseClick(d.getCloseButton(), Qt::LeftButton); });
    QTimer watchdog; // never hang: reject after 5 s
    watchdog.setSingleShot(true);
    // Neither path in these cases ends with 7, so reaching the watchdog fails the compare instead
    // of hanging.
    connect(&watchdog, &QTimer::timeout, &d, [&d] { d.done(7); });
    watchdog.start(5000);
    // Closing through the title bar's button ends exec with 0, the rejected code, and hides the
    // dialog.
    QCOMPARE(d.exec(), 0);
    QVERIFY(d.isHidden());
}

void TestDialog::acceptedPromptReturnsOne()
{
    DialogReset d;
    DialogReset::init(&d, "  提示", 0, 0, 315, 194);
    auto* label = new Label(&d);
    Label::init(label, "确定要恢复出厂设置吗？", 0, 90, d.width(), 15, globalStyle("WidgetDlgResetLabel"));
    auto* ok = new PushButtonSystem(&d);
    PushButtonSystem::init(ok, "确定", 28, 130, 84, 26, globalStyle("WidgetDlgButton"));
    // Only this connection turns the click into accept, which makes exec return 1.
    connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    QTimer::singleShot(50, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, &d, [&d] { d.done(7); });
    watchdog.start(5000);
    QCOMPARE(d.exec(), 1);
}

QTEST_MAIN(TestDialog)
#include "tst_Dialog.moc"
