/*
 * Tests two frequency entry fields, LineEditHLFreq and LineEditPQEFreq, which hold a position on a
 * 0..361 scale and show it as a frequency with a unit. Each test builds a field through init with
 * a record from hlRecord or peqRecord. It drives the field with on_updateUi, typed text, Return,
 * focus events and wheel events, and watches evt_valueChanged and evt_itemActivate with
 * QSignalSpy. The HL field shows position 0 as OFF and turns text with no number into OFF, while
 * the PEQ field refuses such text and keeps its value. Typed text is parsed only on Return or
 * focus-out, and the programmatic setters emit nothing.
 */
#include <QtTest>

#include "UI/Model/EQScales.h"
#include "UI/Widgets/LineEditHlFreq.h"
#include "UI/Widgets/LineEditPEQFreq.h"

#include <QFocusEvent>
#include <QWheelEvent>

#include <memory>

namespace {

// The HL record spans positions 0..361. Its default of 1 is a position, shown as 20.1Hz, and its
// minText OFF is shown at the minimum.
ValueAttributes hlRecord()
{
    ValueAttributes a;
    a.unit = "Hz";
    a.maximum = 361;
    a.minimum = 0;
    a.defaultValue = 1;
    a.step = 1;
    a.minText = "OFF";
    a.id = 17;
    a.kind = 5;
    return a;
}

// The PEQ record has the same 0..361 range, but its default of 1000 is a frequency, which init
// turns into position 204.
ValueAttributes peqRecord()
{
    ValueAttributes a;
    a.unit = "Hz";
    a.maximum = 361;
    a.minimum = 0;
    a.defaultValue = 1000; // Hz
    a.step = 1;
    return a;
}

// Sends the focus event straight to the widget, so no real focus change or shown window is needed.
void focusOut(QWidget* w)
{
    QFocusEvent ev(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &ev);
}

void focusIn(QWidget* w)
{
    QFocusEvent ev(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &ev);
}

// Selecting all first makes the typed keys replace the shown text rather than append to it.
void type(QLineEdit* e, const QString& text)
{
    e->selectAll();
    QTest::keyClicks(e, text);
}

// Sends a vertical wheel step at (5,5) and returns whether the field accepted the event. A
// negative delta steps down.
bool wheel(QWidget* w, int delta)
{
    QWheelEvent ev(QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))), QPoint(0, 0), QPoint(0, delta), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &ev);
    return ev.isAccepted();
}

} // namespace

class TestLineEditFreq : public QObject
{
    Q_OBJECT
private slots:
    void shownText_data();
    void shownText();
    void hlOffAndGetFreq();
    void setUpShowsDefaultSilently();
    void alignment();
    void typedReturn_data();
    void typedReturn();
    void noNumberIsOff_data();
    void noNumberIsOff();
    void bandEntryRefusesNoNumber_data();
    void bandEntryRefusesNoNumber();
    void uneditedReturnKeepsPosition();
    void uneditedFocusOutSendsNothing();
    void editedFocusOutOnlyOnChange();
    void minimumTextWhenTyped();
    void steppingKeysAndWheel();
    void steppingDisabled();
    void focusGivenFromOutside();
    void focusInAnnounces();
    void programmaticSettersAreSilent();
    void restrictedSubRange();
    void hlClearsOwnFocus();
};

void TestLineEditFreq::shownText_data()
{
    // Each row maps a position to the text shown by HL and by PEQ. The two differ only at 0, where
    // HL shows OFF.
    QTest::addColumn<float>("position");
    QTest::addColumn<QString>("hl");
    QTest::addColumn<QString>("peq");
    QTest::newRow("0") << 0.0f << "OFF"
                       << "19.7Hz";
    QTest::newRow("1") << 1.0f << "20.1Hz"
                       << "20.1Hz";
    QTest::newRow("143") << 143.0f << "309Hz"
                         << "309Hz";
    QTest::newRow("204") << 204.0f << "1000Hz"
                         << "1000Hz";
    QTest::newRow("206") << 206.0f << "1030Hz"
                         << "1030Hz";
    QTest::newRow("360") << 360.0f << "20200Hz"
                         << "20200Hz";
    // A fractional position is shown as the nearest whole position, so 142.6 shows as 143's 309Hz.
    QTest::newRow("rounds 142.6 to 143") << 142.6f << "309Hz"
                                         << "309Hz";
    // 400 lies beyond the top and is shown as position 361, 20600Hz.
    QTest::newRow("above the range") << 400.0f << "20600Hz"
                                     << "20600Hz";
}

