/*
 * Qt Test cases for LineEditNum, a numeric line edit driven by a ValueAttributes record. Each case
 * builds an edit from gainRecord or offRecord and works it through on_updateUi, showValue,
 * setDeviceValue, typing, Return, focus changes, arrow keys or wheel events. It then checks the
 * shown text, getValue and how many evt_valueChanged and evt_itemActivate signals fire. Cases that
 * need real focus use Window: call ready() first, then focusEdit and leaveEdit. The other cases
 * use a bare widget that is never shown.
 */
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/ValueAttributes.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

// Range -24..12 dB with step 0.5 and one decimal. The default is 0, so an edit built from this
// record starts at 0.
ValueAttributes gainRecord()
{
    ValueAttributes a;
    a.unit = QStringLiteral("dB");
    a.maximum = 12.0f;
    a.minimum = -24.0f;
    a.defaultValue = 0.0f;
    a.step = 0.5f;
    a.decimals = 1;
    // factor and offset map device values to shown values: device 60 gives (60 - 120) / 10 = -6,
    // as deviceValue checks.
    a.factor = 10.0f;
    a.offset = 120.0f;
    return a;
}

// Same as gainRecord, but the minimum drops to -60 and bound texts are added. The tests show "OFF"
// for values at or below the minimum and "MAX" for values at or above the maximum.
ValueAttributes offRecord()
{
    ValueAttributes a = gainRecord();
    a.minimum = -60.0f;
    a.minText = QStringLiteral("OFF");
    a.maxText = QStringLiteral("MAX");
    a.defaultValue = -10.0f;
    return a;
}

// A shown, active window with the edit under test and another field to move the focus to.
struct Window
{
    QWidget top;
    LineEditNum* edit = nullptr;
    QLineEdit* other = nullptr;

