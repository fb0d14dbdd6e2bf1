#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/WidgetSystem.h"
#include "VirtualDeviceModule/RegisterIds.h"
#include "config/Environment.h"
#include "config/GlobalState.h"

#include <QCoreApplication>
#include <QDebug>

// The system page's place in the window: built hidden on first use or while the window
// idles, its signals relayed, the unit's system values shown on it (kept in its slot
// until it is built).

Page* DR43_MainWindow::buildSystemPage()
{
    qDebug() << "建立系统页面";
    auto* system = new WidgetSystem(this);
    stackAsAtStart(system, 8);
    return system;
}

void DR43_MainWindow::keepSystemPageStart()
{
    // As the page would when built at start: the unit's access point from its entries, the
    // table from the backups there are now.
    setTcpIpAddress(Environment::unitAddress());
    setTcpPort(Environment::unitPort());
    m_slots[8].backupNames = WidgetSystem::backupNamesIn(QCoreApplication::applicationDirPath());
}

void DR43_MainWindow::systemPageShown()
{
    systemPage()->on_ClearFocus();
}

void DR43_MainWindow::showSystemPageValue(int id, const RequestData& data)
{
    const bool start
        = id == RegisterId::MusicStartVolume || id == RegisterId::MicStartVolume || id == RegisterId::EffectStartVolume;
    showPageValue(8, keptValueOf(data, start ? volumeLimit((id - RegisterId::MusicStartVolume) / 2) : 0));
}

void DR43_MainWindow::applySystemValue(WidgetSystem* page, const KeptValue& value)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(value.payload.constData());
    const RecordView view(bytes, int(value.payload.size()));
    switch (value.id) {
    case RegisterId::ModeName:
        page->up_Mode_Name(value.function, bytes);
        break;
    case RegisterId::DeviceModeLoad:
        page->set_Current_Mode(view.i16(0));
        break;
    case RegisterId::SystemPassword:
        page->up_PassWord(bytes);
        break;
    case RegisterId::KeyLockPassword:
        page->up_Auto_Key_PassWord(bytes);
        break;
    case RegisterId::MusicStartVolume:
    case RegisterId::MicStartVolume:
    case RegisterId::EffectStartVolume:
        page->showStart((value.id - RegisterId::MusicStartVolume) / 2, view.u16(0), value.limit);
        break;
    case RegisterId::MusicVolumeLimit:
    case RegisterId::MicVolumeLimit:
    case RegisterId::EffectVolumeLimit:
        page->showLimit((value.id - RegisterId::MusicVolumeLimit) / 2, view.u16(0));
        break;
    case RegisterId::UserAdmin:
        page->set_User_Admin(view.u16(0));
        break;
    case RegisterId::KeyLock:
        page->set_Auto_Key(view.u16(0));
        break;
    default:
        break;
    }
}
