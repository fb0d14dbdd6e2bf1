/*
 * Checks that the microphone, effect and sound-field pages (indexes 1, 2 and 7) can be built on
 * first use without changing anything a user or the device layer would see. observe runs a Steps
 * function on a window that built those pages up front and on one that did not. pagesFace then
 * collects the pages' records, captions, slider values, geometry, the shared curve points and
 * focus group sizes, the output delays and the start of g_pageRecords. Requests the window emits
 * are kept in m_relayed and reported by count and id. The remaining cases check what exists at
 * start, that unbuilt pages answer from kept records, and that navigation or idle time builds
 * them.
 */
#include "MainWindowTestSupport.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/DR43_MainWindow.h"
#include "UI/InputPage.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Model/InputPageRecords.h"
#include "UI/Model/InputPageRules.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PageRecordTransfer.h"
#include "UI/Model/PageRecords.h"
#include "UI/WidgetEffect.h"
#include "UI/WidgetMainOutPut.h"
#include "UI/WidgetMic.h"
#include "UI/WidgetRouteInput.h"
#include "UI/WidgetRouteSetting.h"
#include "UI/WidgetSound.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEdit.h"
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
// Declared so that Steps can be stored in QTest data columns and read back with QFETCH.
Q_DECLARE_METATYPE(Steps)

// The microphone, effect and sound-field pages are built on first use. What reaches them
// before must come out as if they had been built with the window: each case runs the
// same steps on a window whose pages were built first and on one whose pages are built
// only afterwards, and compares everything the pages and the window show and keep.
class tst_MainWindowLazyPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void onlyTheMusicPageIsBuiltAtStart();
    void lateBuildLooksAsIfBuiltAtStart_data();
    void lateBuildLooksAsIfBuiltAtStart();
    void unbuiltPagesAnswerWithTheirKeptRecords();
    void navigationBuildsThePage();
    void pagesAreBuiltWhileTheShownWindowIdles();

private:
    QStringList observe(bool buildFirst, const Steps& steps);
    std::unique_ptr<DR43_MainWindow> makeWindow();
    // Owns every request the window emits; observe and cleanup delete them, so none leaks from one
    // window into the next.
    QList<RequestData*> m_relayed;
    // Holds the backup file that the "backup loaded" case writes and loads.
    QTemporaryDir m_dir;
};

