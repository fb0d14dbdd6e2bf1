/*
 * Tests WidgetTitle_2, a 1200×55 frameless title bar: the geometry and visibility of each named
 * child, the menu contents, the one-shot scan timer, proportional scaling on resize, both language
 * paths (the switches and the menu actions) with their translator handling, and the setters that
 * take device reports without emitting evt_dataChanged. Nearly every test stops scanTimer right
 * after construction so the timed scan cannot fire mid-test. init resets the global g_language to
 * 1 so each bar starts in Chinese. initTestCase registers the metatypes that signal spies and
 * signal arguments use, starts a SilentProbeTarget listening, and keeps V9PC_SERIAL_PORTS set to
 * empty for the whole run.
 */
#include "TitleBarTestEnv.h"

#include "UI/Curve/CurveGlobals.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonConnect.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTranslator>

using namespace TitleBarTest;

// Construction, layout, language and the status functions of the title bar.
class TestWidgetTitle_2 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void controlsAndVisibility_data();
    void controlsAndVisibility();
    void startState();
    void menusInOrder();
    void scanTimerIsOneShot();
    void linkLabelsLieOverTheirButtons();
    void clickOnLabelReachesButton();
    void firstResizeOnlyRecordsDesign();
    void resizeScalesRegisteredChildren();
    void childResizeEventsAreConsumed();
    void renderToPng();

    void englishSwitch();
    void chineseSwitchAlreadyOnStaysOn();
    void connectingTextKeptOnLanguageSwitch();
    void switchPathInstallsAndRemovesTranslation();
    void setLanguageOtherValueIsEnglish();
    void menuPathEnglishAndChinese();
    void retranslateWithoutTranslator();

    void systemInfo();
    void systemInfoNoiseMuteZeroDisablesThreshold();
    void systemInfoShortBlockShowsNoVersion();
    void currentModeMarks();
    void activeSourceHigh();
    void sourceComboIndexesSendNothing();
    void dspDependentEnabled_data();
    void dspDependentEnabled();
    void dspSwitchValue();
    void tipsNewestWins();
    void logoWithEmptySlotHides();
    void sourceComboUserChoiceSends();

private:
    // Searches direct children only. If the child is missing, it logs the name before returning
    // null, so the failure names the missing child.
    template <typename T> static T* child(WidgetTitle_2& bar, const char* name)
    {
        T* w = bar.findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        if (!w)
            qWarning() << "no child" << name;
        return w;
    }
    // findChild follows object ownership below mainMenu, not menu membership; actions shown in
    // modeMenu or in no menu at all are found this way too.
    static QAction* action(WidgetTitle_2& bar, const char* name)
    {
        return bar.mainMenu()->findChild<QAction*>(QLatin1String(name));
    }

    SilentProbeTarget m_probeTarget;
    // Optional so the ScopedEnv is built in initTestCase and lasts until the test object is
    // destroyed.
    std::optional<ScopedEnv> m_ports;
};

void TestWidgetTitle_2::initTestCase()
{
    loadResources();
    qRegisterMetaType<LANGUAGE_NUM>("LANGUAGE_NUM");
    qRegisterMetaType<RequestData*>("RequestData*");
    qRegisterMetaType<SystemData*>("SystemData*");
    // The test fails at once if the probe target cannot start listening.
    QVERIFY(m_probeTarget.listen());
    m_ports.emplace("V9PC_SERIAL_PORTS", "");
}

void TestWidgetTitle_2::init()
{
    // Reset before each test because language tests change it and each new bar reads it.
    g_language = 1;
}

