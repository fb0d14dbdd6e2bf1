/*
 * Checks, for each page class, that the record a page gives back can be worked out without
 * building it: InputPage::newPageRecord for the microphone, echo and reverb blocks, and
 * OutputPage::newPageRecord with OutputPage::readBack for the three output pages. Each row carries
 * a factory for the real page, the block it answers for, the output channel (0 for an input page)
 * and whether a record was shown in Sing, in Disco or not at all. For a shown record the page gets
 * the encoded record and the delay memories the window would keep, and its read record is compared
 * as hex with what readBack gives. cleanup turns Disco mode off after each row.
 */
#include "MainWindowTestSupport.h"
#include "OutputPageTestSupport.h"

#include "UI/InputPage.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/OutputPageRecord.h"
#include "UI/Model/PageRecordTransfer.h"
#include "UI/OutputPage.h"
#include "UI/WidgetCenter.h"
#include "UI/WidgetEffect.h"
#include "UI/WidgetMic.h"
#include "UI/WidgetSub.h"
#include "UI/WidgetSurround.h"

#include <QTest>

#include <array>
#include <functional>
#include <memory>

// A page not built yet answers for its record by its class's own rules. Each row builds
// the real page, shows it what the window would keep for it, and compares what the page
// gives back with what the rules say it would.
class tst_PageRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void rulesAnswerAsThePage_data();
    void rulesAnswerAsThePage();
};

using PageMaker = std::function<Page*()>;
// Registers the factory type so that it can travel in a data column.
Q_DECLARE_METATYPE(PageMaker)

namespace {

// A record shown in one bank: both banks differ, filters, Q indexes and mutes set.
OutputRecord::Record shownRecord(int channel)
{
    // Starts from the page's own new record, so fields left alone keep their defaults.
    OutputRecord::Record r = OutputPage::newPageRecord(channel);
    // Only the surround uses the second delay.
    r.delay = { 91, int16_t(channel == OutputPage::SurroundChannel ? 123 : 0) };
    r.mute = { 1, 0 };
    r.sing = OutputPageTest::sampleBank(channel);
    r.disco = OutputPageTest::sampleBank(channel + 4);
    r.disco.peqPass = 1;
    if (channel == OutputPage::SubChannel) {
        // The subwoofer's banks zero levels 2 and 3 and phase 2 and get their own filters and Q
        // indexes; the other outputs set only the first two filter words.
        for (OutputRecord::Half* h : { &r.sing, &r.disco }) {
            h->level[2] = h->level[3] = 0;
            h->phase[2] = 0;
        }
        r.sing.filter = { 10, 0, 90, 0 };
        r.sing.qIndex = { 3, 4 };
        r.disco.filter = { 20, 3, 70, 4 };
        r.disco.qIndex = { 11, 12 };
    } else {
        r.sing.filter = { 12, 1, 0, 0 };
        r.disco.filter = { 30, 0, 0, 0 };
    }
    return r;
}

QByteArray bytesOf(const OutputRecord::Bytes& b)
{
    // A raw copy of the record bytes, so that QCompare can print a mismatch as hex.
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

} // namespace

void tst_PageRules::initTestCase()
{
    MainWindowTest::loadStartupState();
}

void tst_PageRules::cleanup()
{
    // Reset after every row, because the rows shown in Disco set the global mode.
    g_isDiscoMode = false;
}

void tst_PageRules::rulesAnswerAsThePage_data()
{
    QTest::addColumn<PageMaker>("make");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("channel"); // 0: an input page
    QTest::addColumn<int>("shown"); // -1 none, 0 a record in Sing, 1 in Disco

    const PageMaker mic = [] { return new WidgetMic(nullptr); };
    const PageMaker effect = [] { return new WidgetEffect(nullptr); };
    const PageMaker surround = [] { return new WidgetSurround(nullptr); };
    const PageMaker centre = [] { return new WidgetCenter(nullptr); };
    const PageMaker sub = [] { return new WidgetSub(nullptr); };
    using namespace PageRecordTransfer;
    QTest::newRow("microphone new") << mic << int(MicBlock) << 0 << -1;
    QTest::newRow("echo new") << effect << int(EchoBlock) << 0 << -1;
    QTest::newRow("reverb new") << effect << int(ReverbBlock) << 0 << -1;
    const struct
    {
        const char* name;
        PageMaker make;
        int block;
        int channel;
    } outputs[] = { { "surround", surround, SurroundBlock, OutputPage::SurroundChannel },
        { "centre", centre, CenterBlock, OutputPage::CenterChannel },
        { "sub", sub, SubBlock, OutputPage::SubChannel } };
    for (const auto& o : outputs) {
        QTest::addRow("%s new", o.name) << o.make << o.block << o.channel << -1;
        QTest::addRow("%s shown in Sing", o.name) << o.make << o.block << o.channel << 0;
        QTest::addRow("%s shown in Disco", o.name) << o.make << o.block << o.channel << 1;
    }
}

void tst_PageRules::rulesAnswerAsThePage()
{
    QFETCH(PageMaker, make);
    QFETCH(int, block);
    QFETCH(int, channel);
    QFETCH(int, shown);

    std::unique_ptr<Page> page(make());
    QVERIFY(page->recordBlocks().contains(block));
    // The buffer has the output record's size for every row; input pages are compared only over
    // the length of their rule.
    QByteArray given(OutputRecord::Size, '\0');
    // A page fresh from its constructor must already give a record for its block.
    QVERIFY(page->readRecord(block, reinterpret_cast<uint8_t*>(given.data()), given.size()));

    if (channel == 0) {
        const QByteArray rule = InputPage::newPageRecord(block);
        QVERIFY(!rule.isEmpty());
        QCOMPARE(given.left(rule.size()).toHex(), rule.toHex());
        return;
    }

    // Rows with shown -1 compare the fresh page with the new record, the Sing bank, a zero pass
    // and zero delays.
    OutputRecord::Record record = OutputPage::newPageRecord(channel);
    bool disco = false;
    std::array<int16_t, 2> pass {};
    std::array<int, 2> delay {};
    if (shown >= 0) {
        disco = shown == 1;
        record = shownRecord(channel);
        // The global mode decides which bank the page takes from the record, so it is set before
        // applyRecord.
        g_isDiscoMode = disco;
        const OutputRecord::Bytes bytes = OutputRecord::encode(record);
        QVERIFY(page->applyRecord(block, bytes.data(), int(bytes.size())));
        auto* output = static_cast<OutputPage*>(page.get());
        // Both delays are set on the page itself so that they match the delay passed to readBack.
        for (int o = 0; o < 2; ++o) {
            delay[size_t(o)] = record.delay[size_t(o)];
            output->setDelayMemory(o, delay[size_t(o)]);
        }
        // Only the shown bank's pass flag is passed on; the other slot stays 0.
        pass[disco ? 1 : 0] = record.half(disco).peqPass;
        QVERIFY(page->readRecord(block, reinterpret_cast<uint8_t*>(given.data()), given.size()));
    }
    // readBack gets the same channel, record, bank, pass and delays the page was given.
    const QByteArray rule = bytesOf(OutputPage::readBack(channel, record, disco, pass, delay));
    QCOMPARE(given.toHex(), rule.toHex());
}

QTEST_MAIN(tst_PageRules)
#include "tst_PageRules.moc"