namespace {

// Starts from the default record for page kind 1 and overrides a handful of fields, so the
// readings differ from a fresh page.
QByteArray micRecord()
{
    QByteArray r = InputPage::newPageRecord(1);
    auto* mic = reinterpret_cast<ParamsConfig_Mic*>(r.data());
    mic->nMicFBE = 2;
    mic->nMicLimitLevel = 21;
    mic->nMicAttack = 5;
    mic->nMicRelease = 3;
    mic->nMicRatio = 33;
    mic->nMicHPF = 40;
    mic->nMicEQ[1].nEQGain = 150;
    mic->nMicEQ[4].nEQFreq = 100;
    return r;
}

QByteArray echoRecord()
{
    QByteArray r = InputPage::newPageRecord(3);
    auto* echo = reinterpret_cast<ParamsConfig_Echo*>(r.data());
    echo->nEchoLevel = 44;
    echo->nEchoRepeat = 81;
    echo->nDirectLevelPhase = 0;
    echo->nEchoHPF = 30;
    echo->nEchoLPF = 340;
    echo->nEchoEQ[0].nEQGain = 100;
    return r;
}

QByteArray reverbRecord()
{
    QByteArray r = InputPage::newPageRecord(4);
    auto* reverb = reinterpret_cast<ParamsConfig_Reverb*>(r.data());
    reverb->nReverbLevel = 60;
    reverb->nReverbTime = 40;
    reverb->nReverbHPF = 20;
    return r;
}

// Reports each record under the same index it was created with: 1 for mic, 3 for echo and 4 for
// reverb.
void readAll(DR43_MainWindow* w)
{
    w->on_updateUi(MainWindowTest::report(636, 1, micRecord()));
    w->on_updateUi(MainWindowTest::report(636, 3, echoRecord()));
    w->on_updateUi(MainWindowTest::report(636, 4, reverbRecord()));
}

QString hex(const void* p, int size)
{
    return QString::fromLatin1(QByteArray(static_cast<const char*>(p), size).toHex());
}

// Hex of a byte range of the global page store; for example, slot(0, 4) yields eight hex digits.
QString slot(int offset, int size)
{
    return hex(g_pageRecords.bytes + offset, size);
}

QString rect(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What a stand-in for the device layer sees and the readable face of the pages.
QStringList pagesFace(DR43_MainWindow* w)
{
    QStringList face;
    // Calling page() builds a page that is missing, so the face itself builds the pages in the
    // late window; observe checks isPageBuilt before calling pagesFace for that reason.
    auto* mic = static_cast<WidgetMic*>(w->page(1));
    auto* effect = static_cast<WidgetEffect*>(w->page(2));
    auto* sound = static_cast<WidgetSound*>(w->page(7));
    const ParamsConfig_Mic m = mic->get_Mic_Data();
    const ParamsConfig_Echo e = effect->get_Echo_Data();
    const ParamsConfig_Reverb r = effect->get_Rverb_Data();
    face << "mic " + hex(&m, sizeof m) << "echo " + hex(&e, sizeof e) << "reverb " + hex(&r, sizeof r);
    for (int i = 0; i < 6; ++i)
        face << "mic caption " + mic->caption(i)->text();
    for (int c = 0; c < WidgetEffect::ControlCount; ++c) {
        const auto control = static_cast<WidgetEffect::Control>(c);
        face << QStringLiteral("effect %1 %2 %3 %4")
                    .arg(effect->caption(control)->text(), effect->box(control)->text())
                    .arg(effect->slider(control)->value())
                    .arg(rect(effect->slider(control)->geometry()));
    }
    for (int k = 0; k < WidgetSound::SpeakerCount; ++k)
        face << QStringLiteral("speaker %1 %2 %3 %4 %5")
                    .arg(k)
                    .arg(sound->slider(k)->value())
                    .arg(sound->valueEdit(k)->text(), sound->icon(k)->readout()->text())
                    .arg(rect(sound->icon(k)->geometry()));
    for (QWidget* page : { static_cast<QWidget*>(mic), static_cast<QWidget*>(effect) }) {
        // Only a direct child curve is taken, so curves nested deeper inside the page are not
        // matched.
        auto* curve = page->findChild<WidgetCurve*>(QString(), Qt::FindDirectChildrenOnly);
        face << "page " + rect(page->geometry()) + " curve " + rect(curve->geometry());
    }
    // The curve model the pages share with channels 2 and 3.
    for (int channel : { 2, 3 }) {
        // Ids with no point are skipped, so a point present in only one window changes the line
        // count and fails the size comparison.
        for (int id : { 1, 2, 3, 5, 15, 2049, 2050 }) {
            const EQPointParam* p = CurveDataManager::getInstance()->getEQParam(channel, id);
            if (p)
                face << QStringLiteral("point %1/%2 %3 %4 %5 %6")
                            .arg(channel)
                            .arg(id)
                            .arg(double(p->freq))
                            .arg(double(p->gain))
                            .arg(double(p->Q))
                            .arg(p->filterType);
        }
        // Only the group sizes are compared, because the widget pointers in the groups differ
        // between the two windows.
        face << QStringLiteral("focus group %1: %2")
                    .arg(channel)
                    .arg(UIFocusGroups::getInstance()->focusGroup(channel).size());
    }
    face << QStringLiteral("output delays %1 %2").arg(w->mainOutPut()->m_leftDelay).arg(w->mainOutPut()->m_rightDelay);
    // The store is compared from its start up to MainOutOffset.
    face << "store " + slot(0, PageRecords::MainOutOffset);
    return face;
}

} // namespace

void tst_MainWindowLazyPages::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
    QVERIFY(m_dir.isValid());
}

void tst_MainWindowLazyPages::cleanup()
{
    qDeleteAll(m_relayed);
    m_relayed.clear();
    MainWindowTest::removeLanguageFile();
}

std::unique_ptr<DR43_MainWindow> tst_MainWindowLazyPages::makeWindow()
{
    // Resets the input source mode and disco flag that an earlier window may have changed.
    g_delayParams.inputSourceMode = 2;
    g_isDiscoMode = false;
    auto w = std::make_unique<DR43_MainWindow>(nullptr);
    // Pages appear here only when asked for, however long a loaded machine takes.
    w->setPagesBuiltWhenIdle(false);
    connect(w.get(), &DR43_MainWindow::evt_dataChanged, this, [this](RequestData* d) { m_relayed << d; });
    return w;
}

