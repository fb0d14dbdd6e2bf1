// The output channel strip: layout in both views, the current channel, the gain of a
// linked group, links and their blocks, bridging, solo, the pass copy, unit data.
#include "BarsTestSupport.h"

#include "UI/Model/BridgeData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/WidgetChannel.h"
#include "UI/WidgetChannelItem.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "VirtualDeviceModule/DeviceFlags.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

// Qt Test fixture driving one WidgetChannel_2 strip of 17 items inside a 1200x300 window; every
// test starts in the output view with no bridge and no links, channel 1 current, each channel of
// type 6 and every g_channelFreqTypes slot at 5.
class tst_WidgetChannel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void construction();
    void itemStep_data();
    void itemStep();
    void relayoutSelectsChannel1();
    void inputViewLayout();
    void selectingOnAnItemMakesItTheReference();
    void gainOfALinkedGroupIsWrittenOnce_data();
    void gainOfALinkedGroupIsWrittenOnce();
    void linkBlocks();
    void linkReferenceBySeatOrByItem();
    void linkOff();
    void linkOfAnotherTypeSendsNothing();
    void soloWorksThroughTheMutes();
    void bridge();
    void passCopyIsPacedWithoutBlocking();
    void unitData();
    void linkImagesFromTheUnit();
    void directCallsAreIgnored();
    void seatDelayOnTheButton();
    void languageAndFocus();

private:
    WidgetChannel_2* makeStrip(int bytes = 72);
    QWidget* m_window = nullptr;
    WidgetChannel_2* m_strip = nullptr;
    // Captures what the strip writes; it is replaced with each new strip, so its sent list starts
    // empty in every test.
    std::unique_ptr<barstest::Recorder> m_rec;
};

// Curve data for channels 1 to 17 is registered once, since the strip and the link model look
// channels up by number.
void tst_WidgetChannel::initTestCase()
{
    barstest::loadSkin();
    for (int n = 1; n <= 17; ++n)
        CurveDataManager::getInstance()->addCurveData(n);
}

void tst_WidgetChannel::init()
{
    // These globals outlive a test, so each is reset here before the new strip reads them while it
    // is built.
    g_isInputView = false;
    g_bridgeData = BridgeData();
    CurveDataManager::getInstance()->clearLinks();
    CurveDataManager::getInstance()->setCurrentChannel(1);
    for (int n = 1; n <= 17; ++n)
        CurveDataManager::getInstance()->setChannelType(n, 6);
    // Slot value 5 goes with type 6: unitData shows type 2 stored as 1, so a slot holds its
    // channel's type minus one.
    for (int& t : g_channelFreqTypes)
        t = 5;
    m_window = new QWidget;
    m_window->resize(1200, 300);
    // The strip is built only after the globals are reset, so the layout and link state it starts
    // from are the defaults.
    m_strip = makeStrip();
}

void tst_WidgetChannel::cleanup()
{
    // The recorder goes first because it watches the strip, which dies with the window on the next
    // line.
    m_rec.reset();
    delete m_window;
    // A test that switches to the input view may stop before switching back; this puts the next
    // test in the output view.
    g_isInputView = false;
}

WidgetChannel_2* tst_WidgetChannel::makeStrip(int bytes)
{
    auto* strip = new WidgetChannel_2(m_window);
    // The byte count goes to the recorder along with each strip; every test here uses the default
    // of 72.
    m_rec = std::make_unique<barstest::Recorder>(strip, bytes);
    // The main window makes a channel current in the curve model when the strip selects it.
    connect(strip, &WidgetChannel_2::evt_channelChecked,
        [](int n) { CurveDataManager::getInstance()->setCurrentChannel(n); });
    return strip;
}

