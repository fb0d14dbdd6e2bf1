/*
 * Qt Test cases for DialogLogger and MsgHandlerWapper, the message handler that copies Qt log
 * output into every open logger window. countingHandler is installed first, so it is the previous
 * handler that the wrapper keeps forwarding to; s_defaultCount and s_defaultLast show whether
 * messages still reach it. The tests cover line formatting, installation by the first window with
 * qApp as the wrapper's parent, lines from a worker thread, and the cap of MaxLines lines. They
 * also cover deletion on close, with g_dialogLogger tracking the latest window, and uninstalling
 * the handler when the wrapper is deleted.
 */
#include "UI/DialogLogger.h"
#include "UI/MsgHandlerWapper.h"
#include "UI/Widgets/PushButton.h"

#include <QTextBlock>
#include <QTextBrowser>
#include <QThread>
#include <QtTest>

#include <atomic>

namespace {
// Stands in for Qt's default handler: counts what reaches it.
std::atomic<int> s_defaultCount { 0 };
// Only messages starting with "probe" are recorded, so other log output cannot overwrite the last
// probe text.
QString s_defaultLast;
void countingHandler(QtMsgType, const QMessageLogContext&, const QString& text)
{
    ++s_defaultCount;
    if (text.startsWith(QLatin1String("probe")))
        s_defaultLast = text;
}

// Collects the text browser's blocks. An empty document still has one empty block, which is
// dropped so that an empty window compares equal to an empty list.
QStringList lines(const DialogLogger& logger)
{
    QStringList out;
    QTextDocument* doc = logger.textBrowser()->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        out << b.text();
    if (out.size() == 1 && out[0].isEmpty())
        out.clear();
    return out;
}
} // namespace

class TestDialogLogger : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void lineFormat_data();
    void lineFormat();
    void handlerInstalledByFirstWindow();
    void windowShowsFormattedLines();
    void everyWindowGetsEveryLine();
    void linesFromOtherThreads();
    void keepsLatest200Lines();
    void closedWindowIsDeleted();
    void closeButtonEndsTheWindow();
    void handlerUninstalledWhenOwnerGoes();
};

void TestDialogLogger::initTestCase()
{
    // Installed before any DialogLogger exists, so this is the handler the wrapper is expected to
    // forward to once it installs itself.
    qInstallMessageHandler(countingHandler);
}

void TestDialogLogger::lineFormat_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("line");
    QTest::newRow("debug") << int(QtDebugMsg) << "Debug: abc";
    QTest::newRow("warning") << int(QtWarningMsg) << "Warning: abc";
    QTest::newRow("critical") << int(QtCriticalMsg) << "Critical: abc";
    QTest::newRow("fatal") << int(QtFatalMsg) << "Fatal: abc";
    // Every other type gets a label, a colon and a space before the text; info is the exception.
    QTest::newRow("info starts with a blank") << int(QtInfoMsg) << " abc";
}

void TestDialogLogger::lineFormat()
{
    QFETCH(int, type);
    QFETCH(QString, line);
    QCOMPARE(MsgHandlerWapper::formatLine(QtMsgType(type), "abc"), line);
}

void TestDialogLogger::handlerInstalledByFirstWindow()
{
    // Depends on no earlier test having created a window; Qt Test runs the test functions in
    // declaration order.
    QVERIFY(!MsgHandlerWapper::isInstalled());
    qDebug("probe before");
    QCOMPARE(s_defaultLast, QString("probe before"));
    DialogLogger logger;
    QVERIFY(MsgHandlerWapper::isInstalled());
    QCOMPARE(MsgHandlerWapper::getInstance()->parent(), qApp);
    const int before = s_defaultCount;
    qDebug("probe after");
    QCOMPARE(int(s_defaultCount), before + 1); // still handed on to the handler before it
    QCOMPARE(s_defaultLast, QString("probe after"));
    // The same message also reaches the window, formatted.
    QCOMPARE(lines(logger).last(), QString("Debug: probe after"));
}

void TestDialogLogger::windowShowsFormattedLines()
{
    DialogLogger logger;
    QCOMPARE(logger.size(), QSize(600, 800));
    // Under the title strip, inside the window.
    QCOMPARE(logger.textBrowser()->width(), 590);
    QVERIFY(logger.textBrowser()->y() >= Dialog::TitleHeight);
    QVERIFY(logger.rect().contains(logger.textBrowser()->geometry()));
    qDebug("abc");
    qWarning("w1");
    qInfo("i1");
    qCritical("c1");
    // Each message becomes one block, in call order, in formatLine's format.
    QCOMPARE(lines(logger), (QStringList { "Debug: abc", "Warning: w1", " i1", "Critical: c1" }));
}