QStringList tst_MainWindowLazyPages::observe(bool buildFirst, const Steps& steps)
{
    auto w = makeWindow();
    // The pages are built up front in the order 7, 1, 2, before any step runs.
    if (buildFirst)
        for (int index : { 7, 1, 2 })
            w->page(index);
    steps(w.get());
    // Only a window the steps did not show is required to still lack the three pages; the first
    // one found built becomes the single failing line.
    if (!buildFirst && !w->isVisible())
        for (int index : { 1, 2, 7 })
            if (w->isPageBuilt(index))
                return { QStringLiteral("page %1 built before it was needed").arg(index) };
    QStringList face = pagesFace(w.get());
    QTest::qWait(150); // the pages' band selection after a record
    // The count is taken after the wait, so requests emitted by the delayed band selection are
    // counted and listed by id.
    face << QStringLiteral("sent %1").arg(m_relayed.size());
    for (RequestData* d : qAsConst(m_relayed))
        face << QStringLiteral("sent id %1").arg(d->id);
    qDeleteAll(m_relayed);
    m_relayed.clear();
    w.reset();
    MainWindowTest::removeLanguageFile();
    return face;
}

// At start only page 0 exists, yet the store's mic, echo and reverb slots must already equal what
// freshly made WidgetMic and WidgetEffect objects return.
void tst_MainWindowLazyPages::onlyTheMusicPageIsBuiltAtStart()
{
    auto w = makeWindow();
    QVERIFY(w->isPageBuilt(0));
    for (int index : { 1, 2, 7 })
        QVERIFY(!w->isPageBuilt(index));
    // The store holds what new pages give back, as when they were built with the window.
    const QString mic = slot(PageRecords::MicOffset, PageRecords::MicSize);
    const QString echo = slot(PageRecords::EchoOffset, PageRecords::EchoSize);
    const QString reverb = slot(PageRecords::ReverbOffset, PageRecords::ReverbSize);
    WidgetMic newMic;
    WidgetEffect newEffect;
    const ParamsConfig_Mic m = newMic.get_Mic_Data();
    const ParamsConfig_Echo e = newEffect.get_Echo_Data();
    const ParamsConfig_Reverb r = newEffect.get_Rverb_Data();
    QCOMPARE(mic, hex(&m, sizeof m));
    QCOMPARE(echo, hex(&e, sizeof e));
    QCOMPARE(reverb, hex(&r, sizeof r));
}

