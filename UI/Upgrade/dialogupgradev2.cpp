#include "UI/Upgrade/dialogupgradev2.h"

#include "UI/GlobalStyle.h"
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

const char* const kProgressSheet
    = "QLabel{font-size:10px;font-family:\"Microsoft YaHei\";font-weight:400;color:rgba(255,255,255,1);};";
const char* const kLastPathKey = "LsstFilePath";

} // namespace

DialogUpgradeV2::DialogUpgradeV2(QWidget* parent)
    : Dialog(parent)
{
    const QString buttonStyle = globalStyle(QStringLiteral("WidgetDlgButton"));
    m_chooseButton = new PushButtonSystem(this);
    PushButtonSystem::init(m_chooseButton, tr("文件选择"), 240, 40, 70, 25, buttonStyle);
    m_upgradeButton = new PushButtonSystem(this);
    PushButtonSystem::init(m_upgradeButton, tr("升级"), 30, 110, 100, 25, buttonStyle);
    m_upgradeButton->setEnabled(false);
    m_cancelButton = new PushButtonSystem(this);
    PushButtonSystem::init(m_cancelButton, tr("取消"), 210, 110, 100, 25, buttonStyle);
    m_pathEdit = new LineEdit(this);
    LineEdit::init(m_pathEdit, 30, 40, 200, 25, globalStyle(QStringLiteral("WidgetDlgLineEdit")));
    m_progressBar = new ProgressBar(this);
    m_progressBar->setGeometry(30, 80, 280, 20);
    m_progressBar->setValue(0);
    m_progressBar->setAlignment(Qt::AlignHCenter);
    m_progressBar->setStyleSheet(QLatin1String(kProgressSheet));
    m_timer = new QTimer(this);
    m_timer->setInterval(TimerMs);

    connect(m_chooseButton, &QPushButton::clicked, this, &DialogUpgradeV2::on_pushbuttonFileChooseClick);
    connect(m_upgradeButton, &QPushButton::clicked, this, &DialogUpgradeV2::on_pushbuttonUpgradeClick);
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
    const bool chinese = language == 1;
    m_chooseButton->setText(chinese ? QStringLiteral("文件选择") : QStringLiteral("Choose"));
    m_upgradeButton->setText(chinese ? QStringLiteral("升级") : QStringLiteral("Upgrade"));
    m_cancelButton->setText(chinese ? QStringLiteral("取消") : QStringLiteral("Cancel"));
    setTitle(chinese ? tr("  固件升级") : tr("  Firmware update"));
}

void DialogUpgradeV2::clearData()
{
    m_chooseButton->setEnabled(true);
    m_upgradeButton->setEnabled(true);
    m_cancelButton->setEnabled(true);
    m_timer->stop();
    m_filePath.clear();
    m_pathEdit->clear();
    m_progressBar->setValue(0);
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
    m_filePath = QFileDialog::getOpenFileName(nullptr, QStringLiteral("选择文件"), last, QStringLiteral("*.bin"));
    if (m_filePath.isEmpty())
        return;
    settings.setValue(QLatin1String(kLastPathKey), m_filePath);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qWarning().noquote() << "cannot write" << iniPath;
    m_pathEdit->setText(m_filePath);
    m_progressBar->setValue(0);
}

void DialogUpgradeV2::on_pushbuttonUpgradeClick()
{
    m_cancelButton->setEnabled(false);
    m_upgradeButton->setEnabled(false);
    m_chooseButton->setEnabled(false);
    m_timer->start();
    emit UpgradeClicked();
}

void DialogUpgradeV2::onTimerOut()
{
    if (m_progressBar->value() >= ProgressCeiling)
        m_timer->stop();
    else
        m_progressBar->setValue(m_progressBar->value() + 1);
}

void DialogUpgradeV2::onUpdateFinished(int result)
{
    m_cancelButton->setEnabled(true);
    m_upgradeButton->setEnabled(true);
    m_chooseButton->setEnabled(true);
    m_timer->stop();
    hide();
    qDebug() << "===============result" << result;
    const bool chinese = m_language == 1;
    const QString title = chinese ? QStringLiteral("信息") : QStringLiteral("Info");
    if (result == 0) {
        m_progressBar->setValue(100);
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