void TestLineEditFreq::shownText()
{
    QFETCH(float, position);
    QFETCH(QString, hl);
    QFETCH(QString, peq);
    LineEditHLFreq h;
    LineEditHLFreq::init(&h, 0, 0, 60, 18, "", hlRecord());
    h.on_updateUi(position);
    QCOMPARE(h.text(), hl);
    LineEditPQEFreq p;
    LineEditPQEFreq::init(&p, 0, 0, 60, 18, "", peqRecord());
    p.on_updateUi(position);
    QCOMPARE(p.text(), peq);
    // PEQ keeps fractions but clamps at the top: 142.6 stays 142.6 and 400 becomes 361.
    QCOMPARE(p.getValue(), qMin(position, 361.0f));
}

void TestLineEditFreq::hlOffAndGetFreq()
{
    LineEditHLFreq h;
    LineEditHLFreq::init(&h, 0, 0, 60, 18, "", hlRecord());
    h.on_updateUi(0);
    // getFreq gives the unrounded frequency: position 1 is about 20.083 Hz, shown as 20.1Hz. At 0,
    // HL gives 19.6 while PEQ gives about 19.7.
    QCOMPARE(h.getFreq(), 19.6f);
    h.on_updateUi(1);
    QVERIFY(qAbs(h.getFreq() - 20.083f) < 0.001f);
    h.on_updateUi(206);
    QCOMPARE(h.getFreq(), 1030.0f);
    LineEditPQEFreq p;
    LineEditPQEFreq::init(&p, 0, 0, 60, 18, "", peqRecord());
    p.on_updateUi(0);
    QVERIFY(qAbs(p.getFreq() - 19.7f) < 0.001f);
    // Position 324 is 10100 Hz, one step above 323, which shows 9890Hz.
    p.on_updateUi(324);
    QCOMPARE(p.getFreq(), 10100.0f);
}

void TestLineEditFreq::setUpShowsDefaultSilently()
{
    LineEditHLFreq h;
    QSignalSpy hs(&h, &LineEdit::evt_valueChanged);
    LineEditHLFreq::init(&h, 12, 34, 60, 18, "QLineEdit{color:red;}", hlRecord());
    QCOMPARE(h.getValue(), 1.0f); // the default is a position
    QCOMPARE(h.text(), QString("20.1Hz"));
    QCOMPARE(h.pos(), QPoint(12, 34));
    QCOMPARE(h.size(), QSize(60, 18));
    QCOMPARE(h.styleSheet(), QString("QLineEdit{color:red;}"));
    LineEditPQEFreq p;
    QSignalSpy ps(&p, &LineEdit::evt_valueChanged);
    LineEditPQEFreq::init(&p, 0, 0, 60, 18, "", peqRecord());
    QCOMPARE(p.getValue(), 204.0f); // the default is in Hz
    QCOMPARE(p.text(), QString("1000Hz"));
    // init sets the default without emitting evt_valueChanged.
    QCOMPARE(hs.count(), 0);
    QCOMPARE(ps.count(), 0);
}

