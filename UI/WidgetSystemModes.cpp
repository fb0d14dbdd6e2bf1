/*
 * Holds the names of the unit's mode slots and the current slot, fills the mode combo from them,
 * and sends recall and store requests. Names arrive one slot at a time through up_Mode_Name, and
 * the combo is rebuilt only when the last slot arrives. A recall sends three timed steps, measured
 * from the click. A store sends a single block and writes a new name into the local list once its
 * prompt closes.
 */
#include "UI/WidgetSystem.h"

#include "CommunicationModule/LinkState.h"
#include "UI/Kit/Dialog.h"
#include "UI/Model/SystemPageRules.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEdit.h"

#include <QDebug>

// The unit's 16 mode slots: names and the current slot as the unit reports them, a
// recall on a fixed timeline and a store under a name.

QString WidgetSystem::modeCaption() const
{
    const QString n = QString::number(m_nCurrentMode + 1);
    if (m_nLanguage == 1)
        return tr("设备模式管理 (") + tr("当前模式:") + n + QStringLiteral(")");
    return tr("Device Mode Management (") + tr("Current Mode:") + n + QStringLiteral(")");
}

// Clearing the combo loses its index, so callers pass the index to select afterwards.
void WidgetSystem::refillModeList(int select)
{
    m_listModeName.clear();
    for (const QString& entry : m_strModeName)
        m_listModeName << entry;
    m_combo_Mode->clear();
    m_combo_Mode->insertItems(0, m_listModeName);
    m_combo_Mode->updateCurrentIndex(select);
}

void WidgetSystem::up_Mode_Name(int index, const void* name)
{
    if (!SystemPageRules::isSlotIndex(index) || !name)
        return;
    m_strModeName[static_cast<size_t>(index)] = SystemPageRules::slotEntry(index,
        SystemPageRules::slotNameFromReport(static_cast<const uint8_t*>(name), SystemPageRules::ReportedNameBytes));
    // The list is rebuilt only when the last slot arrives, so names for earlier slots stay out of
    // the combo until then.
    if (index == SystemPageRules::SlotCount - 1)
        refillModeList(m_combo_Mode->currentIndex());
}

void WidgetSystem::set_Current_Mode(int mode)
{
    if (!SystemPageRules::isSlotIndex(mode)) {
        // No slot of that number: nothing stays selected, so nothing is recalled or stored.
        qWarning() << "当前模式超出范围" << mode;
        m_combo_Mode->updateCurrentIndex(-1);
        return;
    }
    m_combo_Mode->updateCurrentIndex(mode);
    m_nCurrentMode = mode;
    m_lab_Mode->setText(modeCaption());
}

void WidgetSystem::on_m_btn_Load_Mode()
{
    if (!g_isOnline) {
        qDebug() << "离线时，返回";
        return;
    }
    const int slot = m_combo_Mode->currentIndex();
    if (!SystemPageRules::isSlotIndex(slot)) {
        qWarning() << "未选择模式, 不调用";
        return;
    }
    qDebug() << "WidgetSystem:: 模式调用 ";
    // The first timer reads m_nCurrentMode when it fires, so a set_Current_Mode call before then
    // changes the value sent.
    m_nCurrentMode = slot;
    sendSystemFunction(16, 3);
    // The three timers all start from this call rather than from each other, so their order rests
    // on RecallWriteMs < RecallReadAllMs < RecallDoneMs.
    after(RecallWriteMs, Qt::PreciseTimer, [this] {
        qDebug() << " send data:" << m_nCurrentMode;
        sendValue(622, m_nCurrentMode);
    });
    after(RecallReadAllMs, Qt::PreciseTimer, [this] {
        emit evt_RealData();
        m_le_Old_Lock_Password->deselect();
        m_le_Old_Lock_Password->clearFocus();
    });
    after(RecallDoneMs, Qt::CoarseTimer, [this] {
        sendSystemFunction(16, 1);
        runPrompt(makePrompt(m_nLanguage == 1 ? tr("调用模式的请求已发送!") : tr("Load mode request sent!"), QRect(1, 62, 315, 20),
            { { okText(), QRect(97, 97, 120, 26) } }));
    });
}

void WidgetSystem::onm_btn_Save_Mode()
{
    qDebug() << "WidgetSystem:: 模式保存 ";
    if (!g_isOnline) {
        qDebug() << "离线时，返回";
        return;
    }
    const int slot = m_combo_Mode->currentIndex();
    if (!SystemPageRules::isSlotIndex(slot)) {
        qWarning() << "未选择模式, 不保存";
        return;
    }
    // An empty name entry keeps the slot's current name, taken from the combo text through
    // nameOfEntry.
    const bool newName = !m_le_Mode_Name->text().isEmpty();
    const QString name = newName ? m_le_Mode_Name->text() : SystemPageRules::nameOfEntry(m_combo_Mode->currentText());
    qDebug() << " ChangeModeName" << name;
    qDebug() << " ModeId send data:" << slot;
    const QByteArray block = SystemPageRules::storeBlock(slot, name);
    qDebug() << "ba.size()--------------- " << block.size();
    sendBlock(621, block);

    m_le_Mode_Name->clearFocus();
    m_le_Mode_Name->deselect();
    runPrompt(makePrompt(m_nLanguage == 1 ? tr("保存模式的请求已发送!") : tr("Save mode request sent!"), QRect(1, 52, 315, 20),
                  { { m_nLanguage == 1 ? tr("确认") : tr("OK"), QRect(97, 87, 120, 26) } }),
        [this, newName, slot, name](int) {
            // Only a new name is written into the local list, and only after the prompt closes.
            if (!newName)
                return;
            m_strModeName[static_cast<size_t>(slot)] = SystemPageRules::slotEntry(slot, name);
            refillModeList(slot);
            m_le_Mode_Name->clear();
        });
}