void tst_MainWindowLazyPages::lateBuildLooksAsIfBuiltAtStart_data()
{
    QTest::addColumn<Steps>("steps");
    // The path is computed once and captured by value, so both observe calls of the "backup
    // loaded" case use the same file.
    const QString path = m_dir.filePath(QStringLiteral("backup.dat"));
    QTest::newRow("nothing") << Steps([](DR43_MainWindow*) {});
    QTest::newRow("read-all") << Steps(readAll);
    QTest::newRow("read-all, store filled from the pages") << Steps([](DR43_MainWindow* w) {
        readAll(w);
        w->m_SaveModeFile_Init();
    });
    QTest::newRow("backup loaded") << Steps([path](DR43_MainWindow* w) {
        // Copies the current store, overwrites the mic, echo and reverb slots with the test
        // records, saves it as a backup and loads that file into the window.
        uint8_t store[PageRecords::Size];
        std::memcpy(store, g_pageRecords.bytes, sizeof store);
        std::memcpy(store + PageRecords::MicOffset, micRecord().constData(), PageRecords::MicSize);
        std::memcpy(store + PageRecords::EchoOffset, echoRecord().constData(), PageRecords::EchoSize);
        std::memcpy(store + PageRecords::ReverbOffset, reverbRecord().constData(), PageRecords::ReverbSize);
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
    QTest::newRow("output delays reported") << Steps([](DR43_MainWindow* w) {
        // Speaker 4 is reported twice, so 80 must replace 123 in both windows.
        w->on_Sound_Delay(4, 123);
        w->on_Sound_Delay(16, 55);
        w->on_Sound_Delay(7, 400);
        w->on_Sound_Delay(4, 80);
        w->on_Sound_Delay(9, 80); // no speaker
    });
    QTest::newRow("shown and resized") << Steps([](DR43_MainWindow* w) {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->resize(1400, 852);
        QTest::qWait(50);
    });
}

// Besides matching line for line, the built-first run must have sent nothing at all.
void tst_MainWindowLazyPages::lateBuildLooksAsIfBuiltAtStart()
{
    QFETCH(Steps, steps);
    const QStringList built = observe(true, steps);
    const QStringList late = observe(false, steps);
    QCOMPARE(late.size(), built.size());
    for (int i = 0; i < built.size(); ++i)
        QCOMPARE(late.at(i), built.at(i));
    QVERIFY(built.contains(QStringLiteral("sent 0")));
}

// With the pages still unbuilt, the zeroed store must be refilled with exactly the records read
// from the unit, the pages must stay unbuilt, and no request may be sent.
void tst_MainWindowLazyPages::unbuiltPagesAnswerWithTheirKeptRecords()
{
    auto w = makeWindow();
    readAll(w.get());
    // The store, refilled from the pages, and a backup taken now hold the unit's records.
    std::memset(g_pageRecords.bytes, 0, sizeof g_pageRecords.bytes);
    w->m_SaveModeFile_Init();
    QCOMPARE(slot(PageRecords::MicOffset, PageRecords::MicSize), QString::fromLatin1(micRecord().toHex()));
    QCOMPARE(slot(PageRecords::EchoOffset, PageRecords::EchoSize), QString::fromLatin1(echoRecord().toHex()));
    QCOMPARE(slot(PageRecords::ReverbOffset, PageRecords::ReverbSize), QString::fromLatin1(reverbRecord().toHex()));
    QVERIFY(!w->isPageBuilt(1));
    QVERIFY(!w->isPageBuilt(2));
    QVERIFY(m_relayed.isEmpty());
}

// Clicking each page button must build, show and select that page, stacked below mainOutPut. The
// mic page must carry the records read before it existed, and returning to page 0 must send
// nothing.
void tst_MainWindowLazyPages::navigationBuildsThePage()
{
    auto w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    readAll(w.get());
    for (int index : { 1, 2, 7 }) {
        w->pageButtons().at(index)->click();
        QVERIFY(w->isPageBuilt(index));
        QCOMPARE(w->currentWidget(), static_cast<QWidget*>(w->page(index)));
        QVERIFY(w->page(index)->isVisible());
        // Stacked under the parts built after the pages at start.
        QVERIFY(w->children().indexOf(w->page(index)) < w->children().indexOf(w->mainOutPut()));
    }
    const ParamsConfig_Mic m = static_cast<WidgetMic*>(w->page(1))->get_Mic_Data();
    QCOMPARE(hex(&m, sizeof m), QString::fromLatin1(micRecord().toHex()));
    w->pageButtons().at(0)->click();
    QTest::qWait(100);
    QVERIFY(m_relayed.isEmpty());
}

// With idle building on, every listed page must be built yet hidden while page 0 stays current,
// the routing cells must be built, the echo record read before showing must be applied, and
// nothing may be sent.
void tst_MainWindowLazyPages::pagesAreBuiltWhileTheShownWindowIdles()
{
    auto w = makeWindow();
    w->setPagesBuiltWhenIdle(true);
    readAll(w.get());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const int idlePages[] = { 1, 2, 7, 4, 5, 6 };
    QTRY_VERIFY_WITH_TIMEOUT(w->idlePagesReady(), 60000);
    for (int index : idlePages)
        QVERIFY(w->isPageBuilt(index));
    QCOMPARE(w->currentWidget(), static_cast<QWidget*>(w->page(0)));
    for (int index : idlePages)
        QVERIFY(w->page(index)->isHidden());
    // The routing view's cells are built too, the view still hidden.
    QVERIFY(w->routeSetting()->routeInput()->isBuilt());
    QVERIFY(w->routeSetting()->isHidden());
    const ParamsConfig_Echo e = static_cast<WidgetEffect*>(w->page(2))->get_Echo_Data();
    QCOMPARE(hex(&e, sizeof e), QString::fromLatin1(echoRecord().toHex()));
    QTest::qWait(100);
    QVERIFY(m_relayed.isEmpty());
}

QTEST_MAIN(tst_MainWindowLazyPages)
#include "tst_MainWindowLazyPages.moc"
