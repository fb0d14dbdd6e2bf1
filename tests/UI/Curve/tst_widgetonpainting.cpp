/*
 * Exercises the curve canvas (WidgetOnPainting) inside WidgetCurve: its size and colours, which EQ
 * handles each channel shows, where handles sit and how far they may be dragged, repaint batching,
 * drawing of its own and overlaid curves, signal relays, and the info box under InfoBoxHold. Curve
 * parameters live in the shared CurveDataManager singleton, so each test that changes them sets
 * every value it checks, and cleanup resets the two globals the canvas reads. Canvases are built
 * through make(), which first ensures the channel's curve data so the canvas finds it at
 * construction.
 */
#include <QtTest>

#include "CurveTestSupport.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/Curve/CurveLayout.h"
#include "UI/Curve/InfoShowGroup.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/PushButtonQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Widgets/Label.h"
#include "config/Resources.h"

#include <QImage>
#include <QPixmap>

#include <memory>

using namespace curvetest;

namespace {

// Collects the ids of the canvas's handles that are not explicitly hidden. It tests isHidden
// rather than isVisible, so the result does not depend on whether the window was ever shown.
QSet<int> visibleHandles(const WidgetOnPainting* canvas)
{
    QSet<int> ids;
    for (auto it = canvas->buttons().constBegin(); it != canvas->buttons().constEnd(); ++it)
        if (!it.value()->isHidden())
            ids.insert(it.key());
    return ids;
}

// Inclusive id range, e.g. range(1, 3) gives {1, 2, 3}; a from greater than to gives an empty set.
QSet<int> range(int from, int to)
{
    QSet<int> s;
    for (int i = from; i <= to; ++i)
        s.insert(i);
    return s;
}

// Whether a pixel near (x, y) has roughly the colour c (the line is antialiased).
bool colourNear(const QImage& img, int x, int y, const QColor& c)
{
    // Scans seven rows, y-3 to y+3, clamped to the image, so a curve a few pixels off the computed
    // point still counts; at y = 0 the three rows above all read row 0. Each channel must differ
    // from c by under 30.
    for (int dy = -3; dy <= 3; ++dy) {
        const QColor p = img.pixelColor(x, qBound(0, y + dy, img.height() - 1));
        if (qAbs(p.red() - c.red()) < 30 && qAbs(p.green() - c.green()) < 30 && qAbs(p.blue() - c.blue()) < 30)
            return true;
    }
    return false;
}

} // namespace

class TestWidgetOnPainting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void curveWidgetSize();
    void handlesPerChannel_data();
    void handlesPerChannel();
    void handleTextsAndSizes();
    void inputAndOutput();
    void handlesNeverShownArePolishedWhenShown();
    void handlesSitOnTheirPoints();
    void everyCanvasRangesItsOwnHandles();
    void passRangesDifferByOnePixel();
    void bandButtonsVertical();
    void balanceLocksOwnHandles();
    void createEQButtonMissingAndTwice();
    void passState();
    void layoutCountOnPaint();
    void editorChangesRepaintOncePerFrame();
    void drawsOwnAndShownCurves();
    void passTextDrawn();
    void channelWithoutCurveData();
    void relaysSignals();
    void heldInfoBoxEndsAsFollowed_data();
    void heldInfoBoxEndsAsFollowed();

private:
    // Ensures the channel's curve data first; without it the canvas is built with no data and no
    // handles, as channelWithoutCurveData shows for channel 55.
    std::unique_ptr<WidgetCurve> make(int channel)
    {
        ensureChannel(channel);
        return std::make_unique<WidgetCurve>(channel);
    }
};

void TestWidgetOnPainting::initTestCase()
{
    initV9Resources();
    reloadGlobalStyle();
    // Channels 1 to 17 get curve data up front; channel 55 is outside this range and so has none.
    for (int c = 1; c <= 17; ++c)
        ensureChannel(c);
}

void TestWidgetOnPainting::cleanup()
{
    // Restores the globals that tests change: no overlaid curves and language 1, so one test's
    // settings do not reach the next.
    g_shownCurveChannels.clear();
    g_language = 1;
}