void tst_WidgetChannel::construction()
{
    QSignalSpy checked(m_strip, &WidgetChannel_2::evt_channelChecked);
    // The strip sizes itself; at 1100 wide the item step is 90, so item 12 lands at 22 + 90*11 =
    // 1012.
    QCOMPARE(m_strip->size(), QSize(1100, 240));
    QCOMPARE(m_strip->currentChannel(), 1);
    QCOMPARE(m_strip->item(1)->m_buttonChannel->look(), PushButtonChannel::On);
    for (int i = 1; i <= 12; ++i) {
        QCOMPARE(m_strip->item(i)->pos(), QPoint(22 + 90 * (i - 1), 6));
        QVERIFY(!m_strip->item(i)->isHidden());
    }
    for (int i = 13; i <= 17; ++i)
        QVERIFY(m_strip->item(i)->isHidden());
    // Channels are numbered 1 to 17, and item() answers null for numbers outside that range.
    QVERIFY(!m_strip->item(0));
    QVERIFY(!m_strip->item(18));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Showing lays the strip out, but channel 1 is already current, so no selection is reported
    // and nothing is written.
    QCOMPARE(checked.size(), 0);
    QCOMPARE(m_rec->sent.size(), 0);
    // The link images start with some bits set; these checks pin the values the strip reports
    // before any change.
    QCOMPARE(
        QByteArray(reinterpret_cast<const char*>(m_strip->freeLink().bytes.data()), 4).toHex(), QByteArray("01000200"));
    QCOMPARE(m_strip->inputFreeLink().mask(17), 0x10000u);
    QCOMPARE(m_strip->bridgeLink().mask(12), uint16_t(0x800));
}

void tst_WidgetChannel::itemStep_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("step");
    QTest::newRow("1100") << 1100 << 90;
    // The step is truncated to an int, so at 1000 wide item 4 sits at 22 + 3*82 = 268, not 269.5.
    QTest::newRow("1000: 82.5 truncated") << 1000 << 82;
    QTest::newRow("2200") << 2200 << 181;
}

void tst_WidgetChannel::itemStep()
{
    QFETCH(int, width);
    QFETCH(int, step);
    QCOMPARE(WidgetChannel_2::itemStep(width), step);
    // Positions follow the new width only after this resize and the show that lays the strip out.
    m_strip->resize(width, 240);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QCOMPARE(m_strip->item(4)->x(), 22 + 3 * step);
}

void tst_WidgetChannel::relayoutSelectsChannel1()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QSignalSpy checked(m_strip, &WidgetChannel_2::evt_channelChecked);
    // A click on an item's channel button selects that channel and reports it once through
    // evt_channelChecked.
    m_strip->item(5)->m_buttonChannel->click();
    QCOMPARE(checked.size(), 1);
    QCOMPARE(m_strip->currentChannel(), 5);
    // A relayout goes back to channel 1 and reports it, so the second signal carries 1.
    m_strip->resize(1000, 240);
    QCOMPARE(checked.size(), 2);
    QCOMPARE(checked[1][0].toInt(), 1);
    QCOMPARE(m_strip->currentChannel(), 1);
    m_strip->resize(1100, 240);
    // At 1100 wide again channel 1 is already current, so this relayout adds no report.
    QCOMPARE(checked.size(), 2); // already current
    m_strip->item(5)->m_buttonChannel->click();
    // Switching view relays out as well: the click on 5 makes the third report and the return to 1
    // the fourth.
    m_strip->setInputAndOutput(false);
    QCOMPARE(checked.size(), 4);
    QCOMPARE(checked[3][0].toInt(), 1);
}

void tst_WidgetChannel::inputViewLayout()
{
    // The strip reads g_isInputView when it names and places items, so the flag must be set before
    // the call.
    g_isInputView = true;
    m_strip->setInputAndOutput(true);
    for (int i = 1; i <= 8; ++i)
        QCOMPARE(m_strip->item(i)->pos(), QPoint(22 + 90 * (i - 1), 6));
    for (int i : { 9, 10, 11, 12, 17 })
        QVERIFY(m_strip->item(i)->isHidden());
    for (int i = 13; i <= 16; ++i) {
        WidgetChannelItem_2* item = m_strip->item(i);
        QVERIFY(!item->isHidden());
        // Items 13 to 16 fill slots 9 to 12 left by the hidden items 9 to 12; item 13 sits at 22 +
        // 90*8 = 742.
        QCOMPARE(item->pos(), QPoint(22 + 90 * (i - 5), 6));
        QVERIFY(item->m_switchPhase->isHidden());
        QVERIFY(item->m_buttonDelay->isHidden());
    }
    QCOMPARE(m_strip->item(13)->m_buttonChannel->text(), QStringLiteral("BT"));
    QCOMPARE(m_strip->item(1)->m_labelName->text(), QStringLiteral("Hi-1"));
    g_isInputView = false;
    m_strip->setInputAndOutput(false);
    QCOMPARE(m_strip->item(13)->m_buttonChannel->text(), QStringLiteral("CH13"));
    QVERIFY(m_strip->item(13)->isHidden());
    // Back in the output view, names return and items 13 to 16 are hidden, but their phase and
    // delay controls stay hidden.
    QVERIFY(m_strip->item(14)->m_switchPhase->isHidden()); // nothing shows them again
}

