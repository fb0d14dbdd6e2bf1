/*
 * Qt Test cases for the Combobox widget. The universal stylesheet is put into the global style map
 * before any widget exists, and the tests then check construction, the static init helper, when
 * evt_indexChanged is and is not emitted, arrow-key focus moves through UIFocusGroups, and
 * stylesheet rescaling after resizes. The index tests separate two paths: updateCurrentIndex,
 * which is expected to stay silent, and setCurrentIndex, which reports each real change once
 * unless setEmitFlag has armed a one-shot suppression. The scaling tests expect every pixel value
 * in the kept style to grow with height against the design size. That rescale happens later, not
 * inside resize, so those tests poll with QTRY macros.
 */
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/LineEditNum.h"

#include <QListView>
#include <QSignalSpy>
#include <QtTest>

class tst_Combobox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void constructionTakesTheUniversalStyle();
    void initPlacesAndAppends();
    void shownIndexReportsNothing_data();
    void shownIndexReportsNothing();
    void outsideIndexDoesNotSwallowTheNextChoice();
    void userChoiceReportsOnce();
    void emitFlagSwallowsOnce();
    void arrowKeysWalkTheFocusGroup();
    void styleRescaledAfterResize();
    void designStyleCanBeReplaced();
    void scalesAgainstConstructionSizeWithoutInit();

private:
    // These pixel values are the ones the scaling tests multiply: at double height 12px becomes
    // 24px, the 40px drop-down width becomes 80px and min-height 20px becomes 40px.
    const QString m_style = QStringLiteral("Combobox{font-size:12px;min-height: 20px;}"
                                           "Combobox::drop-down{width: 40px;}");
};

void tst_Combobox::initTestCase()
{
    // Runs once before all test functions, so every Combobox built in this file finds this text
    // under the universal key; the construction and init tests compare against it verbatim.
    g_styleSheetMap[QStringLiteral("QComboBoxUniversal")] = m_style;
}

void tst_Combobox::constructionTakesTheUniversalStyle()
{
    Combobox c;
    QCOMPARE(c.styleSheet(), m_style);
    // Its list is a plain list view, made for the first popup.
    c.addItems({ QStringLiteral("a"), QStringLiteral("b") });
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    c.showPopup();
    // Visibility is polled because the popup may appear only after pending events are processed.
    QTRY_VERIFY_WITH_TIMEOUT(c.view()->isVisible(), 10000);
    // Comparing meta-objects, rather than using inherits(), demands exactly QListView, so a
    // subclass used as the view would fail.
    QCOMPARE(c.view()->metaObject(), &QListView::staticMetaObject);
    QCOMPARE(c.view()->model()->rowCount(), 2);
    c.hidePopup();
}

void tst_Combobox::initPlacesAndAppends()
{
    Combobox c;
    c.addItem(QStringLiteral("first"));
    // The spy starts only after the first item exists, so it counts only what init does.
    QSignalSpy spy(&c, &Combobox::evt_indexChanged);
    // The first string and the style argument are expected to have no effect. Geometry comes from
    // the four numbers as x, y, width and height. The list is appended after existing items: 1 + 2
    // gives a count of 3, and index 2 is "b".
    Combobox::init(&c, QStringLiteral("ignored"), 450, 424, 160, 20, QStringLiteral("Combobox{color:red;}"),
        { QStringLiteral("a"), QStringLiteral("b") });
    QCOMPARE(c.geometry(), QRect(450, 424, 160, 20));
    QCOMPARE(c.count(), 3);
    QCOMPARE(c.itemText(0), QStringLiteral("first"));
    QCOMPARE(c.itemText(2), QStringLiteral("b"));
    QCOMPARE(c.styleSheet(), m_style); // the style text is not used
    // Appending keeps the current index on the item that was already there.
    QCOMPARE(c.getCurrentIndex(), 0);
    QCOMPARE(spy.count(), 0);
}

void tst_Combobox::shownIndexReportsNothing_data()
{
    QTest::addColumn<int>("shown");
    QTest::newRow("the index already shown") << 0;
    QTest::newRow("another index") << 2;
    // The expected value in the test maps any index of 3 or more to -1, so this row checks that an
    // out-of-range update clears the selection without a signal.
    QTest::newRow("outside the items") << 9;
}