void TestWidgetOnPainting::curveWidgetSize()
{
    auto curve = make(1);
    QCOMPARE(curve->size(), QSize(1070, 283));
    QCOMPARE(curve->m_painting->size(), QSize(970, 273));
    QCOMPARE(curve->m_painting->pos(), QPoint(0, 0));
    QCOMPARE(curve->m_painting->channel(), 1);
    QCOMPARE(curve->m_painting->gridColor(), QColor(86, 37, 20));
    QCOMPARE(curve->m_painting->fillColor(), QColor(0, 93, 134, 50));
    // 33 handles: bands 1 to 31 plus the H and L pass handles, the same set channel 9 shows.
    QCOMPARE(curve->m_painting->buttons().size(), 33);
}

void TestWidgetOnPainting::handlesPerChannel_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<QSet<int>>("visible");
    QTest::newRow("music: bands 1..7 and H") << 1 << (range(1, 7) << kHighPassPointId);
    QTest::newRow("microphone: bands 1..15 and H") << 2 << (range(1, 15) << kHighPassPointId);
    QTest::newRow("effect: bands 1..3, L and H") << 3 << (range(1, 3) << kHighPassPointId << kLowPassPointId);
    QTest::newRow("main output: bands 1..5 only") << 4 << range(1, 5);
    QTest::newRow("surround: bands 1..3 and H") << 5 << (range(1, 3) << kHighPassPointId);
    QTest::newRow("centre: bands 1..3 and H") << 6 << (range(1, 3) << kHighPassPointId);
    QTest::newRow("subwoofer: bands 1..3, L and H") << 7 << (range(1, 3) << kHighPassPointId << kLowPassPointId);
    QTest::newRow("area 9: everything") << 9 << (range(1, 31) << kHighPassPointId << kLowPassPointId);
}

void TestWidgetOnPainting::handlesPerChannel()
{
    QFETCH(int, channel);
    QFETCH(QSet<int>, visible);
    auto curve = make(channel);
    QCOMPARE(visibleHandles(curve->m_painting), visible);
    // Only channel 2 switches the info group to its channel-2 mode.
    QCOMPARE(curve->m_painting->infoShowGroup()->useChannel2(), channel == 2);
}

void TestWidgetOnPainting::handleTextsAndSizes()
{
    auto curve = make(9);
    const WidgetOnPainting* c = curve->m_painting;
    QCOMPARE(c->button(12)->text(), QString("12"));
    QCOMPARE(c->button(12)->size(), QSize(20, 20));
    QCOMPARE(c->button(kLowPassPointId)->text(), QString("L"));
    QCOMPARE(c->button(kLowPassPointId)->size(), QSize(40, 16));
    QCOMPARE(c->button(kHighPassPointId)->text(), QString("H"));
    QCOMPARE(c->button(kHighPassPointId)->size(), QSize(36, 16));
    QVERIFY(c->button(3)->styleSheet().contains("11_b.png"));
    QVERIFY(c->button(kHighPassPointId)->styleSheet().contains("10_10.png"));
    QCOMPARE(c->button(5)->parentWidget(), c);
}

void TestWidgetOnPainting::inputAndOutput()
{
    auto curve = make(1);
    // false reveals all 33 handles; true keeps bands 1 to 10 plus H and L.
    curve->setInputAndOutput(false);
    QCOMPARE(visibleHandles(curve->m_painting), range(1, 31) << kHighPassPointId << kLowPassPointId);
    curve->setInputAndOutput(true);
    QCOMPARE(visibleHandles(curve->m_painting), range(1, 10) << kHighPassPointId << kLowPassPointId);
}

