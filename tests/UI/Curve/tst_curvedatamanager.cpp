/*
 * Tests for CurveDataManager, which owns one CurveData per channel key and links channels into
 * groups named by a key channel. A write to any member of a group also reaches every other member
 * and no channel outside it, and joining a group copies the key channel's points to the joiner
 * unless a point is locked. The checks cover the singleton, one curve per key, ignored unknown
 * keys, channel types, groups that dissolve when fewer than two members remain or are re-keyed
 * when the key channel leaves, changing the master, clearing, and findEmptyLinkGroup. Each test
 * except singleton builds its own manager, so link state does not carry between tests.
 */
#include <QtTest>

#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/CurveLayout.h"

#include <memory>

namespace {

// Filter type 0 with Q defaulting to 1.
EQPointParam band(float freq, float gain, float q = 1.0f)
{
    EQPointParam p;
    p.filterType = 0;
    p.freq = freq;
    p.gain = gain;
    p.Q = q;
    return p;
}

// Manager with channels 1..count, each with 31 bands and both crossover points.
std::unique_ptr<CurveDataManager> makeManager(int count = 7)
{
    // Held in a unique_ptr so each test's manager and its channels are destroyed when the test
    // ends.
    auto m = std::make_unique<CurveDataManager>();
    for (int c = 1; c <= count; ++c) {
        CurveData* d = m->addCurveData(c);
        for (int id = 1; id <= 31; ++id)
            d->addEQPoint(id, EQ_KIND_BAND);
        d->addEQPoint(kLowPassPointId, EQ_KIND_LOW_PASS);
        d->addEQPoint(kHighPassPointId, EQ_KIND_HIGH_PASS);
        applyCurveLayout(d, 970, 273);
        d->initGrid();
    }
    return m;
}

// Expected member lists; QList comparison is order-sensitive and every expected list here is in
// ascending channel order.
QList<int> keys(std::initializer_list<int> l)
{
    return QList<int>(l);
}

} // namespace

class TestCurveDataManager : public QObject
{
    Q_OBJECT
private slots:
    void singleton();
    void oneCurvePerKey();
    void unknownKeys();
    void channelTypes();
    void linkedWritesBothWays();
    void joiningCopiesMasterPoints();
    void lockedPointKeepsValuesOnJoin();
    void unlinkLastPartnerDissolves();
    void unlinkKeyChannelRekeys();
    void unlinkMemberKeepsKey();
    void unlinkChannelsPair();
    void setLinkMaster();
    void linkQueries();
    void clearLinks();
    void copyGoesOneLevel();
    void groupKeyNotAChannelLeavesUnlinked();
    void findEmptyLinkGroup();
};

void TestCurveDataManager::singleton()
{
    // getInstance keeps returning the same object, whose current channel starts at 1.
    CurveDataManager* a = CurveDataManager::getInstance();
    QVERIFY(a);
    QCOMPARE(CurveDataManager::getInstance(), a);
    QCOMPARE(a->getCurrentChannel(), 1);
}

void TestCurveDataManager::oneCurvePerKey()
{
    auto m = makeManager(3);
    CurveData* d = m->getCurveData(2);
    EQPointInfo* p = d->getEQPoint(4);
    m->setEQParam(2, 4, band(500, 3));
    // setChannelLink(channel, key) puts the channel in the group named by key; the key channel
    // joins by linking to itself first.
    m->setChannelLink(2, 2);
    m->setChannelLink(3, 2);
    // Adding an existing key returns the existing CurveData with its points, parameters and link
    // membership untouched.
    QCOMPARE(m->addCurveData(2), d);
    QCOMPARE(m->getCurveData(2), d);
    QCOMPARE(d->getEQPoint(4), p);
    QCOMPARE(m->getEQParam(2, 4)->gain, 3.0f);
    QCOMPARE(m->getLinkChannels(2), keys({ 2, 3 }));
}

