/*
 * Tests the helpers that restyle the skin's controls. SwitchSheet::combine merges a switch's on
 * and off sheets into one sheet whose rules carry an attribute selector on the switch's state
 * property. Flipping a PushButtonSwitch then changes only that property, and the switch tests
 * compare its grabs with controls drawn with each sheet alone. flatBackground pulls a single
 * background colour out of a one-rule sheet. StyleRescale defers rescale callbacks per widget to a
 * later pass, and SkinPicture picks the @2x file for higher ratios, finds an SVG beside a PNG, and
 * produces a pixmap at a requested size.
 */
#include "UI/DR43_MainWindow.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/SkinPicture.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/StyleRescale.h"
#include "UI/Widgets/SwitchSheet.h"
#include "config/Resources.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// One sheet per control: both looks of a switch in one sheet chosen by a property, flat
// colours painted, rescaled sheets applied once per resize pass, pictures per pixel ratio.
class tst_SwitchSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void combine_data();
    void combine();
    void switchShowsEachLookWithOneSheet();
    void switchLooksMatchTheirOwnSheets();
    void switchFlippedBeforeItsPolishShowsItsState();
    void everySkinPairCombines();
    void flatBackground_data();
    void flatBackground();
    void rescalesRunOncePerPass();
    void rescaleSkipsDestroyedControls();
    void pictureForRatio();
    void drawingOf();
    void drawingsMatchTheirPictures_data();
    void drawingsMatchTheirPictures();
    void picturesShownScaledAreDecoded_data();
    void picturesShownScaledAreDecoded();
};

void tst_SwitchSheet::initTestCase()
{
    // Resources and the global style must be loaded before any test reads globalStyle,
    // g_styleSheetMap or the :/res pictures.
    initV9Resources();
    reloadGlobalStyle();
}

void tst_SwitchSheet::combine_data()
{
    // Each row gives an on look, an off look and the expected combined sheet. An empty combined
    // sheet means combine refused the pair.
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("off");
    QTest::addColumn<QString>("combined");
    // Each rule's selector gets [v9on="true"] or [v9on="false"] right after its type name, with
    // the on rules first. The blank before the brace in the off look is dropped.
    QTest::newRow("type selectors") << "PushButtonSwitch{color:red;}"
                                    << "PushButtonSwitch {color:blue;}"
                                    << "PushButtonSwitch[v9on=\"true\"]{color:red;}"
                                       "PushButtonSwitch[v9on=\"false\"]{color:blue;}";
    // The state selector goes straight after the type name, before pseudo-states such as :disabled
    // or :hover:!pressed.
    QTest::newRow("pseudo-states keep their place")
        << "PushButtonSwitch{a:1;}PushButtonSwitch:disabled{b:2;}"
        << "QPushButton:hover:!pressed{c:3;}"
        << "PushButtonSwitch[v9on=\"true\"]{a:1;}PushButtonSwitch[v9on=\"true\"]:disabled{b:2;}"
           "QPushButton[v9on=\"false\"]:hover:!pressed{c:3;}";
    // Every selector of a comma list is tagged. An empty off look adds no rules.
    QTest::newRow("selector lists") << "A,B{x:1;}"
                                    << ""
                                    << "A[v9on=\"true\"],B[v9on=\"true\"]{x:1;}";
    QTest::newRow("empty looks") << ""
                                 << ""
                                 << "";
    // If either look cannot be tagged, the whole result is empty, even when the other look is
    // valid.
    QTest::newRow("bare declarations cannot carry the state") << "color:red;"
                                                              << "A{x:1;}"
                                                              << "";
    // A descendant selector such as A B is refused rather than tagged.
    QTest::newRow("combinators cannot carry the state") << "A B{x:1;}"
                                                        << "A{x:1;}"
                                                        << "";
    QTest::newRow("an unclosed rule") << "A{x:1;"
                                      << "A{x:1;}"
                                      << "";
}

