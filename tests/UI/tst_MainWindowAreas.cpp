#include "MainWindowTestSupport.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Model/CrossoverRules.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PageRecords.h"
#include "UI/WidgetBalanceShow.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/LineEditPEQFreq.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/WidgetSliderGroup.h"
#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/ModeFile.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <cstring>
#include <memory>
#include <utility>

// The channel areas are built on first use, and their hidden editors only when one is
// first needed; whatever reached a channel before its area or its editors existed is
// there when they are built, and nothing the program writes or sends differs from a
// window whose areas were all built at start.
class tst_MainWindowAreas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void onlyTheAreaOnShowIsBuiltAtStart();
    void lateAreasShowWhatReachedThem();
    void modeFileAndBackupDoNotDependOnShownAreas();
    void lateAreaKeepsFocusGroupsAsAtStart();
    void lateAreaFollowsTheWindowSize();
    void lateAreaTextsAsAtStart_data();
    void lateAreaTextsAsAtStart();
    void lateAreaSendsItsWrites();
    void clickBuildsNoHiddenEditor();
    void lateEditorsShowWhatReachedTheArea_data();
    void lateEditorsShowWhatReachedTheArea();

private:
    // How much of the areas exists before the unit's reports come, and whether every
    // area was shown once before them.
    enum class Built { Nothing, Editors, ShownAreas, ShownEditors };
    struct Outcome
    {
        QMap<int, QStringList> areas; // what each area's editors hold once shown
        QByteArray modeFileBefore; // made before any area but channel 1's was shown
        QByteArray modeFileAfter; // made after every area was shown
        QByteArray backupBefore;
        QByteArray backupAfter;
        bool musicOnShow = false; // as at start, when the reports came
    };
    static Outcome runScenario(Built built);
    static void reportToWindow(DR43_MainWindow* window);
    static void applyToWindow(DR43_MainWindow* window, const QString& what);
    static QByteArray modeFileOf(const DR43_MainWindow& window);
    static QStringList describeArea(WidgetTop_2* top);
};

namespace {

QByteArray channelRecordBytes(int channel)
{
    // Output view: the 28-byte route row, then the 210-byte channel record.
    std::array<uint8_t, 238> r {};
    uint8_t* c = r.data() + 28;
    const DR41ModeFilePFInfo crossover { 80.0f + float(channel), uint8_t(channel % 8), uint8_t(channel % 3),
        9000.0f - float(channel), 9, 1 };
    std::memcpy(c + 10, &crossover, sizeof crossover);
    c[22] = 1; // EQ pass
    for (int n = 1; n <= 15; ++n) {
        const float hz = 40.0f * float(n) + float(channel);
        std::memcpy(c + 24 + 6 * (n - 1), &hz, sizeof hz);
        c[24 + 6 * (n - 1) + 4] = uint8_t(100 + n + channel);
    }
    return QByteArray(reinterpret_cast<const char*>(r.data()), int(r.size()));
}

QString describePoint(const EQPointParam& p)
{
    return QStringLiteral("t%1 q%2 g%3 f%4 fam%5 s%6 p%7")
        .arg(p.filterType)
        .arg(double(p.Q))
        .arg(double(p.gain))
        .arg(double(p.freq))
        .arg(p.family)
        .arg(p.slope)
        .arg(p.pass);
}

} // namespace

void tst_MainWindowAreas::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
}

void tst_MainWindowAreas::cleanup()
{
    g_isInputView = false;
    g_isDiscoMode = false;
    MainWindowTest::removeLanguageFile();
}

