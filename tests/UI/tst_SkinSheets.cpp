/*
 * Checks the skin's style sheets as Qt applies them. initTestCase loads the resources, the font
 * substitutes and the global style map, then installs a message handler that collects Qt's style
 * sheet parse warnings into s_parseErrors; init empties that list before each test row. The tests
 * check the map's size, render every sheet on the control class it is built for and compare the
 * result with an unstyled twin, render rescaled copies of slider and combo sheets, load every
 * picture named by a url() in the map, and check the font fallback. makeControl and render are
 * shared by the rendering tests, so any new control kind must be added to makeControl.
 */
#include "UI/Kit/GlobalStyle.h"
#include "UI/SkinFonts.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonChoose.h"
#include "UI/Widgets/PushButtonConnect.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/StyleRescale.h"
#include "config/Resources.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

// The skin as Qt sees it: every sheet of the style map parses, styles the control
// class that uses it, survives the size rescale, and every picture it names loads.
class TestSkinSheets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // Runs before every data row as well as before every plain test, so each row sees only the
    // warnings its own rendering produced.
    void init() { s_parseErrors.clear(); }
    void styleMapHoldsEverySheet();
    void sheetStylesItsControl_data();
    void sheetStylesItsControl();
    void rescaledSheetsStillParse_data();
    void rescaledSheetsStillParse();
    void picturesLoad();
    void windowsFontsFallBack();

private:
    // Qt message handlers are plain function pointers with no context, so the handler and the
    // state it writes are static members.
    static void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static QStringList s_parseErrors;
    // The handler that was in place before this one, returned by qInstallMessageHandler and put
    // back by cleanupTestCase.
    static QtMessageHandler s_previous;
};

QStringList TestSkinSheets::s_parseErrors;
QtMessageHandler TestSkinSheets::s_previous = nullptr;

void TestSkinSheets::messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Matches the two phrases Qt prints for a sheet it cannot parse or a property it does not
    // know; all other messages are only forwarded.
    if (message.contains(QLatin1String("Could not parse")) || message.contains(QLatin1String("Unknown property")))
        s_parseErrors << message;
    // Debug messages are swallowed, and the others are forwarded only when a previous handler was
    // recorded, so warnings still reach the test log.
    if (s_previous && type != QtDebugMsg)
        s_previous(type, context, message);
}

void TestSkinSheets::initTestCase()
{
    initV9Resources();
    installSkinFontSubstitutes();
    reloadGlobalStyle();
    // Installed after the set-up calls, so warnings printed while loading the style are not
    // collected into s_parseErrors.
    s_previous = qInstallMessageHandler(messageHandler);
}

void TestSkinSheets::cleanupTestCase()
{
    qInstallMessageHandler(s_previous);
}

void TestSkinSheets::styleMapHoldsEverySheet()
{
    // The exact number of sheets in the map; adding or removing one changes this count and should
    // come with a row in sheetStylesItsControl_data.
    QCOMPARE(g_styleSheetMap.size(), 121);
    // The key is looked up exactly as written, trailing space included, and must yield a sheet.
    QVERIFY(!globalStyle(QStringLiteral("WidgetTitleBPDisconnect ")).isEmpty());
    // Every value must hold more than white space; the key is printed on failure so the empty
    // sheet can be found.
    for (auto it = g_styleSheetMap.cbegin(); it != g_styleSheetMap.cend(); ++it)
        QVERIFY2(!it.value().trimmed().isEmpty(), qPrintable(it.key()));
}

