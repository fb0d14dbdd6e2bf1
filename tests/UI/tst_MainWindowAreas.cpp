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

// The channel areas are built on first use; whatever reached a channel before its area
// existed is there when it is shown, and nothing the program writes or sends differs
// from a window whose areas were all built at start.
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

private:
    struct Outcome
    {
        QMap<int, QStringList> areas; // what each area's editors hold once shown
        QByteArray modeFileBefore; // made before any area but channel 1's was shown
        QByteArray modeFileAfter; // made after every area was shown
        QByteArray backupBefore;
        QByteArray backupAfter;
    };
    static Outcome runScenario(bool buildAllFirst);
    static void reportToWindow(DR43_MainWindow* window);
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

void tst_MainWindowAreas::reportToWindow(DR43_MainWindow* window)
{
    // Band pass masks of the output channels (id 45).
    auto* masks = new RequestData(33, 45, RequestData::Read);
    for (int i = 0; i < 16; ++i)
        masks->setU32(4 * i, 0x80000000u | (0x15u << i));
    masks->payloadLength = 64;
    window->on_updateUi(masks);
    // Channel records of a loaded mode file, for an area with band points and one without.
    for (int channel : { 3, 5, 12 }) {
        auto* result = new SystemData(1);
        result->setByte(0, uint8_t(channel));
        result->content = channelRecordBytes(channel);
        window->on_systemResult(result);
    }
    // A speaker type for channel 9, the graphic view, and the other language.
    emit window->bottomBar()->evt_freqTypeChanged(9, 2);
    window->on_balanceClicked(true);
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

tst_MainWindowAreas::Outcome tst_MainWindowAreas::runScenario(bool buildAllFirst)
{
    Outcome outcome;
    DR43_MainWindow window(nullptr);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qWarning() << "window not exposed";
    if (buildAllFirst)
        for (int n = 1; n <= DR43_MainWindow::ChannelCount; ++n)
            window.channelArea(n);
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
    const Outcome late = runScenario(false);
    const Outcome early = runScenario(true);
    for (int n = 1; n <= 17; ++n) {
        const QStringList& a = late.areas.value(n);
        const QStringList& b = early.areas.value(n);
        QCOMPARE(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i)
            QCOMPARE(a.at(i), b.at(i));
    }
    // The reports did reach the channels: channel 12's crossover and channel 3's bands
    // (in the mode file's codes: gain code 104 is -1.6 dB, Q code 0 is Q 0).
    QVERIFY(late.areas.value(12).join('\n').contains(QStringLiteral("crossover 92 4 0")));
    QVERIFY(late.areas.value(3).join('\n').contains(QStringLiteral("point 1: t0 q0 g-1.6 f43 fam0 s0 p0")));
}

void tst_MainWindowAreas::modeFileAndBackupDoNotDependOnShownAreas()
{
    const Outcome late = runScenario(false);
    const Outcome early = runScenario(true);
    QCOMPARE(late.modeFileBefore.size(), ModeFile::Size);
    QCOMPARE(late.modeFileBefore, late.modeFileAfter);
    QCOMPARE(late.modeFileBefore, early.modeFileBefore);
    QCOMPARE(late.modeFileAfter, early.modeFileAfter);
    QCOMPARE(late.backupBefore, late.backupAfter);
    QCOMPARE(late.backupBefore, early.backupBefore);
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

QTEST_MAIN(tst_MainWindowAreas)
#include "tst_MainWindowAreas.moc"
