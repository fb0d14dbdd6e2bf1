/*
 * Drives the XML configuration reader through its class-wide maps. XMLInit1 given a path reads a
 * file or resource, and given a byte array parses the text; either way it fills device,
 * GUI-configure, resource and widget records, which the Get functions then look up by name.
 * XMLInit and XMLInitLang fill separate data and language maps. The maps are shared by every
 * instance and by the static calls, and they persist across slots. So initTestCase loads the
 * resource once, data-driven rows use distinct names, and the constructor slot reloads the
 * resource.
 */
#include "config/GlobalXMLConfiguration.h"
#include "config/Resources.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// Reading before main: the class-wide maps must already be usable from a static initialiser.
struct EarlyReader
{
    bool result = false;
    // Runs during static initialisation, before any QCoreApplication exists, and parses an inline
    // document through the byte-array overload; readBeforeMain checks the outcome kept here.
    EarlyReader()
    {
        QByteArray doc
            = R"(<r><GUI><widget name="earlyWidget" class="QLabel"><property><rect><x>3</x></rect></property></widget></GUI></r>)";
        result = GlobalXMLConfiguration::XMLInit1(doc);
    }
};
// A namespace-scope object, so its constructor runs before main.
EarlyReader g_earlyReader;

// Gives widget elements the root and GUI wrapping that the widget rows need.
QByteArray wrapGui(const QByteArray& widgets)
{
    return "<root><GUI>" + widgets + "</GUI></root>";
}

using StyleMap = QMap<QString, QString>;

// A rectangle by its edges (right and bottom inclusive, as QRect keeps them).
QRect edges(int left, int top, int right, int bottom)
{
    // QRect(QPoint, QPoint) gives width right - left + 1, so edges(5, 0, 9, -1) is x 5, width 5,
    // height 0, and edges(4, 0, -1, -1) has width -4.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

class tst_GlobalXMLConfiguration : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void resourceDevice();
    void resourceConfigure();
    void resourceWidgets_data();
    void resourceWidgets();
    void resourceOuterWidgetUnderEmptyName();
    void widgetDocuments_data();
    void widgetDocuments();
    void nestedStoredBeforeContainer();
    void deviceNumbers_data();
    void deviceNumbers();
    void q31_data();
    void q31();
    void sectionsFollowCurrentDevice();
    void resourcesSection();
    void unknownNamesGiveDefaults();
    void failuresLeaveMapsAlone_data();
    void failuresLeaveMapsAlone();
    void secondReadAddsAndReplaces();
    void fromFile();
    void readBeforeMain();
    void dataMap();
    void languageMap();
    void constructorEmptiesDevicesAndData();
};

void tst_GlobalXMLConfiguration::initTestCase()
{
    // Every other slot compares against entries from this resource or expects them to be kept, so
    // this read must succeed before any of them run.
    initV9Resources();
    QVERIFY(g_xmlConfiguration.XMLInit1(QStringLiteral(":/res/xml/450.xml")));
}

void tst_GlobalXMLConfiguration::resourceDevice()
{
    // Read here through the global instance and elsewhere through the class; both reach the same
    // maps.
    const DevAttributes dev = g_xmlConfiguration.GetDevAttributes(QStringLiteral("450"));
    QCOMPARE(dev.Name, QStringLiteral("450"));
    QCOMPARE(dev.VID, 1234u);
    QCOMPARE(dev.PID, 1234u);
    QCOMPARE(dev.HeartBeat, 3000u);
    QCOMPARE(dev.Channels, 17u);
    QVERIFY(!dev.FirmwareVersion.isEmpty());
}

