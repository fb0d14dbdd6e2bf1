/*
 * Shows a fresh main window in Chinese for each test. The tests check how it scales its children
 * on resize, switches pages from the page-button list and shows or hides the work-mode row. They
 * also cover self-closing notices, modal connection reports, the start timer and the Ctrl+F1 log
 * window. Port reports are built as PortScanReport values and turned into text by portReportText,
 * either directly or through on_DisConTips, which shows a modal box. A modal box blocks the
 * calling test, so the tests either use a ModalWatcher or poll for the active modal widget and
 * accept it.
 */
#include "MainWindowTestSupport.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/DR43_MainWindow.h"
#include "UI/DialogLogger.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>

// Layout on resize, page switching, notices, timers and the log-window key.
class tst_MainWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void resizeScalesDirectChildren();
    void resizeBackToDesignRestores();
    void pageButtonsSwitchByListIndex_data();
    void pageButtonsSwitchByListIndex();
    void samePageTwiceStaysOn();
    void workModeRowFollowsOutputPages();
    void tipsCloseThemselves();
    void tipsFollowLanguage();
    void portReportListsPortsThenTcp();
    void portReportSaysWhatHappened_data();
    void portReportSaysWhatHappened();
    void portReportFollowsLanguageAndFitsItsFrame();
    void startTimerRunsOnce();
    void controlF1OpensLogWindow();
    void noValueControlHasTheFocusAtStart();
    void controlF1OpensLogWindowWhateverHasTheFocus();

private:
    std::unique_ptr<DR43_MainWindow> m_window;
};

void tst_MainWindowLayout::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
}

void tst_MainWindowLayout::init()
{
    g_language = 1;
    // Shown and exposed before each test, because resize and visibility checks need a real
    // top-level window.
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_MainWindowLayout::cleanup()
{
    m_window.reset();
    g_language = 1;
}

void tst_MainWindowLayout::resizeScalesDirectChildren()
{
    LineEditNum* edit = m_window->volumeEdit(0);
    PushButtonSwitch* button = m_window->pageButtons().at(1);
    Label* caption = m_window->pageLabels().at(1);
    // Twice the design width of 1200 at the design height: x and width double, y and height stay,
    // and fonts go from 10 to 20 points.
    m_window->resize(2400, 730);
    // Waits for the window system to apply the resize before the children are checked.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->width(), 2400, 10000);
    QCOMPARE(edit->geometry(), QRect(30, 435, 80, 25));
    QCOMPARE(button->geometry(), QRect(60, 90, 202, 26));
    // The caption label lies exactly on its page button and follows it when scaled.
    QCOMPARE(caption->geometry(), button->geometry());
    QCOMPARE(edit->font().pointSize(), 20);
    QCOMPARE(caption->font().pointSize(), 20);
    QCOMPARE(caption->font().family(), QStringLiteral("Arial"));
}

void tst_MainWindowLayout::resizeBackToDesignRestores()
{
    LineEditNum* edit = m_window->volumeEdit(2);
    // Any other size must move the edit, and going back to 1200x730 must restore its exact design
    // rect and 10-point font, so scaling does not build up across resizes.
    m_window->resize(1500, 900);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->size(), QSize(1500, 900), 10000);
    QVERIFY(edit->geometry() != QRect(105, 435, 40, 25));
    m_window->resize(1200, 730);
    QTRY_COMPARE_WITH_TIMEOUT(m_window->size(), QSize(1200, 730), 10000);
    QCOMPARE(edit->geometry(), QRect(105, 435, 40, 25));
    QCOMPARE(edit->font().pointSize(), 10);
}

void tst_MainWindowLayout::pageButtonsSwitchByListIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("y");
    // Screen order differs from list order: index 4 sits at y 290, below index 5 at y 210, so
    // buttons are taken by list index, and in each row the page is index plus 1.
    QTest::newRow("microphone") << 1 << 2 << 90;
    QTest::newRow("surround at y 290 is page 5") << 4 << 5 << 290;
    QTest::newRow("centre at y 210 is page 6") << 5 << 6 << 210;
    QTest::newRow("system") << 8 << 9 << 330;
}

