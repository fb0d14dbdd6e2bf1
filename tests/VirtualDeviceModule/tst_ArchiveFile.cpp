/*
 * Checks the archive layout and the two transfer state machines directly, with no unit attached.
 * The archive is a 128-byte header followed by six memories of 8762 bytes, and these are cut into
 * 222 chunks of at most 240 bytes; chunkAt maps a chunk index to its memory, position and length.
 * ArchiveExport starts with start() and is then fed one answer at a time through onReply(). Each
 * answer is built here from a simulated memory image, and onReply either hands back the next read
 * or reports Finished, Mismatch or Failed. ArchiveImport takes a whole file through load() and
 * then yields one write per chunk from next() while hasNext() holds.
 */
#include "CommunicationModule/DeviceFrame.h"
#include "CommunicationModule/RequestData.h"
#include "VirtualDeviceModule/ArchiveFile.h"
#include "VirtualDeviceModule/RegisterTable.h"

#include <QtTest>

#include <memory>

namespace {

// Reads raw bytes, so n sets how much is compared: 6 for the header fields, or 6 plus the length
// to include the chunk data.
QByteArray payloadOf(const RequestData& d, int n)
{
    return QByteArray(reinterpret_cast<const char*>(d.payload), n);
}

// Fills module and function from the register table's address for the id before packing, because
// packRequest writes them into the frame; the buffer is sized for the largest frame.
QByteArray frameOf(RequestData& d)
{
    const RegisterTable::Address a = RegisterTable::address(d.id);
    d.module = a.module;
    d.function = a.function;
    uint8_t buf[DeviceFrame::MaxFrameSize] = {};
    const int n = packRequest(buf, &d);
    return QByteArray(reinterpret_cast<const char*>(buf), n);
}

QByteArray unitMemories()
{
    QByteArray b(ArchiveFile::DataSize, '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = static_cast<char>((i * 31 + i / 8762) & 0xFF);
    return b;
}

// The unit's answer to one chunk read: spare byte, position, length, size, memory, chunk.
QByteArray exportAnswer(const RequestData& read, const QByteArray& memories)
{
    // Echoes the request's own position, length and memory, so the answer is always the chunk
    // asked for; the first read gives position 0, length 240, memory 1.
    const int position = read.u16(0);
    const int length = read.u8(2);
    const int memory = read.u8(5);
    QByteArray p;
    p.append('\0');
    p.append(char(position & 0xFF)).append(char(position >> 8)).append(char(length));
    p.append(char(ArchiveFile::MemorySize & 0xFF)).append(char(ArchiveFile::MemorySize >> 8)).append(char(memory));
    // Memory m starts at (m - 1) * MemorySize in the data, so memory 2, position 240 takes bytes
    // from offset 8762 + 240.
    p.append(memories.mid((memory - 1) * ArchiveFile::MemorySize + position, length));
    return p;
}

// next is set only when onReply hands back a following request, and the caller then owns it.
ArchiveExport::Step feed(ArchiveExport& e, const QByteArray& payload, RequestData** next)
{
    return e.onReply(reinterpret_cast<const uint8_t*>(payload.constData()), payload.size(), next);
}

} // namespace

class tst_ArchiveFile : public QObject
{
    Q_OBJECT
private slots:
    void sizes();
    void chunks_data();
    void chunks();
    void everyChunkCarriesItsOwnMemory();
    void firstExportRead();
    void importChunkFrame();
    void progress_data();
    void progress();
    void exportCollectsAllSixMemories();
    void exportRefusesReplies_data();
    void exportRefusesReplies();
    void importAcceptsOnlyTheArchiveSize_data();
    void importAcceptsOnlyTheArchiveSize();
    void importSendsEveryByteOnce();
    void failureReply();
};

void tst_ArchiveFile::sizes()
{
    // Size is the 128-byte header plus DataSize, which is six memories of 8762 bytes; each memory
    // splits into 36 full 240-byte chunks and one of 122 (36 * 240 = 8640, 8640 + 122 = 8762),
    // giving 6 * 37 = 222 chunks.
    QCOMPARE(ArchiveFile::Size, 52700);
    QCOMPARE(ArchiveFile::DataSize, 52572);
    QCOMPARE(ArchiveFile::HeaderSize, 128);
    QCOMPARE(ArchiveFile::ChunksPerMemory, 37);
    QCOMPARE(ArchiveFile::ChunkCount, 222);
}

void tst_ArchiveFile::chunks_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("memory");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("length");
    // Chunk 36 is the 37th and last of memory 1; 184 = 4 * 37 + 36 ends memory 5 and 221 = 5 * 37
    // + 36 ends memory 6.
    QTest::newRow("first") << 0 << 1 << 0 << 240;
    QTest::newRow("second") << 1 << 1 << 240 << 240;
    QTest::newRow("memory 1 ends with 122 bytes at 8640") << 36 << 1 << 8640 << 122;
    QTest::newRow("memory 2 starts at 0") << 37 << 2 << 0 << 240;
    QTest::newRow("last of memory 5") << 184 << 5 << 8640 << 122;
    QTest::newRow("last of all") << 221 << 6 << 8640 << 122;
}

