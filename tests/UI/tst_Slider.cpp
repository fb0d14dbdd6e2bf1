/*
 * Tests Slider, which maps the float values of a ValueAttributes record onto integer positions in
 * hundredths (a value of 12 sits at position 1200). User actions, keys and the wheel report
 * through evt_valueChanged, while shown values from on_updateUi and setDeviceValue move the slider
 * silently; setDeviceValue first converts a device code with the factor and offset. The tests also
 * cover restricted ranges and the limits that pull the value, the press, release and focus
 * signals, swapping in the active style, the coloured fill bar, and style sheets rescaled after a
 * resize, including for mSlider. range builds the attribute record and sendWheel delivers one
 * vertical wheel step.
 */
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/ValueAttributes.h"
#include "UI/Widgets/mSlider.h"

#include <QImage>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>

namespace {

// Builds attributes with factor 1, so device values equal shown values unless a test overrides the
// factor; offset is not set here.
ValueAttributes range(float minimum, float maximum, float defaultValue, float step = 0.5f)
{
    ValueAttributes a;
    a.minimum = minimum;
    a.maximum = maximum;
    a.defaultValue = defaultValue;
    a.step = step;
    a.factor = 1.0f;
    return a;
}

void sendWheel(QWidget* w, int delta)
{
    // A vertical angle delta at (5, 5); 120 is one notch up and -120 one notch down.
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

class tst_Slider : public QObject
{
    Q_OBJECT

private slots:
    void definedBeforeInit();
    void initSetsRangeAndReportsDefaultOnce();
    void shownValueEmitsNothing_data();
    void shownValueEmitsNothing();
    void updateBeyondRangeKeepsGivenValue();
    void userActionReportsOnce();
    void moveToSamePositionLeavesNextUserChangeReported();
    void deviceValue_data();
    void deviceValue();
    void deviceValueWithoutFactorChangesNothing();
    void keysStepAndReportAtTheEnd();
    void otherKeysAreDropped();
    void wheelSteps();
    void restrictedRangeClampsActionsAndSteps();
    void limitsPullTheValue();
    void unrestrictedLimitIsNotKept();
    void pressAndReleaseSignals();
    void focusSignals();
    void activeStyle();
    void fillBar_data();
    void fillBar();
    void styleRescaledAfterResize();
    void noRescaleWhenAutoScaleOff();
    void mSliderRescale();
};

void tst_Slider::definedBeforeInit()
{
    Slider s;
    // Before init both readings are 0, and neither a device value nor a shown value emits
    // anything.
    QCOMPARE(s.getValue(), 0.0f);
    QCOMPARE(s.getDeviceValue(), 0.0f); // factor 1, offset 0
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    s.setDeviceValue(0.0f);
    s.on_updateUi(0.3f);
    QCOMPARE(spy.count(), 0);
    // A programmatic move before set-up must not swallow the first real report.
    Slider::init(&s, 0, 0, 100, 20, QString(), range(0, 10, 0), QString());
    spy.clear();
    // After init, one user step must give exactly one report.
    s.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(spy.count(), 1);
}

void tst_Slider::initSetsRangeAndReportsDefaultOnce()
{
    Slider s;
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    // The range -24..12 becomes positions -2400..1200, and the default of 0 is reported once
    // during init.
    Slider::init(&s, 10, 20, 77, 22, QStringLiteral("Slider{}"), range(-24, 12, 0), QStringLiteral(" "));
    QCOMPARE(s.geometry(), QRect(10, 20, 77, 22));
    QCOMPARE(s.minimum(), -2400);
    QCOMPARE(s.maximum(), 1200);
    QCOMPARE(s.value(), 0);
    QCOMPARE(s.styleSheet(), QStringLiteral("Slider{}"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toFloat(), 0.0f);

    Slider t;
    QSignalSpy spyT(&t, &Slider::evt_valueChanged);
    // A default of 42.5 lands on position 4250; only the last report is checked, so init may emit
    // more than once here.
    Slider::init(&t, 0, 0, 77, 22, QString(), range(0, 84, 42.5f), QString());
    QCOMPARE(t.value(), 4250);
    QCOMPARE(t.getValue(), 42.5f);
    QVERIFY(!spyT.isEmpty());
    QCOMPARE(spyT.last().at(0).toFloat(), 42.5f);
}

void tst_Slider::shownValueEmitsNothing_data()
{
    QTest::addColumn<float>("shown");
    QTest::addColumn<int>("position");
    QTest::newRow("inside the range") << 3.5f << 350;
    QTest::newRow("the present value") << 0.0f << 0;
    QTest::newRow("lower end") << -24.0f << -2400;
    // 1.239 gives 123, not 124: the value is cut to hundredths, not rounded.
    QTest::newRow("hundredths truncated") << 1.239f << 123;
}

void tst_Slider::shownValueEmitsNothing()
{
    QFETCH(float, shown);
    QFETCH(int, position);
    Slider s;
    Slider::init(&s, 0, 0, 100, 20, QString(), range(-24, 12, 0), QString());
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    s.on_updateUi(shown);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(s.value(), position);
    // on_updateUi222 scales its argument before showing it, 1.0 giving position 500, and emits
    // nothing.
    s.on_updateUi222(1.0f); // 1 / 0.2 = 5
    QCOMPARE(s.value(), 500);
    // NaN is ignored and the position stays at 500.
    s.on_updateUi(std::nanf("")); // no number: nothing shown
    QCOMPARE(s.value(), 500);
    QCOMPARE(spy.count(), 0);
}

void tst_Slider::updateBeyondRangeKeepsGivenValue()
{
    Slider s;
    Slider::init(&s, 0, 0, 100, 20, QString(), range(0, 10, 0), QString());
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    // A value beyond the maximum of 10 puts the handle at the end, position 1000, while getValue
    // keeps the given value cut to hundredths, 25.67.
    s.on_updateUi(25.678f);
    QCOMPARE(s.value(), 1000);
    QCOMPARE(s.getValue(), 25.67f);
    QCOMPARE(spy.count(), 0);
}

void tst_Slider::userActionReportsOnce()
{
    Slider s;
    Slider::init(&s, 0, 0, 100, 20, QString(), range(0, 10, 2), QString());
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    QSignalSpy activate(&s, &Slider::evt_itemActivate);
    // From the default of 2 (position 200), a page step of 10 positions reaches 210, which is
    // reported as 2.1, together with one evt_itemActivate.
    s.triggerAction(QAbstractSlider::SliderPageStepAdd); // standard page step: 10 positions
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toFloat(), 2.1f);
    QCOMPARE(s.getValue(), 2.1f);
    QCOMPARE(activate.count(), 1);
}

void tst_Slider::moveToSamePositionLeavesNextUserChangeReported()
{
    Slider s;
    Slider::init(&s, 0, 0, 100, 20, QString(), range(0, 10, 5), QString());
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    // Shown and device values equal to the present value must not use up the next user report.
    s.on_updateUi(5.0f); // already there
    s.setDeviceValue(5.0f); // already there
    // triggerAction steps by the slider's own single step of one position, not by the attribute
    // step of 0.5, so 500 becomes 499, reported as 4.99.
    s.triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toFloat(), 4.99f);
}

void tst_Slider::deviceValue_data()
{
    QTest::addColumn<float>("factor");
    QTest::addColumn<float>("offset");
    QTest::addColumn<float>("device");
    QTest::addColumn<int>("position");
    // Position is (device - offset) / factor * 100: (120 - 120) / 10 = 0 gives 0, (0 - 120) / 10 =
    // -12 gives -1200, and the identity row gives 7.25, that is 725.
    QTest::newRow("gain code 120 is 0 dB") << 10.0f << 120.0f << 120.0f << 0;
    QTest::newRow("gain code 0 is -12 dB") << 10.0f << 120.0f << 0.0f << -1200;
    QTest::newRow("identity") << 1.0f << 0.0f << 7.25f << 725;
}

void tst_Slider::deviceValue()
{
    QFETCH(float, factor);
    QFETCH(float, offset);
    QFETCH(float, device);
    QFETCH(int, position);
    ValueAttributes a = range(-24, 12, 3);
    a.factor = factor;
    a.offset = offset;
    Slider s;
    Slider::init(&s, 0, 0, 100, 20, QString(), a, QString());
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    s.setDeviceValue(device);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(s.value(), position);
    // getDeviceValue converts back, returning the device value that was set.
    QCOMPARE(s.getDeviceValue(), device);
    // Outside the range nothing changes.
    s.setDeviceValue(offset + 100.0f * factor);
    QCOMPARE(s.value(), position);
    QCOMPARE(spy.count(), 0);
}

void tst_Slider::deviceValueWithoutFactorChangesNothing()
{
    ValueAttributes a = range(-24, 12, 3);
    a.factor = 0.0f; // a record the panel left unmapped
    Slider s;
    Slider::init(&s, 0, 0, 100, 20, QString(), a, QString());
    s.setDeviceValue(0.0f);
    s.setDeviceValue(5.0f);
    // With factor 0, every device value is dropped and the default of 3 (position 300) stays.
    QCOMPARE(s.value(), 300);
    QCOMPARE(s.getValue(), 3.0f);
}

void tst_Slider::keysStepAndReportAtTheEnd()
{
    Slider s;
    Slider::init(&s, 0, 0, 100, 20, QString(), range(0, 10, 9.5f, 0.2f), QString());
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    // Keys step by the attribute step of 0.2: 9.5 becomes 9.7 and is reported at once.
    QTest::keyClick(&s, Qt::Key_Up);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toFloat(), 9.7f);
    QTest::keyClick(&s, Qt::Key_Up);
    QTest::keyClick(&s, Qt::Key_Up); // clamped at the end, still reported
    QCOMPARE(spy.count(), 3);
    // The third Up would reach 10.1 but is clamped at the maximum of 10 and still reported, so
    // there are three reports in all.
    QCOMPARE(spy.at(2).at(0).toFloat(), 10.0f);
    QCOMPARE(s.value(), 1000);
    QTest::keyClick(&s, Qt::Key_Down);
    QCOMPARE(spy.count(), 4);
    // One Down from 10 by 0.2 gives 9.8.
    QCOMPARE(spy.at(3).at(0).toFloat(), 9.8f);
}