void tst_WidgetChannel::selectingOnAnItemMakesItTheReference()
{
    CurveDataManager* curves = CurveDataManager::getInstance();
    // Channels 1 and 3 share group 1 with channel 1 as reference; updateLinkView refreshes the
    // button looks from the model.
    curves->setChannelLink(1, 1);
    curves->setChannelLink(3, 1);
    m_strip->updateLinkView();
    QCOMPARE(m_strip->item(3)->m_buttonChannel->look(), PushButtonChannel::Link);
    // Selecting a linked channel on its own item moves the reference: the group is renumbered to 3
    // with both members kept.
    m_strip->item(3)->m_buttonChannel->click();
    QCOMPARE(curves->getLinkGroup(1), 3);
    QCOMPARE(curves->getLinkChannels(3), (QList<int> { 1, 3 }));
    QCOMPARE(m_strip->item(3)->m_buttonChannel->look(), PushButtonChannel::On);
    QCOMPARE(m_strip->item(1)->m_buttonChannel->look(), PushButtonChannel::Link);
    QCOMPARE(m_strip->item(2)->m_buttonChannel->look(), PushButtonChannel::Off);
}

void tst_WidgetChannel::gainOfALinkedGroupIsWrittenOnce_data()
{
    QTest::addColumn<QList<int>>("group"); // reference first
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("id");
    // The gain goes to base+3 of the group's reference, base being 50 + 40*(n-1): reference 1
    // gives 53, channel 7 gives 293, channel 12 gives 493 and reference 9 gives 373.
    QTest::newRow("channel 3 in [1, 3, 5]: one write to 53") << QList<int> { 1, 3, 5 } << 3 << 53;
    QTest::newRow("unlinked channel 7") << QList<int>() << 7 << 293;
    QTest::newRow("unlinked channel 12") << QList<int>() << 12 << 493;
    QTest::newRow("channel 9 in [9, 2]") << QList<int> { 9, 2 } << 2 << 373;
}

void tst_WidgetChannel::gainOfALinkedGroupIsWrittenOnce()
{
    QFETCH(QList<int>, group);
    QFETCH(int, channel);
    QFETCH(int, id);
    CurveDataManager* curves = CurveDataManager::getInstance();
    for (int m : group)
        curves->setChannelLink(m, group.first());
    // Fader positions are hundredths of a dB, so -1250 is -12.5 dB; the whole group costs one
    // write of kind 3.
    m_strip->item(channel)->m_slider->setValue(-1250);
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent[0].id, id);
    QCOMPARE(m_rec->sent[0].kind, 3);
    QCOMPARE(m_rec->sent[0].bytes.left(4), QByteArray::fromHex("000048c1")); // -12.5f
    // Every member shows the new gain in its state and in its edit without a write of its own.
    for (int m : group) {
        QCOMPARE(m_strip->item(m)->getGain(), -12.5f);
        QCOMPARE(m_strip->item(m)->m_lineEdit->text(), QStringLiteral("-12.5"));
    }
    // Channels outside the group keep the 0 dB they were built with.
    for (int n = 1; n <= 17; ++n)
        if (n != channel && !group.contains(n))
            QCOMPARE(m_strip->item(n)->getGain(), 0.0f);
}

