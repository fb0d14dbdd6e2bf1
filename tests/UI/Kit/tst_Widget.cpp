/*
 * Checks Widget's proportional layout: after initChildRatios, a child carries a RadioUSerData
 * record of its position and size as fractions of the parent, and later parent resizes set its
 * geometry from those fractions through proportionalGeometry. The tests cover rounding, return to
 * the design size without drift, nested Widgets, children added after recording, parents of zero
 * width or height, re-recording, hidden children and dialog children. A last test checks that
 * style-sheet backgrounds are painted.
 */
#include "UI/Kit/Widget.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QtTest>

class TestWidget : public QObject
{
    Q_OBJECT
private slots:
    void rounding_data();
    void rounding();
    void resizeKeepsProportions();
    void designSizeRestoresGeometry();
    void nestedWidgetsFollow();
    void lateChildRecordsOnFirstResize();
    void emptyParentKeepsRecord();
    void emptyParentMakesNoRecord();
    void initAgainRebases();
    void hiddenChildrenAreLaidOut();
    void dialogChildIsNotMoved();
    void paintsStyleSheetBackground();
};

// Each row gives a design parent size, a design coordinate and a new parent size; the expected
// value is designPos/designParent*newParent rounded, e.g. 333/1200*600 = 166.5 -> 167.
void TestWidget::rounding_data()
{
    QTest::addColumn<int>("designParent");
    QTest::addColumn<int>("designPos");
    QTest::addColumn<int>("newParent");
    QTest::addColumn<int>("expected");
    QTest::newRow("1000 to 1500: x 10 -> 15") << 1000 << 10 << 1500 << 15;
    QTest::newRow("1000 to 1500: w 120 -> 180") << 1000 << 120 << 1500 << 180;
    QTest::newRow("exact half rounds up: 5 of 10 at 5 -> 3") << 10 << 5 << 5 << 3;
    QTest::newRow("below half rounds down: 1 of 3 at 4 -> 1") << 3 << 1 << 4 << 1;
    QTest::newRow("above half rounds up: 2 of 3 at 4 -> 3") << 3 << 2 << 4 << 3;
    // Negative rows expect the value plus 0.5 cut toward zero: -3.7 -> -3.2 -> -3, -0.1 -> 0.4 ->
    // 0, -1.5 -> -1.0 -> -1.
    QTest::newRow("negative truncates: -37 of 100 at 10 -> -3") << 100 << -37 << 10 << -3;
    QTest::newRow("negative small: -1 of 100 at 10 -> 0") << 100 << -1 << 10 << 0;
    QTest::newRow("negative half: -15 of 100 at 10 -> -1") << 100 << -15 << 10 << -1;
    QTest::newRow("shrink 1200 to 600: 333 -> 167") << 1200 << 333 << 600 << 167;
}

void TestWidget::rounding()
{
    QFETCH(int, designParent);
    QFETCH(int, designPos);
    QFETCH(int, newParent);
    QFETCH(int, expected);
    // The same fraction goes into all four fields and the same new size into width and height, so
    // x, y, width and height must each equal expected.
    RadioUSerData r;
    r.xRatio = double(designPos) / designParent;
    r.yRatio = double(designPos) / designParent;
    r.widthRatio = double(designPos) / designParent;
    r.heightRatio = double(designPos) / designParent;
    const QRect g = Widget::proportionalGeometry(r, newParent, newParent);
    QCOMPARE(g.x(), expected);
    QCOMPARE(g.y(), expected);
    QCOMPARE(g.width(), expected);
    QCOMPARE(g.height(), expected);
}

void TestWidget::resizeKeepsProportions()
{
    Widget parent;
    parent.resize(1000, 600);
    auto* child = new QLabel(&parent);
    child->setGeometry(10, 30, 120, 60);
    // Recorded at 1000x600: x 10/1000 = 0.01 and width 120/1000 = 0.12; at 1500x900 everything
    // scales by 1.5, e.g. y 30 -> 45 and height 60 -> 90.
    parent.initChildRatios();
    parent.show();
    parent.resize(1500, 900);
    QCOMPARE(child->geometry(), QRect(15, 45, 180, 90));

    // Beside the fractions, the record keeps the design pixel size of 120x60.
    auto* r = RadioUSerData::of(child);
    QVERIFY(r);
    QCOMPARE(r->xRatio, 0.01);
    QCOMPARE(r->widthRatio, 0.12);
    QCOMPARE(r->width, 120);
    QCOMPARE(r->height, 60);
}

void TestWidget::designSizeRestoresGeometry()
{
    Widget parent;
    parent.resize(1200, 730);
    QList<QWidget*> children;
    QList<QRect> design;
    // Forty children with differing odd positions and sizes, so the rounding differs from one
    // child to the next.
    for (int i = 0; i < 40; ++i) {
        auto* c = new QWidget(&parent);
        const QRect g(i * 29 + 3, i * 17 + 1, 37 + i * 7, 11 + i * 3);
        c->setGeometry(g);
        children << c;
        design << g;
    }
    parent.initChildRatios();
    parent.show();
    // After two sizes that round differently, returning to 1200x730 must give each child its
    // design rectangle exactly; that holds only if every resize scales from the stored fractions
    // and never from the previous, rounded geometry.
    parent.resize(1537, 911);
    parent.resize(777, 333);
    parent.resize(1200, 730);
    for (int i = 0; i < children.size(); ++i)
        QCOMPARE(children[i]->geometry(), design[i]);
}

