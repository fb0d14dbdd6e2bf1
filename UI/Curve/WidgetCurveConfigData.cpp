/*
 * Moves equaliser band data between unit records, page records, the shared curve model and the
 * panel's band editors. Each loader decodes one record per band and writes the point into
 * CurveDataManager through loadPoint, which keeps the band's current pass switch. The editor is
 * then made to show the point, either by a Load of the raw values or by reloadBand, which replays
 * the model point; an editor not yet built gets these as PendingBand operations and applies them
 * once item() builds it. After each band the loaders emit evt_ConfigChanged and evt_drawOnPainting
 * so the curve follows, and the static helpers work on the model alone, for channels without a
 * panel.
 */
#include "UI/Curve/WidgetCurveConfig.h"

#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Kit/HiddenFocus.h"
#include "UI/Kit/UserFocus.h"
#include "UI/Model/DR43EQInfo.h"
#include "UI/Model/EQBandRecords.h"
#include "UI/Model/EQScales.h"
#include "UI/Model/PEQBandRules.h"
#include "UI/Model/RecordClamp.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "VirtualDeviceModule/ModeFile.h"

#include <QDebug>

#include <limits>

using namespace PEQBandRules;

namespace {

} // namespace

// Writes one band's point into the shared model. The pass bit comes from the band's editor switch,
// or from its kept pass when the editor is unbuilt, or 0 when neither exists, so loading values
// never changes a band's pass state.
void WidgetCurveConfig::loadPoint(int band, int curveType, float Q, float gain, float hz)
{
    EQPointParam p;
    p.filterType = curveType;
    p.Q = Q;
    p.gain = gain;
    p.freq = hz;
    p.pass = bandPass(band) != 0 ? 1 : 0;
    CurveDataManager::getInstance()->setEQParam(m_channel, band, p);
}

void WidgetCurveConfig::updateModuleInfo(DR43EQInfo* info, bool pass)
{
    m_passSwitch->setValue(pass ? 1 : 0);
    emit evt_PEQPASSChanged(pass ? 1 : 0);
    emit evt_ConfigChanged(9999);
    // A null info loads no bands, but the pass switch and the two signals above still go out.
    const int bands = info ? loadBands(m_channel) : 0;
    // Words past their scales load as the scales' ends.
    RecordClamp clamp("equaliser bands");
    for (int n = 1; n <= bands; ++n) {
        // Band n is read from info->bands[n - 1].
        const DR43EQBand& rec = info->bands[n - 1];
        const int position
            = clamp("frequency position", int(rec.nEQFreq), std::numeric_limits<int16_t>::min(), kMaxFreqPosition);
        const int gain = clamp("gain code", int(rec.nEQGain), 0, 180);
        const int peak = clamp("peak Q", int(rec.nEQPEQ), 0, kQTableSize - 1);
        const int shelf = clamp("shelf Q", int(rec.nEQShelfQ), 0, kQTableSize - 1);
        const float hz = loadedFreq(position);
        const float db = loadedGain(gain);
        // An unknown type code loads as a peak with the peak Q of the record.
        if (!isKnownDeviceType(rec.nEQType))
            qDebug() << "WidgetCurveConfig::updateModuleInfo band" << n << "type" << rec.nEQType << "shown as peak";
        const int type = curveTypeOfDevice(rec.nEQType);
        // Peaks take the peak Q code and both shelf kinds the shelf code; both codes still go to
        // the editor below, so it remembers each.
        const float q = loadedQ(type == 0 ? peak : shelf);
        loadPoint(n, type, q, db, hz);
        // The raw values go as a Load op, applied now to a built editor or kept for an unbuilt
        // one.
        loadBandValues(n, hz, db, rec.nEQType, peak, shelf);
        emit evt_ConfigChanged(n);
        emit evt_drawOnPainting();
        // Only on channel 4 with m_clickNum5 set, the host is told once band 6 has loaded.
        if (m_channel == 4 && n == 6 && m_clickNum5)
            emit evt_click_Num_5();
    }
    emit evt_drawOnPainting();
}

