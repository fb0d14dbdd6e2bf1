#include "UI/AppStartup.h"

#include "CommunicationModule/CommunicationManager.h"
#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "CommunicationModule/SystemRequest.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/PaintAfterSend.h"
#include "UI/SkinFonts.h"
#include "VirtualDeviceModule/VirtualDeviceManager.h"
#include "config/Environment.h"
#include "config/GlobalState.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/ProgramSettings.h"
#include "config/Resources.h"

#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {

// Runs an action once, when the watched window has been painted for the first time.
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget* window, std::function<void()> action)
        : QObject(window)
        , m_action(std::move(action))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                m_action();
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

namespace AppStartup {

void prepareProcess()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    initV9Resources();
    // The first start's settings file (its password digests) is written after the first paint.
    ProgramSettings::deferFirstWrite();
    g_xmlConfiguration.XMLInit1(QStringLiteral(":/res/xml/450.xml"));
}

void prepareApplication()
{
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
    installSkinFontSubstitutes();
    // The skin's decoded pictures all fit, so none is decoded twice.
    const qreal ratio = qApp->devicePixelRatio();
    QPixmapCache::setCacheLimit(int(PixmapCacheKb * ratio * ratio));
    reloadGlobalStyle();
}

DeviceLink startDeviceLink()
{
    DeviceLink link;
    // The unit's access point until the system page sets an address of its own.
    setTcpIpAddress(Environment::unitAddress());
    setTcpPort(Environment::unitPort());
    link.communication = CommunicationManager::getInstance();
    qDebug() << "aaaaaaaaa";
    const bool opened = link.communication->changeCommunicationMode(CommunicationMode(4));
    qDebug() << "bbbbbbbbbbb"
             << "open flag:" << (opened ? "true" : "false");
    link.device = VirtualDeviceManager::getInstance();
    QObject::connect(link.communication, &CommunicationManager::evt_recvMessage, link.device,
        &VirtualDeviceManager::evt_recvMsg, Qt::QueuedConnection);
    QObject::connect(link.device, &VirtualDeviceManager::evt_sendMsg, link.communication,
        &CommunicationManager::evt_sendPacket, Qt::QueuedConnection);
    return link;
}

void connectMainWindow(DR43_MainWindow* window, const DeviceLink& link)
{
    VirtualDeviceManager* device = link.device;
    QObject::connect(window, &DR43_MainWindow::evt_dataChanged, device, &VirtualDeviceManager::evt_dataChanged,
        Qt::QueuedConnection);
    QObject::connect(
        window, &DR43_MainWindow::evt_systemFunc, device, &VirtualDeviceManager::evt_systemFunc, Qt::QueuedConnection);
    QObject::connect(
        device, &VirtualDeviceManager::evt_updateUi, window, &DR43_MainWindow::on_updateUi, Qt::QueuedConnection);
    QObject::connect(device, &VirtualDeviceManager::evt_systemResult, window, &DR43_MainWindow::on_systemResult,
        Qt::QueuedConnection);
    // Runs directly, after the queued relay above was posted: the rebuild comes first
    // in the device thread.
    QObject::connect(window, &DR43_MainWindow::evt_dataChanged, device, &VirtualDeviceManager::resetDeviceAttributes);
    QObject::connect(window, &DR43_MainWindow::evt_RealData, device, &VirtualDeviceManager::evt_RealData);
    new AfterFirstPaint(window, [] { ProgramSettings::startFirstWrite(); });
    // A change's repaint waits until the device thread has taken the change and its
    // request has passed the GUI thread.
    auto* gate = new PaintAfterSend(window);
    QObject::connect(window, &DR43_MainWindow::evt_dataChanged, gate, &PaintAfterSend::on_changeSent);
    QObject::connect(
        device, &VirtualDeviceManager::evt_dataChanged, gate, [device, gate = QPointer<PaintAfterSend>(gate)] {
            device->afterPosted([gate] {
                if (gate)
                    gate->on_changeTaken();
            });
        });
    QObject::connect(device, &VirtualDeviceManager::evt_sendMsg, gate, &PaintAfterSend::on_requestRelayed);
    // Only once the transport's thread has taken the request: a repaint started before
    // then holds that thread off the CPU it was woken on, and the frame leaves later.
    if (link.communication)
        QObject::connect(
            link.communication, &CommunicationManager::evt_packetTaken, gate, &PaintAfterSend::on_requestHandedOn);
}

void stopDeviceLink(DeviceLink& link)
{
    // The device thread's heartbeat calls the communication manager: join it first.
    if (link.device)
        link.device->stop();
    delete link.communication;
    link.communication = nullptr;
    delete link.device;
    link.device = nullptr;
}

} // namespace AppStartup