// Builds a fresh, unparented widget for a kind name; an unknown kind such as "widget" falls
// through to a plain QWidget. The caller owns the result through the unique_ptr.
static std::unique_ptr<QWidget> makeControl(const QString& kind)
{
    std::unique_ptr<QWidget> w;
    if (kind == QLatin1String("system"))
        w.reset(new PushButtonSystem);
    else if (kind == QLatin1String("title"))
        w.reset(new PushButtonTitle);
    else if (kind == QLatin1String("switch"))
        w.reset(new PushButtonSwitch);
    else if (kind == QLatin1String("switchtext"))
        w.reset(new PushButtonSwitchText);
    else if (kind == QLatin1String("connect"))
        w.reset(new PushButtonConnect);
    else if (kind == QLatin1String("choose"))
        w.reset(new PushButtonChoose);
    else if (kind == QLatin1String("button"))
        w.reset(new QPushButton);
    else if (kind == QLatin1String("label"))
        w.reset(new Label);
    else if (kind == QLatin1String("edit"))
        w.reset(new LineEditNum);
    else if (kind == QLatin1String("vslider") || kind == QLatin1String("hslider")) {
        // Sliders get a range and a value of 40 so that the groove and the handle both have
        // something to draw.
        auto slider = new Slider;
        slider->setOrientation(kind == QLatin1String("vslider") ? Qt::Vertical : Qt::Horizontal);
        slider->setRange(0, 100);
        slider->setValue(40);
        w.reset(slider);
    } else if (kind == QLatin1String("combo")) {
        auto combo = new Combobox;
        // Two items give the combo box a current text to paint.
        combo->addItems({ QStringLiteral("0dB"), QStringLiteral("3dB") });
        w.reset(combo);
    } else if (kind == QLatin1String("dialog")) {
        w.reset(new QDialog);
    } else if (kind == QLatin1String("spin")) {
        auto spin = new QDoubleSpinBox;
        // The spin box is drawn without arrow buttons.
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        spin->setValue(12.5);
        w.reset(spin);
    } else if (kind == QLatin1String("frame")) {
        w.reset(new QFrame);
    } else {
        w.reset(new QWidget);
    }
    // Sample text is set on buttons, labels and line edits, so text colour and font rules in a
    // sheet show up in the rendered pixels; a widget matching none of the casts is left without
    // text.
    if (auto button = qobject_cast<QAbstractButton*>(w.get()))
        button->setText(QStringLiteral("Ab 中"));
    else if (auto label = qobject_cast<QLabel*>(w.get()))
        label->setText(QStringLiteral("Ab 中"));
    else if (auto edit = qobject_cast<QLineEdit*>(w.get()))
        edit->setText(QStringLiteral("12.5"));
    return w;
}

// Applies the sheet (an empty string gives the unstyled look), sizes the widget and polishes it so
// the sheet is in effect before grab paints the widget into a pixmap; the widget does not need to
// be shown.
static QImage render(QWidget* w, const QString& sheet, const QSize& size)
{
    w->setStyleSheet(sheet);
    w->resize(size);
    w->ensurePolished();
    return w->grab().toImage();
}