void tst_GlobalXMLConfiguration::resourceConfigure()
{
    const UIConfigureAttributes cfg = GlobalXMLConfiguration::GetUIConfigureAttributes(QStringLiteral("450"));
    QCOMPARE(cfg.APP_Name, QStringLiteral("V9PC"));
    QCOMPARE(cfg.Software_Version, QStringLiteral("V3.1.9"));
    QCOMPARE(cfg.Q31, 1.0f);

    // The Resources section names no known property: the record stays empty.
    const ResourceAttributes res = GlobalXMLConfiguration::GetResource(QStringLiteral("450"));
    QVERIFY(res.Name.isEmpty());
    QVERIFY(res.Type.isEmpty());
    QVERIFY(res.QSSPath.isEmpty());
    // The device read puts 450 into Test1, the map that the slots below treat as keyed by device
    // name.
    QVERIFY(GlobalXMLConfiguration::Test1().contains(QStringLiteral("450")));
}

void tst_GlobalXMLConfiguration::resourceWidgets_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QStringList>("style");

    // Many resource entries share the 1000 by 180 rectangle at the origin; the rest have a
    // zero-sized rectangle.
    const QRect big(0, 0, 1000, 180);
    const QRect none(0, 0, 0, 0);
    QTest::newRow("title") << "title"
                           << "QWidget" << big << QStringList();
    QTest::newRow("logo inside title") << "logo"
                                       << "QLabel" << QRect(10, 11, 120, 42) << QStringList();
    QTest::newRow("DialogSGC") << "DialogSGC"
                               << "QWidget" << big << QStringList();
    QTest::newRow("WidgetSGC") << "WidgetSGC"
                               << "WidgetSGC" << big << QStringList();
    QTest::newRow("WidgetSGCQLabelDirections") << "WidgetSGCQLabelDirections"
                                               << "QLabel" << big << QStringList { "12px", "#BEBEBE", "400" };
    QTest::newRow("WidgetSGCQLabelValue") << "WidgetSGCQLabelValue"
                                          << "QLabel" << big << QStringList { "15px", "#BEBEBE", "400" };
    QTest::newRow("DialogSGCQLabel") << "DialogSGCQLabel"
                                     << "QLabel" << big << QStringList { "16px", "#FEFEFE", "400" };
    QTest::newRow("DialogMode") << "DialogMode"
                                << "QWidget" << big << QStringList();
    QTest::newRow("DialogModeLabel") << "DialogModeLabel"
                                     << "QLabel" << big << QStringList { "12px", "#000000", "400" };
    QTest::newRow("DialogBridge") << "DialogBridge"
                                  << "QWidget" << big << QStringList();
    QTest::newRow("DialogBridgeLabel") << "DialogBridgeLabel"
                                       << "QLabel" << big << QStringList { "12px", "#FEFEFE", "400" };
    QTest::newRow("DialogBridgeLabel1") << "DialogBridgeLabel1"
                                        << "QLabel" << big << QStringList { "14px", "#FEFEFE", "400" };
    QTest::newRow("InfoShowGroupLabel") << "InfoShowGroupLabel"
                                        << "QLabel" << none << QStringList { "14px", "#D4AD2E", "500" };
    QTest::newRow("WidgetCurveConfigItemLabelNum") << "WidgetCurveConfigItemLabelNum"
                                                   << "QLabel" << none << QStringList { "10px", "#FFFFFF", "400" };
    QTest::newRow("WidgetCurveConfig2LabelNQGF") << "WidgetCurveConfig2LabelNQGF"
                                                 << "QLabel" << none << QStringList { "10px", "#FFFFFF", "400" };
    QTest::newRow("LabelReset") << "LabelReset"
                                << "QLabel" << none << QStringList { "14px", "#FFFFFF", "400" };
}

void tst_GlobalXMLConfiguration::resourceWidgets()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, rect);
    QFETCH(QStringList, style);

    // Checked first, so a missing name fails here instead of being compared against default
    // fields.
    QVERIFY(GlobalXMLConfiguration::Test2().contains(name));
    const UIWidgetAttributes w = GlobalXMLConfiguration::GetUIWidgetAttributes(name);
    QCOMPARE(w.name, name);
    QCOMPARE(w.className, className);
    QCOMPARE(w.rect, rect);
    if (style.isEmpty()) {
        QVERIFY(w.qss.isEmpty());
    } else {
        // Exactly three entries: no style key beyond the three compared may be stored.
        QCOMPARE(w.qss.size(), 3);
        QCOMPARE(w.qss.value(QStringLiteral("fontSize")), style.at(0));
        QCOMPARE(w.qss.value(QStringLiteral("color")), style.at(1));
        QCOMPARE(w.qss.value(QStringLiteral("fontWeight")), style.at(2));
    }
}

