#include "../MainWindowTestSupport.h"

#include "UI/DR43_MainWindow.h"
#include "UI/Kit/ShowPaint.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "support/ScopedEnv.h"

#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// Fills itself with its colour and counts its paints; with a next colour, it takes it
// and asks for one more repaint from inside the paint (Qt posts that one).
class Swatch : public QWidget
{
public:
    Swatch(const QColor& colour, QWidget* parent)
        : QWidget(parent)
        , m_colour(colour)
    {
    }
    QColor m_colour;
    QColor m_next;
    int m_paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++m_paints;
        QPainter(this).fillRect(rect(), m_colour);
        if (m_next.isValid()) {
            m_colour = m_next;
            m_next = QColor();
            update();
        }
    }
};

// What the window shows on the screen, as opposed to what it would draw afresh.
QImage onScreen(QWidget* window)
{
    return window->windowHandle()
        ->screen()
        ->grabWindow(window->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage drawnAfresh(QWidget* window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts the paints a widget receives.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int m_paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }
};

// A main window shown and exposed (null if it is never exposed), its pages built on first
// use or also while it idles.
std::unique_ptr<DR43_MainWindow> showWindow(bool builtWhenIdle)
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
    auto window = std::make_unique<DR43_MainWindow>(nullptr);
    window->setPagesBuiltWhenIdle(builtWhenIdle);
    QObject::connect(window.get(), &DR43_MainWindow::evt_dataChanged, [](RequestData* d) { delete d; });
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        window.reset();
    return window;
}

// Every repaint asked for so far, drawn.
void drawPending()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

} // namespace

// A container shown with its controls is drawn once, whole, and what was asked for
// elsewhere before still reaches the screen; a widget kept clear of a sibling over it
// never has the sibling drawn again, and a hidden one is restacked without a repaint;
// the window's own focus coming and going draws nothing, and after every page switch
// the screen is what the window draws afresh.
class tst_ShowPaint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void containerIsDrawnOnceWhole();
    void earlierRepaintsElsewhereArrive();
    void keptClearOfTheSiblingOverIt_data();
    void keptClearOfTheSiblingOverIt();
    void maskFollowsBothWidgets();
    void hiddenWidgetRestacksUndrawn();
    void windowScreenMatchesItsDrawing_data();
    void windowScreenMatchesItsDrawing();
    void windowFocusDrawsNothing();

private:
    std::optional<ScopedEnv> m_ports;
};

void tst_ShowPaint::initTestCase()
{
    m_ports.emplace("V9PC_SERIAL_PORTS", ""); // the windows list no port of this machine
}

void tst_ShowPaint::containerIsDrawnOnceWhole()
{
    QWidget window;
    window.resize(300, 200);
    auto* container = new Swatch(Qt::darkBlue, &window);
    container->setGeometry(10, 10, 280, 180);
    QList<Swatch*> cells;
    for (int i = 0; i < 12; ++i) {
        auto* cell = new Swatch(QColor::fromHsv(i * 30, 200, 200), container);
        cell->setGeometry(5 + (i % 4) * 65, 5 + (i / 4) * 55, 60, 50);
        cells << cell;
    }
    container->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(&window), drawnAfresh(&window), 10000);

    ShowPaint::showAsOneRepaint(container);
    QVERIFY(container->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(container->m_paints, 1, 10000);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(container->m_paints, 1);
    for (Swatch* cell : qAsConst(cells))
        QCOMPARE(cell->m_paints, 1);
    // Shown already: nothing more is asked for.
    ShowPaint::showAsOneRepaint(container);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(container->m_paints, 1);
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(&window), drawnAfresh(&window), 10000);
}

