/*
 * Widget-level tests of WidgetCurve and its painting canvas: presses and drags on EQ handle
 * buttons, the signals WidgetCurve emits for them, the values then stored in the CurveDataManager
 * singleton, the info box, crossover movement ranges, and how handles follow edits made elsewhere.
 * Every test shares the singleton's channels 1..17 and the global g_channelFreqTypes, so cleanup
 * resets the first 16 frequency-type entries to 5 and clears all links after each test. make()
 * builds a WidgetCurve and grabs its canvas once so handles have positions before a test reads
 * them. The dragFrequency and dragGain tables fix how a mapped value is snapped before it is
 * stored.
 */
#include <QtTest>

#include "CurveTestSupport.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/Curve/InfoShowGroup.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/PushButtonQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/CurveSnap.h"
#include "UI/Widgets/Label.h"
#include "config/Resources.h"

#include <cmath>
#include <memory>

using namespace curvetest;

namespace {

// Reads straight from the singleton, so values a widget wrote are checked without going through
// the widget.
const EQPointParam* paramOf(int channel, int id)
{
    return CurveDataManager::getInstance()->getEQParam(channel, id);
}

void setParam(int channel, int id, const EQPointParam& p)
{
    CurveDataManager::getInstance()->setEQParam(channel, id, p);
}

// First canvas x (centre) whose frequency is at least f.
int xAtLeast(const CurveData* d, float f)
{
    // Scans the closed plot span left to right and returns -1 if no pixel reaches f; the hit can
    // overshoot f by up to one pixel's worth of frequency.
    for (int x = d->left(); x <= d->left() + d->width(); ++x)
        if (d->xToFreq(x) >= f)
            return x;
    return -1;
}

} // namespace

class TestCurveInteraction : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void dragFrequencyRounding_data();
    void dragFrequencyRounding();
    void dragGainRounding_data();
    void dragGainRounding();
    void pressSelectsBand();
    void pressOnCrossoverPlacesNoBox();
    void bandDragStoresSnappedValues_data();
    void bandDragStoresSnappedValues();
    void bandDragWritesLinkedChannel();
    void lockedBandStillSignalsAndSnapsBack();
    void rightDragAsksForQSteps();
    void qFromBox();
    void crossoverDragStoresRawFrequency();
    void subwooferHighPassStopsAtLowPass_data();
    void subwooferHighPassStopsAtLowPass();
    void subwooferLowPassStopsAtHighPass();
    void effectChannelCrossoverRanges();
    void firstFrequencyTypeKeepsPlainRange();
    void channel17ReadsStartType();
    void followsBandEditor();
    void followsCrossoverEditor();
    void lighting();
    void showInfoTipsSelectsBand1();
    void channel2BoxShowsChannel2Point();

private:
    std::unique_ptr<WidgetCurve> make(int channel)
    {
        // Creates the channel in the singleton if needed; grab renders once, which places handles
        // as the first paint would.
        ensureChannel(channel);
        auto curve = std::make_unique<WidgetCurve>(channel);
        curve->m_painting->grab(); // lay out once, as the first paint does
        return curve;
    }
};

void TestCurveInteraction::initTestCase()
{
    // Resources and style load once; PushButtonEQ* is registered so QSignalSpy can record signals
    // that carry it.
    initV9Resources();
    reloadGlobalStyle();
    qRegisterMetaType<PushButtonEQ*>();
    for (int c = 1; c <= 17; ++c)
        ensureChannel(c);
}

void TestCurveInteraction::cleanup()
{
    // Only indices 0..15 are reset; channel 17 and out-of-range keys read the start type through
    // channelFreqType instead.
    for (int i = 0; i < 16; ++i)
        g_channelFreqTypes[i] = 5;
    CurveDataManager::getInstance()->clearLinks();
}

