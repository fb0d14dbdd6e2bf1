/*
 * Tests SheetPolish, which holds back a control's style-sheet work until its polish, so sheets set
 * before a show produce one StyleChange at the polish rather than one per setStyleSheet call,
 * while polished controls and top-level widgets still hear of a new sheet at once. polishWhenShown
 * marks a part whose subtree stays unpolished until that part itself is shown, even when its
 * window shows; polishNow polishes a part and the marked parts inside it on demand, and rendering
 * a hidden part polishes it first. Checks read the polished attribute, StyleChange counts from an
 * event filter, the font, the palette and grabbed pixels.
 */
#include "UI/Kit/SheetPolish.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

// A control's sheet set before its polish is worked out once, at the polish, and looks as
// it says; a part polished at its first show is not polished with the window around it.
class tst_SheetPolish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void styleChangeComesOnceAfterThePolish();
    void styleChangeOfAPolishedControlComesAtOnce();
    void partWaitsForItsOwnShow();
    void partShownWithTheWindowIsPolishedWithIt();
    void partDrawnOffScreenIsPolishedFirst_data();
    void partDrawnOffScreenIsPolishedFirst();
    void polishNowReachesThePartsWithin();
    void gonePartsLeaveNoTrap();

private:
    // The look the sheet gives, checked on a shown button.
    static void verifyLook(QPushButton* button);
    // Font size, text colour and background each have a distinct value that verifyLook reads back;
    // with no border the background fills the button's corner pixels.
    const QString m_sheet = QStringLiteral("QPushButton{color:#2e64e0;background:#dcae4c;border:none;font-size:21px;}");
};

namespace {

// Style changes a control hears before and after its polish.
struct StyleChanges : QObject
{
    // before counts StyleChange events while the widget is still unpolished, after counts those
    // once it is; the filter never swallows an event.
    int before = 0;
    int after = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange)
            ++(static_cast<QWidget*>(watched)->testAttribute(Qt::WA_WState_Polished) ? after : before);
        return false;
    }
};

// A window holding a part polished at its first show, with a styled button in the part.
struct PartInWindow
{
    QWidget window;
    QWidget* part = nullptr;
    QPushButton* button = nullptr;

    explicit PartInWindow(const QString& sheet)
    {
        window.resize(300, 200);
        part = new QWidget(&window);
        // The part is marked before the button exists, so the mark has to cover controls added
        // later; the sheet is set while nothing is polished.
        SheetPolish::polishWhenShown(part);
        part->setGeometry(0, 0, 200, 100);
        button = new QPushButton(QStringLiteral("CH1"), part);
        button->setGeometry(10, 10, 80, 40);
        button->setStyleSheet(sheet);
    }
};

} // namespace

void tst_SheetPolish::initTestCase()
{
    // Installed twice, so every test runs with a repeated install in place.
    SheetPolish::install();
    SheetPolish::install();
}

void tst_SheetPolish::verifyLook(QPushButton* button)
{
    QVERIFY(button->testAttribute(Qt::WA_WState_Polished));
    QCOMPARE(button->font().pixelSize(), 21);
    QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(0x2e, 0x64, 0xe0));
    const QImage image = button->grab().toImage();
    // Pixel (2,2) lies inside the 80 by 40 button, clear of its text, so it shows the sheet's
    // background.
    QCOMPARE(image.pixelColor(2, 2), QColor(0xdc, 0xae, 0x4c));
}