void TestWidgetTitle_2::controlsAndVisibility_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("hidden");
    // Each rect is the child's geometry at the bar's design size; hidden means explicitly hidden,
    // since the bar is never shown in this test.
    QTest::newRow("chinese switch") << "m_chineseSwitch" << QRect(10, 10, 70, 26) << false;
    QTest::newRow("english switch") << "m_englishSwitch" << QRect(88, 10, 70, 26) << false;
    QTest::newRow("bridge button") << "m_bridgeButton" << QRect(1036, 28, 49, 24) << true;
    QTest::newRow("save button") << "m_saveButton" << QRect(1094, 29, 47, 22) << true;
    QTest::newRow("call button") << "m_callButton" << QRect(1145, 29, 47, 22) << true;
    QTest::newRow("options button") << "m_optionsButton" << QRect(1038, 29, 52, 22) << true;
    QTest::newRow("route button") << "m_routeButton" << QRect(968, 29, 66, 22) << true;
    QTest::newRow("connect button") << "m_connectButton" << QRect(183, 10, 127, 26) << true;
    QTest::newRow("port combo") << "m_portCombo" << QRect(318, 12, 98, 23) << true;
    QTest::newRow("logo label") << "m_logoLabel" << QRect(10, 11, 120, 42) << true;
    QTest::newRow("minimise") << "m_minimizeButton" << QRect(1101, 4, 27, 22) << false;
    QTest::newRow("maximise") << "m_maximizeButton" << QRect(1131, 4, 27, 22) << true;
    QTest::newRow("close") << "m_closeButton" << QRect(1161, 4, 27, 22) << false;
    // The connect and disconnect buttons share their rects with the labels laid over them.
    QTest::newRow("connect") << "m_PushbuttLink" << QRect(203, 10, 100, 26) << false;
    QTest::newRow("connect label") << "m_linkLabel" << QRect(203, 10, 100, 26) << false;
    QTest::newRow("disconnect") << "m_unlinkButton" << QRect(318, 10, 100, 26) << false;
    QTest::newRow("disconnect label") << "m_unlinkLabel" << QRect(318, 10, 100, 26) << false;
    QTest::newRow("version label") << "m_versionLabel" << QRect(10, 30, 200, 29) << true;
    QTest::newRow("image logo") << "m_imageLogoLabel" << QRect(452, 5, 300, 50) << false;
    QTest::newRow("low source label") << "m_lowSourceLabel" << QRect(682, 33, 80, 16) << true;
    QTest::newRow("high source label") << "m_highSourceLabel" << QRect(465, 33, 80, 16) << true;
    QTest::newRow("low source combo") << "m_lowSourceCombo" << QRect(762, 30, 88, 22) << true;
    QTest::newRow("high source combo") << "m_highSourceCombo" << QRect(544, 30, 88, 22) << true;
    QTest::newRow("low lamp") << "m_lowSourceLamp" << QRect(655, 32, 20, 20) << true;
    QTest::newRow("high lamp") << "m_highSourceLamp" << QRect(438, 32, 20, 20) << true;
    QTest::newRow("dsp switch") << "m_dspSwitch" << QRect(925, 3, 70, 23) << true;
    QTest::newRow("dsp label") << "m_dspLabel" << QRect(895, 10, 40, 12) << true;
    QTest::newRow("tip label") << "m_tipLabel" << QRect(1000, 10, 100, 12) << true;
    QTest::newRow("input/output") << "m_inputOutputButton" << QRect(898, 29, 66, 22) << true;
}

void TestWidgetTitle_2::controlsAndVisibility()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(bool, hidden);
    // Never shown, so isHidden reflects only the bar's own hide calls.
    WidgetTitle_2 bar;
    auto* w = bar.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(w);
    QCOMPARE(w->geometry(), rect);
    QCOMPARE(w->isHidden(), hidden);
}

void TestWidgetTitle_2::startState()
{
    WidgetTitle_2 bar;
    QCOMPARE(bar.size(), QSize(1200, 55));
    QCOMPARE(child<PushButtonSwitch>(bar, "m_chineseSwitch")->getValue(), 1);
    QCOMPARE(child<PushButtonSwitch>(bar, "m_englishSwitch")->getValue(), 0);
    auto* ports = child<Combobox>(bar, "m_portCombo");
    QCOMPARE(ports->count(), 0);
    // The port combo starts empty and disabled.
    QVERIFY(!ports->isEnabled());
    QCOMPARE(child<Label>(bar, "m_linkLabel")->text(), QString("联机"));
    QCOMPARE(child<Label>(bar, "m_unlinkLabel")->text(), QString("断开"));
    QVERIFY(child<QPushButton>(bar, "m_PushbuttLink")->text().isEmpty());
    QCOMPARE(child<PushButtonSwitch>(bar, "m_dspSwitch")->getValue(), 1);
    QCOMPARE(child<PushButtonSwitch>(bar, "m_routeButton")->getValue(), 0);
    QCOMPARE(
        child<PushButtonConnect>(bar, "m_connectButton")->status(), int(PushButtonConnect::CONNECT_STATUS_DISCONNECT));
    auto* low = child<Combobox>(bar, "m_lowSourceCombo");
    QCOMPARE(low->count(), 4);
    QCOMPARE(low->itemText(3), QString(" USB声卡"));
    QCOMPARE(child<Combobox>(bar, "m_highSourceCombo")->itemText(1), QString(" U盘"));
    QVERIFY(child<QPushButton>(bar, "m_inputOutputButton")->isCheckable());
    // The noise-mute state starts at 3, and the threshold action is enabled.
    QCOMPARE(bar.noiseMuteState(), 3);
    QVERIFY(action(bar, "m_noiseGateThresholdAction")->isEnabled());
    QCOMPARE(bar.language(), 1);
    QCOMPARE(bar.menuLanguage(), 1);
    QCOMPARE(bar.currentMode(), 1);
    QVERIFY(bar.windowFlags() & Qt::FramelessWindowHint);
}

