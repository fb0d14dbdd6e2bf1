// One column of the output strip: its writes (ids and bytes), what it only reports,
// what it shows without sending, and its looks.
#include "BarsTestSupport.h"

#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/WidgetChannelItem.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/StyleRescale.h"

#include <QSignalSpy>
#include <QStyle>
#include <QtTest>

#include <cmath>
#include <memory>

// Qt Test fixture that builds single WidgetChannelItem_2 columns in a fresh 400x300 window, with
// channel 1 current, no links and every channel of type 6.
class tst_WidgetChannelItem : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void ids_data();
    void ids();
    void buildingSendsNothing();
    void freqTypeByTheUser();
    void freqTypeOfChannel17WritesNoSlot();
    void freqTypeFromTheUnit();
    void gainFromTheFaderAndTheEdit();
    void gainFromTheUnitIsClamped_data();
    void gainFromTheUnitIsClamped();
    void touchingTheFaderFocusesTheEdit();
    void linkNeedsTheSameType();
    void looks();
    void bridged();
    void namesByView();
    void languageKeepsTheNames();
    void deviceSwitchValues();
    void delayButton();
    void lookSheetHoldsThreeLooks();

private:
    std::unique_ptr<QWidget> m_window;
    WidgetChannelItem_2* make(int channel);
};

namespace {

// The six type names in combobox order; index i is type i+1, so index 5 is type 6.
QStringList typeTexts()
{
    return { " 高频", " 中频", " 低频", " 中高频", " 中低频", " 全频" };
}

} // namespace

void tst_WidgetChannelItem::initTestCase()
{
    // Curve data for channels 1 to 17 is needed because items read and write channel types and
    // links by number.
    barstest::loadSkin();
    for (int n = 1; n <= 17; ++n)
        CurveDataManager::getInstance()->addCurveData(n);
}

void tst_WidgetChannelItem::init()
{
    // Each test gets a new window; replacing the pointer deletes the old one and every item made
    // in it.
    m_window = std::make_unique<QWidget>();
    m_window->resize(400, 300);
    CurveDataManager::getInstance()->clearLinks();
    CurveDataManager::getInstance()->setCurrentChannel(1);
    for (int n = 1; n <= 17; ++n)
        CurveDataManager::getInstance()->setChannelType(n, 6);
    // Slot value 5 is type 6 less one, matching the type every channel gets above.
    for (int& t : g_channelFreqTypes)
        t = 5;
}

WidgetChannelItem_2* tst_WidgetChannelItem::make(int channel)
{
    // The first argument is the id base: mute writes go to base+1, phase to base+2 and type to
    // base+39, so channel 1 uses 51, 52 and 89.
    auto* item = new WidgetChannelItem_2(50 + 40 * (channel - 1), m_window.get());
    // Items sit at x = 64*channel - 57, so channel 1 is at 7, with y 6, width 79 and height 234,
    // and the gain starts at 0 dB.
    WidgetChannelItem_2::init(item, typeTexts(), channel, 0.0f, 64 * channel - 57, 6, 79, 234,
        globalStyle("WidgetChannelSlider"), globalStyle("WidgetChannelSlider_ON"));
    return item;
}

void tst_WidgetChannelItem::ids_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("mute");
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("freqType");
    // Channel 12 has base 50 + 40*11 = 490, giving 491, 492 and 529; channel 17 has base 690,
    // giving 691, 692 and 729.
    QTest::newRow("channel 1") << 1 << 51 << 52 << 89;
    QTest::newRow("channel 12") << 12 << 491 << 492 << 529;
    QTest::newRow("channel 17") << 17 << 691 << 692 << 729;
}