void tst_Slider::otherKeysAreDropped()
{
    Slider s;
    s.setOrientation(Qt::Horizontal);
    Slider::init(&s, 0, 0, 100, 20, QString(), range(0, 10, 5), QString());
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    // Even with horizontal orientation, Right, PageUp and End move nothing and report nothing; the
    // value stays at 500.
    QTest::keyClick(&s, Qt::Key_Right);
    QTest::keyClick(&s, Qt::Key_PageUp);
    QTest::keyClick(&s, Qt::Key_End);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(s.value(), 500);
}

void tst_Slider::wheelSteps()
{
    Slider s;
    Slider::init(&s, 0, 0, 100, 20, QString(), range(0, 10, 5, 1.0f), QString());
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    sendWheel(&s, -120);
    sendWheel(&s, -120);
    sendWheel(&s, 120);
    // With step 1 from 5, each wheel notch down lowers the value by one and each notch up raises
    // it: 4, 3, then 4.
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0).at(0).toFloat(), 4.0f);
    QCOMPARE(spy.at(1).at(0).toFloat(), 3.0f);
    QCOMPARE(spy.at(2).at(0).toFloat(), 4.0f);
}

void tst_Slider::restrictedRangeClampsActionsAndSteps()
{
    ValueAttributes a = range(0, 100, 50, 5.0f);
    a.restricted = 1;
    a.restrictedMax = 60;
    a.restrictedMin = 40;
    Slider s;
    Slider::init(&s, 0, 0, 100, 20, QString(), a, QString());
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    // The restricted band is 40..60 inside 0..100; a page step of 2000 positions from 5000 would
    // reach 7000 but stops at 6000.
    s.setPageStep(2000);
    s.triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(s.value(), 6000);
    QCOMPARE(spy.last().at(0).toFloat(), 60.0f);
    // Up at the upper edge of the band stays at 60 and is still reported.
    QTest::keyClick(&s, Qt::Key_Up);
    QCOMPARE(s.value(), 6000);
    QCOMPARE(spy.last().at(0).toFloat(), 60.0f);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&s, Qt::Key_Down);
    // Five Downs by 5 from 60 give 55, 50, 45, 40 and 40, held at the lower edge.
    QCOMPARE(s.value(), 4000);
    QCOMPARE(spy.last().at(0).toFloat(), 40.0f);
}

