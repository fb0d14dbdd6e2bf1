/*
 * Turns title-bar menu and button actions into device requests and modal dialogs. Writes go out as
 * RequestData records through evt_dataChanged, and numbered system functions go out as SystemData
 * records through evt_systemFunc; the receiver takes ownership of each record. Dialogs are created
 * on this widget, run with exec() and released with deleteLater() once exec() returns. The V2
 * upgrade dialog is kept in m_upgradeDialog so that a later upgradeFinished result can reach it.
 * The window buttons switch the top-level window between minimised, normal and maximised, and swap
 * the maximise button's sheet to match.
 */
#include "UI/WidgetTitle_2.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/DialogMode.h"
#include "UI/DialogSGC.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Upgrade/DialogUpgrade.h"
#include "UI/Upgrade/dialogupgradev2.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/DeviceFlags.h"
#include "config/GlobalXMLConfiguration.h"

#include <QDebug>
#include <QPushButton>

namespace {

// Maximise button looks: window normal (N) and maximised (M).
const char* const kSheetN
    = " PushButtonTitle {border-image:url(:/res/img/T450_PC/top_big_but.png);   }PushButtonTitle:hover "
      "{border-image:url(:/res/img/T450_PC/top_big_but_click.png);}PushButtonTitle:disabled "
      "{border-image:url(:/res/img/T450_PC/top_big_but.png);}PushButtonTitle:pressed "
      "{border-image:url(:/res/img/T450_PC/top_big_but_click.png); }";
// onClicked sets this sheet right after showMaximized(), and kSheetN right after showNormal(), so
// the button's look follows the state the click has just produced.
const char* const kSheetM
    = "PushButtonTitle { border-image:url(:/res/img/T450_PC/narrow.png);} PushButtonTitle:hover { "
      "border-image:url(:/res/img/T450_PC/narrow_click.png); }PushButtonTitle:disabled { "
      "border-image:url(:/res/img/T450_PC/narrow.png);}PushButtonTitle:pressed "
      "{border-image:url(:/res/img/T450_PC/narrow_click.png); } ";

} // namespace

// Builds a write record for the given kind and id and copies the whole payload into it from byte
// offset 0. The one-byte payloads sent by the DSP switch and the factory reset fill only the first
// byte.
void WidgetTitle_2::sendWrite(int kind, int id, const QByteArray& payload)
{
    auto* data = RequestData::write(kind, id);
    data->setBytes(0, payload.constData(), payload.size());
    emit evt_dataChanged(data); // the receiver owns the record
}

// Puts the tag on a record for the given function code. Every evt_systemFunc emitted in these
// files passes false as the second argument.
void WidgetTitle_2::sendSystemFunc(int code, int tag)
{
    auto* data = new SystemData(code);
    data->tag = tag;
    emit evt_systemFunc(data, false); // the receiver owns the record
}

void WidgetTitle_2::emitLoadingNotice()
{
    // Code 11 is the only record sent through evt_tUI here. on_action_2 and on_CallModeClick emit
    // it before their writes and reads.
    auto* data = new SystemData(11);
    emit evt_tUI(data); // the main window shows the loading box and deletes the record
}

// Function 15, then 12 in the input view or 7 in the output view.
void WidgetTitle_2::sendReadsAfterRecall(bool followView)
{
    // Both requests carry tag 2 and go out in this order. For example, followView true in the
    // input view sends 15 then 12, and followView false sends 15 then 7 whatever the view.
    sendSystemFunc(15, 2);
    sendSystemFunc(followView && g_isInputView ? 12 : 7, 2);
}

void WidgetTitle_2::on_action_1()
{
    qDebug() << "Enclish";
}