void tst_WidgetChannelItem::ids()
{
    QFETCH(int, channel);
    QFETCH(int, mute);
    QFETCH(int, phase);
    QFETCH(int, freqType);
    WidgetChannelItem_2* item = make(channel);
    // This recorder is made from the item alone, without the byte count the strip tests pass.
    barstest::Recorder rec(item);
    item->m_switchMute->click();
    item->m_switchPhase->click();
    // setCurrentIndex raises the same change as a user's pick, so it writes; index 1 is type 2,
    // sent as byte 2.
    item->m_combobox->setCurrentIndex(1); // as a user's pick
    // The second mute click turns it off, written as byte 0.
    item->m_switchMute->click();
    QCOMPARE(rec.sent.size(), 4);
    // Every write is kind 2 with command 0xB7, and its first byte is the value.
    const int ids[4] = { mute, phase, freqType, mute };
    const char* const bytes[4] = { "01", "01", "02", "00" };
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(rec.sent[i].id, ids[i]);
        QCOMPARE(rec.sent[i].kind, 2);
        QCOMPARE(rec.sent[i].command, 0xB7);
        QCOMPARE(rec.sent[i].bytes.left(1).toHex(), QByteArray(bytes[i]));
    }
    // Phase was switched on once, so the switch shows its on text.
    QCOMPARE(item->m_switchPhase->text(), QStringLiteral("反相"));
}

void tst_WidgetChannelItem::buildingSendsNothing()
{
    // Built and then set up in two steps; init sets the combobox, gain and names but must neither
    // write nor report.
    auto* item = new WidgetChannelItem_2(50, m_window.get());
    barstest::Recorder rec(item);
    QSignalSpy types(item, &WidgetChannelItem_2::evt_freqTypeChanged);
    QSignalSpy gains(item, &WidgetChannelItem_2::evt_valueChanged);
    WidgetChannelItem_2::init(item, typeTexts(), 1, 0.0f, 7, 6, 79, 234, QString(), QString());
    QCOMPARE(rec.sent.size(), 0);
    QCOMPARE(types.size(), 0);
    QCOMPARE(gains.size(), 0);
    // Index 5, that is type 6, the type every channel holds at this point.
    QCOMPARE(item->m_combobox->currentIndex(), 5);
    QCOMPARE(item->getFreqType(), 6);
    QCOMPARE(item->geometry(), QRect(7, 6, 79, 234));
    QCOMPARE(item->m_buttonChannel->text(), QStringLiteral("CH1"));
    QCOMPARE(item->m_labelName->text(), QStringLiteral("CH1"));
    QCOMPARE(item->m_buttonDelay->text(), QStringLiteral("0.00"));
    QCOMPARE(item->m_switchPhase->text(), QStringLiteral("正相"));
    QCOMPARE(item->getMute(), 0);
    QCOMPARE(item->getPhase(), 0);
    QCOMPARE(item->getGain(), 0.0f);
    // An item has no pass switch until one is assigned, as the strip's pass test does.
    QVERIFY(!item->m_passSwitch);
}

void tst_WidgetChannelItem::freqTypeByTheUser()
{
    WidgetChannelItem_2* item = make(4);
    barstest::Recorder rec(item);
    QSignalSpy types(item, &WidgetChannelItem_2::evt_freqTypeChanged);
    item->m_combobox->setCurrentIndex(5); // the entry shown: no change, nothing sent
    QCOMPARE(rec.sent.size(), 0);
    // A real change writes once to base+39, reports channel and type, and updates the slot and the
    // curve model.
    item->m_combobox->setCurrentIndex(1);
    QCOMPARE(rec.sent.size(), 1);
    // Channel 4's base is 50 + 40*3 = 170, so the type id is 209.
    QCOMPARE(rec.sent[0].id, 50 + 40 * 3 + 39);
    QCOMPARE(int(rec.sent[0].bytes[0]), 2);
    QCOMPARE(types.size(), 1);
    QCOMPARE(types[0][0].toInt(), 4);
    QCOMPARE(types[0][1].toInt(), 2);
    // The slot index is the channel minus one; type 2 is stored as 1.
    QCOMPARE(g_channelFreqTypes[3], 1);
    QCOMPARE(CurveDataManager::getInstance()->getChannelType(4), 2);
}

