/*
 * Drives the main window in a real X session through its native window handle, sending clicks and
 * key presses as a desktop would, and checks where focus lands and what keys cause. init builds a
 * fresh window before each test and records every request it emits as an (id, first value) pair.
 * takeWrites hands that record over and clears it, so a test calls it once after start to drop
 * start-up writes and again after its keys to see only what they caused. showAndSettle must run
 * before any input, because pages are built, shown and hidden during start and would otherwise
 * move focus under the test.
 */
#include "../MainWindowTestSupport.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/DR43_MainWindow.h"
#include "UI/InputPage.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetSystem.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/LineEditFreq.h"
#include "UI/Widgets/LineEditPEQFreq.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

#include <QAbstractSlider>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QWindow>

#include <memory>

// Focus, activation and the keyboard in a real windowed session: run on an X server with
// a window manager (support/windowed.sh), where the window is activated as on a desktop.
class tst_WindowKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startKeysChangeNothing();
    void clickOnNoControlLeavesNoValueFocus();
    void volumeLimitBoxTakesFocusAndSends();
    void tabReachesTheButtonsWithAMark();
    void spaceAndEnterPressTheFocusedButton();
    void bandEditorTabOrderFollowsTheScreen();

private:
    // Shown, active, and through the timed steps of its start.
    void showAndSettle();
    QWindow* handle() const { return m_window->windowHandle(); }
    void click(QWidget* widget);
    void key(Qt::Key key);
    // The ids the window sent since the last call, in order.
    QList<QPair<int, int>> takeWrites();

    std::unique_ptr<DR43_MainWindow> m_window;
    // Filled by the evt_dataChanged handler in init, one pair per request in emit order; emptied
    // by init and takeWrites.
    QList<QPair<int, int>> m_writes;
};

namespace {

// True for line edits and sliders, the controls whose value keys could change; a null pointer
// gives false, so no focus at all counts as no value control.
bool isValueControl(QWidget* w)
{
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSlider*>(w);
}

} // namespace

void tst_WindowKeyboard::initTestCase()
{
    // Activation must go through an X window manager; under any other platform the whole run fails
    // here.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
}

void tst_WindowKeyboard::init()
{
    m_writes.clear();
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    // The handler owns each request it receives: it records the id and the first 16-bit value,
    // then deletes the request, since nothing else takes it here.
    connect(m_window.get(), &DR43_MainWindow::evt_dataChanged, this, [this](RequestData* data) {
        m_writes.append(qMakePair(int(data->id), int(data->i16(0))));
        delete data;
    });
    // System requests are only deleted, not recorded.
    connect(m_window.get(), &DR43_MainWindow::evt_systemFunc, this, [](SystemData* data, bool) { delete data; });
}

void tst_WindowKeyboard::cleanup()
{
    // Destroying the window after each test means the next one starts from a new window and fresh
    // focus state.
    m_window.reset();
}

void tst_WindowKeyboard::showAndSettle()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), 20000));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isActiveWindow(), 20000);
    // The pages built and drawn while idle, the pages shown once hidden again and the
    // connect button enabled: every step that moves widgets about at start is done.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->idlePagesReady(), 30000);
    // Pages 3 and 1, shown during start, must be hidden again before focus is trusted.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->page(3)->isVisible() && !m_window->page(1)->isVisible(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->linkButton()->isEnabled(), 20000);
    // Delivers events queued by these last steps, so focus changes they post land before the test
    // reads focus.
    QCoreApplication::processEvents();
}

void tst_WindowKeyboard::click(QWidget* widget)
{
    // The centre is mapped into window coordinates because the click goes to the native window
    // handle, as a real pointer would.
    const QPoint at = widget->mapTo(m_window.get(), widget->rect().center());
    QTest::mouseClick(handle(), Qt::LeftButton, Qt::NoModifier, at);
}

