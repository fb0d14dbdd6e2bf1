/*
 * Recalls and stores the device's preset slots, and loads and saves mode files. A slot number
 * becomes one command byte, sent as the first byte of a four-byte write to kind 26 id 6; a recall
 * also signals a UI reset and requests fresh reads. m_inputSideCached and m_outputSideCached
 * record which side of the settings is ready. markCurrentSideLoaded runs after recalls from the
 * dialog and after file loads from the call dialog, and a mode file is saved only when both flags
 * are set. The same operations are reached from DialogMode dialogs and from the menu entries built
 * in buildMenus.
 */
#include "UI/WidgetTitle_2.h"

#include "UI/DialogBridge.h"
#include "UI/DialogMode.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/BridgeData.h"
#include "UI/Widgets/PushButton.h"
#include "VirtualDeviceModule/DeviceFlags.h"

#include <QDebug>
#include <QFileDialog>
#include <QPushButton>

uint8_t WidgetTitle_2::slotCommandByte(int slot, bool store)
{
    // Wraps any slot number into 0..127, negatives included, and sets the top bit for a store.
    // Slot 3 gives 0x03 to recall and 0x83 to store, slot -1 gives 0x7F and 0xFF, and slot 130
    // wraps to 2.
    const int n = ((slot % 128) + 128) % 128;
    return static_cast<uint8_t>(store ? 0x80 + n : n);
}

QString WidgetTitle_2::modeFileSavePath(const QString& path)
{
    // Appends .dat unless the path already contains it anywhere; "a.dat.bak" is kept as it is and
    // "mode" becomes "mode.dat".
    if (path.contains(QLatin1String(".dat")))
        return path;
    return path + QStringLiteral(".dat");
}

void WidgetTitle_2::recallSlot(int num)
{
    qDebug() << "调用 " << num;
    // Only byte 0 carries the command; the other three bytes stay zero.
    QByteArray payload(4, '\0');
    payload[0] = char(slotCommandByte(num, false));
    sendWrite(26, 6, payload);
}

void WidgetTitle_2::storeSlot(int num)
{
    qDebug() << "保存 " << num;
    QByteArray payload(4, '\0');
    payload[0] = char(slotCommandByte(num, true));
    sendWrite(26, 6, payload);
}

// Marks only the view now shown as ready, both in the call dialog and in the cached flags, and
// marks the other side not ready. saveModeFileTo then refuses until something sets the other flag
// as well.
void WidgetTitle_2::markCurrentSideLoaded()
{
    m_modeDialog->resetReady();
    const bool input = g_isInputView;
    m_modeDialog->setInputReady(input);
    m_modeDialog->setOutputReady(!input);
    m_inputSideCached = input;
    m_outputSideCached = !input;
}

void WidgetTitle_2::on_pushbuttonCallClick()
{
    qDebug() << "调用";
    // Reuses the long-lived m_modeDialog and reinitialises it for each call. Only the outcome of
    // exec() is logged here.
    m_modeDialog->init(DialogMode::KindOpen, m_currentMode, tr("  调用"), tr("调用内置音效："), tr("调用电脑文件："),
        tr("导入"), 0, 0, 359, 231);
    const int result = m_modeDialog->exec();
    qDebug() << (result == QDialog::Accepted ? "确定" : "取消");
}

void WidgetTitle_2::on_pushbuttonSaveClick()
{
    qDebug() << "保存";
    auto* dialog = new DialogMode(this);
    m_saveModeDialog = dialog;
    dialog->setInputReady(m_inputSideCached);
    dialog->setOutputReady(m_outputSideCached);
    dialog->init(DialogMode::KindSave, m_currentMode, tr("  保存"), tr("保存为内置音效："), tr("保存为电脑文件："),
        tr("导出"), 0, 0, 359, 231);
    // Each click signal runs the save slot, connected first, and then reject(). exec() therefore
    // reports rejected even after a save.
    connect(dialog, &DialogMode::evt_click, this, &WidgetTitle_2::on_SaveClick);
    connect(dialog, &DialogMode::evt_modeClick, this, &WidgetTitle_2::on_SaveModeClick);
    connect(dialog, &DialogMode::evt_click, dialog, &QDialog::reject);
    connect(dialog, &DialogMode::evt_modeClick, dialog, &QDialog::reject);
    dialog->setWarnLanguage(m_menuLanguage == 1);
    const int result = dialog->exec();
    qDebug() << (result == QDialog::Accepted ? "确定" : "取消");
    dialog->deleteLater();
}

void WidgetTitle_2::on_CallModeClick(int num)
{
    // The loading notice and the UI reset go out before the recall write, and the reads then
    // follow the current view.
    emitLoadingNotice();
    emit evt_resetUI();
    recallSlot(num);
    sendReadsAfterRecall(true);
    markCurrentSideLoaded();
}

