/*
 * Drives a WidgetCurveConfigItem band editor through typed edits, slider moves, type and Q buttons
 * and model reloads, then checks what it writes to the CurveDataManager model, which signals it
 * emits and which device requests reach the peqtest Recorder. Each test builds a fresh item with
 * makeItem, which fills the channel's curve data with bands 1 to 31 and marks the item armed so
 * slider moves can send at once. The CurveDataManager instance and g_isDiscoMode are shared by all
 * tests, so init resets the mode flag, and each test uses its own channel and point to keep model
 * values apart.
 */
#include "PeqTestSupport.h"

#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Model/EQScales.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/LineEditPEQFreq.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using peqtest::Recorder;

namespace {

// Makes sure the channel has curve data holding bands 1 to 31, so getEQParam finds a point for
// every band a test edits.
void ensureChannel(int channel)
{
    CurveDataManager* m = CurveDataManager::getInstance();
    CurveData* d = m->getCurveData(channel);
    if (!d)
        d = m->addCurveData(channel);
    for (int id = 1; id <= 31; ++id)
        d->addEQPoint(id, EQ_KIND_BAND);
}

// A band below zero makes the constructor take the point number; a separate band value lets rows
// check that the request id follows the point passed to initItem and not the constructor's number.
std::unique_ptr<WidgetCurveConfigItem> makeItem(int channel, int point, int band = -1, float hz = 1000.0f)
{
    ensureChannel(channel);
    auto item = std::make_unique<WidgetCurveConfigItem>(band < 0 ? point : band, channel);
    WidgetCurveConfigItem::initItem(item.get(), point, hz, 1.0f, 38, 8, 100, 300, globalStyle("WidgetNQGFSlider"),
        QString(), globalStyle("WidgetNQGFSlider_ON"));
    // Arms the item straight away; sliderWaitsForArming shows that a fresh item ignores slider
    // moves for device sending until it arms itself.
    item->m_armed = true;
    return item;
}

void typeInto(QLineEdit* edit, const QString& text)
{
    // Selecting first makes the typed text replace the current value instead of being added to it,
    // and Return commits the edit.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

// Each slot checks one behaviour of the band editor; rec.sent holds the captured device requests,
// each with kind, command, id and payload.
class tst_WidgetCurveConfigItem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void bandEdits_data();
    void bandEdits();
    void gainEditWritesTheModel();
    void sliderSendsEvenWhileSendingIsOff();
    void sliderWaitsForArming();
    void typeButtonsKeepTheirOwnQ();
    void freshPeakButtonIsEnabled();
    void shelfRangeStopsAtTwo();
    void secondSetUpHandlesAClickOnce();
    void shownValuesSendNothing();
    void reloadedTypeKeepsItsButtonLook();
    void curveValuesSendWhenAsked();
    void passSwitchWritesAPeakAndSendsNothing();
    void editsOfABareItemGoNowhere();
    void deviceGetters();
    void frequencyEditKeepsTheSentPosition();
    void focusEdits();
    void resizeScalesFonts();
};

void tst_WidgetCurveConfigItem::initTestCase()
{
    peqtest::loadSkin();
}

void tst_WidgetCurveConfigItem::init()
{
    // Rows of bandEdits switch disco mode on, so each test starts from the normal id bank.
    g_isDiscoMode = false;
}

void tst_WidgetCurveConfigItem::bandEdits_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("point");
    QTest::addColumn<int>("band");
    QTest::addColumn<bool>("disco");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // Expected gain codes rise by one for each 0.2 dB above -24 dB: -24 gives 0, 12 gives 36 / 0.2
    // = 180, and 0.1 rounds up to 0.2 dB, giving 121 (0x79 as the low byte of the two-byte
    // payload).
    QTest::newRow("gain typed 0.1 sends 121") << 1 << 1 << 1 << false << "gain 0.1" << 9 << QByteArray("7900");
    QTest::newRow("gain typed -23.9 sends 1") << 1 << 1 << 1 << false << "gain -23.9" << 9 << QByteArray("0100");
    QTest::newRow("gain typed -24 sends 0") << 1 << 1 << 1 << false << "gain -24" << 9 << QByteArray("0000");
    QTest::newRow("gain typed 12 sends 180") << 1 << 1 << 1 << false << "gain 12" << 9 << QByteArray("b400");
    QTest::newRow("slider -1 sends 119") << 1 << 1 << 1 << false << "slider -100" << 9 << QByteArray("7700");
    // Frequency rows compare against the frequency-position codes: 20 Hz is position 1 and 1000 Hz
    // is 204.
    QTest::newRow("freq typed 1000 sends 204") << 1 << 1 << 1 << false << "freq 1000" << 8 << QByteArray("cc00");
    QTest::newRow("freq typed 20 sends 1") << 1 << 1 << 1 << false << "freq 20" << 8 << QByteArray("0100");
    // With the peaking Q starting at index 16, 1.02 stays on 16 while 1.05 moves to 17, the same
    // code a single Q-up click produces.
    QTest::newRow("Q typed 1.02 sends 16") << 1 << 1 << 1 << false << "q 1.02" << 10 << QByteArray("1000");
    QTest::newRow("Q typed 1.05 sends 17") << 1 << 1 << 1 << false << "q 1.05" << 10 << QByteArray("1100");
    QTest::newRow("Q up sends 17") << 1 << 1 << 1 << false << "qup" << 10 << QByteArray("1100");
    QTest::newRow("Q down sends 15") << 1 << 1 << 1 << false << "qdown" << 10 << QByteArray("0f00");
    QTest::newRow("curve Q step up sends 17") << 1 << 1 << 1 << false << "qmove 1" << 10 << QByteArray("1100");
    // The device type codes are 2 for low shelf, 1 for high shelf and 0 for peaking.
    QTest::newRow("LS sends 2") << 1 << 1 << 1 << false << "ls" << 7 << QByteArray("0200");
    QTest::newRow("HS sends 1") << 1 << 1 << 1 << false << "hs" << 7 << QByteArray("0100");
    QTest::newRow("P sends 0") << 1 << 1 << 1 << false << "p" << 7 << QByteArray("0000");
    // Other channels use other id ranges, and disco mode changes the id for channels 4, 5 and 6
    // but not for channel 3.
    QTest::newRow("mic band 15 gain") << 2 << 15 << 15 << false << "gain 1" << 122 << QByteArray("7d00");
    QTest::newRow("echo ignores disco") << 3 << 2 << 2 << true << "gain 0" << 144 << QByteArray("7800");
    QTest::newRow("ch4 band 3 disco type") << 4 << 3 << 3 << true << "ls" << 261 << QByteArray("0200");
    QTest::newRow("ch4 band 3 sing shelf Q") << 4 << 3 << 3 << false << "ls qup" << 211 << QByteArray("0100");
    QTest::newRow("ch5 band 2 disco gain") << 5 << 2 << 2 << true << "gain 0.2" << 590 << QByteArray("7900");
    QTest::newRow("ch5 band 2 sing gain") << 5 << 2 << 2 << false << "gain 0.2" << 536 << QByteArray("7900");
    QTest::newRow("ch6 band 1 disco freq") << 6 << 1 << 1 << true << "freq 100" << 362 << QByteArray("5400");
    QTest::newRow("ch7 band 31 sing peak Q") << 7 << 31 << 31 << false << "q 128" << 570 << QByteArray("6400");
    // Band 58 is given to the constructor while the point is 1, yet the gain id stays 9, the same
    // as for band 1.
    QTest::newRow("area band number keeps band ids") << 1 << 1 << 58 << false << "gain 0.2" << 9 << QByteArray("7900");
    QTest::newRow("area ch4 band 5 keeps band ids")
        << 4 << 5 << 206 << false << "freq 1000" << 218 << QByteArray("cc00");
}