void tst_MainWindowAreas::applyToWindow(DR43_MainWindow* window, const QString& what)
{
    if (what == QLatin1String("band pass masks")) {
        // Of the output channels (id 45).
        auto* masks = new RequestData(33, 45, RequestData::Read);
        for (int i = 0; i < 16; ++i)
            masks->setU32(4 * i, 0x80000000u | (0x15u << i));
        masks->payloadLength = 64;
        window->on_updateUi(masks);
    } else if (what == QLatin1String("channel records")) {
        // Of a loaded mode file, for areas with band points and one without.
        for (int channel : { 3, 5, 12 }) {
            auto* result = new SystemData(1);
            result->setByte(0, uint8_t(channel));
            result->content = channelRecordBytes(channel);
            window->on_systemResult(result);
        }
    } else if (what == QLatin1String("speaker type")) {
        emit window->bottomBar()->evt_freqTypeChanged(9, 2);
    } else if (what == QLatin1String("graphic view")) {
        window->on_balanceClicked(true);
    } else if (what == QLatin1String("input view, graphic view")) {
        window->on_inputAndOutputClicked(true);
        window->on_balanceClicked(true);
    } else if (what == QLatin1String("language")) {
        window->titleBar()->selectEnglish();
    }
}

void tst_MainWindowAreas::reportToWindow(DR43_MainWindow* window)
{
    for (const char* what : { "band pass masks", "channel records", "speaker type", "graphic view" })
        applyToWindow(window, QLatin1String(what));
    window->on_languageChanged(LANGUAGE_ENGLISH);
}

QByteArray tst_MainWindowAreas::modeFileOf(const DR43_MainWindow& window)
{
    ModeFile::Content content;
    for (int n = 1; n <= ModeFile::OutputChannels; ++n)
        content.outputRecords[size_t(n - 1)]
            = ModeFile::outputRecord(QByteArray(ModeFile::RouteRowSize, '\0'), window.channelEqualiserRecord(n));
    for (int n = 1; n <= ModeFile::InputChannels; ++n)
        content.inputRecords[size_t(n - 1)] = window.channelEqualiserRecord(n).toBytes();
    for (int i = 0; i < ModeFile::OutputMasks; ++i)
        content.outputMasks[size_t(i)] = window.passWords()[size_t(i)];
    return ModeFile::build(content);
}

QStringList tst_MainWindowAreas::describeArea(WidgetTop_2* top)
{
    QStringList out;
    const int n = top->channel();
    const CurveData* curve = CurveDataManager::getInstance()->getCurveData(n);
    for (int id : curve->pointIds())
        out << QStringLiteral("point %1: ").arg(id) + describePoint(*curve->getEQParam(id));
    WidgetCurveConfig* config = top->curveConfig();
    out << QStringLiteral("eq pass %1 / %2").arg(config->passSwitch()->getValue()).arg(config->getEQPass());
    for (int b = 1; b <= 31; ++b) {
        WidgetCurveConfigItem* item = config->item(b);
        out << QStringLiteral("band %1 pass %2 gain %3 freq %4 q %5 enabled %6")
                   .arg(b)
                   .arg(item->getPassValue())
                   .arg(item->m_editGain->text(), item->m_editFreq->text(), item->m_editQ->text())
                   .arg(item->m_editFreq->isEnabled());
    }
    WidgetPass_2* pass = top->passWidget();
    out << QStringLiteral("crossover %1 %2 %3 %4 / %5 %6 %7 %8")
               .arg(double(pass->highPassFreq()))
               .arg(pass->highPassSlope())
               .arg(pass->highPassFamily())
               .arg(pass->highPassSlopeCombo()->currentIndex())
               .arg(double(pass->lowPassFreq()))
               .arg(pass->lowPassSlope())
               .arg(pass->lowPassFamily())
               .arg(pass->lowPassFamilyCombo()->currentIndex());
    out << QStringLiteral("view %1 chart %2 texts %3 %4")
               .arg(top->eqModeSwitch()->getValue())
               .arg(top->balanceShow()->isHidden())
               .arg(top->eqModeSwitch()->text(), config->passSwitch()->text());
    return out;
}

