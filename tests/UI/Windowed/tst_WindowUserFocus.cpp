#include "../MainWindowTestSupport.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "CommunicationModule/SystemRequest.h"
#include "UI/AppStartup.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/PushButtonQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/DR43_MainWindow.h"
#include "UI/WidgetMusic.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetTitle_3.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "VirtualDeviceModule/RegisterIds.h"
#include "VirtualDeviceModule/RegisterTable.h"
#include "support/ScopedEnv.h"
#include "support/SimUnit.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>
#include <optional>

// Keys act only where the user put the focus, in a real windowed session (Xvfb with a
// window manager) against the simulated unit over a pseudo-terminal, with the read-all
// done and the pages built while idle: before the user clicks or tabs to a control no key
// sends anything or changes the window, a control holding a focus the program gave it
// takes no key while one the user chose takes them, Tab reaches only what is drawn and
// visible, each stop marked, in screen order, and a notice keeps the keyboard when the
// window behind it is clicked.
class tst_WindowUserFocus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void keysBeforeAnyClick_data();
    void keysBeforeAnyClick();
    void parkedFocusTakesNoKey_data();
    void parkedFocusTakesNoKey();
    void usersFocusTakesKeys_data();
    void usersFocusTakesKeys();
    void tabWalksTheScreen_data();
    void tabWalksTheScreen();
    void noticeKeepsTheKeyboard_data();
    void noticeKeepsTheKeyboard();

private:
    QWindow* handle() const { return m_window->windowHandle(); }
    void click(QWidget* widget);
    void key(Qt::Key k);
    void showPage(int index);
    // The read-all answered (its last read after mark), the notice it shows closed, the
    // window active again and idle.
    void waitForReadAll(int mark);
    // A modal message box, closed with Escape sent where the keyboard goes; run is called
    // while it is open (from its own event loop) before the Escape.
    void runModalMessage(const std::function<void(QWidget* box)>& run);
    // Every frame the unit received from mark on is a heartbeat: a read the test sends
    // behind the keys has reached the unit, so all that came before it has too.
    void expectOnlyHeartbeatsSince(int mark);
    bool logHasRead(int id, int from) const;
    // The frames other than heartbeats the unit received from mark on, up to a read the
    // test sends behind them.
    QList<QByteArray> sentSince(int mark);
    void setLanguage(int language);

    SimUnit m_unit;
    AppStartup::DeviceLink m_link;
    std::unique_ptr<DR43_MainWindow> m_window;
    std::optional<ScopedEnv> m_serialPorts;
    std::optional<ScopedEnv> m_unitPort;
    int m_flashTime = 0;
};

namespace {

QByteArray addressOf(int id)
{
    const RegisterTable::Address a = RegisterTable::address(id);
    return QByteArray(1, char(a.module)) + QByteArray(1, char(a.function));
}

bool isFrameOf(const QByteArray& frame, uint8_t command, int id)
{
    return frame.size() >= 7 && uint8_t(frame.at(3)) == command && frame.mid(4, 2) == addressOf(id);
}

bool isHeartbeat(const QByteArray& frame)
{
    return isFrameOf(frame, RequestData::Write, RegisterId::Heartbeat)
        && frame.mid(6, 2) == QByteArray::fromHex("6600");
}

QString describe(const QWidget* w)
{
    if (!w)
        return QStringLiteral("none");
    return QStringLiteral("%1 '%2' at %3,%4")
        .arg(QLatin1String(w->metaObject()->className()), w->objectName())
        .arg(w->mapTo(w->window(), QPoint()).x())
        .arg(w->mapTo(w->window(), QPoint()).y());
}

// The part of a widget's rectangle the window shows, in window coordinates.
QRect onScreen(const QWidget* w)
{
    const QRegion visible = w->visibleRegion();
    if (visible.isEmpty())
        return QRect();
    return QRect(w->mapTo(w->window(), visible.boundingRect().topLeft()), visible.boundingRect().size())
        & w->window()->rect();
}

bool hasTwoColours(const QImage& image)
{
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

} // namespace

void tst_WindowUserFocus::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
    // A steady text cursor: a focused empty edit shows its mark whenever it is looked at.
    m_flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    QVERIFY(m_unit.start());
    m_serialPorts.emplace("V9PC_SERIAL_PORTS", m_unit.serialPath().toLocal8Bit());
    m_unitPort.emplace("V9PC_UNIT_PORT", "1"); // nothing listens there

