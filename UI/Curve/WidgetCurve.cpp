/*
 * Builds a channel's curve area. The constructor sizes it, places the painting canvas at its
 * origin, forwards the canvas's signals outward and the area's notifications inward, and sets the
 * canvas's fill and grid colours. updateBackground decodes an image from a byte slot in the
 * program's data, scales it to the area and makes it the background brush.
 */
#include "UI/Curve/WidgetCurve.h"

#include "UI/Curve/WidgetOnPainting.h"

#include <QImage>
#include <QPalette>
#include <QPixmap>

#include <cstdint>

namespace {

// Image slot patched into the program file after the build: marker, byte length, data.
// Empty as delivered.
struct BackgroundImageSlot
{
    char marker[6];
    uint32_t length;
    unsigned char data[100000];
};

// Marked used and read through volatile, so the slot stays in the program and each read goes to
// memory; its length starts at 0.
__attribute__((used)) volatile BackgroundImageSlot g_curveBackgroundSlot
    = { { 'F', 'N', 'K', 'K', 'K', 'K' }, 0, { 0 } };

} // namespace

WidgetCurve::WidgetCurve(int channel, QWidget* parent)
    : Widget(parent)
    , m_channel(channel)
{
    resize(1070, 283);
    m_painting = new WidgetOnPainting(channel, this);
    m_painting->move(0, 0);

    connect(m_painting, &WidgetOnPainting::evt_CurveChanged, this, &WidgetCurve::evt_CurveChanged);
    connect(m_painting, &WidgetOnPainting::evt_EQButtonClick, this, &WidgetCurve::evt_EQButtonClick);
    connect(m_painting, &WidgetOnPainting::evt_EQButtonQ_Move, this, &WidgetCurve::evt_EQButtonQ_Move);
    connect(m_painting, &WidgetOnPainting::evt_CurvePFChanged, this, &WidgetCurve::evt_CurvePFChanged);
    connect(this, &WidgetCurve::evt_ConfigChanged, m_painting, &WidgetOnPainting::on_ConfigChanged);
    // The two flags pick one of four canvas calls: both true keeps the box, keepInfoBox alone
    // releases the kept box, reloading alone holds it, and neither releases it.
    connect(this, &WidgetCurve::evt_bandsReloading, m_painting, [this](bool reloading, bool keepInfoBox) {
        if (keepInfoBox && reloading)
            m_painting->keepInfoBox();
        else if (keepInfoBox)
            m_painting->releaseKeptInfoBox();
        else if (reloading)
            m_painting->holdInfoBox();
        else
            m_painting->releaseInfoBox();
    });
    connect(this, &WidgetCurve::evt_ConfigPFChanged, m_painting, &WidgetOnPainting::on_ConfigPFChanged);
    connect(this, &WidgetCurve::evt_PEQPASSChanged, m_painting, &WidgetOnPainting::on_PEQPASSChanged);
    connect(this, &WidgetCurve::evt_ConfigLightChanged, m_painting, &WidgetOnPainting::on_ConfigLightChanged);

    m_painting->setFillColors(QColor(0, 93, 134, 50), QColor(0, 93, 134, 153));
    m_painting->setGridColors(QColor(255, 255, 255), QColor(86, 37, 20));
    m_painting->update();
}

void WidgetCurve::on_drawOnPainting()
{
    m_painting->scheduleRepaint();
}

void WidgetCurve::setInputAndOutput(bool flag)
{
    m_painting->setInputAndOutput(flag);
}

void WidgetCurve::updateBackground()
{
    uint32_t length = g_curveBackgroundSlot.length;
    if (length > sizeof(g_curveBackgroundSlot.data))
        length = 0; // a length the slot cannot hold: no image
    const QByteArray bytes(
        reinterpret_cast<const char*>(const_cast<const unsigned char*>(g_curveBackgroundSlot.data)), int(length));
    // An empty or undecodable slot gives a null image: the palette stays as it was, but the area
    // is still repainted.
    const QImage image = QImage::fromData(bytes);
    if (!image.isNull()) {
        // Scaled to the size at this call, ignoring the aspect ratio; a later resize keeps this
        // picture until the next call.
        const QImage scaled = image.scaled(size(), Qt::IgnoreAspectRatio);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setBrush(QPalette::All, backgroundRole(), QBrush(QPixmap::fromImage(scaled)));
        setPalette(pal);
    }
    update();
}
