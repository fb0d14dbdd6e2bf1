/*
 * Drives a freshly built DR43_MainWindow in each test, with a FakePages object bound to it that
 * logs the window's calls to its pages by kind and block and holds the records those pages give
 * and take. init connects evt_dataChanged so every request the window emits is copied into m_sent
 * and deleted, then clears the fake's log. Each test therefore sees only what its own clicks and
 * slot calls cause. Tests press the mode buttons or call the window's slots directly, then check
 * the captured writes, button enable states, the g_isManualMode and g_isDiscoMode globals and the
 * fake's log. g_isDiscoMode is shared by every test, so init and cleanup both reset it.
 */
#include "FakePages.h"

#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PageRecordTransfer.h"
#include "UI/Model/PageRecords.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

// Work mode and bank buttons with what they write, the output pages' banks, the work
// area's equaliser buttons and the delays the pages share.
class tst_MainWindowWorkMode : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void workModeSwitches_data();
    void workModeSwitches();
    void autoCancelsBankLock();
    void bankLockEndsAfterTwoSeconds();
    void unitBankInAutoKeepsBothLocked();
    void musicRecordWorkModeSendsNothing();
    void eqPassIds_data();
    void eqPassIds();
    void bankSwitchStoresLeftBankAndShowsNew();
    void leavingOutputPageStoresCurrentBank();
    void eqPassFollowsPageEditor();
    void eqPassWithoutEqualiserPageStaysOff();
    void eqResetResetsPageBands();
    void delaysReachPages();
    void soundFieldFollowsWithoutSending();
    void volumeLimitMarksLevel();

private:
    // One captured request reduced to its id and the first 16-bit word of its payload.
    struct Write
    {
        int id;
        int value;
    };
    // Keeps m_sent's order; any payload beyond the first word is not compared.
    QList<Write> writes() const;
    void pressDisco();
    // Indexes 0 to 3 are Manual, Auto, Sing and Disco, 4 is the equaliser reset and 5 the
    // equaliser pass, as the tests below use them.
    PushButtonSwitch* button(int index) const { return m_window->modeButton(index); }

    std::unique_ptr<DR43_MainWindow> m_window;
    std::unique_ptr<FakePages> m_fakes;
    // Copies of every emitted request in emission order; the originals are deleted as they arrive.
    QList<RequestData> m_sent;
};

void tst_MainWindowWorkMode::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
}

void tst_MainWindowWorkMode::init()
{
    // Cleared before construction so a Disco setting left by an earlier test cannot reach the new
    // window.
    g_isDiscoMode = false;
    m_window = std::make_unique<DR43_MainWindow>();
    m_fakes = std::make_unique<FakePages>(m_window.get());
    m_sent.clear();
    // The receiver gets each request to dispose of, so the lambda keeps a copy and deletes the
    // original; it is connected after construction, so anything emitted while the window was built
    // is not captured.
    connect(m_window.get(), &DR43_MainWindow::evt_dataChanged, this, [this](RequestData* d) {
        m_sent << *d;
        delete d;
    });
    // Construction already talks to the pages, for example by pressing Manual; clearing the log
    // here keeps that out of every blocksOf check.
    m_fakes->calls.clear();
}

void tst_MainWindowWorkMode::cleanup()
{
    m_window.reset();
    m_fakes.reset();
    g_isDiscoMode = false;
}

QList<tst_MainWindowWorkMode::Write> tst_MainWindowWorkMode::writes() const
{
    QList<Write> out;
    for (const RequestData& d : m_sent)
        out << Write { d.id, d.i16(0) };
    return out;
}

void tst_MainWindowWorkMode::pressDisco()
{
    button(3)->click();
}

