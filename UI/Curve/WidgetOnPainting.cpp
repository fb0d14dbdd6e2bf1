/*
 * Builds and paints one channel's curve canvas. The constructor takes the channel's CurveData from
 * the CurveDataManager singleton and has it make one handle per band plus the two crossover
 * handles. It wires their signals and hides the handles the channel does not use. updateCoordinate
 * lays the shared curve data out at this canvas's size and moves every handle to its stored
 * frequency and gain. paintEvent runs that layout again before drawing the grid, the curves and
 * the PASS text, because another canvas of the same channel may have laid the shared data out at
 * its own size.
 */
#include "UI/Curve/WidgetOnPainting.h"

#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/Curve/CurveLayout.h"
#include "UI/Curve/InfoShowGroup.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Kit/SheetPolish.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

// Bands hidden (from .. 31) and crossover handles hidden, by canvas channel key.
struct HiddenHandles
{
    // Every band from this number up to 31 loses its handle; zero skips the band loop entirely.
    int firstHiddenBand; // 0: none
    bool lowPass;
    bool highPass;
};

// A handle this canvas never shows is polished only if it is ever shown.
void hideHandle(PushButtonEQ* button)
{
    button->hide();
    SheetPolish::polishWhenShown(button);
}

// Channel 4, for example, gives {6, true, true}: bands 6 to 31 and both crossover handles are
// hidden. Any channel outside 1 to 7 keeps every handle.
HiddenHandles hiddenHandles(int channel)
{
    switch (channel) {
    case 1:
        return { 8, true, false };
    case 2:
        return { 16, true, false };
    case 3:
        return { 4, false, false };
    case 4:
        return { 6, true, true };
    case 5:
    case 6:
        return { 4, true, false };
    case 7:
        return { 4, false, false };
    default:
        return { 0, false, false };
    }
}

} // namespace

WidgetOnPainting::WidgetOnPainting(int channel, QWidget* parent)
    : Widget(parent)
    , m_channel(channel)
{
    resize(996, 173);
    resize(970, 273);
    // The channel may have no curve data; every later step checks m_curveData before using it.
    m_curveData = CurveDataManager::getInstance()->getCurveData(channel);
    // No handle exists yet, so this pass only sizes the plot; the later call places the handles
    // once they are registered.
    updateCoordinate();

    // The loop makes count minus 2 band handles numbered from 1, so a count of 33 gives bands 1 to
    // 31.
    m_pointCount = m_curveData ? m_curveData->getEQPointCount() : 0;
    if (m_curveData) {
        for (int i = 1; i <= m_pointCount - 2; ++i)
            registerButton(m_curveData->createEQButton(i, this), false);
        // Crossover handles are registered with crossover set, so their drags go to
        // on_buttonPFMoved instead of the band slots.
        registerButton(m_curveData->createEQButton(kHighPassPointId, this), true);
        registerButton(m_curveData->createEQButton(kLowPassPointId, this), true);

        // The box stays hidden until a band is chosen.
        m_infoShowGroup = m_curveData->createInfoShowGroup(this);
        connect(m_infoShowGroup, &InfoShowGroup::evt_QButtonMoved, this, &WidgetOnPainting::on_QButtonMoved);
        connect(m_infoShowGroup, &InfoShowGroup::evt_QButtonClick, this, &WidgetOnPainting::on_QButtonClick);
        m_infoShowGroup->hideAll();
    }
    updateCoordinate();

    const HiddenHandles hidden = hiddenHandles(channel);
    if (hidden.firstHiddenBand > 0)
        for (int i = hidden.firstHiddenBand; i <= 31; ++i)
            if (PushButtonEQ* b = m_buttons.value(i))
                hideHandle(b);
    if (hidden.lowPass)
        if (PushButtonEQ* b = m_buttons.value(kLowPassPointId))
            hideHandle(b);
    if (hidden.highPass)
        if (PushButtonEQ* b = m_buttons.value(kHighPassPointId))
            hideHandle(b);
    // On channel 2, selectInBox also tells the box the point id of each band it shows.
    if (channel == 2 && m_infoShowGroup)
        m_infoShowGroup->setUseChannel2(true);

    m_timer = new QTimer(this);
    m_timer->setInterval(400);
    connect(m_timer, &QTimer::timeout, this, &WidgetOnPainting::on_TimeOut);

    m_repaintTimer = new QTimer(this);
    m_repaintTimer->setSingleShot(true);
    m_repaintTimer->setInterval(RepaintFrameMs);
    // QOverload picks the no-argument update() from QWidget's overloads, so each timeout repaints
    // the whole canvas once.
    connect(m_repaintTimer, &QTimer::timeout, this, QOverload<>::of(&QWidget::update));
}

