/*
 * Tests InfoShowGroup, the readout label and the two Q handles shown beside a selected EQ point
 * button. init builds a fresh 970x273 canvas for each test, holding the box, point 4 with F 1000
 * Hz, G 3 dB and Q 1.41, and that point's 20x20 button at (300, 120). cleanup deletes the canvas
 * and with it every child. The tests cover the readout text, placement above or below by the
 * formatted gain, Q handle positions and their linear mapping to Q, the handles' signals, locking,
 * reading from channel 2, and how CurveData holds the box.
 */
#include <QtTest>

#include "CurveTestSupport.h"
#include "UI/Curve/InfoShowGroup.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/PushButtonQ.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Widgets/Label.h"
#include "config/Resources.h"

using namespace curvetest;

class TestInfoShowGroup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startsHidden();
    void readOutText();
    void readOutKeepsOneDecimalAtHighFrequency();
    void placementByGain_data();
    void placementByGain();
    void qHandlesPlacedButHidden();
    void qFromLeftHandle_data();
    void qFromLeftHandle();
    void qFromRightHandleMirrorsLeft();
    void qHandleClickSelectsPoint();
    void showFalseOnlyChangesButton();
    void channel2ShowsChannel2Point();
    void lockedDisablesQHandles();
    void createdThroughCurveData();

private:
    QWidget* m_canvas = nullptr;
    InfoShowGroup* m_box = nullptr;
    PushButtonEQ* m_button = nullptr;
    EQPointInfo* m_point = nullptr;
};

void TestInfoShowGroup::initTestCase()
{
    initV9Resources();
    reloadGlobalStyle();
    // Registered so QSignalSpy can store these pointer arguments and value<>() can read them back.
    qRegisterMetaType<PushButtonEQ*>();
    qRegisterMetaType<EQPointInfo*>();
}

void TestInfoShowGroup::init()
{
    m_canvas = new QWidget;
    m_canvas->resize(970, 273);
    m_box = new InfoShowGroup(m_canvas, m_canvas);
    m_point = new EQPointInfo(4, EQ_KIND_BAND, m_canvas);
    // The readout test shows the third, fourth and fifth arguments land as Q, gain and frequency.
    m_point->setParam(0, 0, 1.41f, 3.0f, 1000.0f, 0, 0, 0, false);
    m_button = new PushButtonEQ(4, 6, m_point, m_canvas);
    PushButtonEQ::init(m_button, "4", 300, 120, 20, 20, "", "");
    m_canvas->show();
}

void TestInfoShowGroup::cleanup()
{
    delete m_canvas;
    m_canvas = nullptr;
}

void TestInfoShowGroup::startsHidden()
{
    QVERIFY(m_box->label()->isHidden());
    QVERIFY(m_box->leftQButton()->isHidden());
    QVERIFY(m_box->rightQButton()->isHidden());
    QCOMPARE(m_box->leftQButton()->size(), QSize(13, 14));
    QVERIFY(m_box->label()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(m_box->label()->parentWidget(), m_canvas);
}

void TestInfoShowGroup::readOutText()
{
    m_box->showButtonInfo(m_button, true);
    QCOMPARE(m_box->label()->text(), QString("F:1000.0Hz. G:3.0dB. Q:1.4"));
    QVERIFY(m_box->label()->isVisible());
    QCOMPARE(m_box->selectedPointId(), 4);
    QCOMPARE(m_box->selectedPoint(), m_point);
}

void TestInfoShowGroup::readOutKeepsOneDecimalAtHighFrequency()
{
    m_point->setParam(0, 0, 2.0f, -6.5f, 12000.0f, 0, 0, 0, false);
    m_box->showButtonInfo(m_button, true);
    QCOMPARE(m_box->label()->text(), QString("F:12000.0Hz. G:-6.5dB. Q:2.0"));
}

void TestInfoShowGroup::placementByGain_data()
{
    QTest::addColumn<float>("gain");
    QTest::addColumn<bool>("under");
    QTest::newRow("+0.04 formats to 0.0: over") << 0.04f << false;
    QTest::newRow("+0.06 formats to 0.1: under") << 0.06f << true;
    QTest::newRow("cut: over") << -6.0f << false;
    QTest::newRow("boost: under") << 6.0f << true;
}

void TestInfoShowGroup::placementByGain()
{
    QFETCH(float, gain);
    QFETCH(bool, under);
    m_point->setParam(0, 0, 1.0f, gain, 1000.0f, 0, 0, 0, false);
    m_box->showButtonInfo(m_button, true);
    const Label* l = m_box->label();
    // The label is centred on the button (300 + 20 / 2). It sits under the button's bottom edge at
    // 140 when the gain, rounded to one decimal, is positive, and above the button's top
    // otherwise. So 0.04, shown as 0.0, goes over just as a cut does.
    QCOMPARE(l->x(), 300 + 10 - l->width() / 2);
    if (under)
        QCOMPARE(l->y(), 120 + 20);
    else
        QCOMPARE(l->y(), 120 - l->height());
}

void TestInfoShowGroup::qHandlesPlacedButHidden()
{
    // Q 0.4: both handles at the outer ends of their ranges.
    m_point->setParam(0, 0, 0.4f, 0.0f, 1000.0f, 0, 0, 0, false);
    m_box->showButtonInfo(m_button, true);
    QVERIFY(m_box->leftQButton()->isHidden());
    QVERIFY(m_box->rightQButton()->isHidden());
    // The left handle's range runs from x 216 at Q 0.4 to 281 at Q 128, and the right handle's
    // from 391 down to 326; both ranges are 65 pixels wide.
    QCOMPARE(m_box->leftQButton()->pos(), QPoint(300 - 84, 120));
    QCOMPARE(m_box->rightQButton()->pos(), QPoint(300 + 20 + 6 + 65, 120));
    // Q 128: the inner ends.
    m_point->setParam(0, 0, 128.0f, 0.0f, 1000.0f, 0, 0, 0, false);
    m_box->showButtonInfo(m_button, true);
    QCOMPARE(m_box->leftQButton()->pos(), QPoint(300 - 19, 120));
    QCOMPARE(m_box->rightQButton()->pos(), QPoint(300 + 20 + 6, 120));
}

void TestInfoShowGroup::qFromLeftHandle_data()
{
    QTest::addColumn<int>("d");
    QTest::addColumn<float>("q");
    QTest::newRow("left end is 0.4") << 0 << 0.4f;
    QTest::newRow("right end is 128") << 65 << 128.0f;
    // Q rises linearly from 0.4 to 128 over the 65 pixels: 26 pixels in gives 0.4 * 127.6 + 0.4 =
    // 51.44.
    QTest::newRow("middle") << 26 << 26.0f / 65.0f * 127.6f + 0.4f;
}

void TestInfoShowGroup::qFromLeftHandle()
{
    QFETCH(int, d);
    QFETCH(float, q);
    m_box->showButtonInfo(m_button, true);
    QSignalSpy spy(m_box, &InfoShowGroup::evt_QButtonMoved);
    // Moves the left handle d pixels in from its outer end at 216.
    m_box->on_leftButtonMoved(300 - 84 + d, 120);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<PushButtonEQ*>(), m_button);
    QVERIFY(qAbs(spy.at(0).at(1).toFloat() - q) < 1e-4f);
    // The right handle is put d pixels in from its own outer end, so the two stay mirrored.
    QCOMPARE(m_box->rightQButton()->x(), 300 + 20 + 6 + 65 - d);
}

