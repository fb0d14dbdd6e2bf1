/*
 * Qt Test cases for WidgetTop_2, one channel's equaliser page, each page built from
 * baseOf(channel), the channel number and 31 bands. The cases check child geometry, ids and
 * styles, and that the editor children stay hidden. They check that a click on the mode switch
 * emits evt_balanceClicked while setBalance changes the view silently. They also cover the 31-bit
 * pass mask and the forwarding of signals between the band editor, the crossover editor and the
 * curve, plus re-synchronisation on every show, translation, proportional resizing and lazily
 * built editors. barstest::Recorder records what a page sends outward, so cases can assert that
 * nothing reaches the unit. Host repeats the main window's fan-out of the view switch across
 * pages.
 */
#include "BarsTestSupport.h"

#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Model/EQPointInfo.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/WidgetBalanceShow.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/LineEditPEQFreq.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QMap>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Each channel gets 40 ids: channel 1 starts at 50, channel 9 at 370 and channel 17 at 690.
int baseOf(int channel)
{
    return 50 + 40 * (channel - 1);
}

// The main window's part for the view switch: every page follows a click on any.
struct Host
{
    // Owns every page as a child, so all pages are deleted with the Host; pages only points at
    // them.
    QWidget window;
    QMap<int, WidgetTop_2*> pages;
    // Counts click reports from any page; clickOnAnyPageSwitchesAll17 uses it to prove that the
    // fan-out does not trigger further reports.
    int balanceClicks = 0;

    explicit Host(int count)
    {
        for (int n = 1; n <= count; ++n) {
            auto* page = new WidgetTop_2(baseOf(n), n, 31, &window);
            // The window is the connection context, so the lambda, which captures this, is
            // disconnected when the window goes.
            QObject::connect(page, &WidgetTop_2::evt_balanceClicked, &window, [this](bool flag) {
                ++balanceClicks;
                for (WidgetTop_2* p : qAsConst(pages))
                    p->setBalance(flag);
            });
            // Pages are added after their connection is made, but the lambda reads pages only at
            // click time, when all of them are present.
            pages.insert(n, page);
        }
    }
};

} // namespace

// The equaliser area of one channel: construction, relays and wiring, the view
// switch, pass masks, re-synchronisation when shown, language and layout.
class tst_WidgetTop_2 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction_data();
    void construction();
    void editorsAreHiddenAndStayHidden();
    void setBalanceShowsChartWithoutSignal();
    void setBalanceFalseShowsTheDivider();
    void clickReportsTheNewView();
    void clickOnAnyPageSwitchesAll17();
    void updatePassData_data();
    void updatePassData();
    void relaysRequestsOfBothEditors();
    void editorSignalsReachTheCurve_data();
    void editorSignalsReachTheCurve();
    void curveSignalsReachTheEditors();
    void freqTypeReachesOnlyItsOwnChannel();
    void showingResynchronisesEveryTime();
    void inputViewForwardedToTheBandEditor();
    void switchTextFollowsTheLanguage();
    void resizeKeepsProportions();
    void editorsOnFirstUse();
    void render();
};

void tst_WidgetTop_2::initTestCase()
{
    barstest::loadSkin();
}

void tst_WidgetTop_2::construction_data()
{
    QTest::addColumn<int>("channel");
    // Rows cover the first, a middle and the last of the 17 channels.
    QTest::newRow("channel 1") << 1;
    QTest::newRow("channel 9") << 9;
    QTest::newRow("channel 17") << 17;
}

