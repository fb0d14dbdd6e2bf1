/*
 * Upgrades device firmware over HID from a chosen .fw file. loadFile checks the file and puts it
 * into FirmwareBuffer. Upgrade then goes through the HID interfaces: for the vendor's application
 * interface it sends a reboot feature report and marks the upgrade pending, and for a loader
 * interface it runs the transfer at once. While an upgrade is pending, the global upgrade flag is
 * set and a device-arrival notice starts a timed poll for the loader. The poll runs the transfer
 * once the loader is present, or after the last try, and retries while tries are left. The
 * transfer blocks the event loop and drives the progress bar through a callback.
 */
#include "UI/Upgrade/DialogUpgrade.h"

#include "CommunicationModule/DeviceChangeNotifier.h"
#include "CommunicationModule/HidBackend.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/FirmwareBuffer.h"
#include "UI/Model/FirmwareFile.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEdit.h"
#include "UI/Widgets/PushButton.h"
#include "config/UIGlobalConfig.h"

#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QTimer>

namespace {

const char* const kProgressSheet
    = "QLabel{font-size:10px;font-family:\"Microsoft YaHei\";font-weight:400;color:rgba(255,255,255,1);};";

} // namespace

ProgressBar::ProgressBar(QWidget* parent)
    : QProgressBar(parent)
{
}

// The controls sit at fixed coordinates and are children of the dialog, which owns them.
UpgradeDialogControls UpgradeDialogControls::build(
    QDialog* dialog, const QString& chooseText, const QString& upgradeText, const QString& cancelText)
{
    UpgradeDialogControls c;
    const QString buttonStyle = globalStyle(QStringLiteral("WidgetDlgButton"));
    c.choose = new PushButtonSystem(dialog);
    PushButtonSystem::init(c.choose, chooseText, 240, 40, 70, 25, buttonStyle);
    c.upgrade = new PushButtonSystem(dialog);
    PushButtonSystem::init(c.upgrade, upgradeText, 30, 110, 100, 25, buttonStyle);
    c.cancel = new PushButtonSystem(dialog);
    PushButtonSystem::init(c.cancel, cancelText, 210, 110, 100, 25, buttonStyle);
    c.path = new LineEdit(dialog);
    LineEdit::init(c.path, 30, 40, 200, 25, globalStyle(QStringLiteral("WidgetDlgLineEdit")));
    c.progress = new ProgressBar(dialog);
    c.progress->setGeometry(30, 80, 280, 20);
    c.progress->setValue(0);
    c.progress->setAlignment(Qt::AlignHCenter);
    c.progress->setStyleSheet(QLatin1String(kProgressSheet));
    return c;
}

DialogUpgrade::DialogUpgrade(QWidget* parent)
    : Dialog(parent)
    , m_controls(UpgradeDialogControls::build(this, tr("文件选择"), tr("升级"), tr("取消")))
{

    // Single-shot: on_loaderWait restarts it for each retry, so at most one poll is waiting at any
    // time.
    m_loaderWaitTimer = new QTimer(this);
    m_loaderWaitTimer->setSingleShot(true);
    m_loaderWaitTimer->setInterval(LoaderWaitMs);
    connect(m_loaderWaitTimer, &QTimer::timeout, this, &DialogUpgrade::on_loaderWait);

    connect(m_controls.choose, &QPushButton::clicked, this, &DialogUpgrade::on_pushbuttonFileChooseClick);
    connect(m_controls.upgrade, &QPushButton::clicked, this, &DialogUpgrade::on_pushbuttonUpgradeClick);
    // Registered in the constructor so that a device arrival while an upgrade is pending reaches
    // on_deviceArrived.
    RegisterDevice();
}

DialogUpgrade::~DialogUpgrade()
{
    // An upgrade left waiting for the loader no longer holds back the link notices.
    if (m_pending)
        UIGlobalConfig::getInstance()->setUpgradeFlag(false);
}

void DialogUpgrade::init(int x, int y, int w, int h)
{
    // Only the size is used; the position is left to the window system.
    Q_UNUSED(x)
    Q_UNUSED(y)
    resize(w, h);
    initTitleBar();
    setTitle(tr("  固件升级"));
}

void DialogUpgrade::RegisterDevice()
{
    qDebug() << "RegisterDevice";
    // The notifier is created once. Later calls only check again that it is watching.
    if (!m_notifier) {
        m_notifier = DeviceChangeNotifier::create(this);
        connect(m_notifier, &DeviceChangeNotifier::evt_deviceArrived, this, &DialogUpgrade::on_deviceArrived);
        connect(m_notifier, &DeviceChangeNotifier::evt_deviceRemoved, this, &DialogUpgrade::on_deviceRemoved);
    }
    if (!m_notifier->isWatching())
        qWarning() << "注册USB设备通知失败";
}

