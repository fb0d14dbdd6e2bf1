/*
 * Checks the style loader. styleNameOf turns a file name into a style name, loadStyleRoot reads
 * .qss files from a folder's direct sub-folders and then from the folder itself into
 * g_styleSheetMap, loadStyleFile reads one file, and globalStyle looks a name up. init empties the
 * shared map before each case, and the write helper makes the folders a path needs. The last two
 * cases load the bundled resources and compare what was loaded with the files there.
 */
#include "UI/Kit/GlobalStyle.h"
#include "config/Resources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestGlobalStyle : public QObject
{
    Q_OBJECT
private slots:
    // g_styleSheetMap is global and a load only adds or replaces names, so without this a case
    // would see the previous case's entries.
    void init() { g_styleSheetMap.clear(); }
    void styleName_data();
    void styleName();
    void loadsSubFoldersThenTop();
    void blankInNameIsKept();
    void stopsAtZeroByte();
    void decodesUtf8();
    void deeperFoldersAreNotVisited();
    void unreadableFileGivesEmptyText();
    void missingNameIsEmpty();
    void laterSubFolderWinsInNameOrder();
    void reloadReplacesNameByName();
    void missingFolderLoadsNothing();
    void resourcesLoadEveryStyleFile();
    void kitStylesResolve_data();
    void kitStylesResolve();

private:
    static void write(const QString& path, const QByteArray& bytes);
};

void TestGlobalStyle::write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // QVERIFY in a helper returns only from the helper, so a failed open marks the case failed
    // while the case itself goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void TestGlobalStyle::styleName_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain .qss") << "WidgetTitleConnect.qss"
                                << "WidgetTitleConnect";
    QTest::newRow("blank before the dot kept") << "WidgetTitleBPDisconnect .qss"
                                               << "WidgetTitleBPDisconnect ";
    // The name ends at the first dot, so WidgetMain.old.qss gives WidgetMain, not WidgetMain.old.
    QTest::newRow("up to the first dot") << "WidgetMain.old.qss"
                                         << "WidgetMain";
    QTest::newRow("no dot") << "WidgetDlgMain"
                            << "WidgetDlgMain";
    QTest::newRow("lower-case suffix pair") << "PushButtonRouteItem_on.qss"
                                            << "PushButtonRouteItem_on";
    // A file name that starts with a dot gives the empty name.
    QTest::newRow("leading dot gives empty name") << ".qss"
                                                  << "";
}

void TestGlobalStyle::styleName()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QCOMPARE(styleNameOf(file), name);
}

void TestGlobalStyle::loadsSubFoldersThenTop()
{
    QTemporaryDir dir;
    write(dir.filePath("WidgetDlg/WidgetDlgMain.qss"), "QWidget{background-color:#FFFFFF;}");
    write(dir.filePath("WidgetDlg/WidgetDlgTitle.qss"), "Label{font-size:14px;}");
    write(dir.filePath("WidgetMain.qss"), "DR43_MainWindow{}");
    loadStyleRoot(dir.path());
    // Two sub-folder files and one top-level file give three names, because sub-folders are read
    // one level down.
    QCOMPARE(g_styleSheetMap.size(), 3);
    QCOMPARE(globalStyle("WidgetDlgTitle"), QString("Label{font-size:14px;}"));
    QCOMPARE(globalStyle("WidgetMain"), QString("DR43_MainWindow{}"));

    // A top-level file of the same name wins over the sub-folder's.
    write(dir.filePath("WidgetDlgMain.qss"), "QWidget{background-color:#000000;}");
    // The second load reads the sub-folder file first and the top-level file last, so the
    // top-level text is the one kept.
    loadStyleRoot(dir.path());
    QCOMPARE(globalStyle("WidgetDlgMain"), QString("QWidget{background-color:#000000;}"));
}

void TestGlobalStyle::blankInNameIsKept()
{
    QTemporaryDir dir;
    write(dir.filePath("WidgetTitle/WidgetTitleBPDisconnect .qss"), "PushButtonSystem{}");
    loadStyleRoot(dir.path());
    QCOMPARE(globalStyle("WidgetTitleBPDisconnect "), QString("PushButtonSystem{}"));
    // Style names are not trimmed: the trailing blank is part of the key, and the name without it
    // finds nothing.
    QCOMPARE(globalStyle("WidgetTitleBPDisconnect"), QString());
}

void TestGlobalStyle::stopsAtZeroByte()
{
    QTemporaryDir dir;
    // The length of 25 takes in the bytes after the zero; the loader must stop at the zero byte
    // and keep only the text before it.
    write(dir.filePath("A/WidgetNQGFLabel.qss"), QByteArray("Label{color:red;}\0garbage", 25));
    loadStyleRoot(dir.path());
    QCOMPARE(globalStyle("WidgetNQGFLabel"), QString("Label{color:red;}"));
}