void TestWidgetTitle_2::menusInOrder()
{
    WidgetTitle_2 bar;
    QStringList main;
    // Entries carry two leading spaces, and mode entries one.
    for (QAction* a : bar.mainMenu()->actions())
        main << a->text();
    QCOMPARE(main,
        QStringList({ "  语言", "  恢复出厂设置", "  噪声门阈值", "  静噪", "  查看固件版本号", "  查看软件版本号" }));
    QMenu* language = action(bar, "m_languageAction")->menu();
    QVERIFY(language);
    QCOMPARE(language->actions().size(), 2);
    QCOMPARE(language->actions().at(0)->text(), QString("  English"));
    QCOMPARE(language->actions().at(1)->text(), QString("  中文"));
    QStringList mode;
    for (QAction* a : bar.modeMenu()->actions())
        mode << a->text();
    QCOMPARE(mode, QStringList({ " 调用", " 保存", " 导入", " 导出" }));
    // Both the call and save submenus hold six numbered slots.
    QCOMPARE(action(bar, "m_callAction")->menu()->actions().size(), 6);
    QCOMPARE(action(bar, "m_saveAction")->menu()->actions().at(5)->text(), QString("  6"));
    // In no menu.
    QVERIFY(action(bar, "m_firmwareUpgradeAction")->associatedWidgets().isEmpty());
    QVERIFY(action(bar, "m_sgcAction")->associatedWidgets().isEmpty());
    // The options button opens the main menu itself.
    QCOMPARE(child<QPushButton>(bar, "m_optionsButton")->menu(), bar.mainMenu());
}

void TestWidgetTitle_2::scanTimerIsOneShot()
{
    WidgetTitle_2 bar;
    QTimer* timer = bar.scanTimer();
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    // The scan timer starts at construction as a single 2500 ms shot, which is why the other tests
    // stop it.
    QCOMPARE(timer->interval(), 2500);
}

void TestWidgetTitle_2::linkLabelsLieOverTheirButtons()
{
    WidgetTitle_2 bar;
    for (const char* name : { "m_linkLabel", "m_unlinkLabel" }) {
        auto* label = child<Label>(bar, name);
        // Mouse-transparent labels let clicks fall through to the button beneath.
        QVERIFY(label->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QCOMPARE(label->font().family(), QString("Arial"));
    }
    // The labels are above their buttons in the stacking order.
    const QObjectList kids = bar.children();
    // Later siblings stack above earlier ones, so the label's higher index in children() puts it
    // on top.
    QVERIFY(kids.indexOf(child<Label>(bar, "m_linkLabel")) > kids.indexOf(child<QPushButton>(bar, "m_PushbuttLink")));
}

void TestWidgetTitle_2::clickOnLabelReachesButton()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    auto* unlink = child<QPushButton>(bar, "m_unlinkButton");
    QSignalSpy clicked(unlink, &QPushButton::clicked);
    const QPoint centre = child<Label>(bar, "m_unlinkLabel")->geometry().center();
    // childAt skips mouse-transparent widgets, so the point under the label resolves to the
    // button.
    QCOMPARE(bar.childAt(centre), static_cast<QWidget*>(unlink));
    // Through the window, as a real click arrives.
    QTest::mouseClick(bar.windowHandle(), Qt::LeftButton, {}, centre);
    QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), 1, 10000);
}

