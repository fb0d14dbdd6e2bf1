/*
 * Each case builds its own widgets on the stack, so nothing passes between cases. The first shows
 * a window around a hidden label. The second draws a kept label off screen after applyWithin and
 * compares its pixels with a label given the sheet directly. The third runs applyWithin over a
 * nested tree.
 */
#include "UI/Kit/DeferredSheet.h"

#include <QLabel>
#include <QtTest>

// A hidden control's kept sheet: set at its first show or drawing, never by the polish
// of the window around it.
class tst_DeferredSheet : public QObject
{
    Q_OBJECT

private slots:
    void keptUntilShown();
    void appliedBeforeADrawingOffScreen();
    void applyWithinSetsEveryKeptSheet();

private:
    const QString m_sheet = QStringLiteral("QLabel{background:#2e64e0;border:3px solid #dcae4c;}");
};

void tst_DeferredSheet::keptUntilShown()
{
    QWidget window;
    window.resize(200, 100);
    auto* label = new QLabel(&window);
    label->setGeometry(10, 10, 80, 40);
    DeferredSheet::set(label, m_sheet);
    label->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Showing and exposing the window polishes its children, yet the hidden label must still have
    // no sheet here.
    QVERIFY(label->styleSheet().isEmpty());
    label->show();
    QCOMPARE(label->styleSheet(), m_sheet);
    // Set once: a sheet set later stays.
    label->setStyleSheet(QString());
    label->hide();
    label->show();
    QVERIFY(label->styleSheet().isEmpty());
}

void tst_DeferredSheet::appliedBeforeADrawingOffScreen()
{
    QWidget window;
    auto* page = new QWidget(&window);
    page->resize(100, 50);
    auto* kept = new QLabel(page);
    kept->resize(80, 40);
    DeferredSheet::set(kept, m_sheet);
    auto* direct = new QLabel(&window);
    direct->resize(80, 40);
    direct->setStyleSheet(m_sheet);
    // The page is never shown, so only applyWithin can put the sheet on the kept label before grab
    // draws it.
    DeferredSheet::applyWithin(page);
    QCOMPARE(kept->grab().toImage(), direct->grab().toImage());
    // Shown later, it keeps the sheet it took.
    page->show();
    kept->show();
    QCOMPARE(kept->styleSheet(), m_sheet);
}

void tst_DeferredSheet::applyWithinSetsEveryKeptSheet()
{
    QWidget page;
    auto* inner = new QWidget(&page);
    auto* a = new QLabel(inner);
    auto* b = new QLabel(&page);
    auto* plain = new QLabel(&page);
    // This label has a sheet of its own and none kept, so applyWithin must leave its sheet as it
    // is.
    plain->setStyleSheet(QStringLiteral("QLabel{color:red;}"));
    DeferredSheet::set(a, m_sheet);
    DeferredSheet::set(b, m_sheet);
    // The root has a kept sheet too, so applyWithin covers the widget it is given as well as
    // children two levels down such as a.
    DeferredSheet::set(&page, QStringLiteral("QWidget{background:#121820;}"));
    DeferredSheet::applyWithin(&page);
    QCOMPARE(a->styleSheet(), m_sheet);
    QCOMPARE(b->styleSheet(), m_sheet);
    QCOMPARE(page.styleSheet(), QStringLiteral("QWidget{background:#121820;}"));
    QCOMPARE(plain->styleSheet(), QStringLiteral("QLabel{color:red;}"));
}

QTEST_MAIN(tst_DeferredSheet)
#include "tst_DeferredSheet.moc"
