/*
 * Keeps, for music (index 0), microphone (1) and effect (any other index), a start volume held at
 * or under a volume limit, together with what still has to reach the unit. group() bundles a
 * channel's register ids, widgets and member pointers, so each handler runs one path for all three
 * channels. A start change is sent at once. A limit change only stores values and raises flags,
 * which the periodic on_timeout_Music check turns into three timed sends through sendLimitShots.
 * showLimit and showStart change only the display.
 */
#include "UI/WidgetSystem.h"

#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/Slider.h"
#include "VirtualDeviceModule/RegisterIds.h"

#include <QDebug>

#include <cmath>

// Start volumes and volume limits of music, microphone and effect. A limit goes to the
// unit at the next 300 ms check, followed by what it pulled down: limit at +80 ms, the
// current volume at +180 ms, the start volume at +280 ms.

WidgetSystem::VolumeGroup WidgetSystem::group(int index)
{
    // The members are handed out by pointer, so writes through a returned VolumeGroup change the
    // bar's own state. Any index other than 0 or 1 falls to the effect group, whose current volume
    // is the echo pair.
    switch (index) {
    case 0:
        return { RegisterId::MusicStartVolume, RegisterId::MusicVolumeLimit, RegisterId::MusicVolume,
            m_slider_Music_Start, m_le_Music_Start, m_slider_Music_Limit, m_le_Music_Limit, &m_nMusicLimit,
            &m_bMusicLimitSend, &m_bMusicStartSend, &m_nMusicStart, &m_bMusicVolumeSend, &m_nMusicVolume };
    case 1:
        return { RegisterId::MicStartVolume, RegisterId::MicVolumeLimit, RegisterId::MicVolume, m_slider_Mic_Start,
            m_le_Mic_Start, m_slider_Mic_Limit, m_le_Mic_Limit, &m_nMicLimit, &m_bMicLimitSend, &m_bMicStartSend,
            &m_nMicStart, &m_bMicVolumeSend, &m_nMicVolume };
    default:
        return { RegisterId::EffectStartVolume, RegisterId::EffectVolumeLimit, RegisterId::EffectVolume,
            m_slider_Effect_Start, m_le_Effect_Start, m_slider_Effect_Limit, m_le_Effect_Limit, &m_nEffectLimit,
            &m_bEffectLimitSend, &m_bEffectStartSend, &m_nEffectStart, &m_bEchoVolumeSend, &m_nEchoVolume };
    }
}

int WidgetSystem::limit(int index) const
{
    return index == 0 ? m_nMusicLimit : index == 1 ? m_nMicLimit : m_nEffectLimit;
}

void WidgetSystem::onStart(int index, float value)
{
    const VolumeGroup g = group(index);
    // Truncation toward zero, then a clamp to the stored limit: with limit 60, a value of 72.9
    // becomes 72, then 60. The start slider is pulled back to 60 before 60 is sent.
    int s = static_cast<int>(std::trunc(value));
    if (s > *g.limit) {
        s = *g.limit;
        g.startSlider->on_updateUi(static_cast<float>(s));
    }
    sendValue(g.startId, s);
    g.startEdit->on_updateUi(static_cast<float>(s));
    qDebug() << " send data:" << s;
}

void WidgetSystem::onLimit(int index, float value)
{
    const VolumeGroup g = group(index);
    const int l = static_cast<int>(std::trunc(value));
    *g.limit = l;
    g.limitEdit->on_updateUi(static_cast<float>(l));
    // The comparison uses the untruncated value, and the start takes the limit edit's value. That
    // start is stored and flagged for the 280 ms shot, not sent here. A limit moved to 50.7 with
    // the start at 55 pulls the start down, since 55 > 50.7.
    if (g.startEdit->getValue() > value) {
        const float a = g.limitEdit->getValue();
        g.startEdit->on_updateUi(a);
        g.startSlider->on_updateUi(a);
        *g.startValue = static_cast<int>(std::trunc(a));
        *g.startSend = true;
    }
    if (index == 0)
        emit evt_Music_Volume(l);
    else if (index == 1)
        emit evt_Mic_Volume(l);
    else
        emit evt_Echo_Volume(l);
    *g.limitSend = true;
}

