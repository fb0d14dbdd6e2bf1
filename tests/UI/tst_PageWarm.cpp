/*
 * Checks that PageWarm::drawOffScreen on a hidden page with a Slider leaves no StyleRescale work
 * pending and the sheet already rescaled to the slider's height, so the later show changes
 * neither.
 */
#include "UI/PageWarm.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/StyleRescale.h"
#include "UI/Widgets/ValueAttributes.h"

#include <QtTest>

// A page drawn off screen while hidden is ready for its first show: its controls'
// sheets are the ones the show keeps, so nothing is reparsed then.
class tst_PageWarm : public QObject
{
    Q_OBJECT

private slots:
    void firstShowKeepsTheSheets_data();
    void firstShowKeepsTheSheets();
    void emptyPageIsLeftAlone();
};

void tst_PageWarm::firstShowKeepsTheSheets_data()
{
    QTest::addColumn<int>("height");
    QTest::newRow("design size") << 22;
    QTest::newRow("taller than designed") << 33;
}

void tst_PageWarm::firstShowKeepsTheSheets()
{
    QFETCH(int, height);
    QWidget window;
    window.resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Waits out any rescale queued by the window's own show, so the pending checks below only see
    // the page's work.
    QTRY_VERIFY_WITH_TIMEOUT(!StyleRescale::isPending(), 10000);

    auto* page = new QWidget(&window);
    page->resize(300, 100);
    auto* slider = new Slider(page);
    ValueAttributes a;
    a.minimum = 0;
    a.maximum = 10;
    a.step = 0.5f;
    a.factor = 1.0f;
    const QString design = QStringLiteral("Slider::handle:horizontal{width:14px;}");
    Slider::init(slider, 10, 10, 150, 22, design, a, QStringLiteral(" "));
    // Resizing after init does not touch the design sheet until the page is drawn.
    slider->resize(150, height);
    QCOMPARE(slider->styleSheet(), design);

    PageWarm::drawOffScreen(page);
    QVERIFY(!StyleRescale::isPending());
    const QString ready = slider->styleSheet();
    // The expected sheet is the design sheet rescaled from the 22-pixel design height to the
    // height now set.
    QCOMPARE(ready, StyleRescale::rescale(design, height, 22));

    page->show();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!StyleRescale::isPending());
    QCOMPARE(slider->styleSheet(), ready);
}

void tst_PageWarm::emptyPageIsLeftAlone()
{
    QWidget page;
    page.resize(0, 0);
    PageWarm::drawOffScreen(&page);
    // A zero-size page and a null page must both return without queuing a rescale.
    PageWarm::drawOffScreen(nullptr);
    QVERIFY(!StyleRescale::isPending());
}

QTEST_MAIN(tst_PageWarm)
#include "tst_PageWarm.moc"
