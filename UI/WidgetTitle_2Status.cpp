/*
 * Applies what the unit reports to the title bar and sends source selections back. setSystemInfo
 * takes the version, three gains, the noise-gate threshold and the mute state from one byte block
 * at fixed offsets, storing the values that the noise and gain dialogs later start from.
 * setActiveSource records which source plays and lights one of two lamps, and each combo slot
 * sends the chosen index as one byte.
 */
#include "UI/WidgetTitle_2.h"

#include "CommunicationModule/LittleEndian.h"
#include "CommunicationModule/RequestData.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/LogoSlot.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QAction>
#include <QDebug>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QTimer>

#include <cstring>

namespace {

constexpr int kVersionLengthOffset = 182;
constexpr int kVersionTextOffset = 183;
constexpr int kNoiseMuteOffset = 146;
// Four consecutive 4-byte floats, read in order as high-level, Bluetooth and USB gain, then the
// noise-gate threshold.
constexpr int kGainOffsets[4] = { 14, 18, 22, 26 };

} // namespace

// Needs a block longer than 182 bytes, and the length byte at 182 must fit in what follows offset
// 183; the text also ends early at a NUL. With length 200, n 10 is read, but n 20 exceeds 17 and
// gives an empty string.
QString WidgetTitle_2::firmwareVersionOf(const uint8_t* block, int length)
{
    if (!block || length <= kVersionLengthOffset)
        return QString();
    const int n = block[kVersionLengthOffset];
    if (n > length - kVersionTextOffset)
        return QString();
    const char* text = reinterpret_cast<const char*>(block + kVersionTextOffset);
    const int used = int(qstrnlen(text, uint(n)));
    return QString::fromUtf8(text, used);
}

void WidgetTitle_2::setSystemInfo(const uint8_t* block, int length)
{
    if (!block || length <= 0)
        return;
    m_firmwareVersion = firmwareVersionOf(block, length);
    // 26 + 4 = 30 bytes are needed for the last float; shorter blocks keep the previous values.
    if (length >= kGainOffsets[3] + 4) {
        const RecordView view(block, length);
        m_highLevelGain = view.f32(kGainOffsets[0]);
        m_bluetoothGain = view.f32(kGainOffsets[1]);
        m_usbGain = view.f32(kGainOffsets[2]);
        m_noiseGateThreshold = view.f32(kGainOffsets[3]);
    }
    m_versionLabel->setText(m_firmwareVersion);
    m_versionLabel->hide();
    if (length > kNoiseMuteOffset) {
        m_noiseMuteState = block[kNoiseMuteOffset];
        m_noiseGateThresholdAction->setEnabled(m_noiseMuteState != 0);
    }
}

// All six call and save entries are first reset to plain numbers, so only the current mode's call
// entry carries the √ mark; a mode outside 1 to 6 leaves none marked.
void WidgetTitle_2::setCurrentMode(int mode)
{
    m_currentMode = mode;
    for (int i = 0; i < 6; ++i) {
        const QString text = QStringLiteral("  %1").arg(i + 1);
        m_callSlotActions[i]->setText(text);
        m_saveSlotActions[i]->setText(text);
    }
    if (mode >= 1 && mode <= 6)
        m_callSlotActions[mode - 1]->setText(QStringLiteral("  %1 ").arg(mode) + QChar(0x221A));
}

void WidgetTitle_2::setSourceComboIndexes(uint8_t ignored, uint8_t highIndex, uint8_t lowIndex)
{
    Q_UNUSED(ignored)
    m_lowSourceCombo->updateCurrentIndex(lowIndex);
    m_highSourceCombo->updateCurrentIndex(highIndex);
}

