/*
 * Checks that the surround, centre and subwoofer pages, built on demand, end up as if they had
 * been built with the window. observe runs one Steps function on a fresh window: either pages 4, 5
 * and 6 are forced with page() first, or they are left unbuilt and pagesFace is what first builds
 * them. pagesFace turns each page's record, edits, sliders, buttons, geometry and focus group,
 * plus the main output delays and the store, into text lines. The relayed requests are appended
 * after a short wait, and the two line lists must be identical. makeWindow turns off idle building
 * so that only these calls build a page.
 */
#include "MainWindowTestSupport.h"
#include "OutputPageTestSupport.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PageRecordTransfer.h"
#include "UI/Model/PageRecords.h"
#include "UI/WidgetCenter.h"
#include "UI/WidgetMainOutPut.h"
#include "UI/WidgetSub.h"
#include "UI/WidgetSurround.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditHlFreq.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>

using Steps = std::function<void(DR43_MainWindow*)>;
// Lets a Steps function be a column of QTest data.
Q_DECLARE_METATYPE(Steps)

// The surround, centre and subwoofer pages are built on first use. What reaches them
// before must come out as if they had been there: each case runs the same steps on a
// window whose pages were built first and on one whose pages are built only afterwards,
// and compares what the pages, the store and the unit's side see.
class tst_OutputPagesLazy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void onlyTheMainOutputPageIsBuiltAtStart();
    void lateBuildLooksAsIfBuiltAtStart_data();
    void lateBuildLooksAsIfBuiltAtStart();
    void readAllThenOpenShowsTheUnitsValues();
    void unbuiltPagesAnswerWithTheirKeptRecords();

private:
    QStringList observe(bool buildFirst, const Steps& steps);
    std::unique_ptr<DR43_MainWindow> makeWindow();
    QList<RequestData*> m_relayed;
    QTemporaryDir m_dir;
};

namespace {

// Page indexes of the surround, centre and subwoofer pages, in that order.
constexpr int kIndexes[3] = { 4, 5, 6 };

// Each record has different values per bank and sets a pass bit, so a page that shows or keeps the
// wrong bank yields different lines.
OutputRecord::Record surroundRecord()
{
    OutputRecord::Record r;
    r.delay = { 91, 123 };
    r.mute = { 1, 0 };
    r.sing = OutputPageTest::sampleBank(1);
    r.sing.filter[0] = 40;
    r.sing.peqPass = 1;
    r.disco = OutputPageTest::sampleBank(5);
    r.disco.filter[0] = 70;
    return r;
}

OutputRecord::Record centreRecord()
{
    OutputRecord::Record r;
    r.delay = { 250, 0 };
    r.mute = { 0, 0 };
    r.sing = OutputPageTest::sampleBank(2);
    r.sing.filter = { 12, 1, 0, 0 };
    r.disco = OutputPageTest::sampleBank(7);
    r.disco.filter = { 30, 0, 0, 0 };
    r.disco.peqPass = 1;
    return r;
}

OutputRecord::Record subRecord()
{
    OutputRecord::Record r;
    r.delay = { 300, 0 };
    r.mute = { 1, 0 };
    r.sing = OutputPageTest::sampleBank(3);
    r.sing.level[2] = r.sing.level[3] = 0;
    r.sing.phase[2] = 0;
    r.sing.filter = { 10, 0, 90, 0 };
    r.sing.qIndex = { 3, 4 };
    r.disco = OutputPageTest::sampleBank(9);
    r.disco.level[2] = r.disco.level[3] = 0;
    r.disco.phase[2] = 0;
    r.disco.filter = { 20, 3, 70, 4 };
    r.disco.qIndex = { 11, 12 };
    return r;
}

QByteArray bytesOf(const OutputRecord::Record& r)
{
    const OutputRecord::Bytes b = OutputRecord::encode(r);
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

// Feeds the three records as block reports for register 636: centre as 6, subwoofer as 7 and
// surround as 8.
void readAll(DR43_MainWindow* w)
{
    w->on_updateUi(MainWindowTest::report(636, 6, bytesOf(centreRecord())));
    w->on_updateUi(MainWindowTest::report(636, 7, bytesOf(subRecord())));
    w->on_updateUi(MainWindowTest::report(636, 8, bytesOf(surroundRecord())));
}

// Hex of size store bytes starting at offset.
QString slot(int offset, int size)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(g_pageRecords.bytes) + offset, size).toHex());
}

QString rect(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString hex(const OutputRecord::Bytes& b)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size())).toHex());
}

