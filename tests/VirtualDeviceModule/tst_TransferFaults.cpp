#include "DeviceRig.h"
#include "TestFiles.h"
#include "TransferRuns.h"

#include "CommunicationModule/ReplyPolicy.h"
#include "VirtualDeviceModule/ArchiveFile.h"
#include "VirtualDeviceModule/ModeFile.h"

#include <QTemporaryDir>
#include <QtTest>

// Mode-file upload and whole-unit archive transfers against a unit that loses one
// answer (the step is sent again and the transfer finishes) or falls silent part-way
// (the transfer fails and says so through its system result).
namespace {

using namespace TestFiles;
using namespace TransferRuns;

// The steps the unit took whose frames start with prefix, in order, with how often each
// was sent: a frame sent again right after itself is the same step.
struct Step
{
    QByteArray frame;
    int sends = 0;
};
QList<Step> stepsOf(const DeviceRig& rig, const QByteArray& hexPrefix)
{
    QList<Step> out;
    for (const SimUnit::Received& r : rig.framesStarting(hexPrefix)) {
        if (out.isEmpty() || out.last().frame != r.bytes)
            out << Step { r.bytes, 0 };
        ++out.last().sends;
    }
    return out;
}

// The most any step was sent.
int mostSends(const QList<Step>& steps)
{
    int most = 0;
    for (const Step& step : steps)
        most = qMax(most, step.sends);
    return most;
}

// The step the unit's nth frame (from 0) of those steps belonged to.
const Step& stepOfFrame(const QList<Step>& steps, int n)
{
    for (const Step& step : steps) {
        if (n < step.sends)
            return step;
        n -= step.sends;
    }
    static const Step none;
    return none;
}

// Where each start of the upload ended, counted in chunks sent since the first start.
QList<int> runEnds(const QList<QByteArray>& runs)
{
    QList<int> ends;
    int chunks = 0;
    for (const QByteArray& run : runs)
        ends << (chunks += int((run.size() + 127) / 128));
    return ends;
}

const QByteArray UploadChunk = "E0A285B70005"; // a 128-byte chunk of the mode file
const QByteArray ExportRead = "E0A20AB00101";
const QByteArray ImportChunk = "E0A2FAB70101"; // a 240-byte chunk of the archive

} // namespace

class tst_TransferFaults : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void transfers_data();
    void transfers();
    void exportAnsweredWithOtherChunksFails();

private:
    void addFault(const QByteArray& hexMatch, int skip, int count);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DeviceRig> m_rig;
};

// Lost answers and silent units on the link's real timings: shortened, its silence
// check takes a busy machine's pauses for a lost unit. Late answers:
// tst_TransferSlowAnswers.
void tst_TransferFaults::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_rig = std::make_unique<DeviceRig>();
}

void tst_TransferFaults::cleanup()
{
    m_rig.reset();
    m_dir.reset();
}

void tst_TransferFaults::addFault(const QByteArray& hexMatch, int skip, int count)
{
    SimUnit::ReplyFault f;
    f.kind = SimUnit::ReplyFault::Drop;
    f.match = QByteArray::fromHex(hexMatch);
    f.skip = skip;
    f.count = count;
    m_rig->sim.addReplyFault(f);
}

void tst_TransferFaults::transfers_data()
{
    QTest::addColumn<int>("code"); // 1 upload, 8 import, 9 export
    QTest::addColumn<bool>("silent"); // false: one answer lost
    QTest::newRow("upload, one answer lost") << 1 << false;
    QTest::newRow("upload, unit silent after ten chunks") << 1 << true;
    QTest::newRow("export, one answer lost") << 9 << false;
    QTest::newRow("export, unit silent after ten chunks") << 9 << true;
    QTest::newRow("import, one answer lost") << 8 << false;
    QTest::newRow("import, unit silent after ten chunks") << 8 << true;
}

