/*
 * Drives one shared main window and checks its surround, centre and subwoofer pages (page indexes
 * 4, 5 and 6) through the window's own entry points: navigation clicks, on_updateUi with built
 * unit reports, on_Change_Delay, the mode buttons and the language switches. Every write the
 * window emits through evt_dataChanged is caught into m_sent, so a test can count the writes a
 * step caused and check their id and value. The pages' records are read back from the global
 * g_pageRecords store through stored(). The window lives from initTestCase to cleanupTestCase, so
 * the shown page, the work mode and the stored records carry over from one test to the next.
 */
#include "MainWindowTestSupport.h"
#include "OutputPageTestSupport.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PageRecords.h"
#include "UI/WidgetCenter.h"
#include "UI/WidgetSub.h"
#include "UI/WidgetSurround.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditHlFreq.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

#include <QtTest>

#include <cstring>
#include <memory>

using namespace OutputRules;

// The surround, centre and subwoofer pages in the main window: where the navigation
// shows them, the unit's records, the page-record store, delays, the work mode, the
// bank switch, the equaliser buttons, language and handle styles.
class tst_OutputPagesWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    // QtTest runs the slots in declaration order, so this check sees the store before any later
    // test feeds records into it or moves controls.
    void storeFilledAtConstruction();
    void navigationShowsThePages_data();
    void navigationShowsThePages();
    void unitRecordsFillPagesAndStoreWithoutWrites_data();
    void unitRecordsFillPagesAndStoreWithoutWrites();
    void delaysReachTheMemories();
    void leavingAPageStoresItsBank();
    void bankSwitchShowsTheOtherBank();
    void autoGreysTheTunableControls();
    void passButtonWritesThePagePass_data();
    void passButtonWritesThePagePass();
    void languageRelabelsThePages();
    void handleStylesFollowTheWindowState();
    void pageFocusGroupsStayWhenAreasComeLater();

private:
    // One entry per evt_dataChanged, reduced to kind, id, command and the first 16-bit value; init
    // clears it, and some tests clear it again just before the step they measure.
    QList<OutputPageTest::Sent> m_sent;
    // Built once in initTestCase and destroyed in cleanupTestCase; the three page pointers below
    // point into it and do not own their pages.
    std::unique_ptr<DR43_MainWindow> m_window;
    WidgetSurround* m_surround = nullptr;
    WidgetCenter* m_centre = nullptr;
    WidgetSub* m_sub = nullptr;

    // Builds a heap RequestData that carries one page record as its payload, for on_updateUi; the
    // tests hand it over and never delete it.
    static RequestData* report(int block, const OutputRecord::Bytes& record);
    // Copies one output's record out of the global g_pageRecords buffer, starting at
    // PageRecords::offsetOf(output) and as many bytes as OutputRecord::Bytes holds.
    OutputRecord::Bytes stored(PageRecords::Output output) const;
};

RequestData* tst_OutputPagesWindow::report(int block, const OutputRecord::Bytes& record)
{
    auto* data = new RequestData;
    // Id 636 with the block number in function; the record bytes go in at offset 0, and
    // payloadLength matches their count.
    data->id = 636;
    data->function = uint8_t(block);
    data->setBytes(0, record.data(), int(record.size()));
    data->payloadLength = int(record.size());
    return data;
}

OutputRecord::Bytes tst_OutputPagesWindow::stored(PageRecords::Output output) const
{
    OutputRecord::Bytes b {};
    std::memcpy(b.data(), g_pageRecords.bytes + PageRecords::offsetOf(output), b.size());
    return b;
}

void tst_OutputPagesWindow::initTestCase()
{
    // Startup state is loaded and the language file removed before the window exists, so
    // construction starts from a known state; init checks that Disco mode is still off.
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
    g_isDiscoMode = false;
    // One window for every test: building it is the slow part.
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    // Every write is recorded and its RequestData freed here, so the tests count writes without
    // any link to a unit.
    connect(m_window.get(), &DR43_MainWindow::evt_dataChanged, this, [this](RequestData* d) {
        m_sent.append({ d->kind, d->id, d->command, d->i16(0) });
        delete d;
    });
    // A failed cast leaves a null pointer, and the QVERIFY below then fails initTestCase, which
    // stops the whole run.
    m_surround = qobject_cast<WidgetSurround*>(m_window->page(4));
    m_centre = qobject_cast<WidgetCenter*>(m_window->page(5));
    m_sub = qobject_cast<WidgetSub*>(m_window->page(6));
    QVERIFY(m_surround && m_centre && m_sub);
}

