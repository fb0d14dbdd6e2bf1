#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QTimer;
class SystemRequest;
class ZWDeviceAttribute;
struct RequestData;
struct SystemData;

// The protocol executor behind the virtual device manager. It lives in the device
// thread; every slot and timer runs there.
class VirtualDeviceExecutor : public QObject
{
    Q_OBJECT
public:
    explicit VirtualDeviceExecutor(QObject* parent = nullptr);
    ~VirtualDeviceExecutor() override = 0;

    virtual void initDeviceAttributes() = 0;
    virtual void resetDeviceAttributes() = 0;
    virtual ZWDeviceAttribute* findDeviceAttribute(quint16 id) = 0;
    virtual void sendRequest(RequestData* data, int delayMs) = 0;
    // True when the file was opened and all length bytes were written.
    virtual bool writeFile(const QString& path, const char* data, int length) = 0;
    // Copies at most *length bytes (the buffer's capacity) and stores the count read.
    virtual bool readFile(const QString& path, char* buffer, int* length) = 0;

    int attributeCount() const { return m_attributes.size(); }

public slots:
    // Ownership of data passes to the executor. limitFlag is not read.
    virtual void on_dataChanged(RequestData* data, bool limitFlag) = 0;
    void on_dataChanged(RequestData* data) { on_dataChanged(data, false); }
    // Ownership of data passes to the executor. isEmit is not read.
    virtual bool on_systemFunc(SystemData* data, bool isEmit) = 0;
    virtual void on_startThread() = 0;
    // Consumes the request and the RequestData it carries.
    virtual void on_recvMsg(SystemRequest* request) = 0;
    virtual void on_RealData() = 0;

signals:
    // Value reports and notices; the receiver owns each record.
    void evt_updateUi(RequestData* data);
    // System function results; the receiver owns each record.
    void evt_systemResult(SystemData* data);
    // An encoded SystemRequest for the communication layer, which owns it from here.
    void evt_sendMsg(void* request);

protected:
    void clearAttributes();

    QList<ZWDeviceAttribute*> m_attributes;
    QTimer* m_connectTimer = nullptr;
};