void tst_WidgetChannel::linkBlocks()
{
    // Channel 1 current; channel 3 and 5 join its group.
    m_strip->item(3)->m_switchLink->click();
    // Each change of a link switch writes the whole output link block once, with id 33 and kind 7.
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent[0].id, 33);
    QCOMPARE(m_rec->sent[0].kind, 7);
    QCOMPARE(m_rec->sent[0].bytes.left(6).toHex(), QByteArray("050002000400"));
    m_strip->item(5)->m_switchLink->click();
    // As channel 5 joins, only the first two bytes change; the bytes after them keep their earlier
    // values.
    QCOMPARE(m_rec->sent[1].bytes.left(2).toHex(), QByteArray("1500"));
    QCOMPARE(m_rec->sent[1].bytes.mid(2, 4).toHex(), QByteArray("02000400"));
    QCOMPARE(m_strip->item(5)->m_buttonChannel->look(), PushButtonChannel::Link);
    // The gain of the current channel shows on the joining channel; nothing is written.
    m_strip->item(1)->setGain(-3.0f);
    // Channel 7 joins while channel 1 is at -3 dB; the joining item takes that gain on screen, and
    // only the link block is written.
    m_strip->item(7)->m_switchLink->click();
    QCOMPARE(m_strip->item(7)->getGain(), -3.0f);
    QCOMPARE(m_rec->sent.size(), 3);
    QCOMPARE(m_rec->sent[2].id, 33);
    // The input view sends block 34.
    g_isInputView = true;
    m_strip->sendChannelLink();
    QCOMPARE(m_rec->sent.last().id, 34);
    QCOMPARE(m_rec->sent.last().bytes.left(3).toHex(), QByteArray("550000"));
    // The input block is longer than 32 bytes: bytes 48 onward are checked as well as its start.
    QCOMPARE(m_rec->sent.last().bytes.mid(48, 3).toHex(), QByteArray("000001"));
}

void tst_WidgetChannel::linkReferenceBySeatOrByItem()
{
    CurveDataManager* curves = CurveDataManager::getInstance();
    curves->setChannelLink(1, 1);
    curves->setChannelLink(3, 1);
    // Through the seat: 1 stays the reference.
    m_strip->on_carChecked(3);
    // Selecting by seat makes 3 current without moving the reference, so channel 5 joins group 1
    // and the first entry reads 1500.
    QCOMPARE(m_strip->currentChannel(), 3);
    m_strip->item(5)->m_switchLink->click();
    QCOMPARE(m_rec->sent.last().bytes.left(2).toHex(), QByteArray("1500"));
    QCOMPARE(m_rec->sent.last().bytes.mid(4, 2).toHex(), QByteArray("0400"));
    // On its item: 3 becomes the reference.
    m_strip->on_carChecked(1);
    // A click on item 3's own button, unlike the seat, makes 3 the reference; when channel 6
    // joins, the group's bits leave the first entry and show at bytes 4 and 5.
    m_strip->item(3)->m_buttonChannel->click();
    m_strip->item(6)->m_switchLink->click();
    QCOMPARE(m_rec->sent.last().bytes.left(2).toHex(), QByteArray("0100"));
    QCOMPARE(m_rec->sent.last().bytes.mid(4, 2).toHex(), QByteArray("3500"));
}

void tst_WidgetChannel::linkOff()
{
    CurveDataManager* curves = CurveDataManager::getInstance();
    for (int m : { 1, 2, 4 })
        curves->setChannelLink(m, 1);
    m_strip->updateLinkView();
    // Another channel's switch: only that channel leaves.
    m_strip->item(4)->m_switchLink->click();
    // The switch of a member that is not current removes only that member, and the block is
    // written with the smaller group.
    QCOMPARE(curves->getLinkChannels(1), (QList<int> { 1, 2 }));
    QCOMPARE(m_strip->item(4)->m_buttonChannel->look(), PushButtonChannel::Off);
    QCOMPARE(m_rec->sent.last().bytes.left(2).toHex(), QByteArray("0300"));
    // Channel 4 rejoins so the next step starts from the full group of three.
    curves->setChannelLink(4, 1);
    m_strip->updateLinkView();
    // The current channel's switch: the whole group dissolves.
    m_strip->item(1)->m_switchLink->click();
    // The current channel's own switch dissolves the group: every member returns to group 0, and
    // the block's start matches the pattern seen at construction.
    QCOMPARE(curves->getLinkChannels(1), QList<int>());
    for (int m : { 1, 2, 4 })
        QCOMPARE(curves->getLinkGroup(m), 0);
    QCOMPARE(m_rec->sent.last().bytes.left(8).toHex(), QByteArray("0100020004000800"));
    QCOMPARE(m_strip->item(2)->m_buttonChannel->look(), PushButtonChannel::Off);
}

