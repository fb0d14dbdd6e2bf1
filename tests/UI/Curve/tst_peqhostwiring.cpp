/*
 * Tests how a PEQ channel page, wired the way the hosts wire it, passes edits between the band
 * panel, the curve canvas and the crossover panel, and what reaches a Recorder on the page. Page
 * adds the channel to CurveDataManager and builds a hidden WidgetPass_2, a WidgetCurveConfig and a
 * WidgetCurve. It connects panel and crossover signals to the curve, and the curve's edit signals
 * back to both panels. The cases cover a typed gain, a curve drag sent on a later tick, a Q step,
 * a rendered page, and band announce passes that must not move the info box.
 */
#include "PeqTestSupport.h"

#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/InfoShowGroup.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/PushButtonQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using peqtest::Recorder;

namespace {

// A channel page as the hosts build it: crossover panel, curve and PEQ panel on one key,
// connected as the host tables say.
struct Page : Widget
{
    explicit Page(int channel)
    {
        resize(1100, 640);
        setStyleSheet("Page{background:#1b1e24;}");
        CurveDataManager::getInstance()->addCurveData(channel);
        pass = new WidgetPass_2(channel, channel, this);
        pass->hide();
        panel = new WidgetCurveConfig(1, channel, 31, this);
        curve = new WidgetCurve(channel, this);
        curve->move(15, 0);
        panel->move(18, 300);
        // Panel to curve: band settings, light changes and reload notices drive the canvas.
        connect(panel, &WidgetCurveConfig::evt_drawOnPainting, curve, &WidgetCurve::on_drawOnPainting);
        connect(panel, &WidgetCurveConfig::evt_ConfigChanged, curve, &WidgetCurve::evt_ConfigChanged);
        connect(panel, &WidgetCurveConfig::evt_bandsReloading, curve, &WidgetCurve::evt_bandsReloading);
        connect(panel, &WidgetCurveConfig::evt_ConfigLightChanged, curve, &WidgetCurve::evt_ConfigLightChanged);
        connect(panel, &WidgetCurveConfig::evt_PEQPASSChanged, curve, &WidgetCurve::evt_PEQPASSChanged);
        // Curve to panel: points changed, clicked or Q-stepped on the canvas reach the band items.
        connect(curve, &WidgetCurve::evt_CurveChanged, panel, &WidgetCurveConfig::on_CurveChanged);
        connect(curve, &WidgetCurve::evt_EQButtonClick, panel, &WidgetCurveConfig::on_EQButtonClick);
        connect(curve, &WidgetCurve::evt_EQButtonQ_Move, panel, &WidgetCurveConfig::on_EQButtonQMove);
        // Re-emitted by the page, which is where each test attaches its Recorder.
        connect(panel, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);
        connect(panel, &Widget::evt_systemFunc, this, &Widget::evt_systemFunc);
        // The crossover panel drives the same canvas, and crossover changes made on the curve come
        // back to it.
        connect(pass, &WidgetPass_2::evt_drawOnPainting, curve, &WidgetCurve::on_drawOnPainting);
        connect(pass, &WidgetPass_2::evt_ConfigPFChanged, curve, &WidgetCurve::evt_ConfigPFChanged);
        connect(pass, &WidgetPass_2::evt_ConfigLightChanged, curve, &WidgetCurve::evt_ConfigLightChanged);
        connect(curve, &WidgetCurve::evt_CurvePFChanged, pass, &WidgetPass_2::on_CurvePFChanged);
    }

    WidgetPass_2* pass = nullptr;
    WidgetCurveConfig* panel = nullptr;
    WidgetCurve* curve = nullptr;
};

} // namespace

class tst_PEQHostWiring : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bandEditReachesTheCanvas();
    void dragOnTheCurveIsSentByTheTick();
    void qStepFromTheCurve();
    void renderPage();
    void reloadPassMovesTheInfoBoxOnce();
    void resizePassKeepsTheInfoBox_data();
    void resizePassKeepsTheInfoBox();
};

void tst_PEQHostWiring::initTestCase()
{
    peqtest::loadSkin();
}

void tst_PEQHostWiring::bandEditReachesTheCanvas()
{
    Page page(1);
    Recorder rec(&page);
    QSignalSpy canvas(page.curve, &WidgetCurve::evt_ConfigChanged);
    page.panel->item(2)->m_editGain->setText("6");
    // Enter applies the typed 6 dB to band 2.
    page.panel->item(2)->m_editGain->on_Enter();
    // The canvas hears band 2 exactly once and one message goes out, while the manager now holds 6
    // dB for channel 1 band 2.
    QCOMPARE(canvas.count(), 1);
    QCOMPARE(canvas.at(0).at(0).toInt(), 2);
    QCOMPARE(rec.sent.size(), 1);
    QCOMPARE(rec.sent[0].id, 5 * 2 + 2 + 2);
    QCOMPARE(CurveDataManager::getInstance()->getEQParam(1, 2)->gain, 6.0f);
}