void tst_ShowPaint::earlierRepaintsElsewhereArrive()
{
    QWidget window;
    window.resize(300, 200);
    auto* other = new Swatch(Qt::red, &window);
    other->setGeometry(0, 0, 100, 100);
    auto* container = new Swatch(Qt::darkGreen, &window);
    container->setGeometry(150, 0, 100, 100);
    new Swatch(Qt::yellow, container);
    container->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(&window), drawnAfresh(&window), 10000);

    // Its repaint asked for from inside its paint is still on its way.
    other->m_next = Qt::cyan;
    other->repaint();
    QCOMPARE(other->m_colour, QColor(Qt::cyan));
    ShowPaint::showAsOneRepaint(container);
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(&window).pixelColor(50, 50), QColor(Qt::cyan), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(&window), drawnAfresh(&window), 10000);
}

void tst_ShowPaint::keptClearOfTheSiblingOverIt_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("hidden") << 0;
    QTest::newRow("shown as one repaint") << 1;
    QTest::newRow("repainted") << 2;
    QTest::newRow("a control in it repainted") << 3;
}

void tst_ShowPaint::keptClearOfTheSiblingOverIt()
{
    QFETCH(int, change);
    QWidget window;
    window.resize(300, 200);
    auto* page = new Swatch(Qt::darkBlue, &window);
    page->setGeometry(100, 20, 200, 180);
    auto* inside = new Swatch(Qt::darkCyan, page);
    inside->setGeometry(page->rect());
    // Over the page's lower left corner, with a control the page's edge would cut.
    auto* bar = new Swatch(Qt::darkGray, &window);
    bar->setGeometry(0, 150, 160, 50);
    auto* control = new Swatch(Qt::yellow, bar);
    control->setGeometry(80, 10, 60, 30);
    ShowPaint::keepClearOf(page, bar);
    if (change == 1)
        page->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(&window), drawnAfresh(&window), 10000);

    drawPending();
    bar->m_paints = 0;
    control->m_paints = 0;
    const int pagePaints = page->m_paints;
    switch (change) {
    case 0:
        page->hide();
        break;
    case 1:
        ShowPaint::showAsOneRepaint(page);
        break;
    case 2:
        page->update();
        break;
    default:
        inside->update();
        break;
    }
    drawPending();
    QCOMPARE(bar->m_paints, 0);
    QCOMPARE(control->m_paints, 0);
    if (change != 0)
        QCOMPARE(page->m_paints, pagePaints + 1);
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(&window), drawnAfresh(&window), 10000);
}

void tst_ShowPaint::maskFollowsBothWidgets()
{
    QWidget window;
    window.resize(300, 200);
    auto* page = new QWidget(&window);
    page->setGeometry(100, 20, 200, 180);
    auto* bar = new QWidget(&window);
    bar->setGeometry(0, 150, 160, 50);
    ShowPaint::keepClearOf(page, bar);
    QCOMPARE(page->mask(), QRegion(0, 0, 200, 180) - QRegion(0, 130, 60, 50));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    bar->setGeometry(0, 100, 220, 40);
    QCOMPARE(page->mask(), QRegion(0, 0, 200, 180) - QRegion(0, 80, 120, 40));
    page->setGeometry(50, 0, 250, 200);
    QCOMPARE(page->mask(), QRegion(0, 0, 250, 200) - QRegion(0, 100, 170, 40));
    // Apart: no mask.
    page->move(50, 160);
    page->resize(250, 40);
    QVERIFY(page->mask().isEmpty());
    bar->move(100, 180);
    QCOMPARE(page->mask(), QRegion(0, 0, 250, 40) - QRegion(50, 20, 200, 20));
    delete bar;
    page->move(0, 0);
    QCOMPARE(page->geometry(), QRect(0, 0, 250, 40));
}

