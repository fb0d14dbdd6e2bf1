/*
 * Tests SharedSheet, which lets a host part carry its controls' style sheets so that a control can
 * drop its own copy. hold gives the host the sheets it will carry, adopt then strips matching
 * sheets from the controls it may take and tags them, and sheetOf still reports the sheet a tagged
 * control stands for. Most tests build a Pair, one half held and one not, and compare grabbed
 * images, so a held control must paint exactly as its twin with its own sheet. limitToTag is
 * checked on text alone: each selector gains the tag attribute, and any sheet it cannot rewrite
 * comes back empty.
 */
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/SharedSheet.h"
#include "UI/Kit/Widget.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/SwitchSheet.h"
#include "config/Resources.h"

#include <QtTest>

#include <functional>
#include <memory>

// A part holding its controls' sheets: each control looks as with its own copy, in every
// state, until it is given another sheet.
class tst_SharedSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void limitToTag_data();
    void limitToTag();
    void heldLooksMatchOwnSheets_data();
    void heldLooksMatchOwnSheets();
    void anotherSheetReplacesTheHeldOne();
    void adoptsOnlyWhatKeepsItsLooks();
    void hostsOwnSheetForOtherControlsHoldsNothing();
    void bandEditorsTakeTheirSheetsFromThePanel();
};

namespace {

// The outer sheet sets color, background and borders for every QWidget, QPushButton and QLineEdit,
// so a held rule that lost to it, or a control that lost its own rules, would show in the grab.
const char kOuterSheet[] = "QWidget{color:#c03030;background:#203040;font-size:11px;}"
                           "QPushButton{border:2px solid #00ff00;}"
                           "QLineEdit{border:3px solid #ffff00;}";

// Pressed, hover and disabled each get a look of their own, so a state row of
// heldLooksMatchOwnSheets fails if a pseudo-state is dropped when the sheet is limited to a tag.
const char kButtonSheet[] = "QPushButton{background:#404850;color:#ffffff;}"
                            "QPushButton:pressed{background:#a02020;}"
                            "QPushButton:hover{border:1px solid #CC9933;}"
                            "QPushButton:disabled{color:#777777;}";

// Rules keyed on the class name LineEditNum, not a Qt class, so the tag must also work after a
// project type selector.
const char kEditSheet[] = "LineEditNum{color:#FFFFFF;background-color:#000000;border-radius:5px;}"
                          "LineEditNum:disabled{color:rgba(255,255,255,100);font-size:12px;}";

using Make = std::function<QWidget*(QWidget* parent, const QString& sheet)>;

// Two equal parts under one outer sheet: one holds the sheet, the other's control has it.
struct Pair
{
    // top carries the outer sheet; held and own sit side by side in it.
    QWidget top;
    QWidget* held = nullptr;
    QWidget* own = nullptr;
    QWidget* heldControl = nullptr;
    QWidget* ownControl = nullptr;

    // Order matters: hold runs before the controls exist, make gives each control its own sheet,
    // and only then does adopt take the held half's sheets over, so adopting first would find
    // nothing. holds lists every sheet the held part carries.
    Pair(const Make& make, const QString& sheet, const QStringList& holds)
    {
        top.setStyleSheet(QLatin1String(kOuterSheet));
        top.resize(240, 220);
        held = new QWidget(&top);
        own = new QWidget(&top);
        // The empty QString is the host's own sheet; hostsOwnSheetForOtherControlsHoldsNothing
        // covers a host that has one.
        SharedSheet::hold(held, QString(), holds);
        // Both parts are 120 by 220, held at x 0 and own at x 120, so their grabs can be compared
        // pixel for pixel.
        for (QWidget* part : { held, own })
            part->setGeometry(part == held ? 0 : 120, 0, 120, 220);
        heldControl = make(held, sheet);
        ownControl = make(own, sheet);
        // With the host as both arguments adopt visits the host's own controls;
        // adoptsOnlyWhatKeepsItsLooks shows that a root outside the host adopts nothing.
        SharedSheet::adopt(held, held);
        // The window's focus would mark one of the two.
        heldControl->setFocusPolicy(Qt::NoFocus);
        ownControl->setFocusPolicy(Qt::NoFocus);
    }

