/*
 * Writes each main-output control change to the unit, and converts between the page's controls and
 * its ParamsConfig_MainOutPut record. The level, limiter, delay, mute and phase handlers all pass
 * into the writeLevel, writeIndex, writeDelay, send and sendBanked helpers. set_MainOutPut_Data
 * shows one record. It fills the list controls between connectListControls(false) and
 * connectListControls(true), and shows only the bank of the current mode. get_MainOutPut_Data
 * builds a record back, filling both banks from the same controls. It takes the delays from
 * m_leftDelay and m_rightDelay, which setDelayMemory stores, not from the sliders. readRecord and
 * applyRecord expose this to block transfer under MainOutBlock.
 */
#include "UI/WidgetMainOutPut.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Model/DR43EQInfo.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Model/LimiterTexts.h"
#include "UI/Model/MainOutputRules.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/OutputRules.h"
#include "UI/Model/RecordClamp.h"
#include "UI/RecordShow.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/mSlider.h"

#include <QDebug>
#include <QTimer>

#include <algorithm>
#include <cstring>

// The page's writes, and its record: applied without sending, built from the controls.

using PageRecords::Bank;
namespace Rules = MainOutputRules;

void WidgetMainOutPut::sendLevel(int source, float val)
{
    // The source indexes both the display array and the id table, so it must be one of the four
    // Rules source constants; the handlers below pass only those.
    writeLevel(m_levelDisplays[size_t(source)], Rules::levelId(source), val);
}

void WidgetMainOutPut::on_Music_level(float val)
{
    sendLevel(Rules::Music, val);
}

void WidgetMainOutPut::on_Mic_level(float val)
{
    sendLevel(Rules::Mic, val);
}

void WidgetMainOutPut::on_Echo_level(float val)
{
    sendLevel(Rules::Echo, val);
}

void WidgetMainOutPut::on_Reverb_level(float val)
{
    sendLevel(Rules::Reverb, val);
}

void WidgetMainOutPut::on_Limit_level(float val)
{
    // The slider value becomes one start code. That same code is sent and turned into the shown
    // text, so the display and the unit see the same threshold.
    const int code = OutputRules::startCodeOfSum(val);
    sendBanked(Rules::LimitLevelId, code);
    m_limitDisplay->setText(Rules::limitText(code));
}

void WidgetMainOutPut::on_Attack_Time(int val)
{
    // The slider's integer is an index into the attack text list; writeIndex gets the list so it
    // can show the matching text.
    writeIndex(m_attackDisplay, LimiterTexts::attack(), Rules::AttackId, val);
}

void WidgetMainOutPut::on_Release_Time(int val)
{
    writeIndex(m_releaseDisplay, LimiterTexts::release(), Rules::ReleaseId, val);
}

void WidgetMainOutPut::on_Ratio(int val)
{
    writeIndex(m_ratioDisplay, LimiterTexts::ratio(), Rules::RatioId, val);
}

void WidgetMainOutPut::sendDelay(bool right, float val)
{
    // One flag picks the display, the delay number and the id together, so a left value can never
    // go out with a right id.
    writeDelay(right ? m_rightDelayDisplay : m_leftDelayDisplay,
        right ? Rules::RightDelayNumber : Rules::LeftDelayNumber, right ? Rules::RightDelayId : Rules::LeftDelayId, val);
}

void WidgetMainOutPut::on_MusicLeft(float val)
{
    sendDelay(false, val);
}

void WidgetMainOutPut::on_MusicRight(float val)
{
    sendDelay(true, val);
}

void WidgetMainOutPut::on_Switch_Mute()
{
    // Both mute buttons share this slot, and sender() tells them apart; any other sender is logged
    // and nothing is sent.
    QObject* button = sender();
    if (button != m_leftMute && button != m_rightMute) {
        qDebug() << "on_Switch_Mute: 发送者不是静音按钮";
        return;
    }
    const bool left = button == m_leftMute;
    // The button's current value is sent, that is, its state after the click.
    send(left ? Rules::LeftMuteId : Rules::RightMuteId, (left ? m_leftMute : m_rightMute)->getValue());
}

void WidgetMainOutPut::on_Switch_Phase()
{
    // A sender that is not a PushButtonSwitch casts to null, and indexOf then gives -1. A button's
    // position in m_phaseButtons is its source number, which picks the phase id.
    const int source = m_phaseButtons.indexOf(qobject_cast<PushButtonSwitch*>(sender()));
    if (source < 0) {
        qDebug() << "on_Switch_Phase: 发送者不是相位按钮";
        return;
    }
    sendBanked(Rules::phaseId(source), m_phaseButtons.at(source)->getValue());
}