void WidgetCurveConfig::updateEQInfo(const uchar* bands, bool pass)
{
    // A null bands pointer skips the loop, yet the pass switch below is still set. The count is
    // RecordBands whatever m_bandCount is, and every band is shown as a peak with Q 1.0.
    for (int n = 1; bands && n <= RecordBands; ++n) {
        // The view is given n records' length, so record n, at offset Size × (n − 1), is the last
        // one it holds.
        const ModeFile::Band rec
            = ModeFile::Band::decode(RecordView(bands, ModeFile::Band::Size * n), ModeFile::Band::Size * (n - 1));
        // Gain codes step by 0.2 dB around 120: code 120 gives 0.0 dB, code 132 gives (264 − 240)
        // / 10 = 2.4 dB.
        const float db = float(int(rec.gain) * 2 - 240) / 10.0f;
        loadPoint(n, 0, 1.0f, db, rec.frequency);
        reloadBand(n);
        emit evt_ConfigChanged(n);
        emit evt_drawOnPainting();
    }
    m_passSwitch->setValue(pass ? 1 : 0);
    // Reports the value the switch holds after setValue.
    emit evt_PEQPASSChanged(m_passSwitch->getValue());
    emit evt_ConfigChanged(9999);
}

void WidgetCurveConfig::initModel(int channel)
{
    // Channels outside 1 to 7 get no points.
    if (channel < 1 || channel > 7)
        return;
    CurveDataManager* manager = CurveDataManager::getInstance();
    CurveData* curve = manager->getCurveData(channel);
    // The channel's curve is created on first use.
    if (!curve)
        curve = manager->addCurveData(channel);
    // What a band editor's set-up writes, not passed.
    const float q = defaultBandQ();
    // All MaxBands points are added and set to a peak at the channel's default frequency, 0 dB,
    // not passed.
    for (int b = 1; b <= MaxBands; ++b) {
        curve->addEQPoint(b, EQ_KIND_BAND);
        manager->setEQParam(channel, b, setUpPoint(defaultFreq(channel, b), q, 0, 0));
    }
}

EQPointParam WidgetCurveConfig::setUpPoint(float hz, float q, int type, int pass)
{
    EQPointParam p;
    p.filterType = type;
    // Q is bounded to 0.4..128 before rounding: 200 becomes 128.0, 0.1 becomes 0.4.
    p.Q = oneDecimal(qBound(0.4f, q, 128.0f));
    p.gain = 0.0f;
    // The frequency goes to a position, is bounded to the scale and comes back, so the model holds
    // the value a frequency field would display.
    p.freq = displayFreq(float(qBound(0, freqToPosition(hz), kMaxFreqPosition)));
    p.pass = quint8(pass);
    return p;
}

void WidgetCurveConfig::updateEQInfo1Model(int channel, const uchar* bands, uint32_t passMask)
{
    // updateEQInfo1's writes for a channel whose panel is not built (its 31 bands): its
    // band editors' pass switches are the bits of passMask.
    CurveDataManager* manager = CurveDataManager::getInstance();
    for (int n = 1; bands && n <= MaxBands; ++n) {
        const ModeFile::Band rec
            = ModeFile::Band::decode(RecordView(bands, ModeFile::Band::Size * n), ModeFile::Band::Size * (n - 1));
        EQPointParam p;
        p.filterType = 0;
        // Same decoding as updateEQInfo1: q code 10 is Q 1.0, gain code 150 is (150 − 120) / 10 =
        // 3.0 dB.
        p.Q = float(rec.q) / 10.0f;
        p.gain = (float(rec.gain) - 120.0f) / 10.0f;
        p.freq = rec.frequency;
        // With passMask 0b101, bands 1 and 3 are passed and band 2 is not.
        p.pass = (passMask >> (n - 1)) & 1u;
        manager->setEQParam(channel, n, p);
    }
}

uint32_t WidgetCurveConfig::syncedPassMask(int channel, uint32_t passMask)
{
    // Only the band editors of channels 1 to 7 follow their points (see buildBand).
    if (channel < 1 || channel > 7)
        return passMask;
    const CurveDataManager* manager = CurveDataManager::getInstance();
    for (int n = 1; n <= MaxBands; ++n) {
        // Bands without a model point keep their bit. Example: mask 0b001 with band 1's point not
        // passed and band 2's passed gives 0b010.
        if (const EQPointParam* p = manager->getEQParam(channel, n)) {
            const uint32_t bit = 1u << (n - 1);
            passMask = p->pass != 0 ? (passMask | bit) : (passMask & ~bit);
        }
    }
    return passMask;
}