void tst_WidgetChannel::linkOfAnotherTypeSendsNothing()
{
    // Channel 4 gets type 2 while channel 1 stays at 6, so its link switch is refused, goes back
    // to 0 and nothing is written.
    m_strip->setFreqType(4, 2);
    m_strip->item(4)->m_switchLink->click();
    QCOMPARE(m_rec->sent.size(), 0);
    QCOMPARE(m_strip->item(4)->m_switchLink->getValue(), 0);
    QCOMPARE(CurveDataManager::getInstance()->getLinkGroup(4), 0);
}

void tst_WidgetChannel::soloWorksThroughTheMutes()
{
    // Channel 2 muted before the solo, channel 6 too.
    m_strip->item(2)->setMute(1);
    // Setting mute on an item changes only its state; the recorder is still empty when the solo is
    // clicked.
    m_strip->item(6)->setMute(1);
    // A solo on the muted channel 2 unmutes it and mutes the other items that are still unmuted by
    // clicking their mute switches.
    m_strip->item(2)->m_switchSolo->click();
    // 2 is unmuted; every other unmuted item, hidden ones included, is muted by a click.
    for (int n = 1; n <= 17; ++n)
        QCOMPARE(m_strip->item(n)->getMute(), n == 2 ? 0 : 1);
    QCOMPARE(m_rec->sent.size(), 1 + 15); // 2 unmuted, 15 muted (6 was muted already)
    // The first write is channel 2's unmute: id 50 + 40 + 1 = 91 with byte 0.
    QCOMPARE(m_rec->sent[0].id, 91);
    QCOMPARE(int(m_rec->sent[0].bytes[0]), 0);
    QVERIFY(m_strip->item(17)->isHidden());
    bool mutedHidden = false;
    // Channel 17's mute id is 50 + 40*16 + 1 = 691, so hidden items are muted too.
    for (const barstest::Sent& s : m_rec->sent)
        mutedHidden = mutedHidden || (s.id == 691 && s.bytes[0] == 1);
    QVERIFY(mutedHidden);
    // A second solo: nothing new is muted.
    m_strip->item(9)->m_switchSolo->click();
    // While a solo is already on, a second solo only unmutes its own channel.
    QCOMPARE(m_strip->item(9)->getMute(), 0);
    // Solo of 9 off while 2's remains: 9 is muted again.
    m_strip->item(9)->m_switchSolo->click();
    // Ending 9's solo while 2's remains mutes 9 again.
    QCOMPARE(m_strip->item(9)->getMute(), 1);
    // The last solo off: every other muted item is unmuted, 6 as well.
    m_rec->sent.clear();
    m_strip->item(2)->m_switchSolo->click();
    for (int n = 1; n <= 17; ++n)
        QCOMPARE(m_strip->item(n)->getMute(), 0);
    // Sixteen writes: every item but 2 is unmuted, channel 6 included although it was muted before
    // the first solo, and for each of them (id - 50) % 40 is 1, which holds for mute ids such as
    // 91 and 691.
    QCOMPARE(m_rec->sent.size(), 16);
    // The solo state itself is never written.
    for (const barstest::Sent& s : m_rec->sent)
        QCOMPARE((s.id - 50) % 40, 1);
}