// Builds a fixed-size confirmation prompt. Only an accepted prompt resets the device; a rejected
// one just releases the dialog.
void WidgetTitle_2::on_action_2()
{
    auto* prompt = new DialogReset(this);
    auto* ok = new PushButtonSystem(prompt);
    auto* cancel = new PushButtonSystem(prompt);
    const QString buttonStyle = globalStyle(QStringLiteral("WidgetDlgButton"));
    PushButtonSystem::init(ok, tr("确认"), 23, 137, 120, 26, buttonStyle);
    PushButtonSystem::init(cancel, tr("取消"), 166, 137, 120, 26, buttonStyle);
    connect(ok, &QPushButton::clicked, prompt, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, prompt, &QDialog::reject);
    DialogReset::init(prompt, tr("  提示"), 0, 0, 315, 194);

    const QString labelStyle = globalStyle(QStringLiteral("WidgetDlgResetLabel"));
    auto* text = new Label(prompt);
    Label::init(text, tr("该操作会恢复到出厂时的状态"), 0, 90, 315, 20, labelStyle);
    text->setAlignment(Qt::AlignCenter);
    auto* warning = new Label(prompt);
    Label::init(warning, tr("警告!"), 139, 60, 208, 20, labelStyle);

    // On accept the order is: loading notice, a one-byte write to kind 2 id 1, the reads that
    // follow the current view, marking only the current side as loaded in the mode dialog, and
    // finally the UI reset signal.
    if (prompt->exec() == QDialog::Accepted) {
        emitLoadingNotice();
        QByteArray reset(1, char(0xCC));
        sendWrite(2, 1, reset);
        sendReadsAfterRecall(true);
        markCurrentSideLoaded();
        emit evt_resetUI();
    }
    // Released on both outcomes. The buttons and labels were created with prompt as their parent,
    // so Qt deletes them along with it.
    prompt->deleteLater();
}

// Shows a modal message box with a single centred label. labelHeight sets that label's height, and
// every caller here passes 20. It is used by both version readouts and by the mode-file save
// failure.
void WidgetTitle_2::showPrompt(const QString& text, int labelHeight)
{
    auto* prompt = new DialogReset(this);
    DialogReset::init(prompt, tr("  提示"), 0, 0, 315, 130);
    auto* label = new Label(prompt);
    Label::init(label, text, 1, 72, 315, labelHeight, globalStyle(QStringLiteral("WidgetDlgResetLabel")));
    label->setAlignment(Qt::AlignCenter);
    prompt->exec();
    prompt->deleteLater();
}

void WidgetTitle_2::on_action_3()
{
    showPrompt(m_firmwareVersion, 20);
}

void WidgetTitle_2::on_action_4()
{
    // Reads the software version from the UI configuration entry keyed "450" each time the action
    // runs.
    showPrompt(GlobalXMLConfiguration::GetUIConfigureAttributes(QStringLiteral("450")).Software_Version, 20);
}

// Only the cancel button is wired here, to reject(), so an exec() result of 0 corresponds to that
// button or to any other rejection the dialog itself makes.
void WidgetTitle_2::on_action_5()
{
    auto* dialog = new DialogUpgrade(this);
    connect(dialog->cancelButton(), &QPushButton::clicked, dialog, &QDialog::reject);
    dialog->init(0, 0, 350, 140);
    if (dialog->exec() == 0)
        qDebug() << "取消";
    dialog->deleteLater();
}

// m_upgradeDialog is set before exec() so that upgradeFinished can reach the dialog while it is
// open. clearData runs before init and setLanguage.
void WidgetTitle_2::on_action_5_V2()
{
    auto* dialog = new DialogUpgradeV2(this);
    m_upgradeDialog = dialog;
    dialog->clearData();
    connect(dialog->cancelButton(), &QPushButton::clicked, dialog, &QDialog::reject);
    // onUpgradeClicked finds this dialog again through sender() rather than through
    // m_upgradeDialog.
    connect(dialog, &DialogUpgradeV2::UpgradeClicked, this, &WidgetTitle_2::onUpgradeClicked);
    dialog->init(0, 0, 350, 140);
    dialog->setLanguage(m_language);
    if (dialog->exec() == 0)
        qDebug() << "取消";
    dialog->deleteLater();
}

// Returns early when the signal did not come from a DialogUpgradeV2, including a direct call where
// sender() is null.
void WidgetTitle_2::onUpgradeClicked()
{
    auto* dialog = qobject_cast<DialogUpgradeV2*>(sender());
    if (!dialog)
        return;
    // A path that does not travel whole is not sent; the dialog asks for another file.
    if (!sendFirmwareUpdate(dialog->getFilePath()))
        QMetaObject::invokeMethod(
            dialog, [dialog] { dialog->onUpdateFinished(-1); }, Qt::QueuedConnection);
}