tst_MainWindowAreas::Outcome tst_MainWindowAreas::runScenario(Built built)
{
    Outcome outcome;
    DR43_MainWindow window(nullptr);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qWarning() << "window not exposed";
    const bool shown = built == Built::ShownAreas || built == Built::ShownEditors;
    for (int n = 1; n <= DR43_MainWindow::ChannelCount; ++n) {
        if (built == Built::Editors || built == Built::ShownEditors)
            window.channelArea(n)->ensureEditors();
        if (shown)
            window.on_channelChecked(n);
    }
    // Back to the music page, on show at start.
    if (shown)
        window.pageButtons().at(0)->click();
    outcome.musicOnShow = window.currentWidget() == window.page(0);
    reportToWindow(&window);
    outcome.modeFileBefore = modeFileOf(window);
    outcome.backupBefore = QByteArray(reinterpret_cast<const char*>(g_pageRecords.bytes), sizeof g_pageRecords.bytes);
    for (int n = 1; n <= DR43_MainWindow::ChannelCount; ++n) {
        window.on_channelChecked(n);
        outcome.areas.insert(n, describeArea(window.channelTop(n)));
    }
    outcome.modeFileAfter = modeFileOf(window);
    outcome.backupAfter = QByteArray(reinterpret_cast<const char*>(g_pageRecords.bytes), sizeof g_pageRecords.bytes);
    window.on_balanceClicked(false);
    return outcome;
}

void tst_MainWindowAreas::onlyTheAreaOnShowIsBuiltAtStart()
{
    DR43_MainWindow window(nullptr);
    QVERIFY(window.isChannelAreaBuilt(1));
    // The music page is on show; channel 1's area lies under it.
    QWidget* music = window.page(0);
    QCOMPARE(window.currentWidget(), music);
    QVERIFY(!window.channelTop(1)->isHidden());
    for (int n = 2; n <= 17; ++n) {
        QVERIFY(!window.isChannelAreaBuilt(n));
        // Every channel's model exists all the same.
        const CurveData* curve = CurveDataManager::getInstance()->getCurveData(n);
        QVERIFY(curve);
        QVERIFY(curve->getEQParam(kHighPassPointId));
        QVERIFY(curve->getEQParam(kLowPassPointId));
        QCOMPARE(curve->getEQParam(1) != nullptr, n <= 7);
    }
    QVERIFY(!window.channelArea(0));
    QVERIFY(!window.channelArea(18));
    window.on_channelChecked(9);
    QVERIFY(window.isChannelAreaBuilt(9));
    QVERIFY(!window.channelTop(9)->isHidden());
    QVERIFY(music->isHidden());
    QVERIFY(!window.isChannelAreaBuilt(8));
    // It lies where channel 1's lies in the stacking order: under the navigation and bars.
    const QObjectList& order = window.children();
    QCOMPARE(order.indexOf(window.channelTop(9)) + 1, order.indexOf(window.channelTop(1)));
    QVERIFY(order.indexOf(window.channelTop(9)) < order.indexOf(window.pageButtons().first()));
    QVERIFY(order.indexOf(window.channelTop(9)) < order.indexOf(window.volumeLabels().first()));
}

void tst_MainWindowAreas::lateAreasShowWhatReachedThem()
{
    // A show reloads an area's editors from the model: compare windows whose areas were
    // shown alike.
    const Outcome late = runScenario(Built::Nothing);
    const Outcome early = runScenario(Built::Editors);
    const Outcome shown = runScenario(Built::ShownAreas);
    const Outcome shownEarly = runScenario(Built::ShownEditors);
    QVERIFY(late.musicOnShow && early.musicOnShow && shown.musicOnShow && shownEarly.musicOnShow);
    const std::pair<const Outcome*, const Outcome*> pairs[] = { { &late, &early }, { &shown, &shownEarly } };
    for (const auto& pair : pairs) {
        for (int n = 1; n <= 17; ++n) {
            const QStringList& a = pair.first->areas.value(n);
            const QStringList& b = pair.second->areas.value(n);
            QCOMPARE(a.size(), b.size());
            for (int i = 0; i < a.size(); ++i)
                QVERIFY2(a.at(i) == b.at(i),
                    qPrintable(QStringLiteral("channel %1, %2: %3 / %4")
                                   .arg(n)
                                   .arg(pair.first == &late ? "late" : "shown", a.at(i), b.at(i))));
        }
    }
    // The reports did reach the channels: channel 12's crossover and channel 3's bands
    // (in the mode file's codes: gain code 104 is -1.6 dB, Q code 0 is Q 0).
    QVERIFY(late.areas.value(12).join('\n').contains(QStringLiteral("crossover 92 4 0")));
    QVERIFY(late.areas.value(3).join('\n').contains(QStringLiteral("point 1: t0 q0 g-1.6 f43 fam0 s0 p0")));
}