void tst_WidgetChannel::bridge()
{
    CurveDataManager* curves = CurveDataManager::getInstance();
    // Channels 3 and 4 form group 3 and channel 5 is soloed and muted, so the effect of bridging
    // on links, solo and mute shows in one pass.
    curves->setChannelLink(3, 3);
    curves->setChannelLink(4, 3);
    m_strip->item(5)->m_switchSolo->setValue(1);
    m_strip->item(5)->setMute(1);
    // Setting pair 1 and calling on_bridgeChanged bridges channels 3 and 4, as the checks below
    // show: 4 is disabled and 3 stays enabled.
    g_bridgeData.pair[1] = 1;
    m_strip->on_bridgeChanged();
    // Bridging dissolves any group holding a bridged channel.
    QCOMPARE(curves->getLinkGroup(3), 0);
    QCOMPARE(curves->getLinkGroup(4), 0);
    QVERIFY(!m_strip->item(4)->isEnabled());
    QVERIFY(m_strip->item(3)->isEnabled());
    QCOMPARE(m_strip->item(4)->m_switchLink->getValue(), 0);
    QCOMPARE(m_strip->item(5)->m_switchSolo->getValue(), 0); // solos off
    QCOMPARE(m_strip->item(5)->getMute(), 1); // mutes stay
    // Two writes: the output link block 33, then block 40, which differs from it only at byte 4.
    QCOMPARE(m_rec->sent.size(), 2);
    QCOMPARE(m_rec->sent[0].id, 33);
    QCOMPARE(m_rec->sent[0].bytes.left(32).toHex(),
        QByteArray("0100020004000800100020004000800000010002000400080000000000000000"));
    QCOMPARE(m_rec->sent[1].id, 40);
    // The expected block 40 is made from the first write with one byte replaced.
    QByteArray bridged = m_rec->sent[0].bytes.left(32);
    bridged[4] = char(0x0C);
    QCOMPARE(m_rec->sent[1].bytes.left(32).toHex(), bridged.toHex());
    // All pairs off again: channel 4 usable.
    g_bridgeData = BridgeData();
    // Clearing every pair enables channel 4 again, and the last write has byte 4 back at 0x04.
    m_strip->on_bridgeChanged();
    QVERIFY(m_strip->item(4)->isEnabled());
    QCOMPARE(m_rec->sent.last().bytes.at(4), char(0x04));
}

void tst_WidgetChannel::passCopyIsPacedWithoutBlocking()
{
    // Channels 1 (current), 2 and 3 linked, each with its equaliser panel's pass switch.
    QList<WidgetCurveConfig*> panels;
    // Each panel's evt_PEQPASSChanged is spied on to count how often a pass value is applied to
    // it.
    QList<std::shared_ptr<QSignalSpy>> applied;
    for (int n = 1; n <= 3; ++n) {
        // Panels are children of the window, so cleanup deletes them with it.
        auto* panel = new WidgetCurveConfig(1, n, 3, m_window);
        panels << panel;
        // The item's m_passSwitch points at the panel's switch, which is wired to on_passChanged;
        // a direct call to that slot does nothing, as directCallsAreIgnored shows.
        m_strip->item(n)->m_passSwitch = panel->passSwitch();
        connect(panel->passSwitch(), &PushButtonSwitch::evt_valueChanged, m_strip, &WidgetChannel_2::on_passChanged);
        applied << std::make_shared<QSignalSpy>(panel, &WidgetCurveConfig::evt_PEQPASSChanged);
    }
    CurveDataManager* curves = CurveDataManager::getInstance();
    for (int m : { 1, 2, 3 })
        curves->setChannelLink(m, 1);
    // The clock proves the copy to the third panel came no earlier than PassCopyPauseMs after the
    // click.
    QElapsedTimer clock;
    clock.start();
    panels[0]->passSwitch()->click();
    // The first linked channel at once; the next only after the pause, by the event loop:
    // the click has returned before it.
    QCOMPARE(panels[1]->passSwitch()->getValue(), 1);
    // Panel 2 already has the value and one apply when the click returns; panel 3 has neither yet.
    QCOMPARE(applied[1]->size(), 1);
    QCOMPARE(panels[2]->passSwitch()->getValue(), 0);
    QCOMPARE(applied[2]->size(), 0);
    // Waiting lets the event loop run the delayed copy to panel 3.
    QTRY_COMPARE_WITH_TIMEOUT(panels[2]->passSwitch()->getValue(), 1, 10000);
    QCOMPARE(applied[2]->size(), 1);
    QVERIFY(clock.elapsed() >= WidgetChannel_2::PassCopyPauseMs);
    // The value copied is the new pass value, 1.
    QCOMPARE(applied[2]->last()[0].toInt(), 1);
    // The current channel is not copied onto itself.
    QCOMPARE(applied[0]->size(), 1);
}