    m_link = AppStartup::startDeviceLink();
    QVERIFY(m_link.communication && m_link.device);
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    AppStartup::connectMainWindow(m_window.get(), m_link);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), 20000));
    // The scan finds the unit 2.5 s after the window is built; the read-all follows.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 60000);
    waitForReadAll(0);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->idlePagesReady(), 60000);
}

void tst_WindowUserFocus::cleanupTestCase()
{
    if (m_window)
        m_window->close();
    AppStartup::stopDeviceLink(m_link);
    m_window.reset();
    m_unit.stop();
    QApplication::setCursorFlashTime(m_flashTime);
    m_serialPorts.reset();
    m_unitPort.reset();
    MainWindowTest::removeLanguageFile();
}

void tst_WindowUserFocus::click(QWidget* widget)
{
    QTest::mouseClick(handle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(m_window.get(), widget->rect().center()));
}

void tst_WindowUserFocus::key(Qt::Key k)
{
    // Where the keyboard goes: the window the system made active.
    QWindow* target = QGuiApplication::focusWindow();
    QVERIFY(target);
    QTest::keyClick(target, k);
}

bool tst_WindowUserFocus::logHasRead(int id, int from) const
{
    const QList<SimUnit::Received> log = m_unit.received();
    for (int i = from; i < log.size(); ++i)
        if (isFrameOf(log.at(i).bytes, RequestData::Read, id))
            return true;
    return false;
}

void tst_WindowUserFocus::waitForReadAll(int mark)
{
    // The schedule's last read, its answer shown, and the notice it put up gone again.
    QTRY_VERIFY_WITH_TIMEOUT(logHasRead(RegisterId::DeviceModeLoad, mark), 60000);
    const auto othersShown = [this] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != m_window.get() && top->isVisible())
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isLinkWaiting() && !othersShown() && m_window->isActiveWindow(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), handle(), 20000);
}

void tst_WindowUserFocus::showPage(int index)
{
    if (m_window->currentPage() != index + 1) {
        click(m_window->pageButtons().at(index));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->currentPage(), index + 1, 20000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_window->currentWidget() && m_window->currentWidget()->isVisible(), 20000);
}

QList<QByteArray> tst_WindowUserFocus::sentSince(int mark)
{
    // Reads of the music volume come only from a read-all, none of which runs now; the
    // unit gets frames in the order they were sent.
    emit m_window->evt_dataChanged(RequestData::read(0, RegisterId::MusicVolume));
    QList<QByteArray> sent;
    if (!QTest::qWaitFor([&] { return logHasRead(RegisterId::MusicVolume, mark); }, 30000)) {
        sent << QByteArray("no answer");
        return sent;
    }
    const QList<SimUnit::Received> log = m_unit.received();
    for (int i = mark; i < log.size(); ++i) {
        const QByteArray& frame = log.at(i).bytes;
        if (isFrameOf(frame, RequestData::Read, RegisterId::MusicVolume))
            break;
        if (!isHeartbeat(frame))
            sent << frame;
    }
    return sent;
}

void tst_WindowUserFocus::expectOnlyHeartbeatsSince(int mark)
{
    const QList<QByteArray> sent = sentSince(mark);
    QVERIFY2(sent.isEmpty(), qPrintable(QStringLiteral("sent ") + QString::fromLatin1(sent.value(0).toHex())));
}

void tst_WindowUserFocus::runModalMessage(const std::function<void(QWidget* box)>& run)
{
    // A mode file the unit refused: the window tells it in a modal box. The box runs its
    // own event loop, so what happens while it is open is driven from a timer; a box
    // still open after the limit is closed by force, and that fails the test.
    bool ran = false;
    bool forced = false;
    QElapsedTimer since;
    since.start();
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (since.hasExpired(60000)) {
            poll.stop();
            forced = true;
            if (box)
                box->reject();
            return;
        }
        if (!box || !box->isVisible() || !box->isActiveWindow() || ran)
            return;
        ran = true;
        run(box);
        // Escape goes where the keyboard goes; the box closes when that is the box.
        QElapsedTimer wait;
        wait.start();
        while (box->isVisible() && !wait.hasExpired(30000)) {
            if (QWindow* target = QGuiApplication::focusWindow())
                QTest::keyClick(target, Qt::Key_Escape);
            QTest::qWait(50);
        }
    });
    poll.start();
    auto* refused = new SystemData;
    refused->functionCode = 1;
    refused->setValue(-2);
    m_window->on_systemResult(refused);
    poll.stop();
    QVERIFY2(!forced, "the notice did not take Escape");
    QVERIFY(ran);
}

