#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/LittleEndian.h"
#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Kit/Dialog.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/ShowPaint.h"
#include "UI/Model/InputPageRules.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Model/PageRecordTransfer.h"
#include "UI/Model/PageRecords.h"
#include "UI/WidgetSound.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"
#include "VirtualDeviceModule/FileAccess.h"
#include "VirtualDeviceModule/RegisterIds.h"

#include <QDebug>
#include <QFile>
#include <QTimer>

#include <cstring>

// The page-record store kept from the pages, the PC backup file, sending every page to
// the unit, and the delays the output pages and the sound-field page share.

using namespace PageRecordTransfer;

void DR43_MainWindow::showPageRecord(int block, const uint8_t* record, int length)
{
    // The microphone page takes a record only while shown: hidden, it is shown for it.
    QWidget* mic = builtPage(1);
    const bool showForIt = block == MicBlock && mic && mic != m_currentWidget;
    if (showForIt)
        mic->show();
    applyPageRecord(block, record, length);
    if (showForIt)
        mic->hide();
}

bool DR43_MainWindow::storePageBlock(int block)
{
    Slot slot;
    if (!slotOf(block, &slot))
        return false;
    QByteArray record(slot.size, '\0');
    if (!readPageRecord(block, reinterpret_cast<uint8_t*>(record.data()), slot.size))
        return false;
    std::memcpy(g_pageRecords.bytes + slot.offset, record.constData(), static_cast<size_t>(slot.size));
    return true;
}

bool DR43_MainWindow::storeOutputBank(int block, bool discoBank)
{
    Slot slot;
    PageRecords::Output output;
    if (!slotOf(block, &slot) || !outputOf(block, &output))
        return false;
    QByteArray record(slot.size, '\0');
    if (!readPageRecord(block, reinterpret_cast<uint8_t*>(record.data()), slot.size))
        return false;
    PageRecords::bankCopy(output, discoBank ? PageRecords::Bank::Disco : PageRecords::Bank::Sing,
        reinterpret_cast<const uint8_t*>(record.constData()), g_pageRecords.bytes + slot.offset);
    return true;
}

void DR43_MainWindow::storeLeftPage(int previousPage)
{
    switch (previousPage) {
    case 1:
        storePageBlock(MusicBlock);
        break;
    case 2:
        storePageBlock(MicBlock);
        break;
    case 3:
        storePageBlock(EchoBlock);
        storePageBlock(ReverbBlock);
        break;
    case 4:
        storeOutputBank(MainOutBlock, g_isDiscoMode);
        break;
    case 5:
        storeOutputBank(SurroundBlock, g_isDiscoMode);
        break;
    case 6:
        storeOutputBank(CenterBlock, g_isDiscoMode);
        break;
    case 7:
        storeOutputBank(SubBlock, g_isDiscoMode);
        break;
    default:
        break;
    }
}

void DR43_MainWindow::fillPageRecords()
{
    for (int block :
        { MusicBlock, MicBlock, EchoBlock, ReverbBlock, MainOutBlock, SurroundBlock, CenterBlock, SubBlock })
        storePageBlock(block);
}

void DR43_MainWindow::setPage(int index, Page* page)
{
    if (index < 0 || index >= PageCount)
        return;
    m_slots[size_t(index)].page = page;
    // The pages' feet lie under the title bar, where they draw nothing.
    if (page && m_titleBar)
        ShowPaint::keepClearOf(page, m_titleBar);
}

// Sending every page: the heartbeat pauses, the store as it is now goes out block by
// block on the schedule, and the heartbeat resumes. Each row waits for the one before
// it, so the blocks keep their spacing even when the program is held up.
void DR43_MainWindow::on_PC_Send_Data()
{
    qDebug() << "  DR43_MainWindow::on_PC_Send_Data() ";
    if (m_sendAllRunning) {
        qWarning() << "全部页面发送中, 忽略新的发送";
        return;
    }
    m_sendAllRunning = true;
    showSelfClosingNotice(SendAllNoticeMs, true);
    sendHeartbeatSwitch(0);
    sendAllRow(0, QByteArray(reinterpret_cast<const char*>(g_pageRecords.bytes), PageRecords::Size));
}

void DR43_MainWindow::sendAllRow(int row, const QByteArray& store)
{
    const auto& rows = sendSchedule();
    const int wait = rows[static_cast<size_t>(row)].atMs - (row > 0 ? rows[static_cast<size_t>(row - 1)].atMs : 0);
    QTimer::singleShot(wait, Qt::PreciseTimer, this, [this, row, store] {
        const auto& schedule = sendSchedule();
        const int block = schedule[static_cast<size_t>(row)].block;
        const QByteArray payload = blockPayload(block, reinterpret_cast<const uint8_t*>(store.constData()));
        auto* data = RequestData::write(7, RegisterId::PageRecordBlock);
        data->setBytes(0, payload.constData(), payload.size());
        data->payloadLength = payload.size();
        relayDataChanged(data);
        if (row + 1 < static_cast<int>(schedule.size())) {
            sendAllRow(row + 1, store);
            return;
        }
        sendHeartbeatSwitch(1);
        m_sendAllRunning = false;
    });
}

void DR43_MainWindow::sendHeartbeatSwitch(int value)
{
    auto* data = new SystemData(16, value);
    data->tag = 0;
    relaySystemFunc(data, false);
}

