#include "DeviceRig.h"
#include "TestFiles.h"
#include "TransferRuns.h"

#include "CommunicationModule/ReplyPolicy.h"
#include "VirtualDeviceModule/ModeFile.h"

#include <QTemporaryDir>
#include <QtTest>

// A mode-file upload to a unit that answers late, within and past the reply time-out,
// on the link's real timings (shortened, the time-out leaves too little for a busy
// machine's own delays).
namespace {

using namespace TestFiles;
using namespace TransferRuns;

const QByteArray Heartbeat = "E0A206B70A20660027"; // 640 = 102

} // namespace

class tst_TransferSlowAnswers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void uploadWithSlowAnswers_data();
    void uploadWithSlowAnswers();

private:

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DeviceRig> m_rig;
};

void tst_TransferSlowAnswers::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_rig = std::make_unique<DeviceRig>();
}

void tst_TransferSlowAnswers::cleanup()
{
    m_rig.reset();
    m_dir.reset();
}

void tst_TransferSlowAnswers::uploadWithSlowAnswers_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("count"); // answers made late; -1 every one
    QTest::newRow("four answers 1.2 s late") << 1200 << 4;
    QTest::newRow("every answer 1.2 s late") << 1200 << -1;
    QTest::newRow("every answer 2.5 s late") << 2500 << -1;
}

void tst_TransferSlowAnswers::uploadWithSlowAnswers()
{
    // Late answers are answers: no chunk is sent twice and the whole file goes out.
    // With every answer late, the heartbeat has been running against the slow unit
    // before the upload starts, and the upload's steps are not timed out behind it.
    QFETCH(int, delayMs);
    QFETCH(int, count);
    QVERIFY(startLinked(*m_rig));
    SimUnit::ReplyFault slow;
    slow.kind = SimUnit::ReplyFault::Delay;
    slow.match = QByteArray::fromHex("E0A2");
    slow.count = count;
    slow.delayMs = delayMs;
    if (count < 0) {
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->noticeCount(3, 1), 1, 30000); // heartbeat running
        // The first heartbeat is answered in time: answered late, it would meet the
        // silence check that has heard nothing since the connect.
        QTRY_VERIFY_WITH_TIMEOUT(m_rig->framesSince(Heartbeat, 0) >= 1, 30000);
        m_rig->sim.addReplyFault(slow);
        const qint64 since = m_rig->sim.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(m_rig->framesSince(Heartbeat, since) >= 6, 60000);
    } else {
        m_rig->sim.addReplyFault(slow);
    }
    const QString path = m_dir->filePath(QStringLiteral("slow.sce"));
    QByteArray file = pattern(ModeFile::Size, 3);
    file.replace(0, 5, "KT506");
    QVERIFY(writeBytes(path, file));
    auto* request = new SystemData(1);
    request->path = path;
    m_rig->systemFunc(request);
    QTRY_VERIFY_WITH_TIMEOUT(!m_rig->framesStarting("E0A204B0010293").isEmpty()
            || valuesOf(m_rig->results, 1).contains(SystemData::ResultUploadFailed),
        180000);
    if (count > 0)
        QCOMPARE(m_rig->sim.faultsApplied(), count);
    bool repeated = true;
    const QList<QByteArray> runs = uploadRuns(*m_rig, &repeated);
    QVERIFY(!repeated);
    if (delayMs > ReplyPolicy::ReplyTimeoutMs && count < 0) {
        // A chunk answered later than the time-out counts as lost: each start sends
        // its first chunk once, and the upload fails after the last start, reported.
        QCOMPARE(valuesOf(m_rig->results, 1), QList<int>() << SystemData::ResultUploadFailed);
        QCOMPARE(runs.size(), ReplyPolicy::TransferAttempts);
        for (const QByteArray& run : runs)
            QCOMPARE(run, file.left(128));
        return;
    }
    QVERIFY(!valuesOf(m_rig->results, 1).contains(SystemData::ResultUploadFailed));
    QCOMPARE(runs, QList<QByteArray>() << file);
    if (delayMs < ReplyPolicy::ReplyTimeoutMs)
        QCOMPARE(m_rig->framesStarting("E0A208B70005").size(), 1); // the size, once
}

QTEST_GUILESS_MAIN(tst_TransferSlowAnswers)
#include "tst_TransferSlowAnswers.moc"