void tst_MainWindowAreas::modeFileAndBackupDoNotDependOnShownAreas()
{
    const Outcome early = runScenario(Built::Editors);
    for (Built built : { Built::Nothing, Built::ShownAreas, Built::ShownEditors }) {
        const Outcome late = runScenario(built);
        QCOMPARE(late.modeFileBefore.size(), ModeFile::Size);
        QCOMPARE(late.modeFileBefore, late.modeFileAfter);
        QCOMPARE(late.modeFileBefore, early.modeFileBefore);
        QCOMPARE(late.modeFileAfter, early.modeFileAfter);
        QCOMPARE(late.backupBefore, late.backupAfter);
        QCOMPARE(late.backupBefore, early.backupBefore);
    }
}

void tst_MainWindowAreas::lateAreaKeepsFocusGroupsAsAtStart()
{
    DR43_MainWindow window(nullptr);
    UIFocusGroups* ui = UIFocusGroups::getInstance();
    // Channel 9 has no page of its own (the surround, centre and subwoofer pages hold 5 to 7).
    QVERIFY(!ui->hasFocusGroup(9));
    const QList<QWidget*> bar = window.bottomBar()->getFocusWidgets();
    const UIFocusGroups::FocusState before = ui->saveFocusState();

    WidgetTop_2* top = window.channelArea(9);
    // Built while channel 1's group is in use: the user's list stays.
    const UIFocusGroups::FocusState after = ui->saveFocusState();
    QCOMPARE(after.current, before.current);
    QCOMPARE(after.index, before.index);
    // Columns Q, gain, frequency over the 31 bands, the crossover fields, the bar's fields.
    QList<QWidget*> expected;
    for (int column = 0; column < 3; ++column)
        for (int b = 1; b <= 31; ++b)
            expected << top->curveConfig()->item(b)->getFocusEdits()->at(column);
    expected << top->passWidget()->getFocusWidgets() << bar;
    QCOMPARE(ui->focusGroup(9), expected);
    // Channel 1's group is the music page's band editor's, registered after the areas.
    QCOMPARE(ui->focusGroup(1).size(), 3 * 31);

    // A group another panel registered for a channel before its area came stays.
    const QList<QWidget*> page = { window.bottomBar() };
    ui->setFocusGroup(4, page);
    window.channelArea(4);
    QCOMPARE(ui->focusGroup(4), page);
    window.on_channelChecked(9);
    QCOMPARE(ui->saveFocusState().current, expected);
}