void tst_WidgetChannel::unitData()
{
    QSignalSpy checked(m_strip, &WidgetChannel_2::evt_channelChecked);
    QSignalSpy types(m_strip, &WidgetChannel_2::evt_freqTypeChanged);
    // Type 2 for channel 4 goes to slot 3 as 1: the slot is the channel minus one and holds the
    // type minus one.
    m_strip->setFreqType(4, 2);
    QCOMPARE(g_channelFreqTypes[3], 1);
    QCOMPARE(m_strip->getFreqType(4), 2);
    // Channel 17 keeps its type but has no slot, so across the 16 slots only slot 3 has changed.
    m_strip->setFreqType(17, 3);
    QCOMPARE(m_strip->getFreqType(17), 3);
    for (int i = 0; i < 16; ++i)
        QCOMPARE(g_channelFreqTypes[i], i == 3 ? 1 : 5);
    m_strip->setFreqType(5, 9); // no such type: kept
    // Channel 5 keeps type 6 and its slot keeps 5.
    QCOMPARE(m_strip->getFreqType(5), 6);
    QCOMPARE(g_channelFreqTypes[4], 5);
    // The setters by channel number reach that item's state without a write.
    m_strip->setMute(6, 1);
    m_strip->setPhase(6, 1);
    m_strip->setGain(6, -7.5f);
    QCOMPARE(m_strip->getMute(6), 1);
    QCOMPARE(m_strip->getPhase(6), 1);
    QCOMPARE(m_strip->getGain(6), -7.5f);
    // Channel numbers outside 1 to 17, including 0 and negatives, are ignored by the setters; the
    // getters answer a NaN gain, mute 0 and type 0.
    for (int n : { 0, 18, -1 }) {
        m_strip->setMute(n, 1);
        m_strip->setGain(n, -1.0f);
        m_strip->setFreqType(n, 2);
        QVERIFY(std::isnan(m_strip->getGain(n)));
        QCOMPARE(m_strip->getMute(n), 0);
        QCOMPARE(m_strip->getFreqType(n), 0);
    }
    // sendChannelDB writes nothing for channels out of range.
    m_strip->sendChannelDB(18, -1.0f);
    m_strip->sendChannelDB(0, -1.0f);
    QCOMPARE(m_rec->sent.size(), 0);
    // None of these calls selects a channel or reports a type change.
    QCOMPARE(checked.size(), 0);
    QCOMPARE(types.size(), 0);
}

void tst_WidgetChannel::linkImagesFromTheUnit()
{
    CurveDataManager* curves = CurveDataManager::getInstance();
    // Channel 4 is soloed and muted first to show what clearChannelLink resets.
    m_strip->item(4)->m_switchSolo->setValue(1);
    m_strip->item(4)->setMute(1);
    // Clearing zeroes the output and input images and leaves the bridge image as it was.
    m_strip->clearChannelLink();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(m_strip->freeLink().bytes.data()), 32), QByteArray(32, '\0'));
    QCOMPARE(m_strip->inputFreeLink().mask(1), 0u);
    QCOMPARE(m_strip->bridgeLink().mask(1), uint16_t(1)); // untouched
    // The clear turns solos off and leaves mutes on.
    QCOMPARE(m_strip->item(4)->m_switchSolo->getValue(), 0);
    QCOMPARE(m_strip->item(4)->getMute(), 1);
    // An image made with ownBits and mask 0x0005 on entry 1 gives group 1 with channels 3 and 1,
    // the reference listed last.
    FreeLink image = FreeLink::ownBits();
    image.setMask(1, 0x0005);
    // Loading an image refreshes the looks and keeps the image, so freeLink() reads back mask 5.
    m_strip->setChannelLink(&image);
    QCOMPARE(curves->getLinkChannels(1), (QList<int> { 3, 1 }));
    QCOMPARE(m_strip->item(3)->m_buttonChannel->look(), PushButtonChannel::Link);
    QCOMPARE(m_strip->freeLink().mask(1), uint16_t(5));
    // Cleared again so the input image below starts from an empty model.
    m_strip->clearChannelLink();
    InputFreeLink input = InputFreeLink::ownBits();
    // Input masks reach past 16 bits: 0x10002 on entry 2 gives channels 17 and 2, and construction
    // showed 0x10000 for channel 17.
    input.setMask(2, 0x10002);
    m_strip->setInputChannelLink(&input);
    QCOMPARE(curves->getLinkChannels(2), (QList<int> { 17, 2 }));
    // Loading images from the unit writes nothing back.
    QCOMPARE(m_rec->sent.size(), 0);
}