void tst_WindowKeyboard::key(Qt::Key k)
{
    QTest::keyClick(handle(), k);
}

QList<QPair<int, int>> tst_WindowKeyboard::takeWrites()
{
    // Copy, then clear: after three writes, this call returns those three, and the next returns
    // none unless new ones arrived.
    QList<QPair<int, int>> w = m_writes;
    m_writes.clear();
    return w;
}

void tst_WindowKeyboard::startKeysChangeNothing()
{
    showAndSettle();
    // Drops what the start itself wrote.
    takeWrites();
    QWidget* focused = QApplication::focusWidget();
    QVERIFY2(!isValueControl(focused), focused ? focused->metaObject()->className() : "none");
    const QString volume = m_window->volumeEdit(0)->text();
    // These keys go to whatever holds focus; with no value control focused, none may send a
    // request or change the music volume text.
    for (Qt::Key k : { Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_Right, Qt::Key_5, Qt::Key_0,
             Qt::Key_Return, Qt::Key_Space })
        key(k);
    QCoreApplication::processEvents();
    QCOMPARE(takeWrites(), (QList<QPair<int, int>> {}));
    QCOMPARE(m_window->volumeEdit(0)->text(), volume);
    QVERIFY(!isValueControl(QApplication::focusWidget()));
}

void tst_WindowKeyboard::clickOnNoControlLeavesNoValueFocus()
{
    showAndSettle();
    LineEditNum* edit = m_window->volumeEdit(0);
    click(edit);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(edit), 20000);
    // A caption of the volume strip takes no focus: the edit gives it up.
    click(m_window->volumeLabels().at(3));
    QTRY_VERIFY_WITH_TIMEOUT(!edit->hasFocus(), 20000);
    takeWrites();
    key(Qt::Key_Up);
    key(Qt::Key_5);
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(takeWrites(), (QList<QPair<int, int>> {}));
}

void tst_WindowKeyboard::volumeLimitBoxTakesFocusAndSends()
{
    showAndSettle();
    // Button 8 opens page 9, the system page: currentPage counts from 1 while pageButtons counts
    // from 0.
    click(m_window->pageButtons().at(8));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentPage(), 9, 20000);
    WidgetSystem* system = m_window->systemPage();
    auto* limit = system->findChild<LineEditNum*>(QStringLiteral("m_le_Music_Limit"));
    QVERIFY(limit);
    QTRY_VERIFY_WITH_TIMEOUT(limit->isVisible(), 20000);
    takeWrites();
    click(limit);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(limit), 20000);
    // The edit selects its text on the turn after it takes the focus, as a user sees it
    // before typing.
    QTRY_VERIFY_WITH_TIMEOUT(limit->hasSelectedText() && limit->selectedText() == limit->text(), 20000);
    key(Qt::Key_5);
    key(Qt::Key_0);
    key(Qt::Key_Return);
    // Typing 5, 0 and Return must send id 627 with value 50, and nothing sent may carry id 632.
    QTRY_VERIFY_WITH_TIMEOUT(m_writes.contains(qMakePair(627, 50)), 20000);
    QCOMPARE(limit->text().toInt(), 50);
    for (const auto& w : qAsConst(m_writes))
        QVERIFY2(w.first != 632, "the music volume was written");
}