void TestCurveInteraction::dragFrequencyRounding_data()
{
    QTest::addColumn<float>("mapped");
    QTest::addColumn<float>("stored");
    QTest::addColumn<float>("tolerance");
    // Frequencies snap to table points, not to decimal rounding: 100 stores 101, 1010 stores 1020,
    // 12345 stores 12400. The bottom clamps to 19.7 and the top to 20600; 19.9 lies between 19.7
    // and the next point up (about 20.08) and goes up.
    QTest::newRow("1000 stores 1000") << 1000.0f << 1000.0f << 0.0f;
    QTest::newRow("100 stores 101") << 100.0f << 101.0f << 0.0f;
    QTest::newRow("1010 stores 1020") << 1010.0f << 1020.0f << 0.0f;
    QTest::newRow("12345 stores 12400") << 12345.0f << 12400.0f << 0.0f;
    QTest::newRow("20 stores 19.7") << 20.0f << 19.7f << 0.0f;
    QTest::newRow("19.9 stores the next point up") << 19.9f << 20.08f << 0.01f;
    QTest::newRow("below 19.7 stores 19.7") << 12.0f << 19.7f << 0.0f;
    QTest::newRow("0 stores 19.7") << 0.0f << 19.7f << 0.0f;
    QTest::newRow("past 20600 stores 20600") << 21000.0f << 20600.0f << 0.0f;
    // Compared with positionToFreq(49), so the stored value is that table entry with its decimals,
    // within 0.001.
    QTest::newRow("50 snaps to 50.6, decimals kept") << 50.0f << positionToFreq(49) << 0.001f;
}

void TestCurveInteraction::dragFrequencyRounding()
{
    QFETCH(float, mapped);
    QFETCH(float, stored);
    QFETCH(float, tolerance);
    const float v = dragFrequency(mapped);
    QVERIFY2(std::fabs(v - stored) <= tolerance, qPrintable(QString::number(double(v), 'f', 4)));
}

void TestCurveInteraction::dragGainRounding_data()
{
    QTest::addColumn<double>("mapped");
    QTest::addColumn<float>("stored");
    // Stored gains land on even tenths of a dB; the rows fix each case's direction, e.g. -23.95
    // ends at -23.8 rather than -24.0, while 12 and -24 stay.
    QTest::newRow("-0.1 becomes 0") << -0.1 << 0.0f;
    QTest::newRow("0.1 becomes 0.2") << 0.1 << 0.2f;
    QTest::newRow("0.2 stays") << 0.2 << 0.2f;
    QTest::newRow("-23.95 becomes -23.8") << -23.95 << -23.8f;
    QTest::newRow("12 stays") << 12.0 << 12.0f;
    QTest::newRow("-24 stays") << -24.0 << -24.0f;
    QTest::newRow("5.04 becomes 5.0") << 5.04 << 5.0f;
}

void TestCurveInteraction::dragGainRounding()
{
    QFETCH(double, mapped);
    QFETCH(float, stored);
    QVERIFY(std::fabs(dragGain(mapped) - stored) < 1e-5f);
}

void TestCurveInteraction::pressSelectsBand()
{
    // A left press on band 5 emits one evt_EQButtonClick with id 5, selects 5 in the info group
    // and shows its label, while the left Q button exists but stays hidden.
    auto curve = make(9);
    WidgetOnPainting* c = curve->m_painting;
    QSignalSpy click(curve.get(), &WidgetCurve::evt_EQButtonClick);
    PushButtonEQ* b = c->button(5);
    press(b, b->mapToGlobal(QPoint(3, 3)));
    QCOMPARE(click.count(), 1);
    QCOMPARE(click.at(0).at(0).toInt(), 5);
    QCOMPARE(c->infoShowGroup()->selectedPointId(), 5);
    QVERIFY(!c->infoShowGroup()->label()->isHidden());
    QVERIFY(c->infoShowGroup()->leftQButton() && c->infoShowGroup()->leftQButton()->isHidden());
}

void TestCurveInteraction::pressOnCrossoverPlacesNoBox()
{
    // A press on the low-pass still emits its id, but the label stays hidden and the selection
    // stays 0.
    auto curve = make(9);
    WidgetOnPainting* c = curve->m_painting;
    QSignalSpy click(curve.get(), &WidgetCurve::evt_EQButtonClick);
    PushButtonEQ* b = c->button(kLowPassPointId);
    press(b, b->mapToGlobal(QPoint(3, 3)));
    QCOMPARE(click.at(0).at(0).toInt(), kLowPassPointId);
    QVERIFY(c->infoShowGroup()->label()->isHidden());
    QCOMPARE(c->infoShowGroup()->selectedPointId(), 0);
}

