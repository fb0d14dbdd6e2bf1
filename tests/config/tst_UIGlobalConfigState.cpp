/*
 * Checks the UIGlobalConfig singleton that the device link reads. It covers the values at start,
 * that setters store what getters return, that another thread gets the same instance, and that a
 * port name read on one thread while this thread rewrites it always equals one of the names
 * written. All slots share the one process-wide instance, and QtTest runs them in declared order,
 * so startValues must stay first, before any slot sets a value.
 */
#include "config/UIGlobalConfig.h"

#include <QThread>
#include <QtTest>

#include <atomic>

// The parts of the UI state the device link uses; the focus groups are tested with widgets.
class tst_UIGlobalConfigState : public QObject
{
    Q_OBJECT
private slots:
    void startValues();
    void storesValues();
    void sameInstanceFromAnotherThread();
    void portNameReadAcrossThreads();
};

// Holds only while this slot runs first, since the instance outlives each slot. A fresh instance
// has no parent, an empty port name, and zero or false everywhere else.
void tst_UIGlobalConfigState::startValues()
{
    UIGlobalConfig* config = UIGlobalConfig::getInstance();
    QVERIFY(config);
    QVERIFY(!config->parent());
    QVERIFY(config->getPortName().isEmpty());
    QCOMPARE(config->getPortIndex(), 0);
    QCOMPARE(config->getUpgradeFlag(), false);
    QCOMPARE(config->getInitFinished(), false);
    QCOMPARE(config->getLinkWholeMode(), 0);
}

void tst_UIGlobalConfigState::storesValues()
{
    UIGlobalConfig* config = UIGlobalConfig::getInstance();
    config->setPortName("TCP");
    config->setPortIndex(3);
    config->setUpgradeFlag(true);
    config->setInitFinished(true);
    config->setLinkWholeMode(2);
    // Reads through a second getInstance call to show the value lives in the shared instance, not
    // only behind this pointer.
    QCOMPARE(UIGlobalConfig::getInstance()->getPortName(), QStringLiteral("TCP"));
    QCOMPARE(config->getPortIndex(), 3);
    QCOMPARE(config->getUpgradeFlag(), true);
    QCOMPARE(config->getInitFinished(), true);
    QCOMPARE(config->getLinkWholeMode(), 2);
    // Setting the flag back shows the setter also writes false, rather than only latching true.
    config->setUpgradeFlag(false);
    QCOMPARE(config->getUpgradeFlag(), false);

    // The stored name is a copy.
    QString name = "ttyUSB0";
    config->setPortName(name);
    name[0] = QLatin1Char('x');
    QCOMPARE(config->getPortName(), QStringLiteral("ttyUSB0"));
}

void tst_UIGlobalConfigState::sameInstanceFromAnotherThread()
{
    UIGlobalConfig* fromGui = UIGlobalConfig::getInstance();
    // Atomic, so the worker thread's write and the read after wait do not race.
    std::atomic<UIGlobalConfig*> fromThread { nullptr };
    QThread* thread = QThread::create([&] { fromThread = UIGlobalConfig::getInstance(); });
    thread->start();
    // wait gives false on the 10-second timeout, which fails the test instead of hanging it.
    QVERIFY(thread->wait(10000));
    delete thread;
    QCOMPARE(fromThread.load(), fromGui);
}

void tst_UIGlobalConfigState::portNameReadAcrossThreads()
{
    // The names differ in length, so a read that mixed two writes would most likely give a value
    // outside this list.
    const QStringList names { "TCP", "ttyUSB0", "a-much-longer-serial-port-name-for-the-copy" };
    UIGlobalConfig* config = UIGlobalConfig::getInstance();
    config->setPortName(names.first());
    std::atomic<bool> stop { false };
    std::atomic<int> reads { 0 };
    std::atomic<int> bad { 0 };
    QThread* reader = QThread::create([&] {
        while (!stop.load()) {
            // Every read must equal one whole name; bad counts the reads that do not.
            if (!names.contains(UIGlobalConfig::getInstance()->getPortName()))
                ++bad;
            ++reads;
        }
    });
    reader->start();
    for (int i = 0; i < 20000; ++i)
        config->setPortName(names.at(i % names.size()));
    // Requires more than 100 reads before stopping, so the check still means something if all
    // 20000 writes finished before the reader got going.
    QTRY_VERIFY_WITH_TIMEOUT(reads.load() > 100, 10000);
    stop = true;
    QVERIFY(reader->wait(10000));
    delete reader;
    QCOMPARE(bad.load(), 0);
}

QTEST_GUILESS_MAIN(tst_UIGlobalConfigState)
#include "tst_UIGlobalConfigState.moc"