void tst_SheetPolish::styleChangeComesOnceAfterThePolish()
{
    QWidget window;
    window.resize(200, 100);
    auto* button = new QPushButton(QStringLiteral("CH1"), &window);
    button->setGeometry(10, 10, 80, 40);
    StyleChanges changes;
    button->installEventFilter(&changes);
    // Two sheets set before the show produce no StyleChange at all; the single one after the
    // polish reflects only the last sheet, as verifyLook confirms.
    button->setStyleSheet(QStringLiteral("QPushButton{color:red;}"));
    button->setStyleSheet(m_sheet);
    QCOMPARE(changes.before, 0);
    QCOMPARE(changes.after, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(changes.before, 0);
    QCOMPARE(changes.after, 1);
    verifyLook(button);
}

void tst_SheetPolish::styleChangeOfAPolishedControlComesAtOnce()
{
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("CH1"), &window);
    button->setGeometry(10, 10, 80, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StyleChanges changes;
    button->installEventFilter(&changes);
    button->setStyleSheet(m_sheet);
    // Once polished, the button hears of its new sheet during setStyleSheet itself.
    QCOMPARE(changes.after, 1);
    verifyLook(button);
    // A window of its own hears of its sheet at once too.
    QPushButton alone;
    StyleChanges own;
    alone.installEventFilter(&own);
    // alone is never shown and so unpolished, yet as a top-level widget it hears of its sheet at
    // once, counted in before.
    alone.setStyleSheet(m_sheet);
    QCOMPARE(own.before, 1);
}

void tst_SheetPolish::partWaitsForItsOwnShow()
{
    PartInWindow w(m_sheet);
    QWidget* part = w.part;
    QPushButton* button = w.button;
    StyleChanges changes;
    button->installEventFilter(&changes);
    part->hide();
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    // The window is up, but the hidden part and its button stay unpolished and the button has
    // heard nothing.
    QVERIFY(!part->testAttribute(Qt::WA_WState_Polished));
    QVERIFY(!button->testAttribute(Qt::WA_WState_Polished));
    QCOMPARE(changes.before + changes.after, 0);
    part->show();
    // Showing the part polishes it on the spot, with no turn of the event loop, and the button
    // hears one change.
    QVERIFY(part->testAttribute(Qt::WA_WState_Polished));
    QCOMPARE(changes.after, 1);
    verifyLook(button);
    // A control added once the part was shown is polished as any other.
    auto* later = new QPushButton(QStringLiteral("CH2"), part);
    later->setGeometry(100, 10, 80, 40);
    later->setStyleSheet(m_sheet);
    later->show();
    verifyLook(later);
}

void tst_SheetPolish::partShownWithTheWindowIsPolishedWithIt()
{
    PartInWindow w(m_sheet);
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    verifyLook(w.button);
    const QImage shown = w.window.grab().toImage();
    // The button sits at 10,10 inside the part at 0,0, so window pixel 12,12 falls on its
    // background.
    QCOMPARE(shown.pixelColor(12, 12), QColor(0xdc, 0xae, 0x4c));
}

void tst_SheetPolish::partDrawnOffScreenIsPolishedFirst_data()
{
    QTest::addColumn<bool>("askedFirst");
    QTest::newRow("drawn as it is") << false;
    QTest::newRow("polished on request") << true;
}

void tst_SheetPolish::partDrawnOffScreenIsPolishedFirst()
{
    // Before the part or its controls hear of their size, so they lay out polished.
    QFETCH(bool, askedFirst);
    PartInWindow w(m_sheet);
    QWidget* part = w.part;
    QPushButton* button = w.button;
    part->hide();
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    // Resizing the hidden part leaves a Resize event pending that render delivers; the filter
    // records whether the button was polished by then.
    part->resize(200, 120);
    bool polishedAtResize = false;
    struct OnResize : QObject
    {
        bool* seen;
        QWidget* control;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Resize)
                *seen = control->testAttribute(Qt::WA_WState_Polished);
            return false;
        }
    } onResize;
    onResize.seen = &polishedAtResize;
    onResize.control = button;
    part->installEventFilter(&onResize);
    // The second row polishes through polishNow first; the first leaves it all to render.
    if (askedFirst) {
        SheetPolish::polishNow(part);
        QVERIFY(button->testAttribute(Qt::WA_WState_Polished));
    }
    QPixmap sink(part->size());
    part->render(&sink);
    QVERIFY(polishedAtResize);
    // Pixel 12,12 of the rendered part lands on the button background, as in the window grab.
    QCOMPARE(sink.toImage().pixelColor(12, 12), QColor(0xdc, 0xae, 0x4c));
    QCOMPARE(button->font().pixelSize(), 21);
}

void tst_SheetPolish::polishNowReachesThePartsWithin()
{
    QWidget window;
    window.resize(300, 200);
    auto* page = new QWidget(&window);
    auto* outer = new QWidget(page);
    auto* inner = new QWidget(outer);
    // Two nested marked parts; the inner one is marked first.
    SheetPolish::polishWhenShown(inner);
    SheetPolish::polishWhenShown(outer);
    auto* button = new QPushButton(QStringLiteral("CH1"), inner);
    button->setGeometry(10, 10, 80, 40);
    button->setStyleSheet(m_sheet);
    auto* beside = new QPushButton(QStringLiteral("CH2"), page);
    beside->setStyleSheet(m_sheet);
    // A part kept hidden inside the page waits for its own show.
    auto* kept = new QWidget(page);
    SheetPolish::polishWhenShown(kept);
    auto* keptButton = new QPushButton(QStringLiteral("CH3"), kept);
    keptButton->setStyleSheet(m_sheet);
    kept->hide();
    page->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // beside is unmarked, so it is polished with the window though its page is hidden, while the
    // marked parts are not.
    QVERIFY(beside->testAttribute(Qt::WA_WState_Polished));
    QVERIFY(!outer->testAttribute(Qt::WA_WState_Polished));
    QVERIFY(!button->testAttribute(Qt::WA_WState_Polished));
    // polishNow on the page reaches outer and inner but not kept, which is hidden.
    SheetPolish::polishNow(page);
    QVERIFY(outer->testAttribute(Qt::WA_WState_Polished));
    QVERIFY(inner->testAttribute(Qt::WA_WState_Polished));
    QVERIFY(!keptButton->testAttribute(Qt::WA_WState_Polished));
    page->show();
    // Showing the page does not polish kept's button while kept itself stays hidden.
    QVERIFY(!keptButton->testAttribute(Qt::WA_WState_Polished));
    verifyLook(button);
    kept->show();
    verifyLook(keptButton);
}

void tst_SheetPolish::gonePartsLeaveNoTrap()
{
    // A part that goes before it is shown leaves nothing behind that a new control at
    // the same address would trip over.
    for (int i = 0; i < 50; ++i) {
        // Each part is destroyed unshown; the new window and button may reuse its address and must
        // still polish normally, and fifty rounds make such reuse likely.
        auto part = std::make_unique<QWidget>();
        SheetPolish::polishWhenShown(part.get());
        part.reset();
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("CH1"), &window);
        button->setGeometry(10, 10, 80, 40);
        button->setStyleSheet(m_sheet);
        window.ensurePolished();
        QVERIFY(window.testAttribute(Qt::WA_WState_Polished));
        QVERIFY(button->testAttribute(Qt::WA_WState_Polished));
    }
}

QTEST_MAIN(tst_SheetPolish)
#include "tst_SheetPolish.moc"
