#include "../MainWindowTestSupport.h"

#include "UI/DR43_MainWindow.h"
#include "UI/Kit/ShowPaint.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include <memory>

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

} // namespace

// A container shown with its controls is drawn once, whole, and what was asked for
// elsewhere before still reaches the screen; the window's own focus coming and going
// leaves the screen as the window draws it.
class tst_ShowPaint : public QObject
{
    Q_OBJECT

private slots:
    void containerIsDrawnOnceWhole();
    void earlierRepaintsElsewhereArrive();
    void windowScreenMatchesItsDrawing_data();
    void windowScreenMatchesItsDrawing();
};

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

void tst_ShowPaint::windowScreenMatchesItsDrawing_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("routing");
    QTest::newRow("microphone") << 1 << false;
    QTest::newRow("effect") << 2 << false;
    QTest::newRow("main output") << 3 << false;
    QTest::newRow("surround") << 4 << false;
    QTest::newRow("system") << 8 << false;
    QTest::newRow("music, then routing") << 0 << true;
}

void tst_ShowPaint::windowScreenMatchesItsDrawing()
{
    QFETCH(int, page);
    QFETCH(bool, routing);
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
    qputenv("V9PC_SERIAL_PORTS", "");
    DR43_MainWindow window(nullptr);
    window.setPagesBuiltWhenIdle(false);
    connect(&window, &DR43_MainWindow::evt_dataChanged, this, [](RequestData* d) { delete d; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Away and back, so the page is shown after having been hidden.
    window.pageButtons().at(page == 0 ? 1 : 0)->click();
    window.pageButtons().at(page)->click();
    if (routing)
        window.on_routeSwitch(true);
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(&window), drawnAfresh(&window), 20000);

    // The focus leaves the window for a control and comes back.
    QWidget* control = window.pageButtons().at(page);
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

QTEST_MAIN(tst_ShowPaint)
#include "tst_ShowPaint.moc"