void TestWidgetOnPainting::handlesNeverShownArePolishedWhenShown()
{
    // Channel 1 never shows bands 8 to 31 and L; channel 9 shows every handle from the start.
    auto hiding = make(1);
    auto showing = make(9);
    hiding->show();
    showing->show();
    QVERIFY(QTest::qWaitForWindowExposed(hiding.get()));
    QVERIFY(QTest::qWaitForWindowExposed(showing.get()));
    const WidgetOnPainting* h = hiding->m_painting;
    // A shown handle is polished once the window is exposed; handles hidden at that moment are
    // not. The loop below requires late-shown handles to match early ones in font, size and
    // pixels.
    QVERIFY(h->button(1)->testAttribute(Qt::WA_WState_Polished));
    for (int id : { 8, 20, 31, kLowPassPointId })
        QVERIFY2(!h->button(id)->testAttribute(Qt::WA_WState_Polished), qPrintable(QString::number(id)));

    hiding->setInputAndOutput(false);
    for (int id : { 8, 20, 31, kLowPassPointId }) {
        const PushButtonEQ* late = h->button(id);
        const PushButtonEQ* early = showing->m_painting->button(id);
        QVERIFY(late->isVisible());
        QVERIFY(late->testAttribute(Qt::WA_WState_Polished));
        QCOMPARE(late->font(), early->font());
        QCOMPARE(late->size(), early->size());
        QCOMPARE(const_cast<PushButtonEQ*>(late)->grab().toImage(), const_cast<PushButtonEQ*>(early)->grab().toImage());
    }
}

void TestWidgetOnPainting::handlesSitOnTheirPoints()
{
    CurveDataManager* m = CurveDataManager::getInstance();
    m->setEQParam(9, 6, param(0, 1000.0f, 6.0f, 1.0f));
    m->setEQParam(9, kLowPassPointId, param(3, 8000.0f, 0.0f, 0.7f, 1));
    auto curve = make(9);
    const WidgetOnPainting* c = curve->m_painting;
    const CurveData* d = c->curveData();
    const PushButtonEQ* b = c->button(6);
    // Band handles are 20 by 20, so subtracting half the size puts the handle's centre on the
    // point; here 1 kHz lands at x = 43 + 540 = 583.
    QCOMPARE(b->pos(), QPoint(int(d->freqToX(1000) - 10), int(d->gainToY(6) - 10)));
    QCOMPARE(b->x() + 10, 43 + 540);
    const PushButtonEQ* lp = c->button(kLowPassPointId);
    // The L handle is 40 by 16, so its offset is 20 horizontally and 8 vertically.
    QCOMPARE(lp->pos(), QPoint(int(d->freqToX(8000) - 20), int(d->gainToY(0) - 8)));
}

void TestWidgetOnPainting::everyCanvasRangesItsOwnHandles()
{
    // Two canvases on one key: the curve data registers the second one's handles.
    auto first = make(3);
    auto second = make(3);
    CurveData* d = first->m_painting->curveData();
    // Both canvases share channel 3's curve data, and the data hands back the second canvas's
    // button; the loop checks that each canvas still gets drag limits on its own handles.
    QCOMPARE(d->getEQButton(2), second->m_painting->button(2));
    for (const WidgetOnPainting* c : { first->m_painting, second->m_painting }) {
        const PushButtonEQ* b = c->button(2);
        // Band drag limits in handle coordinates: x from freqToX(19.7) - 10 to freqToX(20600) - 10
        // + 1, y from 7 - 10 = -3 to 7 + 243 - 10 = 240.
        QCOMPARE(b->movingMinX(), int(d->freqToX(19.7f) - 10));
        QCOMPARE(b->movingMaxX(), int(d->freqToX(20600.0f) - 10 + 1));
        QCOMPARE(b->movingMinY(), 7 - 10);
        QCOMPARE(b->movingMaxY(), 7 + 243 - 10);
        const PushButtonEQ* h = c->button(kHighPassPointId);
        QCOMPARE(h->movingMinY(), int(d->gainToY(0) - 8));
        // The high-pass handle's vertical range collapses to the 0 dB row, so it can only move
        // sideways.
        QCOMPARE(h->movingMaxY(), h->movingMinY());
    }
    // A drag on the first canvas's handle moves it, not to (0, 0).
    PushButtonEQ* b = first->m_painting->button(2);
    const QPoint before = b->pos();
    dragBy(b, 40, -30);
    // The handle must end 40 pixels right and 30 up from where it started.
    QCOMPARE(b->pos(), before + QPoint(40, -30));
}