void tst_Combobox::shownIndexReportsNothing()
{
    QFETCH(int, shown);
    Combobox c;
    Combobox::init(&c, QString(), 0, 0, 100, 20, QString(), { "a", "b", "c" });
    QSignalSpy spy(&c, &Combobox::evt_indexChanged);
    // This is the programmatic path: no emission is expected for any row, including the one equal
    // to the index already shown.
    c.updateCurrentIndex(shown);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(c.getCurrentIndex(), shown < 3 ? shown : -1);
    // The user's next choice is reported.
    c.setCurrentIndex(1);
    // Exactly one emission shows that the silent update left no pending suppression behind; 1
    // differs from 0, 2 and -1, so it is a real change in every row.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
}

void tst_Combobox::outsideIndexDoesNotSwallowTheNextChoice()
{
    Combobox c;
    Combobox::init(&c, QString(), 0, 0, 100, 20, QString(), { "a", "b", "c" });
    // Clears the selection first, so the later move to 2 is a change from no item.
    c.updateCurrentIndex(-1);
    QCOMPARE(c.getCurrentIndex(), -1);
    QSignalSpy spy(&c, &Combobox::evt_indexChanged);
    c.updateCurrentIndex(7); // no item either: nothing changes
    // If the update to 7 had armed a one-shot swallow, this choice would be lost and the count
    // would be 0.
    c.setCurrentIndex(2);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
}

void tst_Combobox::userChoiceReportsOnce()
{
    Combobox c;
    Combobox::init(&c, QString(), 0, 0, 100, 20, QString(), { "a", "b", "c" });
    // Connected through the SIGNAL macro, so the signal must exist with the exact signature
    // evt_indexChanged(int).
    QSignalSpy spy(&c, SIGNAL(evt_indexChanged(int)));
    c.setCurrentIndex(0); // the entry already shown: no change
    QCOMPARE(spy.count(), 0);
    // Two real changes, 0 to 2 and then 2 to 1, give two emissions that carry the new index in
    // order.
    c.setCurrentIndex(2);
    c.setCurrentIndex(1);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 1);
}

void tst_Combobox::emitFlagSwallowsOnce()
{
    Combobox c;
    Combobox::init(&c, QString(), 0, 0, 100, 20, QString(), { "a", "b", "c" });
    QSignalSpy spy(&c, &Combobox::evt_indexChanged);
    // The suppression is expected to cover only the next change: 0 to 1 is swallowed and 1 to 2 is
    // reported, giving one emission with argument 2.
    c.setEmitFlag();
    c.setCurrentIndex(1);
    c.setCurrentIndex(2);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
}

void tst_Combobox::arrowKeysWalkTheFocusGroup()
{
    QWidget top;
    auto* combo = new Combobox(&top);
    // The combo itself is never put in the focus group; the group holds only the three LineEditNum
    // widgets.
    Combobox::init(combo, QString(), 10, 10, 100, 20, QString(), { "a", "b", "c" });
    QList<QWidget*> edits;
    for (int i = 0; i < 3; ++i) {
        auto* e = new LineEditNum(&top);
        // The edits are stacked 30 pixels apart, at y 40, 70 and 100.
        LineEditNum::initGeometry(e, 10, 40 + 30 * i, 80, 20, QString());
        edits << e;
    }
    top.resize(200, 200);
    top.show();
    // Focus changes need an active window; without activation hasFocus would stay false.
    QApplication::setActiveWindow(&top);
    QVERIFY(QTest::qWaitForWindowActive(&top));

    UIFocusGroups* config = UIFocusGroups::getInstance();
    // The id given to setFocusGroup must match the one switched to; switching is expected to focus
    // the group's first member.
    config->setFocusGroup(815, edits);
    config->switchFocusGroup(815);
    QTRY_VERIFY_WITH_TIMEOUT(edits[0]->hasFocus(), 10000);

    // Right from the first: the second; the combo keeps its index.
    combo->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(combo->hasFocus(), 10000);
    QSignalSpy spy(combo, &Combobox::evt_indexChanged);
    // Movement is counted from the group member that last held focus, edits[0], even though the
    // key is sent to the combo.
    QTest::keyClick(combo, Qt::Key_Right);
    QTRY_VERIFY_WITH_TIMEOUT(edits[1]->hasFocus(), 10000);

    // Left on the first widget goes to the last.
    edits[0]->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(edits[0]->hasFocus(), 10000);
    combo->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(combo->hasFocus(), 10000);
    // From edits[0], Left wraps round to the last member, edits[2].
    QTest::keyClick(combo, Qt::Key_Left);
    QTRY_VERIFY_WITH_TIMEOUT(edits[2]->hasFocus(), 10000);

    // Right on the last goes to the first.
    combo->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(combo->hasFocus(), 10000);
    // The last member focused is now edits[2], so Right wraps round to edits[0].
    QTest::keyClick(combo, Qt::Key_Right);
    QTRY_VERIFY_WITH_TIMEOUT(edits[0]->hasFocus(), 10000);
    // None of the three arrow presses may reach the combo's own index handling: the index stays 0
    // and the spy, started before the first key, stays empty.
    QCOMPARE(combo->getCurrentIndex(), 0);
    QCOMPARE(spy.count(), 0);
}

