/*
 * Builds the subwoofer output page on the shared OutputPage with channel 7 and the kIds register
 * ids. The page adds its own background, levels, delay, mute, limiter and the two filters from
 * buildFilters. set_Sub_Data decodes a device record and shows it with the page's slots
 * disconnected, so nothing is written back. get_Sub_Data builds a record from the controls,
 * copying the filter settings into both banks. Focus and enable handling extend the shared
 * behaviour for the filters' Q controls.
 */
#include "UI/WidgetSub.h"

#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetOnPainting.h"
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
const OutputPage::Ids kIds { { 400, 402, 0, 0 }, { 401, 403, 0, 0 }, 408, 409, 410, 411, { 398, 0 }, { 399, 0 },
    { 7, 0 } };

// Style for the class named cls, dimmed to alpha 100 while the control is disabled.
QString editStyle(const char* cls)
{
    return QStringLiteral("%1{color:#FFFFFF;background-color:transparent;border:none;}%1:disabled{color:rgba(255, "
                          "255, 255, 100);background-color:transparent;border:none;}")
        .arg(QLatin1String(cls));
}

} // namespace

WidgetSub::WidgetSub(QWidget* parent)
    : OutputPage(7, kIds, parent)
{
    m_crossoverHandles = { 2050, 2049 };
    m_focusBands = 3;
    m_bandClearMs = 0;
    m_bandSliderNormalStyle = true;
    m_setClearMs = 2;
    m_setFocusMs = 30;
    m_scaleCombos = false;

    // The order matters: the controls must exist before connectShared, the delay connection and
    // the low-pass priming use them.
    buildBackground();
    buildCurveWidgets(QStringLiteral("WidgetCurveConfig{border-image:url(:/res/img/T450_PC/Music_bak_img2.png);}"));
    buildControls();
    connectShared();
    connect(m_delaySliders[0], &Slider::evt_valueChanged, this, &WidgetSub::on_Sub_Delay);
    // The low-pass starts at the top of its range; nothing listens yet, so nothing is sent.
    on_Sub_LPF(300.0f);
    connectFilterSlots(true);
    finishConstruction();
    // Both Q edits and captions start disabled, like the Q sliders in buildFilters. showFilter or
    // a type change enables them for the user types.
    for (int f : { HighPass, LowPass }) {
        m_qEdits[size_t(f)]->setEnabled(false);
        m_qCaptions[size_t(f)]->setEnabled(false);
    }
}

void WidgetSub::buildBackground()
{
    addLabel(QString(), QRect(366, 0, 700, 325),
        QStringLiteral("Label{background:transparent;border-image:url(:/res/img/T450_PC/Center_back_img4.png);;}"));
    // The background has three stripe columns: 8 rows at x 374 and 601, 12 rows at x 828. Odd rows
    // are 222 px wide and even rows 221 px. Each frame's height is rows × 26, so 8 rows give 208
    // and 12 give 312.
    for (int x : { 374, 601, 828 }) {
        const int rows = x == 828 ? 12 : 8;
        for (int row = 0; row < rows; ++row) {
            // The first column's last two rows lie under the picture put over them.
            const bool second = (row % 2 == 1) || (x == 374 && row >= 6);
            addStripe(x, row, second ? 222 : 221, second);
        }
        addFrame(QRect(x, 8, 221, x == 828 ? 312 : 208));
    }
    // This picture covers the first column's rows 6 and 7: y 164 = 8 + 6 × 26 and height 52 = 2 ×
    // 26.
    addLabel(QString(), QRect(374, 164, 221, 52),
        QStringLiteral("Label{background:transparent;border-image:url(:/res/img/T450_PC/Cent_lab5.png);}"));
}

void WidgetSub::buildControls()
{
    const QString numStyle = editStyle("LineEditNum");
    const QString level = levelSliderStyle(134);
    const QString wide = levelSliderStyle(150);
    addLevel(Music, 200, level, numStyle, phaseOnStyle(true), phaseOffStyle());
    addLevel(Mic, 200, level, numStyle, phaseOnStyle(true), phaseOffStyle());

    const ValueAttributes delay = valueRecord(QStringLiteral("ms"), 50.0f, 0.0f, 0.0f, 0.1f, 1);
    m_delayCaption = addCaption(tr("延时 :"), QRect(383, 112, 126, 26));
    m_delaySliders[0] = addSlider(QRect(383, 140, 204, 22), wide, delay, false);
    m_delayEdits[0] = addValueEdit(QRect(509, 112, 78, 26), numStyle, &delay);
    // The mute switch uses id 399, the same mute id as in kIds.
    m_muteButtons[0] = addSwitch(tr("静音"), QRect(460, 180, 48, 20), muteOnStyle(), muteOffStyle(), 1, 0, 399);

    addLimiter(wide, indexSliderStyle(), numStyle);

    buildFilters(wide, numStyle);

    // Value edits join the focus group in this order: the two levels, the delay, the limiter start
    // and indexes, the two Qs, then the two filter positions.
    addValueEditToFocus(m_levelEdits[Music]);
    addValueEditToFocus(m_levelEdits[Mic]);
    addValueEditToFocus(m_delayEdits[0]);
    addValueEditToFocus(m_startEdit);
    for (LineEditNum* edit : m_indexEdits)
        addValueEditToFocus(edit);
    addValueEditToFocus(m_qEdits[HighPass]);
    addValueEditToFocus(m_qEdits[LowPass]);
    addValueEditToFocus(m_filterEdits[HighPass]);
    addValueEditToFocus(m_filterEdits[LowPass]);
}