void TestWidgetOnPainting::passRangesDifferByOnePixel()
{
    auto curve = make(9);
    CurveData* d = curve->m_painting->curveData();
    PushButtonEQ* lp = d->getEQButton(kLowPassPointId);
    PushButtonEQ* hp = d->getEQButton(kHighPassPointId);
    d->updateButtonRanges();
    // Compared at their centres, since L is 40 wide and H 36 wide: the general range update gives
    // both the same right limit, while the pass-specific update stops H one pixel left of L.
    QCOMPARE(lp->movingMaxX() + lp->width() / 2, hp->movingMaxX() + hp->width() / 2);
    d->updatePassButtonRanges();
    QCOMPARE(hp->movingMaxX() + hp->width() / 2, lp->movingMaxX() + lp->width() / 2 - 1);
    // L's left limit is the 19.7 Hz position minus half its 40-pixel width.
    QCOMPARE(lp->movingMinX(), int(d->freqToX(19.7f) - 20));
}

void TestWidgetOnPainting::bandButtonsVertical()
{
    auto curve = make(9);
    CurveData* d = curve->m_painting->curveData();
    d->setBandButtonsVertical(true);
    for (int id = 1; id <= 31; ++id)
        QVERIFY(d->getEQButton(id)->isFreqLocked());
    QVERIFY(!d->getEQButton(kLowPassPointId)->isFreqLocked());
    QVERIFY(!d->getEQButton(kHighPassPointId)->isFreqLocked());
    d->setBandButtonsVertical(false);
    QVERIFY(!d->getEQButton(1)->isFreqLocked());
}

void TestWidgetOnPainting::balanceLocksOwnHandles()
{
    auto area = make(4);
    auto page = make(4); // built last: the curve data registers its handles
    // Balance locks frequency only on this canvas's handles, even though the curve data holds the
    // other canvas's handles for the same channel, and it disables the left Q button of this
    // canvas's info group.
    area->m_painting->setBalance(true);
    QVERIFY(area->m_painting->button(3)->isFreqLocked());
    QVERIFY(!page->m_painting->button(3)->isFreqLocked());
    QVERIFY(!area->m_painting->infoShowGroup()->leftQButton()->isEnabled());
    area->m_painting->setBalance(false);
    QVERIFY(!area->m_painting->button(3)->isFreqLocked());
}

void TestWidgetOnPainting::createEQButtonMissingAndTwice()
{
    CurveData d(40);
    d.addEQPoint(1, EQ_KIND_BAND);
    QWidget parent;
    // Point 2 was never added, so no button is made and none is registered.
    QVERIFY(!d.createEQButton(2, &parent));
    QVERIFY(!d.getEQButton(2));
    PushButtonEQ* a = d.createEQButton(1, &parent);
    PushButtonEQ* b = d.createEQButton(1, &parent);
    QVERIFY(a && b && a != b);
    // A second create for the same point makes a new button and replaces the first in the
    // registry, which keeps one entry.
    QCOMPARE(d.getEQButton(1), b);
    QCOMPARE(d.registeredButtons().size(), 1);
}

void TestWidgetOnPainting::passState()
{
    auto curve = make(1);
    WidgetOnPainting* c = curve->m_painting;
    // The WidgetCurve signal reaches the canvas; the values below show 1 turns the pass display
    // on, 0 turns it off, and 2 leaves it as it was.
    emit curve->evt_PEQPASSChanged(1);
    QVERIFY(c->isPassShown());
    c->on_PEQPASSChanged(2);
    QVERIFY(c->isPassShown());
    c->on_PEQPASSChanged(0);
    QVERIFY(!c->isPassShown());
    c->on_PEQPASSChanged(2);
    QVERIFY(!c->isPassShown());
}