void TestWidget::nestedWidgetsFollow()
{
    Widget top;
    top.resize(1000, 500);
    auto* panel = new Widget(&top);
    panel->setGeometry(100, 50, 400, 200);
    auto* leaf = new QWidget(panel);
    leaf->setGeometry(40, 20, 100, 50);
    // A single initChildRatios on top also records the leaf inside panel.
    top.initChildRatios();
    QVERIFY(RadioUSerData::of(leaf));
    top.show();
    // Doubled: panel goes from 400x200 to 800x400, and the leaf follows panel, going from
    // 40,20,100,50 to 80,40,200,100 in panel's coordinates.
    top.resize(2000, 1000);
    QCOMPARE(panel->geometry(), QRect(200, 100, 800, 400));
    QCOMPARE(leaf->geometry(), QRect(80, 40, 200, 100));
}

void TestWidget::lateChildRecordsOnFirstResize()
{
    Widget parent;
    parent.resize(1000, 600);
    parent.initChildRatios();
    parent.show();
    auto* late = new QWidget(&parent);
    late->setGeometry(30, 60, 300, 90);
    // No record yet, because late was created after initChildRatios.
    QVERIFY(!RadioUSerData::of(late));
    parent.resize(1500, 900);
    // The first resize records late against the new 1500x900 size and leaves it in place, giving
    // fractions of 30/1500 and 90/900; doubling to 3000x1800 then doubles it.
    QCOMPARE(late->geometry(), QRect(30, 60, 300, 90));
    auto* r = RadioUSerData::of(late);
    QVERIFY(r);
    QCOMPARE(r->xRatio, 30.0 / 1500);
    QCOMPARE(r->heightRatio, 90.0 / 900);
    parent.resize(3000, 1800);
    QCOMPARE(late->geometry(), QRect(60, 120, 600, 180));
}

void TestWidget::emptyParentKeepsRecord()
{
    Widget parent;
    parent.resize(1000, 600);
    auto* child = new QWidget(&parent);
    child->setGeometry(100, 60, 200, 120);
    parent.initChildRatios();
    parent.resize(0, 600);
    parent.initChildRatios(); // width 0: no division, old fractions stay
    auto* r = RadioUSerData::of(child);
    QCOMPARE(r->xRatio, 0.1);
    QCOMPARE(r->widthRatio, 0.2);
    QVERIFY(qIsFinite(r->yRatio));
    parent.show();
    // The fractions kept from 1000x600 give half the design geometry at 500x300.
    parent.resize(500, 300);
    QCOMPARE(child->geometry(), QRect(50, 30, 100, 60));
}

void TestWidget::emptyParentMakesNoRecord()
{
    Widget parent;
    parent.resize(800, 0);
    auto* child = new QWidget(&parent);
    child->setGeometry(80, 0, 160, 10);
    parent.initChildRatios();
    // With a height of 0, no record is made, so nothing is computed from a zero size.
    QVERIFY(!RadioUSerData::of(child));
    parent.show();
    parent.resize(400, 100);
    // First real size: recorded there, not collapsed to a zero record.
    QCOMPARE(child->geometry(), QRect(80, 0, 160, 10));
    QVERIFY(RadioUSerData::of(child));
}

void TestWidget::initAgainRebases()
{
    Widget parent;
    parent.resize(1000, 600);
    auto* child = new QWidget(&parent);
    child->setGeometry(10, 10, 100, 100);
    parent.initChildRatios();
    parent.show();
    child->setGeometry(500, 300, 50, 50); // moved by code: put back at the next resize
    // A height of 601 makes this a real size change, so the resize puts x back at the recorded 10.
    parent.resize(1000, 601);
    QCOMPARE(child->geometry().x(), 10);
    child->setGeometry(500, 300, 50, 50);
    // Re-recording at 1000x601 takes the moved geometry as the new design: y becomes 300/601,
    // which gives exactly 600 at a height of 1202.
    parent.initChildRatios();
    parent.resize(2000, 1202);
    QCOMPARE(child->geometry(), QRect(1000, 600, 100, 100));
}

void TestWidget::hiddenChildrenAreLaidOut()
{
    Widget parent;
    parent.resize(100, 100);
    auto* child = new QWidget(&parent);
    child->setGeometry(10, 10, 20, 20);
    // Hidden before recording, yet it is still recorded and scaled by three.
    child->hide();
    parent.initChildRatios();
    parent.show();
    parent.resize(300, 300);
    QCOMPARE(child->geometry(), QRect(30, 30, 60, 60));
}

void TestWidget::dialogChildIsNotMoved()
{
    Widget parent;
    parent.resize(1000, 600);
    auto* dialog = new QDialog(&parent);
    // A QDialog is a top-level window even when it has a parent; it gets no record and keeps
    // 315x130 when the parent halves.
    dialog->setGeometry(400, 300, 315, 130);
    parent.initChildRatios();
    QVERIFY(!RadioUSerData::of(dialog));
    parent.show();
    parent.resize(500, 300);
    QCOMPARE(dialog->size(), QSize(315, 130));
}

void TestWidget::paintsStyleSheetBackground()
{
    Widget w;
    w.setStyleSheet("Widget { background-color: #FF0000; }");
    w.resize(40, 30);
    // grab() renders without showing the widget. The centre pixel must be the style-sheet red,
    // which a plain QWidget subclass does not paint by itself.
    const QImage image = w.grab().toImage();
    QCOMPARE(QColor(image.pixel(20, 15)), QColor(255, 0, 0));
}

QTEST_MAIN(TestWidget)
#include "tst_Widget.moc"