void TestWidgetTitle_2::firstResizeOnlyRecordsDesign()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    // Resized before the first show, so the first resize event sees 600 wide.
    bar.resize(600, 55);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // The first resize event only records the design; the bar's own rule has not moved anyone.
    auto* english = child<PushButtonSwitch>(bar, "m_englishSwitch");
    // Scaled to 600 the font would be 5 points; it stays at its design size of 10.
    QCOMPARE(english->font().pointSize(), 10);
}

void TestWidgetTitle_2::resizeScalesRegisteredChildren()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Doubling the width from 1200 to 2400 doubles x, width and font size, while y and height stay
    // because the height is still 55.
    bar.resize(2400, 55);
    QTRY_COMPARE_WITH_TIMEOUT(bar.width(), 2400, 10000);
    auto* english = child<PushButtonSwitch>(bar, "m_englishSwitch");
    // The design rect (88,10,70,26) becomes (176,10,140,26).
    QCOMPARE(english->geometry(), QRect(176, 10, 140, 26));
    QCOMPARE(english->font().pointSize(), 20);
    QCOMPARE(english->font().family(), QString("Arial"));
    // (762,30,88,22) becomes (1524,30,176,22).
    QCOMPARE(child<Combobox>(bar, "m_lowSourceCombo")->geometry(), QRect(1524, 30, 176, 22));
    // The overlay labels follow their buttons (which are not registered, so they keep the relayout's place).
    QCOMPARE(child<Label>(bar, "m_linkLabel")->geometry(), child<QPushButton>(bar, "m_PushbuttLink")->geometry());
    QCOMPARE(child<Label>(bar, "m_linkLabel")->font().pointSize(), 20);
}

void TestWidgetTitle_2::childResizeEventsAreConsumed()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    auto* combo = child<Combobox>(bar, "m_lowSourceCombo");
    // A resize event for a child, sized 50×20.
    QResizeEvent event(QSize(50, 20), combo->size());
    // The bar's filter takes it: the combo never sees it.
    QVERIFY(static_cast<QObject&>(bar).eventFilter(combo, &event));
    QEvent other(QEvent::Enter);
    // Other events on the same child pass through unfiltered.
    QVERIFY(!static_cast<QObject&>(bar).eventFilter(combo, &other));
}

void TestWidgetTitle_2::renderToPng()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    // Gives the grab an opaque background.
    bar.setStyleSheet("WidgetTitle_2{background:#1E2530;}");
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QPixmap shot = bar.grab();
    QCOMPARE(shot.size(), QSize(1200, 55));
    // Written to the temp directory so the rendering can be looked at after the run.
    QVERIFY(shot.save(QDir::temp().filePath("v9pc_titlebar.png")));
}

void TestWidgetTitle_2::englishSwitch()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    QSignalSpy english(&bar, &WidgetTitle_2::evt_languageChangEnglish);
    QSignalSpy chinese(&bar, &WidgetTitle_2::evt_languageChangChinese);
    // A click on the English switch turns English on and Chinese off, and rewrites the link labels
    // in English.
    child<PushButtonSwitch>(bar, "m_englishSwitch")->click();
    QCOMPARE(child<PushButtonSwitch>(bar, "m_englishSwitch")->getValue(), 1);
    QCOMPARE(child<PushButtonSwitch>(bar, "m_chineseSwitch")->getValue(), 0);
    QCOMPARE(child<Label>(bar, "m_unlinkLabel")->text(), QString("Disconnect"));
    QCOMPARE(child<Label>(bar, "m_linkLabel")->text(), QString("Connect"));
    QCOMPARE(english.count(), 2); // once straight from the switch, once from the bar
    QCOMPARE(chinese.count(), 0);
    QCOMPARE(bar.language(), 0);
}

void TestWidgetTitle_2::chineseSwitchAlreadyOnStaysOn()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    QSignalSpy chinese(&bar, &WidgetTitle_2::evt_languageChangChinese);
    // Clicking the switch that is already on leaves it on and still emits twice.
    child<PushButtonSwitch>(bar, "m_chineseSwitch")->click();
    QCOMPARE(child<PushButtonSwitch>(bar, "m_chineseSwitch")->getValue(), 1);
    QCOMPARE(child<PushButtonSwitch>(bar, "m_englishSwitch")->getValue(), 0);
    QCOMPARE(chinese.count(), 2);
    QCOMPARE(child<Label>(bar, "m_linkLabel")->text(), QString("联机"));
}

