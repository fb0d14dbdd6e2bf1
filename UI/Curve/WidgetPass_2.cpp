/*
 * Crossover editor for one channel. The high-pass and the low-pass each have a family combo, a
 * slope combo with arrow buttons beside both combos, and a frequency slider group. The constructor
 * seeds the members and the shared curve model, then builds and wires the controls. setHighPoint
 * and setLowPoint copy the members into the CurveDataManager point, and writeHighPoint and
 * writeLowPoint also emit evt_drawOnPainting. writeHighPass and writeLowPass pack frequency, slope
 * and family into a write request, with the high-pass at m_paramBase and the low-pass at
 * m_paramBase + 1.
 */
#include "UI/Curve/WidgetPass_2.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/SheetPolish.h"
#include "UI/Model/CrossoverRules.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonChoose.h"
#include "UI/Widgets/ValueAttributes.h"
#include "UI/Widgets/WidgetSliderGroup.h"

using namespace CrossoverRules;

namespace {

// Slider record in Hz with 0.1 steps and one decimal. The bottom is OffHighPass, and the
// restricted span runs from OffHighPass to OffLowPass. The texts name the range ends: the
// high-pass passes OFF as its bottom text, the low-pass as its top text.
ValueAttributes frequencyRecord(float maximum, float defaultValue, const QString& maxText, const QString& minText)
{
    ValueAttributes a;
    a.unit = QStringLiteral("Hz");
    a.maximum = maximum;
    a.minimum = OffHighPass;
    a.defaultValue = defaultValue;
    a.step = 0.1f;
    a.decimals = 1;
    a.offset = 0.0f;
    a.factor = 1.0f;
    a.spareFlag = 1;
    a.maxText = maxText;
    a.minText = minText;
    a.restricted = 1;
    a.restrictedMax = OffLowPass;
    a.restrictedMin = OffHighPass;
    return a;
}

} // namespace

WidgetPass_2::WidgetPass_2(int paramBase, int channel, QWidget* parent)
    : Widget(parent)
    , m_channel(channel)
{
    // Every page and channel area keeps its crossover editor hidden: it is polished if
    // it is ever shown.
    SheetPolish::polishWhenShown(this);
    m_curveManager = CurveDataManager::getInstance();
    // The members start at the off ends, so the sliders and the model begin with both filters off.
    m_hpfFreq = OffHighPass;
    m_lpfFreq = OffLowPass;
    m_hpfQ = familyQ(0);
    m_hpfFamily = 0;
    emit evt_ConfigPFChanged(kHighPassPointId);
    m_lpfQ = familyQ(0);
    m_lpfFamily = 0;
    emit evt_ConfigPFChanged(kLowPassPointId);
    // These type values match the filterType values initModel stores, 4 for the high-pass and 3
    // for the low-pass.
    m_hpfType = 4.0f;
    m_hpfSlope = 3;
    m_lpfType = 3.0f;
    m_lpfSlope = 3;
    m_paramBase = paramBase;
    // Every request this panel sends uses this kind.
    m_requestKind = 13;
    initModel(channel);
    emit evt_drawOnPainting();

    buildControls();
    emit evt_drawOnPainting();
    resize(167, 404);
}

// Adds the two crossover points to the channel's curve and stores their starting type, Q,
// frequency and slope in the shared model, so the canvas can draw them before the panel sends
// anything.
void WidgetPass_2::initModel(int channel)
{
    CurveDataManager* manager = CurveDataManager::getInstance();
    CurveData* curve = manager->getCurveData(channel);
    // A panel built on its own (before the main window's areas) makes the model it needs.
    if (!curve)
        curve = manager->addCurveData(channel);
    curve->addEQPoint(kLowPassPointId, EQ_KIND_LOW_PASS);
    curve->addEQPoint(kHighPassPointId, EQ_KIND_HIGH_PASS);

    // The subwoofer's curve starts with its low-pass at 19.7 Hz; the panel's member keeps 20600.
    EQPointParam low;
    low.filterType = 3;
    low.Q = 0.64f;
    low.freq = channel == 7 ? 19.7f : OffLowPass;
    low.slope = 3;
    manager->setEQParam(channel, kLowPassPointId, low);
    EQPointParam high;
    high.filterType = 4;
    high.Q = 0.64f;
    high.freq = OffHighPass;
    high.slope = 3;
    manager->setEQParam(channel, kHighPassPointId, high);
}

WidgetPass_2::~WidgetPass_2()
{
    // Controls losing focus while they go must not reach a half-destroyed panel.
    for (QObject* child : children())
        disconnect(child, nullptr, this, nullptr);
}