void WidgetCurveConfig::syncWidgetData()
{
    emit evt_bandsReloading(true, false);
    // Each band up to m_bandCount redisplays its model point (queued for unbuilt editors) before
    // its change is reported.
    for (int n = 1; n <= m_bandCount; ++n) {
        reloadBand(n);
        emit evt_ConfigChanged(n);
    }
    emit evt_bandsReloading(false, false);
    emit evt_drawOnPainting();
}

void WidgetCurveConfig::refreshBands()
{
    // Re-announces the bands without touching editors or model; the count comes from loadBands,
    // not m_bandCount.
    const int bands = loadBands(m_channel);
    emit evt_bandsReloading(true, true);
    for (int n = 1; n <= bands; ++n) {
        emit evt_ConfigChanged(n);
        emit evt_drawOnPainting();
        if (m_channel == 4 && n == 6 && m_clickNum5)
            emit evt_click_Num_5();
    }
    emit evt_bandsReloading(false, true);
}

void WidgetCurveConfig::on_CurveChanged(int num)
{
    // item builds the editor if needed, so a curve drag reaches a band not yet shown; numbers
    // outside 1..bandCount return here.
    WidgetCurveConfigItem* editor = item(num);
    if (!editor)
        return;
    // The editor's send flag is cleared before it takes the curve's values.
    editor->m_sendEnabled = false;
    editor->on_CurveChanged(true);
    // Remembers which editor the curve last moved.
    m_currentItem = editor;
    m_curveMoved = true;
}

void WidgetCurveConfig::on_EQButtonClick(int num)
{
    // Band numbers of 32 and above are ignored.
    if (num >= 32)
        return;
    // An editor not built is hidden: it would take no focus.
    WidgetCurveConfigItem* editor = builtItem(num);
    if (!editor)
        return;
    // Out of sight, the slider would hold the focus only until the window takes it back:
    // what stays is its leaving (its look and its handle's light off).
    if (HiddenFocus::wouldBounce(editor->m_slider))
        editor->on_itemSliderActivate1(false);
    else
        UserFocus::passOn(editor->m_slider);
}

void WidgetCurveConfig::on_EQButtonQMove(int num, int data)
{
    qDebug() << "on_EQButtonQMove" << num;
    qDebug() << "data : " << data;
    // Builds the editor if needed before handing it the Q move.
    if (WidgetCurveConfigItem* editor = item(num))
        editor->on_Q_channge(data);
}

// Members nothing in the program reaches.

DR43EQInfo* WidgetCurveConfig::getModuleInfo()
{
    // Only logs the values of built editors; the result is null.
    for (int n = 1; n <= RecordBands; ++n) {
        WidgetCurveConfigItem* editor = builtItem(n);
        if (!editor)
            continue;
        qDebug() << "num :" << n;
        qDebug() << "nEQFreq1 " << editor->getFreqIndex();
        qDebug() << "nEQGain1 " << codeToGain(editor->getGainCode());
        qDebug() << "nEQPEQ1 " << qFromIndex(editor->getPeakQIndex());
    }
    return nullptr;
}

void WidgetCurveConfig::updateModuleInfo1(DR43EQInfo* info, bool pass)
{
    m_passSwitch->setValue(pass ? 1 : 0);
    emit evt_PEQPASSChanged(pass ? 1 : 0);
    // Same order as updateModuleInfo: the pass switch first, then per band the model point and the
    // Load.
    const int bands = info ? loadBands(m_channel) : 0;
    for (int n = 1; n <= bands; ++n) {
        const DR43EQBand& rec = info->bands[n - 1];
        // The older form rounds as the frequency fields show a position.
        const float hz = displayFreq(float(rec.nEQFreq));
        const float db = loadedGain(rec.nEQGain);
        const int type = curveTypeOfDevice(rec.nEQType);
        const float q = loadedQ(type == 0 ? rec.nEQPEQ : rec.nEQShelfQ);
        loadPoint(n, type, q, db, hz);
        loadBandValues(n, hz, db, rec.nEQType, rec.nEQPEQ, rec.nEQShelfQ);
        emit evt_ConfigChanged(n);
    }
    emit evt_drawOnPainting();
}

