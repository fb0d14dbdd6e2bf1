#include "UI/Kit/UIFocusGroups.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// Records the reason of every focus-in of the widgets it watches.
class FocusReasons : public QObject
{
public:
    QList<Qt::FocusReason> reasons;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            reasons << static_cast<QFocusEvent*>(event)->reason();
        // Every event is passed on, so recording never stops a focus change.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class tst_UIFocusGroups : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void switchFocusesFirst();
    void nextWrapsAround();
    void previousWrapsAround();
    void singleWidget();
    void emptyAndUnknownGroups();
    void setCurrentFocusOutsideList();
    void setCurrentFocusInList();
    void addFocusItemOrdersByColumn();
    void addFocusItemTooFew();
    void saveFocusGroupEmptiesCurrent();
    void saveFocusGroupReplaces();
    void listsAreCopies();
    void appendToFocusGroup();
    void appendToAllFocusGroups();
    void defaultGroup();
    void defaultGroupOtherVariant();
    void nullEntryIsSkipped();
    void standInBuiltWhereTheWalkReachesIt_data();
    void standInBuiltWhereTheWalkReachesIt();
    void filledStandInKeepsThePlaceOfTheWalk();
    void droppedBuilderIsNotCalled();

private:
    QWidget* focused() const { return QApplication::focusWidget(); }
    QList<QWidget*> edits(int first, int count) const;
    // Focus moved to the edit outside every group, so a later step is visible.
    void parkFocus();

    // Owned here so that cleanup can destroy the window and all its edits before the next init
    // builds new ones.
    std::unique_ptr<QWidget> m_window;
    QList<QLineEdit*> m_edits;
    QLineEdit* m_outside = nullptr;
    // Installed on the twelve edits only, not on m_outside, so parking the focus records nothing.
    FocusReasons m_reasons;
    UIFocusGroups* m_config = nullptr;
};

QList<QWidget*> tst_UIFocusGroups::edits(int first, int count) const
{
    QList<QWidget*> list;
    for (int i = first; i < first + count; ++i)
        list << m_edits.at(i);
    return list;
}

void tst_UIFocusGroups::parkFocus()
{
    m_outside->setFocus(Qt::MouseFocusReason);
    QCOMPARE(focused(), m_outside);
}

void tst_UIFocusGroups::init()
{
    m_config = UIFocusGroups::getInstance();
    // Start with an empty current list and empty columns (the previous test's widgets are gone).
    m_config->saveFocusGroup(-1);
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    m_edits.clear();
    for (int i = 0; i < 12; ++i) {
        auto* edit = new QLineEdit(m_window.get());
        edit->setObjectName(QStringLiteral("edit%1").arg(i));
        edit->installEventFilter(&m_reasons);
        layout->addWidget(edit);
        m_edits << edit;
    }
    m_outside = new QLineEdit(m_window.get());
    m_outside->setObjectName("outside");
    layout->addWidget(m_outside);
    m_window->show();
    // The window must be active, because setFocus only gives focus and sends a FocusIn inside the
    // active window.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    parkFocus();
    // Only the reasons produced by the test's own steps remain.
    m_reasons.reasons.clear();
}

void tst_UIFocusGroups::cleanup()
{
    // The builder is dropped here rather than in each test, so even a failing test leaves no
    // builder behind to capture its dead locals.
    m_config->dropStandInBuilder(this);
    m_window.reset();
    m_edits.clear();
}

void tst_UIFocusGroups::switchFocusesFirst()
{
    m_config->setFocusGroup(101, edits(0, 3));
    m_config->switchFocusGroup(101);
    QCOMPARE(focused(), m_edits.at(0));
    // The switch gives exactly one focus-in, with OtherFocusReason.
    QCOMPARE(m_reasons.reasons, QList<Qt::FocusReason> { Qt::OtherFocusReason });
    m_config->focusNext();
    QCOMPARE(focused(), m_edits.at(1));
    QCOMPARE(m_reasons.reasons.last(), Qt::OtherFocusReason);
}

void tst_UIFocusGroups::nextWrapsAround()
{
    m_config->setFocusGroup(102, edits(0, 3));
    m_config->switchFocusGroup(102);
    QList<QWidget*> walk;
    for (int i = 0; i < 4; ++i) {
        m_config->focusNext();
        walk << focused();
    }
    // Starting from edit 0 in a list of three, the steps go to 1, then 2, then wrap to 0, then 1.
    QCOMPARE(walk, (QList<QWidget*> { m_edits[1], m_edits[2], m_edits[0], m_edits[1] }));
}