void tst_GlobalXMLConfiguration::resourceOuterWidgetUnderEmptyName()
{
    // An element without a name attribute is stored under the empty string, with every field left
    // empty.
    QVERIFY(GlobalXMLConfiguration::Test2().contains(QString()));
    const UIWidgetAttributes outer = GlobalXMLConfiguration::GetUIWidgetAttributes(QString());
    QVERIFY(outer.name.isEmpty());
    QVERIFY(outer.className.isEmpty());
    QCOMPARE(outer.rect, QRect());
    QVERIFY(outer.qss.isEmpty());
    // 17 named entries plus the outer one (the audio-source label carries a name too).
    QCOMPARE(GlobalXMLConfiguration::Test2().size() >= 18, true);
}

void tst_GlobalXMLConfiguration::widgetDocuments_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<StyleMap>("style");

    // Width 10 on a null rectangle puts the right edge at 9; x 5 then moves only the left edge, so
    // the width shrinks to 5, and the untouched height 0 leaves the bottom at -1.
    QTest::newRow("width before x keeps the right edge") << wrapGui(
        R"(<widget name="d1" class="QLabel"><property><rect><width>10</width><x>5</x></rect></property></widget>)")
                                                         << "d1"
                                                         << "QLabel" << edges(5, 0, 9, -1) << StyleMap();
    // Here x 5 moves the left edge first, then width 10 sets the right edge to 5 + 10 - 1 = 14,
    // giving QRect(5, 0, 10, 0); with no class attribute the class name is empty.
    QTest::newRow("x before width") << wrapGui(
        R"(<widget name="d2"><property><rect><x>5</x><width>10</width></rect></property></widget>)")
                                    << "d2"
                                    << "" << QRect(5, 0, 10, 0) << StyleMap();
    QTest::newRow("full rect and style") << wrapGui(
        R"(<widget name="d3" class="QLabel"><property><rect><x>1</x><y>2</y><width>3</width><height>4</height></rect>)"
        R"(<qss><fontSize>9px</fontSize><color>#123456</color><fontWeight>700</fontWeight></qss></property></widget>)")
                                         << "d3"
                                         << "QLabel" << QRect(1, 2, 3, 4)
                                         << StyleMap { { "fontSize", "9px" }, { "color", "#123456" },
                                                { "fontWeight", "700" } };
    QTest::newRow("negative coordinates") << wrapGui(
        R"(<widget name="d4"><property><rect><x>-5</x><y>-6</y><width>7</width><height>8</height></rect></property></widget>)")
                                          << "d4"
                                          << "" << QRect(-5, -6, 7, 8) << StyleMap();
    // The rectangle comes from the property's first child and the style from the next sibling; a
    // qss element in first place is read as the rectangle, has no x, y, width or height, and
    // leaves both empty.
    QTest::newRow("property with only style entries") << wrapGui(
        R"(<widget name="d5"><property><qss><fontSize>9px</fontSize><color>#FFFFFF</color></qss></property></widget>)")
                                                      << "d5"
                                                      << "" << QRect() << StyleMap();
    // The bare fontSize is taken as the rectangle and color as the style block; neither has child
    // elements, so both stay empty.
    QTest::newRow("property with bare style entries")
        << wrapGui(R"(<widget name="d6"><property><fontSize>9px</fontSize><color>#FFFFFF</color></property></widget>)")
        << "d6"
        << "" << QRect() << StyleMap();
    // The comment node takes the rectangle's place, so rect is read as the style block, its x and
    // y become style keys, and the real qss is never reached.
    QTest::newRow("comment in the rectangle's place") << wrapGui(
        R"(<widget name="d7"><property><!-- r --><rect><x>1</x><y>2</y></rect><qss><color>#000</color></qss></property></widget>)")
                                                      << "d7"
                                                      << "" << QRect() << StyleMap { { "x", "1" }, { "y", "2" } };
    // Only plain decimal integers parse: 0x10, abc and 4.5 each give 0, while height 12 is kept.
    QTest::newRow("numbers that are not decimal give 0") << wrapGui(
        R"(<widget name="d8"><property><rect><x>0x10</x><y>abc</y><width>4.5</width><height>12</height></rect></property></widget>)")
                                                         << "d8"
                                                         << "" << QRect(0, 0, 0, 12) << StyleMap();
    // Each property starts from a fresh rectangle, so x 1 from the first one is lost and only y 2
    // applies, while style entries merge across properties.
    QTest::newRow("a later property adds style and sets the rectangle again")
        << wrapGui(R"(<widget name="d9"><property><rect><x>1</x></rect><qss><color>#111</color></qss></property>)"
                   R"(<property><rect><y>2</y></rect><qss><fontSize>8px</fontSize></qss></property></widget>)")
        << "d9"
        << "" << edges(0, 2, -1, -1) << StyleMap { { "color", "#111" }, { "fontSize", "8px" } };
    // Named elements are collected at any depth inside a widget, whatever their tag.
    QTest::newRow("nested entry under any tag") << wrapGui(
        R"(<widget name="d10o"><item name="d10" class="QLabel"><property><rect><x>4</x></rect></property></item></widget>)")
                                                << "d10"
                                                << "QLabel" << edges(4, 0, -1, -1) << StyleMap();
    QTest::newRow("later entry with the same name replaces")
        << wrapGui(R"(<widget name="d11" class="A"><property><rect><x>1</x></rect></property></widget>)"
                   R"(<widget name="d11" class="B"><property><rect><x>2</x></rect></property></widget>)")
        << "d11"
        << "B" << edges(2, 0, -1, -1) << StyleMap();
    // A direct GUI child must be a widget element to be read; widgetDocuments checks after every
    // row that the label's name never appears.
    QTest::newRow("GUI children other than widget are skipped")
        << wrapGui(R"(<label name="d12" class="X"/><widget name="d12b"/>)") << "d12b"
        << "" << QRect() << StyleMap();
}

