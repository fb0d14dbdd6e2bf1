/*
 * Builds the centre output page on top of OutputPage and wires its controls. The page is made of
 * background stripes and frames, four source level rows, a limiter, a high-pass slider with a
 * display-only frequency edit and a slope list, and one delay and mute strip. User changes go out
 * through writeDelay and sendBanked, and the crossover curve is updated to match. set_Center_Data
 * decodes a stored record into the controls, with the phase, index and slope slots disconnected
 * while the values are shown. get_Center_Data encodes the controls back and writes the same
 * high-pass and slope into both the sing and disco banks.
 */
#include "UI/WidgetCenter.h"

#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/RecordClamp.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditHlFreq.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/ValueAttributes.h"

#include <QDebug>

using namespace OutputRules;

namespace {

// Sing ids: levels, phases, limiter start, attack, release, ratio, delay, mute; output number.
const OutputPage::Ids kIds { { 290, 292, 294, 296 }, { 291, 293, 295, 297 }, 298, 299, 300, 301, { 288, 0 }, { 289, 0 },
    { 6, 0 } };

// Id passed to sendBanked for the rounded high-pass position; SlopeId below carries the slope code
// from chooseSlope.
constexpr int HighPassId = 303;
constexpr int SlopeId = 304;

// Puts the class name into both selectors, so editStyle("LineEditNum") gives a LineEditNum{...}
// rule and a LineEditNum:disabled{...} rule. Disabled text drops to alpha 100.
QString editStyle(const char* cls)
{
    return QStringLiteral("%1{color:rgba(255, 255, 255, 1);background-color:transparent;border:none;}%1:disabled{"
                          "font-family:Arial;color:rgba(255, 255, 255, 100);font-size:12px; "
                          "background-color:transparent;border:none;}")
        .arg(QLatin1String(cls));
}

// Delay and start-level sliders of this page.
QString fadingSliderStyle()
{
    return QStringLiteral(
        "Slider::groove{border-image:url(:/res/img/T450_PC/Music_HPF_slider1.png);}Slider::handle{\r\nwidth:150px;"
        "\r\nheight:150px;\r\nimage:url(:/res/img/T450_PC/261.png);}Slider::groove:disabled{ opacity: 0.4;"
        "image:url(:/res/img/T450_PC/Music_HPF_slider10.png);}Slider::handle:disabled{ opacity: 0.4;width:20px;"
        "height:20px;image:url(:/res/img/T450_PC/2610.png);}");
}

} // namespace

// The curve widgets are built before the controls, and the slots that use m_crossover are
// connected only after both exist. m_scaleCombos is set before finishConstruction so that call
// sees it.
WidgetCenter::WidgetCenter(QWidget* parent)
    : OutputPage(6, kIds, parent)
{
    buildBackground();
    buildCurveWidgets(QStringLiteral("WidgetCurveConfig{border-image:url(:/res/img/T450_PC/Music_bak_img2.png);}"));
    buildControls();
    connectShared();
    connect(m_delaySliders[0], &Slider::evt_valueChanged, this, &WidgetCenter::on_Center_Delay);
    connectSlopeList(true);
    connect(m_hpfSlider, &Slider::evt_valueChanged, this, &WidgetCenter::on_Center_HPF);
    m_scaleCombos = false;
    finishConstruction();
}

// Lays down three columns at x 374, 601 and 828, each with eight stripe rows and a frame from y 8
// to 216. The third column then gets two short frames, around the high-pass rows (y 8..60) and the
// mute switch (y 180).
void WidgetCenter::buildBackground()
{
    addLabel(QString(), QRect(366, -2, 700, 326),
        QStringLiteral("Label{background:transparent;border-image:url(:/res/img/T450_PC/Center_back_img4.png);;}"));
    // In the first two columns odd rows are 222 wide and flagged, so x=374, row=3 gives width 222
    // with the flag on. The third column is 221 wide throughout and flagged on every row except 0
    // and 4.
    for (int x : { 374, 601, 828 }) {
        for (int row = 0; row < 8; ++row) {
            if (x == 828)
                addStripe(x, row, 221, row != 0 && row != 4);
            else
                addStripe(x, row, row % 2 ? 222 : 221, row % 2 == 1);
        }
        addFrame(QRect(x, 8, 221, 208));
    }
    addFrame(QRect(828, 8, 221, 52));
    addFrame(QRect(828, 164, 221, 52));
}