    explicit Window(const ValueAttributes& record)
    {
        edit = new LineEditNum(&top);
        LineEditNum::init(edit, 10, 10, 80, 20, QString(), record);
        other = new QLineEdit(&top);
        other->move(10, 50);
        top.resize(200, 100);
        top.show();
        // Focus can only be given inside the active window, and ready() waits for this activation.
        QApplication::setActiveWindow(&top);
    }
    // Waits for activation, then focuses the other field, so the first focusEdit is a real
    // focus-in for the edit. Returns false on timeout so callers can QVERIFY it.
    bool ready()
    {
        if (!QTest::qWaitForWindowActive(&top))
            return false;
        other->setFocus();
        return QTest::qWaitFor([this] { return other->hasFocus(); }, 2000);
    }
    bool focusEdit()
    {
        edit->setFocus();
        return QTest::qWaitFor([this] { return edit->hasFocus(); }, 2000);
    }
    bool leaveEdit()
    {
        other->setFocus();
        return QTest::qWaitFor([this] { return other->hasFocus(); }, 2000);
    }
    // selectAll first, so the typed keys replace the shown text instead of being inserted into it.
    void type(const QString& text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
};

// Builds a vertical wheel event whose angle delta is delta (120 is one notch in Qt). sendEvent
// delivers it synchronously, so spies see any report as soon as the call returns.
void sendWheel(QWidget* w, int delta)
{
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

class tst_LineEditNum : public QObject
{
    Q_OBJECT

private slots:
    void definedBeforeInit();
    void initShowsDefaultWithoutReport();
    void shownValuesReportNothing_data();
    void shownValuesReportNothing();
    void enterReadsTypedNumber_data();
    void enterReadsTypedNumber();
    void enterOnBoundTextReadsTheBound_data();
    void enterOnBoundTextReadsTheBound();
    void enterOnGarbageRestoresAndReportsNothing_data();
    void enterOnGarbageRestoresAndReportsNothing();
    void focusOut_data();
    void focusOut();
    void focusOutAfterSkipReadsNothing();
    void focusInSelectsAndReports();
    void keysStep();
    void keysOffWithoutInputHandling();
    void wheelSteps();
    void deviceValue();
    void deviceValueWithoutFactorShowsNothing();
    void limits();
    void restrictedRecordClamps();
    void bigValuesFlagIsKept();
    void sameValueAgainStandsAsSetText_data();
    void sameValueAgainStandsAsSetText();
};

// Without init the edit behaves as factor 1, offset 0, no unit and no decimals. Shown values never
// emit a signal.
void tst_LineEditNum::definedBeforeInit()
{
    LineEditNum e;
    QSignalSpy spy(&e, &LineEdit::evt_valueChanged);
    QCOMPARE(e.getValue(), 0.0f);
    QCOMPARE(e.getDeviceValue(), 0.0f);
    e.on_updateUi(5.0f);
    QCOMPARE(e.text(), QStringLiteral("5"));
    QCOMPARE(e.getValue(), 5.0f);
    e.setDeviceValue(-3.0f); // factor 1, offset 0
    QCOMPARE(e.text(), QStringLiteral("-3"));
    QCOMPARE(e.getDeviceValue(), -3.0f);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(e.alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
}

// defaultValue -3 with one decimal and unit dB shows "-3.0dB". setAttributes shows the new default
// again, and neither step emits.
void tst_LineEditNum::initShowsDefaultWithoutReport()
{
    LineEditNum e;
    QSignalSpy spy(&e, &LineEdit::evt_valueChanged);
    ValueAttributes a = gainRecord();
    a.defaultValue = -3.0f;
    LineEditNum::init(&e, 84, 21, 51, 17, QStringLiteral("LineEditNum{color:#FFFFFF;}"), a);
    QCOMPARE(e.geometry(), QRect(84, 21, 51, 17));
    QCOMPARE(e.styleSheet(), QStringLiteral("LineEditNum{color:#FFFFFF;}"));
    QCOMPARE(e.text(), QStringLiteral("-3.0dB"));
    QCOMPARE(e.getValue(), -3.0f);
    QCOMPARE(spy.count(), 0);

    a.defaultValue = 4.0f;
    e.setAttributes(a);
    QCOMPARE(e.text(), QStringLiteral("4.0dB"));
    QCOMPARE(spy.count(), 0);
}

void tst_LineEditNum::shownValuesReportNothing_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("kept");
    QTest::newRow("number") << -12.5f << "-12.5dB" << -12.5f;
    QTest::newRow("zero") << 0.0f << "0dB" << 0.0f;
    // Text and value can differ: -0.04 is shown rounded as "0dB", but getValue keeps -0.04
    // unrounded.
    QTest::newRow("-0.04 shows 0") << -0.04f << "0dB" << -0.04f;
    // kept is the stored value after clamping to [-60, 12], so 30 stores 12 and -99 stores -60.
    QTest::newRow("above the range is the max text") << 30.0f << "MAX" << 12.0f;
    QTest::newRow("at the minimum is the min text") << -60.0f << "OFF" << -60.0f;
    QTest::newRow("below the range is the min text") << -99.0f << "OFF" << -60.0f;
}

void tst_LineEditNum::shownValuesReportNothing()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QFETCH(float, kept);
    LineEditNum e;
    LineEditNum::init(&e, 0, 0, 80, 20, QString(), offRecord());
    QSignalSpy spy(&e, &LineEdit::evt_valueChanged);
    e.on_updateUi(value);
    QCOMPARE(e.text(), text);
    QCOMPARE(e.getValue(), kept);
    QCOMPARE(spy.count(), 0);
}

void tst_LineEditNum::enterReadsTypedNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("reported");
    QTest::addColumn<QString>("shown");
    QTest::newRow("number") << "5.5" << 5.5f << "5.5dB";
    // A trailing unit is accepted and stripped, then the value is shown again with one decimal.
    QTest::newRow("number with unit") << "-7dB" << -7.0f << "-7.0dB";
    QTest::newRow("above the range is clamped") << "40" << 12.0f << "12.0dB";
    QTest::newRow("below the range is clamped") << "-100" << -24.0f << "-24.0dB";
    // Return on a number equal to the current value still reports it once.
    QTest::newRow("the shown value again") << "0" << 0.0f << "0dB";
}

void tst_LineEditNum::enterReadsTypedNumber()
{
    QFETCH(QString, typed);
    QFETCH(float, reported);
    QFETCH(QString, shown);
    LineEditNum e;
    LineEditNum::init(&e, 0, 0, 80, 20, QString(), gainRecord());
    QSignalSpy value(&e, &LineEdit::evt_valueChanged);
    QSignalSpy activate(&e, &LineEditNum::evt_itemActivate);
    e.selectAll();
    QTest::keyClicks(&e, typed);
    QCOMPARE(value.count(), 0); // nothing while typing
    // Return reports the parsed value once and emits evt_itemActivate(false).
    QTest::keyClick(&e, Qt::Key_Return);
    QCOMPARE(value.count(), 1);
    QCOMPARE(value.at(0).at(0).toFloat(), reported);
    QCOMPARE(e.getValue(), reported);
    QCOMPARE(e.text(), shown);
    QCOMPARE(activate.count(), 1);
    QCOMPARE(activate.at(0).at(0).toBool(), false);
}