// Reads the record back with the page's own getter; anything that is not surround or centre is
// taken to be the subwoofer page, so only pages 4 to 6 may be passed.
OutputRecord::Bytes readBack(OutputPage* page)
{
    if (auto* p = qobject_cast<WidgetSurround*>(page))
        return p->get_Surround_Data();
    if (auto* p = qobject_cast<WidgetCenter*>(page))
        return p->get_Center_Data();
    return static_cast<WidgetSub*>(page)->get_Sub_Data();
}

// The readable face of the three pages and what the window keeps.
QStringList pagesFace(DR43_MainWindow* w)
{
    QStringList face;
    for (int index : kIndexes) {
        // page() builds a page that does not exist yet, so in the late run this is where the page
        // is first built.
        auto* page = static_cast<OutputPage*>(w->page(index));
        face << QStringLiteral("page %1 record %2").arg(index).arg(hex(readBack(page)));
        // Only slots that have an edit are listed, so pages with fewer levels or a single delay
        // output give fewer lines in both runs.
        for (int s = 0; s < 4; ++s)
            if (page->levelEdit(s))
                face << QStringLiteral("level %1 %2 %3 %4")
                            .arg(page->levelCaption(s)->text(), page->levelEdit(s)->text())
                            .arg(page->levelSlider(s)->value())
                            .arg(page->levelSlider(s)->isEnabled());
        for (int o = 0; o < 2; ++o)
            if (page->delayEdit(o))
                face << QStringLiteral("delay %1 %2 memory %3 mute %4 %5")
                            .arg(page->delayEdit(o)->text())
                            .arg(page->delaySlider(o)->value())
                            .arg(page->delayMemory(o))
                            .arg(page->muteButton(o)->getValue())
                            .arg(page->muteButton(o)->text());
        face << QStringLiteral("limiter %1 %2 %3 %4")
                    .arg(page->startLevelEdit()->text(), page->attackEdit()->text(), page->releaseEdit()->text(),
                        page->ratioEdit()->text());
        face << QStringLiteral("pass %1 %2")
                    .arg(page->curveConfig()->getSingEQPass())
                    .arg(page->curveConfig()->getDiscoEQPass());
        // Page and curve geometry are part of the face, so a late page must be laid out exactly
        // like an early one.
        face << "geometry " + rect(page->geometry()) + " curve " + rect(page->curve()->geometry());
        face << QStringLiteral("focus group %1: %2")
                    .arg(page->channel())
                    .arg(UIFocusGroups::getInstance()->focusGroup(page->channel()).size());
    }
    auto* sub = static_cast<WidgetSub*>(w->page(6));
    face << QStringLiteral("sub filters %1 %2")
                .arg(sub->filterEdit(WidgetSub::HighPass)->text(), sub->filterEdit(WidgetSub::LowPass)->text());
    face << QStringLiteral("main output delays %1 %2")
                .arg(w->mainOutPut()->m_leftDelay)
                .arg(w->mainOutPut()->m_rightDelay);
    face << "store " + slot(PageRecords::MainOutOffset, PageRecords::Size - PageRecords::MainOutOffset);
    return face;
}

} // namespace

void tst_OutputPagesLazy::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
    QVERIFY(m_dir.isValid());
}

void tst_OutputPagesLazy::cleanup()
{
    qDeleteAll(m_relayed);
    m_relayed.clear();
    g_isDiscoMode = false;
    MainWindowTest::removeLanguageFile();
}

std::unique_ptr<DR43_MainWindow> tst_OutputPagesLazy::makeWindow()
{
    // Reset here too, because every window, not only those from observe, must start in Sing.
    g_isDiscoMode = false;
    auto w = std::make_unique<DR43_MainWindow>(nullptr);
    // Pages appear here only when asked for, however long a loaded machine takes.
    w->setPagesBuiltWhenIdle(false);
    // Requests are kept as given and deleted later by observe or cleanup.
    connect(w.get(), &DR43_MainWindow::evt_dataChanged, this, [this](RequestData* d) { m_relayed << d; });
    return w;
}

// A late run in which the steps built any page returns a single error line, which cannot match the
// built run's lines.
QStringList tst_OutputPagesLazy::observe(bool buildFirst, const Steps& steps)
{
    auto w = makeWindow();
    if (buildFirst)
        for (int index : kIndexes)
            w->page(index);
    steps(w.get());
    if (!buildFirst)
        for (int index : kIndexes)
            if (w->isPageBuilt(index))
                return { QStringLiteral("page %1 built before it was needed").arg(index) };
    QStringList face = pagesFace(w.get());
    QTest::qWait(150); // the pages' focus tidying after a record
    // Counted after the wait so that writes from the focus tidying are included.
    face << QStringLiteral("sent %1").arg(m_relayed.size());
    for (RequestData* d : qAsConst(m_relayed))
        face << QStringLiteral("sent id %1 value %2").arg(d->id).arg(d->i16(0));
    qDeleteAll(m_relayed);
    m_relayed.clear();
    // The window and the globals are cleared so the second run starts like the first.
    w.reset();
    g_isDiscoMode = false;
    MainWindowTest::removeLanguageFile();
    return face;
}