void WidgetCenter::buildControls()
{
    const QString numStyle = editStyle("LineEditNum");
    const QString level = levelSliderStyle(134);
    const QString on = phaseOnStyle(true);
    const QString off = phaseOffStyle();
    addLevel(Music, 100, level, numStyle, on, off);
    addLevel(Mic, 100, level, numStyle, on, off);
    addLevel(Echo, 100, level, numStyle, on, off);
    addLevel(Reverb, 100, level, numStyle, on, off);

    addLimiter(fadingSliderStyle(), indexSliderStyle(), numStyle);

    const ValueAttributes hpf
        = valueRecord(QStringLiteral("Hz"), 143.0f, 0.0f, 0.0f, 1.0f, 1, QString(), QStringLiteral("OFF"));
    m_hpfCaption = addCaption(tr("高通 :"), QRect(837, 8, 126, 26));
    m_hpfSlider = addSlider(QRect(837, 36, 204, 22), levelSliderStyle(150), hpf, true);
    // The edit only displays values: it takes no focus and lets mouse events through, so the
    // high-pass is changed only by the slider or the curve.
    m_hpfEdit = new LineEditHLFreq(this);
    LineEditHLFreq::init(m_hpfEdit, 973, 8, 68, 26, editStyle("LineEditHLFreq"), hpf);
    m_hpfEdit->setFocusPolicy(Qt::NoFocus);
    m_hpfEdit->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_slopeCaption = addCaption(tr("滤波器斜率 :"), QRect(834, 73, 85, 26));
    m_slopeList = new Combobox(this);
    // List index 0 is 12dB/Oct and 1 is 24dB/Oct; get_Center_Data stores this index as filter[1].
    Combobox::init(m_slopeList, QString(), 920, 73, 110, 26, QString(), { tr(" 12dB/Oct"), tr(" 24dB/Oct") });

    const ValueAttributes delay = valueRecord(QStringLiteral("ms"), 50.0f, 0.0f, 0.0f, 0.1f, 1);
    m_delayCaption = addCaption(tr("延时 :"), QRect(834, 112, 126, 26));
    m_delaySliders[0] = addSlider(QRect(837, 140, 204, 22), fadingSliderStyle(), delay, false);
    m_delayEdits[0] = addValueEdit(QRect(961, 112, 78, 26), numStyle, &delay);
    // The switch writes 1 or 0 under id 289, the mute entry of kIds.
    m_muteButtons[0] = addSwitch(tr("静音"), QRect(914, 180, 48, 20), muteOnStyle(), muteOffStyle(), 1, 0, 289);

    // Edits join the focus order as levels, start level, limiter indexes, delay, then high-pass.
    for (LineEditNum* edit : m_levelEdits)
        addValueEditToFocus(edit);
    addValueEditToFocus(m_startEdit);
    for (LineEditNum* edit : m_indexEdits)
        addValueEditToFocus(edit);
    addValueEditToFocus(m_delayEdits[0]);
    addValueEditToFocus(m_hpfEdit);
}

// Lets set_Center_Data move the slope list without on_HPF_Slope_Changed redrawing the curve or
// sending a slope.
void WidgetCenter::connectSlopeList(bool on)
{
    if (on)
        connect(m_slopeList, &Combobox::evt_indexChanged, this, &WidgetCenter::on_HPF_Slope_Changed);
    else
        disconnect(m_slopeList, &Combobox::evt_indexChanged, this, &WidgetCenter::on_HPF_Slope_Changed);
}

// Only 1 (Chinese) and 0 (English) relabel the captions; any other value still reaches the curve
// config.
void WidgetCenter::setLanguage(int lang)
{
    if (lang == 1 || lang == 0) {
        const bool zh = lang == 1;
        relabelShared(lang);
        m_hpfCaption->setText(zh ? QStringLiteral("高通 :") : QStringLiteral("HPF :"));
        m_slopeCaption->setText(zh ? QStringLiteral("滤波器斜率 :") : QStringLiteral("LPH :"));
        m_delayCaption->setText(zh ? QStringLiteral("延时 :") : QStringLiteral("Delay :"));
    }
    m_curveConfig->setLanguage(lang);
}

