/*
 * Drives the connect button through its states: a click while disconnected, the delayed request
 * that follows it, clicks while busy or connected, status reports that take effect after a pause,
 * language changes and translation. Sent records every system function the button emits, together
 * with the time since attach, and takes ownership of each record. init resets the port name, port
 * index and label text that each test relies on. initTestCase registers the two style sheets that
 * the button looks up by name.
 */
#include "CommunicationModule/SystemData.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Widgets/PushButtonConnect.h"
#include "config/Resources.h"
#include "config/UIGlobalConfig.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <memory>
#include <vector>

// Collects the system functions a button sends (and owns them, as the receiver does).
struct Sent
{
    // Owns each SystemData it receives; records and at stay index-aligned, with one entry per
    // signal.
    std::vector<std::unique_ptr<SystemData>> records;
    std::vector<qint64> at;
    QElapsedTimer clock;

    void attach(PushButtonConnect* button, QObject* context)
    {
        clock.start();
        // Every record must arrive with isEmit false. The clock starts at attach, so at[1]
        // measures the delay after the click.
        QObject::connect(button, &PushButton::evt_systemFunc, context, [this](SystemData* d, bool isEmit) {
            QVERIFY(!isEmit);
            records.emplace_back(d);
            at.push_back(clock.elapsed());
        });
    }
    QList<int> codes() const
    {
        QList<int> out;
        for (const auto& r : records)
            out << r->functionCode;
        return out;
    }
};

class TestPushButtonConnect : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void setUpAsTheTitleBarDoes();
    void connectClickSendsFourThenSix();
    void doubleClickSendsOnce();
    void tcpUsesPortIndexZero();
    void clickWhileConnectedSendsFive();
    void reportUpShowsConnectedAfterDelay();
    void reportDownEmptiesLabelText();
    void newestReportWins();
    void reportDoesNotBlock();
    void stateWalk();
    void language_data();
    void language();
    void readAllDroppedWithTheButton();
    void englishFileTranslatesStates();
};

void TestPushButtonConnect::initTestCase()
{
    // globalStyle looks up these keys, so the tests can compare the button's sheet with them
    // directly.
    g_styleSheetMap.insert("WidgetTitleConnect", "PushButtonConnect{color:rgba(26,26,26,1);}");
    g_styleSheetMap.insert("WidgetTitleDisconnect", "PushButtonConnect{color:rgba(255,255,255,1);}");
}

void TestPushButtonConnect::init()
{
    // The serial port at index 2; the first request carries this index as its value.
    UIGlobalConfig::getInstance()->setPortName("COM3");
    UIGlobalConfig::getInstance()->setPortIndex(2);
    g_sgcLabelText = "v1.0";
}

void TestPushButtonConnect::setUpAsTheTitleBarDoes()
{
    PushButtonConnect b;
    // A new button starts disconnected and not busy, even before init runs.
    QCOMPARE(b.status(), int(PushButtonConnect::CONNECT_STATUS_DISCONNECT));
    QVERIFY(!b.isBusy());
    QCOMPARE(b.focusPolicy(), Qt::TabFocus);
    PushButtonConnect::init(&b, "联机", 203, 10, 100, 26);
    QCOMPARE(b.text(), QString("联机"));
    QCOMPARE(b.geometry(), QRect(203, 10, 100, 26));
    // init sets no style sheet; setDisconnected then sets both the text and the sheet it is given.
    QVERIFY(b.styleSheet().isEmpty());
    b.setDisconnected(globalStyle("WidgetTitleDisconnect"));
    QCOMPARE(b.text(), QString("未连接"));
    QCOMPARE(b.styleSheet(), globalStyle("WidgetTitleDisconnect"));
}

void TestPushButtonConnect::connectClickSendsFourThenSix()
{
    PushButtonConnect b;
    Sent sent;
    sent.attach(&b, this);
    QTest::mouseClick(&b, Qt::LeftButton);
    // The click sends code 4 at once, with value 2 (the port index set in init) and tag 0. The
    // button then shows the connecting text but keeps the disconnected style.
    QCOMPARE(sent.codes(), QList<int> { 4 });
    QCOMPARE(sent.records[0]->value(), 2);
    QCOMPARE(sent.records[0]->tag, 0);
    QCOMPARE(b.status(), int(PushButtonConnect::CONNECT_STATUS_CONNECTING));
    QCOMPARE(b.text(), QString("连接中"));
    QCOMPARE(b.styleSheet(), globalStyle("WidgetTitleDisconnect"));
    QVERIFY(b.isBusy());
    QTRY_COMPARE_WITH_TIMEOUT(sent.codes(), (QList<int> { 4, 6 }), 10000);
    // Code 6 comes only after a pause of at least 900 ms from the click, and it has value 0.
    QVERIFY2(sent.at[1] >= 900, qPrintable(QString::number(sent.at[1])));
    QCOMPARE(sent.records[1]->value(), 0);
}

