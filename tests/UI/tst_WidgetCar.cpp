// The seat-delay page: delays entered in each unit, the unit switch, delays and units from
// the unit, seat selection both ways, the views and the language.
#include "BarsTestSupport.h"

#include "UI/Model/MainWindowState.h"
#include "UI/WidgetCar.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonChoose.h"
#include "VirtualDeviceModule/DeviceFlags.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

// Each case gets a fresh WidgetCar with a Recorder on it from init; cleanup drops both and resets
// the two globals the page reads, so no case starts from another's state.
class tst_WidgetCar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void construction();
    void enteredDelays_data();
    void enteredDelays();
    void unitSwitch();
    void stepsOfDeviceType3();
    void delayFromTheUnit();
    void faultyUnitDataIsIgnored();
    void modeFileDelay();
    void seatSelection();
    void views();
    void language();
    void directCallsAreIgnored();

private:
    // Types text into a seat's edit and emits returnPressed, the step that commits an entered
    // delay.
    void commit(int seat, const QString& text);
    std::unique_ptr<WidgetCar> m_page;
    std::unique_ptr<barstest::Recorder> m_rec;
};

void tst_WidgetCar::initTestCase()
{
    barstest::loadSkin();
}

void tst_WidgetCar::init()
{
    g_isInputView = false;
    // Set before the page is built, which reads them. With these params stored delays are
    // multiples of 0.023 ms: 5 ms → 217 × 0.023 = 4.991.
    g_delayParams = DelayParams { 0.023f, 0.78f, 0.31f, 1, 1, 2 };
    m_page = std::make_unique<WidgetCar>();
    m_rec = std::make_unique<barstest::Recorder>(m_page.get());
}

void tst_WidgetCar::cleanup()
{
    // The recorder goes first, while the page it was built on still exists.
    m_rec.reset();
    m_page.reset();
    g_isInputView = false;
    // Reset again because views sets g_isInputView and stepsOfDeviceType3 rewrites g_delayParams.
    g_delayParams = DelayParams { 0.023f, 0.78f, 0.31f, 1, 1, 2 };
}

void tst_WidgetCar::commit(int seat, const QString& text)
{
    LineEditNum* edit = m_page->seatEdit(seat);
    edit->setText(text);
    emit edit->returnPressed();
}

void tst_WidgetCar::construction()
{
    QCOMPARE(m_page->size(), QSize(590, 370));
    QCOMPARE(m_page->unit(), 0);
    QVERIFY(m_page->unitButton(0)->isSelected());
    QVERIFY(!m_page->unitButton(1)->isSelected());
    QCOMPARE(m_page->currentSeat(), m_page->seatMarker(1));
    QVERIFY(m_page->seatMarker(1)->isSelected());
    QCOMPARE(m_page->unitRowCaption()->text(), QStringLiteral("延时单位："));
    QCOMPARE(m_page->unitCaption(1)->text(), QStringLiteral("厘米"));
    // Odd seats left, even right, two to a row.
    QCOMPARE(m_page->seatLabel(1)->geometry(), QRect(74, 115, 40, 17));
    // Odd seat 1 runs label, edit, marker from left to right on the first row, at y 115.
    QCOMPARE(m_page->seatEdit(1)->geometry(), QRect(128, 115, 42, 17));
    QCOMPARE(m_page->seatMarker(1)->geometry(), QRect(198, 115, 17, 17));
    // Even seat 12 runs the other way, marker, edit, label, on row 6 at y 265.
    QCOMPARE(m_page->seatMarker(12)->geometry(), QRect(368, 265, 17, 17));
    QCOMPARE(m_page->seatEdit(12)->geometry(), QRect(412, 265, 42, 17));
    QCOMPARE(m_page->seatLabel(12)->geometry(), QRect(466, 265, 40, 17));
    // Rows are 30 pixels apart: seat 17 is on row 9, at 115 + 8 × 30 = 355.
    QCOMPARE(m_page->seatEdit(17)->y(), 355);
    QCOMPARE(m_page->seatLabel(9)->text(), QStringLiteral("CH9"));
    QCOMPARE(m_page->seatEdit(3)->text(), QStringLiteral("0")); // the kit shows 0 without decimals
    QCOMPARE(m_rec->sent.size(), 0);
    QList<QWidget*> focus;
    m_page->appendFocusWidget(focus);
    QCOMPARE(focus.size(), 17);
    QCOMPARE(focus.at(16), static_cast<QWidget*>(m_page->seatEdit(17)));
}

