/*
 * Exercises the process-wide TCP address and port through free setter and getter functions and the
 * combined endpoint read. Every slot shares that one global state, and Qt Test runs slots in
 * declaration order, so startValues must stay first and each later slot sets every value it
 * compares. The port setter reports acceptance as a bool and must leave the stored port unchanged
 * when it refuses a value.
 */
#include "config/GlobalState.h"

#include <QThread>
#include <QtTest>

#include <atomic>

class tst_GlobalState : public QObject
{
    Q_OBJECT
private slots:
    void startValues();
    void port_data();
    void port();
    void address();
    void endpointReadAcrossThreads();
};

// Holds only while no earlier slot has written the state: before any setter runs, the address is a
// null string and the port is 0.
void tst_GlobalState::startValues()
{
    QVERIFY(tcpIpAddress().isNull());
    QCOMPARE(tcpPort(), 0);
    const TcpEndpoint endpoint = tcpEndpoint();
    QVERIFY(endpoint.address.isNull());
    QCOMPARE(endpoint.port, quint16(0));
}

void tst_GlobalState::port_data()
{
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("8889 default") << 8889 << true;
    QTest::newRow("1 lowest") << 1 << true;
    QTest::newRow("65535 highest") << 65535 << true;
    QTest::newRow("0 refused") << 0 << false;
    QTest::newRow("-1 refused") << -1 << false;
    QTest::newRow("65536 refused, not wrapped to 0") << 65536 << false;
    // 74425 is 65536 + 8889, so truncating it to 16 bits would give the default port; the row
    // shows the range check happens before any narrowing.
    QTest::newRow("74425 refused, not wrapped to 8889") << 74425 << false;
    QTest::newRow("int min refused") << std::numeric_limits<int>::min() << false;
}

void tst_GlobalState::port()
{
    QFETCH(int, port);
    QFETCH(bool, accepted);
    // An accepted value is set first, so a refused row can show the stored port stayed at 4321.
    QVERIFY(setTcpPort(4321));
    QCOMPARE(setTcpPort(port), accepted);
    const int expected = accepted ? port : 4321;
    QCOMPARE(tcpPort(), expected);
    QCOMPARE(int(tcpEndpoint().port), expected);
}

void tst_GlobalState::address()
{
    setTcpIpAddress("192.168.4.1");
    QCOMPARE(tcpIpAddress(), QStringLiteral("192.168.4.1"));
    QVERIFY(setTcpPort(8889));
    const TcpEndpoint endpoint = tcpEndpoint();
    QCOMPARE(endpoint.address, QStringLiteral("192.168.4.1"));
    QCOMPARE(endpoint.port, quint16(8889));
}

// The system page writes in the GUI thread while the device thread reads: every read
// must be one of the values written, never a half-written string.
void tst_GlobalState::endpointReadAcrossThreads()
{
    const QStringList addresses { "10.0.0.1", "192.168.100.200", "127.0.0.1" };
    std::atomic<bool> stop { false };
    std::atomic<int> reads { 0 };
    std::atomic<int> bad { 0 };
    // Each field is checked on its own against the written sets, so a torn string or port is
    // caught, but an address paired with another write's port is not.
    QThread* reader = QThread::create([&] {
        while (!stop.load()) {
            const TcpEndpoint e = tcpEndpoint();
            if (!addresses.contains(e.address) || (e.port != 1000 && e.port != 2000))
                ++bad;
            ++reads;
        }
    });
    setTcpIpAddress(addresses.first());
    QVERIFY(setTcpPort(1000));
    reader->start();
    for (int i = 0; i < 20000; ++i) {
        setTcpIpAddress(addresses.at(i % addresses.size()));
        QVERIFY(setTcpPort(i % 2 ? 1000 : 2000));
    }
    // The writer loop can finish before the reader thread is scheduled; waiting for more than 100
    // reads makes sure the check actually ran.
    QTRY_VERIFY_WITH_TIMEOUT(reads.load() > 100, 10000);
    stop = true;
    QVERIFY(reader->wait(10000));
    delete reader;
    QCOMPARE(bad.load(), 0);
}

QTEST_GUILESS_MAIN(tst_GlobalState)
#include "tst_GlobalState.moc"