void tst_WidgetTop_2::construction()
{
    QFETCH(int, channel);
    WidgetTop_2 page(baseOf(channel), channel, 31);
    QCOMPARE(page.channel(), channel);
    // After construction, the shared singleton must hold curve data for this channel, which later
    // cases fetch directly.
    QVERIFY(CurveDataManager::getInstance()->getCurveData(channel) != nullptr);
    QCOMPARE(page.size(), QSize(1200, 404));
    // Its look, one flat colour, is painted rather than set as a sheet over its children.
    QVERIFY(page.styleSheet().isEmpty());
    QVERIFY(globalStyle(QStringLiteral("WidgetNQGFMain")).contains(QStringLiteral("#1A212B")));
    // The colour is first checked to be in the WidgetNQGFMain sheet at 275, so this pixel
    // comparison ties the painted background to the skin.
    QCOMPARE(page.grab().toImage().pixelColor(600, 200), QColor(QStringLiteral("#1A212B")));

    QCOMPARE(page.passWidget()->parentWidget(), &page);
    QCOMPARE(page.passWidget()->pos(), QPoint(1025, 0));
    QCOMPARE(page.passWidget()->channel(), channel);
    QCOMPARE(page.curveConfig()->pos(), QPoint(10, 227));
    QCOMPARE(page.curveConfig()->channel(), channel);
    QCOMPARE(page.curveConfig()->bandCount(), 31);
    QCOMPARE(page.curve()->pos(), QPoint(13, 10));
    QCOMPARE(page.curve()->m_channel, channel);

    PushButtonSwitchText* sw = page.eqModeSwitch();
    QCOMPARE(sw->geometry(), QRect(11, 187, 37, 36));
    QCOMPARE(sw->getValue(), 0);
    // The switch id is the channel base plus 6; for channel 9 that is 370 + 6 = 376.
    QCOMPARE(sw->getId(), uint16_t(baseOf(channel) + 6));
    QCOMPARE(sw->getKind(), uint32_t(2));
    QCOMPARE(sw->text(), QStringLiteral("参数\n均衡"));
    QCOMPARE(sw->currentStyle(), globalStyle(QStringLiteral("WidgetTopCurve_OFF")));

    // The chart and the divider share one rectangle; setBalance shows exactly one of them.
    QCOMPARE(page.balanceShow()->geometry(), QRect(48, 192, 961, 26));
    QCOMPARE(page.balanceLine()->geometry(), QRect(48, 192, 961, 26));
    QCOMPARE(page.balanceLine()->text(), QString());
    QCOMPARE(page.balanceLine()->styleSheet(), globalStyle(QStringLiteral("WidgetTopBalanceLine")));
}

void tst_WidgetTop_2::editorsAreHiddenAndStayHidden()
{
    WidgetTop_2 page(baseOf(2), 2, 31);
    page.show();
    QVERIFY(page.passWidget()->isHidden());
    QVERIFY(page.curveConfig()->isHidden());
    QVERIFY(page.curve()->isHidden());
    QVERIFY(page.eqModeSwitch()->isHidden());
    QVERIFY(page.balanceShow()->isHidden());
    QVERIFY(page.balanceLine()->isHidden());
    // Toggling the view and hiding and showing the page again must not reveal any editor child.
    page.setBalance(true);
    page.setBalance(false);
    page.hide();
    page.show();
    QVERIFY(page.passWidget()->isHidden());
    QVERIFY(page.curveConfig()->isHidden());
    QVERIFY(page.curve()->isHidden());
    QVERIFY(page.eqModeSwitch()->isHidden());
}

void tst_WidgetTop_2::setBalanceShowsChartWithoutSignal()
{
    WidgetTop_2 page(baseOf(3), 3, 31);
    QSignalSpy clicked(&page, &WidgetTop_2::evt_balanceClicked);
    barstest::Recorder rec(&page);
    // setBalance is the receiving end of the fan-out: it changes the switch, labels and enabled
    // editors, but emits no click and sends nothing.
    page.setBalance(true);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(rec.sent.size(), 0);
    QCOMPARE(page.eqModeSwitch()->getValue(), 1);
    QCOMPARE(page.eqModeSwitch()->text(), QStringLiteral("图示\n均衡"));
    QCOMPARE(page.eqModeSwitch()->currentStyle(), globalStyle(QStringLiteral("WidgetTopCurve_ON")));
    QVERIFY(!page.balanceShow()->isHidden());
    QVERIFY(page.balanceLine()->isHidden());
    // In the graphic view only the band gains stay editable.
    WidgetCurveConfigItem* band = page.curveConfig()->item(5);
    QVERIFY(band);
    QVERIFY(!band->m_editFreq->isEnabled());
    QVERIFY(!band->m_editQ->isEnabled());
    QVERIFY(band->m_editGain->isEnabled());

    // Returning to the parametric view re-enables frequency and Q editing for the band.
    page.setBalance(false);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(page.eqModeSwitch()->getValue(), 0);
    QCOMPARE(page.eqModeSwitch()->text(), QStringLiteral("参数\n均衡"));
    QVERIFY(page.balanceShow()->isHidden());
    QVERIFY(!page.balanceLine()->isHidden());
    QVERIFY(band->m_editFreq->isEnabled());
    QVERIFY(band->m_editQ->isEnabled());
}