void WidgetSystem::on_Music_start(float val)
{
    onStart(0, val);
}

void WidgetSystem::on_Mic_start(float val)
{
    qDebug() << " WidgetSystem::on_Mic_start val :" << val;
    onStart(1, val);
}

void WidgetSystem::on_Effect_start(float val)
{
    onStart(2, val);
}

void WidgetSystem::on_Music_limit(float val)
{
    onLimit(0, val);
}

void WidgetSystem::on_Mic_limit(float val)
{
    onLimit(1, val);
}

void WidgetSystem::on_Effect_limit(float val)
{
    onLimit(2, val);
}

void WidgetSystem::sendLimitShots(int index)
{
    // A check that finds the last one's limit shot still waiting (a busy machine)
    // leaves it to that shot, which sends the latest value.
    const int bit = 1 << index;
    // The bit is 1, 2 or 4 for index 0, 1 or 2, and only the 80 ms shot clears it.
    if (m_limitShotsPending & bit)
        return;
    m_limitShotsPending |= bit;
    after(80, Qt::PreciseTimer, [this, index, bit] {
        m_limitShotsPending &= ~bit;
        const VolumeGroup g = group(index);
        sendValue(g.limitId, *g.limit);
        *g.limitSend = false;
    });
    after(180, Qt::PreciseTimer, [this, index] {
        const VolumeGroup g = group(index);
        // The current and start shots run only when set_*_Volume or onLimit raised their flags.
        // Each clears its own flag, so a later check does not resend the value.
        if (!*g.currentSend)
            return;
        sendValue(g.currentId, *g.currentValue);
        *g.currentSend = false;
    });
    after(280, Qt::PreciseTimer, [this, index] {
        const VolumeGroup g = group(index);
        if (!*g.startSend)
            return;
        sendValue(g.startId, *g.startValue);
        *g.startSend = false;
    });
}

void WidgetSystem::on_timeout_Music()
{
    for (int index = 0; index < 3; ++index)
        if (*group(index).limitSend)
            sendLimitShots(index);
}

void WidgetSystem::on_timeout_Music_Start() { }

void WidgetSystem::set_Music_Volume(bool send, int value)
{
    // Only stored here: this pair reaches the unit through the 180 ms shot, which runs only after
    // a limit send is scheduled for the channel.
    m_bMusicVolumeSend = send;
    m_nMusicVolume = value;
}

void WidgetSystem::set_Mic_Volume(bool send, int value)
{
    m_bMicVolumeSend = send;
    m_nMicVolume = value;
}

void WidgetSystem::set_Echo_Volume(bool send, int value)
{
    m_bEchoVolumeSend = send;
    m_nEchoVolume = value;
}

void WidgetSystem::markVolumeLimited(int source, int value)
{
    if (source == 0)
        set_Music_Volume(true, value);
    else if (source == 1)
        set_Mic_Volume(true, value);
    else
        set_Echo_Volume(true, value);
}

void WidgetSystem::showLimit(int index, int value)
{
    // Stores and shows a limit without raising limitSend, so nothing goes to the unit. The limit
    // slider moves too, unlike in onLimit.
    const VolumeGroup g = group(index);
    *g.limit = value;
    g.limitSlider->on_updateUi(static_cast<float>(value));
    g.limitEdit->on_updateUi(static_cast<float>(value));
}

void WidgetSystem::showStart(int index, int value, int limit)
{
    const VolumeGroup g = group(index);
    // Display only: the start is shown clamped to the given limit (value 70, limit 60 gives 60),
    // but the stored start value is left as it is.
    const float shown = static_cast<float>(value > limit ? limit : value);
    g.startSlider->on_updateUi(shown);
    g.startEdit->on_updateUi(shown);
}