void tst_Slider::limitsPullTheValue()
{
    ValueAttributes a = range(0, 100, 50, 5.0f);
    a.restricted = 1;
    a.restrictedMax = 100;
    a.restrictedMin = 0;
    Slider s;
    Slider::init(&s, 0, 0, 100, 20, QString(), a, QString());
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    // An upper limit of 30 below the present 50 pulls the value down to 30 and reports it.
    s.setUpperLimit(30.0f);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toFloat(), 30.0f);
    QCOMPARE(s.value(), 3000);
    s.setLowerLimit(10.0f); // below the value: nothing moves
    QCOMPARE(spy.count(), 1);
    // A lower limit of 35 above the present 30 pulls the value up to 35 with a second report.
    s.setLowerLimit(35.0f);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toFloat(), 35.0f);
    // initLowerLimit moves only the end of the range: there is no report, and the position stays
    // at 3500.
    s.initLowerLimit(90.0f); // moves the end only
    QCOMPARE(spy.count(), 2);
    QCOMPARE(s.value(), 3500);
}

void tst_Slider::unrestrictedLimitIsNotKept()
{
    Slider s;
    Slider::init(&s, 0, 0, 100, 20, QString(), range(0, 100, 50, 5.0f), QString());
    QSignalSpy spy(&s, &Slider::evt_valueChanged);
    // Without a restriction, the upper limit still pulls the value down to 30 once.
    s.setUpperLimit(30.0f);
    QCOMPARE(s.value(), 3000);
    QCOMPARE(spy.count(), 1);
    s.setPageStep(2000);
    // The limit is not kept afterwards: a page step of 2000 goes from 3000 to 5000.
    s.triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(s.value(), 5000);
}