// After construction only page 3, the main output page, exists. The store slots of the unbuilt
// pages still match the records of pages built on their own, so the window fills them without
// building the pages.
void tst_OutputPagesLazy::onlyTheMainOutputPageIsBuiltAtStart()
{
    auto w = makeWindow();
    QVERIFY(w->isPageBuilt(3));
    for (int index : kIndexes)
        QVERIFY(!w->isPageBuilt(index));
    // The store holds what new pages give back, as when they were built with the window.
    WidgetSurround surround;
    WidgetCenter centre;
    WidgetSub sub;
    QCOMPARE(slot(PageRecords::SurroundOffset, PageRecords::OutputSize), hex(surround.get_Surround_Data()));
    QCOMPARE(slot(PageRecords::CenterOffset, PageRecords::OutputSize), hex(centre.get_Center_Data()));
    QCOMPARE(slot(PageRecords::SubOffset, PageRecords::OutputSize), hex(sub.get_Sub_Data()));
}

void tst_OutputPagesLazy::lateBuildLooksAsIfBuiltAtStart_data()
{
    QTest::addColumn<Steps>("steps");
    const QString path = m_dir.filePath(QStringLiteral("backup.dat"));
    // The bank buttons answer only in Manual, so Manual is clicked, and only when it is off.
    auto manual = [](DR43_MainWindow* w) {
        if (!w->modeButton(0)->getValue())
            w->modeButton(0)->click();
    };
    QTest::newRow("nothing") << Steps([](DR43_MainWindow*) {});
    QTest::newRow("read-all") << Steps(readAll);
    QTest::newRow("read-all in Disco") << Steps([](DR43_MainWindow* w) {
        g_isDiscoMode = true;
        readAll(w);
    });
    QTest::newRow("read-all, store filled from the pages") << Steps([](DR43_MainWindow* w) {
        readAll(w);
        w->m_SaveModeFile_Init();
    });
    QTest::newRow("read-all, Disco, Sing") << Steps([manual](DR43_MainWindow* w) {
        readAll(w);
        manual(w);
        w->modeButton(3)->click();
        // Stopping the lock timer and enabling Sing by hand skips the BankLockMs wait before Sing
        // can be clicked.
        w->bankLockTimer()->stop();
        w->modeButton(2)->setEnabled(true);
        w->modeButton(2)->click();
    });
    QTest::newRow("bank switch before any record") << Steps([manual](DR43_MainWindow* w) {
        manual(w);
        w->modeButton(3)->click();
    });
    // The backup starts from the current store and replaces only the three output slots with the
    // test records, so loading changes just those.
    QTest::newRow("backup loaded") << Steps([path](DR43_MainWindow* w) {
        uint8_t store[PageRecords::Size];
        std::memcpy(store, g_pageRecords.bytes, sizeof store);
        std::memcpy(store + PageRecords::CenterOffset, bytesOf(centreRecord()).constData(), PageRecords::OutputSize);
        std::memcpy(store + PageRecords::SubOffset, bytesOf(subRecord()).constData(), PageRecords::OutputSize);
        std::memcpy(
            store + PageRecords::SurroundOffset, bytesOf(surroundRecord()).constData(), PageRecords::OutputSize);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(PageRecordTransfer::backupOf(store));
        file.close();
        w->on_loadFile(path);
    });
    QTest::newRow("English") << Steps([](DR43_MainWindow* w) { w->on_languageChangEnglish(); });
    QTest::newRow("English, then Chinese") << Steps([](DR43_MainWindow* w) {
        w->on_languageChangEnglish();
        w->on_languageChangChinese();
    });
    QTest::newRow("delays reported") << Steps([](DR43_MainWindow* w) {
        w->on_Change_Delay(8, 123);
        w->on_Change_Delay(16, 45);
        w->on_Change_Delay(6, 125);
        w->on_Change_Delay(7, 300);
        w->on_Sound_Delay(16, 77);
        w->on_Sound_Delay(6, 400);
    });
    QTest::newRow("Auto greys, then Manual") << Steps([](DR43_MainWindow* w) {
        w->modeButton(1)->click();
        readAll(w);
    });
    // The short waits let pending layout events run between the size changes.
    QTest::newRow("shown, resized, maximised") << Steps([](DR43_MainWindow* w) {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->resize(1400, 852);
        QTest::qWait(50);
        w->showMaximized();
        QTest::qWait(50);
    });
}