void tst_WidgetCar::enteredDelays_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("seat");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("sent"); // float bytes of the unrounded ms
    QTest::addColumn<float>("stored");
    QTest::addColumn<QString>("shown");
    // The ids in enteredDelays are 40 × seat + 14, so 54 here; 5 ms snaps to 217 × 0.023 = 4.991,
    // shown with three decimals.
    QTest::newRow("5 ms on seat 1: id 54 = 5.0, stored 4.991")
        << 0 << 1 << "5" << QByteArray::fromHex("0000a040") << 4.991f << "4.991";
    // The expected values fit 34 cm per ms: 100 cm ≈ 2.941 ms is sent, stored as 128 × 0.023 =
    // 2.944 and shown as 2.944 × 34 ≈ 100.10.
    QTest::newRow("100 cm: shows 100.10, sends 2.941")
        << 1 << 2 << "100" << QByteArray::fromHex("3c3c3c40") << 2.944f << "100.10";
    // And 2.54 cm per inch: 10 in = 25.4 cm ≈ 0.747 ms, stored as 32 × 0.023 = 0.736, shown as
    // 0.736 × 34 / 2.54 ≈ 9.85. An empty sent skips the byte check.
    QTest::newRow("10 inches: shows 9.85") << 2 << 5 << "10" << QByteArray() << 0.736f << "9.85";
    // 20 ms snaps up to 870 × 0.023 = 20.01, but the ms edit shows its maximum, 20.000.
    QTest::newRow("20 ms: stores 20.01, shows 20.000")
        << 0 << 17 << "20" << QByteArray::fromHex("0000a041") << 20.01f << "20.000";
    // 680.34 cm / 34 = 20.01 ms, the same 870 steps; the cm edit shows the text as typed.
    QTest::newRow("680.34 cm: stores 20.01") << 1 << 9 << "680.34" << QByteArray() << 20.01f << "680.34";
    // 25 ms is clamped to 20 before anything is sent, so bytes, store and text match the 20 ms
    // row.
    QTest::newRow("beyond the range: clamped first")
        << 0 << 3 << "25" << QByteArray::fromHex("0000a041") << 20.01f << "20.000";
}

void tst_WidgetCar::enteredDelays()
{
    QFETCH(int, unit);
    QFETCH(int, seat);
    QFETCH(QString, typed);
    QFETCH(QByteArray, sent);
    QFETCH(float, stored);
    QFETCH(QString, shown);
    QSignalSpy shownOnStrip(m_page.get(), &WidgetCar::evt_dataChanged1);
    // setDelayUnit changes the shown unit without sending, so the commit is the only write
    // recorded.
    m_page->setDelayUnit(unit);
    commit(seat, typed);
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent[0].id, 40 * seat + 14);
    QCOMPARE(m_rec->sent[0].kind, 3);
    QCOMPARE(m_rec->sent[0].command, 0xB7);
    if (!sent.isEmpty())
        QCOMPARE(m_rec->sent[0].bytes.toHex(), sent.toHex());
    // A tolerance because the stored value is a count of float steps times 0.023.
    QVERIFY2(
        qAbs(m_page->storedDelay(seat) - stored) < 0.0005f, qPrintable(QString::number(m_page->storedDelay(seat))));
    QCOMPARE(m_page->seatEdit(seat)->text(), shown);
    // The strip's delay button gets the unrounded ms of the same seat.
    QCOMPARE(shownOnStrip.size(), 1);
    QCOMPARE(shownOnStrip[0][0].toInt(), seat - 1);
    float ms = 0.0f;
    std::memcpy(&ms, m_rec->sent[0].bytes.constData(), 4);
    // The same float as was sent: the strip gets the unrounded entry, not the stored step.
    QCOMPARE(shownOnStrip[0][1].toFloat(), ms);
}

void tst_WidgetCar::unitSwitch()
{
    // setDelay stores 4.991 for seat 4 without sending; the clear makes the click's write the
    // first record.
    m_page->setDelay(4, 5.0f);
    m_rec->sent.clear();
    m_page->unitButton(1)->click();
    QCOMPARE(m_rec->sent.size(), 1);
    // A unit button sends kind 2 on id 11 with the unit index as its first byte.
    QCOMPARE(m_rec->sent[0].id, 11);
    QCOMPARE(m_rec->sent[0].kind, 2);
    QCOMPARE(int(m_rec->sent[0].bytes[0]), 1);
    QCOMPARE(m_page->unit(), 1);
    QVERIFY(m_page->unitButton(1)->isSelected());
    QVERIFY(!m_page->unitButton(0)->isSelected());
    // All 17 edits in cm; the stored delays do not change.
    QCOMPARE(m_page->seatEdit(4)->text(), QStringLiteral("169.69"));
    QCOMPARE(m_page->seatEdit(1)->text(), QStringLiteral("0"));
    QCOMPARE(m_page->storedDelay(4), 0.023f * 217);
    // Clicking the current unit again sends the same request again.
    m_page->unitButton(1)->click();
    QCOMPARE(m_rec->sent.size(), 2);
    QCOMPARE(int(m_rec->sent[1].bytes[0]), 1);
    QVERIFY(m_page->unitButton(1)->isSelected());
    m_page->unitButton(2)->click();
    // Inches: 169.69 / 2.54 ≈ 66.81.
    QCOMPARE(m_page->seatEdit(4)->text(), QStringLiteral("66.81"));
}