void TestInfoShowGroup::qFromRightHandleMirrorsLeft()
{
    m_box->showButtonInfo(m_button, true);
    QSignalSpy spy(m_box, &InfoShowGroup::evt_QButtonMoved);
    m_box->on_rightButtonMoved(300 + 20 + 6, 120); // inner end: d = 65
    QVERIFY(qAbs(spy.at(0).at(1).toFloat() - 128.0f) < 1e-4f);
    // The left handle follows to its own inner end.
    QCOMPARE(m_box->leftQButton()->x(), 300 - 19);
    m_box->on_rightButtonMoved(300 + 20 + 6 + 65, 120);
    QVERIFY(qAbs(spy.at(1).at(1).toFloat() - 0.4f) < 1e-4f);
    QCOMPARE(m_box->leftQButton()->x(), 300 - 84);
}

void TestInfoShowGroup::qHandleClickSelectsPoint()
{
    m_box->showButtonInfo(m_button, true);
    QSignalSpy spy(m_box, &InfoShowGroup::evt_QButtonClick);
    // The handles start hidden, so this one is shown to take the press.
    m_box->leftQButton()->show();
    press(m_box->leftQButton(), m_box->leftQButton()->mapToGlobal(QPoint(2, 2)));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<EQPointInfo*>(), m_point);
}

void TestInfoShowGroup::showFalseOnlyChangesButton()
{
    m_box->showButtonInfo(m_button, true);
    auto* other = new EQPointInfo(9, EQ_KIND_BAND, m_canvas);
    auto* second = new PushButtonEQ(9, 6, other, m_canvas);
    PushButtonEQ::init(second, "9", 500, 60, 20, 20, "", "");
    m_box->showButtonInfo(second, false);
    // With false the box moves to the new button but keeps reading the old point, so the id stays
    // 4 while updateLabel centres the label on the button at 500.
    QCOMPARE(m_box->selectedButton(), second);
    QCOMPARE(m_box->selectedPoint(), m_point);
    QCOMPARE(m_box->selectedPointId(), 4);
    m_box->updateLabel();
    QCOMPARE(m_box->label()->x(), 500 + 10 - m_box->label()->width() / 2);
}

void TestInfoShowGroup::channel2ShowsChannel2Point()
{
    ensureChannel(2);
    CurveDataManager::getInstance()->setEQParam(2, 5, param(0, 2500.0f, -4.0f, 3.0f));
    m_box->setUseChannel2(true);
    m_box->setChannel2PointId(5);
    m_box->showButtonInfo(m_button, true);
    // With channel 2 in use, the text comes from CurveDataManager's channel 2 point 5, not from
    // m_point.
    QCOMPARE(m_box->label()->text(), QString("F:2500.0Hz. G:-4.0dB. Q:3.0"));
    // Placement still follows the selected point's own gain (+3 dB: under).
    QCOMPARE(m_box->label()->y(), 140);
}

void TestInfoShowGroup::lockedDisablesQHandles()
{
    m_box->setLocked(true);
    QVERIFY(!m_box->leftQButton()->isEnabled());
    QVERIFY(!m_box->rightQButton()->isEnabled());
    m_box->setLocked(false);
    QVERIFY(m_box->leftQButton()->isEnabled());
}

void TestInfoShowGroup::createdThroughCurveData()
{
    CurveData d(11);
    InfoShowGroup* first = d.createInfoShowGroup(m_canvas);
    QCOMPARE(d.getInfoShowGroup(), first);
    InfoShowGroup* second = d.createInfoShowGroup(m_canvas);
    QCOMPARE(d.getInfoShowGroup(), second);
    // Each create replaces the box the curve data holds.
    QVERIFY(first != second);
    // The box goes with its canvas; the curve data then holds none.
    auto* canvas = new QWidget;
    d.createInfoShowGroup(canvas);
    delete canvas;
    QVERIFY(!d.getInfoShowGroup());
}

QTEST_MAIN(TestInfoShowGroup)
#include "tst_infoshowgroup.moc"