void tst_OutputPagesWindow::init()
{
    // A test that switched to Disco must switch back, or the next test fails here.
    QVERIFY(!g_isDiscoMode);
    m_sent.clear();
}

void tst_OutputPagesWindow::cleanupTestCase()
{
    // The window is destroyed first, then the language file is removed as at the start.
    m_window.reset();
    MainWindowTest::removeLanguageFile();
}

void tst_OutputPagesWindow::navigationShowsThePages_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("caption");
    // Row names are the Chinese captions; the caption column repeats them for the label check.
    QTest::newRow("后置输出") << 4 << "WidgetSurround"
                              << "后置输出";
    QTest::newRow("中置输出") << 5 << "WidgetCenter"
                              << "中置输出";
    QTest::newRow("超低音输出") << 6 << "WidgetSub"
                                << "超低音输出";
}

void tst_OutputPagesWindow::navigationShowsThePages()
{
    QFETCH(int, index);
    QFETCH(QString, page);
    QFETCH(QString, caption);
    // The label at the button's index carries the caption, and clicking that button is what shows
    // the page.
    QCOMPARE(m_window->pageLabels().at(index)->text(), caption);
    m_window->pageButtons().at(index)->click();
    QWidget* shown = m_window->currentWidget();
    QVERIFY(shown);
    QCOMPARE(QLatin1String(shown->metaObject()->className()), page);
    // currentPage counts from one, so index 4 reads back as 5.
    QCOMPARE(m_window->currentPage(), index + 1);
    QVERIFY(!shown->isHidden());
    // All three rows expect the same rectangle: x 140, y 42, 1190 by 680.
    QCOMPARE(shown->geometry(), QRect(140, 42, 1190, 680));
    for (QWidget* other :
        { static_cast<QWidget*>(m_surround), static_cast<QWidget*>(m_centre), static_cast<QWidget*>(m_sub) })
        if (other != shown)
            QVERIFY(other->isHidden());
    // All six mode buttons stay visible on each of these pages.
    for (int i = 0; i < 6; ++i)
        QVERIFY(!m_window->modeButton(i)->isHidden());
    // The page would give its first mute the focus 100 ms after it is shown: in the window
    // that move is the program's, so no control of the page takes the focus. A timer due
    // after the page's has run once the page's has.
    auto* outputPage = static_cast<OutputPage*>(shown);
    bool pageMoveDone = false;
    QTimer::singleShot(300, this, [&pageMoveDone] { pageMoveDone = true; });
    // The wait ends after about 300 ms, well inside the 10 s limit; focus is then checked both
    // inside the page and in the whole application.
    QTRY_VERIFY_WITH_TIMEOUT(pageMoveDone, 10000);
    QVERIFY(!outputPage->focusWidget());
    QVERIFY(!outputPage->isAncestorOf(QApplication::focusWidget()));
    // Showing a page sends nothing to the unit.
    QVERIFY(m_sent.isEmpty());
}

void tst_OutputPagesWindow::storeFilledAtConstruction()
{
    // Right after construction the store holds exactly the bytes each page gives for its record.
    QCOMPARE(stored(PageRecords::Output::Surround), m_surround->get_Surround_Data());
    QCOMPARE(stored(PageRecords::Output::Center), m_centre->get_Center_Data());
    QCOMPARE(stored(PageRecords::Output::Sub), m_sub->get_Sub_Data());
    // The subwoofer's low-pass starts at the top of its range.
    QCOMPARE(OutputRecord::decode(stored(PageRecords::Output::Sub).data()).sing.filter[2], int16_t(143));
}

void tst_OutputPagesWindow::unitRecordsFillPagesAndStoreWithoutWrites_data()
{
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("output");
    // Blocks 6, 7 and 8 belong to the centre, the subwoofer and the surround, an order unlike the
    // page indexes 5, 6 and 4.
    QTest::newRow("block 6 centre") << 6 << int(PageRecords::Output::Center);
    QTest::newRow("block 7 subwoofer") << 7 << int(PageRecords::Output::Sub);
    QTest::newRow("block 8 surround") << 8 << int(PageRecords::Output::Surround);
}