void TestCurveDataManager::unknownKeys()
{
    auto m = makeManager(2);
    QVERIFY(!m->getCurveData(9));
    QVERIFY(!m->getEQParam(9, 1));
    QVERIFY(!m->getEQParam(1, 99));
    m->setEQParam(9, 1, band(100, 1));
    m->lockEQPoint(9, 1);
    m->unlockEQPoint(9, 1);
    m->setChannelLink(9, 1);
    m->unlinkChannel(9);
    m->setLinkMaster(9);
    // An unknown channel reports group -1, while an existing unlinked channel reports 0; all the
    // writes and link calls before this must be ignored.
    QCOMPARE(m->getLinkGroup(99), -1);
    QVERIFY(m->getLinkChannels(99).isEmpty());
    QVERIFY(m->getLinkedChannels(99).isEmpty());
    QCOMPARE(m->getChannelType(99), 0);
    QCOMPARE(m->getLinkChannels(1), QList<int>());
}

void TestCurveDataManager::channelTypes()
{
    auto m = makeManager(3);
    // Fresh channels report type 5; isSameChannelType compares against the current channel's type
    // and is false for a channel that does not exist.
    QCOMPARE(m->getChannelType(2), 5);
    m->setCurrentChannel(1);
    QVERIFY(m->isSameChannelType(2));
    m->setChannelType(2, 3);
    QCOMPARE(m->getChannelType(2), 3);
    QVERIFY(!m->isSameChannelType(2));
    m->setChannelType(1, 3);
    QVERIFY(m->isSameChannelType(2));
    QVERIFY(!m->isSameChannelType(42));
}

void TestCurveDataManager::linkedWritesBothWays()
{
    auto m = makeManager();
    m->setChannelLink(1, 1);
    m->setChannelLink(3, 1);
    // Writes travel both ways between members, and the copy also updates the other channel's grid,
    // so the sampled gain matches at the same index.
    m->setEQParam(3, 2, band(800, 4));
    QCOMPARE(m->getEQParam(1, 2)->freq, 800.0f);
    QCOMPARE(m->getEQParam(1, 2)->gain, 4.0f);
    m->setEQParam(1, 2, band(900, -2));
    QCOMPARE(m->getEQParam(3, 2)->freq, 900.0f);
    // The copied write draws the same response on the other channel.
    const int c = m->getCurveData(3)->getEQPoint(2)->nearestGridIndex(900.0);
    QCOMPARE(m->getCurveData(3)->getEQPoint(2)->getGridPoint(c)->gain,
        m->getCurveData(1)->getEQPoint(2)->getGridPoint(c)->gain);
    // Channel 5 is not linked, so its write stays local; channel 4 still holds the default
    // frequency 0.
    m->setEQParam(5, 2, band(2000, 6));
    QCOMPARE(m->getEQParam(1, 2)->freq, 900.0f);
    QCOMPARE(m->getEQParam(3, 2)->freq, 900.0f);
    QCOMPARE(m->getEQParam(4, 2)->freq, 0.0f);
}

void TestCurveDataManager::joiningCopiesMasterPoints()
{
    auto m = makeManager();
    m->setEQParam(1, 7, band(1234, 5));
    m->setEQParam(1, 31, band(15000, -3));
    EQPointParam lp;
    lp.kind = 1;
    lp.filterType = 5;
    lp.freq = 8000;
    lp.Q = 0.707f;
    m->setEQParam(1, kLowPassPointId, lp);
    EQPointParam hp = lp;
    hp.filterType = 6;
    hp.freq = 80;
    m->setEQParam(1, kHighPassPointId, hp);
    // Joining copies channel 1's points to channel 3, crossovers included with kind and filter
    // type, and both report group 1.
    m->setChannelLink(1, 1);
    m->setChannelLink(3, 1);
    QCOMPARE(m->getEQParam(3, 7)->freq, 1234.0f);
    QCOMPARE(m->getEQParam(3, 31)->gain, -3.0f);
    QCOMPARE(m->getEQParam(3, kLowPassPointId)->filterType, 5);
    QCOMPARE(m->getEQParam(3, kLowPassPointId)->kind, 1);
    QCOMPARE(m->getEQParam(3, kHighPassPointId)->freq, 80.0f);
    QCOMPARE(m->getLinkGroup(3), 1);
    QCOMPARE(m->getLinkGroup(1), 1);
}