void tst_Combobox::styleRescaledAfterResize()
{
    QWidget top;
    top.resize(400, 200);
    auto* c = new Combobox(&top);
    // The design height is 30 from init; all later ratios are taken against it.
    Combobox::init(c, QString(), 0, 0, 100, 30, QString(), { "a" });
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    // Polled because the style is applied after the widget is shown, through the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(c->styleSheet().contains(QStringLiteral("font-size:12px;")), 10000);
    c->resize(200, 60);
    QCOMPARE(c->styleSheet().contains(QStringLiteral("font-size:24px;")), false); // not at once
    // 60 / 30 = 2, so 12px becomes 24px.
    QTRY_VERIFY_WITH_TIMEOUT(c->styleSheet().contains(QStringLiteral("font-size:24px;")), 10000);
    // The same ratio doubles the drop-down width of 40 and the min-height of 20.
    QVERIFY(c->styleSheet().contains(QStringLiteral("width:80px;")));
    QVERIFY(c->styleSheet().contains(QStringLiteral("height:40px;")));
    // A style applied by other code gives way to the rescaled kept style.
    c->setStyleSheet(QStringLiteral("Combobox{color:red;}"));
    // 15 / 30 is one half, so 12px becomes 6px; the result is computed from the kept style, not
    // from the text just set.
    c->resize(200, 15);
    QTRY_VERIFY_WITH_TIMEOUT(c->styleSheet().contains(QStringLiteral("font-size:6px;")), 10000);
}

void tst_Combobox::designStyleCanBeReplaced()
{
    QWidget top;
    top.resize(400, 200);
    auto* c = new Combobox(&top);
    Combobox::init(c, QString(), 0, 0, 160, 20, QString(), { "a" });
    // Replaces the kept style and applies it at once with no rescale, so the text compares
    // exactly.
    c->setDesignStyle(QStringLiteral("Combobox{font-size:10px;}"));
    QCOMPARE(c->styleSheet(), QStringLiteral("Combobox{font-size:10px;}"));
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    // The design height stays at 20 from init; 40 / 20 = 2 doubles the new 10px to 20px, which
    // shows the rescale uses the replaced style.
    c->resize(320, 40);
    QTRY_VERIFY_WITH_TIMEOUT(c->styleSheet().contains(QStringLiteral("font-size:20px;")), 10000);
}

void tst_Combobox::scalesAgainstConstructionSizeWithoutInit()
{
    QWidget top;
    top.resize(400, 200);
    auto* c = new Combobox(&top);
    // Without init, the reference is whatever height the constructor left, read before show;
    // doubling it must turn the universal 12px into 24px.
    const int designHeight = c->height();
    top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&top));
    c->resize(c->width(), designHeight * 2);
    QTRY_VERIFY_WITH_TIMEOUT(c->styleSheet().contains(QStringLiteral("font-size:24px;")), 10000);
}

QTEST_MAIN(tst_Combobox)
#include "tst_Combobox.moc"