void tst_WidgetCurveConfigItem::bandEdits()
{
    QFETCH(int, channel);
    QFETCH(int, point);
    QFETCH(int, band);
    QFETCH(bool, disco);
    QFETCH(QString, action);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    // The Recorder is attached before disco mode is set, so setup requests are not counted and the
    // chosen id bank applies only to the action.
    auto item = makeItem(channel, point, band);
    Recorder rec(item.get());
    g_isDiscoMode = disco;
    const QStringList steps = action.split(' ');
    // "ls qup" first chooses low shelf and clears the log, so only the shelf-Q step from index 0
    // to 1 is checked.
    if (steps[0] == "ls" && steps.size() > 1) {
        item->m_btnLowShelf->click();
        rec.clear();
        item->m_btnQUp->click();
    } else if (steps[0] == "gain") {
        typeInto(item->m_editGain, steps[1]);
    } else if (steps[0] == "freq") {
        typeInto(item->m_editFreq, steps[1]);
    } else if (steps[0] == "q") {
        typeInto(item->m_editQ, steps[1]);
    } else if (steps[0] == "slider") {
        item->m_slider->setValue(steps[1].toInt());
    } else if (steps[0] == "qup") {
        item->m_btnQUp->click();
    } else if (steps[0] == "qdown") {
        item->m_btnQDown->click();
    } else if (steps[0] == "qmove") {
        item->on_Q_channge(steps[1].toInt());
    } else if (steps[0] == "ls") {
        item->m_btnLowShelf->click();
    } else if (steps[0] == "hs") {
        item->m_btnHighShelf->click();
    } else if (steps[0] == "p") {
        item->m_btnPeak->click();
    }
    // Every row must produce exactly one kind-5 request with command 0xB7, carrying a two-byte
    // payload and nothing on the system channel.
    QCOMPARE(rec.sent.size(), 1);
    QCOMPARE(rec.sent[0].kind, 5);
    QCOMPARE(rec.sent[0].command, 0xB7);
    QCOMPARE(rec.sent[0].id, id);
    QCOMPARE(rec.sent[0].bytes.toHex(), bytes);
    QVERIFY(rec.system.isEmpty());
}