void tst_WidgetTop_2::setBalanceFalseShowsTheDivider()
{
    WidgetTop_2 page(baseOf(4), 4, 31);
    QVERIFY(page.balanceLine()->isHidden());
    page.setBalance(false);
    QVERIFY(!page.balanceLine()->isHidden());
    QVERIFY(page.balanceShow()->isHidden());
    QCOMPARE(page.eqModeSwitch()->getValue(), 0);
}

void tst_WidgetTop_2::clickReportsTheNewView()
{
    WidgetTop_2 page(baseOf(5), 5, 31);
    QSignalSpy clicked(&page, &WidgetTop_2::evt_balanceClicked);
    barstest::Recorder rec(&page);
    // Each click toggles the switch and reports the new view, so the first click reports true
    // (graphic) and the second false.
    page.eqModeSwitch()->click();
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toBool(), true);
    page.eqModeSwitch()->click();
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(clicked.at(1).at(0).toBool(), false);
    // A view mode of this program: nothing goes to the unit.
    QCOMPARE(rec.sent.size(), 0);
    QCOMPARE(rec.systemCount, 0);
}

void tst_WidgetTop_2::clickOnAnyPageSwitchesAll17()
{
    Host host(17);
    host.pages.value(7)->eqModeSwitch()->click();
    // Page 7's click fires the lambda once; the silent setBalance calls on all 17 pages add no
    // further reports.
    QCOMPARE(host.balanceClicks, 1); // no loop back through the pages
    for (WidgetTop_2* page : qAsConst(host.pages)) {
        QCOMPARE(page->eqModeSwitch()->getValue(), 1);
        QVERIFY(!page->balanceShow()->isHidden());
        QVERIFY(page->balanceLine()->isHidden());
    }
    // Page 17 is now at value 1, so its click switches every page back to 0.
    host.pages.value(17)->eqModeSwitch()->click();
    QCOMPARE(host.balanceClicks, 2);
    for (WidgetTop_2* page : qAsConst(host.pages)) {
        QCOMPARE(page->eqModeSwitch()->getValue(), 0);
        QVERIFY(page->balanceShow()->isHidden());
        QVERIFY(!page->balanceLine()->isHidden());
    }
}

void tst_WidgetTop_2::updatePassData_data()
{
    // Bit n - 1 of the mask stands for band n; bit 31 has no band.
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<QList<int>>("passBands");
    QTest::newRow("0 clears every band") << quint32(0) << QList<int> {};
    QTest::newRow("bit 0 is band 1") << quint32(0x1) << QList<int> { 1 };
    QTest::newRow("bit 30 is band 31") << quint32(0x40000000) << QList<int> { 31 };
    QTest::newRow("bit 31 is ignored") << quint32(0x80000000) << QList<int> {};
    // Bits 1, 9 and 16 give 0x2 | 0x200 | 0x10000 = 0x10202, which maps to bands 2, 10 and 17.
    QTest::newRow("bands 2, 10, 17") << quint32((1u << 1) | (1u << 9) | (1u << 16)) << QList<int> { 2, 10, 17 };
    // An immediately invoked lambda builds the expected list 1 to 31 inline.
    QTest::newRow("all 32 bits: bands 1 to 31") << quint32(0xFFFFFFFF) << [] {
        QList<int> all;
        for (int n = 1; n <= 31; ++n)
            all.append(n);
        return all;
    }();
}

void tst_WidgetTop_2::updatePassData()
{
    QFETCH(quint32, mask);
    QFETCH(QList<int>, passBands);
    WidgetTop_2 page(baseOf(6), 6, 31);
    // Start from every band on, so that clearing shows.
    page.updatePassData(0x7FFFFFFF);
    // The recorder is attached after seeding, so only the call under test could be recorded.
    barstest::Recorder rec(&page);
    page.updatePassData(mask);
    for (int n = 1; n <= 31; ++n)
        QCOMPARE(page.curveConfig()->item(n)->getPassValue() != 0, passBands.contains(n));
    // Bit 31 is masked off on both sides, so 0xFFFFFFFF is compared as 0x7FFFFFFF.
    QCOMPARE(page.curveConfig()->getPassData() & 0x7FFFFFFFu, mask & 0x7FFFFFFFu);
    QCOMPARE(rec.sent.size(), 0);
}