void tst_ShowPaint::hiddenWidgetRestacksUndrawn()
{
    QWidget window;
    window.resize(300, 200);
    auto* lower = new Swatch(Qt::red, &window);
    lower->setGeometry(0, 0, 200, 200);
    auto* upper = new Swatch(Qt::blue, &window);
    upper->setGeometry(100, 0, 200, 200);
    upper->hide();
    auto* count = new PaintCount(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(&window), drawnAfresh(&window), 10000);

    drawPending();
    count->m_paints = 0;
    lower->m_paints = 0;
    ShowPaint::stackUnder(upper, lower);
    drawPending();
    QCOMPARE(count->m_paints, 0);
    QCOMPARE(lower->m_paints, 0);
    QVERIFY(window.children().indexOf(upper) < window.children().indexOf(lower));
    QCOMPARE(upper->geometry(), QRect(100, 0, 200, 200));

    // Shown, it is under the other where they meet, at its place and size.
    upper->show();
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(&window), drawnAfresh(&window), 10000);
    QCOMPARE(onScreen(&window).pixelColor(150, 100), QColor(Qt::red));
    QCOMPARE(onScreen(&window).pixelColor(250, 100), QColor(Qt::blue));
    QCOMPARE(upper->rect(), QRect(0, 0, 200, 200));

    // On show, it restacks and repaints as Qt does.
    ShowPaint::stackUnder(lower, upper);
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(&window).pixelColor(150, 100), QColor(Qt::blue), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(&window), drawnAfresh(&window), 10000);
}

void tst_ShowPaint::windowScreenMatchesItsDrawing_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("routing");
    QTest::addColumn<bool>("builtWhenIdle");
    QTest::newRow("microphone") << 1 << false << false;
    QTest::newRow("effect") << 2 << false << false;
    QTest::newRow("main output") << 3 << false << false;
    QTest::newRow("surround") << 4 << false << false;
    QTest::newRow("centre") << 5 << false << false;
    QTest::newRow("subwoofer") << 6 << false << false;
    QTest::newRow("sound field") << 7 << false << false;
    QTest::newRow("system") << 8 << false << false;
    QTest::newRow("wireless") << 9 << false << false;
    QTest::newRow("music, then routing") << 0 << true << false;
    QTest::newRow("microphone, built while idle") << 1 << false << true;
    QTest::newRow("surround, built while idle") << 4 << false << true;
    QTest::newRow("music, then routing, built while idle") << 0 << true << true;
}

void tst_ShowPaint::windowScreenMatchesItsDrawing()
{
    QFETCH(int, page);
    QFETCH(bool, routing);
    QFETCH(bool, builtWhenIdle);
    auto shown = showWindow(builtWhenIdle);
    QVERIFY(shown);
    DR43_MainWindow& window = *shown;
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(&window), drawnAfresh(&window), 20000);
    if (builtWhenIdle) {
        QTRY_VERIFY_WITH_TIMEOUT(window.idlePagesReady(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(onScreen(&window), drawnAfresh(&window), 20000);
    }

    // Away and back, so the page is shown after having been hidden.
    window.pageButtons().at(page == 0 ? 1 : 0)->click();
    window.pageButtons().at(page)->click();
    if (routing)
        window.on_routeSwitch(true);
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(&window), drawnAfresh(&window), 20000);

    // The focus leaves the window for a control and comes back.
    // The page's own button, or the music page's where the page has none on show.
    QWidget* control = window.pageButtons().at(window.pageButtons().at(page)->isVisible() ? page : 0);
    control->setFocusPolicy(Qt::StrongFocus);
    control->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(control->hasFocus(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(&window), drawnAfresh(&window), 20000);
    window.setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(window.hasFocus(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(&window), drawnAfresh(&window), 20000);
    if (routing)
        window.on_routeSwitch(false);
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(&window), drawnAfresh(&window), 20000);
}

void tst_ShowPaint::windowFocusDrawsNothing()
{
    auto shown = showWindow(false);
    QVERIFY(shown);
    DR43_MainWindow& window = *shown;
    window.pageButtons().at(1)->click();
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(&window), drawnAfresh(&window), 20000);

    PaintCount count(&window);
    drawPending();
    count.m_paints = 0;
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&window, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&window, &in);
    drawPending();
    QCOMPARE(count.m_paints, 0);
}

QTEST_MAIN(tst_ShowPaint)
#include "tst_ShowPaint.moc"