void WidgetOnPainting::scheduleRepaint()
{
    // Not restarted by later asks: a drag still shows at the frame rate.
    if (!m_repaintTimer->isActive())
        m_repaintTimer->start();
}

// Callers can tell from this whether a repaint is already pending.
bool WidgetOnPainting::isRepaintScheduled() const
{
    return m_repaintTimer->isActive();
}

WidgetOnPainting::~WidgetOnPainting()
{
    m_timer->stop();
}

// Null handles are skipped. Band handles get both move and Q signals; crossover handles get only
// the move signal.
void WidgetOnPainting::registerButton(PushButtonEQ* button, bool crossover)
{
    if (!button)
        return;
    connect(button, &PushButtonEQ::evt_buttonClicked, this, &WidgetOnPainting::on_buttonClick);
    if (crossover) {
        connect(button, &PushButtonEQ::evt_buttonMoved, this, &WidgetOnPainting::on_buttonPFMoved);
    } else {
        connect(button, &PushButtonEQ::evt_buttonMoved, this, &WidgetOnPainting::on_buttonMoved);
        connect(button, &PushButtonEQ::evt_buttonQMoved, this, &WidgetOnPainting::on_buttonMovedQ);
    }
    // The map is keyed and ordered by point id. If an id is inserted twice, only the later handle
    // stays in the map, though both remain connected.
    m_buttons.insert(button->getPointId(), button);
}

void WidgetOnPainting::updateCoordinate()
{
    // The count goes up even when there is no curve data and nothing is laid out.
    ++m_layoutCount;
    if (!m_curveData)
        return;
    // A canvas built while the model is frozen keeps the layout an earlier canvas gave it.
    if (!CurveDataManager::getInstance()->isFrozen() || m_curveData->layoutWidth() <= 0)
        applyCurveLayout(m_curveData, width(), height());
    m_curveData->initGrid();
    // Each canvas gives its own handles their ranges: the curve data registers only the
    // handles of the canvas built last for the channel.
    m_curveData->updateButtonRanges(ownButtons());
    // Runs after the ranges are set, so each handle lands at its stored point for the current
    // scale.
    for (PushButtonEQ* b : qAsConst(m_buttons))
        placeButton(b);
}

// Centres the handle on its point. A 20 px wide handle at cx 100 moves to x 90. The halving is
// integer, so a 21 px handle also gets an offset of 10. Crossover handles sit on the 0 dB line
// whatever gain is stored.
void WidgetOnPainting::placeButton(PushButtonEQ* button)
{
    const EQPointParam* p = CurveDataManager::getInstance()->getEQParam(button->getChannel(), button->getPointId());
    if (!p || !m_curveData)
        return;
    const float cx = m_curveData->freqToX(p->freq);
    const float cy = m_curveData->gainToY(button->isCrossover() ? 0.0f : p->gain);
    button->move(int(cx - float(button->width() / 2)), int(cy - float(button->height() / 2)));
}

// Runs the full layout only when the shared data's size differs from this canvas's size.
void WidgetOnPainting::ensureLayout()
{
    // Another canvas of the same channel may have laid the curve data out at its size.
    if (m_curveData && (m_curveData->layoutWidth() != width() || m_curveData->layoutHeight() != height()))
        updateCoordinate();
}