void tst_WidgetTop_2::relaysRequestsOfBothEditors()
{
    WidgetTop_2 page(baseOf(8), 8, 31);
    barstest::Recorder rec(&page);
    QSignalSpy loading(&page, &WidgetTop_2::evt_ShowLoadingDialog);
    // The editors' signals are emitted directly, as if from the editors themselves; the page must
    // forward writes in order (ids 301, then 335), both system calls whatever their flag, and the
    // loading-dialog flag.
    emit page.curveConfig()->evt_dataChanged(RequestData::write(5, 301));
    emit page.passWidget()->evt_dataChanged(RequestData::write(13, 335));
    emit page.curveConfig()->evt_systemFunc(new SystemData, false);
    emit page.passWidget()->evt_systemFunc(new SystemData, true);
    emit page.curveConfig()->evt_ShowLoadingDialog(true);
    QCOMPARE(rec.sent.size(), 2);
    QCOMPARE(rec.sent[0].id, 301);
    QCOMPARE(rec.sent[1].id, 335);
    QCOMPARE(rec.systemCount, 2);
    QCOMPARE(loading.count(), 1);
    QCOMPARE(loading.at(0).at(0).toBool(), true);
}

void tst_WidgetTop_2::editorSignalsReachTheCurve_data()
{
    // The relay column selects which of the five forwardings a row checks; each branch spies on
    // the curve and checks that the arguments arrive unchanged.
    QTest::addColumn<QString>("relay");
    QTest::newRow("band editor config changed") << "config";
    QTest::newRow("band editor light") << "light";
    QTest::newRow("band editor pass") << "pass";
    QTest::newRow("crossover point changed") << "pf";
    QTest::newRow("crossover light") << "pflight";
}

void tst_WidgetTop_2::editorSignalsReachTheCurve()
{
    QFETCH(QString, relay);
    WidgetTop_2 page(baseOf(10), 10, 31);
    WidgetCurve* curve = page.curve();
    if (relay == "config") {
        QSignalSpy spy(curve, &WidgetCurve::evt_ConfigChanged);
        emit page.curveConfig()->evt_ConfigChanged(7);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 7);
    } else if (relay == "light") {
        QSignalSpy spy(curve, &WidgetCurve::evt_ConfigLightChanged);
        emit page.curveConfig()->evt_ConfigLightChanged(4, true);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 4);
        QCOMPARE(spy.at(0).at(1).toBool(), true);
    } else if (relay == "pass") {
        QSignalSpy spy(curve, &WidgetCurve::evt_PEQPASSChanged);
        emit page.curveConfig()->evt_PEQPASSChanged(1);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 1);
    } else if (relay == "pf") {
        QSignalSpy spy(curve, &WidgetCurve::evt_ConfigPFChanged);
        emit page.passWidget()->evt_ConfigPFChanged(2050);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 2050);
    } else {
        QSignalSpy spy(curve, &WidgetCurve::evt_ConfigLightChanged);
        emit page.passWidget()->evt_ConfigLightChanged(2049, false);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 2049);
        QCOMPARE(spy.at(0).at(1).toBool(), false);
    }
}

void tst_WidgetTop_2::curveSignalsReachTheEditors()
{
    WidgetTop_2 page(baseOf(3), 3, 31);
    CurveData* data = CurveDataManager::getInstance()->getCurveData(3);
    QVERIFY(data);
    // A drag of the high-pass handle reaches the crossover editor, which takes the
    // point's frequency from the curve data.
    EQPointParam* hp = data->getEQParam(2050);
    QVERIFY(hp);
    // The crossover editor reads the frequency from the shared curve data, not from the signal, so
    // the data is changed before emitting.
    hp->freq = 1000.0f;
    emit page.curve()->evt_CurvePFChanged(2050);
    QCOMPARE(page.passWidget()->highPassFreq(), 1000.0f);
    // A drag of a band handle reaches the band editor.
    EQPointParam* band = data->getEQParam(3);
    QVERIFY(band);
    // Likewise the band editor takes the gain from the curve data when it receives
    // evt_CurveChanged(3).
    band->gain = 6.0f;
    emit page.curve()->evt_CurveChanged(3);
    QCOMPARE(page.curveConfig()->item(3)->m_editGain->getValue(), 6.0f);
}

