#pragma once

#include "UI/Model/EQPointInfo.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <memory>

class CoordinatePointInfo;
class InfoShowGroup;
class PushButtonEQ;
class QColor;
class QFont;
class QPaintDevice;
class QPolygonF;
class QResizeEvent;
class QWidget;
struct TickRecord;

// Change record of the never-connected on_dataChanged slot.
struct CurveInfo
{
};

// The model behind one channel's equaliser curve: its EQ points, the plot area and axis
// ticks of the canvas that draws it, the display grid of every point, the handles by
// point id and the information box.
class CurveData : public QObject
{
    Q_OBJECT
public:
    explicit CurveData(int channel, QObject* parent = nullptr);
    ~CurveData() override;

    void setLinkGroup(int group) { m_linkGroup = group; }
    int getLinkGroup() const { return m_linkGroup; }
    int getChannel() const { return m_channel; }
    void setChannelType(int type) { m_channelType = type; }
    int getChannelType() const { return m_channelType; }

    // The point of this id, created with the kind when it does not exist yet. A point
    // exists once per id for the life of the curve; its kind never changes.
    EQPointInfo* addEQPoint(int id, int kind);
    EQPointInfo* getEQPoint(int id) const;
    EQPointParam* getEQParam(int id) const;
    int getEQPointCount() const { return m_points.size(); }
    QList<int> pointIds() const { return m_points.keys(); }
    void setEQParam(int id, EQPointParam param);
    void lockEQPoint(int id);
    void unlockEQPoint(int id);

    void setDrawArea(int top, int bottomMargin, int left, int rightMargin, int width, int height, int minFreq,
        int maxFreq, int minGain, int maxGain);
    void clearCoordinates();
    // Size of the canvas whose layout the plot area and ticks are.
    void setLayoutSize(int width, int height)
    {
        m_layoutWidth = width;
        m_layoutHeight = height;
    }
    int layoutWidth() const { return m_layoutWidth; }
    int layoutHeight() const { return m_layoutHeight; }
    void addCoordinate(const TickRecord& record);

    int top() const { return m_top; }
    int left() const { return m_left; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const QList<CoordinatePointInfo*>& freqTicks() const { return m_freqTicks; }
    const QList<CoordinatePointInfo*>& gainTicks() const { return m_gainTicks; }

    // Maps between canvas pixels and values; not a number outside the ticks.
    float offsetToFreq(int offset) const;
    float xToFreq(int x) const;
    float yToGain(int y) const;
    float freqToX(float freq) const;
    float gainToY(float gain) const;

    // Builds the 512-sample grid of points that have none, and moves every grid to the plot.
    void initGrid();
    // Summed response of all points at grid sample i (0 dB where not finite).
    float summedGain(int i) const;

    // The summed response as drawn: one point per grid sample, clamped to the gain range.
    QPolygonF curvePolygon() const;
    // The same, kept until a point's response or the plot area changes.
    const QPolygonF& cachedCurvePolygon() const;
    void drawCoordinate(QPaintDevice* device, const QColor& lineColor, const QFont& font, const QColor& textColor);
    void drawCurve(QPaintDevice* device, const QColor& lineColor, const QColor& fillColor, bool fill);

    // Handles and information box.
    PushButtonEQ* createEQButton(int id, QWidget* parent);
    void createEQButtons(QWidget* parent);
    PushButtonEQ* getEQButton(int id) const;
    // The handles registered by id (the last made for each id), ascending.
    QList<PushButtonEQ*> registeredButtons() const;
    // Moving ranges of the registered handles, or of the given ones (in ascending id order).
    void updateButtonRanges();
    void updateButtonRanges(const QList<PushButtonEQ*>& buttons) const;
    void updatePassButtonRanges();
    void updatePassButtonRanges(const QList<PushButtonEQ*>& buttons) const;
    // Locks the frequency of every band handle before the first crossover handle.
    void setBandButtonsVertical(bool on);
    static void setBandButtonsVertical(const QList<PushButtonEQ*>& buttons, bool on);
    InfoShowGroup* createInfoShowGroup(QWidget* canvas);
    InfoShowGroup* getInfoShowGroup() const;

    virtual void resizeEvent(QResizeEvent* event);

public slots:
    void on_dataChanged(int changeType, int changeNum, CurveInfo info);

private:
    void setButtonRange(PushButtonEQ* button, bool withExtraPixel) const;

    int m_linkGroup = 0;
    int m_channel = 0;
    int m_channelType = 5;
    int m_top = 0;
    int m_bottomMargin = 0;
    int m_left = 0;
    int m_rightMargin = 0;
    int m_width = 0;
    int m_height = 0;
    int m_minFreq = 0;
    int m_maxFreq = 0;
    int m_minGain = 0;
    int m_maxGain = 0;
    QMap<int, EQPointInfo*> m_points;
    QMap<int, QPointer<PushButtonEQ>> m_buttons;
    QList<CoordinatePointInfo*> m_freqTicks;
    QList<CoordinatePointInfo*> m_gainTicks;
    QPointer<InfoShowGroup> m_infoShowGroup;
    int m_layoutWidth = 0;
    int m_layoutHeight = 0;
    struct LineCache;
    mutable std::unique_ptr<LineCache> m_lineCache;
};
