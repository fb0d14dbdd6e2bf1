/*
 * Handles the unit's TCP address and port entries and the backup files kept on the PC. The address
 * and port are checked through SystemPageRules, and a refused entry goes back to the value still
 * in use. Backup names are read from the backup folder under m_applicationFolder and shown
 * numbered in the table. A save is confirmed by prompt, and again when the name already exists,
 * then handed on through evt_saveFile. A send checks the chosen file's size, emits evt_loadFile
 * and, only when online, evt_PC_Send_Data, followed by a notice after SentNoticeMs.
 */
#include "UI/WidgetSystem.h"

#include "CommunicationModule/LinkState.h"
#include "UI/Kit/Dialog.h"
#include "UI/Model/PageRecords.h"
#include "UI/Model/SystemPageRules.h"
#include "UI/Widgets/LineEdit.h"
#include "UI/Widgets/LineEditNum.h"
#include "config/GlobalState.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QTableWidget>

#include <cmath>

// The unit's TCP address and port, and the PC backups: listed from the backup folder,
// saved and loaded by the main window, sent to the unit on the page's schedule.

void WidgetSystem::on_IpAddrChanged()
{
    // A text that is not an IPv4 address is never stored; the entry is rewritten with
    // tcpIpAddress(), so the field shows the address that is still in use.
    const QString text = m_le_IpAddr->text();
    if (!SystemPageRules::isIpv4Address(text)) {
        qWarning() << "WidgetSystem::on_IpAddrChanged_V refused" << text;
        m_le_IpAddr->setText(tcpIpAddress());
        return;
    }
    setTcpIpAddress(text);
    qDebug() << "WidgetSystem::on_IpAddrChanged_V " << text;
}

void WidgetSystem::on_PortChanged()
{
    // portOf returns a negative value for text it cannot read, and setTcpPort is then never
    // called. A readable port can still be refused by setTcpPort. Either way the entry shows
    // tcpPort() again.
    const int port = SystemPageRules::portOf(m_le_Port->text());
    if (port < 0 || !setTcpPort(port)) {
        qWarning() << "WidgetSystem::on_PortChanged_V refused" << m_le_Port->text();
        m_le_Port->setText(QString::number(tcpPort()));
        return;
    }
    qDebug() << "WidgetSystem::on_PortChanged_V " << port;
}

// This only stores the folder and leaves the table as it is, so a caller that wants the new
// listing also calls refreshBackupList.
void WidgetSystem::setApplicationFolder(const QString& folder)
{
    m_applicationFolder = folder;
}

QString WidgetSystem::backupFolderPath() const
{
    return SystemPageRules::backupFolder(m_applicationFolder);
}

QStringList WidgetSystem::backupNamesIn(const QString& applicationFolder)
{
    return SystemPageRules::backupNames(SystemPageRules::backupFolder(applicationFolder));
}

void WidgetSystem::refreshBackupList()
{
    showBackupNames(backupNamesIn(m_applicationFolder));
}

// Rebuilds the table from nothing: one row per name, a 1-based number centred in column 0 and the
// name in column 1. Row height follows the height ratio, so a 600-pixel design shown at 900 pixels
// gives 1.5 and rows of trunc(24*1.5)=36. A design height of 0 keeps the ratio at 1.
void WidgetSystem::showBackupNames(const QStringList& names)
{
    m_tabel_widget->setRowCount(0);
    const float ratio = m_rectDesign.height() > 0 ? float(height()) / float(m_rectDesign.height()) : 1.0f;
    const int rowHeight = static_cast<int>(std::trunc(24 * ratio));
    for (int row = 0; row < names.size(); ++row) {
        m_tabel_widget->insertRow(row);
        auto* number = new QTableWidgetItem(QString::asprintf("%d", row + 1));
        number->setTextAlignment(Qt::AlignCenter);
        m_tabel_widget->setItem(row, 0, number);
        m_tabel_widget->setItem(row, 1, new QTableWidgetItem(names.at(row)));
        m_tabel_widget->setRowHeight(row, rowHeight);
    }
}

void WidgetSystem::clearEntries(const QList<LineEdit*>& entries)
{
    for (LineEdit* edit : entries)
        edit->deselect();
    for (LineEdit* edit : entries)
        edit->clearFocus();
}

void WidgetSystem::clearEntriesSoon()
{
    // An entry the user focuses before the clear runs keeps its focus and what is typed.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    // The focused widget is held as a QPointer, so it reads as null if it is deleted before the 10
    // ms timer fires.
    after(10, Qt::CoarseTimer, [this, focused] {
        QList<LineEdit*> entries = allEntries();
        QWidget* now = QApplication::focusWidget();
        // Only a widget that gained focus during the wait is spared. If focus is unchanged or
        // gone, every entry is cleared.
        if (now && now != focused)
            entries.removeAll(qobject_cast<LineEdit*>(now));
        clearEntries(entries);
    });
}

// Reads the folder again so a name just saved can be found, then selects the row whose name
// matches exactly. With no match, row 0 is selected and the name entry loses focus and selection.
void WidgetSystem::selectBackup(const QString& name)
{
    qDebug() << "mShowConfigFiles 000";
    refreshBackupList();
    qDebug() << "mShowConfigFiles 001" << m_tabel_widget->rowCount();
    for (int row = 0; row < m_tabel_widget->rowCount(); ++row) {
        const QString shown = m_tabel_widget->item(row, 1)->text();
        qDebug() << "selectedText : " << shown;
        if (shown == name) {
            m_tabel_widget->selectRow(row);
            return;
        }
    }
    m_tabel_widget->selectRow(0);
    m_le_Backup_Name->clearFocus();
    m_le_Backup_Name->deselect();
}