void tst_SwitchSheet::combine()
{
    QFETCH(QString, on);
    QFETCH(QString, off);
    QFETCH(QString, combined);
    QCOMPARE(SwitchSheet::combine(on, off), combined);
}

void tst_SwitchSheet::switchShowsEachLookWithOneSheet()
{
    PushButtonSwitch button;
    const QString on = QStringLiteral("PushButtonSwitch{background-color:#ff0000;}");
    const QString off = QStringLiteral("PushButtonSwitch{background-color:#0000ff;}");
    // With 0 as the first SwitchParamInfo field, the switch starts off: the property reads false
    // and the off look is current.
    PushButtonSwitch::init(&button, QStringLiteral("x"), 0, 0, 40, 20, on, off, 1, 0, SwitchParamInfo { 0, 7, 2 });
    const QString sheet = button.styleSheet();
    QCOMPARE(sheet, SwitchSheet::combine(on, off));
    QCOMPARE(button.property(SwitchSheet::StateProperty).toBool(), false);
    QCOMPARE(button.currentStyle(), off);
    // A click flips the value from 0 to 1. Only the property and currentStyle follow; the sheet
    // string stays the same.
    button.click();
    QCOMPARE(button.getValue(), 1);
    QCOMPARE(button.property(SwitchSheet::StateProperty).toBool(), true);
    QCOMPARE(button.currentStyle(), on);
    QCOMPARE(button.styleSheet(), sheet); // the sheet itself is never set again
    button.setOffStyle(); // the look alone
    QCOMPARE(button.getValue(), 1);
    QCOMPARE(button.currentStyle(), off);
    // Setting the value back to 0 still leaves the combined sheet untouched.
    button.setValue(0);
    QCOMPARE(button.styleSheet(), sheet);

    // A look that cannot carry the state is set one by one, as it is.
    PushButtonSwitchText text;
    // Bare declarations such as color:red; make combine return empty, so this switch swaps whole
    // sheets. Starting with 1, it shows the red sheet and the text b; at 0 it shows blue and a.
    PushButtonSwitchText::init(&text, QStringLiteral("a"), QStringLiteral("b"), 0, 0, 40, 20,
        QStringLiteral("color:red;"), QStringLiteral("color:blue;"), 1, 0, SwitchParamInfo { 1, 7, 2 });
    QCOMPARE(text.styleSheet(), QStringLiteral("color:red;"));
    QCOMPARE(text.text(), QStringLiteral("b"));
    text.setValue(0);
    QCOMPARE(text.styleSheet(), QStringLiteral("color:blue;"));
    QCOMPARE(text.text(), QStringLiteral("a"));
}

void tst_SwitchSheet::switchLooksMatchTheirOwnSheets()
{
    // What the user sees: the combined sheet draws each state as its own sheet did.
    const QString on = globalStyle(QStringLiteral("WidgetNQGFPass_ON"));
    const QString off = globalStyle(QStringLiteral("WidgetNQGFPass_OFF"));
    QVERIFY(!on.isEmpty() && !off.isEmpty());
    for (bool state : { true, false }) {
        PushButtonSwitch combined;
        PushButtonSwitch::init(&combined, QStringLiteral("直通"), 0, 0, 37, 25, on, off, 1, 0,
            SwitchParamInfo { uint8_t(state ? 1 : 0), 7, 2 });
        PushButton alone;
        alone.setText(QStringLiteral("直通"));
        alone.resize(37, 25);
        // The reference button gets the state's sheet alone, with the type selector renamed so it
        // matches a plain PushButton. The two grabs must be pixel-equal.
        alone.setStyleSheet(
            QString(state ? on : off).replace(QStringLiteral("PushButtonSwitch"), QStringLiteral("PushButton")));
        QCOMPARE(combined.grab().toImage(), alone.grab().toImage());
    }
}

