// Handles and information box of a curve.
#include "UI/Curve/CurveData.h"

#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/InfoShowGroup.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Kit/GlobalStyle.h"

namespace {

// Fixed sheets for createEQButton. Band and pass handles differ only in border image, and each
// sheet is given for both style arguments of init.
const char* const kBandStyle
    = "PushButtonEQ{font-size:18px;font-family:Arial;font-weight:400;color:rgba(255,255,255,1);"
      "border-image:url(:/res/img/T450_PC/11_b.png);}";
const char* const kPassStyle
    = "PushButtonEQ{font-size:18px;font-family:Arial;font-weight:400;color:rgba(255,255,255,1);"
      "border-image:url(:/res/img/T450_PC/10_10.png);}";

} // namespace

PushButtonEQ* CurveData::createEQButton(int id, QWidget* parent)
{
    EQPointInfo* point = getEQPoint(id);
    // An id with no point gets no handle and nullptr.
    if (!point)
        return nullptr;
    auto* button = new PushButtonEQ(id, m_channel, point, parent);
    // The low-pass handle is labelled L and is 40 × 16; the high-pass handle is H at 36 × 16. Band
    // handles show their id at 20 × 20.
    if (id == kLowPassPointId)
        PushButtonEQ::init(button, "L", 0, 0, 40, 16, kPassStyle, kPassStyle);
    else if (id == kHighPassPointId)
        PushButtonEQ::init(button, "H", 0, 0, 36, 16, kPassStyle, kPassStyle);
    else
        PushButtonEQ::init(button, QString::number(id), 0, 0, 20, 20, kBandStyle, kBandStyle);
    // A canvas built while the model is frozen keeps the live handle of an earlier one.
    if (!CurveDataManager::getInstance()->isFrozen() || !m_buttons.value(id))
        m_buttons.insert(id, button);
    return button;
}

void CurveData::createEQButtons(QWidget* parent)
{
    for (auto it = m_points.constBegin(); it != m_points.constEnd(); ++it) {
        // One 16-pixel handle per point, styled from the style map. Each is registered at once,
        // replacing any earlier handle for that id whether or not the model is frozen.
        auto* button = new PushButtonEQ(it.key(), m_channel, it.value(), parent);
        PushButtonEQ::init(button, QString::number(it.key()), 0, 0, 16, 16, g_styleSheetMap.value("WidgetTopButtonEQ"),
            g_styleSheetMap.value("WidgetTopButtonEQ_ON"));
        m_buttons.insert(it.key(), button);
    }
}

PushButtonEQ* CurveData::getEQButton(int id) const
{
    return m_buttons.value(id);
}

QList<PushButtonEQ*> CurveData::registeredButtons() const
{
    QList<PushButtonEQ*> list;
    // Handles destroyed since registering are skipped; the map yields them in ascending id order.
    for (const QPointer<PushButtonEQ>& b : m_buttons)
        if (b)
            list << b.data();
    return list;
}

void CurveData::setButtonRange(PushButtonEQ* button, bool withExtraPixel) const
{
    const int w = button->width();
    const int h = button->height();
    // Both x bounds subtract half the handle width so its centre lands on the frequency. Example:
    // a 20-pixel-wide handle is shifted 10 pixels left.
    const int minX = int(freqToX(19.7f) - float(w / 2));
    const int maxX = int(freqToX(20600.0f) - float(w / 2) + (withExtraPixel ? 1.0f : 0.0f));
    if (button->isCrossover()) {
        // Crossover handles are pinned to the 0 dB row and move only horizontally.
        const int y = int(gainToY(0.0f) - float(h / 2));
        button->setMovingRange(minX, maxX, y, y);
    } else {
        // Other handles' centres may travel the full plot height.
        button->setMovingRange(minX, maxX, m_top - h / 2, m_top + m_height - h / 2);
    }
}

void CurveData::updateButtonRanges()
{
    updateButtonRanges(registeredButtons());
}

void CurveData::updateButtonRanges(const QList<PushButtonEQ*>& buttons) const
{
    for (PushButtonEQ* b : buttons)
        if (b)
            setButtonRange(b, true);
}

void CurveData::updatePassButtonRanges()
{
    updatePassButtonRanges(registeredButtons());
}

void CurveData::updatePassButtonRanges(const QList<PushButtonEQ*>& buttons) const
{
    for (PushButtonEQ* b : buttons) {
        if (!b || !b->isCrossover())
            continue;
        // Only the low-pass handle gets the extra right pixel.
        setButtonRange(b, b->getPointId() == kLowPassPointId);
    }
}

void CurveData::setBandButtonsVertical(bool on)
{
    setBandButtonsVertical(registeredButtons(), on);
}

void CurveData::setBandButtonsVertical(const QList<PushButtonEQ*>& buttons, bool on)
{
    for (PushButtonEQ* b : buttons) {
        if (!b)
            continue;
        // The list is taken in ascending id order, so only handles before the first crossover
        // handle are changed.
        if (b->isCrossover())
            break;
        b->setFreqLocked(on);
    }
}

InfoShowGroup* CurveData::createInfoShowGroup(QWidget* canvas)
{
    // The box belongs to its canvas (its label and Q handles are the canvas's children).
    auto* box = new InfoShowGroup(canvas, canvas);
    // The caller gets the new box either way. It is registered only when the model is not frozen
    // or no live box is registered yet.
    if (!CurveDataManager::getInstance()->isFrozen() || !m_infoShowGroup)
        m_infoShowGroup = box;
    return box;
}

InfoShowGroup* CurveData::getInfoShowGroup() const
{
    return m_infoShowGroup;
}
