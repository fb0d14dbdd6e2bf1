/*
 * Checks WidgetSliderGroup: a caption, a slider and a number edit that the static init builds and
 * places from a ValueAttributes record. The slider holds the value in hundredths and the edit
 * shows it with its unit. A user change on either control fires evt_valueChanged once, while
 * values from the unit or the curve only update what is shown. on_valueChanged turns a value into
 * a RequestData write emitted through evt_dataChanged, with a payload width chosen by the record's
 * kind. Each receiver here frees the write. The caption's style is read from g_styleSheetMap,
 * which initTestCase fills.
 */
#include "CommunicationModule/RequestData.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/ValueAttributes.h"
#include "UI/Widgets/WidgetSliderGroup.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Sheets handed to init: the slider when idle, the slider while its group is active, and the edit.
const QString kSliderStyle = QStringLiteral("Slider{background:blue;}");
const QString kActiveStyle = QStringLiteral("Slider{background:yellow;}");
const QString kEditStyle = QStringLiteral("LineEditNum{color:white;}");

// A 0..100 dB record with default 50, step 1, one decimal and factor 1. id and kind set the
// write's target and its payload width.
ValueAttributes record(uint16_t id = 304, uint32_t kind = 5)
{
    ValueAttributes a;
    a.unit = QStringLiteral("dB");
    a.maximum = 100.0f;
    a.minimum = 0.0f;
    a.defaultValue = 50.0f;
    a.step = 1.0f;
    a.decimals = 1;
    a.factor = 1.0f;
    a.id = id;
    a.kind = kind;
    return a;
}

// The first n payload bytes, for comparing against hex.
QByteArray valueBytes(const RequestData& d, int n)
{
    return QByteArray(reinterpret_cast<const char*>(d.payload), n);
}

} // namespace

class tst_WidgetSliderGroup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void initPlacesTheThreeControls();
    void missingCaptionStyleLeavesCaptionUnstyled();
    void sliderChangeReportsOnce();
    void editEnterReportsOnce();
    void shownValuesReportNothing();
    void limits();
    void writeByKind_data();
    void writeByKind();
    void writeWithoutReceiverIsDropped();
    void userChangeSendsOneWrite();
    void pressingTheSliderHandsFocusToTheEdit();
    void resizeKeepsProportions();
    void appendFocusWidget();
};

void tst_WidgetSliderGroup::initTestCase()
{
    // init reads the caption's style under this key.
    g_styleSheetMap[QStringLiteral("WidgetPassLabelText")] = QStringLiteral("Label{color:#FFFFFF;}");
}

void tst_WidgetSliderGroup::initPlacesTheThreeControls()
{
    WidgetSliderGroup g;
    // The spy is connected before init and receives nothing, because the slider's first report
    // comes before the group wires its signals.
    QSignalSpy spy(&g, &WidgetSliderGroup::evt_valueChanged);
    WidgetSliderGroup::init(
        &g, QStringLiteral("高通"), 20, 30, 200, 45, kSliderStyle, kEditStyle, record(), kActiveStyle);
    QCOMPARE(spy.count(), 0); // the slider's set-up report happens before the wiring
    QCOMPARE(g.geometry(), QRect(20, 30, 200, 45));
    QCOMPARE(g.label()->geometry(), QRect(108, 1, 80, 14));
    QCOMPARE(g.label()->text(), QStringLiteral("高通"));
    QCOMPARE(g.label()->styleSheet(), QStringLiteral("Label{color:#FFFFFF;}"));
    QCOMPARE(g.edit()->geometry(), QRect(84, 21, 51, 17));
    QCOMPARE(g.edit()->styleSheet(), kEditStyle);
    QCOMPARE(g.edit()->text(), QStringLiteral("50.0dB"));
    QCOMPARE(g.slider()->geometry(), QRect(0, 22, 77, 20));
    QCOMPARE(g.slider()->orientation(), Qt::Horizontal);
    QCOMPARE(g.slider()->styleSheet(), kSliderStyle);
    // The default 50 sits at 5000, since the slider counts in hundredths.
    QCOMPARE(g.slider()->value(), 5000);
    g.setText(QStringLiteral("Low"));
    QCOMPARE(g.label()->text(), QStringLiteral("Low"));
}

void tst_WidgetSliderGroup::missingCaptionStyleLeavesCaptionUnstyled()
{
    // The key is removed for this test. After init the key is in the map again, so saved is
    // written back by assignment.
    const QString saved = g_styleSheetMap.take(QStringLiteral("WidgetPassLabelText"));
    WidgetSliderGroup g;
    WidgetSliderGroup::init(&g, QStringLiteral("x"), 0, 0, 200, 45, kSliderStyle, kEditStyle, record(), kActiveStyle);
    QCOMPARE(g.label()->styleSheet(), QString());
    QVERIFY(g_styleSheetMap.contains(QStringLiteral("WidgetPassLabelText")));
    g_styleSheetMap[QStringLiteral("WidgetPassLabelText")] = saved;
}