// Runs the same steps on both kinds of window; the sizes are compared first, then line by line so
// a failure names the first differing line.
void tst_OutputPagesLazy::lateBuildLooksAsIfBuiltAtStart()
{
    QFETCH(Steps, steps);
    const QStringList built = observe(true, steps);
    const QStringList late = observe(false, steps);
    QCOMPARE(late.size(), built.size());
    for (int i = 0; i < built.size(); ++i)
        QCOMPARE(late.at(i), built.at(i));
}

// After read-all with the window shown, each page stays unbuilt until its page button is clicked,
// and then shows the Sing values of its record.
void tst_OutputPagesLazy::readAllThenOpenShowsTheUnitsValues()
{
    auto w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    readAll(w.get());
    const OutputRecord::Record records[3] = { surroundRecord(), centreRecord(), subRecord() };
    for (int i = 0; i < 3; ++i) {
        const int index = kIndexes[i];
        QVERIFY(!w->isPageBuilt(index));
        w->pageButtons().at(index)->click();
        QVERIFY(w->isPageBuilt(index));
        auto* page = static_cast<OutputPage*>(w->page(index));
        QCOMPARE(w->currentWidget(), static_cast<QWidget*>(page));
        QVERIFY(page->isVisible());
        // Under the bars and buttons built after the pages at start.
        QVERIFY(w->children().indexOf(page) > w->children().indexOf(w->mainOutPut()));
        QVERIFY(w->children().indexOf(page) < w->children().indexOf(w->modeButton(0)));
        const OutputRecord::Half& sing = records[i].sing;
        QCOMPARE(page->levelEdit(OutputPage::Mic)->text(), OutputRules::levelText(sing.level[1]));
        // The start level is shown from limitLevel less 20.
        QCOMPARE(page->startLevelEdit()->text(), OutputRules::startLevelText(sing.limitLevel - 20));
        QCOMPARE(page->delayMemory(), int(records[i].delay[0]));
        QCOMPARE(page->muteButton()->getValue(), int(records[i].mute[0]));
    }
    // Low-pass 90 comes from the subwoofer's Sing filter.
    QCOMPARE(int(static_cast<WidgetSub*>(w->page(6))->filterEdit(WidgetSub::LowPass)->getValue()), 90);
    // Leaving and waiting past the focus tidying must still send nothing, so opening the pages
    // wrote nothing to the unit.
    w->pageButtons().at(0)->click();
    QTest::qWait(150);
    QVERIFY(m_relayed.isEmpty());
}

// Unbuilt pages still answer m_SaveModeFile_Init and a save with the records they were given.
void tst_OutputPagesLazy::unbuiltPagesAnswerWithTheirKeptRecords()
{
    auto w = makeWindow();
    readAll(w.get());
    // Records whose banks are alike come back as they came, delays from the memories.
    OutputRecord::Record surround = surroundRecord();
    surround.disco = surround.sing;
    surround.disco.peqPass = 0; // shown in Sing: the Disco pass stays as it was
    // A second report replaces the surround record the window keeps.
    w->on_updateUi(MainWindowTest::report(636, 8, bytesOf(surround)));
    // Num 16 sets the surround's second delay, so the expected record holds 44 there.
    w->on_Change_Delay(16, 44);
    surround.delay[1] = 44;
    // Zeroed so the slot's contents can come only from m_SaveModeFile_Init.
    std::memset(g_pageRecords.bytes, 0, sizeof g_pageRecords.bytes);
    w->m_SaveModeFile_Init();
    QCOMPARE(
        slot(PageRecords::SurroundOffset, PageRecords::OutputSize), QString::fromLatin1(bytesOf(surround).toHex()));
    // A backup taken now carries them.
    const QString path = m_dir.filePath(QStringLiteral("saved.dat"));
    // The save shows one modal box, which the watcher records; waiting for it lets the save finish
    // before the file is read.
    MainWindowTest::ModalWatcher watcher;
    w->on_saveFile(path);
    QTRY_COMPARE_WITH_TIMEOUT(watcher.seen.size(), 1, 10000);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    uint8_t store[PageRecords::Size] = {};
    // The file is turned back into a store image so its surround slot can be compared.
    PageRecordTransfer::restoreBackup(file.readAll(), store);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(store + PageRecords::SurroundOffset), PageRecords::OutputSize),
        bytesOf(surround));
    // Neither the refill nor the save built a page or sent anything.
    for (int index : kIndexes)
        QVERIFY(!w->isPageBuilt(index));
    QVERIFY(m_relayed.isEmpty());
}

QTEST_MAIN(tst_OutputPagesLazy)
#include "tst_OutputPagesLazy.moc"