void tst_GlobalXMLConfiguration::widgetDocuments()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, rect);
    QFETCH(StyleMap, style);

    QVERIFY(GlobalXMLConfiguration::XMLInit1(document));
    QVERIFY(GlobalXMLConfiguration::Test2().contains(name));
    const UIWidgetAttributes w = GlobalXMLConfiguration::GetUIWidgetAttributes(name);
    QCOMPARE(w.name, name);
    QCOMPARE(w.className, className);
    QCOMPARE(w.rect, rect);
    QCOMPARE(w.qss, style);
    // The skipped label must stay absent after every row's read, not only after its own.
    QVERIFY(!GlobalXMLConfiguration::Test2().contains(QStringLiteral("d12")));
}

void tst_GlobalXMLConfiguration::nestedStoredBeforeContainer()
{
    // Container and nested entry share a name: the container is stored last and wins.
    QByteArray doc
        = wrapGui(R"(<widget name="n1" class="Outer"><property><rect><x>1</x></rect></property>)"
                  R"(<widget name="n1" class="Inner"><property><rect><x>2</x></rect></property></widget></widget>)");
    QVERIFY(GlobalXMLConfiguration::XMLInit1(doc));
    const UIWidgetAttributes w = GlobalXMLConfiguration::GetUIWidgetAttributes(QStringLiteral("n1"));
    QCOMPARE(w.className, QStringLiteral("Outer"));
    // The rectangle therefore comes from the outer x 1, not from the inner x 2.
    QCOMPARE(w.rect, edges(1, 0, -1, -1));
}