void tst_MainWindowLayout::pageButtonsSwitchByListIndex()
{
    QFETCH(int, index);
    QFETCH(int, page);
    QFETCH(int, y);
    PushButtonSwitch* button = m_window->pageButtons().at(index);
    QCOMPARE(button->y(), y);
    button->click();
    QCOMPARE(m_window->currentPage(), page);
    // The start page is 1, so after one click the previous page is 1.
    QCOMPARE(m_window->previousPage(), 1);
    // Only the clicked button shows the ON style, and the other nine keep OFF.
    QCOMPARE(button->currentStyle(), globalStyle(QStringLiteral("WidgetChannelButton_ON")));
    for (int i = 0; i < 10; ++i)
        if (i != index)
            QCOMPARE(
                m_window->pageButtons().at(i)->currentStyle(), globalStyle(QStringLiteral("WidgetChannelButton_OFF")));
}

void tst_MainWindowLayout::samePageTwiceStaysOn()
{
    PushButtonSwitch* button = m_window->pageButtons().at(3);
    // A second click on the current button keeps it ON and records page 4 as both current and
    // previous.
    button->click();
    button->click();
    QCOMPARE(m_window->currentPage(), 4);
    QCOMPARE(m_window->previousPage(), 4);
    QCOMPARE(button->currentStyle(), globalStyle(QStringLiteral("WidgetChannelButton_ON")));
}

void tst_MainWindowLayout::workModeRowFollowsOutputPages()
{
    m_window->pageButtons().at(3)->click(); // main output
    // An output page shows the four work-mode buttons.
    for (int i = 0; i < 4; ++i)
        QVERIFY(m_window->modeButton(i)->isVisible());
    m_window->pageButtons().at(8)->click(); // system
    // The system page hides all six buttons of the row.
    for (int i = 0; i < 6; ++i)
        QVERIFY(m_window->modeButton(i)->isHidden());
    m_window->pageButtons().at(0)->click(); // music
    for (int i = 0; i < 4; ++i)
        QVERIFY(m_window->modeButton(i)->isHidden());
    // Input pages keep only buttons 4 and 5, labelled EQ reset and EQ pass in modeLabels.
    QVERIFY(m_window->modeButton(4)->isVisible());
    QVERIFY(m_window->modeButton(5)->isVisible());
}

namespace {

// Counts labels with exactly this text inside visible Dialog children, so a closed notice counts 0
// and two open ones count 2.
int visibleNotices(QWidget* window, const QString& text)
{
    int n = 0;
    for (Dialog* d : window->findChildren<Dialog*>())
        if (d->isVisible())
            for (QLabel* l : d->findChildren<QLabel*>())
                if (l->text() == text)
                    ++n;
    return n;
}

} // namespace

void tst_MainWindowLayout::tipsCloseThemselves()
{
    QElapsedTimer clock;
    clock.start();
    // Notice 1 appears at once and must close by itself, no sooner than 900 ms after the call.
    m_window->on_Tips(1);
    QCOMPARE(visibleNotices(m_window.get(), QStringLiteral("数据传输中!")), 1);
    QTRY_COMPARE_WITH_TIMEOUT(visibleNotices(m_window.get(), QStringLiteral("数据传输中!")), 0, 10000);
    QVERIFY(clock.elapsed() >= 900);
}

void tst_MainWindowLayout::tipsFollowLanguage()
{
    // The language is read when the notice is shown, so setting the global right before the call
    // is enough.
    g_language = 0;
    m_window->on_Tips(2);
    QCOMPARE(visibleNotices(m_window.get(), QStringLiteral("Loading!")), 1);
}

namespace {

// A port that opened and got the probe but leaves answerBytes at its default, which the report
// text gives as no response.
PortScanReport::SerialAttempt silentPort(const QString& name)
{
    PortScanReport::SerialAttempt a;
    a.name = name;
    a.opened = true;
    a.probeSent = true;
    return a;
}

PortScanReport refusedEverywhere(const QStringList& ports)
{
    PortScanReport r;
    for (const QString& port : ports)
        r.serial << silentPort(port);
    r.tcpAddress = QStringLiteral("127.0.0.1");
    r.tcpPort = 8889;
    r.tcp = PortScanReport::Tcp::NotConnected;
    return r;
}

} // namespace