void tst_ArchiveFile::chunks()
{
    QFETCH(int, index);
    QFETCH(int, memory);
    QFETCH(int, position);
    QFETCH(int, length);
    const ArchiveFile::Chunk c = ArchiveFile::chunkAt(index);
    QCOMPARE(c.memory, memory);
    QCOMPARE(c.position, position);
    QCOMPARE(c.length, length);
}

void tst_ArchiveFile::everyChunkCarriesItsOwnMemory()
{
    int total = 0;
    for (int i = 0; i < ArchiveFile::ChunkCount; ++i) {
        const ArchiveFile::Chunk c = ArchiveFile::chunkAt(i);
        // dataOffset counts from the start of the data, not the file, so the chunks must tile it
        // with no gap or overlap, and the memory number must change exactly at each 8762-byte
        // boundary.
        QCOMPARE(c.dataOffset(), total);
        QCOMPARE(c.memory, total / ArchiveFile::MemorySize + 1);
        total += c.length;
    }
    QCOMPARE(total, 52572);
}

void tst_ArchiveFile::firstExportRead()
{
    ArchiveExport e;
    std::unique_ptr<RequestData> first(e.start());
    QCOMPARE(first->id, 44);
    QCOMPARE(first->kind, 30);
    QCOMPARE(int(first->command), 0xB0);
    // The six payload bytes are position (16 bits, little-endian), length, memory size (0x3A22
    // little-endian is 8762) and memory, here 0, 240, 8762 and 1.
    QCOMPARE(payloadOf(*first, 6), QByteArray::fromHex("0000F03A2201"));
    // The packed frame is six leading bytes, then the six payload bytes, then one trailing byte.
    QCOMPARE(frameOf(*first),
        QByteArray::fromHex("E0A20AB00101"
                            "0000F03A2201"
                            "DF"));
}

void tst_ArchiveFile::importChunkFrame()
{
    const QByteArray memories = unitMemories();
    // Chunk 36 is the short last chunk of memory 1: position 8640 (0x21C0), length 122 (0x7A).
    std::unique_ptr<RequestData> w(ArchiveFile::writeRequest(ArchiveFile::chunkAt(36), memories));
    QCOMPARE(w->kind, 31);
    QCOMPARE(int(w->command), 0xB7);
    QCOMPARE(payloadOf(*w, 6), QByteArray::fromHex("C0217A3A2201"));
    QCOMPARE(payloadOf(*w, 6 + 122).mid(6), memories.mid(8640, 122));
    // The frame adds 7 bytes on top of the 6 field bytes and the data.
    QCOMPARE(frameOf(*w).size(), 122 + 6 + 7);

    // Chunk 40 is the fourth chunk of memory 2, so its position is 3 * 240 = 720 (0x02D0); a full
    // 240-byte chunk makes a 253-byte frame whose third byte is 240 + 10 = 0xFA.
    std::unique_ptr<RequestData> full(ArchiveFile::writeRequest(ArchiveFile::chunkAt(40), memories));
    const QByteArray frame = frameOf(*full);
    QCOMPARE(frame.size(), 253);
    QCOMPARE(uint8_t(frame[2]), uint8_t(0xFA));
    QCOMPARE(frame.mid(6, 6), QByteArray::fromHex("D002F03A2202"));
    QCOMPARE(int(full->u8(5)), 2);
    QCOMPARE(int(full->u16(0)), 720);
}

