/*
 * Builds the surround output page on top of OutputPage. The constructor passes channel 5 and the
 * kIds table to the base, draws the background, and adds four source levels, the limiter, a
 * high-pass slider with its frequency readout, two delay rows and two mute switches. It then wires
 * this page's own sliders to its slots. Slider moves become device writes through writeDelay and
 * sendBanked. set_Surround_Data decodes a stored record into the controls, and get_Surround_Data
 * encodes the controls back, using the base's shared helpers for the common fields and adding the
 * high-pass and delays itself.
 */
#include "UI/WidgetSurround.h"

#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/RecordClamp.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditHlFreq.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/ValueAttributes.h"

using namespace OutputRules;

namespace {

// Sing ids: levels, phases, limiter start, attack, release, ratio, delays, mutes; output numbers.
const OutputPage::Ids kIds { { 512, 514, 516, 518 }, { 513, 515, 517, 519 }, 520, 521, 522, 523, { 508, 509 },
    { 510, 511 }, { 8, 16 } };

// Parameter id for the high-pass position, sent by on_Surround_HPF. kIds does not carry it, so it
// is kept apart from that table.
constexpr int HighPassId = 525;

// Returns a style sheet for the named widget class: white Arial text on a transparent, borderless
// box, dimmed to alpha 100 when disabled. %1 is filled in both rules, so editStyle("LineEditNum")
// styles both LineEditNum and LineEditNum:disabled.
QString editStyle(const char* cls)
{
    return QStringLiteral("%1{font-family:Arial;color:#FFFFFF;;background-color:transparent;border:none;}"
                          "%1:disabled{color:rgba(255, 255, 255, 100); background-color:transparent;border:none;}")
        .arg(QLatin1String(cls));
}

} // namespace

// Order matters here. The three connect calls dereference m_hpfSlider and m_delaySliders, which
// buildControls assigns, so they must come after it. finishConstruction runs last, once every
// control and connection exists.
WidgetSurround::WidgetSurround(QWidget* parent)
    : OutputPage(5, kIds, parent)
{
    buildBackground();
    buildCurveWidgets(QStringLiteral("WidgetCurveConfig{border-image:url(:/res/img/T450_PC/Music_bak_img2.png);}"));
    buildControls();
    connectShared();
    connect(m_hpfSlider, &Slider::evt_valueChanged, this, &WidgetSurround::on_Surround_HPF);
    connect(m_delaySliders[0], &Slider::evt_valueChanged, this, &WidgetSurround::on_SurLeft);
    connect(m_delaySliders[1], &Slider::evt_valueChanged, this, &WidgetSurround::on_SurRight);
    finishConstruction();
}

void WidgetSurround::buildBackground()
{
    addLabel(QString(), QRect(366, -2, 700, 326),
        QStringLiteral("Label{background:transparent;border-image:url(:/res/img/T450_PC/Center_back_img4.png);;}"));
    // Three stripe columns at x 374, 601 and 828, each eight rows tall. Odd rows take the second
    // look at width 222. In the third column rows 6 and 7 take it as well, so row 6 at x 828 is
    // also 222 wide, while row 6 in the other columns stays 221.
    for (int x : { 374, 601, 828 }) {
        for (int row = 0; row < 8; ++row) {
            const bool second = (row % 2 == 1) || (x == 828 && row >= 6);
            addStripe(x, row, second ? 222 : 221, second);
        }
        addFrame(QRect(x, 8, 221, 208));
    }
    // Added after the third column's frame, so it covers that frame's lower 52 pixels (y 164 to
    // 216). That is where the output captions and mute switches sit.
    addLabel(QString(), QRect(828, 164, 221, 52),
        QStringLiteral("Label{background:transparent;border-image:url(:/res/img/T450_PC/Cent_lab5.png);}"));
}