void WidgetTitle_2::setActiveSource(uint8_t b0, uint8_t b1, uint8_t b2)
{
    Q_UNUSED(b0)
    m_activeSource = b1;
    // Any second byte other than 1 counts as the high source; the third byte goes to the combo of
    // the active source. m_activeSource also gates the threshold dialog's Get button.
    if (b1 == 1) {
        m_lowSourceLamp->setStyleSheet(globalStyle(QStringLiteral("WidgetTitleLabel_ON")));
        m_highSourceLamp->setStyleSheet(globalStyle(QStringLiteral("WidgetTitleLabel_OFF")));
        m_lowSourceCombo->updateCurrentIndex(b2);
    } else {
        m_lowSourceLamp->setStyleSheet(globalStyle(QStringLiteral("WidgetTitleLabel_OFF")));
        m_highSourceLamp->setStyleSheet(globalStyle(QStringLiteral("WidgetTitleLabel_ON")));
        m_highSourceCombo->updateCurrentIndex(b2);
    }
}

void WidgetTitle_2::setDspDependentEnabled(bool enabled)
{
    // Clicked while still enabled so its clicked handlers run before it is disabled; a disabled
    // button ignores click().
    if (m_routeButton->getValue() == 1 && !enabled)
        m_routeButton->click();
    m_routeButton->setEnabled(enabled);
    m_lowSourceCombo->setEnabled(enabled);
}

void WidgetTitle_2::setDspSwitchValue(uint8_t value)
{
    m_dspSwitch->setValue(value);
}

// An ms of 0 or less also stops a pending time-out, so the tip stays until it is replaced or
// hidden elsewhere.
void WidgetTitle_2::showTip(int ms, const QString& text)
{
    m_tipLabel->setText(text);
    m_tipLabel->show();
    // The newest tip decides: an earlier time-out does not hide it.
    if (ms > 0)
        m_tipTimer->start(ms);
    else
        m_tipTimer->stop();
}

void WidgetTitle_2::setInputSideCached(bool flag)
{
    m_inputSideCached = flag;
}

void WidgetTitle_2::setOutputSideCached(bool flag)
{
    m_outputSideCached = flag;
}

void WidgetTitle_2::updateLogo()
{
    // Hidden first, so an empty slot or undecodable data leaves no logo; a decoded image is
    // stretched to the label's size and painted as its background brush.
    m_imageLogoLabel->hide();
    const QByteArray bytes = LogoSlot::programImageBytes();
    if (bytes.isEmpty())
        return;
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return;
    const QPixmap pixmap = QPixmap::fromImage(image).scaled(
        m_imageLogoLabel->width(), m_imageLogoLabel->height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_imageLogoLabel->setAutoFillBackground(true);
    QPalette palette = m_imageLogoLabel->palette();
    palette.setBrush(QPalette::All, m_imageLogoLabel->backgroundRole(), QBrush(pixmap));
    m_imageLogoLabel->setPalette(palette);
    m_imageLogoLabel->repaint();
}

void WidgetTitle_2::setLowSourceIndex(int index)
{
    m_lowSourceCombo->updateCurrentIndex(index);
}

void WidgetTitle_2::on_coboboxIndex(int index)
{
    qDebug() << "on_coboboxIndex = " << index;
    // Only the low byte is sent here and in the two slots below, so an index of -1 goes out as
    // 0xFF.
    sendWrite(2, 38, QByteArray(1, char(index & 0xFF)));
    emit evt_soundSourceChanged(index);
}

void WidgetTitle_2::on_coboboxIndex1(int index)
{
    qDebug() << "on_coboboxIndex1 = " << index;
    sendWrite(2, 25, QByteArray(1, char(index & 0xFF)));
    emit evt_soundSourceChanged(index);
}

void WidgetTitle_2::on_coboboxHighIndex(int index)
{
    qDebug() << "on_coboboxHighIndex = " << index;
    sendWrite(2, 14, QByteArray(1, char(index & 0xFF)));
}

void WidgetTitle_2::on_SwitchChanged_High() { }

void WidgetTitle_2::on_SwitchChanged_Ble() { }

void WidgetTitle_2::on_SwitchChanged_USB() { }