// Refuses an empty path and any path whose UTF-8 form is longer than FirmwarePathCapacity - 1
// bytes. With a capacity of 256, a 255-byte path passes and a 256-byte one returns false. The
// limit counts UTF-8 bytes, so a path of Chinese characters, at three bytes each, reaches it with
// about a third as many characters.
bool WidgetTitle_2::sendFirmwareUpdate(const QString& path)
{
    const QByteArray utf8 = path.toUtf8();
    if (utf8.isEmpty() || utf8.size() > FirmwarePathCapacity - 1) {
        qWarning() << "firmware path refused, length" << utf8.size();
        return false;
    }
    // Code 13 with tag 0 carries the original QString, not the UTF-8 bytes that were checked.
    auto* data = new SystemData(13);
    data->tag = 0;
    data->path = path;
    emit evt_systemFunc(data, false); // the receiver owns the record
    return true;
}

void WidgetTitle_2::upgradeFinished(int result)
{
    // Dropped when no upgrade dialog is open.
    if (auto* dialog = qobject_cast<DialogUpgradeV2*>(m_upgradeDialog.data()))
        dialog->onUpdateFinished(result);
}

// The SGC dialog's dataChanged is forwarded straight out as evt_dataChanged. m_sgcDialog points at
// the dialog only while exec() runs and is cleared right after.
void WidgetTitle_2::on_action_SGC()
{
    auto* dialog = new DialogSGC(this);
    m_sgcDialog = dialog;
    connect(dialog, &DialogSGC::dataChanged, this, &Widget::evt_dataChanged);
    dialog->exec();
    dialog->deleteLater();
    m_sgcDialog = nullptr;
}

void WidgetTitle_2::on_pushbuttonRouteClick()
{
    // Any nonzero switch value counts as on.
    emit evt_routeSwitch(m_routeButton->getValue() != 0);
}

// Checked shows the input text and unchecked the output text, in Chinese when m_menuLanguage is 1
// and in English otherwise.
void WidgetTitle_2::on_pushbuttonInputAndOutputSettingClicked()
{
    const bool checked = m_inputOutputButton->isChecked();
    if (m_menuLanguage == 1)
        m_inputOutputButton->setText(checked ? tr("输入设置") : tr("输出设置"));
    else
        m_inputOutputButton->setText(checked ? tr("Input") : tr("Output"));
    emit evt_inputAndOutputClicked(checked);
    // Checking forces the route switch to 0, styles it off and disables it, then reports that.
    // Unchecking only re-enables the switch and leaves its value at 0.
    if (checked) {
        m_routeButton->setEnabled(false);
        m_routeButton->setValue(0);
        m_routeButton->setOffStyle();
        emit evt_routeDisabled(true);
    } else {
        m_routeButton->setEnabled(true);
        emit evt_routeDisabled(false);
    }
}

void WidgetTitle_2::on_SwitchChanged_DSP()
{
    const int value = m_dspSwitch->getValue();
    // Only the low 8 bits of the switch value are sent, as one byte; for example, 257 goes out as
    // 1. evt_DSPSwitch still carries the full value.
    sendWrite(int(m_dspSwitch->getKind()), m_dspSwitch->getId(), QByteArray(1, char(value & 0xFF)));
    emit evt_DSPSwitch(value);
}

void WidgetTitle_2::on_timeoutTips()
{
    m_tipLabel->hide();
}

void WidgetTitle_2::on_pushbuttonModeClick()
{
    // Acts on a second source set that this bar does not build: nothing to switch.
    qDebug() << "on_pushbuttonModeClick";
}

// Serves the three window buttons through sender() and acts on the top-level window. It returns
// when there is no QPushButton sender.
void WidgetTitle_2::onClicked()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    QWidget* window = this->window();
    if (!button || !window || !window->isWindow())
        return;
    if (button == m_minimizeButton) {
        window->showMinimized();
    } else if (button == m_maximizeButton) {
        // A maximised window is restored and gets kSheetN; a window in any other state is
        // maximised and gets kSheetM.
        if (window->isMaximized()) {
            window->showNormal();
            m_maximizeButton->setStyleSheet(QLatin1String(kSheetN));
        } else {
            window->showMaximized();
            m_maximizeButton->setStyleSheet(QLatin1String(kSheetM));
        }
    } else if (button == m_closeButton) {
        window->close();
    }
}