void WidgetSurround::buildControls()
{
    const QString numStyle = editStyle("LineEditNum");
    addLevel(Music, 100, levelSliderStyle(134), numStyle, phaseOnStyle(false), phaseOffStyle());
    addLevel(Mic, 100, levelSliderStyle(134), numStyle, phaseOnStyle(false), phaseOffStyle());
    addLevel(Echo, 100, levelSliderStyle(134), numStyle, phaseOnStyle(false), phaseOffStyle());
    addLevel(Reverb, 100, levelSliderStyle(134), numStyle, phaseOnStyle(false), phaseOffStyle());

    addLimiter(levelSliderStyle(150), indexSliderStyle(), numStyle);

    // One attribute set drives both the high-pass slider and its frequency edit, so their scales
    // match.
    const ValueAttributes hpf
        = valueRecord(QStringLiteral("Hz"), 143.0f, 0.0f, 0.0f, 1.0f, 1, QString(), QStringLiteral("OFF"));
    m_hpfCaption = addCaption(tr("高通 :"), QRect(837, 8, 126, 26));
    m_hpfSlider = addSlider(QRect(837, 36, 204, 22), levelSliderStyle(150), hpf, true);
    m_hpfEdit = new LineEditHLFreq(this);
    LineEditHLFreq::init(m_hpfEdit, 963, 8, 78, 26, editStyle("LineEditHLFreq"), hpf);
    // The high-pass edit takes no focus and lets mouse events pass through, so it acts only as a
    // readout that on_Surround_HPF writes into. It is still added to the focus list below.
    m_hpfEdit->setFocusPolicy(Qt::NoFocus);
    m_hpfEdit->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Both delay rows share one attribute set, so left and right have the same range and format.
    const ValueAttributes delay = valueRecord(QStringLiteral("ms"), 50.0f, 0.0f, 0.0f, 0.1f, 1);
    m_delayCaptions[0] = addCaption(tr("左通道延时 :"), QRect(837, 60, 126, 26));
    m_delaySliders[0] = addSlider(QRect(837, 88, 204, 22), levelSliderStyle(150), delay, false);
    m_delayEdits[0] = addValueEdit(QRect(963, 60, 78, 26), numStyle, &delay);
    m_delayCaptions[1] = addCaption(tr("右通道延时 :"), QRect(837, 112, 126, 26));
    m_delaySliders[1] = addSlider(QRect(837, 140, 204, 22), levelSliderStyle(150), delay, false);
    m_delayEdits[1] = addValueEdit(QRect(963, 112, 78, 26), numStyle, &delay);

    m_outputCaptions[0] = addCaption(tr("左通道 :"), QRect(830, 177, 140, 26));
    m_outputCaptions[1] = addCaption(tr("右通道 :"), QRect(941, 177, 140, 26));
    // The trailing 510 and 511 are the same numbers as the mute ids in kIds; index 0 is the left
    // output and index 1 the right.
    m_muteButtons[0] = addSwitch(tr("静音"), QRect(886, 180, 47, 20), muteOnStyle(), muteOffStyle(), 1, 0, 510);
    m_muteButtons[1] = addSwitch(tr("静音"), QRect(996, 180, 47, 20), muteOnStyle(), muteOffStyle(), 1, 0, 511);

    // Registers the value edits with the base's focus handling in the order listed: levels,
    // limiter start, limiter indexes, high-pass, then the left and right delays.
    for (LineEditNum* edit : m_levelEdits)
        addValueEditToFocus(edit);
    addValueEditToFocus(m_startEdit);
    for (LineEditNum* edit : m_indexEdits)
        addValueEditToFocus(edit);
    addValueEditToFocus(m_hpfEdit);
    addValueEditToFocus(m_delayEdits[0]);
    addValueEditToFocus(m_delayEdits[1]);
}

// Only 1 (Chinese captions) and 0 (English captions) relabel this page. Any other value leaves
// every caption as it was, but it is still passed to the curve widget.
void WidgetSurround::setLanguage(int lang)
{
    if (lang == 1 || lang == 0) {
        const bool zh = lang == 1;
        relabelShared(lang);
        m_outputCaptions[0]->setText(zh ? QStringLiteral("左通道 :") : QStringLiteral("L CH :"));
        m_outputCaptions[1]->setText(zh ? QStringLiteral("右通道 :") : QStringLiteral("R CH :"));
        m_delayCaptions[0]->setText(zh ? QStringLiteral("左通道延时 :") : QStringLiteral("L CH Delay :"));
        m_delayCaptions[1]->setText(zh ? QStringLiteral("右通道延时 :") : QStringLiteral("R CH Delay :"));
        m_hpfCaption->setText(zh ? QStringLiteral("高通 :") : QStringLiteral("HPF :"));
    }
    m_curveConfig->setLanguage(lang);
}