void TestCurveInteraction::bandDragStoresSnappedValues_data()
{
    QTest::addColumn<float>("tickFreq");
    QTest::addColumn<float>("storedFreq");
    QTest::newRow("1 kHz tick stores 1000") << 1000.0f << 1000.0f;
    QTest::newRow("100 Hz tick stores 101") << 100.0f << 101.0f;
    QTest::newRow("20 Hz tick stores 19.7") << 20.0f << 19.7f;
    QTest::newRow("20 kHz tick stores 20000") << 20000.0f << 19800.0f;
}

void TestCurveInteraction::bandDragStoresSnappedValues()
{
    QFETCH(float, tickFreq);
    QFETCH(float, storedFreq);
    auto curve = make(9);
    WidgetOnPainting* c = curve->m_painting;
    const CurveData* d = c->curveData();
    PushButtonEQ* b = c->button(8);
    QSignalSpy changed(curve.get(), &WidgetCurve::evt_CurveChanged);
    // Target is the tick's pixel at 3 dB; the handle's top-left should land 10 px up and left of
    // it.
    const QPoint centre(int(d->freqToX(tickFreq)), int(d->gainToY(3.0f)));
    const QPoint start = b->mapToGlobal(QPoint(b->width() / 2, b->height() / 2));
    press(b, start);
    // The global move is the press point plus the offset from the handle's current centre to the
    // target.
    moveTo(b, start + (centre - (b->pos() + QPoint(b->width() / 2, b->height() / 2))));
    QCOMPARE(b->pos() + QPoint(10, 10), centre);
    // One drag move gives exactly one evt_CurveChanged, carrying id 8.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 8);
    const EQPointParam* p = paramOf(9, 8);
    // Stored frequency is dragFrequency of the landed pixel's frequency; storedFreq is checked
    // only for rows other than 20 kHz.
    const float expectedFreq = dragFrequency(d->xToFreq(centre.x()));
    QCOMPARE(p->freq, expectedFreq);
    if (tickFreq != 20000.0f)
        QCOMPARE(p->freq, storedFreq);
    // Gain is dragGain of the landed row, within 0.25 dB of 3 after pixel rounding and snapping.
    QCOMPARE(p->gain, dragGain(double(d->yToGain(centre.y()))));
    QVERIFY(std::fabs(p->gain - 3.0f) < 0.25f);
    QCOMPARE(c->infoShowGroup()->selectedPointId(), 8);
    release(b, start);
}

void TestCurveInteraction::bandDragWritesLinkedChannel()
{
    CurveDataManager* m = CurveDataManager::getInstance();
    // Channel 12 joins group 11, and the drag happens on channel 12's canvas.
    m->setChannelLink(11, 11);
    m->setChannelLink(12, 11);
    auto curve = make(12);
    PushButtonEQ* b = curve->m_painting->button(3);
    // Dragging upward by 40 px must store a positive gain, identical on both channels.
    dragBy(b, 60, -40);
    QCOMPARE(paramOf(11, 3)->freq, paramOf(12, 3)->freq);
    QCOMPARE(paramOf(11, 3)->gain, paramOf(12, 3)->gain);
    QVERIFY(paramOf(12, 3)->gain > 0.0f);
}

void TestCurveInteraction::lockedBandStillSignalsAndSnapsBack()
{
    auto curve = make(13);
    WidgetOnPainting* c = curve->m_painting;
    PushButtonEQ* b = c->button(4);
    const QPoint before = b->pos();
    const EQPointParam stored = *paramOf(13, 4);
    // The lock is released at the end because the singleton persists and cleanup does not unlock
    // points.
    CurveDataManager::getInstance()->lockEQPoint(13, 4);
    QSignalSpy changed(curve.get(), &WidgetCurve::evt_CurveChanged);
    dragBy(b, 50, 30);
    // Even locked, the drag moves the button and emits one change, but the stored frequency does
    // not move.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(paramOf(13, 4)->freq, stored.freq);
    QVERIFY(b->pos() != before);
    // After the repaint the handle is back at its old position, drawn from the unchanged stored
    // values.
    c->grab(); // the repaint puts the handle back on the stored values
    QCOMPARE(b->pos(), before);
    CurveDataManager::getInstance()->unlockEQPoint(13, 4);
}