void tst_MainWindowAreas::lateAreaFollowsTheWindowSize()
{
    DR43_MainWindow window(nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(1800, 1095);
    QCoreApplication::processEvents();
    const QRect one = window.channelTop(1)->geometry();
    window.on_channelChecked(11);
    QCOMPARE(window.channelTop(11)->geometry(), one);
    QCOMPARE(one, QRect(0, 84, 1800, 606));
    // Its own children keep their proportions as well: the band editor of (10, 227, 1006, 300).
    QCOMPARE(window.channelTop(11)->curveConfig()->geometry(), QRect(15, 341, 1509, 450));
    window.resize(1200, 730);
    QCoreApplication::processEvents();
    QCOMPARE(window.channelTop(11)->geometry(), QRect(0, 56, 1200, 404));
}

void tst_MainWindowAreas::lateAreaTextsAsAtStart_data()
{
    QTest::addColumn<QByteArray>("languageFile");
    QTest::addColumn<bool>("relabel");
    QTest::newRow("Chinese") << QByteArray(1, '\1') << false;
    QTest::newRow("English from the language file") << QByteArray(1, '\0') << false;
    QTest::newRow("English, areas relabelled") << QByteArray(1, '\0') << true;
}

void tst_MainWindowAreas::lateAreaTextsAsAtStart()
{
    // A late area's texts are those of one built with the window, in every language state.
    QFETCH(QByteArray, languageFile);
    QFETCH(bool, relabel);
    MainWindowTest::writeLanguageFile(languageFile);
    DR43_MainWindow window(nullptr);
    if (relabel)
        window.on_languageChanged(LANGUAGE_ENGLISH);
    window.on_balanceClicked(true);
    auto texts = [](WidgetTop_2* top) {
        QStringList t;
        for (QLabel* label : top->balanceShow()->findChildren<QLabel*>())
            t << label->text();
        t << top->eqModeSwitch()->text() << top->curveConfig()->passSwitch()->text();
        for (QLabel* label : top->curveConfig()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            t << label->text();
        for (QComboBox* combo : top->passWidget()->findChildren<QComboBox*>())
            t << combo->itemText(0);
        return t;
    };
    const QStringList first = texts(window.channelTop(1));
    QCOMPARE(texts(window.channelArea(12)), first);
    QCOMPARE(first.contains(QStringLiteral("Bass")), relabel);
    MainWindowTest::removeLanguageFile();
    window.on_languageChangChinese();
}

void tst_MainWindowAreas::lateAreaSendsItsWrites()
{
    DR43_MainWindow window(nullptr);
    std::vector<std::unique_ptr<RequestData>> sent;
    connect(&window, &DR43_MainWindow::evt_dataChanged, this, [&sent](RequestData* data) { sent.emplace_back(data); });
    // The EQ pass of channel 3 goes to the unit as id 134; a band's pass switch as a mask of id 46.
    WidgetTop_2* top = window.channelArea(3);
    top->curveConfig()->passSwitch()->click();
    QCOMPARE(sent.size(), size_t(1));
    QCOMPARE(sent.back()->id, 134);
    QCOMPARE(sent.back()->u16(0), uint16_t(1));
    QCOMPARE(window.channelEQPass(3), 1);
    QCOMPARE(window.channelEqualiserRecord(3).eqPass, uint8_t(1));
    QCOMPARE(window.channelEQPass(4), 0);
}

void tst_MainWindowAreas::clickBuildsNoHiddenEditor()
{
    DR43_MainWindow window(nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, 20000));
    for (int n = 2; n <= DR43_MainWindow::ChannelCount; ++n) {
        window.on_channelChecked(n);
        QCoreApplication::processEvents();
        window.repaint();
        WidgetTop_2* top = window.channelTop(n);
        QVERIFY(top);
        QVERIFY(top->isVisible());
        QVERIFY(!top->editorsBuilt());
        QVERIFY(top->findChildren<WidgetPass_2*>().isEmpty());
        QVERIFY(top->findChildren<WidgetCurveConfig*>().isEmpty());
        QVERIFY(top->findChildren<WidgetCurve*>().isEmpty());
        // The view switch, the chart and its captions, the divider.
        QVERIFY2(top->findChildren<QWidget*>().size() <= 12, qPrintable(QString::number(n)));
    }
    // Nor does anything the window orders for every area or reports for a channel.
    reportToWindow(&window);
    window.on_inputAndOutputClicked(true);
    window.on_inputAndOutputClicked(false);
    window.on_channelChecked(16);
    for (int n = 2; n <= DR43_MainWindow::ChannelCount; ++n)
        QVERIFY2(!window.channelTop(n)->editorsBuilt(), qPrintable(QString::number(n)));
    WidgetTop_2* top = window.channelTop(16);
    QVERIFY(top->balanceShow()->isVisible());
    QCOMPARE(top->eqModeSwitch()->getValue(), 1);
    // An editor asked for is there at once, hidden as ever.
    WidgetCurveConfig* config = top->curveConfig();
    QVERIFY(config);
    QVERIFY(top->editorsBuilt());
    QVERIFY(config->isHidden() && top->passWidget()->isHidden() && top->curve()->isHidden());
    QVERIFY(!window.channelTop(15)->editorsBuilt());
    window.on_balanceClicked(false);
}

void tst_MainWindowAreas::lateEditorsShowWhatReachedTheArea_data()
{
    QTest::addColumn<QString>("what");
    for (const char* what : { "band pass masks", "channel records", "speaker type", "graphic view",
             "input view, graphic view", "language" })
        QTest::newRow(what) << QString::fromLatin1(what);
}

void tst_MainWindowAreas::lateEditorsShowWhatReachedTheArea()
{
    // The same report reaches areas shown once whose editors do not exist yet, and areas
    // whose editors do: once built, the late editors hold what the early ones hold.
    QFETCH(QString, what);
    const QList<int> channels = { 3, 9, 12 };
    auto run = [&](bool editorsFirst, QMap<int, QStringList>& areas, int& builtBeforeAsked) {
        DR43_MainWindow window(nullptr);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window, 20000))
            qWarning() << "window not exposed";
        for (int n : channels) {
            if (editorsFirst)
                window.channelArea(n)->ensureEditors();
            window.on_channelChecked(n);
        }
        window.pageButtons().at(0)->click();
        applyToWindow(&window, what);
        builtBeforeAsked = 0;
        for (int n : channels)
            builtBeforeAsked += window.channelTop(n)->editorsBuilt() ? 1 : 0;
        for (int n : channels)
            areas.insert(n, describeArea(window.channelTop(n)));
        window.on_balanceClicked(false);
        if (g_isInputView)
            window.on_inputAndOutputClicked(false);
        QMetaObject::invokeMethod(window.titleBar(), "on_action_7"); // the menu's Chinese
    };
    QMap<int, QStringList> late;
    QMap<int, QStringList> early;
    int lateBuilt = -1;
    int earlyBuilt = -1;
    run(false, late, lateBuilt);
    run(true, early, earlyBuilt);
    QCOMPARE(lateBuilt, 0);
    QCOMPARE(earlyBuilt, channels.size());
    for (int n : channels) {
        const QStringList& a = late.value(n);
        const QStringList& b = early.value(n);
        QCOMPARE(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i)
            QCOMPARE(a.at(i), b.at(i));
    }
    // The report did reach the editors.
    const QString nine = late.value(9).join('\n');
    const QString twelve = late.value(12).join('\n');
    if (what == QLatin1String("band pass masks"))
        QVERIFY(nine.contains(QStringLiteral("band 9 pass 1")) && nine.contains(QStringLiteral("band 10 pass 0")));
    else if (what == QLatin1String("channel records"))
        QVERIFY(twelve.contains(QStringLiteral("crossover 92 4 0")));
    else if (what == QLatin1String("speaker type"))
        QVERIFY(nine.contains(QStringLiteral("crossover 300 3 0 3 / 2200 3 0 0")));
    else if (what.endsWith(QLatin1String("graphic view")))
        QVERIFY(nine.contains(QStringLiteral("view 1 chart 0")));
    else if (what == QLatin1String("language"))
        QVERIFY(nine.contains(QStringLiteral("texts PEQ Pass")));
}

QTEST_MAIN(tst_MainWindowAreas)
#include "tst_MainWindowAreas.moc"