void TestLineEditFreq::alignment()
{
    LineEditHLFreq h;
    // Alignment is checked right after construction, without init: HL is right-aligned and PEQ is
    // centred, both vertically centred.
    QCOMPARE(h.alignment(), Qt::AlignRight | Qt::AlignVCenter);
    LineEditPQEFreq p;
    QCOMPARE(p.alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
}

void TestLineEditFreq::typedReturn_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("position");
    QTest::addColumn<QString>("shown");
    // Typed text becomes a position and is shown again from that position. For example, 1030
    // becomes 205, shown as 1020Hz, although 206 is the position that shows 1030Hz. A trailing
    // unit is accepted, 50000 clamps to 361, and 20 becomes 1.
    QTest::newRow("1000") << "1000" << 204.0f << "1000Hz";
    QTest::newRow("1000Hz with its unit") << "1000Hz" << 204.0f << "1000Hz";
    QTest::newRow("10000 reads back as 9890") << "10000" << 323.0f << "9890Hz";
    QTest::newRow("1030 is 205") << "1030" << 205.0f << "1020Hz";
    QTest::newRow("above the range") << "50000" << 361.0f << "20600Hz";
    QTest::newRow("20") << "20" << 1.0f << "20.1Hz";
}

void TestLineEditFreq::typedReturn()
{
    QFETCH(QString, typed);
    QFETCH(float, position);
    QFETCH(QString, shown);
    LineEditPQEFreq p;
    LineEditPQEFreq::init(&p, 0, 0, 60, 18, "", peqRecord());
    // Starting at position 100 makes every row a real change, so exactly one value is emitted.
    p.on_updateUi(100);
    QSignalSpy value(&p, &LineEdit::evt_valueChanged);
    QSignalSpy active(&p, &LineEditFreq::evt_itemActivate);
    type(&p, typed);
    QTest::keyClick(&p, Qt::Key_Return);
    QCOMPARE(p.getValue(), position);
    QCOMPARE(p.text(), shown);
    QCOMPARE(value.count(), 1);
    QCOMPARE(value.at(0).at(0).toFloat(), position);
    // Return also emits evt_itemActivate once, with false.
    QCOMPARE(active.count(), 1);
    QCOMPARE(active.at(0).at(0).toBool(), false);
}

void TestLineEditFreq::noNumberIsOff_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("letters") << "abc";
    QTest::newRow("negative") << "-500";
    QTest::newRow("nan") << "nan";
    QTest::newRow("inf") << "inf";
    QTest::newRow("-inf") << "-inf";
    QTest::newRow("empty") << "";
}

void TestLineEditFreq::noNumberIsOff()
{
    QFETCH(QString, typed);
    LineEditHLFreq h;
    LineEditHLFreq::init(&h, 0, 0, 60, 18, "", hlRecord());
    // The field starts at 150, so OFF is a change and emits once, with 0.
    h.on_updateUi(150);
    QSignalSpy value(&h, &LineEdit::evt_valueChanged);
    // setText followed by on_Enter parses directly, without keyboard events.
    h.setText(typed);
    h.on_Enter();
    QCOMPARE(h.getValue(), 0.0f);
    QCOMPARE(h.text(), QString("OFF"));
    QCOMPARE(value.count(), 1);
    QCOMPARE(value.at(0).at(0).toFloat(), 0.0f);
    // The same through the loss of focus.
    h.on_updateUi(150);
    h.setText(typed);
    focusOut(&h);
    QCOMPARE(h.text(), QString("OFF"));
}

void TestLineEditFreq::bandEntryRefusesNoNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byReturn");
    // Each text is tried by Return and by focus-out, fourteen rows in all. Besides the empty text,
    // none of these is accepted as a frequency.
    for (const char* typed : { "1k", "abc", "", "-500", "nan", "inf", "12Hzz" }) {
        QTest::newRow(qPrintable(QStringLiteral("\"%1\" return").arg(QLatin1String(typed)))) << QString(typed) << true;
        QTest::newRow(qPrintable(QStringLiteral("\"%1\" focus out").arg(QLatin1String(typed))))
            << QString(typed) << false;
    }
}