void tst_Slider::pressAndReleaseSignals()
{
    Slider s;
    s.setOrientation(Qt::Horizontal);
    Slider::init(&s, 0, 0, 200, 20, QString(), range(0, 10, 5), QString());
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    QSignalSpy activate(&s, &Slider::evt_itemActivate);
    QSignalSpy last(&s, &Slider::evt_lastValueChanged);
    // The middle of the 200-pixel width, where the handle of a 5 in 0..10 sits.
    const QPoint handle = QPoint(100, 10);
    QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier, handle);
    // A press emits evt_itemActivate at least once; the release then emits evt_lastValueChanged
    // once, carrying the current value.
    QVERIFY(activate.count() >= 1);
    QTest::mouseRelease(&s, Qt::LeftButton, Qt::NoModifier, handle);
    QCOMPARE(last.count(), 1);
    QCOMPARE(last.at(0).at(0).toFloat(), s.getValue());
}

void tst_Slider::focusSignals()
{
    QWidget top;
    auto* s = new Slider(&top);
    auto* other = new QSlider(&top);
    other->move(0, 50);
    top.show();
    // The window must be active for focus changes to send focus events; the second slider gives
    // focus somewhere to move away to.
    QApplication::setActiveWindow(&top);
    QVERIFY(QTest::qWaitForWindowActive(&top));
    other->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(other->hasFocus(), 10000);
    QSignalSpy spy(s, &Slider::evt_itemActivate1);
    s->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 10000);
    // evt_itemActivate1 carries true when the slider gains focus and false when it loses it.
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    other->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 10000);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
}

void tst_Slider::activeStyle()
{
    Slider s;
    Slider::init(&s, 0, 0, 100, 20, QStringLiteral("Slider{width:10px;}"), range(0, 10, 5),
        QStringLiteral("Slider{background:red;}"));
    // setActivateStyle swaps the widget's sheet between the active style and the normal style
    // given to init.
    s.setActivateStyle(true);
    QCOMPARE(s.styleSheet(), QStringLiteral("Slider{background:red;}"));
    s.setActivateStyle(false);
    QCOMPARE(s.styleSheet(), QStringLiteral("Slider{width:10px;}"));
}

void tst_Slider::fillBar_data()
{
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("redX");
    QTest::addColumn<int>("plainX");
    // 126 x 64 horizontal: u = 2, the bar runs from x 14 (clip) to (126 - 30) * o / span + 6 at y 30.
    QTest::newRow("half of 0..100 ends near 54") << 0.0f << 50.0f << 40 << 70;
    QTest::newRow("range from 20 measures from position 0") << 20.0f << 60.0f << 70 << 90;
}