void tst_OutputPagesWindow::unitRecordsFillPagesAndStoreWithoutWrites()
{
    QFETCH(int, block);
    QFETCH(int, output);
    OutputRecord::Record r;
    // A delay of 91 reads back below as the text 9.1ms, a tenth of the stored number.
    r.delay = { 91, 0 };
    r.mute = { 1, 0 };
    r.sing = OutputPageTest::sampleBank(block);
    // Levels 2 and 3 are zeroed and the filter fixed, as in the other subwoofer records of these
    // tests; every row uses the same record.
    r.sing.level[2] = r.sing.level[3] = 0;
    r.sing.filter = { 12, 1, 100, 0 };
    // The Disco bank comes from another sample, so the two banks differ.
    r.disco = OutputPageTest::sampleBank(block + 3);
    const OutputRecord::Bytes bytes = OutputRecord::encode(r);
    // The report goes straight to on_updateUi as if the unit had sent it, and the store must then
    // hold its bytes unchanged.
    m_window->on_updateUi(report(block, bytes));
    QCOMPARE(stored(PageRecords::Output(output)), bytes);
    OutputPage* page = block == 6 ? static_cast<OutputPage*>(m_centre)
        : block == 7              ? static_cast<OutputPage*>(m_sub)
                                  : static_cast<OutputPage*>(m_surround);
    QCOMPARE(page->levelEdit(OutputPage::Mic)->text(), levelText(r.sing.level[1]));
    QCOMPARE(page->muteButton()->getValue(), 1);
    QCOMPARE(page->delayEdit()->text(), QStringLiteral("9.1ms"));
    // The start level is shown from limitLevel less 20.
    QCOMPARE(page->startLevelEdit()->text(), startLevelText(r.sing.limitLevel - 20));
    // The delay the record carries is the page's delay memory again.
    QCOMPARE(page->delayMemory(), 91);
    // Waiting 150 ms gives any timer-driven write time to be emitted; filling pages from the
    // unit's records must cause none.
    QTest::qWait(150);
    QVERIFY(m_sent.isEmpty());
}

void tst_OutputPagesWindow::delaysReachTheMemories()
{
    // Delay numbers 8 and 16 land in the surround's two delays, 6 in the centre's and 7 in the
    // subwoofer's; number 5 must touch none of these pages.
    m_window->on_Change_Delay(8, 123);
    m_window->on_Change_Delay(16, 45);
    m_window->on_Change_Delay(6, 125);
    m_window->on_Change_Delay(7, 300);
    m_window->on_Change_Delay(5, 77); // the main output's, not ours
    QCOMPARE(OutputRecord::decode(m_surround->get_Surround_Data().data()).delay, (std::array<int16_t, 2> { 123, 45 }));
    QCOMPARE(OutputRecord::decode(m_centre->get_Center_Data().data()).delay[0], int16_t(125));
    QCOMPARE(OutputRecord::decode(m_sub->get_Sub_Data().data()).delay[0], int16_t(300));
    // A page's own delay slider reaches its memory through the window.
    OutputPageTest::moveSlider(m_centre->delaySlider(), 3.3f);
    // A slider moved to 3.3 is stored as 33, the same tenths as the delay text, and the move makes
    // exactly one write, with id 288.
    QCOMPARE(m_centre->delayMemory(), 33);
    QCOMPARE(m_sent.size(), 1);
    QCOMPARE(m_sent.first().id, 288);
}

void tst_OutputPagesWindow::leavingAPageStoresItsBank()
{
    // Opens the centre page and sets its Music level to 42, then leaves for the surround page;
    // leaving is what writes the page's bank into the store.
    m_window->pageButtons().at(5)->click();
    OutputPageTest::moveSlider(m_centre->levelSlider(OutputPage::Music), 42.0f);
    // A snapshot taken before leaving, so the Disco bank can be compared afterwards.
    OutputRecord::Bytes before = stored(PageRecords::Output::Center);
    m_window->pageButtons().at(4)->click();
    const OutputRecord::Record after = OutputRecord::decode(stored(PageRecords::Output::Center).data());
    QCOMPARE(after.sing.level[0], int16_t(42));
    // The Disco bank stays as it was, but for the limiter carried over.
    const OutputRecord::Record old = OutputRecord::decode(before.data());
    QCOMPARE(after.disco.level, old.disco.level);
    QCOMPARE(after.disco.limitLevel, after.sing.limitLevel);
}