void tst_WindowUserFocus::setLanguage(int language)
{
    if (m_window->language() == language)
        return;
    auto* button = m_window->titleBar()->findChild<QWidget*>(
        language == 1 ? QStringLiteral("m_chineseSwitch") : QStringLiteral("m_englishSwitch"));
    QVERIFY(button);
    click(button);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->language(), language, 20000);
}

void tst_WindowUserFocus::keysBeforeAnyClick_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("event");
    static const char* const events[] = { "read-all", "page clicked, Escape", "notice closed" };
    // Every page the navigation shows.
    static const struct
    {
        int index;
        const char* name;
    } pages[] = { { 0, "music" }, { 1, "microphone" }, { 2, "effect" }, { 3, "main output" }, { 4, "surround" },
        { 5, "centre" }, { 6, "subwoofer" }, { 8, "system" } };
    for (const auto& p : pages)
        for (const char* e : events)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(p.name), QLatin1String(e))))
                << p.index << QString::fromLatin1(e);
}

void tst_WindowUserFocus::keysBeforeAnyClick()
{
    QFETCH(int, page);
    QFETCH(QString, event);
    setLanguage(1);
    showPage(page);
    if (event == QLatin1String("read-all")) {
        const int mark = m_unit.receivedCount();
        emit m_window->evt_RealData();
        waitForReadAll(mark);
    } else if (event == QLatin1String("page clicked, Escape")) {
        key(Qt::Key_Escape);
    } else {
        runModalMessage([](QWidget*) {});
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isActiveWindow(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::focusWindow(), handle(), 20000);
    }
    QCoreApplication::processEvents();
    // What the program did with the focus left it on the window.
    QWidget* focused = QApplication::focusWidget();
    QVERIFY2(focused == m_window.get(), qPrintable(describe(focused)));

    const int mark = m_unit.receivedCount();
    const QString volume = m_window->volumeEdit(0)->text();
    for (Qt::Key k : { Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Space, Qt::Key_Return,
             Qt::Key_Enter, Qt::Key_5, Qt::Key_0, Qt::Key_A, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,
             Qt::Key_End, Qt::Key_Up, Qt::Key_Space })
        key(k);
    expectOnlyHeartbeatsSince(mark);
    QCOMPARE(m_window->currentPage(), page + 1);
    QCOMPARE(m_window->volumeEdit(0)->text(), volume);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_window.get()));
}