void TestDialogLogger::everyWindowGetsEveryLine()
{
    // Both live windows receive a message that was emitted once.
    DialogLogger a;
    DialogLogger b;
    qDebug("both");
    QCOMPARE(lines(a), QStringList { "Debug: both" });
    QCOMPARE(lines(b), QStringList { "Debug: both" });
}

void TestDialogLogger::linesFromOtherThreads()
{
    DialogLogger logger;
    // The message comes from a thread other than the one the window lives in. The line is polled
    // because it is expected to arrive through the event loop, not at once.
    QThread* worker = QThread::create([] { qDebug("from worker"); });
    worker->start();
    // wait returns false after a 5-second timeout, which fails the test before the delete.
    QVERIFY(worker->wait(5000));
    delete worker;
    QTRY_COMPARE_WITH_TIMEOUT(lines(logger), QStringList { "Debug: from worker" }, 10000);
}

void TestDialogLogger::keepsLatest200Lines()
{
    // openLogWindow returns a visible top-level window and makes it g_dialogLogger; the QPointer
    // lets the test see when the window is deleted.
    QPointer<DialogLogger> logger = DialogLogger::openLogWindow();
    QCOMPARE(g_dialogLogger.data(), logger.data());
    QVERIFY(logger->isVisible());
    QVERIFY(!logger->parent());
    for (int i = 0; i < 250; ++i)
        qDebug("line %d", i);
    const QStringList shown = lines(*logger);
    QCOMPARE(shown.size(), DialogLogger::MaxLines);
    QCOMPARE(shown.first(), QString("Debug: line 50"));
    QCOMPARE(shown.last(), QString("Debug: line 249"));
    logger->close();
    // Deletion happens after close returns, so the pointer is polled until it becomes null.
    QTRY_VERIFY_WITH_TIMEOUT(logger.isNull(), 10000);
}

void TestDialogLogger::closedWindowIsDeleted()
{
    QPointer<DialogLogger> first = DialogLogger::openLogWindow();
    QPointer<DialogLogger> second = DialogLogger::openLogWindow();
    // The newest window replaces the older one in g_dialogLogger.
    QCOMPARE(g_dialogLogger.data(), second.data());
    first->close();
    QTRY_VERIFY_WITH_TIMEOUT(first.isNull(), 10000);
    // Deleting the older window must not stop the remaining one from receiving lines.
    qDebug("still open");
    QCOMPARE(lines(*second), QStringList { "Debug: still open" });
    second->close();
    QTRY_VERIFY_WITH_TIMEOUT(second.isNull(), 10000);
    // Once the tracked window is deleted, the QPointer g_dialogLogger reads as null.
    QVERIFY(g_dialogLogger.isNull());
}

void TestDialogLogger::closeButtonEndsTheWindow()
{
    QPointer<DialogLogger> logger = DialogLogger::openLogWindow();
    QVERIFY(QTest::qWaitForWindowExposed(logger.data()));
    PushButtonTitle* close = logger->getCloseButton();
    QVERIFY(close);
    QVERIFY(close->isVisible());
    QVERIFY(logger->rect().contains(close->geometry()));
    // Clicking the title strip's close button must end the window just as close() does.
    QTest::mouseClick(close, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(logger.isNull(), 10000);
    QVERIFY(g_dialogLogger.isNull());
}

void TestDialogLogger::handlerUninstalledWhenOwnerGoes()
{
    DialogLogger logger;
    QVERIFY(MsgHandlerWapper::isInstalled());
    delete MsgHandlerWapper::getInstance(); // as when the application object goes
    QVERIFY(!MsgHandlerWapper::isInstalled());
    qDebug("probe restored");
    QCOMPARE(s_defaultLast, QString("probe restored"));
    // With the handler gone, nothing reaches the window, while the probe above reached
    // countingHandler again.
    QCOMPARE(lines(logger), QStringList {});
    // A later window installs it again.
    DialogLogger again;
    qDebug("probe again");
    // The new window sees the message, and countingHandler still receives it through forwarding.
    QCOMPARE(lines(again), QStringList { "Debug: probe again" });
    QCOMPARE(s_defaultLast, QString("probe again"));
}

QTEST_MAIN(TestDialogLogger)
#include "tst_DialogLogger.moc"