// Base hook that delegates to startCodeOfSum with the same dBu.
int WidgetSurround::startLevelCode(float dBu) const
{
    return startCodeOfSum(dBu);
}

void WidgetSurround::on_SurLeft(float ms)
{
    delayChanged(0, ms);
}

void WidgetSurround::on_SurRight(float ms)
{
    delayChanged(1, ms);
}

// output is 0 for left and 1 for right. It selects the delay edit and the matching entries of
// m_ids.output and m_ids.delay that are passed to writeDelay.
void WidgetSurround::delayChanged(int output, float ms)
{
    writeDelay(m_delayEdits[size_t(output)], m_ids.output[size_t(output)], m_ids.delay[size_t(output)], ms);
}

// Snaps the raw slider value to a filter position and shows that position in both the edit and the
// slider, so a drag always lands on a valid step. The edit's resulting value is sent under
// HighPassId. Its frequency, converted by crossoverHz, is passed to the crossover curve.
void WidgetSurround::on_Surround_HPF(float val)
{
    const int b = filterPosition(val);
    m_hpfEdit->on_updateUi(float(b));
    m_hpfSlider->on_updateUi(float(b));
    sendBanked(HighPassId, int(m_hpfEdit->getValue()));
    m_crossover->on_HzChanged_1(double(crossoverHz(m_hpfEdit->getFreq())));
}

// The base calls this when the curve is dragged. The position goes through on_Surround_HPF, so
// snapping, the device write and the display follow the same path as a slider move.
void WidgetSurround::filterFromCurve(bool highPass, int position)
{
    // This curve has no low-pass handle: every drag is the high-pass.
    Q_UNUSED(highPass)
    on_Surround_HPF(float(position));
}

// A null record is ignored. The two delays are emitted to listeners before they are shown. Phase
// and index slot connections are switched off (false) before the mutes and bands are set, and
// endSetData is called last.
void WidgetSurround::set_Surround_Data(const void* record)
{
    if (!record)
        return;
    const OutputRecord::Record r = OutputRecord::decode(static_cast<const uint8_t*>(record));
    // One clamp object is shared by every show call below.
    RecordClamp clamp("surround record");
    emit evt_Delay(m_ids.output[0], r.delay[0]);
    emit evt_Delay(m_ids.output[1], r.delay[1]);
    showDelay(0, r.delay[0], clamp);
    showDelay(1, r.delay[1], clamp);
    connectPhaseSlots(false);
    connectIndexSlots(false);
    m_muteButtons[0]->setValue(uint8_t(r.mute[0]));
    m_muteButtons[1]->setValue(uint8_t(r.mute[1]));
    resetPassDisplay();

    // showSharedHalf with false selects one half of the record, and only that half's filter[0]
    // feeds the high-pass display. get_Surround_Data writes the same value into both halves, so
    // either half gives the same result.
    const OutputRecord::Half& bank = showSharedHalf(r, false, clamp);
    showHighPassOn(m_hpfSlider, m_hpfEdit, bank.filter[0], clamp);
    showBands(bank);
    endSetData();
}

// Fills the shared fields from the controls. It then overwrites filter[0] of both the sing and
// disco halves with the high-pass edit's value, truncated to int and stored as int16_t.
OutputRecord::Bytes WidgetSurround::get_Surround_Data() const
{
    OutputRecord::Record r;
    fillRecordFromControls(r);
    r.sing.filter[0] = r.disco.filter[0] = int16_t(int(m_hpfEdit->getValue()));
    return OutputRecord::encode(r);
}

// Switches the sources through enableSources, plus this page's own high-pass slider, caption and
// edit. The delay and mute controls are not changed here.
void WidgetSurround::enablePageControls(bool enable)
{
    enableSources(enable);
    m_hpfSlider->setEnabled(enable);
    m_hpfCaption->setEnabled(enable);
    m_hpfEdit->setEnabled(enable);
}