void tst_PEQHostWiring::dragOnTheCurveIsSentByTheTick()
{
    Page page(4);
    // Every one of the 31 band items gets m_armed set before the drag.
    for (int b = 1; b <= 31; ++b)
        page.panel->item(b)->m_armed = true;
    Recorder rec(&page);
    EQPointParam p = *CurveDataManager::getInstance()->getEQParam(4, 5);
    p.gain = -4.0f;
    // The gain is written to the manager directly, the way a drag on the canvas leaves it, before
    // the canvas announces band 5.
    CurveDataManager::getInstance()->setEQParam(4, 5, p);
    emit page.curve->evt_CurveChanged(5);
    // Nothing goes out at once: the item's text updates now, and the send waits for a later tick
    // (up to 10 s here), which brings two messages.
    QVERIFY(rec.sent.isEmpty());
    QCOMPARE(page.panel->item(5)->m_editGain->text(), QString("-4.0dB"));
    QTRY_COMPARE_WITH_TIMEOUT(rec.sent.size(), 2, 10000);
    QCOMPARE(rec.sent[0].id, 25 + 192 + 2);
    QCOMPARE(rec.sent[0].bytes.toHex(), QByteArray("6400"));
    // With g_isDiscoMode set, the same drag goes out with a different first id. The global is
    // reset because it outlives the test.
    g_isDiscoMode = true;
    rec.clear();
    emit page.curve->evt_CurveChanged(5);
    QTRY_COMPARE_WITH_TIMEOUT(rec.sent.size(), 2, 10000);
    QCOMPARE(rec.sent[0].id, 25 + 246 + 2);
    g_isDiscoMode = false;
}

void tst_PEQHostWiring::qStepFromTheCurve()
{
    Page page(3);
    Recorder rec(&page);
    // A Q step on band 1 from the curve is sent at once, with no tick to wait for.
    emit page.curve->evt_EQButtonQ_Move(1, -1);
    QCOMPARE(rec.sent.size(), 1);
    QCOMPARE(rec.sent[0].id, 5 + 132 + 3);
    QCOMPARE(rec.sent[0].bytes.toHex(), QByteArray("0f00"));
}

void tst_PEQHostWiring::renderPage()
{
    Page page(1);
    Recorder rec(&page);
    page.panel->setStyleSheet("WidgetCurveConfig{border-image:url(:/res/img/T450_PC/Music_bak_img2.png);}");
    const float gains[] = { 4.0f, -6.0f, 3.0f, 0.0f, -3.0f, 6.0f, 2.0f };
    // Gains for bands 1 to 7 go in through Enter, and band 3 is then switched to a low shelf.
    for (int b = 1; b <= 7; ++b) {
        page.panel->item(b)->m_editGain->setText(QString::number(double(gains[b - 1])));
        page.panel->item(b)->m_editGain->on_Enter();
    }
    page.panel->item(3)->m_btnLowShelf->click();
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // A short wait lets the exposed page paint before the grab. The PNGs in the temp folder are
    // for a person to look at; the test only needs them written.
    QTest::qWait(50);
    const QImage image = page.grab().toImage();
    QVERIFY(image.save(QDir::temp().filePath("peq_page_ch1.png")));
    QVERIFY(!image.isNull());
    page.panel->item(1)->grab().scaled(300, 900).save(QDir::temp().filePath("peq_item1.png"));
}