void TestWidgetTitle_2::connectingTextKeptOnLanguageSwitch()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    // Text set directly on the label survives a language switch untouched.
    child<Label>(bar, "m_linkLabel")->setText("连接中");
    child<PushButtonSwitch>(bar, "m_englishSwitch")->click();
    QCOMPARE(child<Label>(bar, "m_linkLabel")->text(), QString("连接中"));
    // Once connected, the label follows the current language and changes again on the next switch.
    bar.setConnectStatus(true);
    QCOMPARE(child<Label>(bar, "m_linkLabel")->text(), QString("Connected"));
    child<PushButtonSwitch>(bar, "m_chineseSwitch")->click();
    QCOMPARE(child<Label>(bar, "m_linkLabel")->text(), QString("已连接"));
}

void TestWidgetTitle_2::switchPathInstallsAndRemovesTranslation()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    // Before any switch, translate returns the source text, so no translation is installed.
    QCOMPARE(QCoreApplication::translate("WidgetTitle_2", "路由设置"), QString("路由设置"));
    // While the main window handles the bar's own emission, the translation is in force.
    QString seenByWindow;
    connect(&bar, &WidgetTitle_2::evt_languageChangEnglish, this,
        [&] { seenByWindow = QCoreApplication::translate("DialogBridge", "CH1与CH2桥接"); });
    child<PushButtonSwitch>(bar, "m_englishSwitch")->click();
    // A receiver of the bar's English signal already sees translated strings from another context.
    QCOMPARE(seenByWindow, QString("CH1 Bridges with CH2"));
    QCOMPARE(child<PushButtonSwitch>(bar, "m_routeButton")->text(), QString("Route"));
    QCOMPARE(child<Combobox>(bar, "m_lowSourceCombo")->itemText(0), QString(" High Level"));
    QCOMPARE(action(bar, "m_factoryResetAction")->text(), QString("  Factory Reset"));
    QCOMPARE(child<QPushButton>(bar, "m_inputOutputButton")->text(), QString("Output"));
    QCOMPARE(bar.menuLanguage(), 0);

    child<PushButtonSwitch>(bar, "m_chineseSwitch")->click();
    // Switching back to Chinese removes the translation, so translate returns the source text
    // again.
    QCOMPARE(QCoreApplication::translate("WidgetTitle_2", "路由设置"), QString("路由设置"));
    QCOMPARE(child<PushButtonSwitch>(bar, "m_routeButton")->text(), QString("路由设置"));
    QCOMPARE(child<Combobox>(bar, "m_lowSourceCombo")->itemText(0), QString(" 高电平"));
    QCOMPARE(action(bar, "m_factoryResetAction")->text(), QString("  恢复出厂设置"));
    QCOMPARE(child<QPushButton>(bar, "m_inputOutputButton")->text(), QString("输出设置"));
}

void TestWidgetTitle_2::setLanguageOtherValueIsEnglish()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    QSignalSpy english(&bar, &WidgetTitle_2::evt_languageChangEnglish);
    // Any value other than 1 selects English; the value 5 here changes the state without emitting
    // evt_languageChangEnglish.
    bar.setLanguage(5);
    QCOMPARE(child<PushButtonSwitch>(bar, "m_englishSwitch")->getValue(), 1);
    QCOMPARE(child<PushButtonSwitch>(bar, "m_chineseSwitch")->getValue(), 0);
    QCOMPARE(bar.language(), 0);
    QCOMPARE(child<Label>(bar, "m_unlinkLabel")->text(), QString("Disconnect"));
    QCOMPARE(english.count(), 0);
    bar.setLanguage(1);
    QCOMPARE(bar.language(), 1);
    QCOMPARE(child<Label>(bar, "m_unlinkLabel")->text(), QString("断开"));
    // setLanguage(1) restores Chinese and leaves no translation in force.
    QCOMPARE(QCoreApplication::translate("WidgetTitle_2", "桥接"), QString("桥接"));
}