// Places the labels, combos and sliders at fixed pixel positions inside the 167 by 404 panel.
void WidgetPass_2::buildControls()
{
    const QString labelStyle = globalStyle(QStringLiteral("WidgetPassLabelText"));
    const QString leftStyle = globalStyle(QStringLiteral("WidgetPassPushButtonL"));
    const QString rightStyle = globalStyle(QStringLiteral("WidgetPassPushButtonR"));
    const QStringList families = { tr("宁克"), tr("贝塞尔"), tr("巴特沃斯") };
    const QStringList slopes = slopeTexts();

    m_hpfFamilyCombo = new Combobox(this);
    m_lpfFamilyCombo = new Combobox(this);
    m_hpfSlopeCombo = new Combobox(this);
    m_lpfSlopeCombo = new Combobox(this);
    m_hpfGroup = new WidgetSliderGroup(this);
    m_lpfGroup = new WidgetSliderGroup(this);
    for (auto& arrow : m_arrows)
        arrow = new PushButtonSystem(this);
    m_hpfTypeLabel = new Label(this);
    m_lpfTypeLabel = new Label(this);
    m_hpfSlopeLabel = new Label(this);
    m_lpfSlopeLabel = new Label(this);
    m_hpfLabel = new Label(this);
    m_lpfLabel = new Label(this);

    Label::init(m_hpfLabel, tr("高通:"), 17, 5, 40, 14, labelStyle);
    Label::init(m_hpfTypeLabel, tr("类型:"), 119, 33, 28, 14, labelStyle);
    Label::init(m_hpfSlopeLabel, tr("斜率:"), 119, 138, 35, 14, labelStyle);
    Label::init(m_lpfLabel, tr("低通:"), 17, 210, 40, 14, labelStyle);
    Label::init(m_lpfTypeLabel, tr("类型:"), 119, 246, 28, 14, labelStyle);
    Label::init(m_lpfSlopeLabel, tr("斜率:"), 119, 352, 35, 14, labelStyle);

    struct Row
    {
        Combobox* combo;
        int y;
        const QStringList& items;
    };
    // Rows come in the order high-pass family, low-pass family, high-pass slope, low-pass slope.
    // Arrows 0 and 1 therefore flank the high-pass family and arrows 6 and 7 the low-pass slope,
    // and the on_leftClick_n and on_rightClick_n connections below follow that order.
    const Row rows[] = { { m_hpfFamilyCombo, 53, families }, { m_lpfFamilyCombo, 267, families },
        { m_hpfSlopeCombo, 158, slopes }, { m_lpfSlopeCombo, 372, slopes } };
    for (int r = 0; r < 4; ++r) {
        PushButtonSystem::init(m_arrows[2 * r], QString(), 17, rows[r].y, 20, 20, leftStyle);
        Combobox::init(rows[r].combo, QStringLiteral("WidgetPassCombox"), 39, rows[r].y, 90, 20,
            QStringLiteral("WidgetPassCombox"), rows[r].items);
        PushButtonSystem::init(m_arrows[2 * r + 1], QString(), 131, rows[r].y, 20, 20, rightStyle);
    }

    const QString sliderStyle = globalStyle(QStringLiteral("WidgetPassSlider"));
    const QString editStyle = globalStyle(QStringLiteral("WidgetPassLineEdit"));
    const QString activeStyle = globalStyle(QStringLiteral("WidgetPassSlider_ON"));
    // The high-pass top depends on the channel through highPassMaximum, and its default is off.
    // The low-pass tops out at, and defaults to, OffLowPass.
    WidgetSliderGroup::init(m_hpfGroup, tr("频率:"), 16, 86, 136, 45, sliderStyle, editStyle,
        frequencyRecord(highPassMaximum(m_channel), OffHighPass, tr(""), QStringLiteral("OFF")), activeStyle);
    WidgetSliderGroup::init(m_lpfGroup, tr("频率:"), 16, 300, 136, 45, sliderStyle, editStyle,
        frequencyRecord(OffLowPass, OffLowPass, QStringLiteral("OFF"), tr("")), activeStyle);

    connect(m_hpfGroup, &WidgetSliderGroup::evt_valueChanged, this, &WidgetPass_2::on_HzChanged_1);
    connect(m_lpfGroup, &WidgetSliderGroup::evt_valueChanged, this, &WidgetPass_2::on_HzChanged_2);
    connect(m_hpfGroup, &WidgetSliderGroup::evt_ConfigLightChanged, this, &WidgetPass_2::on_highConfigLightChanged);
    connect(m_lpfGroup, &WidgetSliderGroup::evt_ConfigLightChanged, this, &WidgetPass_2::on_lowConfigLightChanged);
    connect(m_arrows[0], &QPushButton::clicked, this, &WidgetPass_2::on_leftClick_1);
    connect(m_arrows[1], &QPushButton::clicked, this, &WidgetPass_2::on_rightClick_1);
    connect(m_arrows[2], &QPushButton::clicked, this, &WidgetPass_2::on_leftClick_2);
    connect(m_arrows[3], &QPushButton::clicked, this, &WidgetPass_2::on_rightClick_2);
    connect(m_arrows[4], &QPushButton::clicked, this, &WidgetPass_2::on_leftClick_3);
    connect(m_arrows[5], &QPushButton::clicked, this, &WidgetPass_2::on_rightClick_3);
    connect(m_arrows[6], &QPushButton::clicked, this, &WidgetPass_2::on_leftClick_4);
    connect(m_arrows[7], &QPushButton::clicked, this, &WidgetPass_2::on_rightClick_4);
    connect(m_hpfFamilyCombo, &Combobox::evt_indexChanged, this, qOverload<int>(&WidgetPass_2::on_currentIndex_2));
    connect(m_lpfFamilyCombo, &Combobox::evt_indexChanged, this, qOverload<int>(&WidgetPass_2::on_currentIndex_4));
    connect(m_hpfSlopeCombo, &Combobox::evt_indexChanged, this, qOverload<int>(&WidgetPass_2::on_highDBChanged));
    connect(m_lpfSlopeCombo, &Combobox::evt_indexChanged, this, qOverload<int>(&WidgetPass_2::on_lowDBChanged));
}