void WidgetMainOutPut::setRecordBytes(const uint8_t* data, int length)
{
    // The bytes are decoded into a whole record first, and then shown through the same path as a
    // record pointer.
    const ParamsConfig_MainOutPut record = ParamsConfig_MainOutPut::fromBytes(data, length);
    set_MainOutPut_Data(&record);
}

void WidgetMainOutPut::set_MainOutPut_Data(const ParamsConfig_MainOutPut* record)
{
    // A null record is ignored and leaves every control as it was.
    if (!record)
        return;
    const ParamsConfig_MainOutPut& r = *record;
    // Values beyond a control's ends are shown as the end they clamp to, text and slider alike.
    RecordClamp clamp("main output record");
    // Any nonzero mute word shows as on (1).
    m_leftMute->setValue(r.nLeftMute != 0 ? 1 : 0);
    m_rightMute->setValue(r.nRightMute != 0 ? 1 : 0);
    // The raw delay codes are emitted before the slider conversion. The sliders show the code
    // divided by ten: for example, code 125 shows as 12.5.
    emit evt_Delay(Rules::LeftDelayNumber, r.nLeftDelay);
    emit evt_Delay(Rules::RightDelayNumber, r.nRightDelay);
    const float left = RecordShow::inSliderRange(clamp, "left delay", m_leftDelaySlider, float(r.nLeftDelay) / 10.0f);
    const float right = RecordShow::inSliderRange(clamp, "right delay", m_rightDelaySlider, float(r.nRightDelay) / 10.0f);
    m_leftDelaySlider->on_updateUi(left);
    m_rightDelaySlider->on_updateUi(right);
    m_leftDelayDisplay->on_updateUi(left);
    m_rightDelayDisplay->on_updateUi(right);

    // While these steps run, the list controls are taken off their handlers, and the PEQ pass
    // switch is set back to 0.
    connectListControls(false);
    emit m_curveConfig->evt_PEQPASSChanged(0);
    m_curveConfig->passSwitch()->setValue(0);

    // Only the bank of the current mode is shown; the other bank in the record is left unread
    // here.
    const Bank bank = g_isDiscoMode ? Bank::Disco : Bank::Sing;
    const MainOutBank& b = r.bank(bank);
    // These arrays follow the Rules source order, so index s matches the slider, display and phase
    // button of the same source.
    const int16_t levels[4] = { b.nMusicLevel, b.nMicLevel, b.nEchoLevel, b.nReverbLevel };
    const int16_t phases[4] = { b.nMusicLevelPhase, b.nMicLevelPhase, b.nEchoLevelPhase, b.nReverbLevelPhase };
    for (int s = 0; s < Rules::SourceCount; ++s) {
        m_phaseButtons.at(s)->setValue(phases[s] != 0 ? 1 : 0);
        Slider* slider = m_levelSliders[size_t(s)];
        // The level is first clamped to the slider's range, and the text is built from the clamped
        // value, so the text and the slider agree.
        const int level = int(RecordShow::inSliderRange(clamp, "level", slider, float(levels[s])));
        m_levelDisplays[size_t(s)]->setText(OutputRules::levelText(level));
        slider->on_updateUi(float(level));
    }
    // The record stores the limit 20 above the slider position. For example, nLimitLevel 30 puts
    // the slider at 10 and the text at limitText(30). A clamped position moves the text with it.
    const int start = int(RecordShow::inSliderRange(clamp, "start level", m_limitSlider, float(b.nLimitLevel - 20)));
    m_limitDisplay->setText(Rules::limitText(start + 20));
    m_limitSlider->on_updateUi(float(start));
    RecordShow::showListIndex(clamp, "attack", m_attackSlider, m_attackDisplay, LimiterTexts::attack(), b.nAttackTime);
    RecordShow::showListIndex(
        clamp, "release", m_releaseSlider, m_releaseDisplay, LimiterTexts::release(), b.nReleaseTime);
    RecordShow::showListIndex(clamp, "ratio", m_ratioSlider, m_ratioDisplay, LimiterTexts::ratio(), b.nLimitRatio);
    m_passWidget->on_HzChanged_1(19.6);
    // The bank's pass word goes into the curve config's field for the same mode.
    if (bank == Bank::Disco)
        m_curveConfig->m_discoPass = b.nPEQPass;
    else
        m_curveConfig->m_singPass = b.nPEQPass;
    DR43EQInfo table = OutputRecord::bandTable(b.peq.data(), BandCount, true);
    {
        // The information box goes once, to band 1.
        const InfoBoxHold hold(m_curve->m_painting);
        // Only the low byte of the pass word sets the flag. For example, 0x0100 gives false.
        m_curveConfig->updateModuleInfo(&table, (b.nPEQPass & 0xFF) != 0);
        m_curve->m_painting->on_Move_ShowInfoTips();
    }
    // Clearing focus runs 20 ms later, and focusing the left mute 100 ms later.
    // connectListControls(true) runs at once, before either timer.
    QTimer::singleShot(20, this, &WidgetMainOutPut::on_ClearFocus);
    focusLeftMuteLater();
    connectListControls(true);
}