void tst_WindowUserFocus::parkedFocusTakesNoKey_data()
{
    QTest::addColumn<QString>("control");
    for (const char* name : { "EQ reset", "band 7 HS", "band 2 gain", "band 3 slider", "music volume slider",
             "music volume edit", "music port 2", "music gain combo", "music high-pass slider" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_WindowUserFocus::parkedFocusTakesNoKey()
{
    QFETCH(QString, control);
    setLanguage(1);
    showPage(0);
    auto* music = qobject_cast<WidgetMusic*>(m_window->page(0));
    QVERIFY(music);
    const QMap<QString, QWidget*> controls = {
        { "EQ reset", m_window->modeButton(4) },
        { "band 7 HS", music->curveConfig()->item(7)->m_btnHighShelf },
        { "band 2 gain", music->curveConfig()->item(2)->m_editGain },
        { "band 3 slider", music->curveConfig()->item(3)->m_slider },
        { "music volume slider", m_window->volumeSlider(0) },
        { "music volume edit", m_window->volumeEdit(0) },
        { "music port 2", music->portButton(1) },
        { "music gain combo", music->gainCombo() },
        { "music high-pass slider", music->hpfSlider() },
    };
    QWidget* parked = controls.value(control);
    QVERIFY(parked && parked->isVisible() && parked->isEnabled());
    // The program puts the focus there, as a page or a record once did.
    parked->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(parked->hasFocus(), 20000);
    const int mark = m_unit.receivedCount();
    for (Qt::Key k : { Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Space, Qt::Key_Return,
             Qt::Key_Enter, Qt::Key_5, Qt::Key_A, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End })
        key(k);
    expectOnlyHeartbeatsSince(mark);
    QCOMPARE(m_window->currentPage(), 1);
    // Not even the arrow keys of a group of buttons moved it.
    QCOMPARE(QApplication::focusWidget(), parked);
    m_window->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(!parked->hasFocus(), 20000);
}

void tst_WindowUserFocus::usersFocusTakesKeys_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("volume edit clicked, a number typed") << "volume edit";
    QTest::newRow("volume slider clicked, Up") << "volume slider";
    QTest::newRow("band slider clicked, Up") << "band slider";
    QTest::newRow("curve handle clicked, Up on its band") << "curve handle";
    QTest::newRow("band type button reached with Tab, Space") << "tab to type";
}

void tst_WindowUserFocus::usersFocusTakesKeys()
{
    QFETCH(QString, how);
    setLanguage(1);
    showPage(0);
    auto* music = qobject_cast<WidgetMusic*>(m_window->page(0));
    QVERIFY(music);
    m_window->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->hasFocus(), 20000);
    const int mark = m_unit.receivedCount();
    QWidget* expected = nullptr;
    if (how == QLatin1String("volume edit")) {
        expected = m_window->volumeEdit(0);
        click(expected);
        QTRY_VERIFY2_WITH_TIMEOUT(
            QApplication::focusWidget() == expected, qPrintable(describe(QApplication::focusWidget())), 20000);
        key(Qt::Key_1);
        key(Qt::Key_2);
        key(Qt::Key_Return);
    } else if (how == QLatin1String("volume slider")) {
        expected = m_window->volumeSlider(0);
        click(expected);
        QTRY_VERIFY2_WITH_TIMEOUT(
            QApplication::focusWidget() == expected, qPrintable(describe(QApplication::focusWidget())), 20000);
        key(Qt::Key_Up);
    } else if (how == QLatin1String("band slider")) {
        expected = music->curveConfig()->item(3)->m_slider;
        click(expected);
        QTRY_VERIFY2_WITH_TIMEOUT(
            QApplication::focusWidget() == expected, qPrintable(describe(QApplication::focusWidget())), 20000);
        key(Qt::Key_Up);
    } else if (how == QLatin1String("curve handle")) {
        // A handle takes no focus itself; its band's slider does.
        PushButtonEQ* handle = music->curve()->m_painting->buttons().value(1, nullptr);
        QVERIFY(handle && handle->isVisible());
        // The handle on top where band 1's is (handles of equal bands lie on each other).
        const QPoint at = handle->mapTo(m_window.get(), handle->rect().center());
        handle = qobject_cast<PushButtonEQ*>(m_window->childAt(at));
        QVERIFY(handle);
        click(handle);
        expected = music->curveConfig()->item(handle->getPointId())->m_slider;
        QTRY_VERIFY2_WITH_TIMEOUT(
            QApplication::focusWidget() == expected, qPrintable(describe(QApplication::focusWidget())), 20000);
        key(Qt::Key_Up);
    } else {
        expected = music->curveConfig()->item(2)->m_btnLowShelf;
        QVERIFY(expected->isEnabled());
        for (int i = 0; i < 500 && QApplication::focusWidget() != expected; ++i)
            key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
        key(Qt::Key_Space);
    }
    const QList<QByteArray> sent = sentSince(mark);
    QVERIFY2(!sent.isEmpty(), "the key sent nothing");
    QVERIFY2(!sent.contains(QByteArray("no answer")), "the unit did not answer");
    m_window->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->hasFocus(), 20000);
}

void tst_WindowUserFocus::tabWalksTheScreen_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("language");
    static const struct
    {
        int index;
        const char* name;
    } pages[] = { { 0, "music" }, { 1, "microphone" }, { 2, "effect" }, { 3, "main output" }, { 4, "surround" },
        { 5, "centre" }, { 6, "subwoofer" }, { 8, "system" } };
    for (int language : { 1, 0 })
        for (const auto& p : pages)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                QLatin1String(p.name), language == 1 ? QStringLiteral("Chinese") : QStringLiteral("English"))))
                << p.index << language;
}

namespace {

// A band's fields, or what a scroll area holds, go through Tab together.
QWidget* blockOf(QWidget* w)
{
    QWidget* block = w;
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        const auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget());
        if (qobject_cast<WidgetCurveConfigItem*>(p) || (area && p == area->viewport()))
            block = p;
    }
    return block;
}

