#pragma once

#include "UI/Kit/Widget.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPointer>

class CurveData;
class EQPointInfo;
class InfoShowGroup;
class PushButtonEQ;
class QTimer;

// Canvas of one channel's equaliser curve: grid and labels, the summed response, the
// responses of the other channels chosen for display, the PASS text, one draggable
// handle per EQ point and the point information box.
class WidgetOnPainting : public Widget
{
    Q_OBJECT
public:
    // The editors' changes repaint the curve at most once per frame, RepaintFrameMs after
    // the first: their requests to the unit leave before the repaint runs.
    static constexpr int RepaintFrameMs = 16;

    explicit WidgetOnPainting(int channel, QWidget* parent = nullptr);
    ~WidgetOnPainting() override;

    // Lays out plot area, ticks, grid, handle ranges and handle positions for the current size.
    void updateCoordinate();
    // Repaints the curve with the next frame.
    void scheduleRepaint();
    bool isRepaintScheduled() const;
    void setInputAndOutput(bool flag);
    void setFillColors(QColor fill, QColor second);
    void setGridColors(QColor first, QColor grid);
    void setPassShown(bool shown);
    bool isPassShown() const { return m_passShown; }
    void setBalance(bool locked);
    // Scale position of a frequency, rounded as the entry fields round it, and truncated.
    int freqToPositionRounded(float freq) const;
    int freqToPositionTruncated(float freq) const;

    int channel() const { return m_channel; }
    CurveData* curveData() const { return m_curveData; }
    PushButtonEQ* button(int pointId) const { return m_buttons.value(pointId); }
    const QMap<int, PushButtonEQ*>& buttons() const { return m_buttons; }
    InfoShowGroup* infoShowGroup() const { return m_infoShowGroup; }
    QColor fillColor() const { return m_fillColor; }
    QColor gridColor() const { return m_gridColor; }
    int layoutCount() const { return m_layoutCount; }

    // While held (InfoBoxHold), a band that changes only moves its handle; the
    // information box goes once, to the band the last change would have put it on, when
    // the last hold ends. Whatever else reaches the box meanwhile finds it as if it had
    // followed every change.
    void holdInfoBox();
    void releaseInfoBox();
    // While kept (the bands announced again after a resize), a band that changes only
    // moves its handle: the box stays on the band it was given, shown or hidden, and
    // follows that band's handle. A box given no band yet is held instead.
    void keepInfoBox();
    void releaseKeptInfoBox();

signals:
    void evt_EQButtonQ_Move(int num, int data);
    void evt_CurveChanged(int num);
    void evt_CurvePFChanged(int num);
    void evt_PEQPASSChanged(int value);
    void evt_EQButtonClick(int num);

public slots:
    void on_TimeOut();
    void on_buttonClick();
    void on_Move_ShowInfoTips();
    void on_buttonMoved(int x, int y);
    void on_QButtonMoved(PushButtonEQ* pEQPointInfo, float Q);
    void on_QButtonClick(EQPointInfo* pEQPointInfo);
    void on_buttonPFMoved(int x, int y);
    void on_buttonMovedQ(int data);
    void on_ConfigChanged(int num);
    void on_ConfigPFChanged(int num);
    void on_ConfigLightChanged(int num, bool flag);
    void on_PEQPASSChanged(int value);
    void on_hideShowInfoWidget();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void registerButton(PushButtonEQ* button, bool crossover);
    void placeButton(PushButtonEQ* button);
    void ensureLayout();
    void selectInBox(PushButtonEQ* button);
    // The box as if it had followed every band change so far, then hidden.
    void hideInfoBox();
    // A shown box placed again beside its band's handle, for the present size.
    void placeShownInfoBox();
    void limitCrossoverRange(PushButtonEQ* button);
    QList<PushButtonEQ*> ownButtons() const { return m_buttons.values(); }

    int m_channel = 0;
    QMap<int, PushButtonEQ*> m_buttons;
    InfoShowGroup* m_infoShowGroup = nullptr;
    QTimer* m_timer = nullptr;
    QTimer* m_repaintTimer = nullptr;
    bool m_passShown = false;
    bool m_firstPaintDone = false;
    CurveData* m_curveData = nullptr;
    int m_pointCount = 0;
    QColor m_fillColor;
    QColor m_gridColor;
    QColor m_secondFillColor;
    QColor m_firstGridColor;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
    int m_layoutCount = 0;
    int m_infoHolds = 0;
    int m_infoKeeps = 0;
    // The band the box waits to go to while held.
    QPointer<PushButtonEQ> m_heldInfo;
    // The band the box stays on while kept.
    QPointer<PushButtonEQ> m_keptInfo;
};

// Holds a canvas's information box while a record's bands load (see
// WidgetOnPainting::holdInfoBox).
class InfoBoxHold
{
public:
    explicit InfoBoxHold(WidgetOnPainting* canvas);
    ~InfoBoxHold();
    InfoBoxHold(const InfoBoxHold&) = delete;
    InfoBoxHold& operator=(const InfoBoxHold&) = delete;

private:
    QPointer<WidgetOnPainting> m_canvas;
};