void TestCurveDataManager::lockedPointKeepsValuesOnJoin()
{
    auto m = makeManager();
    m->setEQParam(1, 4, band(300, 6));
    m->setEQParam(3, 4, band(700, -6));
    // The locked point on the joining channel keeps its own values (700 Hz); once unlocked, later
    // writes from channel 1 reach it.
    m->lockEQPoint(3, 4);
    m->setChannelLink(1, 1);
    m->setChannelLink(3, 1);
    QCOMPARE(m->getEQParam(3, 4)->freq, 700.0f);
    m->unlockEQPoint(3, 4);
    m->setEQParam(1, 4, band(310, 6));
    QCOMPARE(m->getEQParam(3, 4)->freq, 310.0f);
}

void TestCurveDataManager::unlinkLastPartnerDissolves()
{
    auto m = makeManager();
    m->setChannelLink(1, 1);
    m->setChannelLink(3, 1);
    // Key 0 leaves the group; with only channel 1 left the group dissolves and both report 0.
    m->setChannelLink(3, 0);
    QCOMPARE(m->getLinkGroup(1), 0);
    QCOMPARE(m->getLinkGroup(3), 0);
    QVERIFY(m->getLinkChannels(1).isEmpty());
}

void TestCurveDataManager::unlinkKeyChannelRekeys()
{
    auto m = makeManager();
    m->setChannelLink(1, 1);
    m->setChannelLink(3, 1);
    m->setChannelLink(5, 1);
    // When key channel 1 leaves, the group is re-keyed to channel 3 and the list moves under the
    // new key.
    m->unlinkChannel(1);
    QCOMPARE(m->getLinkGroup(1), 0);
    QCOMPARE(m->getLinkGroup(3), 3);
    QCOMPARE(m->getLinkGroup(5), 3);
    QCOMPARE(m->getLinkChannels(3), keys({ 3, 5 }));
    QVERIFY(m->getLinkChannels(1).isEmpty());
}

void TestCurveDataManager::unlinkMemberKeepsKey()
{
    auto m = makeManager();
    m->setChannelLink(1, 1);
    m->setChannelLink(3, 1);
    m->setChannelLink(5, 1);
    // A non-key member leaving keeps key 1; when 5 then leaves, a single member remains and the
    // group dissolves.
    m->unlinkChannel(3);
    QCOMPARE(m->getLinkChannels(1), keys({ 1, 5 }));
    QCOMPARE(m->getLinkGroup(1), 1);
    QCOMPARE(m->getLinkGroup(5), 1);
    QCOMPARE(m->getLinkGroup(3), 0);
    m->unlinkChannel(5);
    QCOMPARE(m->getLinkGroup(1), 0);
    QVERIFY(m->getLinkChannels(1).isEmpty());
}

void TestCurveDataManager::unlinkChannelsPair()
{
    auto m = makeManager();
    m->setChannelLink(1, 1);
    m->setChannelLink(2, 1);
    // Unlinking both members of a pair empties the group.
    m->unlinkChannels(1, 2);
    QCOMPARE(m->getLinkGroup(1), 0);
    QCOMPARE(m->getLinkGroup(2), 0);
    QVERIFY(m->getLinkChannels(1).isEmpty());

    // Two channels in different groups both leave theirs.
    m->setChannelLink(1, 1);
    m->setChannelLink(2, 1);
    m->setChannelLink(4, 1);
    m->setChannelLink(5, 5);
    m->setChannelLink(6, 5);
    m->setChannelLink(7, 5);
    // With two separate groups, each channel leaves its own and both groups keep their other
    // members.
    m->unlinkChannels(2, 6);
    QCOMPARE(m->getLinkGroup(2), 0);
    QCOMPARE(m->getLinkGroup(6), 0);
    QCOMPARE(m->getLinkChannels(1), keys({ 1, 4 }));
    QCOMPARE(m->getLinkChannels(5), keys({ 5, 7 }));
}