void TestSkinSheets::sheetStylesItsControl_data()
{
    // Each row gives the sheet's key, the control kind passed to makeControl, the size the control
    // is rendered at, and whether the sheet must change the rendered pixels.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("changesLook");

    struct Row
    {
        const char* name;
        const char* kind;
        int w, h;
    };
    // The control class each sheet is given to, at the size it is built.
    const Row rows[] = {
        { "WidgetCarCircle_OFF", "choose", 17, 17 },
        { "WidgetCarCircle_ON", "choose", 17, 17 },
        { "WidgetCarDelayPic", "label", 98, 60 },
        { "WidgetCarDist_OFF", "choose", 22, 22 },
        { "WidgetCarDist_ON", "choose", 22, 22 },
        { "WidgetCarLabelCar", "label", 98, 196 },
        { "WidgetCarLabelText", "label", 65, 16 },
        { "WidgetCarLineEdit", "edit", 42, 17 },
        { "WidgetChannelButton", "button", 32, 22 },
        { "WidgetChannelButton_LINK", "button", 75, 24 },
        { "WidgetChannelButton_OFF", "switch", 101, 26 },
        { "WidgetChannelButton_ON", "switch", 101, 26 },
        { "WidgetChannelButtondB_OFF", "switchtext", 32, 22 },
        { "WidgetChannelButtondB_ON", "switchtext", 32, 22 },
        { "WidgetChannelLabelText", "label", 40, 16 },
        { "WidgetChannelLabelText2", "label", 32, 24 },
        { "WidgetChannelLineEdit", "edit", 42, 22 },
        { "WidgetChannelLink_OFF", "switch", 20, 20 },
        { "WidgetChannelLink_ON", "switch", 20, 20 },
        { "WidgetChannelMute", "switch", 20, 20 },
        { "WidgetChannelMute_OFF", "switch", 20, 20 },
        { "WidgetChannelSlider", "vslider", 66, 84 },
        { "WidgetChannelSlider_ON", "vslider", 66, 84 },
        { "WidgetChannelSwitchSolo_OFF", "switch", 20, 20 },
        { "WidgetChannelSwitchSolo_ON", "switch", 20, 20 },
        { "WidgetConnectButton_OFF", "switch", 80, 24 },
        { "WidgetConnectButton_ON", "switch", 80, 24 },
        { "WidgetConnectCombox", "combo", 98, 23 },
        { "WidgetConnectFunc_OFF", "switch", 80, 24 },
        { "WidgetConnectFunc_ON", "switch", 80, 24 },
        { "WidgetConnectLabelText", "label", 80, 16 },
        { "WidgetDlgBridgeLink_OFF", "switch", 20, 20 },
        { "WidgetDlgBridgeLink_ON", "switch", 20, 20 },
        { "WidgetDlgButton", "system", 120, 26 },
        { "WidgetDlgClose", "title", 22, 22 },
        { "WidgetDlgLineEdit", "edit", 200, 25 },
        { "WidgetDlgMain", "dialog", 315, 130 },
        { "WidgetDlgMode_OFF", "choose", 36, 36 },
        { "WidgetDlgMode_ON", "choose", 36, 36 },
        { "WidgetDlgModeButton", "system", 98, 36 },
        { "WidgetDlgNoise_OFF", "switchtext", 44, 17 },
        { "WidgetDlgNoise_ON", "switchtext", 44, 17 },
        { "WidgetDlgResetLabel", "label", 315, 20 },
        { "WidgetDlgTextWarn", "label", 200, 12 },
        { "WidgetDlgTitle", "label", 315, 37 },
        { "WidgetMainValumeLabelText", "label", 94, 15 },
        { "WidgetMainValumeLineEdit", "edit", 48, 22 },
        { "WidgetMainValumeMute", "switch", 20, 20 },
        { "WidgetMainValumeMute_OFF", "switch", 20, 20 },
        { "WidgetMainValumeSlider", "vslider", 70, 128 },
        { "WidgetMainValumeSlider_ON", "vslider", 70, 128 },
        { "WidgetNQGFDot_OFF", "switch", 10, 10 },
        { "WidgetNQGFDot_ON", "switch", 10, 10 },
        { "WidgetNQGFLabel", "label", 126, 26 },
        { "WidgetNQGFLineEdit", "edit", 46, 22 },
        { "WidgetNQGFPass_OFF", "switch", 37, 25 },
        { "WidgetNQGFPass_ON", "switch", 37, 25 },
        { "WidgetNQGFReset", "system", 37, 25 },
        { "WidgetNQGFSlider", "vslider", 20, 170 },
        { "WidgetNQGFSlider1", "hslider", 77, 20 },
        { "WidgetNQGFSlider_ON", "vslider", 20, 170 },
        { "WidgetNQGFSlider_ON1", "hslider", 77, 20 },
        { "WidgetPassLabelText", "label", 80, 14 },
        { "WidgetPassLineEdit", "edit", 51, 17 },
        { "WidgetPassPushButtonL", "system", 20, 20 },
        { "WidgetPassPushButtonR", "system", 20, 20 },
        { "WidgetPassSlider", "hslider", 77, 20 },
        { "WidgetPassSlider_ON", "vslider", 18, 150 },
        { "WidgetPassSlope_OFF", "switch", 60, 22 },
        { "WidgetPassSlope_ON", "switch", 60, 22 },
        { "LineEditRouteEnable_on", "edit", 59, 27 },
        { "PushButtonRouteItem_off", "switch", 59, 27 },
        { "PushButtonRouteItem_on", "switch", 59, 27 },
        { "WidgetRouteButton", "system", 37, 25 },
        { "WidgetRouteInputItem_1", "widget", 59, 27 },
        { "WidgetRouteInputItem_2", "widget", 59, 27 },
        { "WidgetRouteLineEdit_OFF", "edit", 59, 27 },
        { "WidgetRouteLineEdit_ON", "edit", 59, 27 },
        { "WidgetRouteReset", "system", 37, 25 },
        { "QComboBoxUniversal", "combo", 98, 23 },
        { "QComboBoxUniversal1", "combo", 98, 23 },
        { "QComboBoxUniversal2", "combo", 160, 20 },
        { "QComboBoxUniversal3", "combo", 80, 26 },
        { "QFrameLineUniversal", "frame", 1, 217 },
        { "QLabelSGC", "label", 91, 20 },
        { "QDoubleSpinBox", "spin", 91, 20 },
        { "QSlider", "hslider", 182, 30 },
        { "QFrameLine", "frame", 1, 217 },
        { "PushButtonSwitchSGC_on", "switch", 55, 38 },
        { "PushButtonSwitchSGC_off", "switch", 55, 38 },
        { "QLabelUniversal", "label", 164, 16 },
        { "QPushButtonUniversal", "switch", 60, 22 },
        { "WidgetTitleBig", "title", 27, 22 },
        { "WidgetTitleBPConnect", "system", 100, 26 },
        { "WidgetTitleBPDisconnect ", "system", 100, 26 },
        { "WidgetTitleButton", "system", 47, 22 },
        { "WidgetTitleChoose_OFF", "choose", 60, 22 },
        { "WidgetTitleChoose_ON", "choose", 60, 22 },
        { "WidgetTitleClose", "title", 27, 22 },
        { "WidgetTitleConnect", "connect", 127, 26 },
        { "WidgetTitleDisconnect", "connect", 127, 26 },
        { "WidgetTitleInputAndOutputButton", "button", 66, 22 },
        { "WidgetTitleLabel", "label", 80, 16 },
        { "WidgetTitleLabel_OFF", "label", 20, 20 },
        { "WidgetTitleLabel_ON", "label", 20, 20 },
        { "WidgetTitleLogo", "label", 120, 42 },
        { "WidgetTitleMenu", "title", 52, 22 },
        { "WidgetTitleRoute_OFF", "switch", 66, 22 },
        { "WidgetTitleRoute_ON", "switch", 66, 22 },
        { "WidgetTitleSmall", "title", 27, 22 },
        { "WidgetTopBalanceLine", "label", 961, 26 },
        { "WidgetTopBalancePic", "label", 961, 26 },
        { "WidgetTopButtonEQ", "system", 16, 16 },
        { "WidgetTopButtonEQ_ON", "system", 16, 16 },
        { "WidgetTopButtonQL", "system", 13, 14 },
        { "WidgetTopButtonQR", "system", 13, 14 },
        { "WidgetTopCurve_OFF", "switchtext", 37, 36 },
        { "WidgetTopCurve_ON", "switchtext", 37, 36 },
    };
    // Every row in the table must change the control's look; the name serves both as the row tag
    // and as the key into the map.
    for (const Row& row : rows)
        QTest::newRow(row.name) << QString::fromUtf8(row.name) << QString::fromLatin1(row.kind) << QSize(row.w, row.h)
                                << true;
    // Panels that are not widgets of the kit: the text must still parse.
    QTest::newRow("WidgetMain") << QStringLiteral("WidgetMain") << QStringLiteral("widget") << QSize(300, 180) << false;
    QTest::newRow("WidgetNQGFMain") << QStringLiteral("WidgetNQGFMain") << QStringLiteral("widget") << QSize(300, 100)
                                    << false;
    QTest::newRow("WidgetRouteMain") << QStringLiteral("WidgetRouteMain") << QStringLiteral("widget") << QSize(300, 100)
                                     << false;
}

