#pragma once

#include <QObject>
#include <QVariant>

// One parameter of the unit: its id and its two register-address bytes.
class ZWDeviceAttribute : public QObject
{
    Q_OBJECT
public:
    explicit ZWDeviceAttribute(quint16 id);
    ZWDeviceAttribute(quint16 id, uchar module, uchar function);

    quint16 getId() const { return m_id; }
    uchar getModule() const { return m_module; }
    uchar getFunction() const { return m_function; }

private:
    quint16 m_id = 0;
    QVariant m_value;
    bool m_flag0 = false;
    bool m_flag1 = false;
    uchar m_module = 0;
    uchar m_function = 0;
};
