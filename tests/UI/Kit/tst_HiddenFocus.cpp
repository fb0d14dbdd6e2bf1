#include "UI/Kit/HiddenFocus.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Counts the focus a control takes and gives up.
class Counted : public QPushButton
{
public:
    explicit Counted(QWidget* parent)
        : QPushButton(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
    }
    int ins = 0;
    int outs = 0;

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        ++ins;
        QPushButton::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        ++outs;
        QPushButton::focusOutEvent(e);
    }
};

// A shown, active window holding the focus itself, with a shown and a hidden page.
struct Window
{
    QWidget top;
    QWidget* shownPage = new QWidget(&top);
    QWidget* hiddenPage = new QWidget(&top);
    Counted* shown = new Counted(shownPage);
    Counted* hidden = new Counted(hiddenPage);
    QLineEdit* edit = new QLineEdit(shownPage);

    explicit Window(bool rule)
    {
        top.setFocusPolicy(Qt::ClickFocus);
        top.resize(300, 200);
        edit->move(0, 40);
        hiddenPage->hide();
        if (rule)
            HiddenFocus::install(&top);
        top.show();
        QApplication::setActiveWindow(&top);
    }
    bool ready()
    {
        if (!QTest::qWaitForWindowActive(&top))
            return false;
        top.setFocus(Qt::OtherFocusReason);
        const bool held = QTest::qWaitFor([this] { return top.hasFocus(); }, 10000);
        // Counted from here on (activation may have handed a control the focus).
        shown->ins = shown->outs = hidden->ins = hidden->outs = 0;
        return held;
    }
};

} // namespace

// The window's rule for a control out of sight given the focus, and the moves that would
// only bounce off it.
class tst_HiddenFocus : public QObject
{
    Q_OBJECT

private slots:
    void hiddenControlHandsFocusBack();
    void wouldBounce_data();
    void wouldBounce();
    void givenUnlessBounced();
};

void tst_HiddenFocus::hiddenControlHandsFocusBack()
{
    Window w(true);
    QVERIFY(w.ready());
    w.edit->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(w.edit->hasFocus(), 10000);
    // From a control the user sees, the focus goes to the window, not to the hidden one.
    w.hidden->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(w.top.hasFocus(), 10000);
    QCOMPARE(w.hidden->ins, 1);
    QCOMPARE(w.hidden->outs, 1);
    // Installed twice, the rule still moves the focus once.
    HiddenFocus::install(&w.top);
    QCOMPARE(w.top.findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly).size(), 3);
}

void tst_HiddenFocus::wouldBounce_data()
{
    QTest::addColumn<bool>("rule");
    QTest::addColumn<bool>("hiddenTarget");
    QTest::addColumn<bool>("windowHoldsFocus");
    QTest::addColumn<bool>("bounces");
    QTest::newRow("hidden, window holds it") << true << true << true << true;
    QTest::newRow("shown") << true << false << true << false;
    QTest::newRow("hidden, a control holds it") << true << true << false << false;
    QTest::newRow("hidden, no rule") << false << true << true << false;
}

void tst_HiddenFocus::wouldBounce()
{
    QFETCH(bool, rule);
    QFETCH(bool, hiddenTarget);
    QFETCH(bool, windowHoldsFocus);
    QFETCH(bool, bounces);
    Window w(rule);
    QVERIFY(w.ready());
    if (!windowHoldsFocus) {
        w.edit->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(w.edit->hasFocus(), 10000);
    }
    QCOMPARE(HiddenFocus::wouldBounce(hiddenTarget ? w.hidden : w.shown), bounces);
    QVERIFY(!HiddenFocus::wouldBounce(nullptr));
}

void tst_HiddenFocus::givenUnlessBounced()
{
    Window w(true);
    QVERIFY(w.ready());
    // Out of sight: nothing moves, the control sees no focus at all.
    HiddenFocus::giveUnlessBounced(w.hidden);
    QCoreApplication::processEvents();
    QVERIFY(w.top.hasFocus());
    QCOMPARE(w.hidden->ins, 0);
    QCOMPARE(w.hidden->outs, 0);
    // In sight, it takes it.
    HiddenFocus::giveUnlessBounced(w.shown);
    QTRY_VERIFY_WITH_TIMEOUT(w.shown->hasFocus(), 10000);
    QCOMPARE(w.shown->ins, 1);
    // From a control, a hidden one would still take the focus away from it to the window.
    HiddenFocus::giveUnlessBounced(w.hidden);
    QTRY_VERIFY_WITH_TIMEOUT(w.top.hasFocus(), 10000);
    QCOMPARE(w.hidden->ins, 1);
}

QTEST_MAIN(tst_HiddenFocus)
#include "tst_HiddenFocus.moc"