void TestWidgetOnPainting::layoutCountOnPaint()
{
    auto curve = make(1);
    WidgetOnPainting* c = curve->m_painting;
    // Each grab paints once and counts one layout pass.
    const int built = c->layoutCount();
    c->grab();
    QCOMPARE(c->layoutCount(), built + 1);
    c->grab();
    QCOMPARE(c->layoutCount(), built + 2);
    c->resize(800, 220);
    const int beforeResizedPaint = c->layoutCount();
    c->grab();
    // After a resize, the next paint counts two layouts rather than one.
    QCOMPARE(c->layoutCount(), beforeResizedPaint + 2);
    // The handles follow the new layout.
    const CurveData* d = c->curveData();
    QCOMPARE(d->layoutWidth(), 800);
    const PushButtonEQ* b = c->button(1);
    // A handle's x is recomputed for the new 800-pixel width: the point's frequency mapped to x,
    // less half the handle width.
    QCOMPARE(b->x(), int(d->freqToX(CurveDataManager::getInstance()->getEQParam(1, 1)->freq) - b->width() / 2));
}

// The editors' changes within a frame give one repaint, after the frame.
void TestWidgetOnPainting::editorChangesRepaintOncePerFrame()
{
    auto curve = make(1);
    WidgetOnPainting* c = curve->m_painting;
    curve->show();
    QVERIFY(QTest::qWaitForWindowExposed(curve.get()));
    // Flushes the first paint and any posted events so the count starts from a settled state.
    curve->repaint();
    QCoreApplication::sendPostedEvents();
    const int before = c->layoutCount();
    for (int i = 0; i < 3; ++i)
        curve->on_drawOnPainting();
    QVERIFY(c->isRepaintScheduled());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(c->layoutCount(), before);
    // The scheduled repaint arrives later, within a wait of up to ten seconds, and afterwards
    // exactly one layout has been added for all three changes.
    QTRY_VERIFY_WITH_TIMEOUT(!c->isRepaintScheduled() && c->layoutCount() > before, 10000);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(c->layoutCount(), before + 1);
    QVERIFY(!c->isRepaintScheduled());
}

void TestWidgetOnPainting::drawsOwnAndShownCurves()
{
    CurveDataManager* m = CurveDataManager::getInstance();
    // Channel 1 band 2 gets +9 dB at 1 kHz, channel 9 gets -12 dB at 200 Hz, and channel 10 gets
    // +6 dB at 5 kHz plus a high-pass, so each curve bends at a different place.
    m->setEQParam(1, 2, param(0, 1000.0f, 9.0f, 1.0f));
    m->setEQParam(9, 2, param(0, 200.0f, -12.0f, 2.0f));
    m->setEQParam(10, 2, param(0, 5000.0f, 6.0f, 2.0f));
    m->setEQParam(10, kHighPassPointId, param(6, 80.0f, 0.0f, 0.707f, 2));
    auto own = make(1);
    auto nine = make(9);
    auto ten = make(10);
    // Channels 9 and 10 are drawn over channel 1's canvas.
    g_shownCurveChannels = { 9, 10 };

    const QImage img = own->m_painting->grab().toImage();
    img.save("/tmp/curve-canvas.png");
    // Each curve where its band bends it, at a sample away from the handles.
    const CurveData* d1 = own->m_painting->curveData();
    // Screen point of a channel's summed curve at a grid sample: x from that channel's point 1
    // grid, y from the summed gain.
    auto at = [](int channel, int sample) {
        const CurveData* d = CurveDataManager::getInstance()->getCurveData(channel);
        return QPoint(int(d->getEQPoint(1)->getGridPoint(sample)->x), int(d->gainToY(d->summedGain(sample))));
    };
    // 25 samples past 1 kHz, so the curve is sampled away from the band 2 handle on 1 kHz; the
    // gain checks below confirm that the curve is still raised there.
    const int c1 = d1->getEQPoint(2)->nearestGridIndex(1000.0) + 25;
    const int c9 = d1->getEQPoint(2)->nearestGridIndex(200.0);
    const int c10 = d1->getEQPoint(2)->nearestGridIndex(5000.0);
    QVERIFY(CurveDataManager::getInstance()->getCurveData(1)->summedGain(c1) > 2.0f);
    QVERIFY(CurveDataManager::getInstance()->getCurveData(10)->summedGain(c10) > 5.0f);
    QVERIFY(colourNear(img, at(1, c1).x(), at(1, c1).y(), QColor(170, 5, 16)));
    QVERIFY(colourNear(img, at(9, c9).x(), at(9, c9).y(), QColor(255, 132, 0)));
    QVERIFY(colourNear(img, at(10, c10).x(), at(10, c10).y(), QColor(68, 170, 250)));
    // Grid line of the 1 kHz tick in the grid colour, near the bottom where no curve runs.
    QCOMPARE(img.pixelColor(43 + 540, 240), QColor(86, 37, 20));

    g_shownCurveChannels.clear();
    const QImage alone = own->m_painting->grab().toImage();
    // With the overlay list cleared, channel 9's colour is gone while channel 1's curve remains.
    QVERIFY(!colourNear(alone, at(9, c9).x(), at(9, c9).y(), QColor(255, 132, 0)));
    QVERIFY(colourNear(alone, at(1, c1).x(), at(1, c1).y(), QColor(170, 5, 16)));
    // Puts channel 1 band 2 back to 0 dB, since the manager is shared with later tests.
    m->setEQParam(1, 2, param(0, 1000.0f, 0.0f, 1.0f));
}