void tst_WidgetSliderGroup::sliderChangeReportsOnce()
{
    WidgetSliderGroup g;
    WidgetSliderGroup::init(&g, QString(), 0, 0, 200, 45, kSliderStyle, kEditStyle, record(), kActiveStyle);
    QSignalSpy spy(&g, &WidgetSliderGroup::evt_valueChanged);
    QSignalSpy edit(g.edit(), &LineEdit::evt_valueChanged);
    // A single step adds one hundredth, 5000 to 5001, reported as 50.01. The edit shows 50.0dB at
    // one decimal and emits nothing of its own.
    g.slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toFloat(), 50.01f);
    QCOMPARE(g.edit()->getValue(), 50.01f);
    QCOMPARE(g.edit()->text(), QStringLiteral("50.0dB"));
    QCOMPARE(edit.count(), 0);
    // A page step adds ten hundredths: 50.01 becomes 50.11.
    g.slider()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toFloat(), 50.11f);
}

void tst_WidgetSliderGroup::editEnterReportsOnce()
{
    WidgetSliderGroup g;
    WidgetSliderGroup::init(&g, QString(), 0, 0, 200, 45, kSliderStyle, kEditStyle, record(), kActiveStyle);
    QSignalSpy spy(&g, &WidgetSliderGroup::evt_valueChanged);
    QSignalSpy slider(g.slider(), &Slider::evt_valueChanged);
    g.edit()->selectAll();
    // Return on 72.5 reports once and moves the slider to 7250 without the slider's own signal
    // firing.
    QTest::keyClicks(g.edit(), QStringLiteral("72.5"));
    QTest::keyClick(g.edit(), Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toFloat(), 72.5f);
    QCOMPARE(g.slider()->value(), 7250);
    QCOMPARE(slider.count(), 0);
    // Garbage typed into the edit reaches neither the slider nor the owner.
    g.edit()->selectAll();
    QTest::keyClicks(g.edit(), QStringLiteral("oops"));
    QTest::keyClick(g.edit(), Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(g.slider()->value(), 7250);
    QCOMPARE(g.edit()->text(), QStringLiteral("72.5dB"));
}

void tst_WidgetSliderGroup::shownValuesReportNothing()
{
    ValueAttributes a = record();
    // With factor 10 and offset 120, a unit value shows as (value - offset) / factor.
    a.factor = 10.0f;
    a.offset = 120.0f;
    WidgetSliderGroup g;
    WidgetSliderGroup::init(&g, QString(), 0, 0, 200, 45, kSliderStyle, kEditStyle, a, kActiveStyle);
    QSignalSpy spy(&g, &WidgetSliderGroup::evt_valueChanged);
    int writes = 0;
    // The receiver deletes each write it gets.
    connect(&g, &Widget::evt_dataChanged, this, [&writes](RequestData* d) {
        ++writes;
        delete d;
    });
    g.setDeviceValue(420.0f); // (420 - 120) / 10
    QCOMPARE(g.slider()->value(), 3000);
    QCOMPARE(g.edit()->text(), QStringLiteral("30.0dB"));
    // A curve value is shown as is: 12.5 becomes 1250.
    g.on_curveChanged(12.5f);
    QCOMPARE(g.slider()->value(), 1250);
    QCOMPARE(g.edit()->text(), QStringLiteral("12.5dB"));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(writes, 0);
}

void tst_WidgetSliderGroup::limits()
{
    ValueAttributes a = record();
    // A restricted record with a 0..100 range, for limit changes.
    a.restricted = 1;
    a.restrictedMax = 100.0f;
    a.restrictedMin = 0.0f;
    WidgetSliderGroup g;
    WidgetSliderGroup::init(&g, QString(), 0, 0, 200, 45, kSliderStyle, kEditStyle, a, kActiveStyle);
    QSignalSpy spy(&g, &WidgetSliderGroup::evt_valueChanged);
    // An upper limit below the current 50 pulls the value to 30 and reports it once. Raising the
    // limit to 80 afterwards leaves 30 alone.
    g.setUpperLimit(30.0f);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toFloat(), 30.0f);
    QCOMPARE(g.slider()->value(), 3000);
    QCOMPARE(g.edit()->getValue(), 30.0f);
    g.setUpperLimit(80.0f); // above the value: nothing moves
    QCOMPARE(spy.count(), 1);
    // A lower limit above the value pushes it up to 40 and reports it.
    g.setLowerLimit(40.0f);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toFloat(), 40.0f);
    QCOMPARE(g.edit()->getValue(), 40.0f);
    // initLowerLimit(45) reports nothing and moves neither control, which both stay at 40.
    g.initLowerLimit(45.0f);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(g.slider()->value(), 4000);
    QCOMPARE(g.edit()->getValue(), 40.0f);
}