void tst_WidgetChannelItem::freqTypeOfChannel17WritesNoSlot()
{
    WidgetChannelItem_2* item = make(17);
    barstest::Recorder rec(item);
    QSignalSpy types(item, &WidgetChannelItem_2::evt_freqTypeChanged);
    // Index 0 is type 1, written to 729, the base 690 plus 39.
    item->m_combobox->setCurrentIndex(0);
    QCOMPARE(rec.sent.size(), 1);
    QCOMPARE(rec.sent[0].id, 729);
    QCOMPARE(types.size(), 1);
    // Channel 17 has no slot, so every slot keeps 5.
    for (int t : g_channelFreqTypes)
        QCOMPARE(t, 5);
}

void tst_WidgetChannelItem::freqTypeFromTheUnit()
{
    WidgetChannelItem_2* item = make(2);
    barstest::Recorder rec(item);
    QSignalSpy types(item, &WidgetChannelItem_2::evt_freqTypeChanged);
    // A type from the unit sets index 2 and the curve model but neither writes nor reports, and
    // the slot is left alone.
    item->setFreqType(3);
    QCOMPARE(item->m_combobox->currentIndex(), 2);
    QCOMPARE(item->getFreqType(), 3);
    QCOMPARE(CurveDataManager::getInstance()->getChannelType(2), 3);
    QCOMPARE(g_channelFreqTypes[1], 5); // left to the caller
    QCOMPARE(rec.sent.size(), 0);
    QCOMPARE(types.size(), 0);
}

void tst_WidgetChannelItem::gainFromTheFaderAndTheEdit()
{
    WidgetChannelItem_2* item = make(3);
    barstest::Recorder rec(item);
    QSignalSpy gains(item, &WidgetChannelItem_2::evt_valueChanged);
    // A drag: positions of 0.01 dB, the edit with one decimal.
    item->m_slider->setValue(-1237);
    // Each fader move reports once with hundredths kept: position -1237 reports -12.37.
    QCOMPARE(gains.size(), 1);
    QCOMPARE(gains[0][0].toFloat(), -12.37f);
    // The edit rounds to one decimal, so -12.37 shows as -12.4.
    QCOMPARE(item->m_lineEdit->text(), QStringLiteral("-12.4"));
    // A value committed in the edit moves the fader and is reported once.
    item->m_lineEdit->setText(QStringLiteral("-30.5"));
    // The edit is read when return is pressed; -30.5 moves the fader to -3050 and is reported
    // once.
    emit item->m_lineEdit->returnPressed();
    QCOMPARE(gains.size(), 2);
    QCOMPARE(gains[1][0].toFloat(), -30.5f);
    QCOMPARE(item->m_slider->value(), -3050);
    QCOMPARE(item->getGain(), -30.5f);
    // Beyond the range: clamped.
    item->m_lineEdit->setText(QStringLiteral("-75"));
    // -75 is below the -60 dB floor, so -60 is reported.
    emit item->m_lineEdit->returnPressed();
    QCOMPARE(gains.size(), 3);
    QCOMPARE(gains[2][0].toFloat(), -60.0f);
    // The item itself writes no gain.
    QCOMPARE(rec.sent.size(), 0);
    // Mirrored without a report.
    item->on_updateUi(-6.0f);
    // on_updateUi sets fader and edit but emits no evt_valueChanged, so the count stays at 3.
    QCOMPARE(gains.size(), 3);
    QCOMPARE(item->m_slider->value(), -600);
    QCOMPARE(item->m_lineEdit->text(), QStringLiteral("-6.0"));
}

void tst_WidgetChannelItem::gainFromTheUnitIsClamped_data()
{
    QTest::addColumn<float>("reported");
    QTest::addColumn<float>("shown");
    QTest::newRow("inside") << -12.5f << -12.5f;
    // Values above 0 dB show as 0 and those below -60 dB as -60; the ends themselves pass
    // unchanged.
    QTest::newRow("above 0 dB") << 6.0f << 0.0f;
    QTest::newRow("below -60 dB") << -80.0f << -60.0f;
    QTest::newRow("at the ends") << -60.0f << -60.0f;
}

