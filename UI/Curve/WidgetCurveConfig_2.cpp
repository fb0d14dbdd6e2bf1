/*
 * Builds an older panel of ten fixed bands using CurveConfigVariant::build, with its own
 * frequencies and x positions. Editor signals and data requests are forwarded up through this
 * panel. Band records or model points are loaded into the editors, and afterwards every band is
 * announced followed by one redraw. Proportional resizing works from a snapshot taken by Init_UI
 * and stays off until m_ready is true.
 */
#include "UI/Curve/WidgetCurveConfig_2.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QDebug>
#include <QResizeEvent>

namespace {
constexpr int kBands = 10;
// Band k takes its frequency and x position from index k-1, so both arrays need kBands entries.
const float kFreqs[kBands] = { 20, 25, 31.5f, 40, 50, 63, 80, 100, 125, 160 };
const int kXs[kBands] = { 38, 141, 244, 347, 450, 553, 656, 759, 862, 965 };
} // namespace

WidgetCurveConfig_2::WidgetCurveConfig_2(int firstIndex, int channel, QWidget* parent)
    : Widget(parent)
    , m_firstIndex(firstIndex)
    , m_channel(channel)
{
    CurveConfigVariant::Layout layout;
    layout.bands = kBands;
    layout.freqs = kFreqs;
    layout.xs = kXs;
    layout.captionStyle = CurveConfigVariant::xmlCaptionStyle();
    // The editors are keyed by band number, which is the key announceBands emits.
    m_controls = CurveConfigVariant::build(this, firstIndex, channel, layout);
    for (WidgetCurveConfigItem* item : qAsConst(m_controls.items)) {
        connect(item, &WidgetCurveConfigItem::evt_drawOnPainting, this, &WidgetCurveConfig_2::evt_drawOnPainting);
        connect(item, &WidgetCurveConfigItem::evt_ConfigChanged, this, &WidgetCurveConfig_2::evt_ConfigChanged);
        connect(
            item, &WidgetCurveConfigItem::evt_ConfigLightChanged, this, &WidgetCurveConfig_2::evt_ConfigLightChanged);
        // Editor requests leave through this panel's handOver.
        connect(item, &Widget::evt_dataChanged, this, [this](RequestData* data) { handOver(data); });
    }
    connect(
        m_controls.passSwitch, &PushButtonSwitch::evt_valueChanged, this, &WidgetCurveConfig_2::on_valuePEQPASSChanged);
    connect(m_controls.resetButton, &QPushButton::clicked, this, &WidgetCurveConfig_2::on_valueReset);
}

WidgetCurveConfig_2::~WidgetCurveConfig_2()
{
    // Every connection from a child to this panel is cut before Qt deletes the children.
    for (QObject* child : children())
        disconnect(child, nullptr, this, nullptr);
}

void WidgetCurveConfig_2::retranslateUi()
{
    m_controls.passSwitch->setText(tr("直通"));
    m_controls.resetButton->setText(tr("重置"));
    m_controls.captions[0]->setText(tr("标号"));
    m_controls.captions[1]->setText(tr("Q值"));
    m_controls.captions[2]->setText(tr("增益\n(dB)"));
    m_controls.captions[3]->setText(tr("(Hz)\n频率"));
}

int WidgetCurveConfig_2::getEQPass() const
{
    return m_controls.passSwitch->getValue();
}

void WidgetCurveConfig_2::setFreqQDisabled(bool disabled)
{
    for (WidgetCurveConfigItem* item : qAsConst(m_controls.items))
        item->setFreqQDisabled(disabled);
}

void WidgetCurveConfig_2::announceBands()
{
    // Each band present is announced once, then a single redraw is requested.
    for (auto it = m_controls.items.cbegin(); it != m_controls.items.cend(); ++it)
        emit evt_ConfigChanged(it.key());
    emit evt_drawOnPainting();
}

void WidgetCurveConfig_2::syncWidgetData()
{
    // Bands 1 to 31 are probed and absent ones skipped; isSend is false, so nothing is sent.
    for (int n = 1; n <= 31; ++n) {
        if (WidgetCurveConfigItem* editor = item(n))
            editor->on_CurveChanged(false);
    }
    announceBands();
}

void WidgetCurveConfig_2::updateEQInfo2(const uchar* records)
{
    // Fourteen-byte records are read for all ten bands.
    CurveConfigVariant::loadRecords14(m_channel, m_controls, records, kBands);
    announceBands();
}

void WidgetCurveConfig_2::updateEQInfo1(const uchar* records)
{
    CurveConfigVariant::loadRecords6(m_channel, m_controls, records, kBands);
    announceBands();
}

void WidgetCurveConfig_2::on_CurveChanged(int num)
{
    // The curve-drag path passes true, so an armed editor sends its gain and frequency.
    if (WidgetCurveConfigItem* editor = item(num))
        editor->on_CurveChanged(true);
}

void WidgetCurveConfig_2::on_EQButtonClick(int num)
{
    qDebug() << "on_EQButtonClick" << num;
    if (WidgetCurveConfigItem* editor = item(num))
        editor->on_itemEQButtonActivate();
}

void WidgetCurveConfig_2::on_valuePEQPASSChanged()
{
    const int v = m_controls.passSwitch->getValue();
    qDebug() << "on_valuePEQPASSChanged" << v;
    // The pass write is addressed through m_firstIndex.
    handOver(CurveConfigVariant::passWrite(m_firstIndex, v));
    emit evt_PEQPASSChanged(v);
}

void WidgetCurveConfig_2::on_valueReset()
{
    CurveConfigVariant::askReset(this, QStringLiteral("WidgetDlgResetLabel"));
}

void WidgetCurveConfig_2::Init_UI()
{
    m_scaled.clear();
    m_scaledRects.clear();
    // Only direct child widgets are recorded, together with their geometry, and the panel's own
    // rectangle serves as the reference.
    for (QObject* object : children()) {
        if (auto* child = qobject_cast<QWidget*>(object)) {
            m_scaled.append(child);
            m_scaledRects.append(child->geometry());
        }
    }
    m_referenceRect = geometry();
}

void WidgetCurveConfig_2::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    // Nothing is scaled until m_ready is set and the reference rectangle has an area.
    if (!m_ready || m_referenceRect.width() <= 0 || m_referenceRect.height() <= 0)
        return;
    // Each axis scales separately: from a 1000×200 reference to 1500×200, a child at x 38 moves to
    // 57 and y stays the same.
    const float sx = float(width()) / float(m_referenceRect.width());
    const float sy = float(height()) / float(m_referenceRect.height());
    for (int i = 0; i < m_scaled.size(); ++i) {
        const QRect& r = m_scaledRects.at(i);
        m_scaled.at(i)->setGeometry(
            int(float(r.x()) * sx), int(float(r.y()) * sy), int(float(r.width()) * sx), int(float(r.height()) * sy));
    }
}