    // Applies one change to both controls in the same order, so the halves stay in the same state.
    void both(const std::function<void(QWidget*)>& change)
    {
        change(heldControl);
        change(ownControl);
    }

    // Whole parts are grabbed, so a difference in any control, border or background makes the pair
    // unequal.
    bool same() const { return held->grab().toImage() == own->grab().toImage(); }
};

// Each maker puts its control at the same spot inside whichever part it gets, so the two halves of
// a Pair match in layout.
QWidget* makeButton(QWidget* parent, const QString& sheet)
{
    auto* b = new PushButton(parent);
    b->setText(QStringLiteral("按钮 Q"));
    b->setGeometry(10, 10, 80, 30);
    giveSheet(b, sheet);
    return b;
}

// Range -24 to 12 in steps of 1; the on and off rows later set device values 10 and -20, both
// inside it, so the handle is drawn at two different places. The second sheet given to init is the
// one setActivateStyle(true) is later checked against.
QWidget* makeSlider(QWidget* parent, const QString& sheet)
{
    auto* s = new Slider(parent);
    s->setOrientation(Qt::Vertical);
    ValueAttributes a;
    a.maximum = 12.0f;
    a.minimum = -24.0f;
    a.step = 1.0f;
    a.factor = 1.0f;
    Slider::init(s, 30, 10, 20, 170, sheet, a, globalStyle(QStringLiteral("WidgetNQGFSlider_ON")));
    return s;
}

QWidget* makeEdit(QWidget* parent, const QString& sheet)
{
    auto* e = new LineEditNum(parent);
    LineEditNum::initGeometry(e, 10, 10, 70, 17, sheet);
    e->setText(QStringLiteral("1.00"));
    return e;
}

QWidget* makeLabel(QWidget* parent, const QString& sheet)
{
    auto* l = new Label(parent);
    Label::init(l, QStringLiteral("频率 Hz"), 10, 10, 90, 120, sheet);
    return l;
}

// Combines the same on and off sheets that makeSwitch hands to init, so a held part listing
// typeSheet() carries what the switch would otherwise hold itself.
QString typeSheet()
{
    return SwitchSheet::combine(
        QStringLiteral(
            "PushButtonSwitch {color:rgba(255,255,255,1);border-image:url(:/res/img/T450_PC/EQ_Item_HS_On.png);}"),
        QStringLiteral(
            "PushButtonSwitch {color:rgba(255,255,255,1);border-image:url(:/res/img/T450_PC/EQ_Item_HS_Off.png);}"));
}

// The sheet argument is ignored: init takes the switch's on and off sheets directly.
QWidget* makeSwitch(QWidget* parent, const QString&)
{
    auto* b = new PushButtonSwitch(parent);
    PushButtonSwitch::init(b, QStringLiteral("LS"), 10, 10, 19, 14,
        QStringLiteral(
            "PushButtonSwitch {color:rgba(255,255,255,1);border-image:url(:/res/img/T450_PC/EQ_Item_HS_On.png);}"),
        QStringLiteral(
            "PushButtonSwitch {color:rgba(255,255,255,1);border-image:url(:/res/img/T450_PC/EQ_Item_HS_Off.png);}"),
        1, 0, SwitchParamInfo { 0, 1, 2 });
    return b;
}

// Held means both things at once: no sheet of the control's own, and the tag property set.
bool tagged(const QWidget* w)
{
    return w->styleSheet().isEmpty() && w->property(SharedSheet::TagProperty).isValid();
}

} // namespace

// The slider and panel tests read sheets by name through globalStyle, so resources and the global
// style are loaded once before any test.
void tst_SharedSheet::initTestCase()
{
    initV9Resources();
    reloadGlobalStyle();
}