void tst_ArchiveFile::progress_data()
{
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("percent");
    // Percent truncates: 240 * 100 / 52572 is about 0.46 and 526 * 100 / 52572 is just over 1;
    // negative done values pass through unchanged as the finished and failed markers.
    QTest::newRow("half") << 26286 << 52572 << 50;
    QTest::newRow("first chunk truncates to 0") << 240 << 52572 << 0;
    QTest::newRow("just under one percent") << 525 << 52572 << 0;
    QTest::newRow("one percent") << 526 << 52572 << 1;
    QTest::newRow("all") << 52572 << 52572 << 100;
    QTest::newRow("finished") << -1 << -1 << -1;
    QTest::newRow("failed") << -2 << -2 << -2;
}

void tst_ArchiveFile::progress()
{
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(int, percent);
    QCOMPARE(ArchiveFile::progressPercent(done, total), percent);
}

void tst_ArchiveFile::exportCollectsAllSixMemories()
{
    const QByteArray memories = unitMemories();
    ArchiveExport e;
    std::unique_ptr<RequestData> request(e.start());
    // reads counts start() as the first read, and the bound inside the loop stops an export that
    // never finishes from looping forever.
    int reads = 1;
    int lastDone = 0;
    for (;;) {
        QCOMPARE(request->id, 44);
        RequestData* next = nullptr;
        const ArchiveExport::Step step = feed(e, exportAnswer(*request, memories), &next);
        if (step == ArchiveExport::Step::Finished) {
            QVERIFY(!next);
            break;
        }
        QCOMPARE(step, ArchiveExport::Step::Next);
        // done() must grow with every chunk taken.
        QVERIFY(e.done() > lastDone);
        lastDone = e.done();
        request.reset(next);
        ++reads;
        QVERIFY(reads <= ArchiveFile::ChunkCount);
    }
    QCOMPARE(reads, 222);
    QCOMPARE(e.image().size(), 52700);
    // The header part of the image stays zero; only the data after it is filled from the replies.
    QCOMPARE(e.image().left(128), QByteArray(128, '\0'));
    QCOMPARE(e.image().mid(128), memories);
}

void tst_ArchiveFile::exportRefusesReplies_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("step");
    const QByteArray chunk(240, '\x11');
    const int mismatch = int(ArchiveExport::Step::Mismatch);
    // Only the chunk asked for (memory 1, position 0, 240 bytes) is taken.
    QTest::newRow("memory 0") << QByteArray::fromHex("000000F03A2200") + chunk << mismatch;
    // The reply bytes are the spare byte followed by the six fields; memory 7 lies past the six
    // memories.
    QTest::newRow("memory 7") << QByteArray::fromHex("000000F03A2207") + chunk << mismatch;
    QTest::newRow("the same position of memory 2") << QByteArray::fromHex("000000F03A2202") + chunk << mismatch;
    // 0x00F0 little-endian is position 240, the second chunk, which has not been asked for yet.
    QTest::newRow("the next chunk of memory 1") << QByteArray::fromHex("00F000F03A2201") + chunk << mismatch;
    // Position 0x22C0 is 8896, past the end of the 8762-byte memory.
    QTest::newRow("chunk past the memory end") << QByteArray::fromHex("00C022F03A2201") + chunk << mismatch;
    // Length 0x78 is 120 rather than the 240 asked for.
    QTest::newRow("another length") << QByteArray::fromHex("000000783A2201") + chunk.left(120) << mismatch;
    QTest::newRow("reply shorter than its length byte")
        << QByteArray::fromHex("000000F03A2201") + chunk.left(239) << mismatch;
    QTest::newRow("zero length") << QByteArray::fromHex("000000003A2201") << mismatch;
    // With the memory byte missing the reply cannot be read at all, which gives Failed rather than
    // Mismatch.
    QTest::newRow("reply without the fields")
        << QByteArray::fromHex("000000F03A22") << int(ArchiveExport::Step::Failed);
    QTest::newRow("good first chunk") << QByteArray::fromHex("000000F03A2201") + chunk
                                      << int(ArchiveExport::Step::Next);
}