void tst_WidgetCurveConfigItem::gainEditWritesTheModel()
{
    auto item = makeItem(1, 2, 2, 500.0f);
    QSignalSpy config(item.get(), &WidgetCurveConfigItem::evt_ConfigChanged);
    QSignalSpy draw(item.get(), &WidgetCurveConfigItem::evt_drawOnPainting);
    Recorder rec(item.get());
    typeInto(item->m_editGain, "0.1");
    // Typing 0.1 is snapped to the 0.2 dB step, and the slider follows at five units per dB,
    // giving 1.0.
    QCOMPARE(item->m_editGain->text(), QString("0.2dB"));
    QCOMPARE(item->m_slider->getValue(), 1.0f);
    const EQPointParam* p = CurveDataManager::getInstance()->getEQParam(1, 2);
    QVERIFY(p);
    QCOMPARE(p->gain, 0.2f);
    QCOMPARE(p->filterType, 0);
    QCOMPARE(p->Q, 1.0f);
    QCOMPARE(p->freq, 500.0f);
    QCOMPARE(config.count(), 1);
    // The config signal carries the point number, 2 here.
    QCOMPARE(config.at(0).at(0).toInt(), 2);
    QCOMPARE(draw.count(), 1);
    // Model first, request last.
    QCOMPARE(rec.sent.size(), 1);
}

void tst_WidgetCurveConfigItem::sliderSendsEvenWhileSendingIsOff()
{
    auto item = makeItem(1, 3);
    Recorder rec(item.get());
    // Clearing m_sendEnabled does not stop slider sends: -100 slider units show as -0.2 dB and
    // still send code 119.
    item->m_sendEnabled = false;
    item->m_slider->setValue(-100);
    QCOMPARE(item->m_editGain->text(), QString("-0.2dB"));
    QCOMPARE(rec.sent.size(), 1);
    QCOMPARE(rec.sent[0].bytes.toHex(), QByteArray("7700"));
    // The gain edit obeys the flag.
    rec.clear();
    typeInto(item->m_editGain, "3");
    QVERIFY(rec.sent.isEmpty());
    // With sending off, the typed gain still lands in the model.
    QCOMPARE(CurveDataManager::getInstance()->getEQParam(1, 3)->gain, 3.0f);
}