// Family texts are replaced by index 0 to 2, so both combos keep their current selection.
void WidgetPass_2::retranslateUi()
{
    m_hpfGroup->setText(tr("频率:"));
    m_lpfGroup->setText(tr("频率:"));
    m_hpfLabel->setText(tr("高通:"));
    m_lpfLabel->setText(tr("低通:"));
    m_hpfTypeLabel->setText(tr("类型:"));
    m_lpfTypeLabel->setText(tr("类型:"));
    m_hpfSlopeLabel->setText(tr("斜率:"));
    m_lpfSlopeLabel->setText(tr("斜率:"));
    const QString families[] = { tr("宁克"), tr("贝塞尔"), tr("巴特沃斯") };
    for (int i = 0; i < 3; ++i) {
        m_hpfFamilyCombo->setItemText(i, families[i]);
        m_lpfFamilyCombo->setItemText(i, families[i]);
    }
}

// Focus order: high-pass family, high-pass edit, low-pass family, low-pass edit.
QList<QWidget*> WidgetPass_2::getFocusWidgets() const
{
    return { m_hpfFamilyCombo, m_hpfGroup->edit(), m_lpfFamilyCombo, m_lpfGroup->edit() };
}

// Builds a fresh point from the members. The float type is truncated to int, so 4.0 gives 4.
// Fields not set here are left as a new EQPointParam holds them.
void WidgetPass_2::setHighPoint()
{
    EQPointParam p;
    p.filterType = int(m_hpfType);
    p.Q = m_hpfQ;
    p.freq = m_hpfFreq;
    p.family = m_hpfFamily;
    p.slope = m_hpfSlope;
    m_curveManager->setEQParam(m_channel, kHighPassPointId, p);
}

void WidgetPass_2::setLowPoint()
{
    EQPointParam p;
    p.filterType = int(m_lpfType);
    p.Q = m_lpfQ;
    p.freq = m_lpfFreq;
    p.family = m_lpfFamily;
    p.slope = m_lpfSlope;
    m_curveManager->setEQParam(m_channel, kLowPassPointId, p);
}

void WidgetPass_2::writeHighPoint()
{
    setHighPoint();
    emit evt_drawOnPainting();
}

void WidgetPass_2::writeLowPoint()
{
    setLowPoint();
    emit evt_drawOnPainting();
}

// Frequency goes in as a 32-bit float at offset 15, slope and family as single bytes at 19 and 20.
// The casts keep only the low 8 bits, so 300 would be sent as 44.
void WidgetPass_2::sendFilter(int id, float freq, int slope, int family)
{
    auto* data = new RequestData(m_requestKind, id, RequestData::Write);
    data->setF32(15, freq);
    data->setU8(19, uint8_t(slope));
    data->setU8(20, uint8_t(family));
    handOver(data);
}

// The high-pass always writes to the panel's base parameter id.
void WidgetPass_2::writeHighPass()
{
    sendFilter(m_paramBase, m_hpfFreq, m_hpfSlope, m_hpfFamily);
}

// The low-pass writes to the id just after the high-pass.
void WidgetPass_2::writeLowPass()
{
    sendFilter(m_paramBase + 1, m_lpfFreq, m_lpfSlope, m_lpfFamily);
}