void tst_OutputPagesWindow::bankSwitchShowsTheOtherBank()
{
    // The centre and the subwoofer get records whose Sing and Disco banks come from different
    // samples, so the bank a control shows can be told apart.
    OutputRecord::Record centre;
    centre.sing = OutputPageTest::sampleBank(1);
    centre.disco = OutputPageTest::sampleBank(8);
    m_window->on_updateUi(report(6, OutputRecord::encode(centre)));
    OutputRecord::Record sub;
    sub.sing = OutputPageTest::sampleBank(2);
    sub.sing.level[2] = sub.sing.level[3] = 0;
    sub.sing.filter = { 10, 0, 90, 0 };
    sub.sing.qIndex = { 3, 4 };
    sub.disco = OutputPageTest::sampleBank(9);
    // The subwoofer's Disco bank has its own filters and Q indexes 11 and 12, which are looked for
    // after the switch and again after switching back.
    sub.disco.filter = { 20, 3, 70, 4 };
    sub.disco.qIndex = { 11, 12 };
    m_window->on_updateUi(report(7, OutputRecord::encode(sub)));
    // The Echo level is moved to 77 while in Sing, to see it saved into the store's Sing bank and
    // shown again on return.
    OutputPageTest::moveSlider(m_centre->levelSlider(OutputPage::Echo), 77.0f);
    // Only the writes caused by the mode switch are counted.
    m_sent.clear();

    // Mode button 3 turns on Disco with one write, id 1 and value 1, and the pages reload from
    // their Disco banks.
    m_window->modeButton(3)->click(); // Disco
    QVERIFY(g_isDiscoMode);
    QCOMPARE(m_sent.size(), 1);
    QCOMPARE(m_sent.first().id, 1);
    QCOMPARE(m_sent.first().value, 1);
    QCOMPARE(m_centre->levelEdit(OutputPage::Music)->text(), levelText(centre.disco.level[0]));
    QCOMPARE(m_centre->levelEdit(OutputPage::Echo)->text(), levelText(centre.disco.level[2]));
    // The Sing bank left was saved from the controls.
    QCOMPARE(OutputRecord::decode(stored(PageRecords::Output::Center).data()).sing.level[2], int16_t(77));
    // The subwoofer shows its Disco filters and Q, and keeps the limiter it showed.
    QCOMPARE(int(m_sub->filterEdit(WidgetSub::LowPass)->getValue()), 70);
    // The high-pass Q slider reads 1100 for the Disco Q index 11.
    QCOMPARE(m_sub->qSlider(WidgetSub::HighPass)->value(), 1100);
    // The limiter start level still comes from the Sing record's limitLevel.
    QCOMPARE(m_sub->startLevelEdit()->text(), startLevelText(sub.sing.limitLevel - 20));
    // Back to Sing, once the bank lock is over: the Disco values the page showed are
    // kept for the next time.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->modeButton(2)->isEnabled(), 10000);
    m_sent.clear();
    m_window->modeButton(2)->click();
    QVERIFY(!g_isDiscoMode);
    QCOMPARE(m_centre->levelEdit(OutputPage::Echo)->text(), levelText(77));
    // Leaving Disco puts the Disco Q indexes back into the store's Disco bank.
    QCOMPARE(OutputRecord::decode(stored(PageRecords::Output::Sub).data()).disco.qIndex,
        (std::array<int16_t, 2> { 11, 12 }));
    // The switch back makes exactly one write.
    QCOMPARE(m_sent.size(), 1);
}

void tst_OutputPagesWindow::autoGreysTheTunableControls()
{
    // Auto greys out the tunable levels and filters, while the delay and the mutes stay usable.
    m_window->modeButton(1)->click(); // Auto
    QVERIFY(!m_centre->levelSlider(OutputPage::Music)->isEnabled());
    QVERIFY(!m_surround->highPassSlider()->isEnabled());
    QVERIFY(!m_sub->filterSlider(WidgetSub::LowPass)->isEnabled());
    QVERIFY(m_sub->delaySlider()->isEnabled());
    QVERIFY(m_surround->muteButton(1)->isEnabled());
    m_window->modeButton(0)->click(); // Manual
    QVERIFY(m_centre->levelSlider(OutputPage::Music)->isEnabled());
    QVERIFY(m_sub->filterSlider(WidgetSub::LowPass)->isEnabled());
    QVERIFY(!m_sub->qSlider(WidgetSub::LowPass)->isEnabled());
}