// Start: Manual and Sing (construction presses Manual). Enable states listed as
// Manual, Auto, Sing, Disco buttons, then the Sing and Disco captions.
void tst_MainWindowWorkMode::workModeSwitches_data()
{
    QTest::addColumn<QList<int>>("presses"); // button indexes, in order
    QTest::addColumn<QList<int>>("expected"); // id, value pairs written
    QTest::addColumn<QList<int>>("enabled"); // Manual, Auto, Sing, Disco, captions Sing, Disco
    // Expected g_isManualMode and g_isDiscoMode once all presses are done.
    QTest::addColumn<int>("manual");
    QTest::addColumn<int>("disco");
    // Pressing Disco (3) writes id 1 with 1; Manual, Sing and Disco end disabled, Auto stays free
    // and both captions stay lit.
    QTest::newRow("Disco from Sing writes 1=1, both banks locked")
        << QList<int> { 3 } << QList<int> { 1, 1 } << QList<int> { 0, 1, 0, 0, 1, 1 } << 1 << 1;
    QTest::newRow("Auto writes 0=0, banks and captions greyed")
        << QList<int> { 1 } << QList<int> { 0, 0 } << QList<int> { 1, 0, 0, 0, 0, 0 } << 0 << 0;
    // Auto writes 0=0, then Manual writes 0=1; Disco, the bank not in use, is free again while
    // Sing, the current bank, stays locked.
    QTest::newRow("Manual again writes 0=1, the off bank free")
        << QList<int> { 1, 0 } << QList<int> { 0, 0, 0, 1 } << QList<int> { 0, 1, 0, 1, 1, 1 } << 1 << 0;
    // Disco starts the bank lock, then Auto writes 0=0 and greys every bank button and caption;
    // g_isDiscoMode stays 1 because Auto does not change the bank.
    QTest::newRow("Auto within the lock after Disco")
        << QList<int> { 3, 1 } << QList<int> { 1, 1, 0, 0 } << QList<int> { 1, 0, 0, 0, 0, 0 } << 0 << 1;
    // After Disco and Auto, Manual re-enables Sing, now the bank not in use, and keeps Disco, the
    // current one, locked.
    QTest::newRow("Manual after Disco and Auto frees Sing")
        << QList<int> { 3, 1, 0 } << QList<int> { 1, 1, 0, 0, 0, 1 } << QList<int> { 0, 1, 1, 0, 1, 1 } << 1 << 1;
}

// Clicks each row's presses in order on a window fresh from init, then compares writes, enable
// states and globals; when a row presses Manual or Auto, pages 3 to 6 must also have last received
// an enable call equal to the Manual flag, 1 enabled and 0 greyed.
void tst_MainWindowWorkMode::workModeSwitches()
{
    QFETCH(QList<int>, presses);
    QFETCH(QList<int>, expected);
    QFETCH(QList<int>, enabled);
    QFETCH(int, manual);
    QFETCH(int, disco);
    // Construction left Manual on and locked, Sing on and locked, Disco free.
    QCOMPARE(button(0)->getValue(), 1);
    QVERIFY(!button(0)->isEnabled());
    QVERIFY(!button(2)->isEnabled());
    QVERIFY(button(3)->isEnabled());
    for (int index : presses)
        button(index)->click();
    const QList<Write> w = writes();
    // expected is a flat list of id, value pairs, so it holds twice as many numbers as there are
    // writes; checking this first keeps the loop below inside both lists.
    QCOMPARE(w.size() * 2, expected.size());
    for (int i = 0; i < w.size(); ++i) {
        QCOMPARE(w[i].id, expected[2 * i]);
        QCOMPARE(w[i].value, expected[2 * i + 1]);
        // Every work mode write goes out as kind 5 with the Write command.
        QCOMPARE(m_sent[i].kind, 5);
        QCOMPARE(m_sent[i].command, RequestData::Write);
    }
    for (int i = 0; i < 4; ++i)
        QCOMPARE(int(button(i)->isEnabled()), enabled[i]);
    QCOMPARE(int(m_window->modeLabels().at(2)->isEnabled()), enabled[4]);
    QCOMPARE(int(m_window->modeLabels().at(3)->isEnabled()), enabled[5]);
    QCOMPARE(int(g_isManualMode), manual);
    QCOMPARE(int(g_isDiscoMode), disco);
    // The pages follow the mode: enabled in Manual, greyed in Auto.
    if (presses.contains(0) || presses.contains(1))
        for (int page : { 3, 4, 5, 6 })
            QCOMPARE(m_fakes->blocksOf(QStringLiteral("enable"), page).last(), manual);
}