void tst_WidgetCurveConfigItem::sliderWaitsForArming()
{
    ensureChannel(1);
    // Built without makeItem, so m_armed starts false and blank style names are used.
    WidgetCurveConfigItem item(4, 1);
    WidgetCurveConfigItem::initItem(&item, 4, 100.0f, 1.0f, 0, 0, 100, 300, QString(), QString(), QString());
    Recorder rec(&item);
    QSignalSpy draw(&item, &WidgetCurveConfigItem::evt_drawOnPainting);
    QVERIFY(!item.m_armed);
    // An unarmed slider move still redraws the curve but sends nothing.
    item.m_slider->setValue(500);
    QCOMPARE(draw.count(), 1);
    QVERIFY(rec.sent.isEmpty());
    // Waits up to ten seconds for the item to arm itself before checking that slider moves send.
    QTRY_VERIFY_WITH_TIMEOUT(item.m_armed, 10000);
    item.m_slider->setValue(600);
    QCOMPARE(rec.sent.size(), 1);
    QCOMPARE(rec.sent[0].bytes.toHex(), QByteArray("7e00")); // +1.2 dB = 126
}

void tst_WidgetCurveConfigItem::typeButtonsKeepTheirOwnQ()
{
    auto item = makeItem(1, 5);
    Recorder rec(item.get());
    // Choosing low shelf switches the shown Q to the shelf scale, sets m_type to 1 and disables
    // only the chosen button, so it can't be clicked again.
    item->m_btnLowShelf->click();
    QCOMPARE(item->m_editQ->text(), QString("0.40"));
    QCOMPARE(item->m_type, 1);
    QVERIFY(!item->m_btnLowShelf->isEnabled());
    QVERIFY(item->m_btnPeak->isEnabled());
    QVERIFY(item->m_btnHighShelf->isEnabled());
    // Low and high shelf share one shelf-Q index, so the text stays 0.40; m_type 2 is high shelf,
    // while its device code is 1.
    item->m_btnHighShelf->click();
    QCOMPARE(item->m_editQ->text(), QString("0.40"));
    QCOMPARE(item->m_type, 2);
    QCOMPARE(CurveDataManager::getInstance()->getEQParam(1, 5)->filterType, 2);
    item->m_btnPeak->click();
    // Going back to peaking restores the peaking Q of 1.00.
    QCOMPARE(item->m_editQ->text(), QString("1.00"));
    QVERIFY(!item->m_btnPeak->isEnabled());
    QVERIFY(item->m_btnLowShelf->isEnabled());
    // One request per click, carrying the device codes 2, 1 and 0 in order.
    QCOMPARE(rec.sent.size(), 3);
    QCOMPARE(rec.sent[0].bytes.toHex(), QByteArray("0200"));
    QCOMPARE(rec.sent[1].bytes.toHex(), QByteArray("0100"));
    QCOMPARE(rec.sent[2].bytes.toHex(), QByteArray("0000"));
    QCOMPARE(item->m_currentTypeButton, item->m_btnPeak);
}

void tst_WidgetCurveConfigItem::freshPeakButtonIsEnabled()
{
    auto item = makeItem(1, 6);
    // A fresh item's current button is peaking but still enabled, so the first click on it still
    // sends and only then disables it.
    QCOMPARE(item->m_currentTypeButton, item->m_btnPeak);
    QVERIFY(item->m_btnPeak->isEnabled());
    Recorder rec(item.get());
    item->m_btnPeak->click();
    QVERIFY(!item->m_btnPeak->isEnabled());
    QCOMPARE(rec.sent.size(), 1);
    // On channel 1 ids are five per point with the type at offset 2, so point 6 gives 32;
    // frequency, gain and Q follow at offsets 3, 4 and 5.
    QCOMPARE(rec.sent[0].id, 5 * 6 + 2);
}