void tst_SwitchSheet::switchFlippedBeforeItsPolishShowsItsState()
{
    // A switch flipped while hidden and never drawn is restyled only by its first polish.
    const QString on = globalStyle(QStringLiteral("WidgetNQGFPass_ON"));
    const QString off = globalStyle(QStringLiteral("WidgetNQGFPass_OFF"));
    // last is the state set by the final setValue. The switch starts in the opposite state and is
    // flipped three times while hidden.
    for (bool last : { true, false }) {
        QWidget parent;
        auto* flipped = new PushButtonSwitch(&parent);
        PushButtonSwitch::init(flipped, QStringLiteral("直通"), 0, 0, 37, 25, on, off, 1, 0,
            SwitchParamInfo { uint8_t(last ? 0 : 1), 7, 2 });
        flipped->hide();
        flipped->setValue(last ? 1 : 0);
        flipped->setValue(last ? 0 : 1);
        flipped->setValue(last ? 1 : 0);
        // The switch has not been polished yet. The comparison below therefore shows whether the
        // first polish picks up the last state.
        QVERIFY(!flipped->testAttribute(Qt::WA_WState_Polished));
        auto* direct = new PushButtonSwitch(&parent);
        PushButtonSwitch::init(direct, QStringLiteral("直通"), 0, 0, 37, 25, on, off, 1, 0,
            SwitchParamInfo { uint8_t(last ? 1 : 0), 7, 2 });
        // direct starts in the last state and was never flipped, so equal grabs mean the flips
        // left no stale look.
        QCOMPARE(flipped->grab().toImage(), direct->grab().toImage());
        // Once polished, a flip restyles it at once.
        flipped->setValue(last ? 0 : 1);
        // other starts in the state flipped to just above, giving the reference for a flip after
        // polish.
        auto* other = new PushButtonSwitch(&parent);
        PushButtonSwitch::init(other, QStringLiteral("直通"), 0, 0, 37, 25, on, off, 1, 0,
            SwitchParamInfo { uint8_t(last ? 0 : 1), 7, 2 });
        QCOMPARE(flipped->grab().toImage(), other->grab().toImage());
    }
}

void tst_SwitchSheet::everySkinPairCombines()
{
    // Every on/off pair of the skin carries the state in one sheet.
    for (auto it = g_styleSheetMap.cbegin(); it != g_styleSheetMap.cend(); ++it) {
        const QString name = it.key();
        if (!name.endsWith(QLatin1String("_ON")) && !name.endsWith(QLatin1String("_on")))
            continue;
        // Drops the three-character suffix and adds the off suffix in the same case, so Foo_ON
        // becomes Foo_OFF and Foo_on becomes Foo_off.
        const QString offName = name.left(name.size() - 3) + (name.endsWith(QLatin1String("_ON")) ? "_OFF" : "_off");
        if (!g_styleSheetMap.contains(offName))
            continue;
        // An empty result means combine refused the pair. The key name is printed on failure.
        QVERIFY2(!SwitchSheet::combine(it.value(), g_styleSheetMap.value(offName)).isEmpty(), qPrintable(name));
    }
}

void tst_SwitchSheet::flatBackground_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QColor>("colour");
    // A colour comes back only for a single rule whose selector is the class name and whose only
    // declaration is background-color. Blanks, a missing trailing semicolon and short #123 colours
    // are accepted; anything else gives an invalid QColor.
    QTest::newRow("the area's sheet") << "WidgetTop_2{background-color:#1A212B;}"
                                      << "WidgetTop_2" << QColor("#1A212B");
    QTest::newRow("blanks") << " WidgetTop_2 { background-color : #123 }\n"
                            << "WidgetTop_2" << QColor("#123");
    QTest::newRow("another class") << "Widget{background-color:#1A212B;}"
                                   << "WidgetTop_2" << QColor();
    QTest::newRow("another property") << "WidgetTop_2{border-image:url(a.png);}"
                                      << "WidgetTop_2" << QColor();
    QTest::newRow("two rules") << "WidgetTop_2{background-color:#111;}Label{color:#fff;}"
                               << "WidgetTop_2" << QColor();
    QTest::newRow("empty") << ""
                           << "WidgetTop_2" << QColor();
}