void tst_MainWindowLayout::portReportListsPortsThenTcp()
{
    MainWindowTest::ModalWatcher watcher;
    m_window->on_DisConTips(refusedEverywhere({ QStringLiteral("COM3"), QStringLiteral("COM5") }));
    QCOMPARE(watcher.seen.size(), 1);
    // Ports appear in report order, COM3 then COM5, with the TCP lines after both.
    const QString text = watcher.seen[0].texts.join('\n');
    const int com3 = text.indexOf(QStringLiteral("打开端口:COM3\n发送连机请求\n没有响应!\n关闭端口COM3\n"));
    const int com5 = text.indexOf(QStringLiteral("打开端口:COM5\n发送连机请求\n没有响应!\n关闭端口COM5\n"));
    const int tcp
        = text.indexOf(QStringLiteral("尝试通过TCP(IP:127.0.0.1 , Port:8889)连接\n通过TCP连接失败!\n连接失败!"));
    QVERIFY(com3 >= 0);
    QVERIFY(com5 > com3);
    QVERIFY(tcp > com5);
    QCOMPARE(watcher.seen[0].title, QStringLiteral("  连接状态"));
}

void tst_MainWindowLayout::portReportSaysWhatHappened_data()
{
    QTest::addColumn<PortScanReport>("report");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");

    PortScanReport closed = refusedEverywhere({});
    // Error set and opened left unset: the text gives the error in brackets and has no probe or
    // close lines.
    PortScanReport::SerialAttempt busy;
    busy.name = QStringLiteral("/dev/ttyUSB0");
    busy.error = QStringLiteral("Permission denied");
    closed.serial << busy;
    QTest::newRow("a port that did not open got no probe")
        << closed
        << "无法打开端口:/dev/ttyUSB0 (Permission denied)\n尝试通过TCP(IP:127.0.0.1 , Port:8889)连接\n"
           "通过TCP连接失败!\n连接失败!\n"
        << "Cannot open port: /dev/ttyUSB0 (Permission denied)\nTry TCP (IP:127.0.0.1 , Port:8889)\n"
           "TCP connection failed!\nConnection failed!\n";

    PortScanReport wrong = refusedEverywhere({ QStringLiteral("COM4") });
    // Five answer bytes read as a wrong response, and NoAnswer on TCP reads as connected without a
    // reply, here on port 40123.
    wrong.serial[0].answerBytes = 5;
    wrong.tcpPort = 40123;
    wrong.tcp = PortScanReport::Tcp::NoAnswer;
    QTest::newRow("wrong answer, the port really probed, a silent peer")
        << wrong
        << "打开端口:COM4\n发送连机请求\n检测响应有误!\n关闭端口COM4\n尝试通过TCP(IP:127.0.0.1 , Port:40123)连接\n"
           "已连接, 没有响应!\n连接失败!\n"
        << "Open port: COM4\nSend the connection request\nWrong response!\nClose port COM4\n"
           "Try TCP (IP:127.0.0.1 , Port:40123)\nConnected, no response!\nConnection failed!\n";

    PortScanReport none = refusedEverywhere({});
    // A TCP error is appended in brackets to the TCP failure line.
    none.tcpError = QStringLiteral("Connection refused");
    QTest::newRow("no serial port at all")
        << none
        << "没有找到串口\n尝试通过TCP(IP:127.0.0.1 , Port:8889)连接\n通过TCP连接失败! (Connection refused)\n连接失败!\n"
        << "No serial port found\nTry TCP (IP:127.0.0.1 , Port:8889)\nTCP connection failed! (Connection refused)\n"
           "Connection failed!\n";

    // TCP fields stay at their defaults and the expected text has no TCP lines; two answer bytes
    // read as a correct response.
    PortScanReport found;
    found.serial << silentPort(QStringLiteral("COM7"));
    found.serial[0].answerBytes = 2;
    QTest::newRow("the unit answered, the link did not come up")
        << found << "打开端口:COM7\n发送连机请求\n响应正确\n关闭端口COM7\n连接失败!\n"
        << "Open port: COM7\nSend the connection request\nCorrect response\nClose port COM7\nConnection failed!\n";
}

