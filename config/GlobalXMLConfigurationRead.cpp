// Reading the Device, GUI, GUIConfigure and Resources sections.
#include "config/GlobalXMLConfiguration.h"

#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QFile>

#include <cmath>

namespace {

// Decimal only; anything that is not a number of the field's type gives 0.
quint32 toUnsigned(const QString& text)
{
    bool ok = false;
    // Base 10 only, so "0x10", "-1" and values above 4294967295 all fail and give 0.
    const uint value = text.toUInt(&ok, 10);
    return ok ? value : 0u;
}

int toSigned(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

float toFloat(const QString& text)
{
    bool ok = false;
    const float value = text.toFloat(&ok);
    // Values that overflow or are not finite also give 0.
    return ok && std::isfinite(value) ? value : 0.0f;
}

DevAttributes readDevice(const QDomElement& device)
{
    DevAttributes dev;
    dev.Name = device.attribute(QStringLiteral("Name"));
    // A Device without USB gives a null element whose attributes are empty, so VID and PID become
    // 0.
    const QDomElement usb = device.firstChildElement(QStringLiteral("USB"));
    dev.VID = toUnsigned(usb.attribute(QStringLiteral("VID")));
    dev.PID = toUnsigned(usb.attribute(QStringLiteral("PID")));
    dev.FirmwareVersion = device.firstChildElement(QStringLiteral("FirmwareVersion")).text();
    // A missing child element reads as empty text and so as 0.
    dev.HeartBeat = toUnsigned(device.firstChildElement(QStringLiteral("HeartBeat")).text());
    dev.Channels = toUnsigned(device.firstChildElement(QStringLiteral("Channels")).text());
    return dev;
}

// x, y, width and height in the order they appear.
QRect readRect(const QDomNode& rectNode)
{
    QRect rect;
    for (QDomNode node = rectNode.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        if (element.isNull())
            continue;
        const QString tag = element.tagName();
        const int value = toSigned(element.text());
        // setLeft and setTop move one edge and keep the other, while setWidth and setHeight keep
        // the left or top edge; with x 10 then width 100 the rect spans 10 to 109, but with width
        // 100 first and x 10 after, the right edge stays at 99 and the width shrinks to 90.
        if (tag == QLatin1String("x"))
            rect.setLeft(value);
        else if (tag == QLatin1String("y"))
            rect.setTop(value);
        else if (tag == QLatin1String("width"))
            rect.setWidth(value);
        else if (tag == QLatin1String("height"))
            rect.setHeight(value);
    }
    return rect;
}

void readStyle(const QDomNode& qssNode, QMap<QString, QString>& qss)
{
    for (QDomNode node = qssNode.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        // Each child element becomes one entry, tag to text; a repeated tag keeps its last text.
        if (!element.isNull())
            qss.insert(element.tagName(), element.text());
    }
}

// Nested entries are stored before the entry that holds them.
void readWidget(const QDomElement& widget, QMap<QString, UIWidgetAttributes>& widgets)
{
    UIWidgetAttributes attributes;
    attributes.name = widget.attribute(QStringLiteral("name"));
    attributes.className = widget.attribute(QStringLiteral("class"));
    for (QDomNode node = widget.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        if (element.isNull())
            continue;
        // The property element's first child is read as the rectangle and the sibling after it as
        // the style.
        if (element.tagName() == QLatin1String("property")) {
            const QDomNode first = element.firstChild();
            // An empty property still calls readRect, whose loop then never runs, so the rect
            // stays a null QRect.
            attributes.rect = readRect(first);
            if (!first.isNull())
                readStyle(first.nextSibling(), attributes.qss);
        } else {
            // Any other child element is read as a nested widget, recursing as deep as the XML
            // nests.
            readWidget(element, widgets);
        }
    }
    // Keyed by name: a later widget with the same name, or a second one without a name, replaces
    // the earlier entry.
    widgets.insert(attributes.name, attributes);
}

UIConfigureAttributes readConfigure(const QDomElement& section)
{
    UIConfigureAttributes configure;
    for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = e.attribute(QStringLiteral("name"));
        // Children are matched by their name attribute; a repeated name keeps the last one, and
        // unknown names are skipped.
        if (name == QLatin1String("APP_Name"))
            configure.APP_Name = e.text();
        else if (name == QLatin1String("Software_Version"))
            configure.Software_Version = e.text();
        else if (name == QLatin1String("Q31"))
            configure.Q31 = toFloat(e.text());
    }
    return configure;
}

ResourceAttributes readResources(const QDomElement& section)
{
    ResourceAttributes resource;
    for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = e.attribute(QStringLiteral("name"));
        if (name == QLatin1String("Name"))
            resource.Name = e.text();
        else if (name == QLatin1String("Type"))
            resource.Type = e.text();
        else if (name == QLatin1String("QSSPath"))
            resource.QSSPath = e.text();
    }
    return resource;
}

} // namespace

void GlobalXMLConfiguration::readDocument(const QDomDocument& doc)
{
    QString deviceName;
    // deviceName carries over from the latest Device element, so GUIConfigure and Resources
    // sections are keyed by the device before them; before any Device they go under the empty
    // name.
    for (QDomNode node = doc.documentElement().firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement section = node.toElement();
        if (section.isNull())
            continue;
        const QString tag = section.tagName();
        if (tag == QLatin1String("Device")) {
            const DevAttributes dev = readDevice(section);
            deviceName = dev.Name;
            // The maps are never cleared here, so a second load merges into the first and replaces
            // entries by name.
            m_devMap().insert(deviceName, dev);
        } else if (tag == QLatin1String("GUI")) {
            // Only widget children of GUI are read; other elements there are skipped.
            for (QDomElement w = section.firstChildElement(QStringLiteral("widget")); !w.isNull();
                 w = w.nextSiblingElement(QStringLiteral("widget")))
                readWidget(w, m_widgetMap());
        } else if (tag == QLatin1String("GUIConfigure")) {
            m_configureMap().insert(deviceName, readConfigure(section));
        } else if (tag == QLatin1String("Resources")) {
            m_resourceMap().insert(deviceName, readResources(section));
        }
    }
}

bool GlobalXMLConfiguration::XMLInit1(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "XMLInit1: cannot open" << path << file.errorString();
        return false;
    }
    QDomDocument doc;
    QString error;
    int line = 0;
    int column = 0;
    // Line and column tell where parsing stopped, for the warning.
    const bool parsed = doc.setContent(&file, false, &error, &line, &column);
    file.close();
    if (!parsed) {
        qWarning() << "XMLInit1: parse error in" << path << error << "line" << line << "column" << column;
        return false;
    }
    readDocument(doc);
    return true;
}

// Same as the path version but parsing bytes already in memory.
bool GlobalXMLConfiguration::XMLInit1(QByteArray& document)
{
    QDomDocument doc;
    QString error;
    int line = 0;
    int column = 0;
    if (!doc.setContent(document, false, &error, &line, &column)) {
        qWarning() << "XMLInit1: parse error" << error << "line" << line << "column" << column;
        return false;
    }
    readDocument(doc);
    return true;
}