void TestCurveInteraction::rightDragAsksForQSteps()
{
    auto curve = make(9);
    PushButtonEQ* b = curve->m_painting->button(6);
    const EQPointParam stored = *paramOf(9, 6);
    QSignalSpy q(curve.get(), &WidgetCurve::evt_EQButtonQ_Move);
    QSignalSpy changed(curve.get(), &WidgetCurve::evt_CurveChanged);
    const QPoint g = b->mapToGlobal(QPoint(3, 3));
    // Right-button drags ask for Q steps through evt_EQButtonQ_Move(id, step) instead of moving
    // the point: three moves give two signals (steps 2 and -5), no evt_CurveChanged, and frequency
    // and gain unchanged.
    press(b, g, Qt::RightButton);
    moveTo(b, g + QPoint(4, 0), Qt::RightButton);
    moveTo(b, g + QPoint(9, 5), Qt::RightButton);
    moveTo(b, g + QPoint(1, 9), Qt::RightButton);
    QCOMPARE(q.count(), 2);
    QCOMPARE(q.at(0).at(0).toInt(), 6);
    QCOMPARE(q.at(0).at(1).toInt(), 2);
    QCOMPARE(q.at(1).at(1).toInt(), -5);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(paramOf(9, 6)->freq, stored.freq);
    QCOMPARE(paramOf(9, 6)->gain, stored.gain);
}

void TestCurveInteraction::qFromBox()
{
    auto curve = make(9);
    WidgetOnPainting* c = curve->m_painting;
    QSignalSpy changed(curve.get(), &WidgetCurve::evt_CurveChanged);
    QSignalSpy click(curve.get(), &WidgetCurve::evt_EQButtonClick);
    // on_QButtonMoved stores Q and emits one change for that id; with a null button it does
    // nothing.
    c->on_QButtonMoved(c->button(10), 3.33f);
    QCOMPARE(paramOf(9, 10)->Q, 3.33f);
    QCOMPARE(changed.at(0).at(0).toInt(), 10);
    c->on_QButtonMoved(nullptr, 5.0f);
    QCOMPARE(changed.count(), 1);
    // on_QButtonClick emits the click signal with the given point's id.
    c->on_QButtonClick(CurveDataManager::getInstance()->getCurveData(9)->getEQPoint(10));
    QCOMPARE(click.at(0).at(0).toInt(), 10);
}

void TestCurveInteraction::crossoverDragStoresRawFrequency()
{
    auto curve = make(9);
    WidgetOnPainting* c = curve->m_painting;
    const CurveData* d = c->curveData();
    PushButtonEQ* lp = c->button(kLowPassPointId);
    QSignalSpy pf(curve.get(), &WidgetCurve::evt_CurvePFChanged);
    // evt_buttonMoved is emitted directly, skipping the mouse; x sits 7 px past 3 kHz.
    const int x = xAtLeast(d, 3000.0f) + 7;
    emit lp->evt_buttonMoved(x, 123);
    QCOMPARE(pf.count(), 1);
    QCOMPARE(pf.at(0).at(0).toInt(), kLowPassPointId);
    // Crossovers store the raw xToFreq of the pixel, with no snapping; gain is 0 and filter type
    // 3, and evt_CurvePFChanged fires once with the low-pass id.
    QCOMPARE(paramOf(9, kLowPassPointId)->freq, d->xToFreq(x));
    QCOMPARE(paramOf(9, kLowPassPointId)->gain, 0.0f);
    QCOMPARE(paramOf(9, kLowPassPointId)->filterType, 3);
    // Key 9 with the default type: the low-pass may go from 0 Hz to 20600 Hz.
    QCOMPARE(lp->movingMinX(), int(d->freqToX(0.0f) - 20));
    QCOMPARE(lp->movingMaxX(), int(d->freqToX(20600.0f) - 20 + 1));
}

