#pragma once

// Helpers shared by the curve widget tests.

#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Model/EQPointInfo.h"
#include "UI/Model/EQScales.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace curvetest {

inline EQPointParam param(int type, float freq, float gain, float q, int kind = 0)
{
    EQPointParam p;
    p.kind = kind;
    p.filterType = type;
    p.freq = freq;
    p.gain = gain;
    p.Q = q;
    return p;
}

// Channel c in the manager singleton as the panels build it (once; later calls keep it): 31 flat bands spread over
// the scale, the low-pass off at 20600 Hz and the high-pass off at 19.6 Hz.
inline CurveData* ensureChannel(int c)
{
    CurveDataManager* m = CurveDataManager::getInstance();
    if (CurveData* existing = m->getCurveData(c))
        return existing;
    CurveData* d = m->addCurveData(c);
    for (int id = 1; id <= 31; ++id)
        d->addEQPoint(id, EQ_KIND_BAND);
    d->addEQPoint(kLowPassPointId, EQ_KIND_LOW_PASS);
    d->addEQPoint(kHighPassPointId, EQ_KIND_HIGH_PASS);
    for (int id = 1; id <= 31; ++id)
        m->setEQParam(c, id, param(0, positionToFreq(12 * id), 0.0f, 1.0f));
    m->setEQParam(c, kLowPassPointId, param(3, 20600.0f, 0.0f, 0.707f, 1));
    m->setEQParam(c, kHighPassPointId, param(4, 19.6f, 0.0f, 0.707f, 2));
    return d;
}

inline void sendMouse(
    QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent ev(type, QPointF(w->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
}

inline void press(QWidget* w, const QPoint& global, Qt::MouseButton b = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseButtonPress, global, b, b);
}

inline void moveTo(QWidget* w, const QPoint& global, Qt::MouseButtons held = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseMove, global, Qt::NoButton, held);
}

inline void release(QWidget* w, const QPoint& global, Qt::MouseButton b = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseButtonRelease, global, b, Qt::NoButton);
}

// Drags a handle so that its top-left corner would go by (dx, dy).
inline void dragBy(QWidget* w, int dx, int dy, Qt::MouseButton b = Qt::LeftButton)
{
    const QPoint start = w->mapToGlobal(QPoint(3, 3));
    press(w, start, b);
    moveTo(w, start + QPoint(dx, dy), b);
    release(w, start + QPoint(dx, dy), b);
}

} // namespace curvetest