void tst_WidgetTop_2::freqTypeReachesOnlyItsOwnChannel()
{
    WidgetTop_2 page(baseOf(12), 12, 31);
    const float high = page.passWidget()->highPassFreq();
    // A type change for channel 3 is ignored by channel 12's page, leaving the high-pass frequency
    // as it was.
    emit page.evt_freqTypeChanged(3, 1);
    QCOMPARE(page.passWidget()->highPassFreq(), high);
    emit page.evt_freqTypeChanged(12, 1); // high-frequency speaker
    // Speaker type 1 on its own channel sets the crossover to 2200 high-pass and 20600 low-pass.
    QCOMPARE(page.passWidget()->highPassFreq(), 2200.0f);
    QCOMPARE(page.passWidget()->lowPassFreq(), 20600.0f);
}

void tst_WidgetTop_2::showingResynchronisesEveryTime()
{
    WidgetTop_2 page(baseOf(13), 13, 31);
    QSignalSpy bands(page.curveConfig(), &WidgetCurveConfig::evt_drawOnPainting);
    QSignalSpy points(page.passWidget(), &WidgetPass_2::evt_ConfigPFChanged);
    page.show();
    QCOMPARE(bands.count(), 1);
    QCOMPARE(points.count(), 2); // both crossover points
    page.hide();
    page.show();
    // The second show doubles both counts, proving re-synchronisation on every show and not just
    // the first.
    QCOMPARE(bands.count(), 2);
    QCOMPARE(points.count(), 4);
}

void tst_WidgetTop_2::inputViewForwardedToTheBandEditor()
{
    WidgetTop_2 page(baseOf(14), 14, 31);
    page.setBalance(true);
    // With the graphic view on, setInputAndOutput(true) also disables the band gains; false
    // re-enables the gain, while frequency stays disabled because the graphic view remains on.
    page.setInputAndOutput(true);
    QVERIFY(!page.curveConfig()->item(11)->m_editGain->isEnabled());
    QVERIFY(!page.curveConfig()->item(31)->m_editGain->isEnabled());
    page.setInputAndOutput(false);
    QVERIFY(page.curveConfig()->item(11)->m_editGain->isEnabled());
    QVERIFY(!page.curveConfig()->item(11)->m_editFreq->isEnabled());
}

void tst_WidgetTop_2::switchTextFollowsTheLanguage()
{
    WidgetTop_2 page(baseOf(15), 15, 31);
    {
        // The English translation is installed only while this object lives; after the block,
        // texts revert to the source strings, as checked at 566.
        barstest::English english;
        QVERIFY(english.loaded());
        PushButtonSwitchText* sw = page.eqModeSwitch();
        // Setting the switch to its current value makes it relabel through tr, picking up the
        // loaded translation.
        sw->setValue(static_cast<uint8_t>(sw->getValue())); // as the main window relabels
        QCOMPARE(sw->text(), QStringLiteral("PEQ"));
        page.setBalance(true);
        QCOMPARE(sw->text(), QStringLiteral("GEQ"));
        page.balanceShow()->retranslateUi();
        QCOMPARE(page.balanceShow()->bandLabel(0)->text(), QStringLiteral("Subwoofer"));
        // The page's own texts are in the translation file too.
        QCOMPARE(WidgetTop_2::tr("参数\n均衡"), QStringLiteral("PEQ"));
        QCOMPARE(WidgetTop_2::tr("图示\n均衡"), QStringLiteral("GEQ"));
    }
    // Outside the English scope, relabelling yields the untranslated source text again.
    page.eqModeSwitch()->setValue(1);
    QCOMPARE(page.eqModeSwitch()->text(), QStringLiteral("图示\n均衡"));
}