void tst_PEQHostWiring::reloadPassMovesTheInfoBoxOnce()
{
    CurveDataManager* m = CurveDataManager::getInstance();
    Page held(1);
    Page followed(1);
    // The reference follows every band, as a canvas not told of the passes does.
    disconnect(
        followed.panel, &WidgetCurveConfig::evt_bandsReloading, followed.curve, &WidgetCurve::evt_bandsReloading);
    for (int band = 1; band <= 7; ++band) {
        // Bands 1 to 7 get distinct frequencies (50, 200, 450 Hz and so on) and gains from -2 to
        // 2, so the box text differs by band.
        EQPointParam p = *m->getEQParam(1, band);
        p.freq = 50.0f * float(band * band);
        p.gain = float(band % 5) - 2.0f;
        m->setEQParam(1, band, p);
    }
    auto texts = [](Page& page) {
        // The list is owned by the returned unique_ptr. The slot's context object is the panel, so
        // the connection goes when the panel does.
        auto* seen = new QStringList;
        const Label* label = page.curve->m_painting->infoShowGroup()->label();
        QObject::connect(page.panel, &WidgetCurveConfig::evt_ConfigChanged, page.panel,
            [seen, label](int) { seen->append(label->text()); });
        return std::unique_ptr<QStringList>(seen);
    };
    const auto heldTexts = texts(held);
    const auto followedTexts = texts(followed);
    const QString before = held.curve->m_painting->infoShowGroup()->label()->text();
    // Each sync announces the bands through evt_ConfigChanged, and the slots record the label text
    // at each announce.
    held.panel->syncWidgetData();
    followed.panel->syncWidgetData();
    // Held through the pass: the box stood still, then went where following it ends.
    QVERIFY(!heldTexts->isEmpty());
    // Every text seen on the held page equals the text before the pass, while the followed page
    // showed more than one.
    QCOMPARE(heldTexts->count(before), heldTexts->size());
    QVERIFY(QSet<QString>(followedTexts->begin(), followedTexts->end()).size() > 1);
    const InfoShowGroup* a = followed.curve->m_painting->infoShowGroup();
    const InfoShowGroup* b = held.curve->m_painting->infoShowGroup();
    // At the end both boxes agree in text, place, visibility, selected point and handle geometry.
    QCOMPARE(b->label()->text(), a->label()->text());
    QCOMPARE(b->label()->geometry(), a->label()->geometry());
    QCOMPARE(b->label()->isHidden(), a->label()->isHidden());
    QCOMPARE(b->selectedPointId(), a->selectedPointId());
    QCOMPARE(b->leftQButton()->geometry(), a->leftQButton()->geometry());
    QCOMPARE(b->rightQButton()->geometry(), a->rightQButton()->geometry());
}

void tst_PEQHostWiring::resizePassKeepsTheInfoBox_data()
{
    QTest::addColumn<int>("band"); // the band the user chose; 0: none yet
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<int>("after"); // the band the box shows after the pass
    QTest::newRow("band 2 shown stays") << 2 << false << 2;
    QTest::newRow("band 1 shown stays") << 1 << false << 1;
    QTest::newRow("band 5 hidden stays hidden") << 5 << true << 5;
    QTest::newRow("no band yet: the last announced") << 0 << false << 7;
}

// The bands announced again after a resize leave the box on its band: a box that moved
// to the last band would show another band than the one the user edited.
void tst_PEQHostWiring::resizePassKeepsTheInfoBox()
{
    QFETCH(int, band);
    QFETCH(bool, hidden);
    QFETCH(int, after);
    CurveDataManager* m = CurveDataManager::getInstance();
    Page page(1);
    for (int b = 1; b <= 7; ++b) {
        EQPointParam p = *m->getEQParam(1, b);
        p.freq = 40.0f * float(b * b);
        p.gain = float(b % 5) - 2.0f;
        m->setEQParam(1, b, p);
    }
    WidgetOnPainting* canvas = page.curve->m_painting;
    canvas->updateCoordinate(); // the handles where the bands are
    const InfoShowGroup* box = canvas->infoShowGroup();
    // A click on the band's handle selects it for the box.
    if (band > 0)
        canvas->button(band)->emitClicked();
    // An announce for a band id that no handle has; the row expects the label to stay hidden
    // through the pass.
    if (hidden)
        emit page.panel->evt_ConfigChanged(9999);
    const QString text = box->label()->text();
    const QRect place = box->label()->geometry();
    // The spy and the recording slot are connected only now, so only the pass is counted.
    QSignalSpy announced(page.panel, &WidgetCurveConfig::evt_ConfigChanged);
    QStringList seen;
    connect(page.panel, &WidgetCurveConfig::evt_ConfigChanged, page.panel,
        [&seen, box](int) { seen << box->label()->text(); });

    page.panel->refreshBands();
    // refreshBands announces each of the seven bands set up above once.
    QCOMPARE(announced.count(), 7);
    QCOMPARE(box->selectedPointId(), after);
    QCOMPARE(box->label()->isHidden(), hidden);
    // A chosen band: the label showed the same text during the whole pass and ends unchanged in
    // text and place.
    if (band > 0) {
        QCOMPARE(seen.count(text), seen.size());
        QCOMPARE(box->label()->text(), text);
        QCOMPARE(box->label()->geometry(), place);
    } else {
        const PushButtonEQ* last = canvas->button(after);
        // No band chosen: the box lands on band 7, the last one announced. Its frequency, 40 * 7 *
        // 7 = 1960 Hz, starts the text, and the label is centred on its button.
        QVERIFY(box->label()->text().startsWith(QStringLiteral("F:%1.0Hz.").arg(40 * after * after)));
        QCOMPARE(box->label()->x(), last->x() + last->width() / 2 - box->label()->width() / 2);
    }
}

QTEST_MAIN(tst_PEQHostWiring)
#include "tst_peqhostwiring.moc"
