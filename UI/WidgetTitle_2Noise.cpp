/*
 * Opens the title bar's noise-gate and gain dialogs and turns their edits into unit writes through
 * sendWrite and evt_dataChanged. The threshold dialog's edit and buttons are kept in the
 * m_threshold* members only while its exec() runs, so on_action_11SetUIValue can fill the edit and
 * unlock Set; once exec() returns, the members are cleared and later calls do nothing. Automatic
 * detection chains two one-second timers from one click. The three gain dialogs share
 * runGainDialog, and each slider writes its own target as a float rounded to one decimal.
 */
#include "UI/WidgetTitle_2.h"

#include "CommunicationModule/RequestData.h"
#include "UI/DialogNoise.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/WidgetSliderGroup.h"
#include "VirtualDeviceModule/RegisterIds.h"

#include <QAction>
#include <QDebug>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// Builds the four-byte float payload by letting RequestData::setF32 write the value at offset 0 of
// a scratch record and copying those bytes, so the byte order is whatever setF32 produces.
QByteArray floatPayload(float value)
{
    RequestData scratch;
    scratch.setF32(0, value);
    return QByteArray(reinterpret_cast<const char*>(scratch.payload), 4);
}

// Waits of the automatic noise detection.
constexpr int kNoiseAutoWaitMs = 1000;

} // namespace

// Rounds through text: -12.36f is formatted as "-12.4" and parsed back to the float nearest -12.4.
float WidgetTitle_2::roundToOneDecimal(float value)
{
    return QString::number(value, 'f', 1).toFloat();
}

void WidgetTitle_2::on_action_11()
{
    auto* dialog = new DialogReset(this);
    m_thresholdDialog = dialog;
    auto* get = new PushButtonSystem(dialog);
    auto* set = new PushButtonSystem(dialog);
    const QString buttonStyle = globalStyle(QStringLiteral("WidgetDlgButton"));
    PushButtonSystem::init(get, tr("获取"), 144, 70, 64, 26, buttonStyle);
    PushButtonSystem::init(set, tr("设置"), 219, 70, 64, 26, buttonStyle);
    connect(get, &QPushButton::clicked, this, &WidgetTitle_2::on_action_11Get);
    connect(set, &QPushButton::clicked, this, [this](bool checked) { on_action_11Set(checked ? 1.0f : 0.0f); });
    m_thresholdGetButton = get;
    m_thresholdSetButton = set;

    auto* edit = new LineEditNum(dialog);
    m_thresholdEdit = edit;
    ValueAttributes record;
    record.maximum = 10000.0f;
    record.minimum = -10000.0f;
    record.step = 0.1f;
    record.decimals = 1;
    record.factor = 1.0f;
    record.offset = 0.0f;
    record.id = 0;
    record.kind = 3;
    LineEditNum::init(edit, 32, 70, 101, 26, globalStyle(QStringLiteral("WidgetDlgLineEdit")), record);
    edit->setEnabled(false);
    edit->on_updateUi(-88.0f);

    // Reading is offered only while the low-level source combo is at index 0 or 1 and
    // m_activeSource is 1, the value setActiveSource stores when it lights the low-source lamp;
    // any other state disables both buttons and shows the warning instead.
    if ((m_lowSourceCombo->currentIndex() == 0 || m_lowSourceCombo->currentIndex() == 1) && m_activeSource == 1) {
        get->setEnabled(true);
        // "设置" waits for a value read from the unit, so the placeholder is never written.
        set->setEnabled(false);
    } else {
        get->setEnabled(false);
        set->setEnabled(false);
        auto* warn = new Label(dialog);
        Label::init(
            warn, tr("请在播放高/低电平时设置"), 0, 40, 315, 26, globalStyle(QStringLiteral("WidgetDlgTextWarn")));
        warn->setAlignment(Qt::AlignCenter);
    }

    DialogReset::init(dialog, tr("  提示"), 0, 0, 315, 130);
    // exec() runs a nested event loop, so slots invoked while the dialog is open, such as
    // on_action_11SetUIValue, still find the m_threshold* members set.
    dialog->exec();
    dialog->deleteLater();
    // Cleared after exec() so any later Set or SetUIValue call stops at its null check instead of
    // touching the dialog being deleted.
    m_thresholdEdit = nullptr;
    m_thresholdDialog = nullptr;
    m_thresholdGetButton = nullptr;
    m_thresholdSetButton = nullptr;
}

void WidgetTitle_2::on_action_11Get()
{
    emit evt_dataChanged(RequestData::read(0, RegisterId::NoiseGateThreshold)); // the receiver owns the record
}

// Writes the edit's current value, not the argument, to target 3/18; it does nothing outside the
// dialog or while Set is still disabled.
void WidgetTitle_2::on_action_11Set(float value)
{
    qDebug() << "on_action_11Set" << value;
    if (!m_thresholdEdit)
        return;
    if (m_thresholdSetButton && !m_thresholdSetButton->isEnabled()) {
        qDebug() << "no threshold read from the unit yet";
        return;
    }
    sendWrite(3, 18, floatPayload(roundToOneDecimal(m_thresholdEdit->getDeviceValue())));
}

void WidgetTitle_2::on_action_11SetUIValue(float value)
{
    if (!m_thresholdEdit)
        return;
    m_thresholdEdit->setDeviceValue(value);
    // The unit answered: the value shown may now be written back (not while the
    // source warning keeps both buttons disabled).
    if (m_thresholdSetButton && m_thresholdGetButton && m_thresholdGetButton->isEnabled())
        m_thresholdSetButton->setEnabled(true);
}