void TestWidgetTitle_2::menuPathEnglishAndChinese()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    QSignalSpy changed(&bar, &WidgetTitle_2::evt_languageChanged);
    action(bar, "m_englishAction")->trigger();
    // Triggering English twice emits evt_languageChanged each time.
    action(bar, "m_englishAction")->trigger();
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).value<LANGUAGE_NUM>(), LANGUAGE_ENGLISH);
    QCOMPARE(bar.menuLanguage(), 0);
    QCOMPARE(QCoreApplication::translate("WidgetTitle_2", "桥接"), QString("Bridge"));
    QCOMPARE(child<QPushButton>(bar, "m_inputOutputButton")->text(), QString("Output"));
    // retranslateUi(0) is then called by hand to check the menu texts in English.
    bar.retranslateUi(0);
    QCOMPARE(action(bar, "m_noiseMuteAction")->text(), QString("  Noise"));
    QCOMPARE(action(bar, "m_callAction")->text(), QString("  Load"));

    action(bar, "m_chineseAction")->trigger();
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.at(2).at(0).value<LANGUAGE_NUM>(), LANGUAGE_CHINESE);
    QCOMPARE(QCoreApplication::translate("WidgetTitle_2", "桥接"), QString("桥接"));
    QCOMPARE(child<QPushButton>(bar, "m_inputOutputButton")->text(), QString("输出设置"));
    // Chinese again without a translator installed: only the signal and the texts.
    action(bar, "m_chineseAction")->trigger();
    QCOMPARE(changed.count(), 4);
}

void TestWidgetTitle_2::retranslateWithoutTranslator()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    // With no translator installed, retranslateUi(0) sets some texts in English directly, while
    // texts that go through translation keep their Chinese source.
    bar.retranslateUi(0);
    QCOMPARE(action(bar, "m_noiseMuteAction")->text(), QString("  Noise"));
    QCOMPARE(child<QPushButton>(bar, "m_saveButton")->text(), QString("Save"));
    QCOMPARE(child<QPushButton>(bar, "m_callButton")->text(), QString("Call"));
    QCOMPARE(child<PushButtonSwitch>(bar, "m_routeButton")->text(), QString("路由设置"));
    QCOMPARE(action(bar, "m_importAction")->text(), QString("  导入"));
    QCOMPARE(child<PushButtonConnect>(bar, "m_connectButton")->text(), QString("Disconnect"));
    // retranslateUi(0) alone sets language() to 0.
    QCOMPARE(bar.language(), 0);
}

// Builds a 256-byte zeroed report: four float32 gains, encoded by RequestData::setF32, at offsets
// 14, 18, 22 and 26, the noise-mute byte at 146, the version length at 182 and the version text
// from 183. For example, "T450_V2.3" has 9 bytes and fills 183 to 191.
static QByteArray reportBlock(float g0, float g1, float g2, float g3, int noiseMute, const QByteArray& version)
{
    QByteArray block(256, '\0');
    RequestData scratch;
    const float gains[4] = { g0, g1, g2, g3 };
    for (int i = 0; i < 4; ++i) {
        // setF32 writes into scratch's payload at offset 0, and its first four bytes are copied
        // into the block.
        scratch.setF32(0, gains[i]);
        for (int b = 0; b < 4; ++b)
            block[14 + 4 * i + b] = char(scratch.payload[b]);
    }
    block[146] = char(noiseMute);
    block[182] = char(version.size());
    for (int i = 0; i < version.size(); ++i)
        block[183 + i] = version[i];
    return block;
}

void TestWidgetTitle_2::systemInfo()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    const QByteArray block = reportBlock(-3.5f, -12.0f, 0.5f, -70.2f, 1, "T450_V2.3");
    bar.setSystemInfo(reinterpret_cast<const uint8_t*>(block.constData()), block.size());
    // The four gains map in block order to high level, bluetooth, usb and noise-gate threshold.
    QCOMPARE(bar.firmwareVersion(), QString("T450_V2.3"));
    QCOMPARE(bar.highLevelGain(), -3.5f);
    QCOMPARE(bar.bluetoothGain(), -12.0f);
    QCOMPARE(bar.usbGain(), 0.5f);
    QCOMPARE(bar.noiseGateThreshold(), -70.2f);
    QCOMPARE(bar.noiseMuteState(), 1);
    auto* version = child<Label>(bar, "m_versionLabel");
    QCOMPARE(version->text(), QString("T450_V2.3"));
    // The version label receives the text but stays hidden.
    QVERIFY(version->isHidden());
    QVERIFY(action(bar, "m_noiseGateThresholdAction")->isEnabled());
}