void WidgetSub::setLanguage(int lang)
{
    // The curve configuration receives every language code, but only 0 and 1 relabel this page,
    // with 1 meaning Chinese.
    m_curveConfig->setLanguage(lang);
    if (lang != 1 && lang != 0)
        return;
    const bool zh = lang == 1;
    relabelShared(lang);
    m_delayCaption->setText(zh ? QStringLiteral("延时 :") : QStringLiteral("Delay :"));
    const QString type = zh ? QStringLiteral("滤波器斜率 :") : QStringLiteral("LPH :");
    m_filterCaptions[HighPass]->setText(zh ? QStringLiteral("高通 :") : QStringLiteral("HPF :"));
    m_typeCaptions[HighPass]->setText(type);
    m_filterCaptions[LowPass]->setText(zh ? QStringLiteral("低通 :") : QStringLiteral("LPF :"));
    m_typeCaptions[LowPass]->setText(type);
}

int WidgetSub::startLevelCode(float dBu) const
{
    return startCodeOfWhole(dBu);
}

void WidgetSub::on_Sub_Delay(float val)
{
    writeDelay(m_delayEdits[0], m_ids.output[0], m_ids.delay[0], val);
}

void WidgetSub::set_Sub_Data(const void* record)
{
    if (!record)
        return;
    const OutputRecord::Record r = OutputRecord::decode(static_cast<const uint8_t*>(record));
    RecordClamp clamp("subwoofer record");
    m_muteButtons[0]->setValue(r.mute[0] != 0 ? 1 : 0);
    qDebug() << "SingLPF_Q : " << r.sing.qIndex[LowPass];
    qDebug() << "Disco_LPF_Q : " << r.disco.qIndex[LowPass];
    qDebug() << "SingHPF_Q : " << r.sing.qIndex[HighPass];
    qDebug() << "Disco_HPF_Q : " << r.disco.qIndex[HighPass];
    // The window is told the record's delay before the controls show it.
    emit evt_Delay(m_ids.output[0], r.delay[0]);
    showDelay(0, r.delay[0], clamp);
    // Slots are disconnected while the record is shown so that showing it sends no values back.
    // Only the filter slots are reconnected here, before endSetData.
    connectPhaseSlots(false);
    connectIndexSlots(false);
    connectFilterSlots(false);
    resetPassDisplay();

    // The bank's filter words are high-pass position and type, then low-pass position and type,
    // which is the same layout get_Sub_Data writes.
    const OutputRecord::Half& bank = showSharedHalf(r, true, clamp);
    showFilter(HighPass, bank.filter[0], bank.filter[1], clamp);
    showFilter(LowPass, bank.filter[2], bank.filter[3], clamp);
    showBands(bank);
    showQ(HighPass, bank.qIndex[HighPass], clamp);
    showQ(LowPass, bank.qIndex[LowPass], clamp);
    connectFilterSlots(true);
    endSetData();
}

OutputRecord::Bytes WidgetSub::get_Sub_Data() const
{
    OutputRecord::Record r;
    fillRecordFromControls(r);
    // Sing and disco get the same filter positions, types and Q indexes from the controls; every
    // other field comes from fillRecordFromControls.
    for (OutputRecord::Half* bank : { &r.sing, &r.disco }) {
        bank->filter[0] = int16_t(filterPosition(m_filterEdits[HighPass]->getValue()));
        bank->filter[1] = int16_t(m_typeLists[HighPass]->getCurrentIndex());
        bank->filter[2] = int16_t(filterPosition(m_filterEdits[LowPass]->getValue()));
        bank->filter[3] = int16_t(m_typeLists[LowPass]->getCurrentIndex());
        bank->qIndex[HighPass] = int16_t(qIndexOf(m_qEdits[HighPass]->getValue()));
        bank->qIndex[LowPass] = int16_t(qIndexOf(m_qEdits[LowPass]->getValue()));
    }
    return OutputRecord::encode(r);
}

void WidgetSub::enablePageControls(bool enable)
{
    const QList<QWidget*> controls = { m_typeLists[HighPass], m_filterSliders[HighPass], m_filterSliders[LowPass],
        m_typeLists[LowPass], m_levelSliders[Music], m_levelSliders[Mic], m_levelCaptions[Music], m_levelCaptions[Mic],
        m_levelEdits[Music], m_levelEdits[Mic], m_phaseButtons.at(Music), m_phaseButtons.at(Mic),
        m_filterEdits[HighPass], m_filterEdits[LowPass], m_filterCaptions[HighPass], m_qCaptions[HighPass],
        m_qEdits[HighPass], m_filterCaptions[LowPass], m_qCaptions[LowPass], m_qEdits[LowPass],
        m_typeCaptions[HighPass], m_typeCaptions[LowPass], m_qSliders[HighPass], m_qSliders[LowPass] };
    for (QWidget* control : controls)
        control->setEnabled(enable);
    if (!enable)
        return;
    // After enabling, a filter whose type index is 0 to 2 (a fixed response) has its Q controls
    // disabled again.
    for (int f : { HighPass, LowPass })
        if (m_typeLists[size_t(f)]->getCurrentIndex() <= 2)
            setQControlsEnabled(f, false);
}

void WidgetSub::clearFocusFor(FocusReason reason)
{
    // A work-mode change also hides the curve's tip and clears every focus, while a bank switch
    // only clears this page's focus. Any other reason uses the shared handling.
    if (reason == FocusReason::WorkMode) {
        curve()->m_painting->on_Move_ShowInfoTips();
        on_ClearFocus();
        clearAllFocus();
    } else if (reason == FocusReason::BankSwitch) {
        on_ClearFocus();
    } else {
        OutputPageFace::clearFocusFor(reason);
    }
}

void WidgetSub::refreshView()
{
    on_ClearFocus();
    refreshPEQView();
}
