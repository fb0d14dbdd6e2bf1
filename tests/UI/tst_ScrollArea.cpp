/*
 * Tests the horizontal ScrollArea, whose own scroll bars are turned off and whose scrolling is
 * driven by a separate slider, two arrow buttons and mouse drags. Page builds a 780x325 area with
 * a wider label as content, then places the slider and buttons inside the parent. Each test drives
 * one input (slider value, outside scrolling, button clicks, drags, wheel or resize) and checks
 * both the slider and the hidden horizontal scroll bar. Mouse moves are sent straight to the area
 * with positions mapped from screen points, so no real pointer is needed.
 */
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/ScrollArea.h"
#include "UI/Widgets/mSlider.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Parent that counts the wheel events that reach it.
class WheelCounter : public QWidget
{
public:
    // Stays at 0 only if the wheel event is accepted before it climbs from the area to this
    // parent; wheelScrollsNothing relies on that.
    int wheels = 0;

protected:
    void wheelEvent(QWheelEvent* e) override
    {
        ++wheels;
        e->accept();
    }
};

struct Page
{
    WheelCounter top;
    ScrollArea* area = nullptr;
    QLabel* content = nullptr;

    // The default content width of 1550 is wider than the 780-wide area, so the scroll bar gets a
    // positive range that is still below the slider's maximum of 780; sliderDrivesTheScrollBar
    // uses that gap to see the bar clamp.
    explicit Page(int contentWidth = 1550)
    {
        top.resize(900, 400);
        area = new ScrollArea(&top);
        area->setGeometry(18, 0, 780, 325);
        content = new QLabel(&top);
        content->resize(contentWidth, 325);
        // setWidget moves the label into the area's viewport, so the label's width, not the
        // area's, sets the scroll range.
        area->setWidget(content);
        // The slider spans x 100 to 500, with the buttons at 86 and 507 on either side;
        // resizeScalesTheParts scales these rectangles.
        area->setSlider(100, 310, 400, 11, QStringLiteral("mSlider{}"));
        area->setLeftButton(86, 310, 9, 11, QStringLiteral("PushButtonSystem{}"));
        area->setRightButton(507, 310, 9, 11, QStringLiteral("PushButtonSystem{}"));
        top.show();
    }
    QScrollBar* bar() const { return area->horizontalScrollBar(); }
    // Passing Qt::NoButton as buttons gives a move with nothing held, which must never start a
    // drag.
    void move(const QPoint& screen, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        const QPointF local = area->mapFromGlobal(screen);
        QMouseEvent e(QEvent::MouseMove, local, local, QPointF(screen), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(area, &e);
    }
    void release(const QPoint& screen)
    {
        const QPointF local = area->mapFromGlobal(screen);
        QMouseEvent e(
            QEvent::MouseButtonRelease, local, local, QPointF(screen), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(area, &e);
    }
};

} // namespace

class tst_ScrollArea : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void sliderDrivesTheScrollBar();
    void sliderFollowsOtherScrolling();
    void arrowButtons_data();
    void arrowButtons();
    void arrowStepIsZeroBelowHundred();
    void dragScrollsAfterTheDeadZone();
    void wheelScrollsNothing();
    void resizeScalesTheParts();
};

void tst_ScrollArea::construction()
{
    // Built without a parent and never shown, so only what the constructor sets up is checked.
    ScrollArea a;
    QCOMPARE(a.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(a.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(a.styleSheet(), QStringLiteral("ScrollArea{border-image:url(:/res/img/T450_PC/mic_tran1.png);}"));
    QCOMPARE(a.slider()->parent(), &a);
    QCOMPARE(a.leftButton()->parent(), &a);
    QCOMPARE(a.rightButton()->parent(), &a);
}

void tst_ScrollArea::sliderDrivesTheScrollBar()
{
    Page p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.top));
    QCOMPARE(p.area->slider()->geometry(), QRect(100, 310, 400, 11));
    QCOMPARE(p.area->slider()->orientation(), Qt::Horizontal);
    QCOMPARE(p.area->slider()->minimum(), 0);
    QCOMPARE(p.area->slider()->maximum(), 780); // the area's width, not the scroll range
    QCOMPARE(p.area->slider()->pageStep(), 1);
    // Slider values map one to one onto bar values: 300 on the slider gives 300 on the bar.
    p.area->slider()->setValue(300);
    QCOMPARE(p.bar()->value(), 300);
    p.area->slider()->setValue(780); // beyond the content's scroll range: the bar clamps
    QCOMPARE(p.bar()->value(), p.bar()->maximum());
}

void tst_ScrollArea::sliderFollowsOtherScrolling()
{
    Page p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.top));
    // A field far right brought into view (as Tab does): the slider shows where the area is.
    auto* far = new QLabel(QStringLiteral("far"), p.content);
    // x 1400 lies beyond the 780 pixels in view, so ensureWidgetVisible has to scroll right.
    far->setGeometry(1400, 100, 60, 20);
    far->show();
    p.area->ensureWidgetVisible(far);
    QVERIFY(p.bar()->value() > 0);
    QCOMPARE(p.area->slider()->value(), p.bar()->value());
    // The link runs both ways: setting the bar moves the slider too.
    p.bar()->setValue(10);
    QCOMPARE(p.area->slider()->value(), 10);
}

