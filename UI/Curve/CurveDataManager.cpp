/*
 * Keeps one CurveData per channel key in m_curves and one link-group list per key in m_linkGroups;
 * a linked channel's CurveData stores its group key, and setChannelLink only accepts keys that are
 * channel keys. setEQParam writes a point to one channel and then to the other members of that
 * channel's group, unless a ModelFreeze is alive. The link methods keep each member's stored group
 * key in step with the list it sits in, and unlink the last member when a group drops to one.
 * Drawing calls go straight to the channel's CurveData.
 */
#include "UI/Curve/CurveDataManager.h"

#include "UI/Curve/CurveData.h"

#include <QFontMetrics>
#include <QPainter>

CurveDataManager* CurveDataManager::getInstance()
{
    // Created on the first call with no parent and never deleted, so it lives until the process
    // ends.
    static CurveDataManager* instance = nullptr;
    if (!instance)
        instance = new CurveDataManager();
    return instance;
}

CurveDataManager::CurveDataManager(QObject* parent)
    : QObject(parent)
{
}

CurveDataManager::~CurveDataManager() = default;

CurveData* CurveDataManager::addCurveData(int channel)
{
    // One curve data per key for the life of the program: handles, boxes and points
    // handed out earlier stay the ones the model uses.
    if (CurveData* existing = m_curves.value(channel, nullptr))
        return existing;
    // The manager is the QObject parent of each CurveData it creates.
    auto* data = new CurveData(channel, this);
    m_curves.insert(channel, data);
    // Each key starts with an empty group list, so findEmptyLinkGroup can return it.
    m_linkGroups.insert(channel, {});
    return data;
}

CurveData* CurveDataManager::getCurveData(int channel) const
{
    return m_curves.value(channel, nullptr);
}

void CurveDataManager::setChannelType(int channel, int type)
{
    if (CurveData* d = getCurveData(channel))
        d->setChannelType(type);
}

int CurveDataManager::getChannelType(int channel) const
{
    const CurveData* d = getCurveData(channel);
    // An unknown channel reads as type 0.
    return d ? d->getChannelType() : 0;
}

bool CurveDataManager::isSameChannelType(int channel) const
{
    const CurveData* d = getCurveData(channel);
    const CurveData* current = getCurveData(m_currentChannel);
    // False when either this channel or the current channel is unknown.
    return d && current && d->getChannelType() == current->getChannelType();
}

CurveDataManager::ModelFreeze::ModelFreeze(CurveDataManager* manager)
    : m_manager(manager)
{
    // Freezes nest through a counter: writes stay ignored until every live ModelFreeze has been
    // destroyed.
    ++m_manager->m_frozen;
}

CurveDataManager::ModelFreeze::~ModelFreeze()
{
    --m_manager->m_frozen;
}

void CurveDataManager::setEQParam(int channel, int pointId, EQPointParam param)
{
    CurveData* d = getCurveData(channel);
    // While frozen, the write is dropped entirely, including the copies to linked channels.
    if (!d || m_frozen > 0)
        return;
    d->setEQParam(pointId, param);
    // The write is copied to each member of the list under the channel's group key, except the
    // channel itself. It stops here when that key has no list.
    const auto it = m_linkGroups.constFind(d->getLinkGroup());
    if (it == m_linkGroups.constEnd())
        return;
    for (CurveData* member : *it)
        if (member->getChannel() != channel)
            member->setEQParam(pointId, param);
}

EQPointParam* CurveDataManager::getEQParam(int channel, int pointId) const
{
    const CurveData* d = getCurveData(channel);
    return d ? d->getEQParam(pointId) : nullptr;
}

void CurveDataManager::lockEQPoint(int channel, int pointId)
{
    if (CurveData* d = getCurveData(channel))
        d->lockEQPoint(pointId);
}

void CurveDataManager::unlockEQPoint(int channel, int pointId)
{
    if (CurveData* d = getCurveData(channel))
        d->unlockEQPoint(pointId);
}

void CurveDataManager::drawCoordinate(
    QPaintDevice* device, int channel, const QColor& lineColor, const QFont& font, const QColor& textColor)
{
    if (CurveData* d = getCurveData(channel))
        d->drawCoordinate(device, lineColor, font, textColor);
}

void CurveDataManager::drawCurve(
    QPaintDevice* device, int channel, const QColor& lineColor, const QColor& fillColor, bool fill)
{
    if (CurveData* d = getCurveData(channel))
        d->drawCurve(device, lineColor, fillColor, fill);
}

void CurveDataManager::drawCenteredText(
    QPaintDevice* device, const QFont& font, const QColor& color, int x, int y, const QString& text)
{
    if (!device)
        return;
    QPainter painter(device);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font);
    painter.setPen(color);
    const QFontMetrics fm(font);
    // Centres the text on x and puts the baseline half an ascent below y. For example, text 40 px
    // wide at x = 100 starts at 80, and with an ascent of 12 the baseline sits at y + 6.
    painter.drawText(x - fm.horizontalAdvance(text) / 2, y + fm.ascent() / 2, text);
}

void CurveDataManager::setChannelLink(int channel, int group)
{
    CurveData* d = getCurveData(channel);
    if (!d)
        return;
    const int k = d->getLinkGroup();
    // The channel leaves its old group first. If only one member is left, for example {A, B} after
    // A leaves, B is unlinked too and the list is emptied.
    if (k != 0) {
        d->setLinkGroup(0);
        auto it = m_linkGroups.find(k);
        if (it != m_linkGroups.end()) {
            it->removeAll(d);
            if (it->size() == 1) {
                it->first()->setLinkGroup(0);
                it->clear();
            }
        }
    }
    // Only channel keys are group keys; anything else leaves the channel unlinked.
    if (group != 0 && m_curves.contains(group)) {
        // The new member takes the group key's points before it joins, so its curve matches the
        // group's.
        d->setLinkGroup(group);
        copyEQPoints(group, channel);
        m_linkGroups[group].append(d);
    }
}

