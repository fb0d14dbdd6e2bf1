/*
 * Exercises the two draggable curve handles, PushButtonEQ for a band point and PushButtonQ, by
 * sending mouse events through the press, moveTo and release helpers at global positions. Before
 * each test, init builds a fresh 970x273 canvas holding one band button at (200,100), 20x20,
 * limited to x 0..900 and y 0..250. Cleanup deletes the canvas, and as parent it also removes the
 * button, its point info and any PushButtonQ a test adds. QSignalSpy watches the signals: a press
 * emits a click, a left drag moves the button and reports where it is, and a right drag reports Q
 * steps without moving it.
 */
#include <QtTest>

#include "CurveTestSupport.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/PushButtonQ.h"

using namespace curvetest;

class TestPushButtonEQ : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void setUpFunction();
    void pressSelectsOnce();
    void leftDragReportsCentre();
    void leftDragClamps_data();
    void leftDragClamps();
    void emptyYRangeKeepsMax();
    void freqLockedKeepsPressX();
    void rightDragStepsQ();
    void rightDragNeverMoves();
    void movesAfterReleaseDoNothing();
    void highlightStyles();
    void emitClicked();
    void qButtonReportsTopLeft();
    void qButtonClamps();

private:
    QWidget* m_canvas = nullptr;
    PushButtonEQ* m_button = nullptr;
    EQPointInfo* m_point = nullptr;
};

void TestPushButtonEQ::init()
{
    m_canvas = new QWidget;
    m_canvas->resize(970, 273);
    m_point = new EQPointInfo(3, EQ_KIND_BAND, m_canvas);
    m_button = new PushButtonEQ(3, 5, m_point, m_canvas);
    // Sets caption "3", top-left (200,100), size 20x20, and the normal and highlighted style
    // sheets, as setUpFunction checks.
    PushButtonEQ::init(m_button, "3", 200, 100, 20, 20, "normal{}", "on{}");
    // The range bounds the button's top-left, not its centre: leftDragClamps pins x at 900 and y
    // at 250 exactly.
    m_button->setMovingRange(0, 900, 0, 250);
}

void TestPushButtonEQ::cleanup()
{
    delete m_canvas;
    m_canvas = nullptr;
}

void TestPushButtonEQ::setUpFunction()
{
    QCOMPARE(m_button->text(), QString("3"));
    QCOMPARE(m_button->pos(), QPoint(200, 100));
    QCOMPARE(m_button->size(), QSize(20, 20));
    QCOMPARE(m_button->styleSheet(), QString("normal{}"));
    QCOMPARE(m_button->getPointId(), 3);
    QCOMPARE(m_button->getChannel(), 5);
    QCOMPARE(m_button->getPointInfo(), m_point);
    QCOMPARE(m_button->focusPolicy(), Qt::NoFocus);
    QVERIFY(!m_button->isCrossover());
}

void TestPushButtonEQ::pressSelectsOnce()
{
    QSignalSpy clicked(m_button, &PushButtonEQ::evt_buttonClicked);
    QSignalSpy moved(m_button, &PushButtonEQ::evt_buttonMoved);
    // A point inside the 20x20 button, mapped to screen coordinates for the helpers.
    const QPoint g = m_button->mapToGlobal(QPoint(4, 4));
    press(m_button, g);
    QCOMPARE(clicked.count(), 1);
    release(m_button, g);
    // The release adds no second click, and with no move in between there is no move signal.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(moved.count(), 0);
}

void TestPushButtonEQ::leftDragReportsCentre()
{
    QSignalSpy moved(m_button, &PushButtonEQ::evt_buttonMoved);
    const QPoint g = m_button->mapToGlobal(QPoint(4, 4));
    press(m_button, g);
    moveTo(m_button, g + QPoint(-100, -50)); // top-left to (100, 50)
    QCOMPARE(m_button->pos(), QPoint(100, 50));
    QCOMPARE(moved.count(), 1);
    // The signal carries the centre, not the top-left: 100 + 20/2 = 110 and 50 + 20/2 = 60.
    QCOMPARE(moved.at(0).at(0).toInt(), 110);
    QCOMPARE(moved.at(0).at(1).toInt(), 60);
}