void tst_WidgetCar::stepsOfDeviceType3()
{
    // Rewrites g_delayParams for device type 3; cleanup puts the defaults back.
    applyDeviceTypeDelays(3, &g_delayParams);
    commit(1, QStringLiteral("5"));
    QCOMPARE(m_page->storedDelay(1), 5.0f);
    QCOMPARE(m_page->seatEdit(1)->text(), QStringLiteral("5.000"));
    // Once re-shown, the arrow keys step by the unit's resolution.
    m_page->updateUnit(0);
    m_page->seatEdit(1)->stepUp();
    // One step is 0.01 ms: 5.000 → 5.010.
    QCOMPARE(m_page->seatEdit(1)->text(), QStringLiteral("5.010"));
    m_page->setDelayUnit(1);
    m_page->seatEdit(2)->stepUp();
    // A cm step from 0 gives 0.34, which fits 0.01 ms × 34, and in inches 0.34 / 2.54 ≈ 0.13.
    QCOMPARE(m_page->seatEdit(2)->text(), QStringLiteral("0.34"));
    m_page->setDelayUnit(2);
    m_page->seatEdit(3)->stepUp();
    QCOMPARE(m_page->seatEdit(3)->text(), QStringLiteral("0.13"));
}

void tst_WidgetCar::delayFromTheUnit()
{
    QSignalSpy shownOnStrip(m_page.get(), &WidgetCar::evt_dataChanged1);
    // From the unit nothing is sent, yet the strip is told seat 11 zero-based and the snapped
    // 4.991, where an entered delay reports the unrounded value.
    m_page->setDelay(12, 5.0f);
    QCOMPARE(m_rec->sent.size(), 0);
    QCOMPARE(shownOnStrip.size(), 1);
    QCOMPARE(shownOnStrip[0][0].toInt(), 11);
    QCOMPARE(shownOnStrip[0][1].toFloat(), 0.023f * 217);
    QCOMPARE(m_page->seatEdit(12)->text(), QStringLiteral("4.991"));
    // The unit's unit code: shown, not sent.
    m_page->setDelayUnit(1);
    QCOMPARE(m_rec->sent.size(), 0);
    QVERIFY(m_page->unitButton(1)->isSelected());
    QVERIFY(!m_page->unitButton(0)->isSelected());
    QCOMPARE(m_page->seatEdit(12)->text(), QStringLiteral("169.69"));
    // Beyond the edit's range: the range's maximum is shown.
    m_page->setDelayUnit(0);
    m_page->setDelay(2, 25.0f);
    QCOMPARE(m_page->seatEdit(2)->text(), QStringLiteral("20.000"));
}

void tst_WidgetCar::faultyUnitDataIsIgnored()
{
    QSignalSpy shownOnStrip(m_page.get(), &WidgetCar::evt_dataChanged1);
    // Seats outside 1 to 17, whether zero, past the end or negative, are dropped.
    for (int seat : { 0, 18, -3, 1000 })
        m_page->setDelay(seat, 3.0f);
    // NaN and infinity for a valid seat are dropped too; none of these calls stores a delay or
    // signals.
    m_page->setDelay(2, std::nanf(""));
    m_page->setDelay(2, INFINITY);
    QCOMPARE(shownOnStrip.size(), 0);
    for (int n = 1; n <= 17; ++n)
        QCOMPARE(m_page->storedDelay(n), 0.0f);
    // A unit code without a button keeps the unit shown.
    m_page->setDelayUnit(2);
    // Only 0, 1 and 2 have buttons, so unit 2, set just before, stays selected through 3, −1 and
    // 255.
    m_page->setDelayUnit(3);
    m_page->setDelayUnit(-1);
    m_page->setDelayUnit(255);
    QCOMPARE(m_page->unit(), 2);
    QVERIFY(m_page->unitButton(2)->isSelected());
    QCOMPARE(m_page->seatEdit(1)->text(), QStringLiteral("0"));
    QCOMPARE(m_rec->sent.size(), 0);
}

void tst_WidgetCar::modeFileDelay()
{
    m_page->setDelay(6, 5.0f);
    // getDelay gives 5.0 where the stored step is 4.991; this row and the 2.944 → 2.9 one below
    // both fit rounding to one decimal.
    QCOMPARE(m_page->getDelay(6), 5.0f);
    QCOMPARE(m_page->getDelay(0), 0.0f);
    QCOMPARE(m_page->getDelay(18), 0.0f);
    m_page->setDelay(7, 2.941f);
    QCOMPARE(m_page->getDelay(7), 2.9f);
}

