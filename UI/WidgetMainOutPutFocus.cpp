/*
 * Handles keyboard focus and the enabled state of the main output page. Most focus steps are
 * deferred with QTimer::singleShot on this object, so they run after the current handler returns.
 * The band edits and the displays lose selection and focus after 10 ms, and the left mute takes
 * focus after 100 ms, so it ends up holding focus. setAllEnable switches the level strips, the Q
 * buttons, each band's controls and the curve handles together.
 */
#include "UI/WidgetMainOutPut.h"

#include "UI/Curve/InfoShowGroup.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/PushButtonQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Kit/UserFocus.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/LineEditPEQFreq.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

#include <QPointer>
#include <QTimer>

// Keyboard focus, enabling and the window state of the page.

namespace {

// Null edits are skipped. The selection is dropped before focus, so no highlighted text is left
// behind.
void clearEdit(QLineEdit* edit)
{
    if (!edit)
        return;
    edit->deselect();
    edit->clearFocus();
}

} // namespace

void WidgetMainOutPut::clearBandEditsLater(int band)
{
    // The timer is bound to this page, so it does not run once the page is gone. The band item is
    // looked up when the timer fires, and a missing band is skipped then.
    QTimer::singleShot(10, this, [this, band] {
        if (WidgetCurveConfigItem* item = m_curveConfig->item(band)) {
            clearEdit(item->m_editGain);
            clearEdit(item->m_editFreq);
            clearEdit(item->m_editQ);
        }
    });
}

void WidgetMainOutPut::clearDisplaysLater()
{
    QTimer::singleShot(10, this, [this] {
        for (LineEditNum* display : displays())
            clearEdit(display);
    });
}

void WidgetMainOutPut::focusLeftMuteLater()
{
    // The 100 ms wait is longer than the 10 ms clears, so the left mute receives focus after them.
    QTimer::singleShot(100, this, [this] { UserFocus::giveByProgram(m_leftMute); });
}

void WidgetMainOutPut::on_ClearFocus()
{
    // Each band's peak button takes focus by program at once; its edits are cleared 10 ms later.
    for (int b = 1; b <= BandCount; ++b) {
        if (WidgetCurveConfigItem* item = m_curveConfig->item(b))
            UserFocus::giveByProgram(item->m_btnPeak);
        clearBandEditsLater(b);
    }
    clearDisplaysLater();
}

void WidgetMainOutPut::refreshPEQView()
{
    m_curve->m_painting->on_Move_ShowInfoTips();
    // The tips are drawn now, and focus is cleared 10 ms later; the left mute's 100 ms timer still
    // comes last.
    QTimer::singleShot(10, this, &WidgetMainOutPut::on_ClearFocus);
    focusLeftMuteLater();
}

void WidgetMainOutPut::clearAllFocus()
{
    // Every edit the page scaler knows loses focus, but among the containers only
    // WidgetCurveConfig instances do.
    for (QWidget* edit : m_scaler.group(PageScaler::Edits))
        edit->clearFocus();
    for (QWidget* widget : m_scaler.group(PageScaler::Containers))
        if (qobject_cast<WidgetCurveConfig*>(widget))
            widget->clearFocus();
}

void WidgetMainOutPut::on_click_Num_5()
{
    WidgetCurveConfigItem* item = m_curveConfig->item(5);
    if (!item)
        return;
    // The slider's sliderPressed signal is emitted as if band 5 had been pressed. The QPointer
    // makes the 2 s timer do nothing if the gain edit is deleted first.
    emit item->m_slider->sliderPressed();
    QPointer<LineEditNum> edit = item->m_editGain;
    QTimer::singleShot(2000, Qt::CoarseTimer, this, [edit] {
        if (edit)
            edit->clearFocus();
    });
}

void WidgetMainOutPut::setAllEnable(bool enabled)
{
    // The four level strips are switched, each with its slider, phase button, caption and display.
    for (int s = 0; s < 4; ++s) {
        m_levelSliders[size_t(s)]->setEnabled(enabled);
        m_phaseButtons.at(s)->setEnabled(enabled);
        m_levelCaptions[size_t(s)]->setEnabled(enabled);
        m_levelDisplays[size_t(s)]->setEnabled(enabled);
    }
    WidgetOnPainting* canvas = m_curve->m_painting;
    if (InfoShowGroup* box = canvas->infoShowGroup()) {
        if (box->leftQButton())
            box->leftQButton()->setEnabled(enabled);
        if (box->rightQButton())
            box->rightQButton()->setEnabled(enabled);
    }
    for (int b = 1; b <= BandCount; ++b) {
        WidgetCurveConfigItem* item = m_curveConfig->item(b);
        if (!item)
            continue;
        // The peak button takes focus by program before the band's controls are switched, and the
        // edits are cleared 10 ms later.
        UserFocus::giveByProgram(item->m_btnPeak);
        for (QWidget* w :
            std::initializer_list<QWidget*> { item->m_slider, item->m_editQ, item->m_editGain, item->m_editFreq,
                item->m_btnPeak, item->m_btnLowShelf, item->m_btnHighShelf, item->m_btnQDown, item->m_btnQUp })
            if (w)
                w->setEnabled(enabled);
        if (PushButtonEQ* handle = canvas->button(b))
            handle->setEnabled(enabled);
        clearBandEditsLater(b);
    }
    clearDisplaysLater();
}
