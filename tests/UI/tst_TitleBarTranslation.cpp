/*
 * Loads the compiled-in English .qm file from the resources, installs it for the whole
 * application, then looks up Chinese source texts by context. One table expects an exact English
 * result; the other expects the source back unchanged because no translation applies. initTestCase
 * must run first, registering the resources before the load and installing the translator before
 * any lookup, and cleanupTestCase removes it again. The translator is a member, so it stays alive
 * for as long as it is installed.
 */
#include "config/Resources.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>

// The compiled-in English translation: the texts of the title bar, its dialogs and
// the panels' texts that come from the translation file, looked up exactly.
class TestTitleBarTranslation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void english_data();
    void english();
    void untranslated_data();
    void untranslated();

private:
    QTranslator m_english;
};

void TestTitleBarTranslation::initTestCase()
{
    // The resources must be registered before the load below, or the :/res path would not resolve.
    initV9Resources();
    QVERIFY(m_english.load(":/res/tr/english.qm"));
    // Installation is what makes QCoreApplication::translate consult this file in every row below.
    QVERIFY(QCoreApplication::installTranslator(&m_english));
}

void TestTitleBarTranslation::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&m_english);
}

void TestTitleBarTranslation::english_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("english");
    // Leading spaces are part of each key, so " 调用" and "  调用" are separate entries. The result
    // also depends on context and spacing: 保存 is Save under both WidgetTitle_2 and DialogMode,
    // while 调用 gives Load with leading spaces but Call without.
    const char* const rows[][3] = {
        { "WidgetTitle_2", " 选项", " Opt" },
        { "WidgetTitle_2", "  语言", "  Language" },
        { "WidgetTitle_2", "  恢复出厂设置", "  Factory Reset" },
        { "WidgetTitle_2", "  查看固件版本号", "  Firmware Version" },
        { "WidgetTitle_2", "  查看软件版本号", "  Software Version" },
        { "WidgetTitle_2", "  固件升级", "  Firmware Upgrade" },
        { "WidgetTitle_2", "  噪声门阈值", "  Noise gate threshold" },
        { "WidgetTitle_2", "  唱盒", "  Sing Case" },
        { "WidgetTitle_2", " 调用", " Load" },
        { "WidgetTitle_2", "  调用", "  Load" },
        { "WidgetTitle_2", " 保存", " Save" },
        { "WidgetTitle_2", "  保存", "  Save" },
        { "WidgetTitle_2", " 导入", " Import" },
        { "WidgetTitle_2", "  导出", "  Export" },
        { "WidgetTitle_2", "桥接", "Bridge" },
        { "WidgetTitle_2", "保存", "Save" },
        { "WidgetTitle_2", "调用", "Call" },
        { "WidgetTitle_2", "路由设置", "Route" },
        { "WidgetTitle_2", "低优先级音源", "Low Source" },
        { "WidgetTitle_2", "高优先级音源", "High Source" },
        { "WidgetTitle_2", " 高电平", " High Level" },
        { "WidgetTitle_2", " 低电平", " Low Level" },
        { "WidgetTitle_2", " 光纤", " Opt" },
        { "WidgetTitle_2", " USB声卡", " USB" },
        { "WidgetTitle_2", " 蓝牙", " Bluetooth" },
        { "WidgetTitle_2", " U盘", " Usb disk" },
        { "WidgetTitle_2", "  提示", "  Tips" },
        { "WidgetTitle_2", "确认", "OK" },
        { "WidgetTitle_2", "取消", "Cancel" },
        { "WidgetTitle_2", "该操作会恢复到出厂时的状态", "The operation will restore factory settings" },
        { "WidgetTitle_2", "警告!", "Warning!" },
        { "WidgetTitle_2", "调用内置音效：", "Load built-in sound:" },
        { "WidgetTitle_2", "保存为电脑文件：", "Save as a computer file:" },
        { "WidgetTitle_2", "获取", "Get" },
        { "WidgetTitle_2", "设置", "Set" },
        { "WidgetTitle_2", "请在播放高/低电平时设置", "Please set when playing high/low level" },
        { "WidgetTitle_2", "  USB声卡增益", "  USB Audio Gain" },
        { "DialogMode", "选择", "Select" },
        { "DialogMode", "保存", "Save" },
        { "DialogBridge", "CH7与CH8桥接", "CH7 Bridges with CH8" },
        { "DialogBridge", "使用桥接功能将清除已有 \"联调设置\"",
            "Use the Bridge function will clear the existing \"Link\"" },
        { "DialogNoise", "静噪功能：", "Noise Gate:" },
        { "DialogNoise", "噪声检测失败", "Noise detection failed" },
        { "WidgetTitle_2", "  桥接", "  Bridge" },
        { "DialogLogger", "  日志", "  Log" },
        { "DR43_MainWindow", "  连接状态", "  Connection status" },
        { "DR43_MainWindow", "尝试通过TCP(IP:%1 , Port:%2)连接", "Try TCP (IP:%1 , Port:%2)" },
        { "DialogSGC", "   唱盒", "   Sing Case" },
        { "DialogSGC", "混响明亮度", "HFDamping" },
        { "DialogSGC", "固件版本号:", "FirmVersion:" },
        { "DialogUpgrade", "升级成功!", "Update successfully!" },
        { "DialogUpgrade", "固件文件无效!", "Invalid firmware file!" },
        { "DialogUpgrade", "文件大于8MB!", "The file is larger than 8 MB!" },
        { "DialogUpgrade", "无法读取文件!", "The file cannot be read!" },
        { "WidgetBalanceShow", "超高音", "SuTre" },
        { "WidgetCar", "英寸", "IN" },
        { "WidgetChannel_2", " 中低频", " MLF" },
        { "WidgetChannelItem_2", " 全频", " FF" },
        { "WidgetCurveConfig", "标号", "Num" },
        { "WidgetPass_2", "宁克", "Link" },
        { "WidgetRouteSetting", "输出配置清空或恢复默认", "Output claer or restore to default" },
        { "PushButtonConnect", "未连接", "Disconnect" },
        { "PushButtonSwitchText", "反相", "180°" },
    };
    // Each row tag joins context and source, because the same source text appears under more than
    // one context.
    for (const auto& row : rows)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(row[0], QString::fromUtf8(row[1]))))
            << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]) << QString::fromUtf8(row[2]);
}

void TestTitleBarTranslation::english()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, english);
    // The lookup takes UTF-8 bytes, so each QString is converted back first; both context and
    // source must match the compiled entry exactly.
    QCOMPARE(QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData()), english);
}

void TestTitleBarTranslation::untranslated_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    // Each raw UTF-8 text doubles as its own row tag, with WidgetTitle_2 as the context.
    for (const char* text : { "  静噪", " 中文", " English", "输出设置", "联机", "断开", "已连接", "连接中" })
        QTest::newRow(text) << "WidgetTitle_2" << QString::fromUtf8(text);
    QTest::newRow("mode buttons") << "DialogMode"
                                  << "M1";
}

void TestTitleBarTranslation::untranslated()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    // QCoreApplication::translate returns the source itself when no installed translator supplies
    // an entry, which is what this compare relies on.
    QCOMPARE(QCoreApplication::translate(context.toUtf8().constData(), source.toUtf8().constData()), source);
}

QTEST_MAIN(TestTitleBarTranslation)
#include "tst_TitleBarTranslation.moc"