ParamsConfig_MainOutPut WidgetMainOutPut::get_MainOutPut_Data() const
{
    // Both banks get the same levels, phases, limiter times and bands; they differ only in
    // nLimitLevel and nPEQPass.
    ParamsConfig_MainOutPut r;
    r.nLeftDelay = int16_t(m_leftDelay);
    r.nRightDelay = int16_t(m_rightDelay);
    r.nLeftMute = int16_t(m_leftMute->getValue());
    r.nRightMute = int16_t(m_rightMute->getValue());
    for (Bank bank : { Bank::Sing, Bank::Disco }) {
        MainOutBank& b = r.bank(bank);
        b.nMusicLevelPhase = int16_t(m_phaseButtons.at(Rules::Music)->getValue());
        b.nMicLevelPhase = int16_t(m_phaseButtons.at(Rules::Mic)->getValue());
        b.nEchoLevelPhase = int16_t(m_phaseButtons.at(Rules::Echo)->getValue());
        b.nReverbLevelPhase = int16_t(m_phaseButtons.at(Rules::Reverb)->getValue());
        // levelCode turns each slider position back into the record's level code.
        b.nMusicLevel = int16_t(OutputRules::levelCode(m_levelSliders[Rules::Music]->getValue()));
        b.nMicLevel = int16_t(OutputRules::levelCode(m_levelSliders[Rules::Mic]->getValue()));
        b.nEchoLevel = int16_t(OutputRules::levelCode(m_levelSliders[Rules::Echo]->getValue()));
        b.nReverbLevel = int16_t(OutputRules::levelCode(m_levelSliders[Rules::Reverb]->getValue()));
        // The Sing bank takes the threshold shown, the Disco bank the slider's.
        b.nLimitLevel = int16_t(bank == Bank::Sing ? Rules::limitCodeOfText(m_limitDisplay->text())
                                                   : OutputRules::startCodeOfSum(m_limitSlider->getValue()));
        // The list sliders' integer positions are stored directly as the record's index codes.
        b.nAttackTime = int16_t(m_attackSlider->value());
        b.nReleaseTime = int16_t(m_releaseSlider->value());
        b.nLimitRatio = int16_t(m_ratioSlider->value());
        b.nPEQPass = int16_t(bank == Bank::Sing ? m_curveConfig->getSingEQPass() : m_curveConfig->getDiscoEQPass());
        // Bands are numbered from 1, and peq is indexed from 0. A band with no item leaves its
        // entry as constructed.
        for (int n = 1; n <= BandCount; ++n) {
            const WidgetCurveConfigItem* item = m_curveConfig->item(n);
            if (!item)
                continue;
            PEQBandWords& w = b.peq[size_t(n - 1)];
            w.nType = uint16_t(item->getType());
            w.nFreq = item->getFreqIndex();
            w.nGain = uint16_t(item->getGainCode());
            w.nPeakQ = uint16_t(item->getPeakQIndex());
            w.nShelfQ = uint16_t(item->getShelfQIndex());
        }
    }
    return r;
}

bool WidgetMainOutPut::readRecord(int block, uint8_t* record, int size)
{
    // The call fails, and nothing is written, for a wrong block, a null buffer or a buffer shorter
    // than OutputRecord::Size. Exactly Size bytes are copied.
    if (block != PageRecordTransfer::MainOutBlock || !record || size < OutputRecord::Size)
        return false;
    const OutputPageRecord r = get_MainOutPut_Data().toRecord();
    std::memcpy(record, r.bytes.data(), OutputRecord::Size);
    return true;
}

bool WidgetMainOutPut::applyRecord(int block, const uint8_t* record, int length)
{
    // For the main-output block this reports success whatever the bytes hold; decoding and showing
    // are left to setRecordBytes.
    if (block != PageRecordTransfer::MainOutBlock)
        return false;
    setRecordBytes(record, length);
    return true;
}

bool WidgetMainOutPut::applyBackupRecord(int block, const uint8_t* record, int length)
{
    // m_clickNum5 is raised only while the apply runs. It is lowered again even when the block
    // does not match.
    m_curveConfig->m_clickNum5 = true;
    const bool applied = applyRecord(block, record, length);
    m_curveConfig->m_clickNum5 = false;
    return applied;
}

void WidgetMainOutPut::setDelayMemory(int output, int code)
{
    // Output 0 is left and 1 is right; any other output is ignored. These stored codes are what
    // get_MainOutPut_Data writes as the delays.
    if (output == 0)
        m_leftDelay = code;
    else if (output == 1)
        m_rightDelay = code;
}