void tst_LineEditNum::enterOnBoundTextReadsTheBound_data()
{
    QTest::addColumn<float>("shown");
    QTest::addColumn<float>("reported");
    QTest::addColumn<QString>("text");
    QTest::newRow("minimum text") << -60.0f << -60.0f << "OFF";
    QTest::newRow("maximum text") << 12.0f << 12.0f << "MAX";
}

void tst_LineEditNum::enterOnBoundTextReadsTheBound()
{
    QFETCH(float, shown);
    QFETCH(float, reported);
    QFETCH(QString, text);
    LineEditNum e;
    LineEditNum::init(&e, 0, 0, 80, 20, QString(), offRecord());
    // Return on a bound text reads the bound and reports it, even though the value did not change.
    e.on_updateUi(shown);
    QCOMPARE(e.text(), text);
    QSignalSpy value(&e, &LineEdit::evt_valueChanged);
    QTest::keyClick(&e, Qt::Key_Return);
    QCOMPARE(value.count(), 1);
    QCOMPARE(value.at(0).at(0).toFloat(), reported);
    QCOMPARE(e.text(), text);

    // Typed by the user as well.
    e.on_updateUi(0.0f);
    e.selectAll();
    QTest::keyClicks(&e, text);
    QTest::keyClick(&e, Qt::Key_Return);
    QCOMPARE(value.count(), 2);
    QCOMPARE(value.at(1).at(0).toFloat(), reported);
}

void tst_LineEditNum::enterOnGarbageRestoresAndReportsNothing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("letters") << "abc";
    QTest::newRow("empty") << "";
    QTest::newRow("only the unit") << "dB";
    QTest::newRow("two points") << "1.2.3";
}

void tst_LineEditNum::enterOnGarbageRestoresAndReportsNothing()
{
    QFETCH(QString, typed);
    LineEditNum e;
    ValueAttributes a = gainRecord();
    a.defaultValue = -6.0f;
    LineEditNum::init(&e, 0, 0, 80, 20, QString(), a);
    QSignalSpy value(&e, &LineEdit::evt_valueChanged);
    QSignalSpy activate(&e, &LineEditNum::evt_itemActivate);
    e.selectAll();
    // keyClicks with an empty string types nothing, so Delete is what clears the selected text.
    if (typed.isEmpty())
        QTest::keyClick(&e, Qt::Key_Delete);
    else
        QTest::keyClicks(&e, typed);
    QTest::keyClick(&e, Qt::Key_Return);
    QCOMPARE(value.count(), 0); // never 0 dB to the unit
    // Text that cannot be parsed is replaced by the display of the stored -6. evt_itemActivate
    // still fires once.
    QCOMPARE(e.text(), QStringLiteral("-6.0dB"));
    QCOMPARE(e.getValue(), -6.0f);
    QCOMPARE(activate.count(), 1);
}

void tst_LineEditNum::focusOut_data()
{
    QTest::addColumn<float>("shown");
    QTest::addColumn<QString>("typed"); // null: the user types nothing
    QTest::addColumn<int>("reports");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    // On leave, the text is parsed only if it differs from what was shown. So 3.25 shown as
    // "3.3dB" keeps 3.25 rather than reading back 3.3.
    QTest::newRow("unchanged text reads nothing") << 3.0f << QString() << 0 << 3.0f << "3.0dB";
    QTest::newRow("rounded text is not read back") << 3.25f << QString() << 0 << 3.25f << "3.3dB";
    QTest::newRow("a new number is reported") << 3.0f << "4.5" << 1 << 4.5f << "4.5dB";
    // A typed number equal to the stored value is not reported, unlike on Return.
    QTest::newRow("the same number is not") << 3.0f << "3" << 0 << 3.0f << "3.0dB";
    QTest::newRow("clamped to the range") << 3.0f << "50" << 1 << 12.0f << "MAX";
    // Untouched bound texts are reported again on leave, unlike untouched numbers.
    QTest::newRow("minimum text reports the minimum again") << -60.0f << QString() << 1 << -60.0f << "OFF";
    QTest::newRow("maximum text reports the maximum again") << 12.0f << QString() << 1 << 12.0f << "MAX";
    QTest::newRow("typed minimum text") << 3.0f << "OFF" << 1 << -60.0f << "OFF";
    QTest::newRow("garbage restores and reads nothing") << 3.0f << "x1" << 0 << 3.0f << "3.0dB";
}

