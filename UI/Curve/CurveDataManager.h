#pragma once

#include "UI/Model/EQPointInfo.h"

#include <QList>
#include <QMap>
#include <QObject>

class CurveData;
class QColor;
class QFont;
class QPaintDevice;
class QString;

// Process-wide owner of every channel's curve data and of the channel link groups.
// Every point write goes through setEQParam, which copies it to the linked channels.
class CurveDataManager : public QObject
{
    Q_OBJECT
public:
    static CurveDataManager* getInstance();
    explicit CurveDataManager(QObject* parent = nullptr);
    ~CurveDataManager() override;

    void setCurrentChannel(int channel) { m_currentChannel = channel; }
    int getCurrentChannel() const { return m_currentChannel; }

    // The curve data of the key, created (with its own empty link group) on the first call.
    CurveData* addCurveData(int channel);
    CurveData* getCurveData(int channel) const;
    void setChannelType(int channel, int type);
    int getChannelType(int channel) const;
    // True when both channels are known and have the same type.
    bool isSameChannelType(int channel) const;

    void setEQParam(int channel, int pointId, EQPointParam param);
    // While frozen, point writes are ignored and canvases keep the layout, handles and
    // information box that an earlier canvas registered: editors built after start-up
    // take their values from the model instead of resetting it (see ModelFreeze).
    bool isFrozen() const { return m_frozen > 0; }
    class ModelFreeze
    {
    public:
        explicit ModelFreeze(CurveDataManager* manager);
        ~ModelFreeze();
        ModelFreeze(const ModelFreeze&) = delete;
        ModelFreeze& operator=(const ModelFreeze&) = delete;

    private:
        CurveDataManager* m_manager;
    };
    EQPointParam* getEQParam(int channel, int pointId) const;
    void lockEQPoint(int channel, int pointId);
    void unlockEQPoint(int channel, int pointId);

    void drawCoordinate(
        QPaintDevice* device, int channel, const QColor& lineColor, const QFont& font, const QColor& textColor);
    void drawCurve(QPaintDevice* device, int channel, const QColor& lineColor, const QColor& fillColor, bool fill);
    static void drawCenteredText(
        QPaintDevice* device, const QFont& font, const QColor& color, int x, int y, const QString& text);

    void setChannelLink(int channel, int group);
    void setLinkMaster(int channel);
    void unlinkChannel(int channel);
    void unlinkChannels(int channelA, int channelB);
    void clearLinks();
    int getLinkGroup(int channel) const;
    QList<int> getLinkChannels(int group) const;
    QList<int> getLinkedChannels(int channel) const;
    void copyEQPoints(int source, int target);
    int findEmptyLinkGroup() const;

private:
    void removeFromGroup(const QList<CurveData*>& channels, int group);

    QMap<int, QList<CurveData*>> m_linkGroups;
    QMap<int, CurveData*> m_curves;
    int m_currentChannel = 1;
    int m_frozen = 0;
};