int WidgetCenter::startLevelCode(float dBu) const
{
    return startCodeOfWhole(dBu);
}

void WidgetCenter::on_Center_Delay(float val)
{
    // With kIds this writes under output number 6 and delay id 288.
    writeDelay(m_delayEdits[0], m_ids.output[0], m_ids.delay[0], val);
}

void WidgetCenter::on_HPF_Slope_Changed(int num)
{
    // chooseSlope is given the previous type and code. Both are stored before the redraw and the
    // send, so hpfType() and hpfSlope() already return the new values.
    const SlopeChoice c = chooseSlope(num, m_hpfType, m_hpfSlope);
    m_hpfType = c.type;
    m_hpfSlope = c.code;
    m_crossover->on_highDBChanged(c.crossoverIndex, false);
    sendBanked(SlopeId, m_hpfSlope);
}

void WidgetCenter::on_Center_HPF(float val)
{
    // The slider value is snapped through filterPosition, and both controls are set to that
    // position before anything is sent.
    const int p = filterPosition(val);
    m_hpfEdit->on_updateUi(float(p));
    m_hpfSlider->on_updateUi(float(p));
    // Rounds by adding 0.4 and truncating: 12.6 is sent as 13, and 12.5 is sent as 12.
    sendBanked(HighPassId, int(m_hpfEdit->getValue() + 0.4f));
    m_crossover->on_HzChanged_1(double(crossoverHz(m_hpfEdit->getFreq())));
}

void WidgetCenter::filterFromCurve(bool highPass, int position)
{
    // This curve has no low-pass handle: every drag is the high-pass.
    Q_UNUSED(highPass)
    on_Center_HPF(float(position));
}

void WidgetCenter::set_Center_Data(const void* record)
{
    // A null record leaves every control as it was.
    if (!record)
        return;
    const OutputRecord::Record r = OutputRecord::decode(static_cast<const uint8_t*>(record));
    RecordClamp clamp("centre record");
    m_muteButtons[0]->setValue(r.mute[0] != 0 ? 1 : 0);
    emit evt_Delay(m_ids.output[0], r.delay[0]);
    showDelay(0, r.delay[0], clamp);
    connectPhaseSlots(false);
    connectIndexSlots(false);
    connectSlopeList(false);
    resetPassDisplay();

    const OutputRecord::Half& bank = showSharedHalf(r, true, clamp);
    const int hpf = bank.filter[0];
    // The slope index is clamped to the list's count, so it ends up as 0 or 1.
    const int slope = clamp.index("slope", bank.filter[1], m_slopeList->count());
    showHighPassOn(m_hpfSlider, m_hpfEdit, hpf, clamp);
    m_slopeList->updateCurrentIndex(slope);
    m_crossover->on_highDBChanged(slopeDrawIndex(slope), false);
    if (!g_isDiscoMode && hpf == 0)
        qDebug() << "valH " << 19.6;
    showBands(bank);
    // Reconnected only after the list and the curve both show the stored slope.
    connectSlopeList(true);
    endSetData();
}

OutputRecord::Bytes WidgetCenter::get_Center_Data() const
{
    OutputRecord::Record r;
    fillRecordFromControls(r);
    // Both banks get the same high-pass and slope, overwriting what fillRecordFromControls put
    // there. The high-pass uses the same +0.4 rounding as on_Center_HPF.
    for (OutputRecord::Half* bank : { &r.sing, &r.disco }) {
        bank->filter[0] = int16_t(int(m_hpfEdit->getValue() + 0.4f));
        bank->filter[1] = int16_t(m_slopeList->getCurrentIndex());
    }
    return OutputRecord::encode(r);
}

void WidgetCenter::enablePageControls(bool enable)
{
    // Delay and mute controls are not touched here.
    m_slopeList->setEnabled(enable);
    enableSources(enable);
    m_hpfSlider->setEnabled(enable);
    m_hpfCaption->setEnabled(enable);
    m_hpfEdit->setEnabled(enable);
    m_slopeCaption->setEnabled(enable);
}

void WidgetCenter::clearFocusFor(FocusReason reason)
{
    OutputPageFace::clearFocusFor(reason);
    if (reason == FocusReason::WorkMode)
        curve()->m_painting->on_Move_ShowInfoTips();
}