// Keeps m_pending and the global upgrade flag in step, so pending should change only through this
// call.
void DialogUpgrade::setPending(bool pending)
{
    m_pending = pending;
    UIGlobalConfig::getInstance()->setUpgradeFlag(pending);
}

void DialogUpgrade::forgetFile()
{
    m_fileSize = 0;
    m_filePath.clear();
}

void DialogUpgrade::showPrompt(const QString& text)
{
    // exec blocks until the prompt closes. Its result is only logged.
    auto* prompt = new DialogReset(this);
    auto* label = new Label(prompt);
    label->setAlignment(Qt::AlignCenter);
    Label::init(label, text, 1, 72, 315, 17, globalStyle(QStringLiteral("WidgetDlgResetLabel")));
    DialogReset::init(prompt, tr("  提示"), 0, 0, 315, 130);
    if (prompt->exec() == QDialog::Accepted)
        qDebug() << "确定";
    else
        qDebug() << "取消";
    label->deleteLater();
    prompt->deleteLater();
}

void DialogUpgrade::on_pushbuttonFileChooseClick()
{
    qDebug() << "on_pushbuttonFileChooseClick";
    // A cancelled choice leaves m_filePath empty, which keeps Upgrade doing nothing until a file
    // is chosen.
    m_filePath = QFileDialog::getOpenFileName(
        nullptr, QStringLiteral("选择文件"), QStringLiteral("."), QStringLiteral("*.fw"));
    if (m_filePath.isEmpty())
        return;
    qDebug().noquote() << "upgrade " + m_filePath;
    m_controls.path->setText(m_filePath);
    loadFile(m_filePath);
}

bool DialogUpgrade::loadFile(const QString& path)
{
    // A refused file is forgotten, so that no upgrade sends another file than the one shown.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "cannot open" << path;
        forgetFile();
        showPrompt(tr("无法读取文件!"));
        return false;
    }
    const qint64 size = file.size();
    // Refused before reading, so no oversized file is read into memory.
    if (size > FirmwareBuffer::MaxFileSize) {
        qDebug() << "file error:file size > 8MB";
        forgetFile();
        showPrompt(tr("文件大于8MB!"));
        return false;
    }
    qDebug().noquote() << QString::asprintf("filesize=%d", int(size));
    const QByteArray bytes = file.read(size);
    // A read that returns fewer bytes than the file size is refused like a failed open.
    if (bytes.size() != size) {
        qWarning().noquote() << "short read of" << path;
        forgetFile();
        showPrompt(tr("无法读取文件!"));
        return false;
    }
    const FirmwareFile::Info info
        = FirmwareFile::parse(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    if (!info.ok()) {
        qWarning().noquote() << "firmware file refused:" << FirmwareFile::errorText(info.error);
        forgetFile();
        showPrompt(tr("固件文件无效!"));
        return false;
    }
    // FirmwareBuffer is filled only after every check has passed, and m_fileSize is set with it.
    FirmwareBuffer::load(bytes);
    m_fileSize = bytes.size();
    qDebug() << "Open File OK!";
    qDebug().noquote() << QString::asprintf("File Size:0x%06XH", unsigned(m_fileSize));
    // The logged CRC is made from the fourth-last and third-last bytes, with the third-last
    // printed first. The guard ensures at least four bytes exist.
    if (m_fileSize >= 4) {
        const auto* d = FirmwareBuffer::data();
        qDebug().noquote() << QString::asprintf("FileCrc:0x%02X%02XH", d[m_fileSize - 3], d[m_fileSize - 4]);
    }
    return true;
}