void tst_ArchiveFile::exportRefusesReplies()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, step);
    ArchiveExport e;
    // start() hands the first read to the caller; only the state it leaves in the export matters
    // here.
    delete e.start();
    RequestData* next = nullptr;
    QCOMPARE(int(feed(e, payload, &next)), step);
    std::unique_ptr<RequestData> owner(next);
    // A refused reply leaves no next request, no byte in the image and done() at zero.
    if (step != int(ArchiveExport::Step::Next)) {
        QVERIFY(!next);
        QCOMPARE(e.image(), QByteArray(52700, '\0'));
        QCOMPARE(e.done(), 0);
    } else {
        // Taking the first chunk moves on to position 240 (bytes F0 00) of memory 1.
        QCOMPARE(payloadOf(*next, 6), QByteArray::fromHex("F000F03A2201"));
        QCOMPARE(e.image().mid(128, 240), QByteArray(240, '\x11'));
    }
    if (step == int(ArchiveExport::Step::Mismatch)) {
        // The chunk asked for is still awaited and still taken.
        std::unique_ptr<RequestData> again(e.currentRequest());
        QCOMPARE(payloadOf(*again, 6), QByteArray::fromHex("0000F03A2201"));
        RequestData* following = nullptr;
        QCOMPARE(feed(e, QByteArray::fromHex("000000F03A2201") + QByteArray(240, '\x22'), &following),
            ArchiveExport::Step::Next);
        delete following;
        QCOMPARE(e.image().mid(128, 240), QByteArray(240, '\x22'));
        QCOMPARE(e.done(), 240);
    }
}

void tst_ArchiveFile::importAcceptsOnlyTheArchiveSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("header only") << 128 << false;
    QTest::newRow("one byte short") << 52699 << false;
    QTest::newRow("one byte long") << 52701 << false;
    QTest::newRow("exact") << 52700 << true;
}

void tst_ArchiveFile::importAcceptsOnlyTheArchiveSize()
{
    QFETCH(int, size);
    QFETCH(bool, accepted);
    ArchiveImport i;
    // load must accept exactly Size bytes, and next() must then return nothing for a refused file.
    QCOMPARE(i.load(QByteArray(size, '\x22')) == ArchiveImport::Error::None, accepted);
    std::unique_ptr<RequestData> first(i.next());
    QCOMPARE(first != nullptr, accepted);
}

void tst_ArchiveFile::importSendsEveryByteOnce()
{
    // The header bytes are not sent; rebuilt covers only the data.
    QByteArray file(128, '\x7F');
    const QByteArray memories = unitMemories();
    file.append(memories);
    ArchiveImport imp;
    QCOMPARE(imp.load(file), ArchiveImport::Error::None);
    QByteArray rebuilt(ArchiveFile::DataSize, '\0');
    int count = 0;
    while (imp.hasNext()) {
        std::unique_ptr<RequestData> w(imp.next());
        QVERIFY(w);
        const int position = w->u16(0);
        const int length = w->u8(2);
        const int memory = w->u8(5);
        // Every write carries the memory size 8762 in the 16-bit field at offset 3.
        QCOMPARE(int(w->u16(3)), 8762);
        QVERIFY(memory >= 1 && memory <= 6);
        QVERIFY(position + length <= 8762);
        rebuilt.replace((memory - 1) * 8762 + position, length, payloadOf(*w, 6 + length).mid(6));
        // done() is the data offset just past the chunk sent, so chunks go out in order, memory by
        // memory.
        QCOMPARE(imp.done(), (memory - 1) * 8762 + position + length);
        ++count;
    }
    QCOMPARE(count, 222);
    QCOMPARE(rebuilt, memories);
    // After the last chunk next() returns null instead of starting over.
    QVERIFY(!imp.next());
}

void tst_ArchiveFile::failureReply()
{
    const QByteArray fail = QByteArray::fromHex("EE55");
    const QByteArray good = QByteArray::fromHex("0055");
    QVERIFY(ArchiveFile::isFailureReply(reinterpret_cast<const uint8_t*>(fail.constData()), 2));
    QVERIFY(!ArchiveFile::isFailureReply(reinterpret_cast<const uint8_t*>(good.constData()), 2));
    // A length of 1 hides the second byte, so the same bytes are then not taken as a failure
    // reply.
    QVERIFY(!ArchiveFile::isFailureReply(reinterpret_cast<const uint8_t*>(fail.constData()), 1));
}

QTEST_APPLESS_MAIN(tst_ArchiveFile)
#include "tst_ArchiveFile.moc"
