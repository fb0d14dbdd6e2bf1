#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

// State the user interface shares across windows and threads: the chosen connection
// and the upgrade and init flags.
//
// The connection name is read by the device thread and guarded by a lock; everything
// else belongs to the GUI thread.
class UIGlobalConfig : public QObject
{
    Q_OBJECT
public:
    static UIGlobalConfig* getInstance();

    void setPortName(const QString& name);
    QString getPortName() const;
    void setPortIndex(int index);
    int getPortIndex() const;
    void setUpgradeFlag(bool flag);
    bool getUpgradeFlag() const;
    void setInitFinished(bool finished);
    bool getInitFinished() const;
    void setLinkWholeMode(int mode);
    int getLinkWholeMode() const;

private:
    UIGlobalConfig() = default;

    mutable QMutex m_portNameMutex;
    QString m_portName; // serial port name, or "TCP" for the network link
    bool m_upgradeFlag = false;
    int m_linkWholeMode = 0;
    bool m_initFinished = false;
    int m_portIndex = 0;
};