// Each row pairs a sheet with what limitToTag(sheet, 7) makes of it. The tag attribute goes right
// after the type, id or universal selector and ahead of existing attributes, pseudo-states and
// sub-controls, and a list is rejoined with a bare comma. A combinator, comment, bare declaration,
// unclosed or nested brace, or trailing text makes the whole result empty rather than partly
// limited.
void tst_SharedSheet::limitToTag_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("limited");
    QTest::newRow("type selector") << "Label{color:red;}"
                                   << "Label[v9sheet=\"7\"]{color:red;}";
    QTest::newRow("pseudo-states and sub-controls keep their place")
        << "Slider::handle:vertical:disabled{image:url(a.svg);} QPushButton:hover:!pressed{x:1;}"
        << "Slider[v9sheet=\"7\"]::handle:vertical:disabled{image:url(a.svg);}"
           "QPushButton[v9sheet=\"7\"]:hover:!pressed{x:1;}";
    QTest::newRow("attributes come after the tag") << "PushButtonSwitch[v9on=\"true\"]:hover{a:1;}"
                                                   << "PushButtonSwitch[v9sheet=\"7\"][v9on=\"true\"]:hover{a:1;}";
    QTest::newRow("ids, universal and lists") << "A#x, *{b:2;}"
                                              << "A#x[v9sheet=\"7\"],*[v9sheet=\"7\"]{b:2;}";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("bare declarations") << "color:red;"
                                       << "";
    QTest::newRow("a combinator") << "A B{x:1;}"
                                  << "";
    QTest::newRow("a child combinator") << "A>B{x:1;}"
                                        << "";
    QTest::newRow("a comment") << "A{x:1;}/* B{y:2;} */"
                               << "";
    QTest::newRow("an unclosed rule") << "A{x:1;"
                                      << "";
    QTest::newRow("a brace inside a rule") << "A{x:{1;}"
                                           << "";
    QTest::newRow("text after the last rule") << "A{x:1;} y:2;"
                                              << "";
}

void tst_SharedSheet::limitToTag()
{
    QFETCH(QString, sheet);
    QFETCH(QString, limited);
    QCOMPARE(SharedSheet::limitToTag(sheet, 7), limited);
}

// Thirty rows, five kinds by six states; a state that does not fit a kind, such as on for a
// button, changes nothing, and the two halves are still compared.
void tst_SharedSheet::heldLooksMatchOwnSheets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("state");
    for (const char* kind : { "button", "slider", "edit", "label", "switch" })
        for (const char* state : { "normal", "disabled", "pressed", "hover", "on", "off" })
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind, state))) << kind << state;
}

void tst_SharedSheet::heldLooksMatchOwnSheets()
{
    QFETCH(QString, kind);
    QFETCH(QString, state);
    Make make;
    QString sheet;
    if (kind == "button") {
        make = makeButton;
        sheet = QLatin1String(kButtonSheet);
    } else if (kind == "slider") {
        make = makeSlider;
        sheet = globalStyle(QStringLiteral("WidgetNQGFSlider"));
    } else if (kind == "edit") {
        make = makeEdit;
        sheet = QLatin1String(kEditSheet);
    } else if (kind == "label") {
        make = makeLabel;
        sheet
            = QStringLiteral("Label{background:transparent;border-image:url(:/res/img/T450_PC/EQ_Item_Edit_img.png);}");
    } else {
        make = makeSwitch;
        sheet = typeSheet();
    }
    QVERIFY(!sheet.isEmpty());
    // The unrelated Label rule is held ahead of the control's sheet, so a tag must reach only its
    // own sheet: for the label kind that rule would turn only the held label's text blue if it
    // reached it.
    Pair pair(make, sheet, { QStringLiteral("Label{color:blue;}"), sheet });
    // After adopt the held control has no sheet yet sheetOf returns the original, while its twin
    // keeps its sheet untouched.
    QVERIFY(tagged(pair.heldControl));
    QCOMPARE(pair.ownControl->styleSheet(), sheet);
    QCOMPARE(SharedSheet::sheetOf(pair.heldControl), sheet);
    pair.top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pair.top));

    // States are set after the window is exposed, so each change must repaint through the held
    // sheet's pseudo-state rules.
    if (state == "disabled") {
        pair.both([](QWidget* w) { w->setEnabled(false); });
    } else if (state == "pressed") {
        pair.both([](QWidget* w) {
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                b->setDown(true);
            else if (auto* s = qobject_cast<QAbstractSlider*>(w))
                s->setSliderDown(true);
            w->update();
        });
    } else if (state == "hover") {
        pair.both([](QWidget* w) {
            // Hover is faked with WA_UnderMouse and a sent Enter event, since no real pointer
            // moves; the style reads the attribute as it paints.
            w->setAttribute(Qt::WA_UnderMouse, true);
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(w, &enter);
            w->update();
        });
    } else if (state == "on" || state == "off") {
        // Switches take 1 or 0 and sliders device values 10 or -20; other kinds stay as they are.
        // A switch must still be held after its value flips, checked below.
        pair.both([&](QWidget* w) {
            if (auto* s = qobject_cast<PushButtonSwitch*>(w))
                s->setValue(state == "on" ? 1 : 0);
            else if (auto* s = qobject_cast<Slider*>(w))
                s->setDeviceValue(state == "on" ? 10.0f : -20.0f);
        });
        if (kind == "switch")
            QVERIFY(tagged(pair.heldControl));
    }
    QVERIFY(pair.same());
}