QRect inWindow(const QWidget* w)
{
    return QRect(w->mapTo(w->window(), QPoint()), w->size());
}

// b comes after a in reading order: in the same row to its right, or in a lower row.
bool readsAfter(const QRect& a, const QRect& b)
{
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    if (overlap * 2 > std::min(a.height(), b.height()))
        return b.left() > a.left();
    return b.top() > a.top();
}

// A control a user can work with the mouse or the keyboard (the curve's handles are only
// dragged).
bool isInteractive(const QWidget* w)
{
    if (qobject_cast<const PushButtonEQ*>(w) || qobject_cast<const PushButtonQ*>(w))
        return false;
    if (w->testAttribute(Qt::WA_TransparentForMouseEvents))
        return false;
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return !edit->isReadOnly();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSlider*>(w)
        || qobject_cast<const QComboBox*>(w);
}

} // namespace

void tst_WindowUserFocus::tabWalksTheScreen()
{
    QFETCH(int, page);
    QFETCH(int, language);
    setLanguage(language);
    showPage(page);
    m_window->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(m_window.get()), 20000);

    const auto sectionOf = [this](QWidget* w) {
        if (m_window->captionBar()->isAncestorOf(w))
            return 0;
        if (m_window->titleBar()->isAncestorOf(w))
            return 1;
        for (int source = 0; source < 3; ++source)
            if (w == m_window->volumeEdit(source) || w == m_window->volumeSlider(source))
                return 2;
        if (m_window->pageButtons().contains(static_cast<PushButtonSwitch*>(w)))
            return 3;
        if (m_window->currentWidget()->isAncestorOf(w))
            return 4;
        for (int i = 0; i < 6; ++i)
            if (w == m_window->modeButton(i))
                return 5;
        return -1;
    };

    QList<QWidget*> walk;
    bool wrapped = false;
    for (int i = 0; i < 1000 && !wrapped; ++i) {
        key(Qt::Key_Tab);
        QVERIFY2(m_window->isVisible() && !m_window->isMinimized(), qPrintable(describe(walk.value(walk.size() - 1))));
        QWidget* now = QApplication::focusWidget();
        QVERIFY2(now && now != m_window.get() && m_window->isAncestorOf(now), qPrintable(describe(now)));
        if (!walk.isEmpty() && now == walk.first()) {
            wrapped = true;
            break;
        }
        QVERIFY2(!walk.contains(now), qPrintable("reached twice: " + describe(now)));
        QVERIFY2(sectionOf(now) >= 0, qPrintable("outside the parts on show: " + describe(now)));
        walk << now;
        // Visible and drawn: the window shows something of it, not a flat patch.
        QCoreApplication::processEvents();
        const QRect shown = onScreen(now);
        QVERIFY2(now->isVisible() && !shown.isEmpty(), qPrintable("not on screen: " + describe(now)));
        QVERIFY2(hasTwoColours(m_window->grab(shown).toImage()), qPrintable("drawn as nothing: " + describe(now)));
        // Marked: it looks different focused than not.
        const QRect around = shown.adjusted(-2, -2, 2, 2) & m_window->rect();
        const QImage focusedLook = m_window->grab(around).toImage();
        m_window->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(!now->hasFocus(), 20000);
        QCoreApplication::processEvents();
        const QImage plainLook = m_window->grab(around).toImage();
        now->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY_WITH_TIMEOUT(now->hasFocus(), 20000);
        QCoreApplication::processEvents();
        QVERIFY2(focusedLook != plainLook, qPrintable("no focus mark: " + describe(now)));
    }
    QVERIFY2(wrapped, "Tab never came back to the first stop");

    // The parts in order: caption bar, title bar, volume strip, page buttons, the page, the
    // work-mode and equaliser buttons; each part in reading order.
    for (int i = 1; i < walk.size(); ++i) {
        QWidget* a = walk.at(i - 1);
        QWidget* b = walk.at(i);
        const int sa = sectionOf(a);
        const int sb = sectionOf(b);
        QVERIFY2(sa <= sb, qPrintable(describe(a) + " before " + describe(b)));
        if (sa == sb && blockOf(a) != blockOf(b))
            QVERIFY2(readsAfter(inWindow(blockOf(a)), inWindow(blockOf(b))),
                qPrintable(describe(a) + " before " + describe(b)));
    }
    for (int part = 0; part <= 4; ++part)
        QVERIFY2(std::any_of(walk.cbegin(), walk.cend(), [&](QWidget* w) { return sectionOf(w) == part; }),
            qPrintable(QStringLiteral("no stop in part %1").arg(part)));
    // The page buttons top to bottom.
    QList<QWidget*> buttons;
    for (PushButtonSwitch* b : m_window->pageButtons())
        if (b->isVisible())
            buttons << b;
    std::sort(buttons.begin(), buttons.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    QList<QWidget*> walkedButtons;
    for (QWidget* w : qAsConst(walk))
        if (sectionOf(w) == 3)
            walkedButtons << w;
    QCOMPARE(walkedButtons, buttons);

    // Every control on screen is reached.
    for (QWidget* w : m_window->findChildren<QWidget*>()) {
        if (w->window() != m_window.get() || !w->isVisible() || !w->isEnabled() || !isInteractive(w))
            continue;
        if (w->visibleRegion().isEmpty())
            continue;
        QVERIFY2(walk.contains(w), qPrintable("not reached: " + describe(w)));
    }
}

