#pragma once

// Helpers shared by the band editor, PEQ panel and crossover panel tests.

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/Widget.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/Resources.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>

namespace peqtest {

// Resources, style map and XML configuration as the program loads them at start-up.
inline void loadSkin()
{
    initV9Resources();
    reloadGlobalStyle();
    GlobalXMLConfiguration::XMLInit1(QStringLiteral(":/res/xml/450.xml"));
}

struct Sent
{
    int kind = 0;
    int id = 0;
    int command = 0;
    QByteArray bytes; // payload bytes the frame carries for the kind
    qint64 atMs = 0;
};

struct SysSent
{
    int tag = 0;
    int function = 0;
    int value = 0;
    qint64 atMs = 0;
};

inline int payloadBytes(int kind)
{
    switch (kind) {
    case 2:
        return 1;
    case 5:
        return 2;
    case 33:
        return 5;
    case 11:
        return 6;
    default:
        return 8;
    }
}

// Takes every record a widget emits (and frees it, as the device layer would).
class Recorder : public QObject
{
public:
    explicit Recorder(Widget* source)
    {
        m_clock.start();
        connect(source, &Widget::evt_dataChanged, this, [this](RequestData* d) {
            Sent s;
            s.kind = d->kind;
            s.id = d->id;
            s.command = d->command;
            s.bytes = QByteArray(reinterpret_cast<const char*>(d->payload), payloadBytes(d->kind));
            s.atMs = m_clock.elapsed();
            sent.append(s);
            delete d;
        });
        connect(source, &Widget::evt_systemFunc, this, [this](SystemData* d, bool) {
            SysSent s;
            s.tag = d->tag;
            s.function = d->functionCode;
            s.value = d->value();
            s.atMs = m_clock.elapsed();
            system.append(s);
            delete d;
        });
    }

    void clear()
    {
        sent.clear();
        system.clear();
    }
    void restartClock() { m_clock.restart(); }

    QList<Sent> sent;
    QList<SysSent> system;

private:
    QElapsedTimer m_clock;
};

} // namespace peqtest