void tst_MainWindowLayout::portReportSaysWhatHappened()
{
    QFETCH(PortScanReport, report);
    QFETCH(QString, chinese);
    QFETCH(QString, english);
    // true gives the Chinese text, false the English.
    QCOMPARE(DR43_MainWindow::portReportText(report, true), chinese);
    QCOMPARE(DR43_MainWindow::portReportText(report, false), english);
}

void tst_MainWindowLayout::portReportFollowsLanguageAndFitsItsFrame()
{
    g_language = 0;
    QRect box;
    QRect frame;
    QString title;
    QString text;
    QString button;
    // on_DisConTips blocks inside the modal box, so a 20 ms timer running in its event loop finds
    // the box, copies what is checked and accepts it to let the call return.
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        frame = dialog->rect();
        title = qobject_cast<Dialog*>(dialog)->getTitleLabel()->text();
        auto* edit = dialog->findChild<QTextEdit*>();
        box = edit->geometry();
        text = edit->toPlainText();
        // Keeps the text of the last button whose text is not empty.
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (!b->text().isEmpty())
                button = b->text();
        dialog->accept();
    });
    poll.start();
    m_window->on_DisConTips(refusedEverywhere({ QStringLiteral("COM3") }));
    QCOMPARE(title, QStringLiteral("  Connection status"));
    QCOMPARE(button, QStringLiteral("OK"));
    QVERIFY2(text.startsWith(QStringLiteral("Open port: COM3\n")), qPrintable(text));
    // The text box must lie inside the dialog and below its title bar.
    QVERIFY2(frame.contains(box),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
    QVERIFY(box.top() >= Dialog::TitleHeight);
}

void tst_MainWindowLayout::startTimerRunsOnce()
{
    // Either the start timer is still running, or it has already stopped with its 100 ms interval.
    QVERIFY(m_window->startTimer()->isActive() || m_window->startTimer()->interval() == 100);
    // It must stop by itself within 10 s, so it does not repeat.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->startTimer()->isActive(), 10000);
}

void tst_MainWindowLayout::controlF1OpensLogWindow()
{
    QPointer<DialogLogger> before = g_dialogLogger;
    // F1 alone and Ctrl+T leave the logger pointer unchanged; only Ctrl+F1 opens a new, visible
    // log window.
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    QCOMPARE(g_dialogLogger.data(), before.data());
    QTest::keyClick(m_window.get(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(g_dialogLogger.data(), before.data());
    QTest::keyClick(m_window.get(), Qt::Key_F1, Qt::ControlModifier);
    QVERIFY(g_dialogLogger);
    QVERIFY(g_dialogLogger.data() != before.data());
    QVERIFY(g_dialogLogger->isVisible());
    g_dialogLogger->close();
}

void tst_MainWindowLayout::noValueControlHasTheFocusAtStart()
{
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // At start the window itself holds the focus, not a value control.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(m_window.get()));
    int writes = 0;
    // The receiver owns each emitted RequestData, so it is deleted here.
    connect(m_window.get(), &DR43_MainWindow::evt_dataChanged, [&writes](RequestData* data) {
        ++writes;
        delete data;
    });
    const QString shown = m_window->volumeEdit(0)->text();
    // Six Down keys sent to the focused widget must neither write nor change the shown volume.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(writes, 0);
    QCOMPARE(m_window->volumeEdit(0)->text(), shown);
}

void tst_MainWindowLayout::controlF1OpensLogWindowWhateverHasTheFocus()
{
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    LineEditNum* edit = m_window->volumeEdit(1);
    // Ctrl+F1 must still open the log window while a value edit holds the focus.
    edit->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget*>(edit), 10000);
    QPointer<DialogLogger> before = g_dialogLogger;
    QTest::keyClick(edit, Qt::Key_F1, Qt::ControlModifier);
    QVERIFY(g_dialogLogger);
    QVERIFY(g_dialogLogger.data() != before.data());
    QVERIFY(g_dialogLogger->isVisible());
    QPointer<DialogLogger> first = g_dialogLogger;
    QTest::keyClick(edit, Qt::Key_F1, Qt::ControlModifier);
    QVERIFY(g_dialogLogger.data() != first.data()); // each press opens one more
    // Both log windows stay open until closed here.
    first->close();
    g_dialogLogger->close();
}

QTEST_MAIN(tst_MainWindowLayout)
#include "tst_MainWindowLayout.moc"