void tst_WidgetChannelItem::gainFromTheUnitIsClamped()
{
    QFETCH(float, reported);
    QFETCH(float, shown);
    WidgetChannelItem_2* item = make(5);
    // Starting at -30 dB means every row changes the value and the NaN later has a value to keep.
    item->setGain(-30.0f);
    QSignalSpy gains(item, &WidgetChannelItem_2::evt_valueChanged);
    // A gain from the unit is shown without emitting evt_valueChanged.
    item->setGain(reported);
    // Fader, edit and the mode-file value agree.
    QCOMPARE(item->getGain(), shown);
    QCOMPARE(item->m_lineEdit->getValue(), shown);
    // The fader holds hundredths: -12.5 dB is position -1250.
    QCOMPARE(item->m_slider->value(), int(std::lround(shown * 100)));
    QCOMPARE(gains.size(), 0);
    // NaN is ignored and the clamped gain stays.
    item->setGain(std::nanf(""));
    QCOMPARE(item->getGain(), shown);
}

void tst_WidgetChannelItem::touchingTheFaderFocusesTheEdit()
{
    WidgetChannelItem_2* item = make(1);
    // The window must be shown and active for the edit to take focus.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get(), 10000));
    // Showing resizes the fader, whose scaled sheet comes a moment later and would
    // replace any look set before it: let it come first.
    const QString normal = globalStyle("WidgetChannelSlider");
    // The expected sheet is the normal one rescaled to the fader's current height.
    const int height = item->m_slider->height();
    QTRY_COMPARE_WITH_TIMEOUT(item->m_slider->styleSheet(), StyleRescale::rescale(normal, height, height), 10000);
    // The light is spied on only after the sheet has settled.
    QSignalSpy lights(item, &WidgetChannelItem_2::evt_ConfigLightChanged);
    // Pressing the fader focuses the edit, puts on the ON sheet and turns the light on.
    emit item->m_slider->sliderPressed();
    QTRY_VERIFY_WITH_TIMEOUT(item->m_lineEdit->hasFocus(), 10000);
    QCOMPARE(item->m_slider->styleSheet(), globalStyle("WidgetChannelSlider_ON"));
    QVERIFY(!lights.isEmpty());
    QCOMPARE(lights.last()[0].toBool(), true);
    // The edit leaves without re-reading its text.
    QSignalSpy gains(item, &WidgetChannelItem_2::evt_valueChanged);
    // Text typed and marked modified is not read when focus leaves; only the sheet and the light
    // return to normal.
    item->m_lineEdit->setText(QStringLiteral("-9"));
    item->m_lineEdit->setModified(true);
    item->m_lineEdit->clearFocus();
    QCOMPARE(gains.size(), 0);
    QCOMPARE(item->m_slider->styleSheet(), normal);
    QCOMPARE(lights.last()[0].toBool(), false);
}

void tst_WidgetChannelItem::linkNeedsTheSameType()
{
    WidgetChannelItem_2* current = make(1);
    WidgetChannelItem_2* other = make(2);
    QSignalSpy links(other, &WidgetChannelItem_2::evt_linkChanged);
    // Another item's link switch works only when its type equals the current channel's; channel 1
    // is current from init.
    current->setFreqType(6);
    other->setFreqType(2);
    // The types differ, 2 against 6: the click is refused, nothing is reported and the switch is
    // back at 0.
    other->m_switchLink->click();
    QCOMPARE(links.size(), 0);
    QCOMPARE(other->m_switchLink->getValue(), 0);
    // With the same type the click reports 1, and the next click reports 0.
    other->setFreqType(6);
    other->m_switchLink->click();
    QCOMPARE(links.size(), 1);
    QCOMPARE(links[0][0].toInt(), 1);
    other->m_switchLink->click();
    QCOMPARE(links.size(), 2);
    QCOMPARE(links[1][0].toInt(), 0);
}