void TestLineEditFreq::bandEntryRefusesNoNumber()
{
    QFETCH(QString, typed);
    QFETCH(bool, byReturn);
    LineEditPQEFreq p;
    LineEditPQEFreq::init(&p, 0, 0, 60, 18, "", peqRecord());
    p.on_updateUi(204);
    QSignalSpy value(&p, &LineEdit::evt_valueChanged);
    p.setFocus();
    type(&p, typed);
    // Typing an empty string sends no keys, so the selected text is cleared explicitly.
    if (typed.isEmpty())
        p.clear();
    if (byReturn)
        QTest::keyClick(&p, Qt::Key_Return);
    else
        focusOut(&p);
    // PEQ refuses the text: no signal is emitted, the value stays 204 and the text is restored to
    // 1000Hz.
    QCOMPARE(value.count(), 0);
    QCOMPARE(p.getValue(), 204.0f);
    QCOMPARE(p.text(), QString("1000Hz"));
    // A number still goes through.
    type(&p, "2000");
    QTest::keyClick(&p, Qt::Key_Return);
    QCOMPARE(value.count(), 1);
    QCOMPARE(p.text(), QString("2000Hz"));
}

void TestLineEditFreq::uneditedReturnKeepsPosition()
{
    LineEditPQEFreq p;
    LineEditPQEFreq::init(&p, 0, 0, 60, 18, "", peqRecord());
    p.on_updateUi(206); // shows 1030Hz, which would read back as 205
    QSignalSpy value(&p, &LineEdit::evt_valueChanged);
    QSignalSpy active(&p, &LineEditFreq::evt_itemActivate);
    // Return with unchanged text keeps 206 and emits no value, but still emits evt_itemActivate.
    QTest::keyClick(&p, Qt::Key_Return);
    QCOMPARE(p.getValue(), 206.0f);
    QCOMPARE(p.text(), QString("1030Hz"));
    QCOMPARE(value.count(), 0);
    QCOMPARE(active.count(), 1);
    // Typing the same text anew counts as an edit.
    type(&p, "1030");
    QTest::keyClick(&p, Qt::Key_Return);
    QCOMPARE(p.getValue(), 205.0f);
    QCOMPARE(value.count(), 1);
}

void TestLineEditFreq::uneditedFocusOutSendsNothing()
{
    LineEditHLFreq h;
    LineEditHLFreq::init(&h, 0, 0, 60, 18, "", hlRecord());
    QSignalSpy value(&h, &LineEdit::evt_valueChanged);
    QSignalSpy active(&h, &LineEditFreq::evt_itemActivate);
    // Each position is set without an edit and then focus is lost, so nothing is parsed and every
    // value survives, 206 included. Each focus-out still emits evt_itemActivate, four in all.
    for (float pos : { 206.0f, 0.0f, 361.0f, 143.0f }) {
        h.on_updateUi(pos);
        focusOut(&h);
        QCOMPARE(h.getValue(), pos);
    }
    QCOMPARE(value.count(), 0);
    QCOMPARE(active.count(), 4);
}

void TestLineEditFreq::editedFocusOutOnlyOnChange()
{
    LineEditPQEFreq p;
    LineEditPQEFreq::init(&p, 0, 0, 60, 18, "", peqRecord());
    QSignalSpy value(&p, &LineEdit::evt_valueChanged);
    // 1000 parses to 204, the current position, so no signal is emitted, yet the text is shown
    // again with its unit.
    p.setText("1000"); // same position as shown (204)
    focusOut(&p);
    QCOMPARE(value.count(), 0);
    QCOMPARE(p.text(), QString("1000Hz"));
    p.setText("2000");
    focusOut(&p);
    QCOMPARE(value.count(), 1);
    // The emitted value is freqToPosition(2000), converted to a float.
    QCOMPARE(value.at(0).at(0).toFloat(), float(freqToPosition(2000)));
}

