// What the curve canvas does when its handles are pressed and dragged, and how it
// follows the band and crossover editors.
#include "UI/Curve/WidgetOnPainting.h"

#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/Curve/InfoShowGroup.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Model/CurveSnap.h"
#include "UI/Widgets/Label.h"

#include <QDebug>

#include <cmath>

// Puts the information box on a band handle and shows it with its Q buttons hidden. Every shown
// path that moves the box to a band goes through here.
void WidgetOnPainting::selectInBox(PushButtonEQ* button)
{
    if (!m_infoShowGroup || !button)
        return;
    // What the box waited for is all set again here.
    m_heldInfo = nullptr;
    if (m_channel == 2)
        m_infoShowGroup->setChannel2PointId(button->getPointId());
    m_infoShowGroup->showButtonInfo(button, true);
    m_infoShowGroup->hideQButtons();
}

// The click is reported for every handle, crossover ones included; only band handles open the box.
void WidgetOnPainting::on_buttonClick()
{
    auto* h = qobject_cast<PushButtonEQ*>(sender());
    if (!h)
        return;
    emit evt_EQButtonClick(h->getPointId());
    if (h->isCrossover() || !m_infoShowGroup)
        return;
    selectInBox(h);
}

// Turns a handle's pixel position into frequency and gain and stores them. The point's other
// fields, such as Q and type, are kept. ensureLayout comes first because the shared curve data may
// be scaled for another canvas, and then the pixel conversion would use the wrong scale.
void WidgetOnPainting::on_buttonMoved(int x, int y)
{
    auto* h = qobject_cast<PushButtonEQ*>(sender());
    if (!h || !m_curveData)
        return;
    CurveDataManager* manager = CurveDataManager::getInstance();
    const EQPointParam* current = manager->getEQParam(h->getChannel(), h->getPointId());
    if (!current)
        return;
    ensureLayout();
    const float gain0 = m_curveData->yToGain(y);
    const float f0 = m_curveData->xToFreq(x);
    if (!std::isfinite(gain0) || !std::isfinite(f0))
        return; // outside the plot: nothing to store

    EQPointParam p = *current;
    // The dragged values pass through dragFrequency and dragGain before they are stored.
    p.freq = dragFrequency(f0);
    p.gain = dragGain(double(gain0));
    manager->setEQParam(h->getChannel(), h->getPointId(), p);
    emit evt_CurveChanged(h->getPointId());
    update();
    if (h->isCrossover())
        return;
    selectInBox(h);
}

// y is ignored: a crossover point is always stored with 0 gain. After each store, the pass-handle
// ranges of this canvas are refreshed.
void WidgetOnPainting::on_buttonPFMoved(int x, int)
{
    auto* h = qobject_cast<PushButtonEQ*>(sender());
    if (!h || !m_curveData)
        return;
    CurveDataManager* manager = CurveDataManager::getInstance();
    const int channel = h->getChannel();
    const int id = h->getPointId();
    const EQPointParam* current = manager->getEQParam(channel, id);
    if (!current)
        return;
    ensureLayout();
    const float f = m_curveData->xToFreq(x);
    if (!std::isfinite(f))
        return;

    EQPointParam p = *current;
    p.gain = 0.0f;
    p.freq = f;
    manager->setEQParam(channel, id, p);
    m_curveData->updatePassButtonRanges(ownButtons());

    // On the subwoofer the high-pass may not pass the low-pass.
    if (m_channel == 7) {
        const EQPointParam* lp = manager->getEQParam(channel, kLowPassPointId);
        const EQPointParam* hp = manager->getEQParam(channel, kHighPassPointId);
        if (lp && hp) {
            if (id == kHighPassPointId) {
                const float L = lp->freq;
                if (f + 1.0f > L || (hp->freq > 20000.0f && hp->freq + 6.0f > L)) {
                    EQPointParam moved = *hp;
                    moved.freq = L;
                    moved.gain = 0.0f;
                    manager->setEQParam(channel, id, moved);
                }
            } else if (id == kLowPassPointId) {
                const float H = hp->freq;
                if (H > f - 1.0f) {
                    EQPointParam moved = *lp;
                    moved.freq = H;
                    moved.gain = 0.0f;
                    manager->setEQParam(channel, id, moved);
                }
            }
        }
    }

    // Clamps the dragged handle's pixel span to the channel's frequency limits before the change
    // is announced.
    limitCrossoverRange(h);
    emit evt_CurvePFChanged(id);
    update();
}

