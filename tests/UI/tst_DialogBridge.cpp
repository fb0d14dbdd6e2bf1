/*
 * Qt Test cases for DialogBridge's four pair switches. The switches start from the flags in the
 * global g_bridgeData, but they keep their working state only inside the dialog. init resets the
 * globals before every test function, so each test starts with no pair set and all channel types
 * equal. Clicking a switch turns its pair on and clears any other pair. A pair whose two channels
 * have different types refuses to turn on, and clicking a pair that is on turns it off again.
 */
#include "TitleBarTestEnv.h"

#include "UI/Model/BridgeData.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/DialogBridge.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButtonSwitch.h"

using namespace TitleBarTest;

// The bridge dialog's pair switches: at most one pair, only of equal channel types.
class TestDialogBridge : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void construction();
    void startsFromStoredFlags();
    void onePairAtATime_data();
    void onePairAtATime();
    void differentTypesStayOff();
    void onAndOffAgain();
};

void TestDialogBridge::initTestCase()
{
    loadResources();
}

void TestDialogBridge::init()
{
    // Runs before each test function; without it, a flag or channel type set by one test would
    // carry over into the next.
    g_bridgeData = BridgeData();
    // Every channel gets the same type, so any pair may be bridged unless a test changes one.
    for (int& t : g_channelFreqTypes)
        t = 5;
}

void TestDialogBridge::construction()
{
    DialogBridge d;
    d.init("  桥接", 7, 9, 613, 232);
    // The dialog size comes from the last two numbers given to init.
    QCOMPARE(d.size(), QSize(613, 232));
    QCOMPARE(d.getTitleLabel()->text(), QString("  桥接"));
    QStringList texts;
    for (Label* l : d.findChildren<Label*>())
        texts << l->text();
    for (const char* t :
        { "CH1与CH2桥接", "CH3与CH4桥接", "CH5与CH6桥接", "CH7与CH8桥接", "使用桥接功能将清除已有 \"联调设置\"" })
        QVERIFY2(texts.contains(QString::fromUtf8(t)), t);
    // The switches sit 150 pixels apart.
    const int xs[4] = { 8, 158, 308, 458 };
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(d.pairSwitch(k)->geometry(), QRect(xs[k], 107, 20, 20));
        QCOMPARE(d.pairSwitch(k)->getId(), quint16(40));
        QCOMPARE(d.pairSwitch(k)->getValue(), 0);
    }
    // Out-of-range indices give nullptr and flag 0 instead of failing.
    QCOMPARE(d.pairSwitch(4), nullptr);
    QCOMPARE(d.pairFlag(-1), 0);
}

void TestDialogBridge::startsFromStoredFlags()
{
    // Set before construction, because the dialog reads the stored flags when it is built.
    g_bridgeData.pair[3] = 1;
    DialogBridge d;
    QCOMPARE(d.pairSwitch(3)->getValue(), 1);
    QCOMPARE(d.pairFlag(3), 1);
    QCOMPARE(d.pairFlag(0), 0);
}

void TestDialogBridge::onePairAtATime_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("pair 2 then 3") << 1 << 2;
    QTest::newRow("pair 4 then 1") << 3 << 0;
}

void TestDialogBridge::onePairAtATime()
{
    QFETCH(int, first);
    QFETCH(int, second);
    DialogBridge d;
    d.pairSwitch(first)->click();
    QCOMPARE(d.pairFlag(first), 1);
    // Turning on the second pair clears the first, both in the dialog's flags and in the switch
    // states.
    d.pairSwitch(second)->click();
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(d.pairFlag(k), k == second ? 1 : 0);
        QCOMPARE(d.pairSwitch(k)->getValue(), k == second ? 1 : 0);
    }
    QCOMPARE(g_bridgeData.pair[second], 0); // stored only by the title bar on OK
}

void TestDialogBridge::differentTypesStayOff()
{
    g_channelFreqTypes[4] = 5;
    // Channels 4 and 5 make up pair index 2; once their types differ, that pair's switch must stay
    // off.
    g_channelFreqTypes[5] = 3;
    DialogBridge d;
    d.pairSwitch(0)->click();
    d.pairSwitch(2)->click();
    QCOMPARE(d.pairSwitch(2)->getValue(), 0);
    QCOMPARE(d.pairFlag(2), 0);
    // The pair that was on stays on: nothing was bridged in its place.
    QCOMPARE(d.pairFlag(0), 1);
}

void TestDialogBridge::onAndOffAgain()
{
    DialogBridge d;
    d.pairSwitch(1)->click();
    // A second click on the same switch turns it off, which leaves no pair on.
    d.pairSwitch(1)->click();
    for (int k = 0; k < 4; ++k)
        QCOMPARE(d.pairFlag(k), 0);
}

QTEST_MAIN(TestDialogBridge)
#include "tst_DialogBridge.moc"