// Pressing Auto during the Disco bank lock stops the lock timer, so the bank buttons are not freed
// when the lock would have run out.
void tst_MainWindowWorkMode::autoCancelsBankLock()
{
    pressDisco();
    QVERIFY(m_window->bankLockTimer()->isActive());
    button(1)->click(); // Auto
    QVERIFY(!m_window->bankLockTimer()->isActive());
    // Well past the lock, Sing stays locked in Auto: a click there sends nothing.
    QTest::qWait(DR43_MainWindow::BankLockMs + 500);
    QVERIFY(!button(2)->isEnabled());
    QVERIFY(!button(3)->isEnabled());
    m_sent.clear();
    button(2)->click();
    QVERIFY(m_sent.isEmpty());
}

// Once the lock timer runs out (the 10 s limit leaves a wide margin), Sing is freed while Disco,
// now the current bank, stays on and locked; clicking Sing then writes id 1 with 0 and clears
// g_isDiscoMode.
void tst_MainWindowWorkMode::bankLockEndsAfterTwoSeconds()
{
    pressDisco();
    QVERIFY(!button(2)->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(button(2)->isEnabled(), 10000);
    QVERIFY(!button(3)->isEnabled());
    QCOMPARE(button(3)->getValue(), 1);
    button(2)->click();
    QCOMPARE(writes().last().id, 1);
    QCOMPARE(writes().last().value, 0);
    QVERIFY(!g_isDiscoMode);
}

// Work mode and bank arriving through on_work_mode and on_work_Select: mode 0 is Auto and bank 1
// is Disco, so both bank buttons stay locked; mode 1 then frees only Sing, the bank not in use.
void tst_MainWindowWorkMode::unitBankInAutoKeepsBothLocked()
{
    m_window->on_work_mode(0);
    m_window->on_work_Select(1);
    QVERIFY(g_isDiscoMode);
    QCOMPARE(button(3)->getValue(), 1);
    QCOMPARE(button(2)->getValue(), 0);
    QVERIFY(!button(2)->isEnabled());
    QVERIFY(!button(3)->isEnabled());
    m_window->on_work_mode(1);
    QVERIFY(button(2)->isEnabled());
    QVERIFY(!button(3)->isEnabled());
    m_window->on_work_Select(7); // no bank
    QVERIFY(g_isDiscoMode);
}

// Values arriving through these slots are shown but never written back. Each on_work_mode call
// also sets the four pages, so the calls 0, 1 and 5 give each page the enable calls 0, 1, 1, and
// g_isManualMode is still 1 after mode 5.
void tst_MainWindowWorkMode::musicRecordWorkModeSendsNothing()
{
    m_window->on_work_mode(0);
    m_window->on_work_mode(1);
    m_window->on_work_Select(1);
    m_window->on_work_mode(5);
    QVERIFY(m_sent.isEmpty());
    QCOMPARE(int(g_isManualMode), 1);
    for (int page : { 3, 4, 5, 6 })
        QCOMPARE(m_fakes->blocksOf(QStringLiteral("enable"), page), (QList<int> { 0, 1, 1 }));
}

// Maps the num given to on_EQPass and the bank to the written id; each Disco id lies 54 above its
// Sing id, for example 192 and 246, and -1 marks a num for which nothing may be sent.
void tst_MainWindowWorkMode::eqPassIds_data()
{
    QTest::addColumn<int>("num");
    QTest::addColumn<bool>("disco");
    QTest::addColumn<int>("id");
    QTest::newRow("main output Sing 192") << 4 << false << 192;
    QTest::newRow("main output Disco 246") << 4 << true << 246;
    QTest::newRow("surround Sing 524") << 5 << false << 524;
    QTest::newRow("surround Disco 578") << 5 << true << 578;
    QTest::newRow("centre Sing 302") << 6 << false << 302;
    QTest::newRow("centre Disco 356") << 6 << true << 356;
    QTest::newRow("subwoofer Sing 412") << 7 << false << 412;
    QTest::newRow("subwoofer Disco 466") << 7 << true << 466;
    QTest::newRow("music sends nothing") << 1 << false << -1;
    QTest::newRow("8 sends nothing") << 8 << true << -1;
}

void tst_MainWindowWorkMode::eqPassIds()
{
    QFETCH(int, num);
    QFETCH(bool, disco);
    QFETCH(int, id);
    // The bank is taken from g_isDiscoMode when the pass is written, so it is set before the call.
    g_isDiscoMode = disco;
    m_window->on_EQPass(num, 1);
    if (id < 0) {
        QVERIFY(m_sent.isEmpty());
        return;
    }
    QCOMPARE(m_sent.size(), 1);
    QCOMPARE(m_sent[0].id, id);
    QCOMPARE(m_sent[0].kind, 5);
    QCOMPARE(m_sent[0].i16(0), int16_t(1));
}

namespace {

// Gives each block a different record; seed 3, for example, starts 3, 10, 17.
QByteArray pattern(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return b;
}

} // namespace

// Pressing Disco leaves the Sing bank: for each output page the window reads its record, stores
// the Sing part into g_pageRecords and applies the stored record back to the page.
void tst_MainWindowWorkMode::bankSwitchStoresLeftBankAndShowsNew()
{
    using namespace PageRecordTransfer;
    const QList<int> outputs { MainOutBlock, SurroundBlock, CenterBlock, SubBlock };
    // Zeroed so that bytes bankCopy does not touch are 0 in both the store and the expected copy.
    std::memset(g_pageRecords.bytes, 0, sizeof g_pageRecords.bytes);
    for (int block : outputs)
        m_fakes->records.insert(block, pattern(244, block));
    pressDisco();
    // Read and shown in the order main output, surround, centre, subwoofer.
    QCOMPARE(m_fakes->blocksOf(QStringLiteral("read")), outputs);
    QCOMPARE(m_fakes->blocksOf(QStringLiteral("apply")), outputs);
    for (int block : outputs) {
        Slot slot;
        // slotOf gives the block's offset in the store, and outputOf gives the output kind that
        // bankCopy needs.
        slotOf(block, &slot);
        PageRecords::Output output;
        outputOf(block, &output);
        // The expected slot is bankCopy of the page's pattern onto zeros, the same start the store
        // had.
        QByteArray expected(244, '\0');
        PageRecords::bankCopy(output, PageRecords::Bank::Sing,
            reinterpret_cast<const uint8_t*>(pattern(244, block).constData()),
            reinterpret_cast<uint8_t*>(expected.data()));
        const QByteArray stored(reinterpret_cast<const char*>(g_pageRecords.bytes + slot.offset), 244);
        QCOMPARE(stored, expected);
        // The page now shows the stored record.
        QCOMPARE(m_fakes->records.value(block), stored);
    }
    // After the bank switch, the main output, centre, surround and subwoofer pages.
    QCOMPARE(m_fakes->blocksOf(QStringLiteral("focus")), (QList<int> { 0, 0, 0, 0 }));
    // Focus calls carry the page in b; their order 3, 5, 4, 6 differs from the order in which the
    // blocks were read.
    QStringList focusOrder;
    for (const FakePages::Call& c : m_fakes->calls)
        if (c.what == QStringLiteral("focus"))
            focusOrder << QString::number(c.b);
    QCOMPARE(focusOrder, (QStringList { "3", "5", "4", "6" }));
}

// With Disco set, leaving the main output page stores its record into the main output slot. Of the
// 244 bytes, 0 to 7 and 136 to 229 are copied, and 24 to 31 take the page's byte 128 further on
// (stored[24] = fresh[152]). The rest keep the 0xEE fill, and the centre slot is untouched.
void tst_MainWindowWorkMode::leavingOutputPageStoresCurrentBank()
{
    using namespace PageRecordTransfer;
    g_isDiscoMode = true;
    std::memset(g_pageRecords.bytes, 0xEE, sizeof g_pageRecords.bytes);
    const QByteArray fresh = pattern(244, 3);
    m_fakes->records.insert(MainOutBlock, fresh);
    m_window->pageButtons().at(3)->click(); // main output
    m_window->pageButtons().at(0)->click(); // music: the main output page is left
    const uint8_t* stored = g_pageRecords.bytes + PageRecords::MainOutOffset;
    for (int i = 0; i < 244; ++i) {
        const bool copied = i <= 7 || (i >= 136 && i <= 229);
        const bool shared = i >= 24 && i <= 31;
        const uint8_t want = copied ? uint8_t(fresh[i]) : shared ? uint8_t(fresh[i + 128]) : uint8_t(0xEE);
        QCOMPARE(int(stored[i]), int(want));
    }
    QCOMPARE(int(g_pageRecords.bytes[PageRecords::CenterOffset]), 0xEE);
}

// A band editor for page 3 has its evt_EQPass routed to on_EQPass. Opening the page makes button 5
// mirror the editor's pass switch, and clicking it flips that switch; the write goes out as 192,
// the Sing id eqPassIds expects for num 4. With Disco set, the next click switches off and writes
// 246.
void tst_MainWindowWorkMode::eqPassFollowsPageEditor()
{
    Page* page = m_fakes->fakePage(3);
    auto* editor = new WidgetCurveConfig(1, 4, 31, page);
    m_fakes->editors[3] = editor;
    connect(editor, &WidgetCurveConfig::evt_EQPass, m_window.get(), &DR43_MainWindow::on_EQPass);
    m_window->pageButtons().at(3)->click();
    QCOMPARE(m_window->currentWidget(), page);
    QCOMPARE(button(5)->getValue(), 0);

    button(5)->click();
    QCOMPARE(editor->passSwitch()->getValue(), 1);
    QCOMPARE(button(5)->getValue(), 1);
    QCOMPARE(m_sent.size(), 1);
    QCOMPARE(m_sent[0].id, 192);
    QCOMPARE(m_sent[0].i16(0), int16_t(1));

    g_isDiscoMode = true;
    button(5)->click();
    QCOMPARE(button(5)->getValue(), 0);
    QCOMPARE(m_sent.size(), 2);
    QCOMPARE(m_sent[1].id, 246);
    QCOMPARE(m_sent[1].i16(0), int16_t(0));
}

// The pass button holds only while an editor is on show; otherwise it falls back to 0 and nothing
// is written.
void tst_MainWindowWorkMode::eqPassWithoutEqualiserPageStaysOff()
{
    // The page on show has no band editor, then a channel's area is on show.
    m_window->pageButtons().at(1)->click();
    button(5)->click();
    QCOMPARE(button(5)->getValue(), 0);
    m_window->on_channelChecked(2);
    button(5)->click();
    QCOMPARE(button(5)->getValue(), 0);
    QVERIFY(m_sent.isEmpty());
}

// Button 4 resets the bands of the editor on show: the gain of band 2 on curve 1, set to 6 in the
// shared CurveDataManager, goes back to 0. The editor's reset button ends disabled and button 4
// falls back to 0.
void tst_MainWindowWorkMode::eqResetResetsPageBands()
{
    Page* page = m_fakes->fakePage(0);
    auto* editor = new WidgetCurveConfig(1, 1, 31, page);
    m_fakes->editors[0] = editor;
    // Opening page 1 and then page 0 leaves page 0, with its editor registered, as the window's
    // current widget.
    m_window->pageButtons().at(1)->click();
    m_window->pageButtons().at(0)->click();
    QCOMPARE(m_window->currentWidget(), page);
    CurveDataManager* curves = CurveDataManager::getInstance();
    EQPointParam p = *curves->getEQParam(1, 2);
    p.gain = 6.0f;
    curves->setEQParam(1, 2, p);
    button(4)->click();
    QCOMPARE(curves->getEQParam(1, 2)->gain, 0.0f);
    QVERIFY(!editor->resetButton()->isEnabled()); // the reset ran
    QCOMPARE(button(4)->getValue(), 0);
    // Offline the reset shows but sends nothing.
    QVERIFY(m_sent.isEmpty());
}

// Nums 4, 5, 6, 7, 8 and 16 reach the pages as delay calls, while 9 and 0 are dropped; the last
// call's 116 (100 + 16) shows that neither 9 nor 0 left a call after it.
void tst_MainWindowWorkMode::delaysReachPages()
{
    for (int num : { 4, 5, 6, 7, 8, 16, 9, 0 })
        m_window->on_Change_Delay(num, 100 + num);
    QCOMPARE(m_fakes->blocksOf(QStringLiteral("delay")), (QList<int> { 4, 5, 6, 7, 8, 16 }));
    QCOMPARE(m_fakes->calls.last().b, 116);
}

// While on_Sound_Delay updates page 7, the window holds back what that page emits, so the page
// gets a=6, b=125 and nothing is sent. Num 3 reaches no page, so only one sound call exists.
void tst_MainWindowWorkMode::soundFieldFollowsWithoutSending()
{
    Page* sound = m_fakes->fakePage(7);
    connect(sound, &Widget::evt_dataChanged, m_window.get(), &DR43_MainWindow::relayDataChanged);
    m_window->on_Sound_Delay(6, 125);
    QCOMPARE(m_fakes->calls.last().what, QStringLiteral("sound"));
    QCOMPARE(m_fakes->calls.last().a, 6);
    QCOMPARE(m_fakes->calls.last().b, 125); // 12.5 ms
    QVERIFY(m_sent.isEmpty());
    m_window->on_Sound_Delay(3, 50);
    QCOMPARE(m_fakes->blocksOf(QStringLiteral("sound")).size(), 1);
    // Outside the call the page's writes go out again.
    emit sound->evt_dataChanged(RequestData::write(5, 288));
    QCOMPARE(m_sent.size(), 1);
}

// With music at 70 and echo at 30, a music limit equal to the level re-shows and marks it (one
// mark, 0), an equal echo limit does nothing, and a higher limit is only kept. A later
// on_top_music(90) is written as 80, the current limit, under id 632.
void tst_MainWindowWorkMode::volumeLimitMarksLevel()
{
    m_fakes->putFakePage(8);
    m_window->on_top_music(70.0f);
    m_window->on_top_echo(30.0f);
    m_fakes->calls.clear();
    m_window->on_Music_Volume_Max(70); // equal: shown again and marked
    m_window->on_Echo_Volume(30); // equal: nothing for the effect
    m_window->on_Music_Volume_Max(80); // higher: only the limit
    QCOMPARE(m_fakes->blocksOf(QStringLiteral("mark")), QList<int> { 0 });
    // A mic volume of 0 shows as 0 in volume edit 1.
    m_window->on_Mic_Volume(0);
    QCOMPARE(m_window->volumeEdit(1)->getValue(), 0.0f);
    m_window->on_top_music(90.0f);
    QCOMPARE(m_sent.last().id, 632);
    QCOMPARE(m_sent.last().i16(0), int16_t(80));
}

QTEST_MAIN(tst_MainWindowWorkMode)
#include "tst_MainWindowWorkMode.moc"