void tst_SharedSheet::anotherSheetReplacesTheHeldOne()
{
    const QString normal = globalStyle(QStringLiteral("WidgetNQGFSlider"));
    const QString active = globalStyle(QStringLiteral("WidgetNQGFSlider_ON"));
    // The normal and dragged sheets must both exist and differ, or the swap checks below could
    // pass with nothing swapped.
    QVERIFY(!active.isEmpty() && active != normal);
    Pair pair(makeSlider, normal, { normal });
    QVERIFY(tagged(pair.heldControl));
    pair.top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pair.top));
    // The casts hold because makeSlider built both controls.
    auto* held = static_cast<Slider*>(pair.heldControl);
    auto* own = static_cast<Slider*>(pair.ownControl);

    // The slider's look while it is dragged: its own sheet, nothing left of the held one.
    held->setActivateStyle(true);
    own->setActivateStyle(true);
    // While dragged, the held slider carries the active sheet itself with no tag left, so no held
    // rule still applies; once dragging ends, sheetOf must report the normal sheet again.
    QCOMPARE(held->styleSheet(), active);
    QVERIFY(!held->property(SharedSheet::TagProperty).isValid());
    QVERIFY(pair.same());
    held->setActivateStyle(false);
    own->setActivateStyle(false);
    QCOMPARE(SharedSheet::sheetOf(held), normal);
    QVERIFY(pair.same());

    // No sheet at all: only the outer sheet's rules are left.
    Pair bare(makeSlider, normal, { normal });
    bare.top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bare.top));
    // An empty sheet on both leaves only the outer sheet, and the held control must then report no
    // sheet at all.
    bare.both([](QWidget* w) { setSheet(w, QString()); });
    QVERIFY(SharedSheet::sheetOf(bare.heldControl).isEmpty());
    QVERIFY(bare.same());

    // A held switch given a sheet of its own shows that sheet's look.
    const QString other = SwitchSheet::combine(QStringLiteral("PushButtonSwitch{background:#00aa00;}"),
        QStringLiteral("PushButtonSwitch{background:#aa0000;}"));
    // makeSwitch ignores the empty sheet; the held part carries typeSheet() to match the sheets
    // init gives the switch.
    Pair flip(makeSwitch, QString(), { typeSheet() });
    QVERIFY(tagged(flip.heldControl));
    flip.top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&flip.top));
    // The new combined sheet lands on the held switch as its own, replacing the held one.
    flip.both([&](QWidget* w) { SwitchSheet::apply(w, other, true); });
    QCOMPARE(flip.heldControl->styleSheet(), other);
    QVERIFY(flip.same());
}

void tst_SharedSheet::adoptsOnlyWhatKeepsItsLooks()
{
    const QString sheet = QLatin1String(kButtonSheet);
    QWidget host;
    SharedSheet::hold(&host, QString(), { sheet });
    // An empty own sheet with held sheets leaves the host's sheet holding the limited sheets, so
    // the tag name shows up in it.
    QVERIFY(host.styleSheet().contains(QLatin1String("v9sheet")));

    // Only plain may be adopted. A button already polished, one with a child, one under a widget
    // with a sheet of its own, one whose sheet the host does not carry, and one outside the host
    // all keep their sheets and get no tag.
    auto* plain = makeButton(&host, sheet);
    auto* polished = makeButton(&host, sheet);
    polished->ensurePolished();
    auto* withChild = makeButton(&host, sheet);
    new QWidget(withChild);
    auto* between = new QWidget(&host);
    // between's own QPushButton rule sits between the host and under.
    between->setStyleSheet(QStringLiteral("QPushButton{color:#123456;}"));
    auto* under = makeButton(between, sheet);
    auto* notHeld = makeButton(&host, QStringLiteral("QPushButton{color:#654321;}"));
    QWidget stranger;
    auto* outside = makeButton(&stranger, sheet);

    SharedSheet::adopt(&host, &host);
    // A root outside the host must leave outside untouched.
    SharedSheet::adopt(&host, &stranger);
    QVERIFY(tagged(plain));
    for (QWidget* kept : { static_cast<QWidget*>(polished), static_cast<QWidget*>(withChild),
             static_cast<QWidget*>(under), static_cast<QWidget*>(notHeld), static_cast<QWidget*>(outside) }) {
        QVERIFY(!kept->styleSheet().isEmpty());
        QVERIFY(!kept->property(SharedSheet::TagProperty).isValid());
    }
}