void tst_GlobalXMLConfiguration::deviceNumbers_data()
{
    QTest::addColumn<QByteArray>("device");
    QTest::addColumn<quint32>("vid");
    QTest::addColumn<quint32>("pid");
    QTest::addColumn<quint32>("heartBeat");
    QTest::addColumn<quint32>("channels");
    QTest::addColumn<QString>("firmware");

    QTest::newRow("plain decimal") << QByteArray(
        R"(<USB VID="1" PID="65535"/><HeartBeat>3000</HeartBeat><Channels>17</Channels><FirmwareVersion>F1</FirmwareVersion>)")
                                   << 1u << 65535u << 3000u << 17u << "F1";
    // Fields are unsigned: negative text is refused and gives 0 instead of wrapping around.
    QTest::newRow("negative gives 0") << QByteArray(
        R"(<USB VID="-1" PID="2"/><HeartBeat>-3000</HeartBeat><Channels>-17</Channels>)")
                                      << 0u << 2u << 0u << 0u << "";
    QTest::newRow("hex and words give 0")
        << QByteArray(R"(<USB VID="0x10" PID="abc"/><HeartBeat>1e3</HeartBeat><Channels>17.0</Channels>)") << 0u << 0u
        << 0u << 0u << "";
    // 4294967296 is 2^32 and is refused, while 4294967295 is the largest quint32 and is kept;
    // HeartBeat is absent here, hence 0.
    QTest::newRow("beyond 32 bits gives 0")
        << QByteArray(R"(<USB VID="4294967296" PID="4294967295"/><Channels>99999999999</Channels>)") << 0u
        << 4294967295u << 0u << 0u << "";
    // An empty Device element leaves every field at its default.
    QTest::newRow("missing elements give 0 and empty") << QByteArray() << 0u << 0u << 0u << 0u << "";
    // Only the first Channels and the first USB element count; later duplicates are ignored.
    QTest::newRow("first child of each tag is used")
        << QByteArray(R"(<Channels>4</Channels><Channels>8</Channels><USB VID="5" PID="6"/><USB VID="7" PID="8"/>)")
        << 5u << 6u << 0u << 4u << "";
}

void tst_GlobalXMLConfiguration::deviceNumbers()
{
    QFETCH(QByteArray, device);
    QFETCH(quint32, vid);
    QFETCH(quint32, pid);
    QFETCH(quint32, heartBeat);
    QFETCH(quint32, channels);
    QFETCH(QString, firmware);

    // Each row names its device after its data tag, so rows never overwrite each other in the
    // shared map.
    const QString name = QStringLiteral("dev-") + QString::fromLatin1(QTest::currentDataTag());
    QByteArray doc = "<root><Device Name=\"" + name.toUtf8() + "\">" + device + "</Device></root>";
    QVERIFY(GlobalXMLConfiguration::XMLInit1(doc));
    const DevAttributes dev = GlobalXMLConfiguration::GetDevAttributes(name);
    QCOMPARE(dev.Name, name);
    QCOMPARE(dev.VID, vid);
    QCOMPARE(dev.PID, pid);
    QCOMPARE(dev.HeartBeat, heartBeat);
    QCOMPARE(dev.Channels, channels);
    QCOMPARE(dev.FirmwareVersion, firmware);
}

void tst_GlobalXMLConfiguration::q31_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("q");

    QTest::newRow("1.0") << "1.0" << 1.0f;
    QTest::newRow("abc gives 0") << "abc" << 0.0f;
    QTest::newRow("negative") << "-2.5" << -2.5f;
    // 1e39 lies above the largest float, about 3.4e38, so the conversion fails and gives 0.
    QTest::newRow("beyond float range gives 0") << "1e39" << 0.0f;
    QTest::newRow("empty gives 0") << "" << 0.0f;
}