void tst_LineEditNum::focusOut()
{
    QFETCH(float, shown);
    QFETCH(QString, typed);
    QFETCH(int, reports);
    QFETCH(float, value);
    QFETCH(QString, text);
    Window w(offRecord());
    QVERIFY(w.ready());
    w.edit->on_updateUi(shown);
    QVERIFY(w.focusEdit());
    if (!typed.isNull())
        w.type(typed);
    // The spies are created after typing, so they count only what the focus-out emits.
    QSignalSpy spy(w.edit, &LineEdit::evt_valueChanged);
    QSignalSpy activate(w.edit, &LineEditNum::evt_itemActivate);
    QVERIFY(w.leaveEdit());
    QCOMPARE(spy.count(), reports);
    if (reports)
        QCOMPARE(spy.at(0).at(0).toFloat(), value);
    QCOMPARE(w.edit->getValue(), value);
    QCOMPARE(w.edit->text(), text);
    QCOMPARE(activate.count(), 1);
    // Every row emits evt_itemActivate(false) once on leave, whether or not a value is reported.
    QCOMPARE(activate.at(0).at(0).toBool(), false);
}

void tst_LineEditNum::focusOutAfterSkipReadsNothing()
{
    Window w(gainRecord());
    QVERIFY(w.ready());
    // Set before focusing: the next focus-out skips parsing and clears the flag, leaving the typed
    // text on screen.
    w.edit->m_skipNextParse = true;
    QVERIFY(w.focusEdit());
    w.type(QStringLiteral("7"));
    QSignalSpy spy(w.edit, &LineEdit::evt_valueChanged);
    QVERIFY(w.leaveEdit());
    QCOMPARE(spy.count(), 0);
    QCOMPARE(w.edit->getValue(), 0.0f);
    QCOMPARE(w.edit->text(), QStringLiteral("7")); // stays until the next display
    QVERIFY(!w.edit->m_skipNextParse);
    // The flag served once: the next leave reads again.
    QVERIFY(w.focusEdit());
    w.type(QStringLiteral("8"));
    QVERIFY(w.leaveEdit());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toFloat(), 8.0f);

    w.edit->m_handleInput = false; // no reading on leave at all
    QVERIFY(w.focusEdit());
    w.type(QStringLiteral("2"));
    QVERIFY(w.leaveEdit());
    QCOMPARE(spy.count(), 1);
}

// Three edits are registered as focus group 4711, and switching to the group focuses the first
// one. Mouse focus on the second must emit evt_itemActivate(true) and select all its text.
// focusNext must then continue from that second edit.
void tst_LineEditNum::focusInSelectsAndReports()
{
    QWidget top;
    QList<QWidget*> edits;
    for (int i = 0; i < 3; ++i) {
        auto* e = new LineEditNum(&top);
        LineEditNum::init(e, 10, 10 + 30 * i, 80, 20, QString(), gainRecord());
        edits << e;
    }
    top.show();
    QApplication::setActiveWindow(&top);
    QVERIFY(QTest::qWaitForWindowActive(&top));
    UIFocusGroups* config = UIFocusGroups::getInstance();
    config->setFocusGroup(4711, edits);
    config->switchFocusGroup(4711);
    // Focus changes are asynchronous, hence the polling waits.
    QTRY_VERIFY_WITH_TIMEOUT(edits[0]->hasFocus(), 10000);

    auto* second = static_cast<LineEditNum*>(edits[1]);
    QSignalSpy activate(second, &LineEditNum::evt_itemActivate);
    second->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(second->hasFocus(), 10000);
    QCOMPARE(activate.count(), 1);
    QCOMPARE(activate.at(0).at(0).toBool(), true);
    QTRY_COMPARE_WITH_TIMEOUT(second->selectedText(), second->text(), 10000);
    // The focus group now walks on from the edit focused last.
    config->focusNext();
    QTRY_VERIFY_WITH_TIMEOUT(edits[2]->hasFocus(), 10000);
}