// PC backup: the store in the file's order, written whole or not at all.
void DR43_MainWindow::on_saveFile(QString strPath)
{
    qDebug() << "Save to Path: " << strPath;
    // The music record's two work-mode fields follow the window's.
    RecordWriter music(g_pageRecords.bytes, 4);
    music.setI16(0, g_isManualMode ? 1 : 0);
    music.setI16(2, g_isDiscoMode ? 1 : 0);
    QString error;
    if (!FileAccess::writeAtomically(strPath, backupOf(g_pageRecords.bytes), &error)) {
        qWarning() << " OPen File error" << strPath << error;
        showMessage(m_language == 1 ? tr("保存文件失败!") : tr("Failed to save the file!"));
        return;
    }
    showBackupSaved(strPath);
}

void DR43_MainWindow::showBackupSaved(const QString& path)
{
    const bool chinese = m_language == 1;
    auto* dialog = new DialogReset(this);
    DialogReset::init(dialog, chinese ? tr("  提示") : tr("  tips"), 0, 0, 338, 170);
    const QString labelStyle = globalStyle(QStringLiteral("WidgetDlgResetLabel"));
    auto* text = new Label(dialog);
    Label::init(text, chinese ? tr("保存文件成功 !") : tr("The file has been saved successfully. !"), 1, 52, 315, 20,
        labelStyle);
    text->setAlignment(Qt::AlignCenter);
    auto* pathLabel = new Label(dialog);
    Label::init(pathLabel, path, 5, 90, 315, 34, labelStyle);
    pathLabel->setAlignment(Qt::AlignCenter);
    pathLabel->setWordWrap(true);
    auto* ok = new PushButtonSystem(dialog);
    PushButtonSystem::init(ok, tr("确认"), 97, 137, 120, 26, globalStyle(QStringLiteral("WidgetDlgButton")));
    ok->setText(chinese ? tr("确认") : tr("Yes"));
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->setModal(true);
    runMessageDialog(dialog);
}

// A backup is taken only whole: a file that is not exactly the store's size changes
// nothing.
void DR43_MainWindow::on_loadFile(QString strPath)
{
    qDebug() << "Load to Path: " << strPath;
    QFile file;
    QByteArray bytes;
    if (FileAccess::open(&file, strPath, QIODevice::ReadOnly)) {
        bytes = file.read(BackupSize + 1);
        file.close();
    } else {
        qWarning() << " OPen File error" << strPath;
    }
    if (bytes.size() != BackupSize) {
        qWarning() << "备份文件无效, 不加载:" << strPath << bytes.size();
        showMessage(m_language == 1 ? tr("备份文件无效!") : tr("Invalid backup file!"));
        return;
    }
    restoreBackup(bytes, g_pageRecords.bytes);
    for (int block : backupOrder()) {
        Slot slot;
        slotOf(block, &slot);
        // The main output page marks such a load (its band 5).
        if (Page* page = builtPage(pageOfBlock(block)))
            page->applyBackupRecord(block, g_pageRecords.bytes + slot.offset, slot.size);
        else
            applyPageRecord(block, g_pageRecords.bytes + slot.offset, slot.size);
    }
    // Another page on show, the microphone page is given its record a second time.
    if (builtPage(1) != m_currentWidget) {
        Slot slot;
        slotOf(MicBlock, &slot);
        showPageRecord(MicBlock, g_pageRecords.bytes + slot.offset, slot.size);
    }
    syncEQPassButton();
}

namespace {

bool isDelayNum(int num)
{
    return num == 4 || num == 5 || num == 6 || num == 7 || num == 8 || num == 16;
}

} // namespace

void DR43_MainWindow::on_Change_Delay(int num, int val)
{
    // 4, 5 main output left, right; 6 centre; 7 subwoofer; 8, 16 surround left, right: the
    // output page keeps it, or its slot until it is built.
    const int index = num == 4 || num == 5 ? 3 : num == 6 ? 5 : num == 7 ? 6 : num == 8 || num == 16 ? 4 : -1;
    if (index < 0)
        return;
    const int output = num == 5 || num == 16 ? 1 : 0;
    PageSlot& slot = m_slots[size_t(index)];
    if (slot.page)
        slot.page->setDelayMemory(output, val);
    else
        slot.delays[size_t(output)] = val;
}

void DR43_MainWindow::on_Sound_Delay(int num, int val)
{
    if (!isDelayNum(num))
        return;
    // The sound-field page follows a delay set on an output page; the write it would
    // make of it again is dropped.
    m_soundFieldMuted = true;
    const float ms = static_cast<float>(val) / 10.0f;
    PageSlot& slot = m_slots[7];
    const int speaker = WidgetSound::speakerOfNum(num);
    if (slot.page) {
        // It shows ms and its slot moves the speaker; the write that makes is dropped.
        slot.page->followDelay(num, ms);
    } else if (speaker >= 0) {
        // Kept for the page; the delay it reports back reaches the output page now.
        slot.speakerDelays[size_t(speaker)] = ms;
        slot.speakerDelaySet[size_t(speaker)] = true;
        on_Change_Delay(num, InputRules::delayCode(ms));
    }
    m_soundFieldMuted = false;
}
