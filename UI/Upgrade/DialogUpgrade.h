#pragma once

#include "UI/Kit/Dialog.h"
#include "UI/Model/UpgradeTransfer.h"
#include "UI/Model/mv_hid.h"

#include <QProgressBar>
#include <QString>

class DeviceChangeNotifier;
class LineEdit;
class PushButtonSystem;
class QTimer;

// The progress bar of the two upgrade dialogs.
class ProgressBar : public QProgressBar
{
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);
};

// The controls both upgrade dialogs show, at the same places.
struct UpgradeDialogControls
{
    PushButtonSystem* choose = nullptr;
    PushButtonSystem* upgrade = nullptr;
    PushButtonSystem* cancel = nullptr;
    LineEdit* path = nullptr;
    ProgressBar* progress = nullptr;

    // Builds them in dialog; each dialog translates the texts in its own context.
    static UpgradeDialogControls build(
        QDialog* dialog, const QString& chooseText, const QString& upgradeText, const QString& cancelText);
};

// The USB HID firmware upgrade: the user chooses a firmware file (".fw") and presses
// upgrade; the dialog either finds the unit's boot loader and sends the file at once,
// or asks the running unit to reboot into its loader and sends the file when the
// loader's USB device arrives.
class DialogUpgrade : public Dialog
{
    Q_OBJECT
public:
    // After a USB arrival, the loader's HID interface is looked for this often and this
    // many times: it appears a moment after the USB device.
    static constexpr int LoaderWaitMs = 250;
    static constexpr int LoaderWaitTries = 12;

    explicit DialogUpgrade(QWidget* parent = nullptr);
    ~DialogUpgrade() override;

    // Resizes to w x h (x and y are not used), builds the title strip and sets the title.
    void init(int x, int y, int w, int h);
    // Watches USB arrivals; logs "注册USB设备通知失败" when the platform cannot.
    void RegisterDevice();
    // Finds the loader and runs the transfer; the upgrade button is disabled meanwhile.
    UpgradeTransfer::Stop start_up_grade();
    // The transfer: ends the pending state after the code and the const data and
    // shows the success prompt after the closing report.
    UpgradeTransfer::Stop on_pushButton_start_clicked1();
    // Reads and checks the chosen file; a file refused (with a prompt) is forgotten.
    bool loadFile(const QString& path);

    PushButtonSystem* chooseButton() const { return m_controls.choose; }
    PushButtonSystem* upgradeButton() const { return m_controls.upgrade; }
    PushButtonSystem* cancelButton() const { return m_controls.cancel; }
    LineEdit* pathEdit() const { return m_controls.path; }
    ProgressBar* progressBar() const { return m_controls.progress; }
    QString filePath() const { return m_filePath; }
    int fileSize() const { return m_fileSize; }
    bool isPending() const { return m_pending; }
    DeviceChangeNotifier* deviceNotifier() const { return m_notifier; }

public slots:
    void on_pushbuttonFileChooseClick();
    void on_pushbuttonUpgradeClick();

private slots:
    void on_deviceArrived(const QString& name, quint16 vid, quint16 pid);
    void on_deviceRemoved(const QString& name, quint16 vid, quint16 pid);
    void on_loaderWait();

private:
    void forgetFile();
    void setPending(bool pending);
    void showPrompt(const QString& text);
    static bool loaderPresent();

    UpgradeDialogControls m_controls;
    QString m_filePath;
    bool m_pending = false;
    MV_HID m_hid;
    int m_fileSize = 0;
    DeviceChangeNotifier* m_notifier = nullptr;
    QTimer* m_loaderWaitTimer = nullptr;
    int m_loaderWaitLeft = 0;
    bool m_transferring = false;
};