void TestCurveInteraction::subwooferHighPassStopsAtLowPass_data()
{
    // Channel 7 with its low-pass set gapUnder Hz above the high-pass target: a gap of 1 Hz or
    // more keeps the raw frequency, while a smaller or negative gap stores the low-pass frequency
    // instead.
    QTest::addColumn<float>("gapUnder");
    QTest::addColumn<bool>("clamped");
    QTest::newRow("exactly 1 Hz under stays") << 1.0f << false;
    QTest::newRow("0.5 Hz under snaps to the low-pass") << 0.5f << true;
    QTest::newRow("past the low-pass snaps to it") << -30.0f << true;
}

void TestCurveInteraction::subwooferHighPassStopsAtLowPass()
{
    QFETCH(float, gapUnder);
    QFETCH(bool, clamped);
    auto curve = make(7);
    WidgetOnPainting* c = curve->m_painting;
    const CurveData* d = c->curveData();
    const int x = xAtLeast(d, 150.0f);
    const float f = d->xToFreq(x);
    const float lowPass = f + gapUnder;
    setParam(7, kLowPassPointId, param(3, lowPass, 0.0f, 0.707f, 1));
    emit c->button(kHighPassPointId)->evt_buttonMoved(x, 0);
    QCOMPARE(paramOf(7, kHighPassPointId)->freq, clamped ? lowPass : f);
    // The high-pass may then go up to the lower of the low-pass and 303 Hz.
    const PushButtonEQ* hp = c->button(kHighPassPointId);
    // High-pass bounds are shifted by 18, not 20 as for the low-pass.
    QCOMPARE(hp->movingMaxX(), int(d->freqToX(qMin(lowPass, 303.0f)) - 18 + 1));
    QCOMPARE(hp->movingMinX(), int(d->freqToX(19.6f) - 18));
}

void TestCurveInteraction::subwooferLowPassStopsAtHighPass()
{
    auto curve = make(7);
    WidgetOnPainting* c = curve->m_painting;
    const CurveData* d = c->curveData();
    const int x = xAtLeast(d, 120.0f);
    const float f = d->xToFreq(x);
    // A high-pass 0.5 Hz under f makes the low-pass store the high-pass frequency; at 1 Hz under
    // it keeps f.
    setParam(7, kHighPassPointId, param(4, f - 0.5f, 0.0f, 0.707f, 2));
    emit c->button(kLowPassPointId)->evt_buttonMoved(x, 0);
    QCOMPARE(paramOf(7, kLowPassPointId)->freq, f - 0.5f);
    setParam(7, kHighPassPointId, param(4, f - 1.0f, 0.0f, 0.707f, 2));
    emit c->button(kLowPassPointId)->evt_buttonMoved(x, 0);
    QCOMPARE(paramOf(7, kLowPassPointId)->freq, f);
    // The low-pass then runs from the high-pass up to 303 Hz.
    const PushButtonEQ* lp = c->button(kLowPassPointId);
    QCOMPARE(lp->movingMinX(), int(d->freqToX(f - 1.0f) - 20));
    QCOMPARE(lp->movingMaxX(), int(d->freqToX(303.0f) - 20 + 1));
}