void WidgetOnPainting::paintEvent(QPaintEvent*)
{
    // The first paint skips this call because the constructor has just laid out.
    if (m_firstPaintDone)
        updateCoordinate();
    else
        m_firstPaintDone = true;
    const int W = width();
    const int H = height();
    // m_lastWidth and m_lastHeight start at 0, so the first paint still lays out once here.
    if (W != m_lastWidth || H != m_lastHeight) {
        updateCoordinate();
        m_lastWidth = W;
        m_lastHeight = H;
    }

    CurveDataManager* manager = CurveDataManager::getInstance();
    // The label size follows the width: 996 px gives 12 points, and qMax keeps it at least 1 on
    // very narrow canvases.
    QFont font("Arial", qMax(1, W / 83));
    font.setWeight(QFont::Normal);
    // The canvas's own curve is drawn first, then each globally shown channel over it.
    manager->drawCoordinate(this, m_channel, m_gridColor, font, QColor(201, 201, 201));
    manager->drawCurve(this, m_channel, channelCurveColor(m_channel), m_fillColor, false);
    for (int c : qAsConst(g_shownCurveChannels))
        manager->drawCurve(this, c, channelCurveColor(c), m_fillColor, false);

    if (m_passShown) {
        // Language 1 uses the first text; any other value uses PASS.
        const QString text = g_language == 1 ? tr("直通") : tr("PASS");
        // The PASS font scales with width: 70 points at 996 px, 35 at 498.
        QFont passFont(QStringLiteral("宋体"), qMax(1, W * 70 / 996));
        passFont.setWeight(75);
        passFont.setLetterSpacing(QFont::AbsoluteSpacing, 10);
        // Centre of the plot area: halfway across the part right of the left margin, halfway down
        // between the top and bottom margins.
        const int x = int(W * (1.0 - kLeftMarginRatio) * 0.5 + W * kLeftMarginRatio);
        const int y = int(H * (1.0 - kBottomMarginRatio - kTopMarginRatio) * 0.5 + H * kTopMarginRatio);
        CurveDataManager::drawCenteredText(this, passFont, QColor(255, 0, 0), x, y, text);
    }
}

void WidgetOnPainting::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    // The relayout above moved a shown box to where it stood at the first size.
    placeShownInfoBox();
}

// A false flag shows every handle, including those the constructor hid for this channel. A true
// flag hides the 11th to 31st handles, counted in ascending point-id order.
void WidgetOnPainting::setInputAndOutput(bool flag)
{
    if (!flag) {
        for (PushButtonEQ* b : qAsConst(m_buttons))
            b->show();
        return;
    }
    int index = 0;
    for (PushButtonEQ* b : qAsConst(m_buttons)) {
        ++index;
        if (index >= 11 && index <= 31)
            b->hide();
    }
}

// The colours are not repainted here; the next paint uses them.
void WidgetOnPainting::setFillColors(QColor fill, QColor second)
{
    m_fillColor = fill;
    m_secondFillColor = second;
}

// Unlike the fill colours, a grid change repaints at once.
void WidgetOnPainting::setGridColors(QColor first, QColor grid)
{
    m_firstGridColor = first;
    m_gridColor = grid;
    update();
}

void WidgetOnPainting::setPassShown(bool shown)
{
    m_passShown = shown;
    update();
}

// Passes the lock to every handle this canvas owns and to its box.
void WidgetOnPainting::setBalance(bool locked)
{
    CurveData::setBandButtonsVertical(ownButtons(), locked);
    if (m_infoShowGroup)
        m_infoShowGroup->setLocked(locked);
}

// A non-finite or negative frequency counts as 0 Hz. Adding 0.4 before truncating sends 12.6 to 13
// but 12.5 to 12.
int WidgetOnPainting::freqToPositionRounded(float freq) const
{
    if (!std::isfinite(freq) || freq < 0.0f)
        freq = 0.0f;
    const float p = float(std::log10((freq + 0.1f) / 19.7f) / 0.008361944323999f);
    return int(p + 0.4f);
}

// int() drops the fraction toward zero, so 12.9 gives 12 and -0.5 gives 0.
int WidgetOnPainting::freqToPositionTruncated(float freq) const
{
    if (!std::isfinite(freq) || freq < 0.0f)
        freq = 0.0f;
    const float p = float(std::log10((freq + 0.1f) / 19.7f) / 0.008361944323999f);
    return int(p);
}

void WidgetOnPainting::on_TimeOut() { }

// Values other than 0 and 1 leave the PASS flag as it is but still repaint.
void WidgetOnPainting::on_PEQPASSChanged(int value)
{
    if (value == 1)
        m_passShown = true;
    else if (value == 0)
        m_passShown = false;
    update();
}

// Goes through hideInfoBox, so a pending band is applied before the box hides.
void WidgetOnPainting::on_hideShowInfoWidget()
{
    hideInfoBox();
}