void tst_WidgetSliderGroup::writeByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<float>("value");
    QTest::addColumn<QByteArray>("bytes");
    // Payloads are little-endian. Kind 5 cuts 304.9 to the int16 304 (0x0130), kind 2 writes one
    // byte of 3, kind 3 writes the float -2.5 (0xC0200000), and kind 8 writes the int16 -1. The
    // other payload bytes read zero.
    QTest::newRow("kind 5 writes int16") << 5 << 304.9f << QByteArray::fromHex("30010000");
    QTest::newRow("kind 2 writes one byte") << 2 << 3.0f << QByteArray::fromHex("03000000");
    QTest::newRow("kind 3 writes a float") << 3 << -2.5f << QByteArray::fromHex("000020C0");
    QTest::newRow("kind 8 writes int16") << 8 << -1.0f << QByteArray::fromHex("FFFF0000");
}

void tst_WidgetSliderGroup::writeByKind()
{
    QFETCH(int, kind);
    QFETCH(float, value);
    QFETCH(QByteArray, bytes);
    WidgetSliderGroup g;
    WidgetSliderGroup::init(
        &g, QString(), 0, 0, 200, 45, kSliderStyle, kEditStyle, record(357, uint32_t(kind)), kActiveStyle);
    std::vector<std::unique_ptr<RequestData>> received;
    // received owns each write, so none outlives the test.
    connect(&g, &Widget::evt_dataChanged, this, [&received](RequestData* d) { received.emplace_back(d); });
    g.on_valueChanged(value);
    QCOMPARE(received.size(), size_t(1));
    const RequestData& d = *received.front();
    QCOMPARE(d.kind, kind);
    QCOMPARE(d.id, 357);
    QCOMPARE(d.command, RequestData::Write);
    // Writes carry module 0 and function 0.
    QCOMPARE(d.module, uint8_t(0));
    QCOMPARE(d.function, uint8_t(0));
    QCOMPARE(valueBytes(d, 4), bytes);
}

void tst_WidgetSliderGroup::writeWithoutReceiverIsDropped()
{
    // Runs clean under the address sanitizer: the record is not lost.
    WidgetSliderGroup g;
    WidgetSliderGroup::init(&g, QString(), 0, 0, 200, 45, kSliderStyle, kEditStyle, record(), kActiveStyle);
    int writes = 0;
    auto c = connect(&g, &Widget::evt_dataChanged, this, [&writes](RequestData* d) {
        ++writes;
        delete d;
    });
    g.on_valueChanged(1.0f);
    QCOMPARE(writes, 1);
    disconnect(c);
    // This write is emitted with no receiver connected.
    g.on_valueChanged(2.0f);
}

void tst_WidgetSliderGroup::userChangeSendsOneWrite()
{
    WidgetSliderGroup g;
    WidgetSliderGroup::init(&g, QString(), 0, 0, 200, 45, kSliderStyle, kEditStyle, record(304, 5), kActiveStyle);
    // Wired as an owner would wire it: each evt_valueChanged becomes a write through
    // on_valueChanged.
    connect(&g, &WidgetSliderGroup::evt_valueChanged, &g, &WidgetSliderGroup::on_valueChanged);
    std::vector<std::unique_ptr<RequestData>> received;
    connect(&g, &Widget::evt_dataChanged, this, [&received](RequestData* d) { received.emplace_back(d); });

    g.setDeviceValue(20.0f); // from the unit: nothing goes back
    g.on_curveChanged(25.0f);
    QCOMPARE(received.size(), size_t(0));

    // The Up key steps from 25 to 26, sent as the int16 0x001A.
    QTest::keyClick(g.slider(), Qt::Key_Up); // step 1
    QCOMPARE(received.size(), size_t(1));
    QCOMPARE(received[0]->id, 304);
    QCOMPARE(received[0]->kind, 5);
    QCOMPARE(received[0]->command, RequestData::Write);
    QCOMPARE(valueBytes(*received[0], 2), QByteArray::fromHex("1A00"));

    g.edit()->selectAll();
    QTest::keyClicks(g.edit(), QStringLiteral("300")); // clamped to 100
    QTest::keyClick(g.edit(), Qt::Key_Return);
    QCOMPARE(received.size(), size_t(2));
    // 100 is sent as 0x0064, and the slider moves to 10000.
    QCOMPARE(valueBytes(*received[1], 2), QByteArray::fromHex("6400"));
    QCOMPARE(g.slider()->value(), 10000);
}