void TestPushButtonEQ::leftDragClamps_data()
{
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QPoint>("to");
    // Each row moves the cursor by "by" from the press point and expects top-left "to"; e.g. 200 +
    // 900 = 1100 is held at 900, 100 - 300 = -200 at 0, and 100 + 300 = 400 at 250.
    QTest::newRow("past the right") << QPoint(900, 0) << QPoint(900, 100);
    QTest::newRow("past the left") << QPoint(-500, 0) << QPoint(0, 100);
    QTest::newRow("past the top") << QPoint(0, -300) << QPoint(200, 0);
    QTest::newRow("past the bottom") << QPoint(0, 300) << QPoint(200, 250);
    QTest::newRow("inside") << QPoint(30, -20) << QPoint(230, 80);
}

void TestPushButtonEQ::leftDragClamps()
{
    QFETCH(QPoint, by);
    QFETCH(QPoint, to);
    const QPoint g = m_button->mapToGlobal(QPoint(4, 4));
    press(m_button, g);
    moveTo(m_button, g + by);
    QCOMPARE(m_button->pos(), to);
}

void TestPushButtonEQ::emptyYRangeKeepsMax()
{
    // Here the minimum 120 lies above the maximum 80, and a drag up to 40 and a drag down to 160
    // both end at 80, so the maximum wins.
    m_button->setMovingRange(0, 900, 120, 80);
    const QPoint g = m_button->mapToGlobal(QPoint(4, 4));
    press(m_button, g);
    moveTo(m_button, g + QPoint(0, -60));
    QCOMPARE(m_button->y(), 80);
    moveTo(m_button, g + QPoint(0, 60));
    QCOMPARE(m_button->y(), 80);
}

void TestPushButtonEQ::freqLockedKeepsPressX()
{
    m_button->setMovingRange(300, 900, 0, 250); // press x lies outside the range
    // With frequency locked, x stays at the press value 200 even though that is below the range
    // minimum 300, while y still follows: 100 + 40 = 140, and the reported centre x is 210.
    m_button->setFreqLocked(true);
    QSignalSpy moved(m_button, &PushButtonEQ::evt_buttonMoved);
    const QPoint g = m_button->mapToGlobal(QPoint(4, 4));
    press(m_button, g);
    moveTo(m_button, g + QPoint(150, 40));
    QCOMPARE(m_button->pos(), QPoint(200, 140));
    QCOMPARE(moved.at(0).at(0).toInt(), 210);
}

void TestPushButtonEQ::rightDragStepsQ()
{
    QSignalSpy q(m_button, &PushButtonEQ::evt_buttonQMoved);
    QSignalSpy clicked(m_button, &PushButtonEQ::evt_buttonClicked);
    const QPoint g = m_button->mapToGlobal(QPoint(4, 4));
    // A right press also counts as a click.
    press(m_button, g, Qt::RightButton);
    QCOMPARE(clicked.count(), 1);
    moveTo(m_button, g + QPoint(3, 0), Qt::RightButton);
    QCOMPARE(q.count(), 0); // the first move only records
    moveTo(m_button, g + QPoint(8, 0), Qt::RightButton);
    moveTo(m_button, g + QPoint(2, 0), Qt::RightButton);
    moveTo(m_button, g + QPoint(2, 30), Qt::RightButton);
    // After the recording move, the three further moves give exactly two Q signals, carrying 2 and
    // then -5.
    QCOMPARE(q.count(), 2);
    QCOMPARE(q.at(0).at(0).toInt(), 2);
    QCOMPARE(q.at(1).at(0).toInt(), -5);
}

void TestPushButtonEQ::rightDragNeverMoves()
{
    QSignalSpy moved(m_button, &PushButtonEQ::evt_buttonMoved);
    const QPoint g = m_button->mapToGlobal(QPoint(4, 4));
    press(m_button, g, Qt::RightButton);
    moveTo(m_button, g + QPoint(40, 40), Qt::RightButton);
    moveTo(m_button, g + QPoint(80, 10), Qt::RightButton);
    // Right drags leave the position at (200,100) whatever the cursor offset.
    QCOMPARE(m_button->pos(), QPoint(200, 100));
    QCOMPARE(moved.count(), 0);
}

