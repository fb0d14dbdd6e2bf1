#include "ReadAllFaultRun.h"

// Reading all parameters from a unit whose every answer is late, shorter and longer
// than the reply time-out: a late answer goes to its own request or is dropped, so
// every record shown is the one its request asked for; a row that fails is reported,
// and none fails when every answer comes within the time-out. Answers later than the
// time-out run on the link's timers at a quarter of their real figures, the delay with
// them (at a tenth, a loaded machine can leave the link silent long enough to be taken
// as lost); answers within it at the real figures, where a busy machine's own delays
// stay well inside the 0.8 s the answers leave.
namespace {

using namespace ReadAllRows;

} // namespace

class tst_ReadAllSlowUnit : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { LinkTiming::setScale(1.0); }
    void everyRecordIsItsOwn_data();
    void everyRecordIsItsOwn() { readAllWithFault(); }
};

void tst_ReadAllSlowUnit::everyRecordIsItsOwn_data()
{
    addFaultColumns();
    using F = SimUnit::ReplyFault;
    const int pty = int(CommunicationModeCom);
    const int tcp = int(CommunicationModeTcp);
    QTest::newRow("every answer 1.2 s late")
        << pty << int(F::Delay) << QByteArray() << -1 << 1200 << QByteArray() << -1 << 1.0;
    QTest::newRow("every answer 2.5 s late")
        << pty << int(F::Delay) << QByteArray() << -1 << 2500 << QByteArray() << -2 << 0.25;
    QTest::newRow("tcp: every answer 2.5 s late")
        << tcp << int(F::Delay) << QByteArray() << -1 << 2500 << QByteArray() << -2 << 0.25;
}

QTEST_GUILESS_MAIN(tst_ReadAllSlowUnit)
#include "tst_ReadAllSlowUnit.moc"