void TestWidgetOnPainting::passTextDrawn()
{
    auto curve = make(1);
    WidgetOnPainting* c = curve->m_painting;
    c->setPassShown(true);
    // The text is drawn with language 0; cleanup restores 1.
    g_language = 0;
    const QImage img = c->grab().toImage();
    img.save("/tmp/curve-canvas-pass.png");
    int red = 0;
    // Counts strongly red pixels (red over 200, green and blue under 60) in the region x 300 to
    // 699, y 60 to 199; over 500 is taken as the pass text being drawn.
    for (int y = 60; y < 200; ++y)
        for (int x = 300; x < 700; ++x) {
            const QColor p = img.pixelColor(x, y);
            if (p.red() > 200 && p.green() < 60 && p.blue() < 60)
                ++red;
        }
    QVERIFY2(red > 500, qPrintable(QString::number(red)));
    c->setPassShown(false);
    const QImage plain = c->grab().toImage();
    int redPlain = 0;
    for (int y = 60; y < 200; ++y)
        for (int x = 300; x < 700; ++x) {
            const QColor p = plain.pixelColor(x, y);
            if (p.red() > 200 && p.green() < 60 && p.blue() < 60)
                ++redPlain;
        }
    // Without the pass flag, that region must hold no such pixels at all.
    QCOMPARE(redPlain, 0);
}

void TestWidgetOnPainting::channelWithoutCurveData()
{
    // Channel 55 has no curve data, because initTestCase covers 1 to 17 and make() is not used, so
    // the canvas has no data and no handles; the calls below must each return.
    WidgetCurve curve(55);
    QVERIFY(!curve.m_painting->curveData());
    QVERIFY(curve.m_painting->buttons().isEmpty());
    curve.m_painting->grab();
    curve.m_painting->on_ConfigChanged(1);
    curve.m_painting->on_Move_ShowInfoTips();
    curve.setInputAndOutput(true);
}

void TestWidgetOnPainting::relaysSignals()
{
    auto curve = make(9);
    QSignalSpy click(curve.get(), &WidgetCurve::evt_EQButtonClick);
    QSignalSpy changed(curve.get(), &WidgetCurve::evt_CurveChanged);
    QSignalSpy pf(curve.get(), &WidgetCurve::evt_CurvePFChanged);
    QSignalSpy q(curve.get(), &WidgetCurve::evt_EQButtonQ_Move);
    // Each canvas signal is re-emitted by WidgetCurve with its arguments unchanged.
    emit curve->m_painting->evt_EQButtonClick(4);
    emit curve->m_painting->evt_CurveChanged(5);
    emit curve->m_painting->evt_CurvePFChanged(2049);
    emit curve->m_painting->evt_EQButtonQ_Move(6, -5);
    QCOMPARE(click.at(0).at(0).toInt(), 4);
    QCOMPARE(changed.at(0).at(0).toInt(), 5);
    QCOMPARE(pf.at(0).at(0).toInt(), 2049);
    QCOMPARE(q.at(0).at(1).toInt(), -5);
    // Host notifications reach the canvas.
    emit curve->evt_ConfigLightChanged(7, true);
    QCOMPARE(curve->m_painting->infoShowGroup()->selectedPointId(), 7);
}