void WidgetCurveConfig::updateEQInfo1(const uchar* bands, bool pass)
{
    // Reads up to m_bandCount records, each as a peak with its own Q; gain codes here step by 0.1
    // dB around 120.
    for (int n = 1; bands && n <= m_bandCount; ++n) {
        const ModeFile::Band rec
            = ModeFile::Band::decode(RecordView(bands, ModeFile::Band::Size * n), ModeFile::Band::Size * (n - 1));
        loadPoint(n, 0, float(rec.q) / 10.0f, (float(rec.gain) - 120.0f) / 10.0f, rec.frequency);
        reloadBand(n);
        emit evt_ConfigChanged(n);
        emit evt_drawOnPainting();
    }
    m_passSwitch->setValue(pass ? 1 : 0);
    emit evt_PEQPASSChanged(m_passSwitch->getValue());
}

void WidgetCurveConfig::updateEQInfo2(const uchar* bands, bool pass)
{
    for (int n = 1; bands && n <= m_bandCount; ++n) {
        // Float records are used as they are: no code conversion, type peak.
        const FloatBandRecord rec = FloatBandRecord::decode(bands + FloatBandRecord::Size * (n - 1));
        loadPoint(n, 0, rec.q, rec.gain, rec.frequency);
        reloadBand(n);
        emit evt_ConfigChanged(n);
        emit evt_drawOnPainting();
    }
    // Only the switch is set here; no evt_PEQPASSChanged follows.
    m_passSwitch->setValue(pass ? 1 : 0);
}

void WidgetCurveConfig::reloadBand(int band)
{
    if (WidgetCurveConfigItem* editor = builtItem(band)) {
        editor->on_CurveChanged(false);
        return;
    }
    const auto pending = m_pending.find(band);
    // Only the editors of channels 1 to 7 follow their points (see makeItem).
    if (pending == m_pending.end() || m_channel < 1 || m_channel > 7)
        return;
    const EQPointParam* p = CurveDataManager::getInstance()->getEQParam(m_channel, band);
    if (!p)
        return;
    // Queues a copy of the model point, so an editor built later shows the point as it stood at
    // this reload.
    PendingBand::Op op;
    op.kind = PendingBand::Show;
    op.point = *p;
    pending->add(op);
}

void WidgetCurveConfig::loadBandValues(int band, float hz, float gain, int deviceType, int peakQ, int shelfQ)
{
    PendingBand::Op op;
    op.kind = PendingBand::Load;
    op.hz = hz;
    op.gain = gain;
    op.deviceType = deviceType;
    op.peakQ = peakQ;
    op.shelfQ = shelfQ;
    toBand(band, op);
}

void WidgetCurveConfig::toBand(int band, PendingBand::Kind kind, int value)
{
    PendingBand::Op op;
    op.kind = kind;
    op.value = value;
    toBand(band, op);
}

void WidgetCurveConfig::toBand(int band, const PendingBand::Op& op)
{
    if (WidgetCurveConfigItem* editor = builtItem(band)) {
        PendingBand::apply(editor, op);
        return;
    }
    // A band with neither an editor nor a pending entry drops the op.
    const auto pending = m_pending.find(band);
    if (pending != m_pending.end())
        pending->add(op);
}

int WidgetCurveConfig::bandPass(int band) const
{
    if (const WidgetCurveConfigItem* editor = builtItem(band))
        return editor->getPassValue();
    // Unbuilt bands report their kept pass; bands with neither an editor nor an entry report 0.
    const auto pending = m_pending.constFind(band);
    return pending == m_pending.constEnd() ? 0 : pending->pass();
}

void WidgetCurveConfig::setBandInputsEnabled(int band, bool enabled)
{
    // Carried as an int value: 1 enables, 0 disables.
    toBand(band, PendingBand::InputsEnabled, enabled ? 1 : 0);
}