void TestPushButtonConnect::doubleClickSendsOnce()
{
    PushButtonConnect b;
    Sent sent;
    sent.attach(&b, this);
    QTest::mouseClick(&b, Qt::LeftButton);
    // The second click lands while the button is busy, so it is dropped.
    QTest::mouseClick(&b, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(sent.codes(), (QList<int> { 4, 6 }), 10000);
    QTest::qWait(1300); // no second read-all follows
    QCOMPARE(sent.codes(), (QList<int> { 4, 6 }));
}

void TestPushButtonConnect::tcpUsesPortIndexZero()
{
    // Over TCP the index sent is 0 whatever was stored, and the stored index is reset to 0 as
    // well.
    UIGlobalConfig::getInstance()->setPortName("TCP");
    UIGlobalConfig::getInstance()->setPortIndex(3);
    PushButtonConnect b;
    Sent sent;
    sent.attach(&b, this);
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(sent.codes(), QList<int> { 4 });
    QCOMPARE(sent.records[0]->value(), 0);
    QCOMPARE(UIGlobalConfig::getInstance()->getPortIndex(), 0);
}

void TestPushButtonConnect::clickWhileConnectedSendsFive()
{
    PushButtonConnect b;
    // An up report shows as connected only after the status delay, so the test waits for it before
    // attaching Sent.
    b.on_statusChanged(true);
    QTRY_COMPARE_WITH_TIMEOUT(b.status(), int(PushButtonConnect::CONNECT_STATUS_CONNECTED), 10000);
    Sent sent;
    sent.attach(&b, this);
    QTest::mouseClick(&b, Qt::LeftButton);
    // A click while connected sends code 5 alone. The text and state stay connected until a down
    // report arrives, and the button is busy in the meantime.
    QCOMPARE(sent.codes(), QList<int> { 5 });
    QCOMPARE(b.text(), QString("已连接"));
    QCOMPARE(b.status(), int(PushButtonConnect::CONNECT_STATUS_CONNECTED));
    QVERIFY(b.isBusy());
    QTest::mouseClick(&b, Qt::LeftButton); // busy: only logged
    QCOMPARE(sent.codes(), QList<int> { 5 });
    // A down report clears busy and, after the delay, shows the disconnected text.
    b.on_statusChanged(false);
    QTRY_COMPARE_WITH_TIMEOUT(b.text(), QString("未连接"), 10000);
    QVERIFY(!b.isBusy());
}

void TestPushButtonConnect::reportUpShowsConnectedAfterDelay()
{
    PushButtonConnect b;
    QElapsedTimer clock;
    clock.start();
    // The report is applied at least 900 ms later, not within this call, and an up report leaves
    // g_sgcLabelText as it was.
    b.on_statusChanged(true);
    QCOMPARE(b.status(), int(PushButtonConnect::CONNECT_STATUS_DISCONNECT)); // not yet
    QTRY_COMPARE_WITH_TIMEOUT(b.status(), int(PushButtonConnect::CONNECT_STATUS_CONNECTED), 10000);
    QVERIFY(clock.elapsed() >= 900);
    QCOMPARE(b.text(), QString("已连接"));
    QCOMPARE(b.styleSheet(), globalStyle("WidgetTitleConnect"));
    QCOMPARE(g_sgcLabelText, QString("v1.0"));
}

void TestPushButtonConnect::reportDownEmptiesLabelText()
{
    PushButtonConnect b;
    b.on_statusChanged(false);
    // A down report sets g_sgcLabelText to an empty but non-null string; isNull tells that apart
    // from a default QString.
    QTRY_VERIFY_WITH_TIMEOUT(g_sgcLabelText.isEmpty(), 10000);
    QVERIFY(!g_sgcLabelText.isNull());
    QCOMPARE(b.text(), QString("未连接"));
    QCOMPARE(b.styleSheet(), globalStyle("WidgetTitleDisconnect"));
}

void TestPushButtonConnect::newestReportWins()
{
    PushButtonConnect b;
    QList<int> seen;
    QTimer poll;
    // Polls the state every 5 ms and records each change, so even a brief showing of connected
    // would be caught.
    connect(&poll, &QTimer::timeout, this, [&] {
        if (seen.isEmpty() || seen.last() != b.status())
            seen << b.status();
    });
    poll.start(5);
    g_sgcLabelText = QStringLiteral("SGC"); // emptied when a "down" is shown
    b.on_statusChanged(true);
    // The down report comes 300 ms after the up report, inside the up report's pause, so only the
    // newer report may take effect.
    QTimer::singleShot(300, &b, [&] { b.on_statusChanged(false); });
    QTRY_VERIFY_WITH_TIMEOUT(g_sgcLabelText.isEmpty(), 10000);
    poll.stop();
    // The older "up" never shows over the newer "down".
    QCOMPARE(seen, QList<int> { int(PushButtonConnect::CONNECT_STATUS_DISCONNECT) });
    QCOMPARE(b.status(), int(PushButtonConnect::CONNECT_STATUS_DISCONNECT));

    // In the reverse order, down and then up at once, the button must end connected: again the
    // newest report decides.
    b.on_statusChanged(false);
    b.on_statusChanged(true);
    QTRY_COMPARE_WITH_TIMEOUT(b.status(), int(PushButtonConnect::CONNECT_STATUS_CONNECTED), 10000);
}

void TestPushButtonConnect::reportDoesNotBlock()
{
    PushButtonConnect b;
    bool ranMeanwhile = false;
    QObject context;
    // A zero-time single shot runs only when events are processed; if it had run before the check,
    // the slot would have spun the event loop.
    QTimer::singleShot(0, &context, [&] { ranMeanwhile = true; });
    QElapsedTimer clock;
    clock.start();
    b.on_statusChanged(true);
    // Not waited out inside the slot: well under the pause (a busy machine may hold the
    // thread a while, never that long).
    QVERIFY2(clock.elapsed() < PushButtonConnect::StatusDelayMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!ranMeanwhile); // no events were processed inside the slot
}

void TestPushButtonConnect::stateWalk()
{
    PushButtonConnect b;
    Sent sent;
    sent.attach(&b, this);
    // disconnected -> connecting
    QTest::mouseClick(&b, Qt::LeftButton);
    // The numbers used in this test are 1 for connecting, 0 for connected and 2 for disconnected,
    // the same states the enum checks elsewhere use.
    QCOMPARE(b.status(), 1);
    // connecting + up -> connected, not busy
    b.on_statusChanged(true);
    QTRY_COMPARE_WITH_TIMEOUT(b.status(), 0, 10000);
    QVERIFY(!b.isBusy());
    // connected: click -> 5, stays connected and busy
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(b.status(), 0);
    // down -> disconnected, not busy
    b.on_statusChanged(false);
    QTRY_COMPARE_WITH_TIMEOUT(b.status(), 2, 10000);
    QVERIFY(!b.isBusy());
    // setDisconnected keeps busy as it is
    QTest::mouseClick(&b, Qt::LeftButton);
    QVERIFY(b.isBusy());
    b.setDisconnected("x{}");
    QCOMPARE(b.status(), 2);
    QVERIFY(b.isBusy());
    // Code 4 and then a delayed 6 come from the first click, 5 from the click while connected, and
    // 4 and then a delayed 6 from the last click.
    QTRY_COMPARE_WITH_TIMEOUT(sent.codes(), (QList<int> { 4, 6, 5, 4, 6 }), 10000);
}

void TestPushButtonConnect::language_data()
{
    QTest::addColumn<bool>("connect");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    // Language 1 gives Chinese; 0 and any other value give English. A click sets the connecting
    // state, and without one the button stays disconnected.
    QTest::newRow("connecting, English") << true << 0 << "Connecting";
    QTest::newRow("connecting, Chinese") << true << 1 << "连接中";
    QTest::newRow("disconnected, English") << false << 0 << "Disconnect";
    QTest::newRow("disconnected, Chinese") << false << 1 << "未连接";
    QTest::newRow("disconnected, other value is English") << false << 7 << "Disconnect";
}

void TestPushButtonConnect::language()
{
    QFETCH(bool, connect);
    QFETCH(int, language);
    QFETCH(QString, text);
    PushButtonConnect b;
    Sent sent;
    sent.attach(&b, this);
    if (connect)
        QTest::mouseClick(&b, Qt::LeftButton);
    b.setLanguage(language);
    QCOMPARE(b.text(), text);
}

void TestPushButtonConnect::readAllDroppedWithTheButton()
{
    Sent sent;
    // Created on the heap so it can be deleted while its delayed request is pending; since only
    // code 4 arrives, the pending request goes away with the button.
    auto* b = new PushButtonConnect;
    sent.attach(b, this);
    QTest::mouseClick(b, Qt::LeftButton);
    delete b;
    QTest::qWait(1300);
    QCOMPARE(sent.codes(), QList<int> { 4 });
}

void TestPushButtonConnect::englishFileTranslatesStates()
{
    initV9Resources();
    QTranslator english;
    QVERIFY(english.load(":/res/tr/english.qm"));
    qApp->installTranslator(&english);
    PushButtonConnect b;
    // With the English file installed, the disconnected text is translated even though the
    // language was never set.
    b.setDisconnected("x{}");
    QCOMPARE(b.text(), QString("Disconnect"));
    Sent sent;
    sent.attach(&b, this);
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(b.text(), QString("Connecting"));
    // While the translator is installed, setLanguage(1) keeps the English text; once it is
    // removed, the same call gives the Chinese text.
    b.setLanguage(1);
    QCOMPARE(b.text(), QString("Connecting"));
    b.on_statusChanged(true);
    QTRY_COMPARE_WITH_TIMEOUT(b.text(), QString("Connected"), 10000);
    qApp->removeTranslator(&english);
    b.setLanguage(1);
    QCOMPARE(b.text(), QString("已连接"));
}

QTEST_MAIN(TestPushButtonConnect)
#include "tst_PushButtonConnect.moc"
