#pragma once

// Helpers shared by the tests of the top bar, the master volume, the bottom bar
// and the balance chart.

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/Widget.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/Resources.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QTranslator>

namespace barstest {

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
    QByteArray bytes; // the first payload bytes
};

// Takes every record a widget emits and frees it, as the device layer would.
class Recorder : public QObject
{
public:
    explicit Recorder(Widget* source, int bytes = 4)
    {
        connect(source, &Widget::evt_dataChanged, this, [this, bytes](RequestData* d) {
            Sent s;
            s.kind = d->kind;
            s.id = d->id;
            s.command = d->command;
            s.bytes = QByteArray(reinterpret_cast<const char*>(d->payload), bytes);
            sent.append(s);
            delete d;
        });
        connect(source, &Widget::evt_systemFunc, this, [this](SystemData* d, bool) {
            ++systemCount;
            delete d;
        });
    }

    QList<Sent> sent;
    int systemCount = 0;
};

// The compiled-in English translation, installed for the lifetime of the object.
class English
{
public:
    English()
    {
        m_loaded = m_translator.load(QStringLiteral(":/res/tr/english.qm"))
            && QCoreApplication::installTranslator(&m_translator);
    }
    ~English() { QCoreApplication::removeTranslator(&m_translator); }
    English(const English&) = delete;
    English& operator=(const English&) = delete;
    bool loaded() const { return m_loaded; }

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

// Keeps a rendering for a look by eye when V9PC_RENDER_DIR names a folder.
inline void saveRender(const QPixmap& pixmap, const QString& name)
{
    const QString dir = qEnvironmentVariable("V9PC_RENDER_DIR");
    if (!dir.isEmpty() && QDir().mkpath(dir))
        pixmap.save(QDir(dir).filePath(name));
}

} // namespace barstest