void tst_OutputPagesWindow::passButtonWritesThePagePass_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("disco");
    // id is the write each page sends for the pass flag of the bank under test.
    QTest::addColumn<int>("id");
    QTest::newRow("surround Sing") << 4 << false << 524;
    QTest::newRow("centre Disco") << 5 << true << 356;
    QTest::newRow("subwoofer Sing") << 6 << false << 412;
}

void tst_OutputPagesWindow::passButtonWritesThePagePass()
{
    QFETCH(int, index);
    QFETCH(bool, disco);
    QFETCH(int, id);
    m_window->pageButtons().at(index)->click();
    auto* page = static_cast<OutputPage*>(m_window->currentWidget());
    WidgetCurveConfig* editor = page->curveConfig();
    // The mode is set directly, without a mode button, so no mode write enters m_sent; it is reset
    // before the checks, since a failed check returns early and init would then find Disco still
    // on.
    g_isDiscoMode = disco;
    const int before = disco ? editor->getDiscoEQPass() : editor->getSingEQPass();
    m_sent.clear();
    // Mode button 5 toggles the pass flag of the shown page's bank: 0 becomes 1 and anything else
    // becomes 0.
    m_window->modeButton(5)->click();
    const int after = disco ? editor->getDiscoEQPass() : editor->getSingEQPass();
    g_isDiscoMode = false;
    QCOMPARE(after, before ? 0 : 1);
    QCOMPARE(m_sent.size(), 1);
    QCOMPARE(m_sent.first().id, id);
    // The single write carries the new flag value.
    QCOMPARE(m_sent.first().value, after);
}

void tst_OutputPagesWindow::languageRelabelsThePages()
{
    // Each language switch relabels all three pages at once, whether they are shown or not.
    m_window->on_languageChangEnglish();
    QCOMPARE(m_surround->delayCaption(0)->text(), QStringLiteral("L CH Delay :"));
    QCOMPARE(m_centre->slopeCaption()->text(), QStringLiteral("LPH :"));
    QCOMPARE(m_sub->filterCaption(WidgetSub::LowPass)->text(), QStringLiteral("LPF :"));
    m_window->on_languageChangChinese();
    QCOMPARE(m_surround->levelCaption(OutputPage::Music)->text(), QStringLiteral("音乐音量 :"));
    QCOMPARE(m_sub->muteButton()->text(), QStringLiteral("静音"));
}

void tst_OutputPagesWindow::handleStylesFollowTheWindowState()
{
    // Styles are checked once the window is shown and resized to 1300 by 800.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->resize(1300, 800);
    for (OutputPage* page :
        { static_cast<OutputPage*>(m_surround), static_cast<OutputPage*>(m_centre), static_cast<OutputPage*>(m_sub) }) {
        // Buttons 3 and 2050 of each page's curve drawing are checked on every page, and button
        // 2049 only on the subwoofer's.
        WidgetOnPainting* canvas = page->curve()->m_painting;
        QVERIFY(canvas->button(3)->styleSheet().contains(QStringLiteral("font-size:15px")));
        QVERIFY(canvas->button(3)->styleSheet().contains(QStringLiteral("11_b.png")));
        QVERIFY(canvas->button(2050)->styleSheet().contains(QStringLiteral("10_10.png")));
    }
    QVERIFY(m_sub->curve()->m_painting->button(2049)->styleSheet().contains(QStringLiteral("10_10.png")));
}

void tst_OutputPagesWindow::pageFocusGroupsStayWhenAreasComeLater()
{
    // Built after the channel areas, each page's band editor holds its channel's group,
    // and a channel area built on first use leaves it so.
    UIFocusGroups* ui = UIFocusGroups::getInstance();
    // Group 6 is copied before the channel area exists, to be compared afterwards.
    const QList<QWidget*> group = ui->focusGroup(6);
    QVERIFY(group.contains(m_centre->curveConfig()->item(1)->m_editGain));
    QVERIFY(ui->focusGroup(7).contains(m_sub->curveConfig()->item(3)->m_editQ));
    // Builds channel area 6 on first use; the group copied above must be unchanged afterwards.
    m_window->channelArea(6);
    QCOMPARE(ui->focusGroup(6), group);
}

QTEST_MAIN(tst_OutputPagesWindow)
#include "tst_OutputPagesWindow.moc"