void tst_UIFocusGroups::previousWrapsAround()
{
    m_config->setFocusGroup(103, edits(0, 3));
    m_config->switchFocusGroup(103);
    QList<QWidget*> walk;
    for (int i = 0; i < 4; ++i) {
        m_config->focusPrevious();
        walk << focused();
    }
    QCOMPARE(walk, (QList<QWidget*> { m_edits[2], m_edits[1], m_edits[0], m_edits[2] }));
}

void tst_UIFocusGroups::singleWidget()
{
    m_config->setFocusGroup(104, edits(5, 1));
    m_config->switchFocusGroup(104);
    QCOMPARE(focused(), m_edits.at(5));
    // Parking between steps shows that each step itself moved the focus back to the lone edit.
    parkFocus();
    m_config->focusNext();
    QCOMPARE(focused(), m_edits.at(5));
    parkFocus();
    m_config->focusPrevious();
    QCOMPARE(focused(), m_edits.at(5));
}

void tst_UIFocusGroups::emptyAndUnknownGroups()
{
    m_config->setFocusGroup(105, {});
    m_config->switchFocusGroup(105);
    // An empty group leaves the focus where parkFocus put it.
    QCOMPARE(focused(), m_outside);
    m_config->focusNext();
    m_config->focusPrevious();
    QCOMPARE(focused(), m_outside);

    // A group never registered is created empty and focuses nothing.
    m_config->switchFocusGroup(199);
    QCOMPARE(focused(), m_outside);
    m_config->focusNext();
    QCOMPARE(focused(), m_outside);
    // It now exists: appending reaches it.
    m_config->appendToFocusGroup(199, edits(0, 1));
    m_config->switchFocusGroup(199);
    QCOMPARE(focused(), m_edits.at(0));
    // Only the last switch reached an edit; every earlier step focused nothing.
    QVERIFY(m_reasons.reasons.size() == 1);
}

void tst_UIFocusGroups::setCurrentFocusOutsideList()
{
    m_config->setFocusGroup(106, edits(0, 4));
    m_config->switchFocusGroup(106);
    m_config->focusNext();
    m_config->focusNext();
    QCOMPARE(focused(), m_edits.at(2));
    // Clicking into an editor outside the list puts the position back at 0.
    m_config->setCurrentFocus(m_outside);
    QCOMPARE(focused(), m_edits.at(2)); // nothing gets focus
    m_config->focusNext();
    // Position 0 plus one step gives edit 1, whereas position 2 would have given edit 3.
    QCOMPARE(focused(), m_edits.at(1));
}

void tst_UIFocusGroups::setCurrentFocusInList()
{
    m_config->setFocusGroup(107, edits(0, 4));
    m_config->switchFocusGroup(107);
    m_config->setCurrentFocus(m_edits.at(3));
    // setCurrentFocus only moves the position to 3 and leaves the focus on edit 0, where the
    // switch put it.
    QCOMPARE(focused(), m_edits.at(0));
    m_config->focusNext(); // from the last one back to the first
    QCOMPARE(focused(), m_edits.at(0));
    m_config->setCurrentFocus(m_edits.at(2));
    m_config->focusPrevious();
    QCOMPARE(focused(), m_edits.at(1));
    m_config->setCurrentFocus(nullptr);
    m_config->focusNext();
    // A null widget also puts the position back at 0, so the step goes to edit 1 rather than edit
    // 2.
    QCOMPARE(focused(), m_edits.at(1));
}