void TestLineEditFreq::minimumTextWhenTyped()
{
    LineEditHLFreq h;
    LineEditHLFreq::init(&h, 0, 0, 60, 18, "", hlRecord());
    h.on_updateUi(0);
    QSignalSpy value(&h, &LineEdit::evt_valueChanged);
    type(&h, "2000");
    type(&h, "OFF"); // typed anew: an edit, though the text is what it showed
    QCOMPARE(h.text(), QString("OFF"));
    h.setText("OF");
    h.setText("OFF");
    focusOut(&h); // equal to the shown text: not read
    QCOMPARE(value.count(), 0);
    // From position 50, OFF is a change: it reads as position 0 and emits once.
    h.on_updateUi(50);
    h.setText("OFF");
    focusOut(&h);
    QCOMPARE(value.count(), 1);
    QCOMPARE(value.at(0).at(0).toFloat(), 0.0f);
    QCOMPARE(h.getValue(), 0.0f);
}

void TestLineEditFreq::steppingKeysAndWheel()
{
    LineEditPQEFreq p;
    LineEditPQEFreq::init(&p, 0, 0, 60, 18, "", peqRecord());
    QSignalSpy value(&p, &LineEdit::evt_valueChanged);
    // Up and Down step one position and emit each time: 204 goes to 205, then down twice to 203,
    // three emits.
    QTest::keyClick(&p, Qt::Key_Up);
    QCOMPARE(p.getValue(), 205.0f);
    QTest::keyClick(&p, Qt::Key_Down);
    QTest::keyClick(&p, Qt::Key_Down);
    QCOMPARE(p.getValue(), 203.0f);
    QCOMPARE(value.count(), 3);
    // A wheel step changes the value but leaves the event unaccepted, so it also reaches the
    // parent. -120 steps 203 down to 202.
    QVERIFY(!wheel(&p, -120)); // passed on to the parent
    QCOMPARE(p.getValue(), 202.0f);
    wheel(&p, 120);
    QCOMPARE(p.getValue(), 203.0f);
    p.on_updateUi(361);
    QTest::keyClick(&p, Qt::Key_Up); // at the top: emitted all the same
    QCOMPARE(p.getValue(), 361.0f);
    // Six emits in all: three keys, two wheel steps and the Up at 361 that stays at 361.
    QCOMPARE(value.count(), 6);
    QCOMPARE(value.last().at(0).toFloat(), 361.0f);
}

void TestLineEditFreq::steppingDisabled()
{
    LineEditPQEFreq p;
    LineEditPQEFreq::init(&p, 0, 0, 60, 18, "", peqRecord());
    // With m_handleInput false, keys and the wheel do nothing, although the wheel event is
    // accepted. Focus-out does not parse, and only Return takes the typed 500.
    p.m_handleInput = false;
    QSignalSpy value(&p, &LineEdit::evt_valueChanged);
    QTest::keyClick(&p, Qt::Key_Up);
    QTest::keyClick(&p, Qt::Key_Down);
    QVERIFY(wheel(&p, 120)); // taken, nothing happens
    QCOMPARE(p.getValue(), 204.0f);
    p.setText("500");
    focusOut(&p);
    QCOMPARE(p.getValue(), 204.0f);
    QCOMPARE(value.count(), 0);
    QTest::keyClick(&p, Qt::Key_Return); // only Return takes typed text
    QCOMPARE(p.getValue(), float(freqToPosition(500)));
    QCOMPARE(value.count(), 1);
}

void TestLineEditFreq::focusGivenFromOutside()
{
    LineEditPQEFreq p;
    LineEditPQEFreq::init(&p, 0, 0, 60, 18, "", peqRecord());
    QSignalSpy value(&p, &LineEdit::evt_valueChanged);
    QSignalSpy active(&p, &LineEditFreq::evt_itemActivate);
    // m_skipNextParse makes one focus-out skip parsing and clear the flag, still emitting
    // evt_itemActivate. The second focus-out then parses the 3000.
    p.m_skipNextParse = true;
    p.setText("3000");
    focusOut(&p);
    QVERIFY(!p.m_skipNextParse);
    QCOMPARE(p.getValue(), 204.0f);
    QCOMPARE(value.count(), 0);
    QCOMPARE(active.count(), 1);
    focusOut(&p);
    QCOMPARE(p.getValue(), float(freqToPosition(3000)));
    QCOMPARE(value.count(), 1);
}