void tst_WidgetChannel::directCallsAreIgnored()
{
    QSignalSpy checked(m_strip, &WidgetChannel_2::evt_channelChecked);
    // Called directly rather than through an item's signal, these slots do nothing: no selection,
    // no write.
    m_strip->on_channelChecked(3);
    m_strip->on_valueChanged(-5.0f);
    m_strip->on_soloValueChanged();
    m_strip->on_passChanged();
    QCOMPARE(checked.size(), 0);
    QCOMPARE(m_strip->currentChannel(), 1);
    QCOMPARE(m_rec->sent.size(), 0);
    // A link change without an item only sends the block.
    m_strip->on_linkChanged(1);
    // Called directly, on_linkChanged still writes the output link block once.
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent[0].id, 33);
    // A seat that is no channel changes nothing.
    m_strip->on_carChecked(18);
    // Seat 18 is no channel and seat 1 is already current, so neither emits evt_channelChecked.
    m_strip->on_carChecked(1);
    QCOMPARE(checked.size(), 0);
}

void tst_WidgetChannel::seatDelayOnTheButton()
{
    // on_valueChanged1 takes a seat index from 0: index 0 is item 1 and index 16 is item 17, shown
    // with two decimals.
    m_strip->on_valueChanged1(0, 1.5f);
    QCOMPARE(m_strip->item(1)->m_buttonDelay->text(), QStringLiteral("1.50"));
    m_strip->on_valueChanged1(16, 20.01f);
    QCOMPARE(m_strip->item(17)->m_buttonDelay->text(), QStringLiteral("20.01"));
    m_strip->on_valueChanged1(17, 3.0f); // no channel 18
    // Index -1 has no item either; these calls only need to return without touching any item.
    m_strip->on_valueChanged1(-1, 3.0f);
    // Spied only now, so the delay texts set above do not count.
    QSignalSpy delay(m_strip, &WidgetChannel_2::evt_channelChecked1);
    // A click on an item's delay button is passed on by the strip's evt_channelChecked1 with that
    // item's channel number.
    m_strip->item(11)->m_buttonDelay->click();
    QCOMPARE(delay.size(), 1);
    QCOMPARE(delay[0][0].toInt(), 11);
}

void tst_WidgetChannel::languageAndFocus()
{
    {
        // The English helper lives only inside this block; after it, the Chinese texts are
        // checked.
        barstest::English english;
        m_strip->setLanguage(LANGUAGE_ENGLISH);
        // Index 2 is the third type entry; its text keeps the leading space.
        QCOMPARE(m_strip->item(9)->m_combobox->itemText(2), QStringLiteral(" LF"));
    }
    m_strip->setLanguage(LANGUAGE_CHINESE);
    QCOMPARE(m_strip->item(9)->m_combobox->itemText(2), QStringLiteral(" 低频"));
    QList<QWidget*> focus;
    // appendFocusWidget adds one line edit per item, hidden items included, in channel order from
    // 1 to 17.
    m_strip->appendFocusWidget(focus);
    QCOMPARE(focus.size(), 17);
    QCOMPARE(focus.first(), static_cast<QWidget*>(m_strip->item(1)->m_lineEdit));
    QCOMPARE(focus.last(), static_cast<QWidget*>(m_strip->item(17)->m_lineEdit));
}

QTEST_MAIN(tst_WidgetChannel)
#include "tst_WidgetChannel.moc"