// Copies points directly on the target's CurveData, so neither the freeze nor link copying
// applies. Points that the source lacks are skipped.
void CurveDataManager::copyEQPoints(int source, int target)
{
    CurveData* src = getCurveData(source);
    CurveData* dst = getCurveData(target);
    if (!src || !dst)
        return;
    // The band ids are 1 through count - 2, followed by the two pass ids. For example, 10 points
    // give ids 1..8 plus low-pass and high-pass.
    const int bands = src->getEQPointCount() - 2;
    QList<int> ids;
    for (int id = 1; id <= bands; ++id)
        ids << id;
    ids << kLowPassPointId << kHighPassPointId;
    for (int id : qAsConst(ids))
        if (const EQPointParam* p = src->getEQParam(id))
            dst->setEQParam(id, *p);
}

// Moves the channel's whole group under the channel's own key and tells every member of the new
// key.
void CurveDataManager::setLinkMaster(int channel)
{
    CurveData* d = getCurveData(channel);
    if (!d)
        return;
    const int k = d->getLinkGroup();
    // Does nothing when the channel already holds the key, or when its group key has no list.
    if (k == channel || !m_linkGroups.contains(k))
        return;
    // Members already under the channel's key stay, and the moved ones are appended after them.
    const QList<CurveData*> members = m_linkGroups.value(k);
    m_linkGroups[k].clear();
    QList<CurveData*>& own = m_linkGroups[channel];
    for (CurveData* m : members) {
        m->setLinkGroup(channel);
        own.append(m);
    }
}

// Removes the given curves from the group and unlinks them. The remaining members keep a group key
// that is one of their own channels.
void CurveDataManager::removeFromGroup(const QList<CurveData*>& channels, int group)
{
    auto it = m_linkGroups.find(group);
    if (it == m_linkGroups.end())
        return;
    for (CurveData* c : channels) {
        // Null entries and curves outside this group are skipped, so unlinkChannels can pass both
        // of its curves to each call.
        if (c && it->contains(c)) {
            it->removeAll(c);
            c->setLinkGroup(0);
        }
    }
    // With two or more left, the group is keyed by the first remaining member. For example, {3, 5,
    // 7} under key 3 losing 3 leaves {5, 7}, which move to key 5.
    const QList<CurveData*> rest = *it;
    if (rest.size() >= 2) {
        const int k = rest.first()->getChannel();
        if (k == group) {
            for (CurveData* r : rest)
                r->setLinkGroup(group);
            return;
        }
        it->clear();
        QList<CurveData*>& target = m_linkGroups[k];
        for (CurveData* r : rest) {
            r->setLinkGroup(k);
            target.append(r);
        }
        return;
    }
    // One member left is unlinked, and with one or none the list is emptied while its key stays.
    if (rest.size() == 1)
        rest.first()->setLinkGroup(0);
    it->clear();
}

void CurveDataManager::unlinkChannel(int channel)
{
    CurveData* d = getCurveData(channel);
    if (d && m_linkGroups.contains(d->getLinkGroup()))
        removeFromGroup({ d }, d->getLinkGroup());
}

void CurveDataManager::unlinkChannels(int channelA, int channelB)
{
    CurveData* a = getCurveData(channelA);
    CurveData* b = getCurveData(channelB);
    // Both curves go to each call, so a pair in different groups leaves both groups. The second
    // call only runs if b is still linked after the first.
    const QList<CurveData*> both { a, b };
    if (a && m_linkGroups.contains(a->getLinkGroup()))
        removeFromGroup(both, a->getLinkGroup());
    if (b && b->getLinkGroup() != 0 && m_linkGroups.contains(b->getLinkGroup()))
        removeFromGroup(both, b->getLinkGroup());
}

// Keys stay with empty lists, so they can be found again by findEmptyLinkGroup.
void CurveDataManager::clearLinks()
{
    for (auto it = m_linkGroups.begin(); it != m_linkGroups.end(); ++it) {
        for (CurveData* m : qAsConst(*it))
            m->setLinkGroup(0);
        it->clear();
    }
}

int CurveDataManager::getLinkGroup(int channel) const
{
    const CurveData* d = getCurveData(channel);
    // Returns -1 for an unknown channel and 0 for an unlinked one.
    return d ? d->getLinkGroup() : -1;
}

QList<int> CurveDataManager::getLinkChannels(int group) const
{
    QList<int> keys;
    // A group key without a list gives an empty result.
    for (const CurveData* m : m_linkGroups.value(group))
        keys << m->getChannel();
    return keys;
}

QList<int> CurveDataManager::getLinkedChannels(int channel) const
{
    const CurveData* d = getCurveData(channel);
    // An unlinked channel (group 0) has no linked channels.
    if (!d || d->getLinkGroup() == 0)
        return {};
    return getLinkChannels(d->getLinkGroup());
}

// QMap iterates keys in ascending order, so this returns the smallest key whose list is empty, or
// -1 when none is.
int CurveDataManager::findEmptyLinkGroup() const
{
    for (auto it = m_linkGroups.constBegin(); it != m_linkGroups.constEnd(); ++it)
        if (it->isEmpty())
            return it.key();
    return -1;
}