void tst_WidgetChannelItem::looks()
{
    WidgetChannelItem_2* item = make(3);
    // The checked and linked looks both set the link switch on; the unchecked look turns it off.
    item->setChannelChecked();
    QCOMPARE(item->m_buttonChannel->look(), PushButtonChannel::On);
    QCOMPARE(item->m_switchLink->getValue(), 1);
    QVERIFY(item->m_combobox->isEnabled());
    item->setChannelLinked();
    QCOMPARE(item->m_buttonChannel->look(), PushButtonChannel::Link);
    QCOMPARE(item->m_switchLink->getValue(), 1);
    item->setChannelUnchecked();
    QCOMPARE(item->m_buttonChannel->look(), PushButtonChannel::Off);
    QCOMPARE(item->m_switchLink->getValue(), 0);
    // In a link group the type cannot change, in every look.
    CurveDataManager::getInstance()->setChannelLink(1, 1);
    CurveDataManager::getInstance()->setChannelLink(3, 1);
    item->setChannelUnchecked();
    QVERIFY(!item->m_combobox->isEnabled());
    item->setChannelChecked();
    QVERIFY(!item->m_combobox->isEnabled());
    item->setChannelLinked();
    QVERIFY(!item->m_combobox->isEnabled());
    // With no group left, the next look enables the combobox again.
    CurveDataManager::getInstance()->clearLinks();
    item->setChannelLinked();
    QVERIFY(item->m_combobox->isEnabled());
}

void tst_WidgetChannelItem::bridged()
{
    WidgetChannelItem_2* odd = make(3);
    WidgetChannelItem_2* even = make(4);
    // The link switch is turned on first, to see bridging clear it.
    even->m_switchLink->setValue(1);
    // With true as second argument the item stays enabled; with false it is disabled and its link
    // switch cleared.
    odd->setBridged(true, true);
    even->setBridged(true, false);
    QVERIFY(odd->isEnabled());
    QVERIFY(!even->isEnabled());
    QCOMPARE(even->m_switchLink->getValue(), 0);
    // Unbridged, the item is enabled again.
    even->setBridged(false, false);
    QVERIFY(even->isEnabled());
}

void tst_WidgetChannelItem::namesByView()
{
    const int channels[] = { 1, 9, 13, 17 };
    // Input-view names for channels 1, 9, 13 and 17; in the output view every item is named CH and
    // its number.
    const char* const input[] = { "Hi-1", "Low-3", "BT", "COAX" };
    for (int i = 0; i < 4; ++i) {
        WidgetChannelItem_2* item = make(channels[i]);
        // The input name goes on both the channel button and the name label.
        item->setChannelName(true);
        QCOMPARE(item->m_buttonChannel->text(), QString::fromLatin1(input[i]));
        QCOMPARE(item->m_labelName->text(), QString::fromLatin1(input[i]));
        item->setChannelName(false);
        QCOMPARE(item->m_buttonChannel->text(), QStringLiteral("CH%1").arg(channels[i]));
    }
    WidgetChannelItem_2* item = make(14);
    // Hiding phase and delay hides the phase switch, the delay label and the delay button
    // together.
    item->setPhaseDelayVisible(false);
    QVERIFY(item->m_switchPhase->isHidden());
    QVERIFY(item->m_labelDelay->isHidden());
    QVERIFY(item->m_buttonDelay->isHidden());
}

void tst_WidgetChannelItem::languageKeepsTheNames()
{
    WidgetChannelItem_2* item = make(13);
    // An input name, a non-default type and phase on are set first, to check that a language
    // change keeps them.
    item->setChannelName(true);
    item->m_combobox->setCurrentIndex(2);
    item->m_switchPhase->setValue(1);
    {
        barstest::English english;
        // The English translation must load, or the English texts below cannot appear.
        QVERIFY(english.loaded());
        item->setLanguage(LANGUAGE_ENGLISH);
        QCOMPARE(item->m_labelDelay->text(), QStringLiteral("Delay"));
        QCOMPARE(item->m_combobox->itemText(0), QStringLiteral(" HF"));
        QCOMPARE(item->m_combobox->itemText(5), QStringLiteral(" FF"));
        // The phase text follows the language and keeps the on state.
        QCOMPARE(item->m_switchPhase->text(), QStringLiteral("180°"));
        QCOMPARE(item->m_combobox->currentIndex(), 2);
        QCOMPARE(item->m_buttonChannel->text(), QStringLiteral("BT"));
    }
    item->setLanguage(LANGUAGE_CHINESE);
    QCOMPARE(item->m_labelDelay->text(), QStringLiteral("延时"));
    QCOMPARE(item->m_combobox->itemText(3), QStringLiteral(" 中高频"));
    QCOMPARE(item->m_switchPhase->text(), QStringLiteral("反相"));
    // The name label keeps the input name after the switch back to Chinese.
    QCOMPARE(item->m_labelName->text(), QStringLiteral("BT"));
}