void TestCurveDataManager::setLinkMaster()
{
    auto m = makeManager();
    m->setChannelLink(1, 1);
    m->setChannelLink(3, 1);
    m->setChannelLink(5, 1);
    // The key moves to 5: the list is now found under 5, none under 1, every member reports 5, and
    // repeating the call changes nothing.
    m->setLinkMaster(5);
    QCOMPARE(m->getLinkChannels(5), keys({ 1, 3, 5 }));
    QVERIFY(m->getLinkChannels(1).isEmpty());
    for (int c : { 1, 3, 5 })
        QCOMPARE(m->getLinkGroup(c), 5);
    m->setLinkMaster(5);
    QCOMPARE(m->getLinkChannels(5), keys({ 1, 3, 5 }));
    // Writes still reach every member.
    m->setEQParam(3, 9, band(4000, 2));
    QCOMPARE(m->getEQParam(1, 9)->freq, 4000.0f);
    QCOMPARE(m->getEQParam(5, 9)->freq, 4000.0f);
    // An unlinked channel cannot become a master.
    m->setLinkMaster(2);
    QCOMPARE(m->getLinkGroup(2), 0);
}

void TestCurveDataManager::linkQueries()
{
    auto m = makeManager();
    m->setChannelLink(1, 1);
    m->setChannelLink(3, 1);
    // getLinkChannels takes the group key, getLinkedChannels any member channel; both give the
    // same list.
    QCOMPARE(m->getLinkChannels(1), keys({ 1, 3 }));
    QCOMPARE(m->getLinkedChannels(3), keys({ 1, 3 }));
    QVERIFY(m->getLinkedChannels(2).isEmpty());
    QCOMPARE(m->getLinkGroup(2), 0);
}

void TestCurveDataManager::clearLinks()
{
    auto m = makeManager();
    m->setChannelLink(1, 1);
    m->setChannelLink(3, 1);
    m->setChannelLink(4, 4);
    m->setChannelLink(6, 4);
    // Both groups go; every channel reports 0 and no key has a list.
    m->clearLinks();
    for (int c = 1; c <= 7; ++c) {
        QCOMPARE(m->getLinkGroup(c), 0);
        QVERIFY(m->getLinkChannels(c).isEmpty());
    }
}

void TestCurveDataManager::copyGoesOneLevel()
{
    auto m = makeManager();
    m->setChannelLink(1, 1);
    m->setChannelLink(2, 1);
    m->setChannelLink(3, 1);
    // A write from channel 2 reaches keys 1 and 3 but not channel 4, which stays at 0 Hz.
    m->setEQParam(2, 1, band(250, 1));
    for (int c : { 1, 2, 3 })
        QCOMPARE(m->getEQParam(c, 1)->freq, 250.0f);
    QCOMPARE(m->getEQParam(4, 1)->freq, 0.0f);
}

void TestCurveDataManager::groupKeyNotAChannelLeavesUnlinked()
{
    auto m = makeManager(3);
    // Key 99 is not a channel and -4 is negative; neither creates a group and channel 2 stays
    // unlinked.
    m->setChannelLink(2, 99);
    QCOMPARE(m->getLinkGroup(2), 0);
    QVERIFY(m->getLinkChannels(99).isEmpty());
    m->setChannelLink(2, -4);
    QCOMPARE(m->getLinkGroup(2), 0);
}

void TestCurveDataManager::findEmptyLinkGroup()
{
    auto m = makeManager(2);
    // No links gives 1; once 1 is a key the answer is 2, and it stays 2 after channel 2 joins
    // group 1, so a member that is not a key still counts as free.
    QCOMPARE(m->findEmptyLinkGroup(), 1);
    m->setChannelLink(1, 1);
    QCOMPARE(m->findEmptyLinkGroup(), 2);
    m->setChannelLink(2, 1);
    QCOMPARE(m->findEmptyLinkGroup(), 2);
}

QTEST_MAIN(TestCurveDataManager)
#include "tst_curvedatamanager.moc"
