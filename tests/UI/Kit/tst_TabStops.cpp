/*
 * Checks TabStops on small widget trees that each test builds for itself, so nothing carries over
 * between tests. It covers which widgets count as Tab stops and whether they are in the chain, and
 * shows that a stop scrolled out of a scroll area's view is still a stop and can be brought into
 * view. It also covers how a list of widgets is sorted into reading order from their rectangles,
 * with or without a function that groups them into blocks. readsBefore compares two rectangles
 * directly, and its cases match the row and tall-block layouts expected of the sorted lists.
 */
#include "UI/Kit/TabStops.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

// The controls Tab reaches and their reading order.
class tst_TabStops : public QObject
{
    Q_OBJECT

private slots:
    void isStop_data();
    void isStop();
    void scrolledAwayStillAStop();
    void readingOrder_data();
    void readingOrder();
    void blocksStayTogether();
    void readsBefore_data();
    void readsBefore();
};

void tst_TabStops::isStop_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("stop");
    QTest::newRow("shown, enabled, Tab focus") << "plain" << true;
    QTest::newRow("hidden") << "hidden" << false;
    QTest::newRow("parent hidden") << "parent hidden" << false;
    QTest::newRow("disabled") << "disabled" << false;
    QTest::newRow("click focus only") << "click focus" << false;
    QTest::newRow("no focus") << "no focus" << false;
    QTest::newRow("placed outside its parent") << "outside" << false;
    QTest::newRow("partly inside its parent") << "partly" << true;
    QTest::newRow("the window itself") << "window" << false;
}

void tst_TabStops::isStop()
{
    QFETCH(QString, state);
    QFETCH(bool, stop);
    QWidget window;
    window.resize(400, 300);
    auto* bar = new QWidget(&window);
    bar->setGeometry(0, 250, 200, 50);
    auto* button = new QPushButton(QStringLiteral("x"), bar);
    button->setFocusPolicy(Qt::TabFocus);
    button->setGeometry(10, 10, 30, 20);
    // The button spans x 10 to 40 inside a bar 200 wide. At x 300 ("outside") none of it lies
    // within the bar, and at x 190 ("partly") 10 of its 30 pixels do.
    if (state == QLatin1String("hidden"))
        button->hide();
    else if (state == QLatin1String("parent hidden"))
        bar->hide();
    else if (state == QLatin1String("disabled"))
        button->setEnabled(false);
    else if (state == QLatin1String("click focus"))
        button->setFocusPolicy(Qt::ClickFocus);
    else if (state == QLatin1String("no focus"))
        button->setFocusPolicy(Qt::NoFocus);
    else if (state == QLatin1String("outside"))
        button->move(300, 10); // the bar is 200 wide: drawn nowhere
    else if (state == QLatin1String("partly"))
        button->move(190, 10);
    // Until the window is shown, every child's isVisible is false, so the hidden rows could not be
    // told apart from the plain one.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // In the "window" row the window itself is asked about, and the button, left plain, must still
    // be in the chain; every other row asks about the button.
    QCOMPARE(TabStops::isStop(state == QLatin1String("window") ? &window : button, &window), stop);
    QCOMPARE(TabStops::inChain(&window).contains(button), stop || state == QLatin1String("window"));
}

void tst_TabStops::scrolledAwayStillAStop()
{
    QWidget window;
    window.resize(400, 300);
    auto* area = new QScrollArea(&window);
    area->setGeometry(0, 0, 200, 100);
    auto* content = new QWidget;
    content->resize(1000, 80);
    auto* far = new QLineEdit(content);
    far->setGeometry(900, 10, 60, 20);
    area->setWidget(content);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Out of view now, in view once Tab reaches it.
    QVERIFY(far->visibleRegion().isEmpty());
    QVERIFY(TabStops::isStop(far, &window));
    // The scroll area has to move, because the edit's span of 900 to 960 lies beyond the 200-pixel
    // viewport.
    TabStops::bringIntoView(far);
    QVERIFY(!far->visibleRegion().isEmpty());
}

namespace {

// Buttons at the given places, in the order given.
QList<QWidget*> place(QWidget* window, const QList<QRect>& rects)
{
    QList<QWidget*> widgets;
    for (const QRect& r : rects) {
        auto* w = new QPushButton(window);
        w->setGeometry(r);
        widgets << w;
    }
    return widgets;
}

} // namespace