void tst_ScrollArea::arrowButtons_data()
{
    // The arrow step is the slider maximum divided by 100 in whole numbers, 780 / 100 = 7; the
    // rows check one step each way and the clamps at 0 (3 - 7) and at 780 (776 + 7 = 783).
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("end");
    // slider maximum 780: one step is 7
    QTest::newRow("left steps back") << 100 << false << 93;
    QTest::newRow("left below one step stops at 0") << 3 << false << 0;
    QTest::newRow("right steps on") << 100 << true << 107;
    QTest::newRow("right near the end stops at the maximum") << 776 << true << 780;
}

void tst_ScrollArea::arrowButtons()
{
    QFETCH(int, start);
    QFETCH(bool, right);
    QFETCH(int, end);
    Page p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.top));
    p.area->slider()->setValue(start);
    (right ? p.area->rightButton() : p.area->leftButton())->click();
    QCOMPARE(p.area->slider()->value(), end);
    // The bar follows the slider but stops at its own smaller maximum, so in the 780 row it sits
    // at the end of the scroll range.
    QCOMPARE(p.bar()->value(), qMin(end, p.bar()->maximum()));
}

void tst_ScrollArea::arrowStepIsZeroBelowHundred()
{
    Page p;
    // The area is only resized, not shown, yet the slider maximum follows the new width of 90;
    // since 90 / 100 is 0, neither click moves the value from 40.
    p.area->resize(90, 325);
    p.area->setSlider(0, 0, 80, 10, QString());
    QCOMPARE(p.area->slider()->maximum(), 90);
    p.area->slider()->setValue(40);
    p.area->rightButton()->click();
    p.area->leftButton()->click();
    QCOMPARE(p.area->slider()->value(), 40);
}

void tst_ScrollArea::dragScrollsAfterTheDeadZone()
{
    Page p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.top));
    p.area->slider()->setValue(200);
    const QPoint start = p.area->mapToGlobal(QPoint(400, 150));
    p.move(start); // starts the drag
    QCOMPARE(p.bar()->value(), 200);
    p.move(start + QPoint(-9, 9)); // inside the dead zone
    QCOMPARE(p.bar()->value(), 200);
    p.move(start + QPoint(-30, 0)); // the whole distance from the start
    // Moving the pointer 30 to the left scrolls 30 to the right, 200 + 30 = 230, and the slider
    // follows the bar.
    QCOMPARE(p.bar()->value(), 230);
    QCOMPARE(p.area->slider()->value(), 230);
    p.move(start + QPoint(-28, 0)); // from now on every move scrolls
    // Going back to -28 gives 228, measured from the drag start rather than from the previous
    // move.
    QCOMPARE(p.bar()->value(), 228);
    p.release(start + QPoint(-28, 0));
    QCOMPARE(p.area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // A new drag starts with a new dead zone.
    p.move(start);
    p.move(start + QPoint(5, 0));
    // 5 pixels from the new start is inside the fresh dead zone, so the value stays at 228.
    QCOMPARE(p.bar()->value(), 228);
    // Moves without the left button do nothing.
    p.release(start);
    p.move(start + QPoint(-50, 0), Qt::NoButton);
    p.move(start + QPoint(-100, 0), Qt::NoButton);
    QCOMPARE(p.bar()->value(), 228);
}

void tst_ScrollArea::wheelScrollsNothing()
{
    Page p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.top));
    p.area->slider()->setValue(100);
    const QPointF at(300, 100);
    // One notch downward (angle delta -120) at a point inside the viewport, where a plain scroll
    // area would scroll.
    QWheelEvent e(at, p.area->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(p.area->viewport(), &e);
    QCOMPARE(p.bar()->value(), 100);
    QCOMPARE(p.top.wheels, 0);
}

void tst_ScrollArea::resizeScalesTheParts()
{
    Page p;
    QVERIFY(QTest::qWaitForWindowExposed(&p.top));
    // recordGeometry stores the present geometry as the base that later resizes scale from.
    p.area->recordGeometry();
    p.area->slider()->setValue(150);
    p.area->resize(1170, 650); // 1.5 wide, 2 high
    // Width scales by 1170 / 780 = 1.5 and height by 650 / 325 = 2, with fractions dropped: the
    // left button 86,310,9,11 becomes 129,620,13,22 (9 * 1.5 = 13.5 gives 13), and the right
    // button's x of 507 gives 760.
    QCOMPARE(p.area->leftButton()->geometry(), QRect(129, 620, 13, 22));
    QCOMPARE(p.area->rightButton()->geometry(), QRect(760, 620, 13, 22));
    // The slider 100,310,400,11 becomes 150,620,600,22; its maximum follows the new width of 1170,
    // while the scroll position of 150 is kept.
    QCOMPARE(p.area->slider()->geometry(), QRect(150, 620, 600, 22));
    QCOMPARE(p.area->slider()->maximum(), 1170);
    QCOMPARE(p.bar()->value(), 150);
    QCOMPARE(p.area->slider()->value(), 150);
    // Still connected afterwards.
    p.area->slider()->setValue(200);
    QCOMPARE(p.bar()->value(), 200);
}

QTEST_MAIN(tst_ScrollArea)
#include "tst_ScrollArea.moc"