void DialogUpgrade::on_pushbuttonUpgradeClick()
{
    if (m_filePath.isEmpty() || m_fileSize == 0)
        return;
    qDebug() << "on_pushbuttonUpgradeClick";
    const QList<HidInterfaceInfo> interfaces = HidBackend::instance()->enumerate();
    // Every matching interface is handled, so a device listing both an application and a loader
    // interface gets both treatments in one click.
    for (const HidInterfaceInfo& info : interfaces) {
        qDebug().noquote() << QString::asprintf("UsagePage:%04X %04X", info.usagePage, info.usage);
        if (info.usagePage != MV_HID::VendorUsagePage)
            continue;
        if (info.usage == MV_HID::ApplicationUsage) {
            std::unique_ptr<HidConnection> unit = HidBackend::instance()->open(info.path);
            if (!unit) {
                qWarning().noquote() << "cannot open" << info.path << "(access rights for hidraw?)";
                continue;
            }
            // The unit may reboot before it completes the request: a failure says nothing.
            const uint8_t reboot[2] = { 0x00, 0x55 };
            if (unit->sendFeatureReport(reboot, 2) < 0)
                qDebug() << "reboot request not confirmed";
            // Pending is set even if the report failed. The loader is then expected to arrive and
            // be picked up by on_deviceArrived.
            setPending(true);
        } else if (info.usage == MV_HID::LoaderUsage) {
            setPending(true);
            start_up_grade();
        }
    }
}

UpgradeTransfer::Stop DialogUpgrade::start_up_grade()
{
    // A call while a transfer runs returns Finished without starting another transfer.
    if (m_transferring)
        return UpgradeTransfer::Stop::Finished;
    // NoLoader tells on_loaderWait that a retry may find the loader later.
    if (!m_hid.HID_FindDevices()) {
        qDebug() << "HID_FindDevices error\n";
        return UpgradeTransfer::Stop::NoLoader;
    }
    // The button stays disabled for the whole blocking transfer and is enabled again whatever the
    // result.
    m_controls.upgrade->setEnabled(false);
    const UpgradeTransfer::Stop stop = on_pushButton_start_clicked1();
    m_controls.upgrade->setEnabled(true);
    return stop;
}

UpgradeTransfer::Stop DialogUpgrade::on_pushButton_start_clicked1()
{
    m_transferring = true;
    // The transfer sends m_fileSize bytes from FirmwareBuffer, which holds Capacity bytes.
    UpgradeTransfer transfer(&m_hid, FirmwareBuffer::data(), FirmwareBuffer::Capacity, m_fileSize);
    transfer.onProgress = [this](int value) {
        m_controls.progress->setValue(value);
        m_controls.progress->repaint(); // the run holds the event loop
    };
    // The transfer decides when the pending state ends. setPending also clears the global flag at
    // that point.
    transfer.onPendingEnded = [this] { setPending(false); };
    const UpgradeTransfer::Result result = transfer.run();
    m_transferring = false;
    // Only success is shown. Any other outcome reaches the caller only through the returned stop.
    if (result.succeeded())
        showPrompt(tr("升级成功!"));
    return result.stop;
}

bool DialogUpgrade::loaderPresent()
{
    const QList<HidInterfaceInfo> interfaces = HidBackend::instance()->enumerate();
    for (const HidInterfaceInfo& info : interfaces)
        if (info.usagePage == MV_HID::VendorUsagePage && info.usage == MV_HID::LoaderUsage)
            return true;
    return false;
}

void DialogUpgrade::on_deviceArrived(const QString& name, quint16 vid, quint16 pid)
{
    Q_UNUSED(name)
    qDebug() << "设备插入";
    qDebug().noquote() << QString::asprintf("in %04X %04X\n", vid, pid);
    // Arrivals are ignored unless an upgrade is pending. Each arrival resets the number of tries.
    if (!m_pending)
        return;
    m_loaderWaitLeft = LoaderWaitTries;
    on_loaderWait();
}

void DialogUpgrade::on_loaderWait()
{
    // If LoaderWaitTries were 3: the first call leaves 2 and arms the timer while the loader is
    // absent, the next leaves 1 and arms it again, and the last leaves 0 and tries the transfer
    // anyway.
    if (!m_pending || m_loaderWaitLeft <= 0)
        return;
    --m_loaderWaitLeft;
    if (!loaderPresent() && m_loaderWaitLeft > 0) {
        m_loaderWaitTimer->start();
        return;
    }
    const UpgradeTransfer::Stop stop = start_up_grade();
    // Only NoLoader and OpenFailed are retried, and only while the upgrade is pending and tries
    // are left. Any other stop ends the wait.
    const bool retry = stop == UpgradeTransfer::Stop::NoLoader || stop == UpgradeTransfer::Stop::OpenFailed;
    if (retry && m_pending && m_loaderWaitLeft > 0)
        m_loaderWaitTimer->start();
}

// Removal is only logged; a pending upgrade stays pending.
void DialogUpgrade::on_deviceRemoved(const QString& name, quint16 vid, quint16 pid)
{
    Q_UNUSED(name)
    qDebug() << "设备移除";
    qDebug().noquote() << QString::asprintf("out %04X %04X\n", vid, pid);
}