void tst_GlobalXMLConfiguration::q31()
{
    QFETCH(QString, text);
    QFETCH(float, q);

    const QString name = QStringLiteral("q31-") + QString::fromLatin1(QTest::currentDataTag());
    // Software_Version is not given and Other names no field, so only APP_Name and Q31 get filled.
    QByteArray doc = "<root><Device Name=\"" + name.toUtf8()
        + "\"/><GUIConfigure><property name=\"APP_Name\">A</property>"
          "<property name=\"Q31\">"
        + text.toUtf8() + "</property><property name=\"Other\">x</property></GUIConfigure></root>";
    QVERIFY(GlobalXMLConfiguration::XMLInit1(doc));
    const UIConfigureAttributes cfg = GlobalXMLConfiguration::GetUIConfigureAttributes(name);
    QCOMPARE(cfg.APP_Name, QStringLiteral("A"));
    QVERIFY(cfg.Software_Version.isEmpty());
    QCOMPARE(cfg.Q31, q);
}

void tst_GlobalXMLConfiguration::sectionsFollowCurrentDevice()
{
    // A GUIConfigure section belongs to the Device seen most recently before it in the same
    // document.
    QByteArray doc = R"(<root>
        <Device Name="first"><Channels>1</Channels></Device>
        <GUIConfigure><property name="APP_Name">one</property></GUIConfigure>
        <Device Name="second"><Channels>2</Channels></Device>
        <GUIConfigure><property name="APP_Name">two</property><property name="Software_Version">V2</property></GUIConfigure>
    </root>)";
    QVERIFY(GlobalXMLConfiguration::XMLInit1(doc));
    QCOMPARE(GlobalXMLConfiguration::GetDevAttributes("first").Channels, 1u);
    QCOMPARE(GlobalXMLConfiguration::GetDevAttributes("second").Channels, 2u);
    QCOMPARE(GlobalXMLConfiguration::GetUIConfigureAttributes("first").APP_Name, QStringLiteral("one"));
    QVERIFY(GlobalXMLConfiguration::GetUIConfigureAttributes("first").Software_Version.isEmpty());
    QCOMPARE(GlobalXMLConfiguration::GetUIConfigureAttributes("second").APP_Name, QStringLiteral("two"));
    QCOMPARE(GlobalXMLConfiguration::GetUIConfigureAttributes("second").Software_Version, QStringLiteral("V2"));

    // Without a Device before it, a section goes under the empty name.
    QByteArray orphan = R"(<root><Resources><property name="Type">orphan</property></Resources></root>)";
    // The device current at the end of the previous read does not carry over, so this section goes
    // under the empty name and not under second.
    QVERIFY(GlobalXMLConfiguration::XMLInit1(orphan));
    QCOMPARE(GlobalXMLConfiguration::GetResource(QString()).Type, QStringLiteral("orphan"));
    QVERIFY(GlobalXMLConfiguration::GetResource("second").Type.isEmpty());
}

void tst_GlobalXMLConfiguration::resourcesSection()
{
    QByteArray doc
        = R"(<root><Device Name="res"/><Resources><property name="Name">N</property>)"
          R"(<property name="Type">T</property><property name="QSSPath">:/q</property><property name="1">4.3</property></Resources></root>)";
    QVERIFY(GlobalXMLConfiguration::XMLInit1(doc));
    const ResourceAttributes r = GlobalXMLConfiguration::GetResource("res");
    QCOMPARE(r.Name, QStringLiteral("N"));
    QCOMPARE(r.Type, QStringLiteral("T"));
    QCOMPARE(r.QSSPath, QStringLiteral(":/q"));
}

