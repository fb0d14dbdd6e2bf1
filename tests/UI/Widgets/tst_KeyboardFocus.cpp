/*
 * Tests the focus mark shared by the kit's controls. The origin test feeds KeyboardFocus a
 * focus-in event and, optionally, a focus-out event. It checks whether KeyboardFocus reports a
 * keyboard origin, then checks that a later window-activation focus-in leaves that answer
 * unchanged. The markDrawn test grabs each kind of control before and after it takes focus, and
 * expects the picture to change only for a Tab focus. The tableTabGoesOn test checks that an arrow
 * key moves inside a table while Tab moves focus to the next control.
 */
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/KeyboardFocus.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/TableWidget.h"
#include "UI/Widgets/mSlider.h"

#include <QFocusEvent>
#include <QtTest>

#include <functional>

// The focus mark of the kit's controls: shown for a focus the keyboard gave, not for one
// from the mouse or the program; kept while the window is away.
class tst_KeyboardFocus : public QObject
{
    Q_OBJECT

private slots:
    void origin_data();
    void origin();
    void markDrawn_data();
    void markDrawn();
    void tableTabGoesOn();
};

void tst_KeyboardFocus::origin_data()
{
    // The in and out columns hold Qt::FocusReason values stored as ints. An out of -1 means no
    // focus-out event is sent.
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    QTest::addColumn<bool>("fromKeyboard");
    QTest::newRow("Tab") << int(Qt::TabFocusReason) << -1 << true;
    QTest::newRow("Backtab") << int(Qt::BacktabFocusReason) << -1 << true;
    QTest::newRow("shortcut") << int(Qt::ShortcutFocusReason) << -1 << true;
    QTest::newRow("mouse") << int(Qt::MouseFocusReason) << -1 << false;
    QTest::newRow("program") << int(Qt::OtherFocusReason) << -1 << false;
    // A focus-out for another control (OtherFocusReason) clears the keyboard origin. A window
    // deactivation or a popup keeps it, so the mark can return with the window.
    QTest::newRow("Tab, then left for another control")
        << int(Qt::TabFocusReason) << int(Qt::OtherFocusReason) << false;
    QTest::newRow("Tab, then the window went away")
        << int(Qt::TabFocusReason) << int(Qt::ActiveWindowFocusReason) << true;
    QTest::newRow("Tab, then a popup") << int(Qt::TabFocusReason) << int(Qt::PopupFocusReason) << true;
}

void tst_KeyboardFocus::origin()
{
    QFETCH(int, in);
    QFETCH(int, out);
    QFETCH(bool, fromKeyboard);
    KeyboardFocus focus;
    const QFocusEvent focusIn(QEvent::FocusIn, Qt::FocusReason(in));
    focus.focusIn(&focusIn);
    // A negative out skips the focus-out, so the row tests the focus-in alone.
    if (out >= 0) {
        const QFocusEvent focusOut(QEvent::FocusOut, Qt::FocusReason(out));
        focus.focusOut(&focusOut);
    }
    QCOMPARE(focus.fromKeyboard(), fromKeyboard);
    // Coming back with the window keeps what it was.
    const QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    focus.focusIn(&back);
    QCOMPARE(focus.fromKeyboard(), fromKeyboard);
}

void tst_KeyboardFocus::markDrawn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("marked");
    // Each control kind gets two rows, one for Tab focus and one for program focus, ten rows in
    // all. The kind string is matched again in markDrawn.
    for (const char* kind : { "push button", "slider", "mSlider", "combo box", "table" }) {
        QTest::newRow(qPrintable(QStringLiteral("%1, Tab").arg(QLatin1String(kind))))
            << QString::fromLatin1(kind) << int(Qt::TabFocusReason) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, program").arg(QLatin1String(kind))))
            << QString::fromLatin1(kind) << int(Qt::OtherFocusReason) << false;
    }
}

void tst_KeyboardFocus::markDrawn()
{
    QFETCH(QString, kind);
    QFETCH(int, reason);
    QFETCH(bool, marked);
    QWidget window;
    window.resize(300, 200);
    QWidget* control = nullptr;
    // Any kind string not named before the else builds a TableWidget.
    if (kind == QLatin1String("push button"))
        control = new PushButton(&window);
    else if (kind == QLatin1String("slider"))
        control = new Slider(&window);
    else if (kind == QLatin1String("mSlider"))
        control = new mSlider(&window);
    else if (kind == QLatin1String("combo box"))
        control = new Combobox(&window);
    else
        control = new TableWidget(&window);
    control->setGeometry(20, 20, 120, 60);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus goes to the window first, so the reference grab is taken with no focus mark on the
    // control.
    window.setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(!control->hasFocus(), 10000);
    const QImage plain = control->grab().toImage();
    control->setFocus(Qt::FocusReason(reason));
    QTRY_VERIFY_WITH_TIMEOUT(control->hasFocus(), 10000);
    // A changed picture means a mark was drawn. For a program focus, the pixels must equal the
    // unfocused grab exactly.
    QCOMPARE(control->grab().toImage() != plain, marked);
}

void tst_KeyboardFocus::tableTabGoesOn()
{
    QWidget window;
    window.resize(300, 300);
    auto* table = new TableWidget(&window);
    table->setGeometry(0, 0, 200, 200);
    table->setColumnCount(2);
    table->setRowCount(3);
    auto* after = new PushButton(&window);
    after->setGeometry(0, 220, 80, 20);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The table gets a Tab focus and cell (0,0) becomes current, so Down has a row to move from:
    // row 0 to row 1.
    table->setFocus(Qt::TabFocusReason);
    table->setCurrentCell(0, 0);
    QTRY_VERIFY_WITH_TIMEOUT(table->hasFocus(), 10000);
    // Tab leaves the table for the next control; an arrow moves within it.
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(table->currentRow(), 1);
    QTest::keyClick(table, Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(after->hasFocus(), 10000);
}

QTEST_MAIN(tst_KeyboardFocus)
#include "tst_KeyboardFocus.moc"