void WidgetTitle_2::on_SaveModeClick(int num)
{
    storeSlot(num);
}

void WidgetTitle_2::on_CallClick(QString str)
{
    if (str.isEmpty())
        return;
    qDebug() << "导入路径：" << str;
    emit evt_loadModeFile(str);
    // Loading a file marks the current view's side ready, just as a recall does.
    markCurrentSideLoaded();
}

void WidgetTitle_2::on_SaveClick(QString str)
{
    if (str.isEmpty())
        return;
    saveModeFileTo(str);
}

// Both halves of a mode file must be ready; a save refused for that is told to the user.
void WidgetTitle_2::saveModeFileTo(const QString& path)
{
    const QString target = modeFileSavePath(path);
    qDebug() << "导出路径" << target;
    if (!(m_inputSideCached && m_outputSideCached)) {
        qWarning() << "mode file not saved, settings not ready:" << target;
        showModeFileSaveFailed(target);
        return;
    }
    emit evt_saveModeFile(target);
}

void WidgetTitle_2::showModeFileSaveFailed(const QString& path)
{
    qWarning() << "mode file not saved:" << path;
    showPrompt(tr("模式文件保存失败"), 20);
}

// Menu recall sends no loading notice and requests only function 7 with tag 2, whatever the view.
void WidgetTitle_2::menuRecallSlot(int num)
{
    emit evt_resetUI();
    recallSlot(num);
    sendSystemFunc(7, 2);
}

void WidgetTitle_2::on_actionScene_1() { }

void WidgetTitle_2::on_actionScene_2() { }

void WidgetTitle_2::on_actionScene_3()
{
    qDebug() << "导入";
    // Menu import loads the file but, unlike on_CallClick, leaves the side flags unchanged.
    const QString path = QFileDialog::getOpenFileName(this, tr("选择"), QString(), QStringLiteral("DATA(*.dat *.sce)"));
    if (path.isEmpty())
        return;
    qDebug() << "导入路径：" << path;
    emit evt_loadModeFile(path);
}

void WidgetTitle_2::on_actionScene_4()
{
    qDebug() << "导出";
    const QString path = QFileDialog::getSaveFileName(this, tr("保存"), QString(), QStringLiteral("*.dat;"));
    if (path.isEmpty())
        return;
    saveModeFileTo(path);
}

void WidgetTitle_2::on_actionScene_5()
{
    menuRecallSlot(1);
}
void WidgetTitle_2::on_actionScene_6()
{
    menuRecallSlot(2);
}
void WidgetTitle_2::on_actionScene_7()
{
    menuRecallSlot(3);
}
void WidgetTitle_2::on_actionScene_8()
{
    menuRecallSlot(4);
}
void WidgetTitle_2::on_actionScene_9()
{
    menuRecallSlot(5);
}
void WidgetTitle_2::on_actionScene_10()
{
    menuRecallSlot(6);
}
void WidgetTitle_2::on_actionScene_11()
{
    storeSlot(1);
}
void WidgetTitle_2::on_actionScene_12()
{
    storeSlot(2);
}
void WidgetTitle_2::on_actionScene_13()
{
    storeSlot(3);
}
void WidgetTitle_2::on_actionScene_14()
{
    storeSlot(4);
}
void WidgetTitle_2::on_actionScene_15()
{
    storeSlot(5);
}
void WidgetTitle_2::on_actionScene_16()
{
    storeSlot(6);
}

void WidgetTitle_2::on_pushbuttonBridgeClick()
{
    qDebug() << "桥接";
    auto* dialog = new DialogBridge(this);
    auto* ok = new PushButtonSystem(dialog);
    auto* cancel = new PushButtonSystem(dialog);
    const QString buttonStyle = globalStyle(QStringLiteral("WidgetDlgButton"));
    PushButtonSystem::init(ok, tr("确认"), 200, 168, 62, 20, buttonStyle);
    PushButtonSystem::init(cancel, tr("取消"), 351, 168, 62, 20, buttonStyle);
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    dialog->init(tr("  桥接"), 0, 0, 613, 232);
    if (dialog->exec() == QDialog::Accepted) {
        qDebug() << "确定";
        // On accept, the four pair flags are copied into the shared g_bridgeData before
        // evt_bridgeChanged, so receivers read the new values.
        for (int k = 0; k < 4; ++k)
            g_bridgeData.pair[k] = dialog->pairFlag(k);
        emit evt_bridgeChanged();
    } else {
        qDebug() << "取消";
    }
    dialog->deleteLater();
}
