#include "ReadAllFaultRun.h"

// Reading all parameters from a unit that loses, damages or delays an answer, or
// volunteers a frame nobody asked for: every record the read-all reports is the one
// its request asked for, and a row whose answer never comes is reported as failed.
// The link runs at its real timings: what counts is a late answer's delay against the
// reply time-out, and a row's read-all takes its 7 s schedule at any scale. (At a
// quarter of them, a busy machine's own delays reach the shortened time-out: an answer
// to a resend comes too late and the row fails; two unanswered writes stretch past the
// silence checks that take the link for lost.) A unit whose every answer is late:
// tst_ReadAllSlowUnit.
namespace {

using namespace ReadAllRows;

QByteArray blockRead(int block)
{
    return SimUnit::makeFrame(0xB0, 0x0A, 0x10, QByteArray(1, char(block)) + '\0').left(8);
}

QByteArray registerRead(int id)
{
    const RegisterTable::Address a = RegisterTable::address(id);
    return SimUnit::makeFrame(0xB0, a.module, a.function, QByteArray()).left(6);
}

} // namespace

class tst_ReadAllFaults : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { LinkTiming::setScale(1.0); }
    void everyRecordIsItsOwn_data();
    void everyRecordIsItsOwn();
};

void tst_ReadAllFaults::everyRecordIsItsOwn_data()
{
    addFaultColumns();
    using F = SimUnit::ReplyFault;
    const int pty = int(CommunicationModeCom);
    const int tcp = int(CommunicationModeTcp);
    // 631 sits next to 632 and is read 1.35 s after it: the answer that carries it
    // comes long before that read, however busy the machine.
    const RegisterTable::Address a631 = RegisterTable::address(631);
    const QByteArray volunteered631 = SimUnit::makeFrame(0xB0, a631.module, a631.function, QByteArray(1, '\x77'));
    const QByteArray volunteered636 = SimUnit::makeFrame(0xB0, 0x0A, 0x10, QByteArray(244, '\xEE'));
    QTest::newRow("block 4 answer lost") << pty << int(F::Drop) << blockRead(4) << 1 << 0 << QByteArray() << -1 << 1.0;
    QTest::newRow("block 4 answer damaged")
        << pty << int(F::Damage) << blockRead(4) << 1 << 0 << QByteArray() << -1 << 1.0;
    QTest::newRow("block 4 answer 1.2 s late")
        << pty << int(F::Delay) << blockRead(4) << 1 << 1200 << QByteArray() << -1 << 1.0;
    QTest::newRow("block 4 answer later than the time-out")
        << pty << int(F::Delay) << blockRead(4) << 1 << ReplyPolicy::ReplyTimeoutMs + 700 << QByteArray() << -1 << 1.0;
    QTest::newRow("631 volunteered before the 632 answer")
        << pty << int(F::InjectBefore) << registerRead(632) << 1 << 0 << volunteered631 << -1 << 1.0;
    QTest::newRow("a page record volunteered between two block answers")
        << pty << int(F::InjectAfter) << blockRead(3) << 1 << 0 << volunteered636 << -1 << 1.0;
    QTest::newRow("a page record volunteered before the block 3 answer")
        << pty << int(F::InjectBefore) << blockRead(3) << 1 << 0 << volunteered636 << -1 << 1.0;
    QTest::newRow("tcp: a page record volunteered before the block 3 answer")
        << tcp << int(F::InjectBefore) << blockRead(3) << 1 << 0 << volunteered636 << -1 << 1.0;
    QTest::newRow("tcp: block 5 answer lost")
        << tcp << int(F::Drop) << blockRead(5) << 1 << 0 << QByteArray() << -1 << 1.0;
    QTest::newRow("tcp: block 6 answer damaged")
        << tcp << int(F::Damage) << blockRead(6) << 1 << 0 << QByteArray() << -1 << 1.0;
    QTest::newRow("block 4 never answered")
        << pty << int(F::Drop) << blockRead(4) << -1 << 0 << QByteArray() << 4 << 1.0;
}

void tst_ReadAllFaults::everyRecordIsItsOwn()
{
    readAllWithFault();
}

QTEST_GUILESS_MAIN(tst_ReadAllFaults)
#include "tst_ReadAllFaults.moc"