void tst_WidgetCar::seatSelection()
{
    QSignalSpy checked(m_page.get(), &WidgetCar::evt_channelChecked);
    // A marker click emits the seat one-based, 7, unlike evt_dataChanged1's zero-based seat.
    m_page->seatMarker(7)->click();
    QCOMPARE(checked.size(), 1);
    QCOMPARE(checked[0][0].toInt(), 7);
    QVERIFY(m_page->seatMarker(7)->isSelected());
    QVERIFY(!m_page->seatMarker(1)->isSelected());
    // Clicked again: it stays highlighted.
    m_page->seatMarker(7)->click();
    QVERIFY(m_page->seatMarker(7)->isSelected());
    QCOMPARE(checked.size(), 2);
    // The strip selects channels.
    m_page->on_channelChecked(12);
    int selected = 0;
    for (int n = 1; n <= 17; ++n)
        selected += m_page->seatMarker(n)->isSelected() ? 1 : 0;
    QCOMPARE(selected, 1);
    QVERIFY(m_page->seatMarker(12)->isSelected());
    m_page->on_channelChecked(17);
    QVERIFY(m_page->seatMarker(17)->isSelected());
    // 18 and 0 are not seats, so seat 17 stays selected.
    m_page->on_channelChecked(18);
    m_page->on_channelChecked(0);
    QVERIFY(m_page->seatMarker(17)->isSelected());
    QCOMPARE(checked.size(), 2);
    QCOMPARE(m_rec->sent.size(), 0);
}

void tst_WidgetCar::views()
{
    g_isInputView = true;
    m_page->setInputAndOutput(false); // the flag is read from the view, not the argument
    // In the input view seat 13 is labelled BT and seat 9 Low-3; seat 13's label and seat 9's edit
    // and marker are hidden, seat 8's edit is not.
    QCOMPARE(m_page->seatLabel(13)->text(), QStringLiteral("BT"));
    QCOMPARE(m_page->seatLabel(9)->text(), QStringLiteral("Low-3"));
    QVERIFY(m_page->seatLabel(13)->isHidden());
    QVERIFY(m_page->seatEdit(9)->isHidden());
    QVERIFY(m_page->seatMarker(9)->isHidden());
    QVERIFY(!m_page->seatEdit(8)->isHidden());
    g_isInputView = false;
    // Back in the output view the labels read CH plus the seat again and seat 9 shows, but seat
    // 13's edit stays hidden.
    m_page->setInputAndOutput(true);
    QCOMPARE(m_page->seatLabel(9)->text(), QStringLiteral("CH9"));
    QVERIFY(!m_page->seatEdit(9)->isHidden());
    QCOMPARE(m_page->seatLabel(13)->text(), QStringLiteral("CH13"));
    QVERIFY(m_page->seatEdit(13)->isHidden());
}

void tst_WidgetCar::language()
{
    {
        barstest::English english;
        QVERIFY(english.loaded());
        m_page->setLanguage(LANGUAGE_ENGLISH);
        QCOMPARE(m_page->unitCaption(0)->text(), QStringLiteral("MS"));
        QCOMPARE(m_page->unitCaption(1)->text(), QStringLiteral("CM"));
        QCOMPARE(m_page->unitCaption(2)->text(), QStringLiteral("IN"));
    }
    m_page->setLanguage(LANGUAGE_CHINESE);
    QCOMPARE(m_page->unitCaption(2)->text(), QStringLiteral("英寸"));
    // false gives the English row caption, whatever language was set last.
    m_page->setDelayUnitCaption(false);
    QCOMPARE(m_page->unitRowCaption()->text(), QStringLiteral("Delay unit:"));
    m_page->setDelayUnitCaption(true);
    QCOMPARE(m_page->unitRowCaption()->text(), QStringLiteral("延时单位："));
}

void tst_WidgetCar::directCallsAreIgnored()
{
    QSignalSpy checked(m_page.get(), &WidgetCar::evt_channelChecked);
    QSignalSpy shownOnStrip(m_page.get(), &WidgetCar::evt_dataChanged1);
    // Called directly rather than through a connected signal, these slots do nothing: no signal,
    // no write, and the unit stays 0.
    m_page->on_click();
    m_page->on_click_2();
    m_page->on_LineEditChanged(5.0f);
    QCOMPARE(checked.size(), 0);
    QCOMPARE(shownOnStrip.size(), 0);
    QCOMPARE(m_rec->sent.size(), 0);
    QCOMPARE(m_page->unit(), 0);
}

QTEST_MAIN(tst_WidgetCar)
#include "tst_WidgetCar.moc"