namespace {

// Notes a mouse press on the widget it watches.
struct PressSeen : QObject
{
    bool seen = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            seen = true;
        return false;
    }
};

} // namespace

void tst_WindowUserFocus::noticeKeepsTheKeyboard_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("message box over the window (modal)") << "message";
    QTest::newRow("transfer box, a window of its own (modal)") << "transfer";
    QTest::newRow("data-transfer notice over the window") << "notice";
}

void tst_WindowUserFocus::noticeKeepsTheKeyboard()
{
    QFETCH(QString, box);
    setLanguage(1);
    showPage(0);
    // A click through the X server on the window behind the box, where nothing answers it
    // (the volume strip's caption): the window manager makes the window active.
    PressSeen pressed;
    m_window->volumeLabels().at(3)->installEventFilter(&pressed);
    const auto clickBehind = [this, &pressed](QWidget* shown) {
        QWidget* caption = m_window->volumeLabels().at(3);
        const QPoint at = caption->mapToGlobal(caption->rect().center());
        const auto click = [&at] {
            QProcess xdotool;
            xdotool.start(QStringLiteral("xdotool"),
                { QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("1") });
            if (xdotool.waitForFinished(20000) && xdotool.exitCode() == 0)
                return true;
            qWarning() << "xdotool did not click (bash scripts/deps.sh installs it)";
            return false;
        };
        if (!click())
            return false;
        // Beside a box that is not modal the press reaches the window, after the window
        // manager made the window active; a modal box keeps the press from it. A click the
        // window never got (seen once on a busy machine) is made again: what counts is the
        // keyboard after one that reached the window.
        for (int attempt = 1; !shown->isModal() && !QTest::qWaitFor([&] { return pressed.seen; }, 20000); ++attempt) {
            qWarning() << "the click never reached the window, attempt" << attempt;
            if (attempt == 3 || !click())
                return false;
        }
        return QTest::qWaitFor(
            [shown] { return shown->isActiveWindow() && QGuiApplication::focusWindow() == shown->windowHandle(); },
            20000);
    };
    bool keptKeyboard = false;
    if (box == QLatin1String("message")) {
        runModalMessage([&](QWidget* shown) { keptKeyboard = clickBehind(shown); });
    } else {
        QWidget* shown = nullptr;
        if (box == QLatin1String("transfer")) {
            shown = m_window->loadingDialog();
            shown->show();
        } else {
            const QWidgetList before = QApplication::topLevelWidgets();
            m_window->on_Tips(60);
            QTRY_VERIFY_WITH_TIMEOUT((shown = [&]() -> QWidget* {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (!before.contains(top) && top->isVisible())
                        return top;
                return nullptr;
            }()),
                20000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(shown->isActiveWindow(), 20000);
        keptKeyboard = clickBehind(shown);
        if (!keptKeyboard)
            shown->hide();
        QVERIFY2(keptKeyboard, "the box lost the keyboard to the window");
        // Escape where the keyboard goes closes it.
        key(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!shown->isVisible(), 20000);
    }
    QVERIFY2(keptKeyboard, "the box lost the keyboard to the window");
    QTRY_VERIFY_WITH_TIMEOUT(m_window->isActiveWindow(), 20000);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_window.get()));
}

QTEST_MAIN(tst_WindowUserFocus)
#include "tst_WindowUserFocus.moc"
