/*
 * Keeps the parsed configuration in six class-wide maps reached through function-local statics,
 * and hands out copies. XMLInit and XMLInitLang read the root's grandchildren into the data and
 * language maps; XMLInit1 and readDocument fill the device, widget, configure and resource maps.
 * Each getter copies one entry out with QMap::value, so an unknown name yields a
 * default-constructed struct with zero numbers and empty strings.
 */
#include "config/GlobalXMLConfiguration.h"

#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>

// Its constructor runs during static initialisation and empties the data and device maps; anything
// put there earlier by another static initialiser is lost.
GlobalXMLConfiguration g_xmlConfiguration;

QMap<QString, DevAttributes>& GlobalXMLConfiguration::m_devMap()
{
    static QMap<QString, DevAttributes> map;
    return map;
}

QMap<QString, UIWidgetAttributes>& GlobalXMLConfiguration::m_widgetMap()
{
    static QMap<QString, UIWidgetAttributes> map;
    return map;
}

QMap<QString, UIConfigureAttributes>& GlobalXMLConfiguration::m_configureMap()
{
    static QMap<QString, UIConfigureAttributes> map;
    return map;
}

QMap<QString, ResourceAttributes>& GlobalXMLConfiguration::m_resourceMap()
{
    static QMap<QString, ResourceAttributes> map;
    return map;
}

QMap<QString, QByteArray>& GlobalXMLConfiguration::m_xmlDataMap()
{
    static QMap<QString, QByteArray> map;
    return map;
}

QMap<QString, QString>& GlobalXMLConfiguration::m_languageMap()
{
    static QMap<QString, QString> map;
    return map;
}

GlobalXMLConfiguration::GlobalXMLConfiguration()
{
    m_xmlDataMap().clear();
    m_devMap().clear();
}

DevAttributes GlobalXMLConfiguration::GetDevAttributes(const QString& deviceName)
{
    return m_devMap().value(deviceName);
}

UIWidgetAttributes GlobalXMLConfiguration::GetUIWidgetAttributes(const QString& widgetName)
{
    return m_widgetMap().value(widgetName);
}

UIConfigureAttributes GlobalXMLConfiguration::GetUIConfigureAttributes(const QString& deviceName)
{
    return m_configureMap().value(deviceName);
}

ResourceAttributes GlobalXMLConfiguration::GetResource(const QString& deviceName)
{
    return m_resourceMap().value(deviceName);
}

QMap<QString, DevAttributes> GlobalXMLConfiguration::Test1()
{
    return m_devMap();
}

QMap<QString, UIWidgetAttributes> GlobalXMLConfiguration::Test2()
{
    return m_widgetMap();
}

// Every node that is a child of a child of the root.
template <typename Fn> static void forEachGrandchild(const QDomDocument& doc, Fn fn)
{
    // Non-element nodes such as comments are passed too; toElement makes them null elements, whose
    // text and attributes read as empty strings.
    for (QDomNode child = doc.documentElement().firstChild(); !child.isNull(); child = child.nextSibling()) {
        for (QDomNode node = child.firstChild(); !node.isNull(); node = node.nextSibling())
            fn(node);
    }
}

bool GlobalXMLConfiguration::XMLInit(QByteArray& document)
{
    // Cleared before parsing, so a document that fails to parse leaves the data map empty, unlike
    // XMLInitLang.
    m_xmlDataMap().clear();
    QDomDocument doc;
    QString error;
    if (!doc.setContent(document, false, &error)) {
        qWarning() << "XMLInit: parse error" << error;
        return false;
    }
    // Each grandchild's text becomes a key with an empty value; repeated texts collapse into one
    // key.
    forEachGrandchild(doc, [](const QDomNode& node) { m_xmlDataMap().insert(node.toElement().text(), QByteArray()); });
    return true;
}

QString GlobalXMLConfiguration::GetUIAttributes(const QString& key)
{
    const auto it = m_xmlDataMap().constFind(key);
    // An unknown key gives a null string.
    if (it == m_xmlDataMap().constEnd())
        return QString();
    return QString::fromUtf8(it->constData()); // up to the first zero byte
}

QMap<QString, QByteArray> GlobalXMLConfiguration::GetXMLDataMap()
{
    return m_xmlDataMap();
}

bool GlobalXMLConfiguration::XMLInitLang(QByteArray& document)
{
    QDomDocument doc;
    QString error;
    if (!doc.setContent(document, false, &error)) {
        qWarning() << "XMLInitLang: parse error" << error;
        return false;
    }
    // Cleared only after a successful parse, so a bad document keeps the languages read before.
    m_languageMap().clear();
    forEachGrandchild(doc, [](const QDomNode& node) {
        const QDomElement element = node.toElement();
        // Keyed by the name attribute: a later element with the same name replaces the earlier
        // text, and one without a name is stored under the empty key.
        m_languageMap().insert(element.attribute(QStringLiteral("name")), element.text());
    });
    return true;
}

QMap<QString, QString> GlobalXMLConfiguration::GetLanguage()
{
    return m_languageMap();
}