// A channel with frequency type 0 keeps its current range. Low-pass: channel 3 spans 5990 to 20600
// Hz, channel 7 spans the high-pass frequency to 303 Hz, and other channels span 0 to 20600 Hz.
// High-pass starts at 19.6 Hz; its top is 1000 on channel 3, 303 on channels 1, 2, 5 and 6, the
// lower of the low-pass frequency and 303 on channel 7, and 0 elsewhere.
void WidgetOnPainting::limitCrossoverRange(PushButtonEQ* h)
{
    // Channels outside the strip's 1..16 read the start type (checked accessor).
    if (channelFreqType(h->getChannel()) == 0) {
        qDebug() << "WidgetOnPainting->setMovingRange aaa";
        return;
    }
    CurveDataManager* manager = CurveDataManager::getInstance();
    const EQPointParam* lp = manager->getEQParam(h->getChannel(), kLowPassPointId);
    const EQPointParam* hp = manager->getEQParam(h->getChannel(), kHighPassPointId);
    // A missing point falls back to the range ends, 20600 Hz and 19.6 Hz.
    const float lowPassFreq = lp ? lp->freq : 20600.0f;
    const float highPassFreq = hp ? hp->freq : 19.6f;

    float fmin = 0.0f;
    float fmax = 20600.0f;
    if (h->getPointId() == kLowPassPointId) {
        if (m_channel == 3) {
            fmin = 5990.0f;
        } else if (m_channel == 7) {
            fmin = highPassFreq;
            fmax = 303.0f;
        }
    } else {
        fmin = 19.6f;
        if (m_channel == 3)
            fmax = 1000.0f;
        else if (m_channel == 1 || m_channel == 2 || m_channel == 5 || m_channel == 6)
            fmax = 303.0f;
        else if (m_channel == 7)
            fmax = qMin(lowPassFreq, 303.0f);
        else
            fmax = 0.0f;
    }
    // Limits are left edges, so half the handle width comes off each end; the upper limit gets one
    // extra pixel.
    const int w = h->width();
    h->setMovingMinX(int(m_curveData->freqToX(fmin) - float(w / 2)));
    h->setMovingMaxX(int(m_curveData->freqToX(fmax) - float(w / 2) + 1.0f));
}

// The Q drag amount is only forwarded as the raw value; nothing is stored here.
void WidgetOnPainting::on_buttonMovedQ(int data)
{
    auto* h = qobject_cast<PushButtonEQ*>(sender());
    if (!h)
        return;
    qDebug() << "WidgetOnPainting::on_buttonMovedQ Num" << h->getPointId() << "data : " << data;
    emit evt_EQButtonQ_Move(h->getPointId(), data);
}

// The Q from the box goes straight into the model, with the point's other fields unchanged.
void WidgetOnPainting::on_QButtonMoved(PushButtonEQ* button, float Q)
{
    qDebug() << "on_QButtonMoved";
    if (!button)
        return;
    CurveDataManager* manager = CurveDataManager::getInstance();
    const EQPointParam* current = manager->getEQParam(button->getChannel(), button->getPointId());
    if (!current)
        return;
    EQPointParam p = *current;
    p.Q = Q;
    manager->setEQParam(button->getChannel(), button->getPointId(), p);
    emit evt_CurveChanged(button->getPointId());
    update();
}

void WidgetOnPainting::on_QButtonClick(EQPointInfo* point)
{
    if (point)
        emit evt_EQButtonClick(point->getId());
}