void tst_TabStops::readingOrder_data()
{
    QTest::addColumn<QList<QRect>>("rects");
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("a column, given bottom up")
        << QList<QRect> { { 10, 290, 100, 26 }, { 10, 210, 100, 26 }, { 10, 250, 100, 26 } } << QList<int> { 1, 2, 0 };
    QTest::newRow("a row, given right to left")
        << QList<QRect> { { 200, 10, 50, 20 }, { 10, 12, 50, 20 }, { 100, 8, 50, 20 } } << QList<int> { 1, 2, 0 };
    // Tops 40 and 68 with height 16 make two rows, and within each row x 0 reads before x 120,
    // giving 2, 0, 1, 3.
    QTest::newRow("two rows of two") << QList<QRect> { { 120, 40, 78, 16 }, { 0, 68, 78, 16 }, { 0, 40, 78, 16 },
        { 120, 68, 78, 16 } } << QList<int> { 2, 0, 1, 3 };
    // A tall block on the left comes before the rows beside it.
    QTest::newRow("tall on the left") << QList<QRect> { { 300, 30, 200, 20 }, { 300, 80, 200, 20 },
        { 0, 10, 250, 300 } } << QList<int> { 2, 0, 1 };
    // Rows on the left come before a tall block on their right, then what lies below.
    QTest::newRow("tall on the right") << QList<QRect> { { 300, 40, 200, 200 }, { 0, 50, 100, 20 }, { 0, 90, 100, 20 },
        { 0, 260, 100, 20 } } << QList<int> { 1, 2, 0, 3 };
    // Touching by a few pixels is no row.
    QTest::newRow("barely overlapping") << QList<QRect> { { 0, 352, 10, 11 }, { 400, 333, 180, 22 } }
                                        << QList<int> { 1, 0 };
}

void tst_TabStops::readingOrder()
{
    QFETCH(QList<QRect>, rects);
    // In "barely overlapping" the two rectangles share only y 352 to 355, which is 3 pixels, so
    // they are not one row. The higher top (333) reads first even though its x is 400.
    QFETCH(QList<int>, order);
    QWidget window;
    window.resize(600, 400);
    const QList<QWidget*> widgets = place(&window, rects);
    // With no block function, each widget is placed by its own rectangle alone.
    const QList<QWidget*> sorted = TabStops::readingOrder(widgets, &window, nullptr);
    QList<int> got;
    // got holds each sorted widget's index in the input. For the column given bottom up, the tops
    // 290, 210 and 250 read as 210, 250, 290, so got is 1, 2, 0.
    for (QWidget* w : sorted)
        got << int(widgets.indexOf(w));
    QCOMPARE(got, order);
}

void tst_TabStops::blocksStayTogether()
{
    QWidget window;
    window.resize(600, 400);
    // Two columns of fields, each a block: its own order stays, though it runs up the page.
    auto* left = new QWidget(&window);
    left->setGeometry(0, 0, 100, 300);
    auto* right = new QWidget(&window);
    right->setGeometry(100, 0, 100, 300);
    QList<QWidget*> widgets;
    // The right column's edits are created first, so widgets 0-2 sit in the right block and 3-5 in
    // the left, and in each column the tops run 250, 10, 150.
    for (QWidget* column : { right, left })
        for (int y : { 250, 10, 150 }) {
            auto* w = new QLineEdit(column);
            w->setGeometry(0, y, 80, 20);
            widgets << w;
        }
    const QList<QWidget*> sorted
        = TabStops::readingOrder(widgets, &window, [](QWidget* w) { return w->parentWidget(); });
    // The left block comes first, then the right, and each keeps the order it was given instead of
    // being sorted by its tops.
    QCOMPARE(sorted, widgets.mid(3, 3) + widgets.mid(0, 3));
}

void tst_TabStops::readsBefore_data()
{
    QTest::addColumn<QRect>("a");
    QTest::addColumn<QRect>("b");
    QTest::addColumn<bool>("before");
    // a lies far to the right but wholly above b, so the vertical position alone decides.
    QTest::newRow("above") << QRect(500, 0, 10, 10) << QRect(0, 20, 10, 10) << true;
    QTest::newRow("below") << QRect(0, 20, 10, 10) << QRect(500, 0, 10, 10) << false;
    QTest::newRow("same row, left") << QRect(0, 0, 10, 10) << QRect(50, 2, 10, 10) << true;
    QTest::newRow("same row, right") << QRect(50, 2, 10, 10) << QRect(0, 0, 10, 10) << false;
    // a runs from 0 to 300 down and so sits beside b rather than above it. It reads first only
    // because it lies to b's left, as the next row shows.
    QTest::newRow("tall beside, left of it") << QRect(0, 0, 10, 300) << QRect(50, 200, 10, 10) << true;
    QTest::newRow("tall beside, right of it") << QRect(50, 0, 10, 300) << QRect(0, 200, 10, 10) << false;
}

void tst_TabStops::readsBefore()
{
    QFETCH(QRect, a);
    QFETCH(QRect, b);
    QFETCH(bool, before);
    QCOMPARE(TabStops::readsBefore(a, b), before);
}

QTEST_MAIN(tst_TabStops)
#include "tst_TabStops.moc"