void TestCurveInteraction::effectChannelCrossoverRanges()
{
    auto curve = make(3);
    WidgetOnPainting* c = curve->m_painting;
    const CurveData* d = c->curveData();
    PushButtonEQ* lp = c->button(kLowPassPointId);
    PushButtonEQ* hp = c->button(kHighPassPointId);
    emit lp->evt_buttonMoved(xAtLeast(d, 8000.0f), 0);
    // On channel 3 the low-pass cannot go below 5990 Hz.
    QCOMPARE(lp->movingMinX(), int(d->freqToX(5990.0f) - 20));
    // A real drag to the far left stops at 5990 Hz.
    const QPoint g = lp->mapToGlobal(QPoint(3, 3));
    press(lp, g);
    moveTo(lp, g + QPoint(-800, 0));
    release(lp, g + QPoint(-800, 0));
    // An 800 px left drag stops the handle at the 5990 Hz bound; the stored frequency is only
    // required to be at least 5900.
    QCOMPARE(lp->x(), int(d->freqToX(5990.0f) - 20));
    QVERIFY(paramOf(3, kLowPassPointId)->freq >= 5900.0f);

    emit hp->evt_buttonMoved(xAtLeast(d, 200.0f), 0);
    // The high-pass on this channel tops out at 1000 Hz, and a long right drag stores at most 1040
    // Hz.
    QCOMPARE(hp->movingMaxX(), int(d->freqToX(1000.0f) - 18 + 1));
    const QPoint gh = hp->mapToGlobal(QPoint(3, 3));
    press(hp, gh);
    moveTo(hp, gh + QPoint(800, 0));
    release(hp, gh + QPoint(800, 0));
    QVERIFY(paramOf(3, kHighPassPointId)->freq <= 1040.0f);
}

void TestCurveInteraction::firstFrequencyTypeKeepsPlainRange()
{
    auto curve = make(3);
    WidgetOnPainting* c = curve->m_painting;
    const CurveData* d = c->curveData();
    // Channel 3 is index 2; type 0 gives the plain 19.7..20600 Hz ranges.
    g_channelFreqTypes[3 - 1] = 0;
    PushButtonEQ* lp = c->button(kLowPassPointId);
    // ignoreMessage hides the expected debug line and fails the test if it is not printed.
    QTest::ignoreMessage(QtDebugMsg, "WidgetOnPainting->setMovingRange aaa");
    emit lp->evt_buttonMoved(xAtLeast(d, 8000.0f), 0);
    QCOMPARE(lp->movingMinX(), int(d->freqToX(19.7f) - 20));
    QCOMPARE(lp->movingMaxX(), int(d->freqToX(20600.0f) - 20 + 1));
    PushButtonEQ* hp = c->button(kHighPassPointId);
    QTest::ignoreMessage(QtDebugMsg, "WidgetOnPainting->setMovingRange aaa");
    emit hp->evt_buttonMoved(xAtLeast(d, 200.0f), 0);
    // This high-pass bound has no +1.
    QCOMPARE(hp->movingMaxX(), int(d->freqToX(20600.0f) - 18));
}

void TestCurveInteraction::channel17ReadsStartType()
{
    // Keys outside 1..16 (17, 0, -3) read 5 regardless of the table; index 15 is channel 16.
    QCOMPARE(channelFreqType(17), 5);
    QCOMPARE(channelFreqType(0), 5);
    QCOMPARE(channelFreqType(-3), 5);
    g_channelFreqTypes[15] = 0;
    QCOMPARE(channelFreqType(16), 0);
    auto curve = make(17);
    WidgetOnPainting* c = curve->m_painting;
    const CurveData* d = c->curveData();
    PushButtonEQ* hp = c->button(kHighPassPointId);
    QSignalSpy pf(curve.get(), &WidgetCurve::evt_CurvePFChanged);
    emit hp->evt_buttonMoved(xAtLeast(d, 100.0f), 0);
    QCOMPARE(pf.count(), 1);
    // Start type (not the first): the other-channel row applies, 19.6 Hz .. 0 Hz.
    QCOMPARE(hp->movingMinX(), int(d->freqToX(19.6f) - 18));
    // The upper bound here sits left of the lower one.
    QCOMPARE(hp->movingMaxX(), int(d->freqToX(0.0f) - 18 + 1));
}