void WidgetTitle_2::on_action_12()
{
    // The dialog opens on the stored mute state; its toggles reach on_noiseEnable while it runs,
    // and the accept or cancel result is only logged.
    auto* dialog = new DialogNoise(m_noiseMuteState, this);
    connect(dialog, &DialogNoise::evt_noiseEnable, this, &WidgetTitle_2::on_noiseEnable);
    const int result = dialog->exec();
    qDebug() << (result == QDialog::Accepted ? "确定" : "取消");
    dialog->deleteLater();
}

void WidgetTitle_2::on_noiseEnable(int value)
{
    // Sends only the low byte of value to target 2/41, then stores the state and enables the
    // threshold action only when it is non-zero, so 0 disables the action.
    sendWrite(2, 41, QByteArray(1, char(value & 0xFF)));
    m_noiseMuteState = value;
    m_noiseGateThresholdAction->setEnabled(value != 0);
}

// Automatic noise detection, on timers: write 24, one second for the unit's answer,
// then read the threshold and, a second later, write back the value reported.
void WidgetTitle_2::on_noiseAuto()
{
    // QPointer becomes null if the dialog is deleted before a timer fires, so the lambdas skip it;
    // without a DialogNoise sender the cast is null and only the label steps are skipped.
    QPointer<DialogNoise> dialog = qobject_cast<DialogNoise*>(sender());
    if (dialog)
        dialog->failureLabel()->hide();
    // Must be set to exactly 1 elsewhere within the first second; otherwise the failure label is
    // shown and nothing further is sent.
    m_noiseAutoAnswered = 0;
    emit evt_dataChanged(RequestData::write(0, RegisterId::NoiseDetect));
    QTimer::singleShot(kNoiseAutoWaitMs, this, [this, dialog] {
        if (m_noiseAutoAnswered != 1) {
            if (dialog)
                dialog->failureLabel()->show();
            return;
        }
        emit evt_dataChanged(RequestData::read(0, RegisterId::NoiseGateThreshold));
        // Writes m_noiseGateThreshold as it stands one second after the read request, to the same
        // 3/18 target as the threshold dialog; both timers use this as context, so they are
        // dropped if the widget is destroyed first.
        QTimer::singleShot(kNoiseAutoWaitMs, this,
            [this] { sendWrite(3, 18, floatPayload(roundToOneDecimal(m_noiseGateThreshold))); });
    });
}

// Builds a modal slider dialog from -60 to 0 dB in 0.1 steps, starting at value; every change is
// forwarded to slot, a float member slot, while the dialog is open.
void WidgetTitle_2::runGainDialog(
    const QString& title, const char* debugText, float value, int id, void (WidgetTitle_2::*slot)(float))
{
    qDebug() << debugText;
    auto* dialog = new DialogReset(this);
    auto* group = new WidgetSliderGroup(dialog);
    ValueAttributes record;
    record.unit = QStringLiteral("dB");
    record.maximum = 0.0f;
    record.minimum = -60.0f;
    record.defaultValue = value;
    record.step = 0.1f;
    record.decimals = 1;
    record.factor = 1.0f;
    record.offset = 0.0f;
    record.id = static_cast<uint16_t>(id);
    record.kind = 3;
    WidgetSliderGroup::init(group, QString(), 81, 46, 136, 45, globalStyle(QStringLiteral("Slider_PF")),
        globalStyle(QStringLiteral("LineEditSystemPass")), record, globalStyle(QStringLiteral("Slider_PF_on")));
    connect(group, &WidgetSliderGroup::evt_valueChanged, this, slot);
    DialogReset::init(dialog, title, 0, 0, 315, 130);
    dialog->exec();
    dialog->deleteLater();
}

void WidgetTitle_2::on_action_8()
{
    // The id 15 matches the target that on_sliderChanged_1 writes; 16 and 17 below pair the same
    // way.
    runGainDialog(tr("  高电平信号增益"), "高电平信号增益", m_highLevelGain, 15, &WidgetTitle_2::on_sliderChanged_1);
}

void WidgetTitle_2::on_action_9()
{
    runGainDialog(tr("  蓝牙信号增益"), "蓝牙信号增益", m_bluetoothGain, 16, &WidgetTitle_2::on_sliderChanged_2);
}

void WidgetTitle_2::on_action_10()
{
    runGainDialog(tr("  USB声卡增益"), "USB声卡增益", m_usbGain, 17, &WidgetTitle_2::on_sliderChanged_3);
}

void WidgetTitle_2::on_sliderChanged_1(float value)
{
    const float v = roundToOneDecimal(value);
    qDebug() << "on_sliderChanged_1 temp= " << v;
    sendWrite(3, 15, floatPayload(v));
}

void WidgetTitle_2::on_sliderChanged_2(float value)
{
    const float v = roundToOneDecimal(value);
    qDebug() << "on_sliderChanged_2 temp= " << v;
    sendWrite(3, 16, floatPayload(v));
}

void WidgetTitle_2::on_sliderChanged_3(float value)
{
    const float v = roundToOneDecimal(value);
    qDebug() << "on_sliderChanged_3 temp= " << v;
    sendWrite(3, 17, floatPayload(v));
}
