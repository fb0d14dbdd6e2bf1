/*
 * Checks that resizing leaves no trace. A window opened on a given page is taken through a list of
 * sizes, or maximised and restored. Each page is then compared, by geometry and by pixels, with a
 * second window opened on the same page at the final size. openOn builds and shows a window, waits
 * for it and its idle pages, and selects the page; resizeTo waits until the requested size has
 * taken effect. Both windows must have no style rescale pending and their curve hover tips hidden
 * before they are grabbed.
 */
#include "MainWindowTestSupport.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Curve/InfoShowGroup.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/StyleRescale.h"

#include <QDir>
#include <QTest>

#include <memory>

// Size round trips: whatever sizes the window went through, every page (the one on show
// and the others) is drawn exactly as in a window opened at the final size.
class tst_MainWindowResizeTrips : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void pagesMatchAFreshWindow_data();
    void pagesMatchAFreshWindow();

private:
    std::unique_ptr<DR43_MainWindow> openOn(int pageIndex);
    static void resizeTo(DR43_MainWindow* w, const QSize& size);
};

using Sizes = QList<QSize>;
// Registers the size list so it can be a data column read by QFETCH.
Q_DECLARE_METATYPE(Sizes)

void tst_MainWindowResizeTrips::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
}

void tst_MainWindowResizeTrips::cleanup()
{
    // Resets the global language after each row, so the next windows start from the same language.
    g_language = 1;
}

std::unique_ptr<DR43_MainWindow> tst_MainWindowResizeTrips::openOn(int pageIndex)
{
    auto w = std::make_unique<DR43_MainWindow>(nullptr);
    // Emitted requests are deleted at once, because nothing else here takes them.
    connect(w.get(), &DR43_MainWindow::evt_dataChanged, w.get(), [](RequestData* d) { delete d; });
    connect(w.get(), &DR43_MainWindow::evt_systemFunc, w.get(), [](SystemData* d, bool) { delete d; });
    w->show();
    // Any timeout returns null, which the caller's QVERIFY turns into a failure. Page indices are
    // 0-based, but currentPage counts from 1.
    if (!QTest::qWaitForWindowExposed(w.get(), 20000))
        return nullptr;
    if (!QTest::qWaitFor([&] { return w->idlePagesReady(); }, 30000))
        return nullptr;
    if (pageIndex != 0) {
        w->pageButtons().at(pageIndex)->click();
        if (w->currentPage() != pageIndex + 1)
            return nullptr;
    }
    return w;
}

void tst_MainWindowResizeTrips::resizeTo(DR43_MainWindow* w, const QSize& size)
{
    w->resize(size);
    // Resizing may finish asynchronously through the window system, so the size is polled for up
    // to 20 s.
    QTRY_COMPARE_WITH_TIMEOUT(w->size(), size, 20000);
}

void tst_MainWindowResizeTrips::pagesMatchAFreshWindow_data()
{
    QTest::addColumn<int>("shownPage");
    QTest::addColumn<Sizes>("sizes");
    QTest::addColumn<bool>("maximise");
    const QSize design(1200, 730);
    // Pages 0, 4, 3 and 8 are each tried with a maximise and restore and with two trips that end
    // at the 1200x730 design size. The last row instead ends at 1500x900 with page 4 on show.
    for (int shown : { 0, 4, 3, 8 }) {
        const QString at = QStringLiteral("page %1: ").arg(shown + 1);
        QTest::newRow(qPrintable(at + "maximise, restore")) << shown << Sizes {} << true;
        QTest::newRow(qPrintable(at + "1300 -> 1200")) << shown << Sizes { QSize(1300, 730), design } << false;
        QTest::newRow(qPrintable(at + "1400x900 -> 1000x600 -> 1200"))
            << shown << Sizes { QSize(1400, 900), QSize(1000, 600), design } << false;
    }
    QTest::newRow("surround: 1200 -> 1500x900") << 4 << Sizes { QSize(1500, 900) } << false;
}

void tst_MainWindowResizeTrips::pagesMatchAFreshWindow()
{
    QFETCH(int, shownPage);
    QFETCH(Sizes, sizes);
    QFETCH(bool, maximise);
    std::unique_ptr<DR43_MainWindow> tripped = openOn(shownPage);
    QVERIFY(tripped);
    if (maximise) {
        const QSize before = tripped->size();
        tripped->showMaximized();
        // Waits for the maximised size to differ from the earlier one, and then for the restored
        // window to return to its earlier size.
        QTRY_VERIFY_WITH_TIMEOUT(tripped->isMaximized() && tripped->size() != before, 20000);
        tripped->showNormal();
        QTRY_VERIFY_WITH_TIMEOUT(!tripped->isMaximized() && tripped->size() == before, 20000);
    }
    for (const QSize& s : qAsConst(sizes))
        resizeTo(tripped.get(), s);
    const QSize final = tripped->size();

    std::unique_ptr<DR43_MainWindow> fresh = openOn(shownPage);
    QVERIFY(fresh);
    // The fresh window is resized only when it did not open at the size the tripped window ended
    // at.
    if (fresh->size() != final)
        resizeTo(fresh.get(), final);
    // The controls' sheets follow their sizes in a pass after a resize.
    QTRY_VERIFY_WITH_TIMEOUT(!StyleRescale::isPending(), 20000);
    // The hover tip of a curve stands where the pointer last was: not part of the layout.
    for (DR43_MainWindow* w : { tripped.get(), fresh.get() })
        for (int i = 0; i < DR43_MainWindow::PageCount; ++i)
            for (WidgetOnPainting* canvas : w->page(i)->findChildren<WidgetOnPainting*>())
                if (InfoShowGroup* info = canvas->infoShowGroup(); info && info->label())
                    info->label()->hide();
    // When V9PC_SHOT_DIR is set, the shown page is saved for every row, and any page whose images
    // differ is saved from both windows.
    const QString shots = qEnvironmentVariable("V9PC_SHOT_DIR");
    for (int i = 0; i < DR43_MainWindow::PageCount; ++i) {
        QWidget* a = tripped->page(i);
        QWidget* b = fresh->page(i);
        QVERIFY(a && b);
        // Geometry is checked before pixels, so a misplaced page fails with both positions and
        // sizes in the message.
        QVERIFY2(a->geometry() == b->geometry(),
            qPrintable(QStringLiteral("page %1 at %2,%3 %4x%5, fresh at %6,%7 %8x%9")
                           .arg(i + 1)
                           .arg(a->x())
                           .arg(a->y())
                           .arg(a->width())
                           .arg(a->height())
                           .arg(b->x())
                           .arg(b->y())
                           .arg(b->width())
                           .arg(b->height())));
        const QImage ia = a->grab().toImage();
        const QImage ib = b->grab().toImage();
        if (!shots.isEmpty() && i == shownPage)
            ia.save(QDir(shots).filePath(QStringLiteral("%1-page%2.png").arg(QTest::currentDataTag()).arg(i + 1)));
        if (!shots.isEmpty() && ia != ib) {
            ia.save(QDir(shots).filePath(QStringLiteral("%1-page%2-tripped.png").arg(QTest::currentDataTag()).arg(i + 1)));
            ib.save(QDir(shots).filePath(QStringLiteral("%1-page%2-fresh.png").arg(QTest::currentDataTag()).arg(i + 1)));
        }
        QVERIFY2(ia == ib, qPrintable(QStringLiteral("page %1 drawn differently").arg(i + 1)));
    }
}

QTEST_MAIN(tst_MainWindowResizeTrips)
#include "tst_MainWindowResizeTrips.moc"