void tst_UIFocusGroups::addFocusItemOrdersByColumn()
{
    // Three bands of (Q, gain, frequency): edits 0-2, 3-5, 6-8.
    m_config->addFocusItem(edits(0, 3), false);
    m_config->addFocusItem(edits(3, 3), false);
    // Passing true with the third band completes the list. The walk below reads across the bands:
    // the first widget of each, then the seconds, then the thirds.
    m_config->addFocusItem(edits(6, 3), true);
    m_config->saveFocusGroup(108);
    m_config->switchFocusGroup(108);
    QList<QWidget*> walk { focused() };
    for (int i = 0; i < 9; ++i) {
        m_config->focusNext();
        walk << focused();
    }
    // The walk has ten entries: the first focus plus nine steps, where the ninth wraps back to
    // edit 0.
    const QList<int> order { 0, 3, 6, 1, 4, 7, 2, 5, 8, 0 };
    QList<QWidget*> expected;
    for (int i : order)
        expected << m_edits.at(i);
    QCOMPARE(walk, expected);

    // The next editor starts from fresh columns.
    m_config->addFocusItem(edits(9, 3), true);
    m_config->saveFocusGroup(109);
    m_config->switchFocusGroup(109);
    // Stepping back from edit 9 wraps to 11, because the new list holds only 9, 10 and 11 and none
    // of the first editor's widgets.
    m_config->focusPrevious();
    QCOMPARE(focused(), m_edits.at(11));
    m_config->focusPrevious();
    m_config->focusPrevious();
    QCOMPARE(focused(), m_edits.at(9));
}

void tst_UIFocusGroups::addFocusItemTooFew()
{
    m_config->addFocusItem(edits(0, 2), true);
    m_config->saveFocusGroup(110);
    m_config->switchFocusGroup(110);
    // Two widgets passed with true leave nothing to focus, so the switch keeps the focus on
    // m_outside.
    QCOMPARE(focused(), m_outside);
}

void tst_UIFocusGroups::saveFocusGroupEmptiesCurrent()
{
    m_config->setFocusGroup(111, edits(0, 3));
    m_config->switchFocusGroup(111);
    m_config->addFocusItem(edits(3, 3), true);
    // The built list is stored under 112, and the current list set by the switch to 111 is what
    // gets emptied, as the steps below show.
    m_config->saveFocusGroup(112);
    // The current list is empty now: no arrow step moves the focus.
    parkFocus();
    m_config->focusNext();
    m_config->focusPrevious();
    QCOMPARE(focused(), m_outside);
}

void tst_UIFocusGroups::saveFocusGroupReplaces()
{
    m_config->setFocusGroup(113, edits(0, 3));
    m_config->addFocusItem(edits(6, 3), true);
    m_config->saveFocusGroup(113);
    m_config->switchFocusGroup(113);
    // The saved list replaced edits 0-2 under 113, so the switch focuses edit 6 and a step back
    // wraps to 8.
    QCOMPARE(focused(), m_edits.at(6));
    m_config->focusPrevious();
    QCOMPARE(focused(), m_edits.at(8));
}

void tst_UIFocusGroups::listsAreCopies()
{
    QList<QWidget*> list = edits(0, 2);
    m_config->setFocusGroup(114, list);
    // The list grows after the call, but the group keeps its two entries, so two steps from edit 0
    // wrap back to it.
    list << m_edits.at(2);
    m_config->switchFocusGroup(114);
    m_config->focusNext();
    m_config->focusNext();
    QCOMPARE(focused(), m_edits.at(0));

    // Appending to the group does not change the current copy until it is switched to again.
    m_config->appendToFocusGroup(114, edits(2, 1));
    m_config->focusNext();
    m_config->focusNext();
    QCOMPARE(focused(), m_edits.at(0));
    m_config->switchFocusGroup(114);
    m_config->focusPrevious();
    // The switch takes the three-entry copy, so stepping back from edit 0 wraps to edit 2.
    QCOMPARE(focused(), m_edits.at(2));
}

void tst_UIFocusGroups::appendToFocusGroup()
{
    m_config->setFocusGroup(115, edits(0, 2));
    m_config->appendToFocusGroup(115, edits(2, 2));
    m_config->appendToFocusGroup(116, edits(4, 1)); // no such group: nothing happens
    m_config->switchFocusGroup(115);
    QList<QWidget*> walk { focused() };
    for (int i = 0; i < 4; ++i) {
        m_config->focusNext();
        walk << focused();
    }
    QCOMPARE(walk, (QList<QWidget*> { m_edits[0], m_edits[1], m_edits[2], m_edits[3], m_edits[0] }));
    m_config->switchFocusGroup(116); // created empty by the switch, not by the append
    QCOMPARE(focused(), m_edits.at(0));
}