void TestGlobalStyle::decodesUtf8()
{
    QTemporaryDir dir;
    // The file holds UTF-8 bytes, and the compare with a QString checks that they are decoded as
    // UTF-8.
    write(dir.filePath("A/QLabelUniversal.qss"), QString("QLabel{font-family:\"微软雅黑\";}").toUtf8());
    loadStyleRoot(dir.path());
    QCOMPARE(globalStyle("QLabelUniversal"), QString("QLabel{font-family:\"微软雅黑\";}"));
}

void TestGlobalStyle::deeperFoldersAreNotVisited()
{
    QTemporaryDir dir;
    write(dir.filePath("A/B/Deep.qss"), "x");
    write(dir.filePath("A/Shallow.qss"), "y");
    loadStyleRoot(dir.path());
    // Only Shallow is loaded: the loader reads the root and its direct sub-folders, not A/B.
    QCOMPARE(g_styleSheetMap.keys(), QStringList { "Shallow" });
}

void TestGlobalStyle::unreadableFileGivesEmptyText()
{
    // The path does not exist, yet the name is still entered with empty text, so a failed read
    // still defines the name.
    loadStyleFile("/nonexistent-folder/WidgetDlgButton.qss");
    QVERIFY(g_styleSheetMap.contains("WidgetDlgButton"));
    QCOMPARE(globalStyle("WidgetDlgButton"), QString());
}

void TestGlobalStyle::missingNameIsEmpty()
{
    QVERIFY(globalStyle("NoSuchStyle").isEmpty());
    QVERIFY(!g_styleSheetMap.contains("NoSuchStyle")); // a lookup adds nothing
}

void TestGlobalStyle::laterSubFolderWinsInNameOrder()
{
    QTemporaryDir dir;
    write(dir.filePath("alpha/Same.qss"), "first");
    // Sub-folders are read in name order with case ignored, so Beta comes after alpha and its Same
    // replaces the first one.
    write(dir.filePath("Beta/Same.qss"), "second"); // case ignored: alpha < Beta
    loadStyleRoot(dir.path());
    QCOMPARE(globalStyle("Same"), QString("second"));
}

void TestGlobalStyle::reloadReplacesNameByName()
{
    QTemporaryDir dir;
    write(dir.filePath("A/One.qss"), "1");
    loadStyleRoot(dir.path());
    g_styleSheetMap.insert("Kept", "k");
    write(dir.filePath("A/One.qss"), "2");
    loadStyleRoot(dir.path());
    QCOMPARE(globalStyle("One"), QString("2"));
    // A name added by hand survives a reload, so the map is updated name by name and not cleared
    // first.
    QCOMPARE(globalStyle("Kept"), QString("k")); // never emptied
}

void TestGlobalStyle::missingFolderLoadsNothing()
{
    loadStyleRoot("/nonexistent-style-folder");
    // Loading a missing folder neither fails nor adds any name.
    QVERIFY(g_styleSheetMap.isEmpty());
}

void TestGlobalStyle::resourcesLoadEveryStyleFile()
{
    initV9Resources();
    reloadGlobalStyle();
    QStringList expected;
    const QDir root(kGlobalStyleFolder);
    // The expected list follows the loader's walk: files at the root, then files in each direct
    // sub-folder. Duplicates are dropped because a later file of the same name replaces an earlier
    // one.
    for (const QFileInfo& f : root.entryInfoList(QDir::Files))
        expected << styleNameOf(f.fileName());
    for (const QFileInfo& sub : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QFileInfo& f : QDir(sub.absoluteFilePath()).entryInfoList(QDir::Files))
            expected << styleNameOf(f.fileName());
    expected.removeDuplicates();
    expected.sort();
    QStringList loaded = g_styleSheetMap.keys();
    loaded.sort();
    QCOMPARE(loaded, expected);
}

// The names the kit itself looks up; callers pass the rest in.
void TestGlobalStyle::kitStylesResolve_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("selector");
    QTest::newRow("dialog background") << "WidgetDlgMain"
                                       << "QDialog";
    QTest::newRow("dialog title strip") << "WidgetDlgTitle"
                                        << "Label";
    QTest::newRow("dialog close button") << "WidgetDlgClose"
                                         << "PushButtonTitle";
    QTest::newRow("connect button, connected") << "WidgetTitleConnect"
                                               << "PushButtonConnect";
    QTest::newRow("connect button, not connected") << "WidgetTitleDisconnect"
                                                   << "PushButtonConnect";
}

void TestGlobalStyle::kitStylesResolve()
{
    QFETCH(QString, name);
    QFETCH(QString, selector);
    initV9Resources();
    reloadGlobalStyle();
    const QString text = globalStyle(name);
    QVERIFY2(!text.isEmpty(), qPrintable(name));
    // The selector check shows that each name holds a sheet for the widget type that uses it; for
    // example, WidgetDlgClose must mention PushButtonTitle.
    QVERIFY2(text.contains(selector), qPrintable(text));
}

QTEST_MAIN(TestGlobalStyle)
#include "tst_GlobalStyle.moc"
