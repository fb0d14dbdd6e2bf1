/*
 * Drives PageScaler over a fixed 400 x 200 page. record() captures the known children's rectangles
 * and applies the Rules' faces, and rescale() maps those rectangles by the current page size over
 * the recorded one. add(), group(), rects(), scaled() and clear() work on the class groups
 * directly, and every test records before it resizes.
 */
#include "UI/Kit/Widget.h"
#include "UI/PageScaler.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

#include <QApplication>
#include <QSpinBox>
#include <QtTest>

// The proportional relayout with a page's own rules: face sizes, classes grouped besides
// the table's, and children placed that were built after the design was recorded.
class tst_PageScaler : public QObject
{
    Q_OBJECT

private slots:
    void facesFollowTheRules();
    void extraClassesAreGroupedAndOnlyPlaced();
    void childrenAddedLaterArePlaced_data();
    void childrenAddedLaterArePlaced();
};

namespace {

// Fixed design rectangles make every expected result computable by hand; the QSpinBox is the child
// whose class the table lacks.
struct Page
{
    Widget page;
    Label* label;
    PushButtonSwitch* button;
    QSpinBox* spin;

    Page()
    {
        page.setGeometry(0, 0, 400, 200);
        label = new Label(&page);
        label->setGeometry(10, 20, 100, 30);
        button = new PushButtonSwitch(&page);
        button->setGeometry(200, 100, 60, 40);
        spin = new QSpinBox(&page);
        spin->setGeometry(50, 150, 80, 20);
    }
};

// A 9-point face overall and 7 points for PushButtonSwitch when recorded, with QSpinBox put in the
// Placed group so it is moved and sized while its font is left alone.
PageScaler::Rules bandRules()
{
    PageScaler::Rules r;
    r.pointSize = 9;
    r.recordSizes = { { "PushButtonSwitch", 7 } };
    r.extra = { { "QSpinBox", PageScaler::Placed } };
    r.ownPalettes = false;
    r.restyleAlways = true;
    return r;
}

} // namespace

void tst_PageScaler::facesFollowTheRules()
{
    Page p;
    PageScaler scaler;
    scaler.record(&p.page, bandRules());
    QCOMPARE(p.label->font().pointSize(), 9);
    QCOMPARE(p.label->font().family(), QStringLiteral("Arial"));
    QCOMPARE(p.button->font().pointSize(), 7);
    QCOMPARE(p.label->palette().color(QPalette::WindowText), QColor(Qt::white));
    p.page.resize(800, 400);
    scaler.rescale(&p.page);
    // Rescaled faces come from the rules' 9 points times the width ratio 800/400 = 2, so the
    // button's recorded 7 does not carry over and both read 18.
    QCOMPARE(p.label->font().pointSize(), 18);
    QCOMPARE(p.button->font().pointSize(), 18);
    QCOMPARE(p.label->geometry(), QRect(20, 40, 200, 60));
    QCOMPARE(p.button->geometry(), QRect(400, 200, 120, 80));
    // Without rules: 10 points, and a face of 10 x the width ratio when rescaled.
    Page q;
    PageScaler plain;
    plain.record(&q.page);
    QCOMPARE(q.label->font().pointSize(), 10);
    QCOMPARE(q.button->font().pointSize(), 10);
    q.page.resize(600, 200);
    plain.rescale(&q.page);
    // 10 x 600/400 = 15, with the height ratio at 1.
    QCOMPARE(q.label->font().pointSize(), 15);
}

void tst_PageScaler::extraClassesAreGroupedAndOnlyPlaced()
{
    Page p;
    const QFont spinFont = p.spin->font();
    PageScaler scaler;
    scaler.record(&p.page, bandRules());
    QCOMPARE(scaler.group(PageScaler::Placed), QList<QWidget*> { p.spin });
    QCOMPARE(scaler.rects(PageScaler::Placed), QList<QRect> { QRect(50, 150, 80, 20) });
    p.page.resize(200, 100);
    scaler.rescale(&p.page);
    // Each value halves (50 to 25, 150 to 75, 80 to 40, 20 to 10), while the font captured before
    // record stays equal.
    QCOMPARE(p.spin->geometry(), QRect(25, 75, 40, 10));
    QCOMPARE(p.spin->font(), spinFont);
    // Unknown to the table without the rules.
    Page q;
    PageScaler plain;
    plain.record(&q.page);
    QVERIFY(plain.group(PageScaler::Placed).isEmpty());
    q.page.resize(200, 100);
    plain.rescale(&q.page);
    QCOMPARE(q.spin->geometry(), QRect(50, 150, 80, 20));
}

void tst_PageScaler::childrenAddedLaterArePlaced_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("design size") << QSize(400, 200) << QRect(40, 60, 100, 50);
    QTest::newRow("half") << QSize(200, 100) << QRect(20, 30, 50, 25);
    QTest::newRow("wider only") << QSize(600, 200) << QRect(60, 60, 150, 50);
    // 401/400 and 199/200 give 40.1, 59.7, 100.25 and 49.75, which become 40, 59, 100 and 49, so
    // scaled() truncates toward zero.
    QTest::newRow("truncating") << QSize(401, 199) << QRect(40, 59, 100, 49);
}

void tst_PageScaler::childrenAddedLaterArePlaced()
{
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    Page p;
    PageScaler scaler;
    scaler.record(&p.page, bandRules());
    auto* late = new QWidget(&p.page);
    const QRect design(40, 60, 100, 50);
    late->setGeometry(design);
    // A child built after record is unknown until add() registers it with its design rectangle,
    // which scaled() and rescale() then measure against the recorded page size.
    scaler.add(late, PageScaler::Placed, design);
    p.page.resize(size);
    QCOMPARE(scaler.scaled(&p.page, design), expected);
    scaler.rescale(&p.page);
    QCOMPARE(late->geometry(), expected);
    // Emptied, the group is left where it stands.
    scaler.clear(PageScaler::Placed);
    QVERIFY(scaler.group(PageScaler::Placed).isEmpty());
    p.page.resize(800, 400);
    scaler.rescale(&p.page);
    QCOMPARE(late->geometry(), expected);
    QCOMPARE(p.label->geometry(), QRect(20, 40, 200, 60));
}

QTEST_MAIN(tst_PageScaler)
#include "tst_PageScaler.moc"
