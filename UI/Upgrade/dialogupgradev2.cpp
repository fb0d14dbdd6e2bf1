/*
 * Runs the image-file upgrade dialog. Choosing a ".bin" file records its path. Pressing upgrade
 * locks all three buttons, starts a timer that creeps the progress bar and raises UpgradeClicked.
 * onUpdateFinished later unlocks the buttons, hides the dialog and reports the result. The bar
 * measures elapsed time, not data sent.
 */
#include "UI/Upgrade/dialogupgradev2.h"

#include "UI/Upgrade/DialogUpgrade.h"
#include "UI/Widgets/LineEdit.h"
#include "UI/Widgets/PushButton.h"

#include <QDebug>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

namespace {

// INI key under which the last chosen file path is kept; only on_pushbuttonFileChooseClick reads
// and writes it.
const char* const kLastPathKey = "LsstFilePath";

} // namespace

DialogUpgradeV2::DialogUpgradeV2(QWidget* parent)
    : Dialog(parent)
    , m_controls(UpgradeDialogControls::build(this, tr("文件选择"), tr("升级"), tr("取消")))
{
    // The upgrade button stays disabled until clearData or onUpdateFinished enables it; choosing a
    // file does not enable it.
    m_controls.upgrade->setEnabled(false);
    m_timer = new QTimer(this);
    // The bar moves one percent per 500 ms tick, so it climbs from 0 to the ceiling of 95 in about
    // 47.5 seconds and then the timer stops itself.
    m_timer->setInterval(TimerMs);

    connect(m_controls.choose, &QPushButton::clicked, this, &DialogUpgradeV2::on_pushbuttonFileChooseClick);
    connect(m_controls.upgrade, &QPushButton::clicked, this, &DialogUpgradeV2::on_pushbuttonUpgradeClick);
    connect(m_timer, &QTimer::timeout, this, &DialogUpgradeV2::onTimerOut);
}

void DialogUpgradeV2::init(int x, int y, int w, int h)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    resize(w, h);
    initTitleBar();
    setTitle(tr("  固件升级"));
}

void DialogUpgradeV2::setLanguage(int language)
{
    m_language = language;
    // Only 1 selects Chinese; 0, 2 or any other value gives the English texts.
    const bool chinese = language == 1;
    m_controls.choose->setText(chinese ? QStringLiteral("文件选择") : QStringLiteral("Choose"));
    m_controls.upgrade->setText(chinese ? QStringLiteral("升级") : QStringLiteral("Upgrade"));
    m_controls.cancel->setText(chinese ? QStringLiteral("取消") : QStringLiteral("Cancel"));
    setTitle(chinese ? tr("  固件升级") : tr("  Firmware update"));
}

void DialogUpgradeV2::clearData()
{
    m_controls.choose->setEnabled(true);
    m_controls.upgrade->setEnabled(true);
    m_controls.cancel->setEnabled(true);
    m_timer->stop();
    m_filePath.clear();
    m_controls.path->clear();
    m_controls.progress->setValue(0);
}

QString DialogUpgradeV2::settingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/Setting.ini");
}

void DialogUpgradeV2::on_pushbuttonFileChooseClick()
{
    const QString iniPath = settingsPath();
    qDebug().noquote() << iniPath;
    QSettings settings(iniPath, QSettings::IniFormat);
    const QString last = settings.value(QLatin1String(kLastPathKey)).toString();
    // A cancelled dialog returns an empty string, so m_filePath is left empty and the method
    // returns before the INI file or the path field is touched.
    m_filePath = QFileDialog::getOpenFileName(nullptr, QStringLiteral("选择文件"), last, QStringLiteral("*.bin"));
    if (m_filePath.isEmpty())
        return;
    settings.setValue(QLatin1String(kLastPathKey), m_filePath);
    // sync writes the file now, so a failed write shows in status() and is logged here.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qWarning().noquote() << "cannot write" << iniPath;
    m_controls.path->setText(m_filePath);
    m_controls.progress->setValue(0);
}

void DialogUpgradeV2::on_pushbuttonUpgradeClick()
{
    m_controls.cancel->setEnabled(false);
    m_controls.upgrade->setEnabled(false);
    m_controls.choose->setEnabled(false);
    m_timer->start();
    emit UpgradeClicked();
}

void DialogUpgradeV2::onTimerOut()
{
    if (m_controls.progress->value() >= ProgressCeiling)
        m_timer->stop();
    else
        m_controls.progress->setValue(m_controls.progress->value() + 1);
}

void DialogUpgradeV2::onUpdateFinished(int result)
{
    m_controls.cancel->setEnabled(true);
    m_controls.upgrade->setEnabled(true);
    m_controls.choose->setEnabled(true);
    m_timer->stop();
    // The dialog is hidden before the message box opens, so only the box stays on screen, though
    // the box still takes this dialog as parent.
    hide();
    qDebug() << "===============result" << result;
    const bool chinese = m_language == 1;
    const QString title = chinese ? QStringLiteral("信息") : QStringLiteral("Info");
    if (result == 0) {
        m_controls.progress->setValue(100);
        QMessageBox::information(
            this, title, chinese ? QStringLiteral("固件升级成功!") : QStringLiteral("Upgrade succeeded!"));
    } else if (result == -1) {
        QMessageBox::information(this, title,
            chinese ? QStringLiteral("请重新选择升级文件!") : QStringLiteral("Please reselect the upgrade file!"));
    } else {
        QMessageBox::warning(
            this, title, chinese ? QStringLiteral("固件升级失败!") : QStringLiteral("Upgrade failed!"));
    }
}