void tst_LineEditNum::keysStep()
{
    LineEditNum e;
    ValueAttributes a = gainRecord();
    a.defaultValue = 11.0f;
    LineEditNum::init(&e, 0, 0, 80, 20, QString(), a);
    QSignalSpy spy(&e, &LineEdit::evt_valueChanged);
    QTest::keyClick(&e, Qt::Key_Up);
    QTest::keyClick(&e, Qt::Key_Up);
    QTest::keyClick(&e, Qt::Key_Up); // at the end: kept and still reported
    QCOMPARE(spy.count(), 3);
    // From 11: 11.5, then 12.0. The third press stays at 12.0 but is still reported. Down then
    // gives 11.5.
    QCOMPARE(spy.at(0).at(0).toFloat(), 11.5f);
    QCOMPARE(spy.at(1).at(0).toFloat(), 12.0f);
    QCOMPARE(spy.at(2).at(0).toFloat(), 12.0f);
    QCOMPARE(e.text(), QStringLiteral("12.0dB"));
    QTest::keyClick(&e, Qt::Key_Down);
    QCOMPARE(spy.count(), 4);
    QCOMPARE(spy.at(3).at(0).toFloat(), 11.5f);
}

void tst_LineEditNum::keysOffWithoutInputHandling()
{
    LineEditNum e;
    LineEditNum::init(&e, 0, 0, 80, 20, QString(), gainRecord());
    // With input handling off, arrow keys and the wheel neither report nor move the value from its
    // default of 0.
    e.m_handleInput = false;
    QSignalSpy spy(&e, &LineEdit::evt_valueChanged);
    QTest::keyClick(&e, Qt::Key_Up);
    QTest::keyClick(&e, Qt::Key_Down);
    sendWheel(&e, 120);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(e.getValue(), 0.0f);
}

void tst_LineEditNum::wheelSteps()
{
    LineEditNum e;
    LineEditNum::init(&e, 0, 0, 80, 20, QString(), gainRecord());
    QSignalSpy spy(&e, &LineEdit::evt_valueChanged);
    // Each notch is one step, reported: -120 takes 0 to -0.5, then two +120 notches give 0 and
    // 0.5.
    sendWheel(&e, -120);
    sendWheel(&e, 120);
    sendWheel(&e, 120);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0).at(0).toFloat(), -0.5f);
    QCOMPARE(spy.at(1).at(0).toFloat(), 0.0f);
    QCOMPARE(spy.at(2).at(0).toFloat(), 0.5f);
}

void tst_LineEditNum::deviceValue()
{
    LineEditNum e;
    LineEditNum::init(&e, 0, 0, 80, 20, QString(), gainRecord());
    QSignalSpy spy(&e, &LineEdit::evt_valueChanged);
    e.setDeviceValue(60.0f); // (60 - 120) / 10
    QCOMPARE(e.text(), QStringLiteral("-6.0dB"));
    QCOMPARE(e.getValue(), -6.0f);
    QCOMPARE(e.getDeviceValue(), 60.0f);
    // (900 - 120) / 10 = 78, clamped to the maximum 12. Setting a device value never reports.
    e.setDeviceValue(900.0f); // clamped to the range
    QCOMPARE(e.getValue(), 12.0f);
    QCOMPARE(spy.count(), 0);
}

void tst_LineEditNum::deviceValueWithoutFactorShowsNothing()
{
    LineEditNum e;
    ValueAttributes a = gainRecord();
    // With factor 0, setDeviceValue changes neither the text nor the value, even for device value
    // 0. The default 2.0 stays.
    a.factor = 0.0f;
    a.defaultValue = 2.0f;
    LineEditNum::init(&e, 0, 0, 80, 20, QString(), a);
    e.setDeviceValue(0.0f);
    e.setDeviceValue(7.0f);
    QCOMPARE(e.text(), QStringLiteral("2.0dB"));
    QCOMPARE(e.getValue(), 2.0f);
}

void tst_LineEditNum::limits()
{
    LineEditNum e;
    ValueAttributes a = gainRecord();
    // restricted enables limits inside [restrictedMin, restrictedMax]. setUpperLimit(-3) pulls the
    // current 0 down to -3 and reports it.
    a.restricted = 1;
    a.restrictedMax = 12.0f;
    a.restrictedMin = -24.0f;
    LineEditNum::init(&e, 0, 0, 80, 20, QString(), a);
    QSignalSpy spy(&e, &LineEdit::evt_valueChanged);
    e.setUpperLimit(-3.0f);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toFloat(), -3.0f);
    QCOMPARE(e.text(), QStringLiteral("-3.0dB"));
    e.setLowerLimit(-10.0f); // below the value: nothing moves
    QCOMPARE(spy.count(), 1);
    e.setLowerLimit(-1.0f); // crosses the upper limit: clamped to it
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toFloat(), -3.0f);
    // initLowerLimit sets the limit without reporting. Later values below it, such as -22, are
    // clamped to -20.
    e.initLowerLimit(-20.0f);
    QCOMPARE(spy.count(), 2);
    e.on_updateUi(-22.0f);
    QCOMPARE(e.getValue(), -20.0f);
}