void tst_SwitchSheet::flatBackground()
{
    QFETCH(QString, sheet);
    QFETCH(QString, className);
    QFETCH(QColor, colour);
    QCOMPARE(SwitchSheet::flatBackground(sheet, className), colour);
}

void tst_SwitchSheet::rescalesRunOncePerPass()
{
    QWidget a;
    QWidget b;
    int runsA = 0;
    int runsB = 0;
    // schedule defers each callback. A second schedule for the same widget before the pass
    // replaces the first, so a ends at 10, not 11.
    StyleRescale::schedule(&a, [&runsA] { ++runsA; });
    StyleRescale::schedule(&b, [&runsB] { ++runsB; });
    StyleRescale::schedule(&a, [&runsA] { runsA += 10; }); // the last ask wins
    QCOMPARE(runsA, 0); // not at once
    // Waiting for b proves the pass ran. By then a's single surviving callback has run too.
    QTRY_COMPARE_WITH_TIMEOUT(runsB, 1, 10000);
    QCOMPARE(runsA, 10);
    // Once a pass is over, a new schedule starts another pass.
    StyleRescale::schedule(&b, [&runsB] { ++runsB; });
    QTRY_COMPARE_WITH_TIMEOUT(runsB, 2, 10000);

    // Equal inputs give one shared text, set only when it changes.
    QWidget c;
    c.resize(10, 40);
    const QString design = QStringLiteral("QSlider{height:20px;}");
    // The widget is 40 high against a design height of 20. This gives the same text as
    // rescale(design, 40, 20), so height:20px becomes height:40px.
    StyleRescale::applyRescaled(&c, design, 20);
    QCOMPARE(c.styleSheet(), StyleRescale::rescale(design, 40, 20));
    QVERIFY(c.styleSheet().contains(QStringLiteral("height:40px;")));
}

void tst_SwitchSheet::rescaleSkipsDestroyedControls()
{
    int runs = 0;
    auto widget = std::make_unique<QWidget>();
    StyleRescale::schedule(widget.get(), [&runs] { ++runs; });
    // The widget is destroyed before the pass, so its callback must be dropped rather than run.
    widget.reset();
    QWidget other;
    int otherRuns = 0;
    StyleRescale::schedule(&other, [&otherRuns] { ++otherRuns; });
    // other's callback running shows that the pass happened while runs stayed 0.
    QTRY_COMPARE_WITH_TIMEOUT(otherRuns, 1, 10000);
    QCOMPARE(runs, 0);
}

void tst_SwitchSheet::pictureForRatio()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString one = dir.filePath(QStringLiteral("skin.png"));
    const QString two = dir.filePath(QStringLiteral("skin@2x.png"));
    const QString lone = dir.filePath(QStringLiteral("lone.png"));
    // The files are left empty; only their names matter to forRatio here.
    for (const QString& f : { one, two, lone }) {
        QFile file(f);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(SkinPicture::forRatio(one, 1.0), one);
    QCOMPARE(SkinPicture::forRatio(one, 1.5), two);
    QCOMPARE(SkinPicture::forRatio(one, 2.0), two);
    QCOMPARE(SkinPicture::forRatio(lone, 2.0), lone);
    // The skin ships both sizes of the window's picture.
    QCOMPARE(QImage(QStringLiteral(":/res/img/T450_PC/v9_backimg3.png")).size(), QSize(1200, 730));
    QCOMPARE(QImage(QStringLiteral(":/res/img/T450_PC/v9_backimg3@2x.png")).size(), QSize(2400, 1460));
}