void TestSkinSheets::sheetStylesItsControl()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QFETCH(bool, changesLook);
    // The sheet is looked up by key; an empty result fails the row before anything is rendered.
    QString sheet = globalStyle(name);
    QVERIFY(!sheet.isEmpty());
    // Some sheets contain %1, %2 and %3 placeholders; arg fills them in order with sample values
    // so the text can parse. The endsWith test matches QFrameLineUniversal, which takes a single
    // colour, as does QPushButtonUniversal.
    if (name == QLatin1String("QLabelUniversal") || name == QLatin1String("QLabelSGC"))
        sheet = sheet.arg(QStringLiteral("14px"), QStringLiteral("#D4AD2E"), QStringLiteral("500"));
    else if (name.endsWith(QLatin1String("LineUniversal")) || name == QLatin1String("QPushButtonUniversal"))
        sheet = sheet.arg(QStringLiteral("#3A4756"));

    // Two separate controls of the same kind, one left unstyled, so the comparison only shows what
    // the sheet itself changes.
    std::unique_ptr<QWidget> plain = makeControl(kind);
    std::unique_ptr<QWidget> styled = makeControl(kind);
    const QImage before = render(plain.get(), QString(), size);
    const QImage after = render(styled.get(), sheet, size);
    // Checked after both renders because polishing is what applies the sheet and lets Qt report
    // parse problems; the collected messages become the failure text.
    QVERIFY2(s_parseErrors.isEmpty(), qPrintable(s_parseErrors.join(QLatin1Char('\n'))));
    QVERIFY(!after.isNull());
    // An identical image would mean the sheet's selectors or properties never reach this control
    // class.
    if (changesLook)
        QVERIFY2(after != before, "the sheet does not style this control");
}