void TestWidgetTitle_2::systemInfoNoiseMuteZeroDisablesThreshold()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    const QByteArray block = reportBlock(0, 0, 0, 0, 0, "v");
    bar.setSystemInfo(reinterpret_cast<const uint8_t*>(block.constData()), block.size());
    QCOMPARE(bar.noiseMuteState(), 0);
    // A noise-mute state of 0 disables the threshold action.
    QVERIFY(!action(bar, "m_noiseGateThresholdAction")->isEnabled());
}

void TestWidgetTitle_2::systemInfoShortBlockShowsNoVersion()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    QByteArray block = reportBlock(-1.0f, 0, 0, 0, 2, "T450");
    block[182] = char(200); // longer than the block holds
    // 183 plus 200 runs past the 190 bytes passed in, so no version is taken, while the fields
    // before it, at 14 and 146, are still read.
    bar.setSystemInfo(reinterpret_cast<const uint8_t*>(block.constData()), 190);
    QCOMPARE(bar.firmwareVersion(), QString());
    QCOMPARE(child<Label>(bar, "m_versionLabel")->text(), QString());
    QCOMPARE(bar.highLevelGain(), -1.0f);
    QCOMPARE(bar.noiseMuteState(), 2);
}

void TestWidgetTitle_2::currentModeMarks()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    QMenu* call = action(bar, "m_callAction")->menu();
    QMenu* save = action(bar, "m_saveAction")->menu();
    // Modes are 1-based here: 3 marks the third call entry (index 2) with " √", and the save
    // entries are never marked.
    bar.setCurrentMode(3);
    QCOMPARE(bar.currentMode(), 3);
    for (int i = 0; i < 6; ++i) {
        const QString plain = QStringLiteral("  %1").arg(i + 1);
        QCOMPARE(call->actions().at(i)->text(), i == 2 ? QString("  3 √") : plain);
        QCOMPARE(save->actions().at(i)->text(), plain);
    }
    // 0 clears every mark.
    bar.setCurrentMode(0);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(call->actions().at(i)->text(), QStringLiteral("  %1").arg(i + 1));
}

void TestWidgetTitle_2::activeSourceHigh()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    QSignalSpy data(&bar, &Widget::evt_dataChanged);
    // The second argument picks the lit lamp and which combo the third argument goes to: 2 lights
    // the high lamp and sets the high combo to 1, while the low combo stays at 0.
    bar.setActiveSource(0, 2, 1);
    QCOMPARE(bar.activeSource(), 2);
    QCOMPARE(child<Label>(bar, "m_highSourceLamp")->styleSheet(), globalStyle("WidgetTitleLabel_ON"));
    QCOMPARE(child<Label>(bar, "m_lowSourceLamp")->styleSheet(), globalStyle("WidgetTitleLabel_OFF"));
    QCOMPARE(child<Combobox>(bar, "m_highSourceCombo")->currentIndex(), 1);
    QCOMPARE(child<Combobox>(bar, "m_lowSourceCombo")->currentIndex(), 0);
    // 1 lights the low lamp and sets the low combo to 3.
    bar.setActiveSource(0, 1, 3);
    QCOMPARE(child<Label>(bar, "m_lowSourceLamp")->styleSheet(), globalStyle("WidgetTitleLabel_ON"));
    QCOMPARE(child<Combobox>(bar, "m_lowSourceCombo")->currentIndex(), 3);
    // Reports update the display only and emit no evt_dataChanged.
    QCOMPARE(data.count(), 0);
}

void TestWidgetTitle_2::sourceComboIndexesSendNothing()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    QSignalSpy data(&bar, &Widget::evt_dataChanged);
    QSignalSpy source(&bar, &WidgetTitle_2::evt_soundSourceChanged);
    // The second argument sets the high combo and the third the low combo; the first, 9, leaves no
    // visible trace.
    bar.setSourceComboIndexes(9, 1, 2);
    QCOMPARE(child<Combobox>(bar, "m_lowSourceCombo")->currentIndex(), 2);
    QCOMPARE(child<Combobox>(bar, "m_highSourceCombo")->currentIndex(), 1);
    QCOMPARE(data.count(), 0);
    // Neither signal fires for these programmatic indexes.
    QCOMPARE(source.count(), 0);
}

void TestWidgetTitle_2::dspDependentEnabled_data()
{
    QTest::addColumn<bool>("routeOn");
    QTest::addColumn<int>("routeSwitchSignals");
    // With the route on, disabling switches it off through its click, which emits
    // evt_routeSwitch(false) once.
    QTest::newRow("route on: switched off through its click") << true << 1;
    QTest::newRow("route off: only disabled") << false << 0;
}

