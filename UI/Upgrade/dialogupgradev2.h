#pragma once

#include "UI/Upgrade/DialogUpgrade.h"

#include <QString>

class QTimer;

// The firmware upgrade of the title bar's menu: the user chooses an image (".bin")
// and presses upgrade; the dialog shows a creeping progress bar and raises
// UpgradeClicked(), which the title bar turns into the device layer's firmware
// request. The outcome comes back through onUpdateFinished. The last chosen image is
// remembered in "Setting.ini" in the user's temporary folder.
class DialogUpgradeV2 : public Dialog
{
    Q_OBJECT
public:
    static constexpr int TimerMs = 500;
    static constexpr int ProgressCeiling = 95;

    explicit DialogUpgradeV2(QWidget* parent = nullptr);

    void init(int x, int y, int w, int h);
    // 1 Chinese, any other value English.
    void setLanguage(int language);
    QString getFilePath() const { return m_filePath; }
    // 0 succeeded, -1 reselect the file, anything else failed.
    void onUpdateFinished(int result);

    static QString settingsPath();

    PushButtonSystem* chooseButton() const { return m_controls.choose; }
    PushButtonSystem* upgradeButton() const { return m_controls.upgrade; }
    PushButtonSystem* cancelButton() const { return m_controls.cancel; }
    LineEdit* pathEdit() const { return m_controls.path; }
    ProgressBar* progressBar() const { return m_controls.progress; }
    QTimer* progressTimer() const { return m_timer; }
    int language() const { return m_language; }

signals:
    void UpgradeClicked();

public slots:
    void on_pushbuttonFileChooseClick();
    void on_pushbuttonUpgradeClick();
    void onTimerOut();
    void clearData();

private:
    UpgradeDialogControls m_controls;
    QString m_filePath;
    QTimer* m_timer = nullptr;
    int m_language = 1;
};