void TestPushButtonEQ::movesAfterReleaseDoNothing()
{
    QSignalSpy moved(m_button, &PushButtonEQ::evt_buttonMoved);
    QSignalSpy q(m_button, &PushButtonEQ::evt_buttonQMoved);
    const QPoint g = m_button->mapToGlobal(QPoint(4, 4));
    press(m_button, g, Qt::RightButton);
    moveTo(m_button, g + QPoint(5, 0), Qt::RightButton);
    release(m_button, g + QPoint(5, 0), Qt::RightButton);
    // After the release, a move with both buttons held is ignored: no position change and no
    // signal of either kind.
    moveTo(m_button, g + QPoint(20, 0), Qt::RightButton | Qt::LeftButton);
    QCOMPARE(moved.count(), 0);
    QCOMPARE(q.count(), 0);
    QCOMPARE(m_button->pos(), QPoint(200, 100));
    // A new right drag starts afresh: its first move emits nothing.
    press(m_button, g, Qt::RightButton);
    moveTo(m_button, g + QPoint(30, 0), Qt::RightButton);
    QCOMPARE(q.count(), 0);
}

void TestPushButtonEQ::highlightStyles()
{
    m_button->setHighlighted(true);
    QCOMPARE(m_button->styleSheet(), QString("on{}"));
    QVERIFY(m_button->isHighlighted());
    m_button->setHighlighted(false);
    QCOMPARE(m_button->styleSheet(), QString("normal{}"));
    // Replacing the sheets while not highlighted applies the new normal sheet at once, and the
    // next setHighlighted(true) uses the new highlighted sheet.
    PushButtonEQ::setEQButtonStyleSheets(m_button, "a{}", "b{}");
    QCOMPARE(m_button->styleSheet(), QString("a{}"));
    m_button->setHighlighted(true);
    QCOMPARE(m_button->styleSheet(), QString("b{}"));
}

void TestPushButtonEQ::emitClicked()
{
    QSignalSpy clicked(m_button, &PushButtonEQ::evt_buttonClicked);
    // Emits the click signal directly, with no mouse event.
    m_button->emitClicked();
    QCOMPARE(clicked.count(), 1);
}

void TestPushButtonEQ::qButtonReportsTopLeft()
{
    // Parented to the canvas, so cleanup deletes it.
    auto* q = new PushButtonQ(m_canvas);
    PushButtonQ::init(q, 40, 40, 13, 14, "");
    q->setMovingRange(0, 900, 0, 250);
    QSignalSpy moved(q, &PushButtonQ::evt_buttonMoved);
    QSignalSpy clicked(q, &PushButtonQ::evt_buttonClicked);
    const QPoint g = q->mapToGlobal(QPoint(2, 2));
    press(q, g);
    QCOMPARE(clicked.count(), 1);
    moveTo(q, g + QPoint(60, 10));
    QCOMPARE(q->pos(), QPoint(100, 50));
    // Unlike PushButtonEQ, PushButtonQ reports its top-left with no half-size offset: 40 + 60 =
    // 100 and 40 + 10 = 50.
    QCOMPARE(moved.at(0).at(0).toInt(), 100);
    QCOMPARE(moved.at(0).at(1).toInt(), 50);
    release(q, g);
    // Moves after the release emit nothing, so the count stays at the one move made before it.
    moveTo(q, g + QPoint(90, 10));
    QCOMPARE(moved.count(), 1);
}

void TestPushButtonEQ::qButtonClamps()
{
    auto* q = new PushButtonQ(m_canvas);
    PushButtonQ::init(q, 40, 40, 13, 14, "");
    // A one-value y range 40..40 and an x range 20..60: x 140 is held at 60, x -60 at 20, and y
    // stays 40 whether dragged up or down.
    q->setMovingRange(20, 60, 40, 40);
    const QPoint g = q->mapToGlobal(QPoint(2, 2));
    press(q, g);
    moveTo(q, g + QPoint(100, -30));
    QCOMPARE(q->pos(), QPoint(60, 40));
    moveTo(q, g + QPoint(-100, 30));
    QCOMPARE(q->pos(), QPoint(20, 40));
}

QTEST_MAIN(TestPushButtonEQ)
#include "tst_pushbuttoneq.moc"