void tst_WidgetCurveConfigItem::shelfRangeStopsAtTwo()
{
    auto item = makeItem(1, 7);
    item->m_btnLowShelf->click();
    Recorder rec(item.get());
    // Forty clicks pass the top of the shelf range; the index stops at 28 (Q 2.00), yet each click
    // still sends.
    for (int i = 0; i < 40; ++i)
        item->m_btnQUp->click();
    QCOMPARE(item->m_editQ->text(), QString("2.00"));
    QCOMPARE(item->m_shelfQIndex, 28);
    QCOMPARE(rec.sent.size(), 40);
    // Shelf Q uses offset 6 from five times the point, 41 for point 7.
    QCOMPARE(rec.sent.last().id, 5 * 7 + 2 + 4);
    QCOMPARE(rec.sent.last().bytes.toHex(), QByteArray("1c00"));
    // The last two requests both carry 28, showing that clicks at the cap resend the capped value.
    QCOMPARE(rec.sent.at(rec.sent.size() - 2).bytes.toHex(), QByteArray("1c00"));
    rec.clear();
    // Thirty down clicks take the index back to 0, shown as 0.40.
    for (int i = 0; i < 30; ++i)
        item->m_btnQDown->click();
    QCOMPARE(rec.sent.last().bytes.toHex(), QByteArray("0000"));
    QCOMPARE(item->m_editQ->text(), QString("0.40"));
    // The peaking Q was not touched by the shelf steps.
    QCOMPARE(item->m_peakQIndex, 16);
}

void tst_WidgetCurveConfigItem::secondSetUpHandlesAClickOnce()
{
    auto item = makeItem(2, 8);
    // initItem is run a second time on the same item; one click must still yield one request, so
    // the repeated set-up doesn't add a second handler.
    WidgetCurveConfigItem::initItem(item.get(), 8, 400.0f, 1.0f, 0, 0, 100, 300, QString(), QString(), QString());
    Recorder rec(item.get());
    item->m_btnHighShelf->click();
    QCOMPARE(rec.sent.size(), 1);
    // Channel 2 puts the type of point 8 at 5 * 8 + 45 = 85.
    QCOMPARE(rec.sent[0].id, 5 * 8 + 45);
}

void tst_WidgetCurveConfigItem::shownValuesSendNothing()
{
    auto item = makeItem(3, 1);
    item->m_btnHighShelf->click();
    Recorder rec(item.get());
    EQPointParam p;
    p.filterType = 0;
    p.gain = -6.0f;
    p.freq = 2000.0f;
    p.Q = 4.0f;
    p.pass = 1;
    CurveDataManager::getInstance()->setEQParam(3, 1, p);
    const float sliderBefore = item->m_slider->getValue();
    // With false, on_CurveChanged only refreshes the shown gain, frequency and pass from the
    // model; the slider and chosen type stay as they were even though the model says peaking.
    item->on_CurveChanged(false);
    QCOMPARE(item->m_editGain->text(), QString("-6.0dB"));
    QCOMPARE(item->m_editFreq->text(), QString("2000Hz"));
    QCOMPARE(item->getPassValue(), 1);
    QCOMPARE(item->m_slider->getValue(), sliderBefore);
    QCOMPARE(item->m_type, 2);
    QVERIFY(!item->m_btnHighShelf->isEnabled());
    // loadBand takes the device type code, so 2 selects low shelf and sets m_type 1; 3 dB gives
    // slider 15 at five units per dB.
    item->loadBand(300.0f, 3.0f, 2, 20, 10);
    QCOMPARE(item->m_type, 1);
    QCOMPARE(item->m_editQ->text(), QString("0.71"));
    QCOMPARE(item->m_slider->getValue(), 15.0f);
    item->resetBand(100);
    // Neither loading nor resetting a band sends anything.
    QVERIFY(rec.sent.isEmpty());
    QVERIFY(rec.system.isEmpty());
}

void tst_WidgetCurveConfigItem::reloadedTypeKeepsItsButtonLook()
{
    // A record that keeps a band's filter type leaves the chosen button's look alone;
    // a new type moves the look.
    auto item = makeItem(3, 2);
    item->loadBand(300.0f, 3.0f, 2, 20, 10);
    PushButtonSwitch* chosen = item->m_currentTypeButton;
    QVERIFY(chosen);
    // Counts property and style changes on the chosen button, the events that changing its look
    // would post.
    struct LookChanges : QObject
    {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::DynamicPropertyChange || event->type() == QEvent::StyleChange)
                ++count;
            return false;
        }
    } changes;
    chosen->installEventFilter(&changes);
    // Reloading with the same type code 2 must leave the chosen button untouched.
    item->loadBand(500.0f, -2.0f, 2, 18, 12);
    QCOMPARE(item->m_currentTypeButton, chosen);
    QCOMPARE(changes.count, 0);
    QVERIFY(!chosen->isEnabled());
    // Type code 0 moves the choice to peaking, re-enables the old button and restyles it.
    item->loadBand(500.0f, -2.0f, 0, 18, 12);
    QVERIFY(item->m_currentTypeButton != chosen);
    QVERIFY(changes.count > 0);
    QVERIFY(chosen->isEnabled());
    QVERIFY(!item->m_currentTypeButton->isEnabled());
}