void tst_UIFocusGroups::appendToAllFocusGroups()
{
    m_config->setFocusGroup(117, edits(0, 1));
    m_config->setFocusGroup(118, edits(1, 1));
    // Both groups gain edits 10 and 11 at their ends.
    m_config->appendToAllFocusGroups(edits(10, 2));
    m_config->switchFocusGroup(117);
    m_config->focusNext();
    QCOMPARE(focused(), m_edits.at(10));
    m_config->focusNext();
    QCOMPARE(focused(), m_edits.at(11));
    m_config->switchFocusGroup(118);
    m_config->focusPrevious();
    // Group 118 is now edits 1, 10 and 11, so stepping back from edit 1 wraps to 11.
    QCOMPARE(focused(), m_edits.at(11));
}

void tst_UIFocusGroups::defaultGroup()
{
    // The entries base, base+1 and base+2 are the sources that selectDefaultFocusGroup picks by
    // offsets 0, 1 and 2.
    const int base = UIFocusGroups::DefaultFocusGroupId;
    m_config->setFocusGroup(base, edits(0, 2));
    m_config->setFocusGroup(base + 1, edits(2, 2));
    m_config->setFocusGroup(base + 2, edits(4, 2));
    m_config->selectDefaultFocusGroup(0);
    m_config->setFocusGroup(119, edits(8, 2));
    m_config->switchFocusGroup(119);

    // Switching to the default id uses the selected source's list, edits 0 and 1.
    m_config->switchFocusGroup(base);
    QCOMPARE(focused(), m_edits.at(0));
    m_config->focusNext();
    QCOMPARE(focused(), m_edits.at(1));

    // While the default list is current, choosing a source makes the new list current at
    // position 0 without moving the focus.
    m_config->selectDefaultFocusGroup(1);
    QCOMPARE(focused(), m_edits.at(1));
    m_config->focusNext();
    QCOMPARE(focused(), m_edits.at(3));
    m_config->focusNext();
    QCOMPARE(focused(), m_edits.at(2));

    // Appending to every group reaches the entry, not the default list copied from it.
    m_config->appendToAllFocusGroups(edits(7, 1));
    m_config->switchFocusGroup(base);
    m_config->focusPrevious();
    // The default list is still the copy of edits 2 and 3 taken before the append, so stepping
    // back from edit 2 lands on 3.
    QCOMPARE(focused(), m_edits.at(3));
    m_config->selectDefaultFocusGroup(1); // copies the grown entry
    m_config->focusPrevious();
    QCOMPARE(focused(), m_edits.at(7));

    // A group switched to by number leaves the default list: choosing a source then
    // changes the default but not the current list.
    m_config->switchFocusGroup(119);
    m_config->selectDefaultFocusGroup(2);
    m_config->focusNext();
    QCOMPARE(focused(), m_edits.at(9));
    m_config->switchFocusGroup(base);
    // The new source base+2 shows only once base is switched to again, through its first entry,
    // edit 4.
    QCOMPARE(focused(), m_edits.at(4));
}

void tst_UIFocusGroups::defaultGroupOtherVariant()
{
    const int base = UIFocusGroups::DefaultFocusGroupId;
    m_config->setFocusGroup(base, edits(0, 3));
    m_config->setFocusGroup(base + 1, edits(3, 3));
    m_config->selectDefaultFocusGroup(0);
    m_config->switchFocusGroup(base);
    m_config->focusNext();
    m_config->focusNext();
    QCOMPARE(focused(), m_edits.at(2));
    // Variant 3 keeps the default list but puts the position back at 0.
    m_config->selectDefaultFocusGroup(3);
    QCOMPARE(focused(), m_edits.at(2));
    m_config->focusNext();
    QCOMPARE(focused(), m_edits.at(1));
    // -1 also puts the position back at 0, so stepping back wraps to edit 2; a kept position of 1
    // would have given edit 0.
    m_config->selectDefaultFocusGroup(-1);
    m_config->focusPrevious();
    QCOMPARE(focused(), m_edits.at(2));
}

void tst_UIFocusGroups::nullEntryIsSkipped()
{
    m_config->setFocusGroup(120, QList<QWidget*> { nullptr, m_edits.at(0) });
    m_config->switchFocusGroup(120);
    // The first entry is null and cleanup left no builder, so the switch focuses nothing.
    QCOMPARE(focused(), m_outside);
    m_config->focusNext();
    QCOMPARE(focused(), m_edits.at(0));
    m_config->focusNext();
    // The null entry is passed over in both directions, so every step reaches the one real edit.
    QCOMPARE(focused(), m_edits.at(0));
}