void tst_Slider::fillBar()
{
    QFETCH(float, minimum);
    QFETCH(float, value);
    QFETCH(int, redX);
    QFETCH(int, plainX);
    ValueAttributes a = range(minimum, 100, value);
    a.hasColour = 1;
    a.colour = QColor(255, 0, 0);
    Slider s;
    s.setOrientation(Qt::Horizontal);
    // Groove and handle are made transparent, so only the fill bar can put red pixels at y 30.
    Slider::init(&s, 0, 0, 126, 64,
        QStringLiteral("Slider::groove{background:transparent;border:none;}"
                       "Slider::handle{background:transparent;border:none;}"),
        a, QString());
    // With auto scaling off, the sheet stays as given while the widget is grabbed.
    s.setAutoScale(false);
    const QImage image = s.grab().toImage();
    QCOMPARE(image.pixelColor(redX, 30), QColor(255, 0, 0));
    QVERIFY(image.pixelColor(plainX, 30) != QColor(255, 0, 0));
    QVERIFY(image.pixelColor(10, 30) != QColor(255, 0, 0)); // left of the clip

    ValueAttributes plain = range(minimum, 100, value);
    Slider t;
    t.setOrientation(Qt::Horizontal);
    Slider::init(&t, 0, 0, 126, 64, s.styleSheet(), plain, QString());
    // The same slider without hasColour draws no red at the point that was red above.
    QVERIFY(t.grab().toImage().pixelColor(redX, 30) != QColor(255, 0, 0));
}

void tst_Slider::styleRescaledAfterResize()
{
    const QString style = QStringLiteral("Slider::handle{width:16px;\r\nheight:16px;\r\nimage:url(:/x.png);}");
    QWidget top;
    top.resize(300, 300);
    auto* s = new Slider(&top);
    Slider::init(s, 0, 0, 100, 20, style, range(0, 10, 5), QStringLiteral(" "));
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    // Once shown at its design size, the sheet keeps its 16px.
    QTRY_VERIFY_WITH_TIMEOUT(s->styleSheet().contains(QStringLiteral("width:16px;")), 10000);
    s->resize(200, 40);
    // Doubling the height from 20 to 40 doubles 16px to 32px only later, not during the resize
    // call itself.
    QCOMPARE(s->styleSheet().contains(QStringLiteral("width:32px;")), false); // not at once
    QTRY_VERIFY_WITH_TIMEOUT(s->styleSheet().contains(QStringLiteral("width:32px;")), 10000);
    QVERIFY(s->styleSheet().contains(QStringLiteral("height:32px;")));
    // Only pixel sizes change; the url text comes through unchanged.
    QVERIFY(s->styleSheet().contains(QStringLiteral("image:url(:/x.png);")));
    // The active style is unscaled; the next rescale puts the scaled normal style back.
    s->setActivateStyle(true);
    QCOMPARE(s->styleSheet(), QStringLiteral(" "));
    s->resize(200, 10);
    // Scaling follows the height: 10 / 20 of 16px gives 8px, and this rescale replaces the active
    // style with the scaled normal style.
    QTRY_VERIFY_WITH_TIMEOUT(s->styleSheet().contains(QStringLiteral("width:8px;")), 10000);
}

void tst_Slider::noRescaleWhenAutoScaleOff()
{
    const QString style = QStringLiteral("Slider::handle{width:16px;}");
    QWidget top;
    top.resize(300, 300);
    auto* s = new Slider(&top);
    Slider::init(s, 0, 0, 100, 20, style, range(0, 10, 5), QString());
    s->setAutoScale(false);
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    s->resize(100, 40);
    // After the resize and a short wait, the sheet must still be exactly the one given.
    QTest::qWait(60);
    QCOMPARE(s->styleSheet(), style);
}

void tst_Slider::mSliderRescale()
{
    QWidget top;
    top.resize(300, 300);
    auto* m = new mSlider(&top);
    m->resize(186, 22);
    const QString style = QStringLiteral("mSlider::handle{\r\nwidth:16px;\r\nheight:16px;}");
    m->setScaledStyleSheet(style);
    // setScaledStyleSheet only stores the sheet; nothing is applied until the next resize.
    QCOMPARE(m->styleSheet(), QString()); // applied only after the next resize
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    m->resize(372, 44);
    // Going from 186x22 to 372x44 doubles both sizes in the sheet from 16px to 32px.
    QTRY_VERIFY_WITH_TIMEOUT(m->styleSheet().contains(QStringLiteral("width:32px;")), 10000);
    QVERIFY(m->styleSheet().contains(QStringLiteral("height:32px;")));
}

QTEST_MAIN(tst_Slider)
#include "tst_Slider.moc"
