#pragma once

#include <QObject>

#include <functional>

class QThread;
class SystemRequest;
class VirtualDeviceExecutor;
struct RequestData;
struct SystemData;

// The device layer's face to the user interface: owns the executor and the device
// thread it runs in, and relays requests down and reports up.
class VirtualDeviceManager : public QObject
{
    Q_OBJECT
public:
    // The one instance, created (no parent) on the first call in the GUI thread.
    static VirtualDeviceManager* getInstance();
    // Stops and joins the device thread and deletes the executor.
    ~VirtualDeviceManager() override;

    // Has the executor rebuild its register attributes in the device thread.
    void resetDeviceAttributes();
    // Calls done in the manager's thread once the device thread has run everything
    // posted to it before: what a change sent before made it send is relayed by then.
    // Nothing is called once the device thread has stopped.
    void afterPosted(std::function<void()> done);
    // Runs a system function on the executor directly.
    void systemFunc(SystemData* data, bool isEmit);

    // Stops the executor's timers in its thread, then ends and joins the device
    // thread. Start-up calls it before the communication manager is deleted; the
    // destructor calls it too. Requests sent after it are dropped.
    void stop();

    VirtualDeviceExecutor* executor() const { return m_executor; }
    QThread* deviceThread() const { return m_thread; }

signals:
    void evt_updateUi(RequestData* data);
    void evt_systemResult(SystemData* data);
    void evt_sendMsg(void* request);
    void evt_startThread();
    void evt_dataChanged(RequestData* data);
    void evt_systemFunc(SystemData* data, bool isEmit);
    void evt_recvMsg(SystemRequest* request);
    void evt_RealData();

private:
    VirtualDeviceManager();

    VirtualDeviceExecutor* m_executor = nullptr;
    QThread* m_thread = nullptr;
};