// The writing is done by whatever handles evt_saveFile; this method only passes the path on.
void WidgetSystem::saveBackup(const QString& path)
{
    qDebug() << "strPath " << path;
    emit evt_saveFile(path);
}

// Nothing happens while offline. An empty name gets a notice with no buttons. Otherwise a confirm
// prompt leads to the save, and a name already in the folder needs a second confirm before it is
// overwritten.
void WidgetSystem::on_Computer_Save()
{
    qDebug() << " WidgetSystem::on_Computer_Save() ";
    if (!g_isOnline) {
        qDebug() << "WidgetSystem::on_Computer_Save 离线时，返回";
        return;
    }
    const QString name = m_le_Backup_Name->text();
    if (name.isEmpty()) {
        runPrompt(makePrompt(m_nLanguage == 1 ? tr("模式名称不能为空!") : tr("The mode name cannot be empty!"),
            QRect(1, 72, 315, 17), {}));
        return;
    }
    m_le_Backup_Name->clearFocus();
    m_le_Backup_Name->deselect();
    const bool chinese = m_nLanguage == 1;
    runPrompt(makePrompt(chinese ? tr("是否保存文件?") : tr("Do you want to save the file?"), QRect(1, 62, 315, 20),
                  { { chinese ? tr("保存") : tr("Save"), QRect(37, 97, 100, 26) },
                      { chinese ? tr("取消") : tr("Cancel"), QRect(177, 97, 100, 26) } }),
        [this, name, chinese](int result) {
            // Cancelling the first prompt also empties the typed name.
            if (result != QDialog::Accepted) {
                m_le_Backup_Name->clear();
                return;
            }
            const QString folder = backupFolderPath();
            qDebug() << "Path " << folder;
            // A failed mkpath is only logged and the save still goes ahead.
            if (!QDir().mkpath(folder))
                qWarning() << "backup folder not created:" << folder;
            const QString path = SystemPageRules::backupPath(folder, name);
            // Both save branches use this. On the duplicate branch it runs whether or not the
            // overwrite is accepted.
            const auto clearName = [this] {
                m_le_Backup_Name->clearFocus();
                m_le_Backup_Name->deselect();
                m_le_Backup_Name->clear();
            };
            // The folder is listed again here rather than read from the table, and names must
            // match exactly to count as duplicates.
            if (!SystemPageRules::backupNames(folder).contains(name)) {
                saveBackup(path);
                clearName();
                selectBackup(name);
                return;
            }
            runPrompt(makePrompt(chinese ? tr("文件名重复！") : tr("Duplicate file name！"), QRect(1, 62, 315, 20),
                          { { chinese ? tr("确定") : tr("Yes"), QRect(37, 97, 100, 26) },
                              { chinese ? tr("取消") : tr("Cancel"), QRect(177, 97, 100, 26) } }),
                [this, name, path, clearName](int answer) {
                    clearName();
                    if (answer != QDialog::Accepted)
                        return;
                    qDebug() << "文件名重复替换之前的文件数据---------";
                    saveBackup(path);
                    selectBackup(name);
                });
        });
}

void WidgetSystem::on_Computer_Load() { }

void WidgetSystem::on_PC_SendData()
{
    const int row = m_tabel_widget->currentRow();
    qDebug() << "m_tabel_widget->currentRow : " << row;
    if (row < 0 || !m_tabel_widget->item(row, 1)) {
        runPrompt(makePrompt(m_nLanguage == 1 ? tr("未选择文件") : tr("No file selected"), QRect(1, 62, 315, 20),
            { { okText(), QRect(97, 97, 120, 26) } }));
        return;
    }
    const QString path = SystemPageRules::backupPath(backupFolderPath(), m_tabel_widget->item(row, 1)->text());
    qDebug() << "Lode File Path : " << path;
    // Only a whole backup is loaded and sent.
    const QFileInfo info(path);
    // Any size other than PageRecords::Size is refused, so evt_loadFile only ever gets files of
    // exactly that size.
    if (!info.isFile() || !info.isReadable() || info.size() != PageRecords::Size) {
        qWarning() << "backup refused:" << path << info.size();
        runPrompt(makePrompt(m_nLanguage == 1 ? tr("备份文件无效!") : tr("The backup file is not valid!"),
            QRect(1, 62, 315, 20), { { okText(), QRect(97, 97, 120, 26) } }));
        return;
    }
    // The load happens even when offline; only the send to the unit and the sent notice need the
    // link.
    emit evt_loadFile(path);
    clearEntriesSoon();
    emit evt_ClearFocus();
    if (!g_isOnline) {
        qDebug() << "WidgetSystem::on_PC_SendData 离线时，返回";
        return;
    }
    emit evt_PC_Send_Data();
    // SentNoticeMs after evt_PC_Send_Data, the password, name and mode entries are cleared and the
    // notice is shown; closing it emits evt_ClearFocus.
    after(SentNoticeMs, Qt::CoarseTimer, [this] {
        clearEntries({ m_le_Old_Lock_Password, m_le_New_Lock_Password, m_le_New_Lock_Password_Agin, m_le_Sys_Password,
            m_le_Old_Password, m_le_New_Password, m_le_New_Password_Agin, m_le_Backup_Name, m_le_Mode_Name });
        runPrompt(makePrompt(m_nLanguage == 1 ? tr("数据已发送!") : tr("Data sent to the device!"),
                      QRect(1, 62, 315, 20), { { okText(), QRect(97, 97, 120, 26) } }),
            [this](int) { emit evt_ClearFocus(); });
    });
}