void tst_WindowKeyboard::tabReachesTheButtonsWithAMark()
{
    showAndSettle();
    QWidget* at = QApplication::focusWidget();
    // After start, focus rests on the window itself rather than on any control.
    QVERIFY2(at == m_window.get(), at ? at->metaObject()->className() : "none");
    QSet<QWidget*> reached;
    QWidget* first = nullptr;
    // Tabs until focus comes back to the first stop, capped at 2000 presses so a cycle that never
    // closes still ends.
    for (int i = 0; i < 2000; ++i) {
        key(Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        QVERIFY(now);
        if (now == first)
            break;
        if (!first)
            first = now;
        reached.insert(now);
        if (auto* button = qobject_cast<PushButton*>(now)) {
            QVERIFY(button->hasKeyboardFocus());
            // The mark: the button looks different focused than not.
            const QImage focusedLook = button->grab().toImage();
            // Focus is cleared to grab the plain look, then restored with TabFocusReason so the
            // next Tab continues from this button.
            button->clearFocus();
            const QImage plainLook = button->grab().toImage();
            QVERIFY2(focusedLook != plainLook, button->metaObject()->className());
            button->setFocus(Qt::TabFocusReason);
        }
    }
    QList<QWidget*> expected;
    for (PushButtonSwitch* b : m_window->pageButtons())
        if (b->isVisible())
            expected << b;
    QVERIFY(expected.size() >= 8);
    for (QWidget* area : { static_cast<QWidget*>(m_window->titleBar()), static_cast<QWidget*>(m_window->bottomBar()) })
        for (PushButton* b : area->findChildren<PushButton*>())
            if (b->isVisible() && b->isEnabled() && !qobject_cast<PushButtonEQ*>(b))
                expected << b;
    QVERIFY(expected.contains(m_window->titleBar()->linkButton()));
    for (QWidget* w : qAsConst(expected))
        QVERIFY2(reached.contains(w), qPrintable(w->objectName() + QLatin1Char(' ') + w->metaObject()->className()));
}

void tst_WindowKeyboard::spaceAndEnterPressTheFocusedButton()
{
    showAndSettle();
    PushButtonSwitch* mic = m_window->pageButtons().at(1);
    PushButtonSwitch* effect = m_window->pageButtons().at(2);
    // Focus the program parks on a button lets no key press it.
    mic->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(mic->hasFocus(), 20000);
    key(Qt::Key_Space);
    key(Qt::Key_Return);
    QCoreApplication::processEvents();
    // Neither key pressed the button, so page 1 is still shown.
    QCOMPARE(m_window->currentPage(), 1);
    // From the keyboard, Space and Enter press it.
    m_window->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < 2000 && QApplication::focusWidget() != mic; ++i) {
        key(Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != m_window.get());
    }
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(mic));
    key(Qt::Key_Space);
    // Space on button 1 shows page 2; Return on button 2 below shows page 3.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentPage(), 2, 20000);
    for (int i = 0; i < 2000 && QApplication::focusWidget() != effect; ++i)
        key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(effect));
    key(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentPage(), 3, 20000);
}

void tst_WindowKeyboard::bandEditorTabOrderFollowsTheScreen()
{
    showAndSettle();
    auto* music = qobject_cast<InputPage*>(m_window->page(0));
    QVERIFY(music);
    WidgetCurveConfigItem* band = music->curveConfig()->item(2);
    QVERIFY(band && band->isVisible());
    // Clicking band 2's frequency edit gives it focus, as a user would; the next two Tabs must
    // reach gain and then Q.
    click(band->m_editFreq);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(band->m_editFreq), 20000);
    QList<QWidget*> order;
    for (int i = 0; i < 3; ++i) {
        key(Qt::Key_Tab);
        order << QApplication::focusWidget();
    }
    QCOMPARE(order.at(0), static_cast<QWidget*>(band->m_editGain));
    QCOMPARE(order.at(1), static_cast<QWidget*>(band->m_editQ));
    // Past the Q steps, the type buttons.
    QWidget* next = order.at(2);
    // Up to three Q step buttons may come next; they are skipped before the first type button is
    // expected.
    for (int i = 0; i < 3 && (next == band->m_btnQDown || next == band->m_btnQUp); ++i) {
        key(Qt::Key_Tab);
        next = QApplication::focusWidget();
    }
    QCOMPARE(next, static_cast<QWidget*>(band->m_typeButtons.first()));
}

QTEST_MAIN(tst_WindowKeyboard)
#include "tst_WindowKeyboard.moc"
