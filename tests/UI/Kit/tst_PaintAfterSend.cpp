#include "UI/Kit/PaintAfterSend.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QWidget>

// A child that writes down when it is painted.
class PaintLog : public QWidget
{
public:
    PaintLog(QStringList* log, QWidget* parent)
        : QWidget(parent)
        , m_log(log)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override { m_log->append(QStringLiteral("paint")); }

private:
    QStringList* m_log;
};

class tst_PaintAfterSend : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void repaintFollowsTheTakenChange();
    void repaintWithoutChangeIsNotHeld();
    void heldRepaintRunsWhenNoRequestComes();
    void burstIsHeldFromItsFirstChange();
    void requestOnItsWayHoldsTheRepaint();

private:
    // Paints what is pending, then returns with no paint left in the queue.
    void settle();

    QWidget* m_window = nullptr;
    PaintLog* m_child = nullptr;
    PaintAfterSend* m_gate = nullptr;
    QStringList m_log;
};

void tst_PaintAfterSend::init()
{
    m_log.clear();
    m_window = new QWidget;
    m_window->resize(200, 100);
    m_child = new PaintLog(&m_log, m_window);
    m_child->setGeometry(10, 10, 50, 50);
    m_gate = new PaintAfterSend(m_window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QTRY_VERIFY_WITH_TIMEOUT(!m_log.isEmpty(), 10000);
    settle();
    m_log.clear();
}

void tst_PaintAfterSend::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void tst_PaintAfterSend::settle()
{
    m_window->repaint();
    QCoreApplication::sendPostedEvents();
}

// The device thread's return comes as a queued call once the GUI thread has already
// taken up the change's repaint request: it runs first, the repaint right behind it.
void tst_PaintAfterSend::repaintFollowsTheTakenChange()
{
    m_gate->on_changeSent();
    m_child->update();
    QCoreApplication::sendPostedEvents();
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_log.append(QStringLiteral("taken"));
            m_gate->on_changeTaken();
        },
        Qt::QueuedConnection);
    QCoreApplication::sendPostedEvents();
    QTRY_COMPARE_WITH_TIMEOUT(m_log, (QStringList { "taken", "paint" }), 10000);
    QVERIFY(!m_gate->isHolding());
}

void tst_PaintAfterSend::repaintWithoutChangeIsNotHeld()
{
    m_child->update();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(m_log, QStringList { "paint" });
}

void tst_PaintAfterSend::heldRepaintRunsWhenNoRequestComes()
{
    m_gate->on_changeSent();
    m_child->update();
    QCoreApplication::sendPostedEvents();
    QVERIFY(m_log.isEmpty());
    QVERIFY(m_gate->isHolding());
    // The device thread never answers: the repaint still comes.
    QTRY_COMPARE_WITH_TIMEOUT(m_log, QStringList { "paint" }, 10000);
    QVERIFY(!m_gate->isHolding());
    // Painted once; later repaints are not held.
    m_child->update();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(m_log, (QStringList { "paint", "paint" }));
}

void tst_PaintAfterSend::burstIsHeldFromItsFirstChange()
{
    m_gate->on_changeSent();
    m_child->update();
    m_gate->on_changeSent();
    m_child->update();
    QCoreApplication::sendPostedEvents();
    QVERIFY(m_log.isEmpty());
    m_gate->on_changeTaken();
    QCoreApplication::sendPostedEvents();
    QVERIFY(m_log.isEmpty()); // the second change is not taken yet
    m_gate->on_changeTaken();
    QTRY_COMPARE_WITH_TIMEOUT(m_log, QStringList { "paint" }, 10000);
    // Nothing left held: a taken change with nothing held asks for nothing.
    m_gate->on_changeTaken();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(m_log, QStringList { "paint" });
}

// A request the device thread relayed is still on its way through the GUI thread when
// its change is taken: the repaint waits until it has been handed on.
void tst_PaintAfterSend::requestOnItsWayHoldsTheRepaint()
{
    m_gate->on_changeSent();
    m_child->update();
    m_gate->on_requestRelayed();
    m_gate->on_changeTaken();
    QCoreApplication::sendPostedEvents();
    QVERIFY(m_log.isEmpty());
    QVERIFY(m_gate->isHolding());
    m_gate->on_requestHandedOn();
    QTRY_COMPARE_WITH_TIMEOUT(m_log, QStringList { "paint" }, 10000);
}

QTEST_MAIN(tst_PaintAfterSend)
#include "tst_PaintAfterSend.moc"