void tst_GlobalXMLConfiguration::unknownNamesGiveDefaults()
{
    const int widgets = GlobalXMLConfiguration::Test2().size();
    const int devices = GlobalXMLConfiguration::Test1().size();
    // An unknown name gives a default record with an empty name instead of an error.
    const DevAttributes dev = GlobalXMLConfiguration::GetDevAttributes("no such device");
    QCOMPARE(dev.Channels, 0u);
    QCOMPARE(dev.VID, 0u);
    QVERIFY(dev.Name.isEmpty());
    const UIWidgetAttributes w = GlobalXMLConfiguration::GetUIWidgetAttributes("no such widget");
    QVERIFY(w.name.isEmpty());
    QCOMPARE(w.rect, QRect());
    QVERIFY(w.qss.value("fontSize").isEmpty());
    const UIConfigureAttributes cfg = GlobalXMLConfiguration::GetUIConfigureAttributes("no such device");
    QVERIFY(cfg.APP_Name.isEmpty());
    QCOMPARE(cfg.Q31, 0.0f);
    // Looking up never adds entries.
    QCOMPARE(GlobalXMLConfiguration::Test2().size(), widgets);
    QCOMPARE(GlobalXMLConfiguration::Test1().size(), devices);
}

void tst_GlobalXMLConfiguration::failuresLeaveMapsAlone_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::newRow("not well-formed") << QByteArray("<root><Device Name=\"bad\"><Channels>5</Channels></root>");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text only") << QByteArray("Channels 5");
}

void tst_GlobalXMLConfiguration::failuresLeaveMapsAlone()
{
    QFETCH(QByteArray, document);
    // Key lists are captured before the failed read and compared after it.
    const auto devices = GlobalXMLConfiguration::Test1().keys();
    const auto widgets = GlobalXMLConfiguration::Test2().keys();
    // The Device named bad comes before the parse error yet is not added, so nothing is stored
    // unless the whole document parses.
    QVERIFY(!GlobalXMLConfiguration::XMLInit1(document));
    QCOMPARE(GlobalXMLConfiguration::Test1().keys(), devices);
    QCOMPARE(GlobalXMLConfiguration::Test2().keys(), widgets);
    // Still 17: the resource's device record survives failed reads.
    QCOMPARE(GlobalXMLConfiguration::GetDevAttributes("450").Channels, 17u);
    QVERIFY(!GlobalXMLConfiguration::Test1().contains("bad"));
}

void tst_GlobalXMLConfiguration::secondReadAddsAndReplaces()
{
    QByteArray first
        = R"(<root><Device Name="again-a"><Channels>1</Channels></Device><Device Name="again-b"><Channels>2</Channels></Device></root>)";
    QByteArray second = R"(<root><Device Name="again-b"><Channels>3</Channels></Device></root>)";
    // Reads accumulate: the second read replaces again-b and leaves again-a from the first read in
    // place.
    QVERIFY(GlobalXMLConfiguration::XMLInit1(first));
    QVERIFY(GlobalXMLConfiguration::XMLInit1(second));
    QCOMPARE(GlobalXMLConfiguration::GetDevAttributes("again-a").Channels, 1u);
    QCOMPARE(GlobalXMLConfiguration::GetDevAttributes("again-b").Channels, 3u);
}

void tst_GlobalXMLConfiguration::fromFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("cfg.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // UTF-8 with a byte-order mark, as the compiled-in resource.
    file.write("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><Device Name=\"file\">"
               "<FirmwareVersion>\xE5\x9B\xBA\xE4\xBB\xB6</FirmwareVersion></Device></root>");
    file.close();
    // The QString overload takes a file path; the byte-order mark and the encoding declaration
    // must be honoured for the multi-byte firmware text to compare equal.
    QVERIFY(GlobalXMLConfiguration::XMLInit1(path));
    QCOMPARE(GlobalXMLConfiguration::GetDevAttributes("file").FirmwareVersion, QStringLiteral("固件"));
    // A path with no file behind it makes the read return false.
    QVERIFY(!GlobalXMLConfiguration::XMLInit1(dir.filePath("missing.xml")));
}

void tst_GlobalXMLConfiguration::readBeforeMain()
{
    QVERIFY(g_earlyReader.result);
    // x 3 on a null rectangle leaves the right edge at -1, so the early read stored edges(3, 0,
    // -1, -1).
    QCOMPARE(GlobalXMLConfiguration::GetUIWidgetAttributes("earlyWidget").rect, edges(3, 0, -1, -1));
}