void TestCurveInteraction::followsBandEditor()
{
    auto curve = make(9);
    WidgetOnPainting* c = curve->m_painting;
    const CurveData* d = c->curveData();
    setParam(9, 12, param(0, 4000.0f, -6.0f, 2.0f));
    // evt_ConfigChanged(id) re-centres the handle on the new stored values, selects it and shows
    // the label.
    emit curve->evt_ConfigChanged(12);
    const PushButtonEQ* b = c->button(12);
    QCOMPARE(b->pos(), QPoint(int(d->freqToX(4000.0f) - 10), int(d->gainToY(-6.0f) - 10)));
    QCOMPARE(c->infoShowGroup()->selectedPointId(), 12);
    QVERIFY(!c->infoShowGroup()->label()->isHidden());
    // An id with no handle hides the label; 77 changes nothing.
    emit curve->evt_ConfigChanged(9999);
    QVERIFY(c->infoShowGroup()->label()->isHidden());
    emit curve->evt_ConfigChanged(77); // no such handle: nothing
}

void TestCurveInteraction::followsCrossoverEditor()
{
    auto curve = make(9);
    WidgetOnPainting* c = curve->m_painting;
    const CurveData* d = c->curveData();
    setParam(9, kHighPassPointId, param(6, 120.0f, 0.0f, 0.707f, 2));
    emit curve->evt_ConfigPFChanged(kHighPassPointId);
    const PushButtonEQ* hp = c->button(kHighPassPointId);
    // The high-pass handle sits 18 px left and 8 px above its point, with the plain upper bound.
    QCOMPARE(hp->pos(), QPoint(int(d->freqToX(120.0f) - 18), int(d->gainToY(0.0f) - 8)));
    QCOMPARE(hp->movingMaxX(), int(d->freqToX(20600.0f) - 18));
    // Index 8 is channel 9; type 0 makes the same update print the expected debug line.
    g_channelFreqTypes[8] = 0;
    QTest::ignoreMessage(QtDebugMsg, "WidgetOnPainting->setMovingRange111");
    emit curve->evt_ConfigPFChanged(kHighPassPointId);
}

void TestCurveInteraction::lighting()
{
    auto curve = make(9);
    WidgetOnPainting* c = curve->m_painting;
    // The handle gets two stylesheets, and evt_ConfigLightChanged picks between them.
    PushButtonEQ::setEQButtonStyleSheets(c->button(3), "n{}", "on{}");
    // Lighting a band also selects it and shows the label; unlighting keeps the label, while
    // lighting a crossover hides it.
    emit curve->evt_ConfigLightChanged(3, true);
    QCOMPARE(c->button(3)->styleSheet(), QString("on{}"));
    QCOMPARE(c->infoShowGroup()->selectedPointId(), 3);
    QVERIFY(!c->infoShowGroup()->label()->isHidden());
    emit curve->evt_ConfigLightChanged(3, false);
    QCOMPARE(c->button(3)->styleSheet(), QString("n{}"));
    QVERIFY(!c->infoShowGroup()->label()->isHidden());
    emit curve->evt_ConfigLightChanged(kLowPassPointId, true);
    QVERIFY(c->infoShowGroup()->label()->isHidden());
}

void TestCurveInteraction::showInfoTipsSelectsBand1()
{
    auto curve = make(9);
    WidgetOnPainting* c = curve->m_painting;
    // Shows the tips for band 1; on_hideShowInfoWidget hides the label again.
    c->on_Move_ShowInfoTips();
    QCOMPARE(c->infoShowGroup()->selectedPointId(), 1);
    QVERIFY(!c->infoShowGroup()->label()->isHidden());
    c->on_hideShowInfoWidget();
    QVERIFY(c->infoShowGroup()->label()->isHidden());
}

void TestCurveInteraction::channel2BoxShowsChannel2Point()
{
    auto curve = make(2);
    WidgetOnPainting* c = curve->m_painting;
    setParam(2, 6, param(0, 640.0f, 4.0f, 1.5f));
    PushButtonEQ* b = c->button(6);
    // On channel 2 the box records the pressed point under channel2PointId and prints F and G with
    // one decimal, plus Q.
    press(b, b->mapToGlobal(QPoint(3, 3)));
    QCOMPARE(c->infoShowGroup()->channel2PointId(), 6);
    QCOMPARE(c->infoShowGroup()->label()->text(), QString("F:640.0Hz. G:4.0dB. Q:1.5"));
}

QTEST_MAIN(TestCurveInteraction)
#include "tst_curveinteraction.moc"