void tst_TransferFaults::transfers()
{
    QFETCH(int, code);
    QFETCH(bool, silent);
    QVERIFY(startLinked(*m_rig));
    const QByteArray prefix = code == 1 ? UploadChunk : code == 9 ? ExportRead : ImportChunk;
    // The tenth chunk's answer is lost; or every answer from the eleventh chunk on.
    addFault(prefix, silent ? 10 : 9, silent ? -1 : 1);

    const QString path = m_dir->filePath(QStringLiteral("transfer.bin"));
    QByteArray file;
    auto* request = new SystemData(code);
    request->path = path;
    if (code == 1) {
        file = pattern(ModeFile::Size, 1);
        file.replace(0, 5, "KT506");
        QVERIFY(writeBytes(path, file));
    } else if (code == 8) {
        file = QByteArray(ArchiveFile::HeaderSize, 'H') + pattern(ArchiveFile::DataSize, 8);
        QVERIFY(writeBytes(path, file));
        m_rig->sim.setArchiveImage(QByteArray(ArchiveFile::DataSize, '\0'));
    } else {
        file = QByteArray(ArchiveFile::HeaderSize, '\0') + pattern(ArchiveFile::DataSize, 9);
        m_rig->sim.setArchiveImage(file.mid(ArchiveFile::HeaderSize));
    }
    m_rig->systemFunc(request);

    const int timeout = 120000;
    if (silent) {
        const int failed = code == 1 ? SystemData::ResultUploadFailed : SystemData::ResultFailed;
        QTRY_VERIFY_WITH_TIMEOUT(valuesOf(m_rig->results, code).contains(failed), timeout);
        QCOMPARE(valuesOf(m_rig->results, code).count(failed), 1);
        QVERIFY(!valuesOf(m_rig->results, code).contains(SystemData::ResultFinished));
        if (code == 1) {
            // A lost chunk answer starts the upload again; after as many starts as a
            // step has writes it fails. No start sent a chunk twice.
            QCOMPARE(m_rig->results.last().content, QByteArray());
            // (A chunk answered later than the time-out on a busy machine ends a start
            // too: each start sends the file from its beginning.)
            bool repeated = true;
            const QList<QByteArray> runs = uploadRuns(*m_rig, &repeated);
            QVERIFY(!repeated);
            QCOMPARE(runs.size(), ReplyPolicy::TransferAttempts);
            for (const QByteArray& run : runs)
                QVERIFY(!run.isEmpty() && file.startsWith(run));
            // The start that sent the eleventh chunk ended there; each one after it
            // sent its first chunk, unanswered.
            const QList<int> ends = runEnds(runs);
            QVERIFY(ends.contains(11));
            for (int i = ends.indexOf(11) + 1; i < runs.size(); ++i)
                QCOMPARE(runs.at(i), file.left(128));
            return;
        }
        // The step that got no answer, the one sent eleventh, was sent as often as a
        // step may be, then no more; none before it more often.
        const QList<Step> steps = stepsOf(*m_rig, prefix);
        QVERIFY(!steps.isEmpty());
        QCOMPARE(stepOfFrame(steps, 10).frame, steps.last().frame);
        QCOMPARE(steps.last().sends, ReplyPolicy::TransferAttempts);
        QCOMPARE(int(m_rig->framesStarting(prefix).size()), 10 + ReplyPolicy::TransferAttempts);
        QVERIFY(mostSends(steps) <= ReplyPolicy::TransferAttempts);
        if (code == 9)
            QVERIFY(!QFile::exists(path));
        return;
    }

    if (code == 1) {
        // The upload has no finishing result: it ends with the reads that follow it.
        QTRY_VERIFY_WITH_TIMEOUT(!m_rig->framesStarting("E0A204B0010293").isEmpty(), timeout);
        QVERIFY(!valuesOf(m_rig->results, 1).contains(SystemData::ResultUploadFailed));
        // The chunk whose answer was lost is not sent again: the upload starts again,
        // and the unit takes each chunk once in each start. The start that sent the
        // tenth chunk ended there (a chunk answered later than the time-out on a busy
        // machine ends a start too); the last start sent the whole file.
        bool repeated = true;
        const QList<QByteArray> runs = uploadRuns(*m_rig, &repeated);
        QVERIFY(!repeated);
        QVERIFY2(
            runs.size() >= 2 && runs.size() <= ReplyPolicy::TransferAttempts, qPrintable(QString::number(runs.size())));
        for (const QByteArray& run : runs)
            QVERIFY(!run.isEmpty() && file.startsWith(run));
        QVERIFY(runEnds(runs).contains(10));
        QCOMPARE(runs.last(), file);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(valuesOf(m_rig->results, code).contains(SystemData::ResultFinished), timeout);
    QVERIFY(!valuesOf(m_rig->results, code).contains(SystemData::ResultFailed));
    // The step whose answer was lost, the one sent tenth, was sent again, as often as
    // a step may be at most (more than twice when its next answer came later than the
    // time-out, as may any other step's on a busy machine).
    const QList<Step> steps = stepsOf(*m_rig, prefix);
    QCOMPARE(steps.size(), code == 9 ? 222 : 216);
    const int lostSends = stepOfFrame(steps, 9).sends;
    QVERIFY2(lostSends >= 2, qPrintable(QString::number(lostSends)));
    QVERIFY2(mostSends(steps) <= ReplyPolicy::TransferAttempts, qPrintable(QString::number(mostSends(steps))));
    if (code == 9)
        QVERIFY(readBytes(path) == file);
    else
        QVERIFY(m_rig->sim.archiveImage() == file.mid(ArchiveFile::HeaderSize));
}

void tst_TransferFaults::exportAnsweredWithOtherChunksFails()
{
    // A unit that answers every chunk read with the chunk of another memory: no answer
    // is taken, the chunk is asked for a few times, then the export fails; no file.
    QVERIFY(startLinked(*m_rig));
    m_rig->sim.setResponder([](const QByteArray& frame, bool, QByteArray* reply) {
        if (frame.mid(3, 3) != QByteArray::fromHex("B00101"))
            return false;
        QByteArray payload = QByteArray(1, '\0') + frame.mid(6, 6);
        payload[6] = char(quint8(frame[11]) % 6 + 1); // the next memory
        payload += QByteArray(quint8(frame[8]), '\x33');
        *reply = SimUnit::makeFrame(0xB0, 0x01, 0x01, payload);
        return true;
    });
    const QString path = m_dir->filePath(QStringLiteral("export.bin"));
    auto* request = new SystemData(9);
    request->path = path;
    m_rig->systemFunc(request);
    QTRY_VERIFY_WITH_TIMEOUT(valuesOf(m_rig->results, 9).contains(SystemData::ResultFailed), 30000);
    QCOMPARE(valuesOf(m_rig->results, 9), QList<int>() << 0 << -2);
    QCOMPARE(m_rig->framesStarting(ExportRead).size(), ReplyPolicy::TransferAttempts);
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(tst_TransferFaults)
#include "tst_TransferFaults.moc"