void TestWidgetTitle_2::dspDependentEnabled()
{
    QFETCH(bool, routeOn);
    QFETCH(int, routeSwitchSignals);
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    auto* route = child<PushButtonSwitch>(bar, "m_routeButton");
    if (routeOn)
        route->setValue(1);
    QSignalSpy routeSwitch(&bar, &WidgetTitle_2::evt_routeSwitch);
    // Disabling also turns the route off and disables the low-source combo; passing true
    // re-enables both.
    bar.setDspDependentEnabled(false);
    QCOMPARE(routeSwitch.count(), routeSwitchSignals);
    if (routeSwitchSignals)
        QCOMPARE(routeSwitch.at(0).at(0).toBool(), false);
    QCOMPARE(route->getValue(), 0);
    QVERIFY(!route->isEnabled());
    QVERIFY(!child<Combobox>(bar, "m_lowSourceCombo")->isEnabled());
    bar.setDspDependentEnabled(true);
    QVERIFY(route->isEnabled());
    QVERIFY(child<Combobox>(bar, "m_lowSourceCombo")->isEnabled());
}

void TestWidgetTitle_2::dspSwitchValue()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    QSignalSpy data(&bar, &Widget::evt_dataChanged);
    auto* dsp = child<PushButtonSwitch>(bar, "m_dspSwitch");
    bar.setDspSwitchValue(0);
    QCOMPARE(dsp->getValue(), 0);
    bar.setDspSwitchValue(7);
    // Only 1 turns the switch on; 0 and 7 both leave it off, and no data signal is emitted.
    QCOMPARE(dsp->getValue(), 0);
    bar.setDspSwitchValue(1);
    QCOMPARE(dsp->getValue(), 1);
    QCOMPARE(data.count(), 0);
}

void TestWidgetTitle_2::tipsNewestWins()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    auto* tip = child<Label>(bar, "m_tipLabel");
    bar.showTip(100, "DSP音效已开启");
    QVERIFY(!tip->isHidden());
    QCOMPARE(tip->text(), QString("DSP音效已开启"));
    // The newer tip replaces the text at once, and with a first argument of 0 it is still visible
    // after 300 ms.
    bar.showTip(0, "DSP音效已关闭");
    QTest::qWait(300);
    QVERIFY(!tip->isHidden());
    QCOMPARE(tip->text(), QString("DSP音效已关闭"));
    bar.showTip(50, "x");
    // A 50 ms tip hides the label within the wait.
    QTRY_VERIFY_WITH_TIMEOUT(tip->isHidden(), 10000);
}

void TestWidgetTitle_2::logoWithEmptySlotHides()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    auto* logo = child<Label>(bar, "m_imageLogoLabel");
    QVERIFY(!logo->isHidden());
    // In this test environment, updateLogo hides the label and turns off background filling.
    bar.updateLogo();
    QVERIFY(logo->isHidden());
    QVERIFY(!logo->autoFillBackground());
}

void TestWidgetTitle_2::sourceComboUserChoiceSends()
{
    WidgetTitle_2 bar;
    bar.scanTimer()->stop();
    Sent sent;
    // Collects each emitted RequestData in order for inspection.
    connect(&bar, &Widget::evt_dataChanged, this, [&](RequestData* d) { sent.takeData(d); });
    QSignalSpy source(&bar, &WidgetTitle_2::evt_soundSourceChanged);
    child<Combobox>(bar, "m_lowSourceCombo")->setCurrentIndex(2);
    child<Combobox>(bar, "m_highSourceCombo")->setCurrentIndex(1);
    // The low combo's choice is sent first with payload 02 and kind 2, then the high combo's with
    // payload 01.
    QCOMPARE(sent.order, QStringList({ "w38", "w14" }));
    QCOMPARE(sent.data.at(0)->kind, 2);
    QCOMPARE(sent.payload(0, 1), QByteArray::fromHex("02"));
    QCOMPARE(sent.payload(1, 1), QByteArray::fromHex("01"));
    QCOMPARE(source.count(), 1);
    // Only the low combo's change emits evt_soundSourceChanged, carrying its index 2.
    QCOMPARE(source.at(0).at(0).toInt(), 2);
}

QTEST_MAIN(TestWidgetTitle_2)
#include "tst_WidgetTitle_2.moc"