void tst_UIFocusGroups::standInBuiltWhereTheWalkReachesIt_data()
{
    QTest::addColumn<int>("step"); // 0 next, 1 previous, 2 switch
    QTest::addColumn<QList<QWidget*>>("group"); // null: the stand-in
    QTest::addColumn<int>("expected"); // edit index
    QTest::newRow("next onto it: its first") << 0 << QList<QWidget*> { nullptr } << 4;
    QTest::newRow("previous onto it: its last") << 1 << QList<QWidget*> { nullptr } << 6;
    QTest::newRow("a group of only the stand-in") << 2 << QList<QWidget*> {} << 4;
}

void tst_UIFocusGroups::standInBuiltWhereTheWalkReachesIt()
{
    QFETCH(int, step);
    QFETCH(QList<QWidget*>, group);
    QFETCH(int, expected);
    int built = 0;
    m_config->setStandInBuilder(this, [&] {
        ++built;
        m_config->fillStandIn(edits(4, 3));
    });
    const QList<QWidget*> own = step == 2 ? QList<QWidget*>() : edits(0, 2);
    m_config->setFocusGroup(130, own);
    m_config->appendToAllFocusGroups(UIFocusGroups::standIn());
    m_config->switchFocusGroup(130);
    QCOMPARE(built, step == 2 ? 1 : 0);
    if (step == 0) {
        m_config->focusNext();
        QCOMPARE(built, 0);
        m_config->focusNext();
    } else if (step == 1) {
        m_config->focusPrevious();
    }
    QCOMPARE(built, 1);
    QCOMPARE(focused(), m_edits.at(expected));
    QCOMPARE(m_config->focusGroup(130), own + edits(4, 3));
    // The walk goes on over the filled list.
    m_config->focusNext();
    QCOMPARE(focused(), expected == 6 ? m_edits.at(own.isEmpty() ? 4 : 0) : m_edits.at(expected + 1));
    QCOMPARE(built, 1);
}

void tst_UIFocusGroups::filledStandInKeepsThePlaceOfTheWalk()
{
    // This builder fills nothing; the fill below is done directly.
    m_config->setStandInBuilder(this, [] {});
    m_config->setFocusGroup(131, QList<QWidget*> { m_edits.at(0), nullptr, m_edits.at(3) });
    m_config->switchFocusGroup(131);
    // The position becomes 2, which is edit 3 after the null entry.
    m_config->setCurrentFocus(m_edits.at(3));
    // A state saved before the fill comes back filled too.
    const UIFocusGroups::FocusState saved = m_config->saveFocusState();
    m_config->fillStandIn(edits(1, 2));
    QCOMPARE(m_config->focusGroup(131), edits(0, 4));
    m_config->focusPrevious();
    // The fill moved the position to edit 3's new index 3, so a step back reaches the filled-in
    // edit 2.
    QCOMPARE(focused(), m_edits.at(2));
    m_config->restoreFocusState(saved);
    QCOMPARE(m_config->saveFocusState().current, edits(0, 4));
    // The restored state has the filled list and the shifted index 3, not the index 2 it held
    // before the fill.
    QCOMPARE(m_config->saveFocusState().index, 3);
}

void tst_UIFocusGroups::droppedBuilderIsNotCalled()
{
    int built = 0;
    int other = 0;
    m_config->setStandInBuilder(this, [&] { ++built; });
    // Dropping goes by owner, so a drop for another owner leaves this builder in place.
    m_config->dropStandInBuilder(&other); // not its owner
    m_config->setFocusGroup(132, QList<QWidget*> { nullptr, m_edits.at(0) });
    m_config->switchFocusGroup(132);
    // The null first entry makes the switch call the builder, which fills nothing.
    QCOMPARE(built, 1);
    m_config->dropStandInBuilder(this);
    m_config->switchFocusGroup(132);
    // The builder was dropped, so the second switch calls nothing.
    QCOMPARE(built, 1);
    m_config->focusNext();
    QCOMPARE(focused(), m_edits.at(0));
}

QTEST_MAIN(tst_UIFocusGroups)
#include "tst_UIFocusGroups.moc"