void TestWidgetOnPainting::heldInfoBoxEndsAsFollowed_data()
{
    // Band changes as a record's load reports them: n for band n, 9999 for "hide", a
    // negative -n for band n lighting up and going dark again (a focus coming and going).
    QTest::addColumn<int>("channel");
    QTest::addColumn<QList<int>>("events");
    QTest::newRow("a record's bands") << 1 << QList<int> { 9999, 1, 2, 3, 4, 5, 6, 7 };
    QTest::newRow("microphone, its own point") << 2 << QList<int> { 9999, 1, 2, 3, 15 };
    QTest::newRow("hidden after the bands") << 9 << QList<int> { 1, 2, 3, 9999 };
    QTest::newRow("a light between the bands") << 9 << QList<int> { 1, 2, -5, 3, 4 };
    QTest::newRow("a light after the bands") << 1 << QList<int> { 4, 2, -6 };
    QTest::newRow("nothing but hidden") << 9 << QList<int> { 9999 };
}

void TestWidgetOnPainting::heldInfoBoxEndsAsFollowed()
{
    QFETCH(int, channel);
    QFETCH(QList<int>, events);
    CurveDataManager* m = CurveDataManager::getInstance();
    for (int band = 1; band <= 15; ++band)
        m->setEQParam(channel, band, param(0, 60.0f * float(band * band), float(band % 7) - 3.0f, 0.5f * float(band)));
    auto followed = make(channel);
    // Both canvases share one channel's data: 'followed' applies events as they come, and 'held'
    // applies them under holds.
    auto held = make(channel);
    auto play = [&](WidgetOnPainting* canvas) {
        for (int e : events) {
            if (e < 0) {
                canvas->on_ConfigLightChanged(-e, true);
                canvas->on_ConfigLightChanged(-e, false);
            } else {
                canvas->on_ConfigChanged(e);
            }
        }
    };
    play(followed->m_painting);
    {
        // Two nested holds; the comparison below runs only after both have gone out of scope.
        const InfoBoxHold hold(held->m_painting);
        const InfoBoxHold inner(held->m_painting);
        play(held->m_painting);
    }
    const InfoShowGroup* a = followed->m_painting->infoShowGroup();
    const InfoShowGroup* b = held->m_painting->infoShowGroup();
    QCOMPARE(b->label()->text(), a->label()->text());
    QCOMPARE(b->label()->geometry(), a->label()->geometry());
    QCOMPARE(b->label()->isHidden(), a->label()->isHidden());
    QCOMPARE(b->selectedPointId(), a->selectedPointId());
    // A missing selected button counts as point id 0 on both sides.
    QCOMPARE(b->selectedButton() ? b->selectedButton()->getPointId() : 0,
        a->selectedButton() ? a->selectedButton()->getPointId() : 0);
    QCOMPARE(b->channel2PointId(), a->channel2PointId());
    QCOMPARE(b->leftQButton()->geometry(), a->leftQButton()->geometry());
    QCOMPARE(b->rightQButton()->geometry(), a->rightQButton()->geometry());
    QCOMPARE(b->leftQButton()->isHidden(), a->leftQButton()->isHidden());
    for (int band = 1; band <= 15; ++band)
        QCOMPARE(held->m_painting->button(band)->pos(), followed->m_painting->button(band)->pos());
    // The box did follow: the last band shown is the one it stands at.
    if (events.last() > 0 && events.last() != 9999)
        QCOMPARE(a->selectedPointId(), events.last());
}

QTEST_MAIN(TestWidgetOnPainting)
#include "tst_widgetonpainting.moc"