void tst_WidgetSliderGroup::pressingTheSliderHandsFocusToTheEdit()
{
    QWidget top;
    top.resize(400, 200);
    auto* g = new WidgetSliderGroup(&top);
    WidgetSliderGroup::init(g, QString(), 0, 0, 200, 45, kSliderStyle, kEditStyle, record(), kActiveStyle);
    auto* other = new QLineEdit(&top);
    other->move(10, 100);
    top.show();
    QApplication::setActiveWindow(&top);
    QVERIFY(QTest::qWaitForWindowActive(&top));
    // Focus starts on another widget, so the hand-over to the edit can be seen.
    other->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(other->hasFocus(), 10000);

    QSignalSpy light(g, &WidgetSliderGroup::evt_ConfigLightChanged);
    QSignalSpy values(g, &WidgetSliderGroup::evt_valueChanged);
    // Emitting sliderPressed stands for a press: the edit takes focus, the slider gets the active
    // style, and evt_ConfigLightChanged fires with true.
    emit g->slider()->sliderPressed();
    QTRY_VERIFY_WITH_TIMEOUT(g->edit()->hasFocus(), 10000);
    QCOMPARE(g->slider()->styleSheet(), kActiveStyle);
    QCOMPARE(light.count(), 1);
    QCOMPARE(light.at(0).at(0).toBool(), true);

    // Typed without Enter and left: the old value stays, the typed text stays shown.
    g->edit()->selectAll();
    QTest::keyClicks(g->edit(), QStringLiteral("9"));
    // Leaving the edit brings back the idle style and fires the light signal with false.
    other->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(other->hasFocus(), 10000);
    QCOMPARE(g->slider()->styleSheet(), kSliderStyle);
    QCOMPARE(light.count(), 2);
    QCOMPARE(light.at(1).at(0).toBool(), false);
    QCOMPARE(values.count(), 0);
    QCOMPARE(g->edit()->getValue(), 50.0f);
    QCOMPARE(g->edit()->text(), QStringLiteral("9"));

    // A click on the group's button does the same hand-over.
    g->on_itemEQButtonActivate();
    QTRY_VERIFY_WITH_TIMEOUT(g->edit()->hasFocus(), 10000);
    // The hand-over sets m_skipNextParse, and focus leaving the edit clears it again.
    QVERIFY(g->edit()->m_skipNextParse);

    // A real mouse press on the slider.
    other->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(other->hasFocus(), 10000);
    QVERIFY(!g->edit()->m_skipNextParse);
    // A real press at the slider's centre gives the same hand-over, and the active style stays
    // after release while the edit keeps focus.
    QTest::mousePress(g->slider(), Qt::LeftButton, Qt::NoModifier, g->slider()->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(g->edit()->hasFocus(), 10000);
    QTest::mouseRelease(g->slider(), Qt::LeftButton, Qt::NoModifier, g->slider()->rect().center());
    QCOMPARE(g->slider()->styleSheet(), kActiveStyle);
}

void tst_WidgetSliderGroup::resizeKeepsProportions()
{
    QWidget top;
    top.resize(600, 300);
    auto* g = new WidgetSliderGroup(&top);
    WidgetSliderGroup::init(g, QStringLiteral("x"), 0, 0, 200, 45, kSliderStyle, kEditStyle, record(), kActiveStyle);
    // Records the children's places at 200x45, so later resizes scale from them.
    g->initChildRatios();
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    // Doubling to 400x90 doubles each child rectangle. For example, the slider at (0,22) 77x20
    // becomes (0,44) 154x40.
    g->resize(400, 90);
    QCOMPARE(g->slider()->geometry(), QRect(0, 44, 154, 40));
    QCOMPARE(g->edit()->geometry(), QRect(168, 42, 102, 34));
    QCOMPARE(g->label()->geometry(), QRect(216, 2, 160, 28));
    // Back at 200x45, the geometry is exactly the one init gave.
    g->resize(200, 45);
    QCOMPARE(g->slider()->geometry(), QRect(0, 22, 77, 20));
    QCOMPARE(g->edit()->geometry(), QRect(84, 21, 51, 17));
}

void tst_WidgetSliderGroup::appendFocusWidget()
{
    WidgetSliderGroup g;
    QList<QWidget*> list { &g };
    // The edit is appended after whatever the list already holds.
    g.appendFocusWidget(list);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1), static_cast<QWidget*>(g.edit()));
}

QTEST_MAIN(tst_WidgetSliderGroup)
#include "tst_WidgetSliderGroup.moc"