void tst_LineEditNum::restrictedRecordClamps()
{
    LineEditNum e;
    ValueAttributes a = offRecord();
    a.restricted = 1;
    a.restrictedMax = 6.0f;
    a.restrictedMin = -6.0f;
    // The default 20 clamps to restrictedMax 6.
    a.defaultValue = 20.0f;
    LineEditNum::init(&e, 0, 0, 80, 20, QString(), a);
    QCOMPARE(e.getValue(), 6.0f);
    QCOMPARE(e.text(), QStringLiteral("6.0dB")); // bound texts stay at the range ends
    ValueAttributes open = offRecord();
    LineEditNum f;
    LineEditNum::init(&f, 0, 0, 80, 20, QString(), open);
    f.setUpperLimit(0.0f); // pulls once, but does not restrict later
    f.on_updateUi(5.0f);
    QCOMPARE(f.getValue(), 5.0f);
}

void tst_LineEditNum::bigValuesFlagIsKept()
{
    LineEditNum e;
    ValueAttributes a;
    a.unit = QStringLiteral("Hz");
    a.maximum = 20000.0f;
    a.minimum = 20.0f;
    a.defaultValue = 12345.6f;
    a.decimals = 1;
    a.factor = 1.0f;
    // With the flag set, 12345.6 is shown rounded without decimals as "12346Hz". Clearing the flag
    // through setAttributes does not change the display. 9999.9 still shows its decimal.
    a.bigWithoutDecimals = 1;
    LineEditNum::init(&e, 0, 0, 80, 20, QString(), a);
    QCOMPARE(e.text(), QStringLiteral("12346Hz"));
    a.bigWithoutDecimals = 0;
    e.setAttributes(a);
    QCOMPARE(e.text(), QStringLiteral("12346Hz"));
    e.on_updateUi(9999.9f);
    QCOMPARE(e.text(), QStringLiteral("9999.9Hz"));
}

void tst_LineEditNum::sameValueAgainStandsAsSetText_data()
{
    QTest::addColumn<int>("before"); // what happened to the edit since the value was shown
    QTest::newRow("nothing") << 0;
    QTest::newRow("cursor moved") << 1;
    QTest::newRow("part selected") << 2;
    QTest::newRow("same text typed") << 3;
    QTest::newRow("other text typed") << 4;
    QTest::newRow("focused") << 5;
}

// Shown again, the same value leaves the edit as setText leaves it, whatever the user
// did with it meanwhile.
void tst_LineEditNum::sameValueAgainStandsAsSetText()
{
    QFETCH(int, before);
    Window w(gainRecord());
    QVERIFY(w.ready());
    float v = -3.5f;
    w.edit->showValue(v);
    const QString shown = w.edit->text();
    QCOMPARE(shown, QStringLiteral("-3.5dB"));
    // Each case leaves the edit in a different state (cursor, selection, typed text, focus) before
    // the same value is shown again.
    switch (before) {
    case 1:
        w.edit->setCursorPosition(1);
        break;
    case 2:
        w.edit->setSelection(1, 2);
        break;
    case 3:
    case 4:
        QVERIFY(w.focusEdit());
        w.type(before == 3 ? shown : QStringLiteral("7"));
        // Typing sets the modified flag, which the second showValue must clear.
        QVERIFY(w.edit->isModified());
        // The skip flag stops the leave from parsing, so the typed text, modified flag and undo
        // history survive until showValue.
        w.edit->m_skipNextParse = true;
        QVERIFY(w.leaveEdit());
        break;
    case 5:
        QVERIFY(w.focusEdit());
        break;
    default:
        break;
    }
    QSignalSpy reports(w.edit, &LineEdit::evt_valueChanged);
    v = -3.5f;
    w.edit->showValue(v);
    QCOMPARE(w.edit->text(), shown);
    QCOMPARE(w.edit->getValue(), -3.5f);
    // These are the states QLineEdit::setText leaves: cursor at the end, no selection, not
    // modified and no undo. No signal may fire.
    QCOMPARE(w.edit->cursorPosition(), shown.size());
    QVERIFY(!w.edit->hasSelectedText());
    QVERIFY(!w.edit->isModified());
    QVERIFY(!w.edit->isUndoAvailable());
    QCOMPARE(reports.count(), 0);
}

QTEST_MAIN(tst_LineEditNum)
#include "tst_LineEditNum.moc"