// 9999 hides the box. Otherwise the handle is placed first. A kept box is only refreshed, and only
// when the changed band is the kept one. A held box, or a kept box with no band, records the band
// as pending. With neither, the box moves now.
void WidgetOnPainting::on_ConfigChanged(int num)
{
    if (num == 9999) {
        hideInfoBox();
        return;
    }
    PushButtonEQ* h = m_buttons.value(num);
    if (!h)
        return;
    ensureLayout();
    placeButton(h);
    if (m_infoKeeps > 0 && m_keptInfo) {
        if (h == m_keptInfo)
            placeShownInfoBox();
    } else if ((m_infoHolds > 0 || m_infoKeeps > 0) && m_infoShowGroup) {
        m_heldInfo = h;
    } else {
        selectInBox(h);
    }
}

// The pending band is applied first, so a box shown later starts where every change would have put
// it.
void WidgetOnPainting::hideInfoBox()
{
    if (!m_infoShowGroup)
        return;
    if (m_heldInfo)
        selectInBox(m_heldInfo);
    m_infoShowGroup->hideAll();
}

void WidgetOnPainting::holdInfoBox()
{
    ++m_infoHolds;
}

// Releases without a matching hold are ignored, so the count never goes below zero. Only the
// outermost release moves the box.
void WidgetOnPainting::releaseInfoBox()
{
    if (m_infoHolds > 0 && --m_infoHolds == 0 && m_heldInfo)
        selectInBox(m_heldInfo);
}

// Only the first of nested keeps takes the box's current band; inner keeps share it.
void WidgetOnPainting::keepInfoBox()
{
    if (m_infoKeeps++ == 0)
        m_keptInfo = m_infoShowGroup ? m_infoShowGroup->selectedButton() : nullptr;
}

// The last release clears the kept band. A pending band is applied only if no hold remains;
// otherwise the last hold's release applies it.
void WidgetOnPainting::releaseKeptInfoBox()
{
    if (m_infoKeeps == 0 || --m_infoKeeps > 0)
        return;
    m_keptInfo = nullptr;
    if (m_infoHolds == 0 && m_heldInfo)
        selectInBox(m_heldInfo);
}

// Only a shown box is placed again; a hidden one waits for its next selection.
void WidgetOnPainting::placeShownInfoBox()
{
    if (!m_infoShowGroup || !m_infoShowGroup->label() || m_infoShowGroup->label()->isHidden())
        return;
    ensureLayout();
    m_infoShowGroup->updateLabel();
}

// The canvas is tracked through QPointer, so a canvas destroyed before the hold ends gets no
// release call.
InfoBoxHold::InfoBoxHold(WidgetOnPainting* canvas)
    : m_canvas(canvas)
{
    if (m_canvas)
        m_canvas->holdInfoBox();
}

InfoBoxHold::~InfoBoxHold()
{
    if (m_canvas)
        m_canvas->releaseInfoBox();
}

// Ranges are refreshed before the handle is placed, so it moves within its new limits.
void WidgetOnPainting::on_ConfigPFChanged(int num)
{
    PushButtonEQ* h = m_buttons.value(num);
    if (!h || !m_curveData)
        return;
    ensureLayout();
    m_curveData->updatePassButtonRanges(ownButtons());
    placeButton(h);
    if (num == kHighPassPointId && channelFreqType(h->getChannel()) == 0)
        qDebug() << "WidgetOnPainting->setMovingRange111";
}

// A crossover handle lights up but hides the box; a band handle also takes the box.
void WidgetOnPainting::on_ConfigLightChanged(int num, bool flag)
{
    PushButtonEQ* h = m_buttons.value(num);
    if (!h)
        return;
    h->setHighlighted(flag);
    if (h->isCrossover()) {
        hideInfoBox();
        return;
    }
    selectInBox(h);
}

// Always shows the box for band 1.
void WidgetOnPainting::on_Move_ShowInfoTips()
{
    PushButtonEQ* h = m_buttons.value(1);
    if (!h || !m_infoShowGroup)
        return;
    selectInBox(h);
}
