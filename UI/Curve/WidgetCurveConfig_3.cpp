/*
 * Builds a fifteen-band panel the same way as the ten-band variant, through
 * CurveConfigVariant::build with fixed frequencies and x positions. Editor signals and data
 * requests are forwarded up through the panel. The captions take the global LabelText style.
 * Loading 14-byte records covers only the first ten bands, while 6-byte records cover all fifteen.
 * The reset button asks through a dialog object named LabelReset, and this panel has no resize
 * handling.
 */
#include "UI/Curve/WidgetCurveConfig_3.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QDebug>

namespace {
constexpr int kBands = 15;
constexpr int kRecordBands = 10;
// Band k takes its frequency and x position from index k-1; the x positions are 66 or 67 px apart.
const float kFreqs[kBands] = { 20, 63, 100, 125, 200, 400, 800, 1000, 2000, 4000, 6300, 8000, 10000, 12500, 16000 };
const int kXs[kBands] = { 38, 105, 171, 238, 304, 370, 437, 504, 570, 637, 703, 770, 836, 903, 969 };
} // namespace

WidgetCurveConfig_3::WidgetCurveConfig_3(int firstIndex, int channel, QWidget* parent)
    : Widget(parent)
    , m_firstIndex(firstIndex)
    , m_channel(channel)
{
    CurveConfigVariant::Layout layout;
    layout.bands = kBands;
    layout.freqs = kFreqs;
    layout.xs = kXs;
    // The caption style is taken from the shared global styles instead of a panel-specific sheet.
    layout.captionStyle = globalStyle(QStringLiteral("LabelText"));
    m_controls = CurveConfigVariant::build(this, firstIndex, channel, layout);
    for (WidgetCurveConfigItem* item : qAsConst(m_controls.items)) {
        connect(item, &WidgetCurveConfigItem::evt_drawOnPainting, this, &WidgetCurveConfig_3::evt_drawOnPainting);
        connect(item, &WidgetCurveConfigItem::evt_ConfigChanged, this, &WidgetCurveConfig_3::evt_ConfigChanged);
        connect(
            item, &WidgetCurveConfigItem::evt_ConfigLightChanged, this, &WidgetCurveConfig_3::evt_ConfigLightChanged);
        // Editor requests leave through this panel's handOver.
        connect(item, &Widget::evt_dataChanged, this, [this](RequestData* data) { handOver(data); });
    }
    connect(
        m_controls.passSwitch, &PushButtonSwitch::evt_valueChanged, this, &WidgetCurveConfig_3::on_valuePEQPASSChanged);
    connect(m_controls.resetButton, &QPushButton::clicked, this, &WidgetCurveConfig_3::on_valueReset);
}

WidgetCurveConfig_3::~WidgetCurveConfig_3()
{
    // Every connection from a child to this panel is cut before Qt deletes the children.
    for (QObject* child : children())
        disconnect(child, nullptr, this, nullptr);
}

void WidgetCurveConfig_3::retranslateUi()
{
    m_controls.passSwitch->setText(tr("直通"));
    m_controls.resetButton->setText(tr("重置"));
    m_controls.captions[0]->setText(tr("标号"));
    m_controls.captions[1]->setText(tr("Q值"));
    m_controls.captions[2]->setText(tr("增益\n(dB)"));
    m_controls.captions[3]->setText(tr("(Hz)\n频率"));
}

int WidgetCurveConfig_3::getEQPass() const
{
    return m_controls.passSwitch->getValue();
}

void WidgetCurveConfig_3::setFreqQDisabled(bool disabled)
{
    for (WidgetCurveConfigItem* item : qAsConst(m_controls.items))
        item->setFreqQDisabled(disabled);
}

void WidgetCurveConfig_3::announceBands()
{
    // Each band present is announced once, then a single redraw is requested.
    for (auto it = m_controls.items.cbegin(); it != m_controls.items.cend(); ++it)
        emit evt_ConfigChanged(it.key());
    emit evt_drawOnPainting();
}

void WidgetCurveConfig_3::syncWidgetData()
{
    // Bands 1 to 31 are probed and absent ones skipped; isSend is false, so nothing is sent.
    for (int n = 1; n <= 31; ++n) {
        if (WidgetCurveConfigItem* editor = item(n))
            editor->on_CurveChanged(false);
    }
    announceBands();
}

void WidgetCurveConfig_3::updateEQInfo2(const uchar* records)
{
    // The count passed is kRecordBands (10), not kBands, unlike the 6-byte load below.
    CurveConfigVariant::loadRecords14(m_channel, m_controls, records, kRecordBands);
    announceBands();
}

void WidgetCurveConfig_3::updateEQInfo1(const uchar* records)
{
    CurveConfigVariant::loadRecords6(m_channel, m_controls, records, kBands);
    announceBands();
}

void WidgetCurveConfig_3::on_CurveChanged(int num)
{
    // The curve-drag path passes true, so an armed editor sends its gain and frequency.
    if (WidgetCurveConfigItem* editor = item(num))
        editor->on_CurveChanged(true);
}

void WidgetCurveConfig_3::on_EQButtonClick(int num)
{
    if (WidgetCurveConfigItem* editor = item(num))
        editor->on_itemEQButtonActivate();
}

void WidgetCurveConfig_3::on_valuePEQPASSChanged()
{
    const int v = m_controls.passSwitch->getValue();
    qDebug() << "on_valuePEQPASSChanged" << v;
    // The pass write is addressed through m_firstIndex, and the new value is then announced.
    handOver(CurveConfigVariant::passWrite(m_firstIndex, v));
    emit evt_PEQPASSChanged(v);
}

void WidgetCurveConfig_3::on_valueReset()
{
    CurveConfigVariant::askReset(this, QStringLiteral("LabelReset"));
}