void tst_SharedSheet::hostsOwnSheetForOtherControlsHoldsNothing()
{
    const QString sheet = QLatin1String(kButtonSheet);
    // Rules of the host's own sheet that reach other controls: it holds nothing.
    Widget host;
    // A QWidget rule in the host's own sheet reaches every control inside it, so hold leaves the
    // host's sheet exactly as given and adopt takes nothing.
    const QString own = QStringLiteral("QWidget{background:#102030;}");
    SharedSheet::hold(&host, own, { sheet });
    QCOMPARE(host.styleSheet(), own);
    auto* button = makeButton(&host, sheet);
    SharedSheet::adopt(&host, &host);
    QCOMPARE(button->styleSheet(), sheet);

    // Rules for the host's class alone: the held sheets join them.
    Widget other;
    // These rules name only Widget, the host's class, so the held sheets are appended after them.
    const QString forHost = QStringLiteral("Widget:disabled{background:#102030;}Widget{color:#ffffff;}");
    SharedSheet::hold(&other, forHost, { sheet });
    QVERIFY(other.styleSheet().startsWith(forHost));
    QVERIFY(other.styleSheet().contains(QLatin1String("v9sheet")));
    // A control of the host's class is reached by its rules: never adopted.
    auto* same = new Widget(&other);
    same->setStyleSheet(sheet);
    auto* adopted = makeButton(&other, sheet);
    SharedSheet::adopt(&other, &other);
    QCOMPARE(same->styleSheet(), sheet);
    QVERIFY(tagged(adopted));
}

void tst_SharedSheet::bandEditorsTakeTheirSheetsFromThePanel()
{
    CurveDataManager::getInstance()->addCurveData(3);
    const QString own = QStringLiteral("WidgetCurveConfig{border-image:url(:/res/img/T450_PC/Music_bak_img2.png);}");
    WidgetCurveConfig panel(1, 3, 3, nullptr, WidgetCurveConfig::Bands::Shown, own);
    // The panel's own sheet names only its class and stays at the front, held sheets joining after
    // it as with forHost above.
    QVERIFY(panel.styleSheet().startsWith(own));
    const QString slider = globalStyle(QStringLiteral("WidgetNQGFSlider"));
    // Every child control of each band's item, at least 10 of them, must be held, and the slider
    // must still report the normal slider sheet.
    for (int band = 1; band <= 3; ++band) {
        WidgetCurveConfigItem* item = panel.builtItem(band);
        QVERIFY(item);
        const QList<QWidget*> controls = item->findChildren<QWidget*>();
        QVERIFY(controls.size() >= 10);
        for (QWidget* control : controls)
            QVERIFY2(tagged(control), control->metaObject()->className());
        QCOMPARE(SharedSheet::sheetOf(item->m_slider), slider);
    }
    // A dragged band's slider takes its own sheet, and gives it back.
    Slider* dragged = panel.builtItem(2)->m_slider;
    // Band 2's slider takes the active sheet as its own while dragged and returns to the held
    // normal sheet afterwards.
    dragged->setActivateStyle(true);
    QCOMPARE(dragged->styleSheet(), globalStyle(QStringLiteral("WidgetNQGFSlider_ON")));
    dragged->setActivateStyle(false);
    QCOMPARE(SharedSheet::sheetOf(dragged), slider);
}

QTEST_MAIN(tst_SharedSheet)
#include "tst_SharedSheet.moc"
