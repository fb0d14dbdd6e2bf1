/*
 * Checks WidgetScroll2, which holds channel buttons in a content widget and moves that content up
 * and down. addButton reparents each button into the content, 14 pixels apart by index. scrollUp
 * and scrollDown move the content 5 pixels at a time, between 0 and a lower bound, and offset
 * keeps each step even when the content itself does not move.
 */
#include "UI/WidgetScroll.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

// The channel-button scroller: steps, bounds, and the buttons' places in its content.
class tst_WidgetScroll : public QObject
{
    Q_OBJECT

private slots:
    void buttonsStandFourteenApart();
    void bounds();
    void smallContentStays();
    void resizeKeepsOffset();
};

void tst_WidgetScroll::buttonsStandFourteenApart()
{
    WidgetScroll2 scroll;
    scroll.setGeometry(985, 67, 35, 170);
    auto* button = new QPushButton(&scroll);
    // Index 3 lands at y 28: slots are 14 pixels apart, with index 1 at 0.
    scroll.addButton(3, button);
    QCOMPARE(button->parentWidget(), static_cast<QWidget*>(scroll.content()));
    QCOMPARE(button->pos(), QPoint(0, 28));
    QCOMPARE(scroll.buttons().size(), 1);
    // The content takes the view's width of 35 and a height of 300.
    QCOMPARE(scroll.content()->geometry(), QRect(0, 0, 35, 300));

    // Built in the content already: placed, and as shown or hidden as it was.
    auto* inside = new QPushButton(scroll.content());
    inside->move(7, 7);
    auto* hidden = new QPushButton(scroll.content());
    hidden->hide();
    // A button already inside the content is moved to its slot, from (7,7) to (0,0), and keeps its
    // hidden state.
    scroll.addButton(1, inside);
    scroll.addButton(2, hidden);
    QCOMPARE(inside->parentWidget(), static_cast<QWidget*>(scroll.content()));
    QCOMPARE(inside->pos(), QPoint(0, 0));
    QVERIFY(!inside->isHidden());
    QCOMPARE(hidden->pos(), QPoint(0, 14));
    QVERIFY(hidden->isHidden());
    QCOMPARE(scroll.buttons().size(), 3);
}

void tst_WidgetScroll::bounds()
{
    WidgetScroll2 scroll;
    scroll.setGeometry(985, 67, 35, 170);
    // At the top, scrolling up changes nothing.
    scroll.scrollUp();
    QCOMPARE(scroll.offset(), 0);
    QCOMPARE(scroll.content()->y(), 0);
    scroll.scrollDown();
    QCOMPARE(scroll.content()->y(), -5);
    // Sixteen downward steps of 5 reach -80 for a 170-pixel view, and a further step stops there.
    for (int i = 1; i < 16; ++i)
        scroll.scrollDown();
    QCOMPARE(scroll.content()->y(), -80);
    scroll.scrollDown();
    QCOMPARE(scroll.offset(), -80);
    QCOMPARE(scroll.content()->y(), -80);
    scroll.scrollUp();
    QCOMPARE(scroll.content()->y(), -75);
    // A step that would leave the range is refused whole, not cut to the limit.
    scroll.slot_ScrollBar(7);
    QCOMPARE(scroll.offset(), -75);
    QCOMPARE(scroll.content()->y(), -75);
}

void tst_WidgetScroll::smallContentStays()
{
    WidgetScroll2 scroll;
    scroll.setGeometry(0, 0, 35, 250);
    // A 250-pixel view still records the -5 step, but the content stays at y 0.
    scroll.scrollDown();
    QCOMPARE(scroll.offset(), -5);
    QCOMPARE(scroll.content()->y(), 0);
}

void tst_WidgetScroll::resizeKeepsOffset()
{
    auto scrollOwner = std::make_unique<WidgetScroll2>();
    WidgetScroll2* scroll = scrollOwner.get();
    scroll->resize(35, 170);
    scroll->show();
    QVERIFY(QTest::qWaitForWindowExposed(scroll));
    scroll->scrollDown();
    scroll->scrollDown();
    QCOMPARE(scroll->content()->y(), -10);
    // A one-pixel resize keeps the offset, so the next step goes on from -10 to -15.
    scroll->resize(35, 171);
    QCOMPARE(scroll->offset(), -10);
    scroll->scrollDown();
    QCOMPARE(scroll->offset(), -15);
}

QTEST_MAIN(tst_WidgetScroll)
#include "tst_WidgetScroll.moc"