void tst_WidgetTop_2::resizeKeepsProportions()
{
    WidgetTop_2 page(baseOf(16), 16, 31);
    page.setBalance(true); // the chart lays out its children while it is shown
    page.show();
    // Ratios are taken at 1200x404, so doubling the size doubles every child: the chart (48, 192,
    // 961, 26) becomes (96, 384, 1922, 52), the switch (11, 187, 37, 36) becomes (22, 374, 74, 72)
    // and the band editor (10, 227) becomes (20, 454).
    page.initChildRatios();
    page.resize(2400, 808);
    QCOMPARE(page.balanceShow()->geometry(), QRect(96, 384, 1922, 52));
    // The chart's picture fills the whole chart at the new size.
    QCOMPARE(page.balanceShow()->picture()->geometry(), QRect(0, 0, 1922, 52));
    QCOMPARE(page.balanceLine()->geometry(), QRect(96, 384, 1922, 52));
    QCOMPARE(page.eqModeSwitch()->geometry(), QRect(22, 374, 74, 72));
    QCOMPARE(page.curveConfig()->pos(), QPoint(20, 454));
    page.resize(1200, 404);
    // Shrinking back reproduces the original rectangle exactly, with no drift from rounding.
    QCOMPARE(page.balanceShow()->geometry(), QRect(48, 192, 961, 26));
}

void tst_WidgetTop_2::editorsOnFirstUse()
{
    // Built for a host that makes the editors on first use: the view switch and a show
    // reach what exists, and the first ask builds the editors once, hidden, in proportion.
    WidgetTop_2 page(baseOf(11), 11, 31, nullptr, WidgetTop_2::Editors::OnFirstUse);
    QSignalSpy needed(&page, &WidgetTop_2::evt_editorsNeeded);
    QSignalSpy shown(&page, &WidgetTop_2::evt_shownBeforeEditors);
    page.setBalance(true);
    page.initChildRatios();
    page.resize(2400, 808);
    page.show();
    // Showing the page must not create the editors; instead evt_shownBeforeEditors reports channel
    // 11 once.
    QVERIFY(!page.editorsBuilt());
    QVERIFY(page.findChildren<WidgetCurveConfig*>().isEmpty());
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toInt(), 11);
    QVERIFY(!page.balanceShow()->isHidden());
    QCOMPARE(page.eqModeSwitch()->getValue(), 1);

    // This call is the first ask: it builds the editors and emits evt_editorsNeeded once with the
    // channel.
    WidgetCurveConfig* config = page.curveConfig();
    QVERIFY(config);
    QCOMPARE(needed.count(), 1);
    QCOMPARE(needed.at(0).at(0).toInt(), 11);
    QCOMPARE(page.passWidget()->channel(), 11);
    // Asking for the crossover editor afterwards must not build again or emit a second time.
    QCOMPARE(needed.count(), 1);
    QVERIFY(config->isHidden() && page.passWidget()->isHidden() && page.curve()->isHidden());
    // The lazily built editor takes the position scaled for the current 2400x808 size, then
    // follows the resize back to (10, 227).
    QCOMPARE(config->pos(), QPoint(20, 454));
    page.resize(1200, 404);
    QCOMPARE(config->pos(), QPoint(10, 227));
    QCOMPARE(page.passWidget()->pos(), QPoint(1025, 0));
    // Wired as at construction: the speaker type reaches the crossover editor.
    emit page.evt_freqTypeChanged(11, 1);
    QCOMPARE(page.passWidget()->highPassFreq(), 2200.0f);
}

void tst_WidgetTop_2::render()
{
    WidgetTop_2 page(baseOf(1), 1, 31);
    page.setBalance(true);
    const QPixmap graphic = page.grab();
    QCOMPARE(graphic.size(), QSize(1200, 404));
    // The chart is drawn where it stands: not the page's flat background.
    const QImage image = graphic.toImage();
    // (60, 200) lies inside the chart's rectangle (x 48 to 1008, y 192 to 217) and (600, 100) lies
    // above it on the background, so different colours show the chart was painted.
    QVERIFY(image.pixelColor(60, 200) != image.pixelColor(600, 100));
    barstest::saveRender(graphic, QStringLiteral("top_graphic.png"));
    page.setBalance(false);
    barstest::saveRender(page.grab(), QStringLiteral("top_parametric.png"));
}

// QTEST_MAIN creates the QApplication that widgets need and runs each private slot as a test case.
QTEST_MAIN(tst_WidgetTop_2)
#include "tst_WidgetTop_2.moc"