void tst_WidgetChannelItem::deviceSwitchValues()
{
    WidgetChannelItem_2* item = make(6);
    barstest::Recorder rec(item);
    // setMute and setPhase take values from the unit: they change state and text but never write.
    item->setMute(1);
    item->setPhase(1);
    QCOMPARE(item->getMute(), 1);
    QCOMPARE(item->getPhase(), 1);
    QCOMPARE(item->m_switchPhase->text(), QStringLiteral("反相"));
    // Any nonzero value counts as on: 2 and 255 both read back as 1.
    item->setMute(2);
    item->setPhase(255);
    QCOMPARE(item->getMute(), 1);
    QCOMPARE(item->getPhase(), 1);
    item->setMute(0);
    QCOMPARE(item->getMute(), 0);
    QCOMPARE(rec.sent.size(), 0);
}

void tst_WidgetChannelItem::delayButton()
{
    WidgetChannelItem_2* item = make(7);
    QSignalSpy delay(item, &WidgetChannelItem_2::evt_channelChecked1);
    QSignalSpy checked(item, &WidgetChannelItem_2::evt_channelChecked);
    // The delay button reports the item's channel through evt_channelChecked1, apart from the
    // channel button's evt_channelChecked.
    item->m_buttonDelay->click();
    QCOMPARE(delay.size(), 1);
    QCOMPARE(delay[0][0].toInt(), 7);
    item->m_buttonChannel->click();
    QCOMPARE(checked.size(), 1);
    QCOMPARE(checked[0][0].toInt(), 7);
    // The delay button's number starts at 0, and it takes focus only by Tab.
    QCOMPARE(item->m_buttonDelay->getNumber(), 0);
    QCOMPARE(item->m_buttonDelay->focusPolicy(), Qt::TabFocus);
}

void tst_WidgetChannelItem::lookSheetHoldsThreeLooks()
{
    // combineLooks merges three sheets into one: the second argument's rules get look 0, the
    // first's look 1 and the third's look 2, each selector and pseudo-state kept; a rule with a
    // combinator makes the result empty.
    const QString sheet = PushButtonChannel::combineLooks(QStringLiteral("QPushButton{color:red;}"),
        QStringLiteral("QPushButton{color:blue;}QPushButton:hover,QPushButton:pressed{border:1px;}"),
        QStringLiteral("QPushButton:disabled{color:gray;}"));
    QCOMPARE(sheet,
        QStringLiteral("QPushButton[v9look=\"0\"]{color:blue;}QPushButton[v9look=\"0\"]:hover,"
                       "QPushButton[v9look=\"0\"]:pressed{border:1px;}QPushButton[v9look=\"1\"]{color:red;}"
                       "QPushButton[v9look=\"2\"]:disabled{color:gray;}"));
    // A rule with a combinator cannot carry the look.
    QCOMPARE(PushButtonChannel::combineLooks(QStringLiteral("QWidget QPushButton{color:red;}"), QString(), QString()),
        QString());
    // The skin's looks combine, and a change of look keeps the one sheet.
    WidgetChannelItem_2* item = make(8);
    // One sheet holding every look is set once; a change of look only sets the look property, so
    // the sheet text stays the same.
    const QString before = item->m_buttonChannel->styleSheet();
    QVERIFY(!before.isEmpty());
    item->setChannelChecked();
    item->setChannelLinked();
    QCOMPARE(item->m_buttonChannel->styleSheet(), before);
    // The look property holds the enum as an int, here Link after setChannelLinked.
    QCOMPARE(item->m_buttonChannel->property(PushButtonChannel::LookProperty).toInt(), int(PushButtonChannel::Link));
}

QTEST_MAIN(tst_WidgetChannelItem)
#include "tst_WidgetChannelItem.moc"