void TestSkinSheets::rescaledSheetsStillParse_data()
{
    // Only the sheets whose sizes StyleRescale rewrites are listed: sliders and combo boxes at
    // their design sizes.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::newRow("fader of a channel") << QStringLiteral("WidgetChannelSlider") << QStringLiteral("vslider")
                                        << QSize(66, 84);
    QTest::newRow("master volume") << QStringLiteral("WidgetMainValumeSlider_ON") << QStringLiteral("vslider")
                                   << QSize(70, 128);
    QTest::newRow("band slider") << QStringLiteral("WidgetNQGFSlider") << QStringLiteral("vslider") << QSize(20, 170);
    QTest::newRow("crossover slider") << QStringLiteral("WidgetPassSlider") << QStringLiteral("hslider")
                                      << QSize(77, 20);
    QTest::newRow("universal combo") << QStringLiteral("QComboBoxUniversal") << QStringLiteral("combo")
                                     << QSize(98, 23);
    QTest::newRow("mode list") << QStringLiteral("QComboBoxUniversal2") << QStringLiteral("combo") << QSize(160, 20);
    QTest::newRow("music page combo") << QStringLiteral("QComboBoxUniversal3") << QStringLiteral("combo")
                                      << QSize(80, 26);
}

void TestSkinSheets::rescaledSheetsStillParse()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    const QString design = globalStyle(name);
    // Passes twice the row's height and the height itself, so the pixel sizes in the sheet are
    // expected to change; an unchanged string fails the row.
    const QString doubled = StyleRescale::rescale(design, 2 * size.height(), size.height(), true);
    QVERIFY(doubled != design);
    std::unique_ptr<QWidget> w = makeControl(kind);
    // The rescaled sheet is rendered on a control twice the design size and must parse without
    // warnings.
    const QImage image = render(w.get(), doubled, size * 2);
    QVERIFY2(s_parseErrors.isEmpty(), qPrintable(s_parseErrors.join(QLatin1Char('\n'))));
    QVERIFY(!image.isNull());
}

void TestSkinSheets::picturesLoad()
{
    QSet<QString> urls;
    // Captures the text inside url( ... ) up to the first closing bracket; each capture is
    // trimmed, and the set drops duplicates shared by several sheets.
    const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    for (const QString& text : qAsConst(g_styleSheetMap)) {
        QRegularExpressionMatchIterator it = url.globalMatch(text);
        while (it.hasNext())
            urls.insert(it.next().captured(1).trimmed());
    }
    // At least 40 distinct pictures must be found, so a broken pattern that matches almost nothing
    // fails here instead of passing with an empty loop.
    QVERIFY(urls.size() >= 40);
    for (const QString& path : qAsConst(urls)) {
        // Each path is loaded directly; a null image means the resource is missing or its format
        // cannot be read.
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        if (path.endsWith(QLatin1String(".svg"))) {
            // SVG files are also drawn through QIcon at 96x96, a second way of rasterising the
            // vector picture at a size other than its own.
            const QPixmap pixmap = QIcon(path).pixmap(QSize(96, 96));
            QVERIFY2(!pixmap.isNull(), qPrintable(path));
        }
    }
}

void TestSkinSheets::windowsFontsFallBack()
{
    // Font families installed on this machine.
    const QStringList families = QFontDatabase().families();
    // The check runs only where the first family is not installed: Qt must then resolve that name
    // to the substitute family, both for a bare QFont and for a label styled with
    // WidgetDlgResetLabel.
    if (!families.contains(QStringLiteral("Microsoft YaHei"))) {
        QVERIFY2(families.contains(QStringLiteral("WenQuanYi Micro Hei")), "fonts-wqy-microhei is not installed");
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Microsoft YaHei"))).family(), QStringLiteral("WenQuanYi Micro Hei"));
        Label label;
        label.setText(QStringLiteral("数据传输中..."));
        label.setStyleSheet(globalStyle(QStringLiteral("WidgetDlgResetLabel")));
        label.ensurePolished();
        QCOMPARE(QFontInfo(label.font()).family(), QStringLiteral("WenQuanYi Micro Hei"));
    }
    // Runs on every machine: whatever family the second name resolves to must be one that is
    // installed.
    QVERIFY(families.contains(QFontInfo(QFont(QStringLiteral("Arial"))).family()));
}

QTEST_MAIN(TestSkinSheets)
#include "tst_SkinSheets.moc"