void TestLineEditFreq::focusInAnnounces()
{
    LineEditHLFreq h;
    LineEditHLFreq::init(&h, 0, 0, 60, 18, "", hlRecord());
    QSignalSpy active(&h, &LineEditFreq::evt_itemActivate);
    // A focus-in emits evt_itemActivate with true; the focus-outs above emit it with false.
    focusIn(&h);
    QCOMPARE(active.count(), 1);
    QCOMPARE(active.at(0).at(0).toBool(), true);
}

void TestLineEditFreq::programmaticSettersAreSilent()
{
    LineEditHLFreq h;
    LineEditHLFreq::init(&h, 0, 0, 60, 18, "", hlRecord());
    LineEditPQEFreq p;
    LineEditPQEFreq::init(&p, 0, 0, 60, 18, "", peqRecord());
    QSignalSpy hs(&h, &LineEdit::evt_valueChanged);
    QSignalSpy ps(&p, &LineEdit::evt_valueChanged);
    // setFreq turns Hz into a position without emitting: 1000 becomes 204, 19.6 shows OFF, and -5
    // is taken as 0 Hz.
    h.setFreq(1000);
    QCOMPARE(h.getValue(), 204.0f);
    h.setFreq(19.6f);
    QCOMPARE(h.text(), QString("OFF"));
    h.setFreq(-5); // no number: 0 Hz, the minimum
    QCOMPARE(h.getValue(), 0.0f);
    p.on_updateUiFreq(309);
    QCOMPARE(p.getValue(), 143.0f);
    // NaN is ignored, so the value stays 143.
    p.on_updateUi(std::numeric_limits<float>::quiet_NaN());
    QCOMPARE(p.getValue(), 143.0f);
    p.on_updateUi111(204); // 19.7 * 10^(204 k) = 1000.7 as a position: the top
    QCOMPARE(p.getValue(), 361.0f);
    p.on_updateUi222(300.7f);
    QCOMPARE(p.getValue(), 60.0f);
    // None of the setters above emitted on either field.
    QCOMPARE(hs.count(), 0);
    QCOMPARE(ps.count(), 0);
}

void TestLineEditFreq::restrictedSubRange()
{
    ValueAttributes a = hlRecord();
    // With restricted set, positions clamp to 50..150: the default 10 becomes 50 and 300 becomes
    // 150.
    a.restricted = 1;
    a.restrictedMin = 50;
    a.restrictedMax = 150;
    a.defaultValue = 10;
    LineEditHLFreq h;
    LineEditHLFreq::init(&h, 0, 0, 60, 18, "", a);
    QCOMPARE(h.getValue(), 50.0f);
    h.on_updateUi(300);
    QCOMPARE(h.getValue(), 150.0f);
    // Without the flag the sub-range is minimum..maximum.
    a.restricted = 0;
    LineEditHLFreq g;
    LineEditHLFreq::init(&g, 0, 0, 60, 18, "", a);
    // Without the flag, 300 is kept because it lies within 0..361.
    g.on_updateUi(300);
    QCOMPARE(g.getValue(), 300.0f);
}

void TestLineEditFreq::hlClearsOwnFocus()
{
    QWidget window;
    // A shown window and a second field are needed so that focus really moves. Moving focus to
    // other must emit evt_itemActivate once, with false.
    auto* h = new LineEditHLFreq(&window);
    LineEditHLFreq::init(h, 0, 0, 60, 18, "", hlRecord());
    auto* other = new QLineEdit(&window);
    other->move(0, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    h->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(h->hasFocus(), 10000);
    QSignalSpy active(h, &LineEditFreq::evt_itemActivate);
    other->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!h->hasFocus(), 10000);
    QCOMPARE(active.count(), 1);
    QCOMPARE(active.at(0).at(0).toBool(), false);
}

QTEST_MAIN(TestLineEditFreq)
#include "tst_lineeditfreq.moc"