void tst_SwitchSheet::drawingOf()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString drawn = dir.filePath(QStringLiteral("skin.png"));
    const QString lone = dir.filePath(QStringLiteral("lone.png"));
    for (const QString& f : { drawn, lone, dir.filePath(QStringLiteral("skin.svg")) }) {
        QFile file(f);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // drawingOf swaps .png for .svg when that file exists. A png with no svg beside it, an svg
    // path and a name without an extension all give an empty string.
    QCOMPARE(SkinPicture::drawingOf(drawn), dir.filePath(QStringLiteral("skin.svg")));
    QCOMPARE(SkinPicture::drawingOf(lone), QString());
    QCOMPARE(SkinPicture::drawingOf(dir.filePath(QStringLiteral("skin.svg"))), QString());
    QCOMPARE(SkinPicture::drawingOf(dir.filePath(QStringLiteral("skin"))), QString());
    // Resource paths work too, since the skin ships v9_backimg3.svg beside its png.
    QCOMPARE(SkinPicture::drawingOf(QStringLiteral(":/res/img/T450_PC/v9_backimg3.png")),
        QStringLiteral(":/res/img/T450_PC/v9_backimg3.svg"));
}

void tst_SwitchSheet::drawingsMatchTheirPictures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("ratio");
    // Each picture that has a drawing is listed with its 1x size and tested at ratios 1 and 2.
    const QList<QPair<QString, QSize>> drawn { { QStringLiteral("v9_backimg3"), QSize(1200, 730) },
        { QStringLiteral("MainOut_back_img2"), QSize(507, 326) } };
    for (const auto& picture : drawn) {
        const QString file = QStringLiteral(":/res/img/T450_PC/%1.png").arg(picture.first);
        for (int ratio : { 1, 2 })
            QTest::addRow("%s %dx", qPrintable(picture.first), ratio) << file << picture.second << ratio;
    }
}

// A picture rendered from its drawing has every pixel the decoded picture has.
void tst_SwitchSheet::drawingsMatchTheirPictures()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QFETCH(int, ratio);
    QVERIFY(!SkinPicture::drawingOf(file).isEmpty());
    // read is asked for the picture's own size times the ratio, for example 2400x1460 at ratio 2,
    // with that ratio recorded on the pixmap.
    const QPixmap pixmap = SkinPicture::read(file, size * ratio, ratio);
    QCOMPARE(pixmap.devicePixelRatio(), qreal(ratio));
    // forRatio picks the @2x file at ratio 2. Both images are converted to premultiplied ARGB so
    // that == compares pixels rather than formats.
    const QImage decoded
        = QImage(SkinPicture::forRatio(file, ratio)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(decoded.size(), size * ratio);
    QVERIFY(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) == decoded);
}

void tst_SwitchSheet::picturesShownScaledAreDecoded_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<int>("ratio");
    const QString window = QStringLiteral(":/res/img/T450_PC/v9_backimg3.png");
    // Each size differs from the native 1200x730 at 1x or 2400x1460 at 2x, so scaling is needed.
    // Sys_back_img has no drawing at all.
    QTest::newRow("taller") << window << QSize(1200, 760) << 1;
    QTest::newRow("narrower") << window << QSize(1100, 730) << 1;
    QTest::newRow("2x, larger") << window << QSize(2500, 1500) << 2;
    QTest::newRow("no drawing") << QStringLiteral(":/res/img/T450_PC/Sys_back_img.png") << QSize(1040, 632) << 1;
}

// Where the picture would be scaled, it is decoded and scaled as before: a drawing
// rendered at another size differs from the scaled picture.
void tst_SwitchSheet::picturesShownScaledAreDecoded()
{
    QFETCH(QString, file);
    QFETCH(QSize, pixels);
    QFETCH(int, ratio);
    // The expected image is the ratio's file decoded by QImageReader at the requested scaled size.
    QImageReader reader(SkinPicture::forRatio(file, ratio));
    reader.setScaledSize(pixels);
    const QImage scaled = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QPixmap pixmap = SkinPicture::read(file, pixels, ratio);
    // The pixmap size is in device pixels and equals the requested size, with the ratio recorded
    // on it.
    QCOMPARE(pixmap.size(), pixels);
    QCOMPARE(pixmap.devicePixelRatio(), qreal(ratio));
    QVERIFY(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) == scaled);
}

QTEST_MAIN(tst_SwitchSheet)
#include "tst_SwitchSheet.moc"