void tst_WidgetCurveConfigItem::curveValuesSendWhenAsked()
{
    auto item = makeItem(4, 2);
    Recorder rec(item.get());
    EQPointParam p;
    p.gain = 2.4f;
    p.freq = 1000.0f;
    p.Q = 1.0f;
    CurveDataManager::getInstance()->setEQParam(4, 2, p);
    item->m_sendEnabled = false;
    // With true, sending still needs both m_sendEnabled and m_armed.
    item->on_CurveChanged(true);
    QVERIFY(rec.sent.isEmpty());
    item->m_sendEnabled = true;
    item->on_CurveChanged(true);
    // Gain is sent before frequency; 2.4 dB gives (2.4 + 24) / 0.2 = 132, 0x84.
    QCOMPARE(rec.sent.size(), 2);
    QCOMPARE(rec.sent[0].id, 10 + 192 + 2);
    QCOMPARE(rec.sent[0].bytes.toHex(), QByteArray("8400"));
    QCOMPARE(rec.sent[1].id, 10 + 192 + 1);
    QCOMPARE(rec.sent[1].bytes.toHex(), QByteArray("cc00"));
    QCOMPARE(item->m_slider->getValue(), 12.0f);
    // Not armed: show only.
    rec.clear();
    item->m_armed = false;
    item->on_CurveChanged(true);
    QVERIFY(rec.sent.isEmpty());
}

void tst_WidgetCurveConfigItem::passSwitchWritesAPeakAndSendsNothing()
{
    auto item = makeItem(1, 9);
    item->m_btnLowShelf->click();
    Recorder rec(item.get());
    QSignalSpy pass(item.get(), &WidgetCurveConfigItem::evt_checkSwitchValueChanged);
    QSignalSpy config(item.get(), &WidgetCurveConfigItem::evt_ConfigChanged);
    QSignalSpy draw(item.get(), &WidgetCurveConfigItem::evt_drawOnPainting);
    // The pass switch reports through its own signal and the config signal, writes pass 1 and
    // resets the model type to peaking, but neither redraws nor sends.
    item->m_passSwitch->click();
    QCOMPARE(pass.count(), 1);
    QCOMPARE(pass.at(0).at(0).toInt(), 1);
    QCOMPARE(pass.at(0).at(1).toInt(), 1);
    QCOMPARE(config.count(), 1);
    QCOMPARE(draw.count(), 0);
    const EQPointParam* p = CurveDataManager::getInstance()->getEQParam(1, 9);
    QCOMPARE(p->filterType, 0);
    QCOMPARE(int(p->pass), 1);
    QVERIFY(rec.sent.isEmpty());
}

void tst_WidgetCurveConfigItem::editsOfABareItemGoNowhere()
{
    // Never set up through initItem, this item must ignore slider, curve and Q changes entirely.
    WidgetCurveConfigItem item(1, 1);
    Recorder rec(&item);
    QSignalSpy config(&item, &WidgetCurveConfigItem::evt_ConfigChanged);
    item.m_armed = true;
    item.m_slider->setRange(-12000, 6000);
    item.m_slider->setValue(-300);
    item.on_CurveChanged(true);
    item.on_Q_channge(1);
    QVERIFY(rec.sent.isEmpty());
    QCOMPARE(config.count(), 0);
    // Channels without parameters write the model but send nothing.
    auto area = makeItem(12, 1);
    Recorder rec2(area.get());
    QSignalSpy config2(area.get(), &WidgetCurveConfigItem::evt_ConfigChanged);
    typeInto(area->m_editGain, "2");
    area->m_btnLowShelf->click();
    QVERIFY(rec2.sent.isEmpty());
    QCOMPARE(config2.count(), 2);
    QCOMPARE(CurveDataManager::getInstance()->getEQParam(12, 1)->gain, 2.0f);
}

