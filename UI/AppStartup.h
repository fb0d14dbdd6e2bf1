#pragma once

class CommunicationManager;
class DR43_MainWindow;
class VirtualDeviceManager;

// The wiring of the program's start-up, shared by the entry function and the tests.
namespace AppStartup {

struct DeviceLink
{
    CommunicationManager* communication = nullptr;
    VirtualDeviceManager* device = nullptr;
};

// Start-up before the application object exists: no X11 GL integration (nothing here
// draws with OpenGL), the high-DPI attributes, the resources and the XML configuration.
void prepareProcess();

// Start-up once the application object exists: the request pointer type for queued
// signals, the skin's font stand-ins and the style map, before the first widget.
void prepareApplication();

// Room for the skin's decoded pictures at the design size (Qt's default holds 10 MiB).
constexpr int PixmapCacheKb = 64 * 1024;

// Creates the communication manager on the serial transport and the virtual device
// manager with its device thread, and connects the two.
DeviceLink startDeviceLink();

// Connects the window's requests to the device layer and the device layer's reports
// and results to the window.
void connectMainWindow(DR43_MainWindow* window, const DeviceLink& link);

// Stops and joins the device thread, then deletes the communication manager (which
// stops the transport thread) and the virtual device manager.
void stopDeviceLink(DeviceLink& link);

} // namespace AppStartup
