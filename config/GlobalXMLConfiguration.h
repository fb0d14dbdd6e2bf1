#pragma once

#include <QByteArray>
#include <QMap>
#include <QRect>
#include <QString>

class QDomDocument;

// One Device element.
struct DevAttributes
{
    quint32 VID = 0;
    quint32 PID = 0;
    quint32 HeartBeat = 0;
    quint32 Channels = 0;
    QString FirmwareVersion;
    QString Name;
};

// One widget element: geometry and text style of a named widget.
struct UIWidgetAttributes
{
    QString name;
    QString className;
    QRect rect;
    QMap<QString, QString> qss; // fontSize, color, fontWeight
};

// The GUIConfigure element.
struct UIConfigureAttributes
{
    QString APP_Name;
    QString Software_Version;
    float Q31 = 0.0f;
};

// The Resources element.
struct ResourceAttributes
{
    QString Name;
    QString Type;
    QString QSSPath;
};

// Reader of the XML configuration (":/res/xml/450.xml"). Everything it reads is kept
// class-wide, so every instance (and a plain GlobalXMLConfiguration::GetDevAttributes
// call) sees the same data. Filled once at start-up in the GUI thread, read there only.
class GlobalXMLConfiguration
{
public:
    // Empties the data map and the device map.
    GlobalXMLConfiguration();

    static bool XMLInit1(const QString& path);
    static bool XMLInit1(QByteArray& document);

    static DevAttributes GetDevAttributes(const QString& deviceName);
    static UIWidgetAttributes GetUIWidgetAttributes(const QString& widgetName);
    static UIConfigureAttributes GetUIConfigureAttributes(const QString& deviceName);
    static ResourceAttributes GetResource(const QString& deviceName);

    static bool XMLInit(QByteArray& document);
    static QString GetUIAttributes(const QString& key);
    static QMap<QString, QByteArray> GetXMLDataMap();

    static bool XMLInitLang(QByteArray& document);
    static QMap<QString, QString> GetLanguage();

    static QMap<QString, DevAttributes> Test1();
    static QMap<QString, UIWidgetAttributes> Test2();

private:
    static void readDocument(const QDomDocument& doc);

    // Function-local statics: usable from any static initialiser.
    static QMap<QString, DevAttributes>& m_devMap();
    static QMap<QString, UIWidgetAttributes>& m_widgetMap();
    static QMap<QString, UIConfigureAttributes>& m_configureMap();
    static QMap<QString, ResourceAttributes>& m_resourceMap();
    static QMap<QString, QByteArray>& m_xmlDataMap();
    static QMap<QString, QString>& m_languageMap();
};

// The one configuration object of the process.
extern GlobalXMLConfiguration g_xmlConfiguration;