void tst_WidgetCurveConfigItem::deviceGetters()
{
    auto item = makeItem(1, 10);
    typeInto(item->m_editGain, "-6");
    typeInto(item->m_editFreq, "1000");
    item->m_btnHighShelf->click();
    item->m_btnQUp->click();
    // getType returns the device code, 1 for high shelf; the Q-up click moved only the shelf
    // index.
    QCOMPARE(item->getType(), 1);
    QCOMPARE(int(item->getFreqIndex()), 204);
    // -6 dB gives (-6 + 24) / 0.2 = 90.
    QCOMPARE(item->getGainCode(), 90);
    QCOMPARE(item->getPeakQIndex(), 16);
    QCOMPARE(item->getShelfQIndex(), 1);
    item->m_btnLowShelf->click();
    QCOMPARE(item->getType(), 2);
}

void tst_WidgetCurveConfigItem::frequencyEditKeepsTheSentPosition()
{
    auto item = makeItem(1, 13);
    Recorder rec(item.get());
    // 1035 Hz lies at position 206, shown as 1030Hz; that text alone would read back as 205.
    typeInto(item->m_editFreq, "1035");
    QCOMPARE(rec.sent.size(), 1);
    QCOMPARE(rec.sent[0].bytes.toHex(), QByteArray("ce00"));
    QCOMPARE(item->m_editFreq->text(), QString("1030Hz"));
    QCOMPARE(int(item->getFreqIndex()), 206);
    // The model keeps the shown 1030 Hz while getFreqIndex keeps the sent position 206.
    QCOMPARE(CurveDataManager::getInstance()->getEQParam(1, 13)->freq, 1030.0f);
}

void tst_WidgetCurveConfigItem::focusEdits()
{
    auto item = makeItem(1, 11);
    // The list is returned by pointer and the second call reports six entries, so each call
    // appends the three edits again to the same list.
    QList<QWidget*>* list = item->getFocusEdits();
    QCOMPARE(list->size(), 3);
    QCOMPARE(list->at(0), static_cast<QWidget*>(item->m_editQ));
    QCOMPARE(list->at(1), static_cast<QWidget*>(item->m_editGain));
    QCOMPARE(list->at(2), static_cast<QWidget*>(item->m_editFreq));
    QCOMPARE(item->getFocusEdits()->size(), 6);
    // Disabling frequency and Q leaves the gain edit alone; enabling balance controls afterwards
    // turns the slider on but not the frequency edit, which comes back only through
    // setControlsDisabled(false).
    item->setFreqQDisabled(true);
    QVERIFY(!item->m_editFreq->isEnabled());
    QVERIFY(!item->m_editQ->isEnabled());
    QVERIFY(item->m_editGain->isEnabled());
    item->setBalanceControlsDisabled(false);
    QVERIFY(!item->m_editFreq->isEnabled());
    QVERIFY(item->m_slider->isEnabled());
    item->setControlsDisabled(false);
    QVERIFY(item->m_editFreq->isEnabled());
}

void tst_WidgetCurveConfigItem::resizeScalesFonts()
{
    auto item = makeItem(1, 12);
    // finishItem and show come before resizing, so the layout reacts to real size changes.
    item->finishItem();
    item->show();
    item->resize(200, 600);
    QCOMPARE(item->m_editGain->font().pointSize(), 18);
    QCOMPARE(item->m_btnPeak->font().pointSize(), 14);
    QCOMPARE(item->m_editGain->geometry(), QRect(20, 10, 140, 34));
    QVERIFY(item->m_label->styleSheet().contains("EQ_Item_Edit_img1.png"));
    // Halving the size halves fonts and edit geometry and switches the label to the other
    // background image.
    item->resize(100, 300);
    QCOMPARE(item->m_editGain->font().pointSize(), 9);
    QCOMPARE(item->m_btnPeak->font().pointSize(), 7);
    QCOMPARE(item->m_editGain->geometry(), QRect(10, 5, 70, 17));
    QVERIFY(item->m_label->styleSheet().contains("EQ_Item_Edit_img.png"));
}

QTEST_MAIN(tst_WidgetCurveConfigItem)
#include "tst_widgetcurveconfigitem.moc"
