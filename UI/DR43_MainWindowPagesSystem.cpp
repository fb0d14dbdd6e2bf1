#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/WidgetSystem.h"
#include "VirtualDeviceModule/RegisterIds.h"

// The system page's place in the window: built hidden with the pages, its signals
// relayed, the unit's system values shown on it.

void DR43_MainWindow::buildSystemPage()
{
    auto* system = new WidgetSystem(this);
    system->hide();
    setPage(8, system);
}

void DR43_MainWindow::connectSystemPage()
{
    WidgetSystem* page = systemPage();
    connect(page, &Widget::evt_dataChanged, this, &DR43_MainWindow::relayDataChanged);
    connect(page, &Widget::evt_systemFunc, this, &DR43_MainWindow::relaySystemFunc);
    connect(page, &WidgetSystem::evt_Music_Volume, this, &DR43_MainWindow::on_Music_Volume_Max);
    connect(page, &WidgetSystem::evt_Mic_Volume, this, &DR43_MainWindow::on_Mic_Volume);
    connect(page, &WidgetSystem::evt_Echo_Volume, this, &DR43_MainWindow::on_Echo_Volume);
    connect(page, &WidgetSystem::evt_RealData, this, &DR43_MainWindow::evt_RealData);
    connect(page, &WidgetSystem::evt_saveFile, this, &DR43_MainWindow::on_saveFile);
    connect(page, &WidgetSystem::evt_loadFile, this, &DR43_MainWindow::on_loadFile);
    connect(page, &WidgetSystem::evt_PC_Send_Data, this, &DR43_MainWindow::on_PC_Send_Data);
    connect(page, &WidgetSystem::evt_ClearFocus, this, &DR43_MainWindow::on_ClearFocus);
}

void DR43_MainWindow::systemPageShown()
{
    systemPage()->on_ClearFocus();
}

void DR43_MainWindow::showSystemPageValue(int id, const RequestData& data)
{
    WidgetSystem* page = systemPage();
    switch (id) {
    case RegisterId::ModeName:
        page->up_Mode_Name(data.function, data.payload);
        break;
    case RegisterId::DeviceModeLoad:
        page->set_Current_Mode(data.i16(0));
        break;
    case RegisterId::SystemPassword:
        page->up_PassWord(data.payload);
        break;
    case RegisterId::KeyLockPassword:
        page->up_Auto_Key_PassWord(data.payload);
        break;
    case RegisterId::MusicStartVolume:
    case RegisterId::MicStartVolume:
    case RegisterId::EffectStartVolume: {
        const int group = (id - RegisterId::MusicStartVolume) / 2;
        page->showStart(group, data.u16(0), volumeLimit(group));
        break;
    }
    case RegisterId::MusicVolumeLimit:
    case RegisterId::MicVolumeLimit:
    case RegisterId::EffectVolumeLimit:
        page->showLimit((id - RegisterId::MusicVolumeLimit) / 2, data.u16(0));
        break;
    case RegisterId::UserAdmin:
        page->set_User_Admin(data.u16(0));
        break;
    case RegisterId::KeyLock:
        page->set_Auto_Key(data.u16(0));
        break;
    default:
        break;
    }
}
