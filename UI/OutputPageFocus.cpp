/*
 * Focus clearing, enabling, scaling and the record face of the shared output page. Clearing moves
 * focus to each visible band's first type button. It then starts single-shot timers that later
 * deselect and unfocus the band's edits and the page's value edits. These timers run in this
 * page's context, so Qt drops them if the page is destroyed first. readRecord and applyRecord
 * accept a buffer only when it is large enough and the block is one of recordBlocks().
 */
#include "UI/OutputPage.h"

#include "UI/Curve/InfoShowGroup.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/PushButtonQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Kit/UserFocus.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/LineEditPEQFreq.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <cstring>

namespace {

void deselectAndUnfocus(QLineEdit* edit)
{
    if (!edit)
        return;
    edit->deselect();
    edit->clearFocus();
}

} // namespace

void OutputPage::clearAllFocus()
{
    for (QWidget* edit : m_scaler.group(PageScaler::Edits))
        edit->clearFocus();
    // Only containers whose class name is exactly WidgetCurveConfig lose focus, so a subclass is
    // skipped.
    for (QWidget* container : m_scaler.group(PageScaler::Containers))
        if (QLatin1String(container->metaObject()->className()) == QLatin1String("WidgetCurveConfig"))
            container->clearFocus();
}

void OutputPage::on_ClearFocus()
{
    // Visits bands 1 to m_focusBands, which is 5 unless a page changes it.
    for (int band = 1; band <= m_focusBands; ++band) {
        // A hidden band (one not built is hidden too) takes no focus.
        WidgetCurveConfigItem* item = m_curveConfig->builtItem(band);
        if (!item || item->isHidden())
            continue;
        if (!item->m_typeButtons.isEmpty())
            UserFocus::giveByProgram(item->m_typeButtons.first());
        clearBandEditsLater(band, m_bandClearMs, m_bandSliderNormalStyle);
    }
    clearValueEditsLater(m_bandClearMs);
}

void OutputPage::refreshPEQView()
{
    m_curve->m_painting->on_Move_ShowInfoTips();
    // With the default 10 ms band timing, clearing runs at about 10 ms and its edit timers at
    // about 20 ms. The mute button therefore gets focus at 100 ms, after all of them.
    QTimer::singleShot(10, this, &OutputPage::on_ClearFocus);
    QTimer::singleShot(100, this, &OutputPage::focusFirstMute);
}

void OutputPage::focusFirstMute()
{
    if (m_muteButtons[0])
        UserFocus::giveByProgram(m_muteButtons[0]);
}

void OutputPage::clearBandEditsLater(int band, int ms, bool normalSlider)
{
    // The QPointer lets the lambda return quietly if the band item is deleted before the timer
    // fires.
    QPointer<WidgetCurveConfigItem> item = m_curveConfig->builtItem(band);
    QTimer::singleShot(ms, this, [item, normalSlider] {
        if (!item)
            return;
        deselectAndUnfocus(item->m_editFreq);
        deselectAndUnfocus(item->m_editGain);
        deselectAndUnfocus(item->m_editQ);
        if (normalSlider)
            item->setSliderActive(false);
    });
}

void OutputPage::clearValueEditsLater(int ms)
{
    QTimer::singleShot(ms, this, [this] {
        for (QLineEdit* edit : qAsConst(m_valueEdits))
            deselectAndUnfocus(edit);
    });
}

void OutputPage::setAllEnable(bool enable)
{
    enablePageControls(enable);
    WidgetOnPainting* canvas = m_curve->m_painting;
    if (InfoShowGroup* info = canvas->infoShowGroup()) {
        if (info->leftQButton())
            info->leftQButton()->setEnabled(enable);
        if (info->rightQButton())
            info->rightQButton()->setEnabled(enable);
    }
    for (int point : qAsConst(m_crossoverHandles))
        if (PushButtonEQ* handle = canvas->button(point))
            handle->setEnabled(enable);
    // Bands are capped at 5 and at the editor's band count. With 3 bands, bands 4 and 5 are
    // skipped entirely, including their curve handles and edit clearing.
    for (int band = 1; band <= 5; ++band) {
        if (band > m_curveConfig->bandCount())
            continue;
        if (WidgetCurveConfigItem* item = m_curveConfig->builtItem(band)) {
            if (!item->m_typeButtons.isEmpty())
                UserFocus::giveByProgram(item->m_typeButtons.first());
            const QList<QWidget*> controls = { item->m_slider, item->m_editFreq, item->m_editGain, item->m_editQ,
                item->m_btnQDown, item->m_btnQUp, item->m_btnPeak, item->m_btnLowShelf, item->m_btnHighShelf };
            for (QWidget* control : controls)
                if (control)
                    control->setEnabled(enable);
        } else {
            // Not built, so hidden: the editor keeps the state for when it is built.
            m_curveConfig->setBandInputsEnabled(band, enable);
        }
        // The band's curve handle follows the enabling whether or not the band editor is built.
        if (PushButtonEQ* handle = canvas->button(band))
            handle->setEnabled(enable);
        // Enabling always clears after 10 ms and leaves the slider style alone, whatever timings
        // the page sets for on_ClearFocus.
        clearBandEditsLater(band, 10, false);
    }
    clearValueEditsLater(10);
}

void OutputPage::initResizeGroups()
{
    m_scaler.record(this);
}

void OutputPage::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    m_scaler.rescale(this, m_scaleCombos);
}

bool OutputPage::readRecord(int block, uint8_t* record, int size)
{
    // A null buffer, a buffer smaller than OutputRecord::Size or an unknown block returns false
    // and writes nothing.
    if (!record || size < OutputRecord::Size || !recordBlocks().contains(block))
        return false;
    const OutputRecord::Bytes bytes = pageRecord();
    std::memcpy(record, bytes.data(), bytes.size());
    return true;
}

bool OutputPage::applyRecord(int block, const uint8_t* record, int length)
{
    // A short record would be read past its end.
    if (!record || length < OutputRecord::Size || !recordBlocks().contains(block))
        return false;
    // The information box goes once, to band 1, where the record leaves it.
    const InfoBoxHold hold(m_curve->m_painting);
    showPageRecord(record);
    return true;
}