void tst_GlobalXMLConfiguration::dataMap()
{
    QByteArray doc = R"(<root><a><k>key1</k><k>key2</k><!-- c --></a><b><k>key3</k></b></root>)";
    // XMLInit fills a separate data map: each leaf text becomes a key, and one entry sits under
    // the empty string, which QMap sorts first.
    QVERIFY(GlobalXMLConfiguration::XMLInit(doc));
    const QMap<QString, QByteArray> map = GlobalXMLConfiguration::GetXMLDataMap();
    QCOMPARE(map.keys(), (QStringList { "", "key1", "key2", "key3" }));
    // GetUIAttributes gives an empty string for a stored key as well as for an absent one.
    QCOMPARE(GlobalXMLConfiguration::GetUIAttributes("key1"), QString());
    QCOMPARE(GlobalXMLConfiguration::GetUIAttributes("absent"), QString());

    // A parse error empties the map first.
    QByteArray bad = "<root>";
    QVERIFY(!GlobalXMLConfiguration::XMLInit(bad));
    QVERIFY(GlobalXMLConfiguration::GetXMLDataMap().isEmpty());
}

void tst_GlobalXMLConfiguration::languageMap()
{
    QByteArray doc = R"(<root><lang><s name="ok">确定</s><s name="cancel">Cancel</s><!-- c --></lang></root>)";
    // Each element's name attribute maps to its text; the comment node adds an entry with an empty
    // key and an empty value.
    QVERIFY(GlobalXMLConfiguration::XMLInitLang(doc));
    QMap<QString, QString> expected { { "ok", QStringLiteral("确定") }, { "cancel", "Cancel" }, { "", "" } };
    QCOMPARE(GlobalXMLConfiguration::GetLanguage(), expected);

    // A parse error leaves the map as it was.
    QByteArray bad = "<root><lang>";
    QVERIFY(!GlobalXMLConfiguration::XMLInitLang(bad));
    QCOMPARE(GlobalXMLConfiguration::GetLanguage(), expected);

    QByteArray other = R"(<root><lang><s name="yes">Y</s></lang></root>)";
    // Unlike XMLInit1, a successful read replaces the whole language map instead of adding to it.
    QVERIFY(GlobalXMLConfiguration::XMLInitLang(other));
    QCOMPARE(GlobalXMLConfiguration::GetLanguage(), (QMap<QString, QString> { { "yes", "Y" } }));
}

void tst_GlobalXMLConfiguration::constructorEmptiesDevicesAndData()
{
    QByteArray doc = R"(<root><a><k>key1</k></a></root>)";
    QVERIFY(GlobalXMLConfiguration::XMLInit(doc));
    // XMLInit leaves the device map alone, so it still holds the devices from earlier slots.
    QVERIFY(!GlobalXMLConfiguration::Test1().isEmpty());
    // Constructing any instance clears the class-wide device and data maps, seen here through
    // another but equally affecting g_xmlConfiguration.
    GlobalXMLConfiguration another;
    QVERIFY(another.Test1().isEmpty());
    QVERIFY(another.GetXMLDataMap().isEmpty());
    // The other maps are shared and kept.
    QCOMPARE(g_xmlConfiguration.GetUIWidgetAttributes("logo").rect, QRect(10, 11, 120, 42));
    QCOMPARE(g_xmlConfiguration.GetUIConfigureAttributes("450").APP_Name, QStringLiteral("V9PC"));
    // Reading the resource again restores the device record.
    QVERIFY(g_xmlConfiguration.XMLInit1(QStringLiteral(":/res/xml/450.xml")));
    QCOMPARE(g_xmlConfiguration.GetDevAttributes("450").Channels, 17u);
}

QTEST_GUILESS_MAIN(tst_GlobalXMLConfiguration)
#include "tst_GlobalXMLConfiguration.moc"
