/*
 * Checks that the window's bottom bar, which is built only on first use, ends up indistinguishable
 * from one built together with the window. Each data-driven case passes a Steps function to
 * observe twice: once after bottomBar() has forced the bar into existence, and once with the bar
 * left unbuilt. barFace then turns the bar, its delay dialog, its read-backs, the shared focus
 * groups and the window's channel state into lines. The writes and system calls that makeWindow's
 * connections capture are appended, and both lists must match line for line. Further cases check
 * that the bar is absent at start, that a focus walk builds it in place, and that a shown idle
 * window builds it.
 */
#include "MainWindowTestSupport.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Kit/Dialog.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Model/BridgeData.h"
#include "UI/Model/MainWindowState.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetCar.h"
#include "UI/WidgetChannel.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/DeviceFlags.h"
#include "VirtualDeviceModule/ModeFile.h"
#include "VirtualDeviceModule/RegisterIds.h"

#include <QTest>

#include <cstring>
#include <functional>
#include <memory>

using Steps = std::function<void(DR43_MainWindow*)>;
// QTest data columns hold their values as QVariant, so the std::function alias must be a declared
// metatype before addColumn<Steps> and QFETCH can carry it.
Q_DECLARE_METATYPE(Steps)

// The bottom bar is built on first use. Whatever reaches it before must come out as if it
// had been built with the window: each case runs the same steps on a window whose bar was
// built first and on one whose bar is built only afterwards, and compares what the bar
// shows, what it gives back and what went to the unit.
class tst_MainWindowLazyBar : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any window exists, and keeps the input view flag and delay parameters so
    // that makeWindow can give every window the same starting globals.
    void initTestCase();
    void cleanup();

    void barIsNotBuiltAtStart();
    void lateBarLooksAsIfBuiltAtStart_data();
    void lateBarLooksAsIfBuiltAtStart();
    void focusWalkBuildsTheBarWhereItStands_data();
    void focusWalkBuildsTheBarWhereItStands();
    void barIsBuiltWhileTheShownWindowIdles();

private:
    std::unique_ptr<DR43_MainWindow> makeWindow();
    QStringList observe(bool buildFirst, const Steps& steps, bool staysUnbuilt);
    // One line per write or system call that the current window emitted, in emission order;
    // observe appends these to the face and then clears them.
    QStringList m_sent;
    // Value of g_isInputView taken in initTestCase and written back by makeWindow before each new
    // window.
    bool m_inputView = false;
    DelayParams m_delayParams {};
};

namespace {

using MainWindowTest::channelBlock;
using MainWindowTest::floatBytes;

// The general record: delay unit inches, master mute, -6.5 dB, channels 3 and 5 linked to 1.
QByteArray generalBlock()
{
    // The record is 1 + 238 bytes, and each field below is written at 1 + its offset, so byte 0
    // stays zero.
    QByteArray general(1 + 238, '\0');
    general[1 + 7] = char(2);
    general[1 + 12] = char(1);
    general.replace(1 + 8, 4, floatBytes(-6.5f));
    // The link set starts from ownBits(), gets mask 0x0015 for channel 1, and 32 bytes of it are
    // copied into the record at 1 + 36.
    FreeLink links = FreeLink::ownBits();
    links.setMask(1, 0x0015);
    general.replace(1 + 36, 32, QByteArray(reinterpret_cast<const char*>(links.bytes.data()), 32));
    return general;
}

// Formats a rectangle as "x,y wxh"; for example, QRect(10, 20, 30, 40) becomes "10,20 30x40".
QString rect(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// One control as a user meets it: class, text, value, enabling, visibility and place.
QString describe(QWidget* root, QWidget* w)
{
    // Visibility comes from isVisibleTo(root), so it depends only on the widget's own hierarchy
    // under root and not on whether the window is on screen, which keeps built-first and late
    // windows comparable.
    QString line = QStringLiteral("%1 %2 %3 en=%4 vis=%5")
                       .arg(QLatin1String(w->metaObject()->className()), w->objectName(), rect(w->geometry()))
                       .arg(w->isEnabled())
                       .arg(w->isVisibleTo(root));
    // A name is added only when the widget has that property, so a label contributes text= and a
    // slider contributes value=, while a plain container contributes none of them.
    for (const char* name : { "text", "value", "checked", "currentIndex", "title" }) {
        const QVariant v = w->property(name);
        if (v.isValid())
            line += QStringLiteral(" %1=%2").arg(QLatin1String(name), v.toString());
    }
    // A PushButtonSwitch's state is read through getValue, because none of the generic properties
    // above carries it.
    if (auto* button = qobject_cast<PushButtonSwitch*>(w))
        line += QStringLiteral(" switch=%1").arg(button->getValue());
    return line;
}

// Focus group entries as places in the bar's focus list ("bar n") or outside it.
QString focusGroupFace(int id, const QList<QWidget*>& bar)
{
    // Widget pointers differ between the two windows, so each entry becomes its index in the bar's
    // focus list, its class name, or a fixed label for a null entry; for example, [barFocus[0], a
    // QSlider] gives "focus 9: bar 0,QSlider".
    QStringList entries;
    for (QWidget* w : UIFocusGroups::getInstance()->focusGroup(id)) {
        const int at = bar.indexOf(w);
        entries << (w ? (at >= 0 ? QStringLiteral("bar %1").arg(at) : QLatin1String(w->metaObject()->className()))
                      : QStringLiteral("stand-in"));
    }
    return QStringLiteral("focus %1: %2").arg(id).arg(entries.join(QLatin1Char(',')));
}

// The read-backs (a mode file's channel records, every channel's strip fields) and the
// face of the bar, its delay dialog and the state it shares with the window.
QStringList barFace(DR43_MainWindow* w)
{
    QStringList face;
    w->on_cacheModeFile();
    face << "mode file " + QString::fromLatin1(w->modeFileContent().toHex());
    // bottomBar() builds the bar if the steps did not, so everything from here on reads a built
    // bar in both windows.
    WidgetBottom_2* bar = w->bottomBar();
    for (int channel = 1; channel <= DR43_MainWindow::ChannelCount; ++channel) {
        // The buffer is prefilled with 0x5a, so any byte that readChannel leaves unwritten shows
        // as 5a in both windows and still takes part in the comparison.
        QByteArray record(ModeFile::InputRecordSize, '\x5a');
        bar->readChannel(channel, reinterpret_cast<uint8_t*>(record.data()));
        face << QStringLiteral("strip %1 %2").arg(channel).arg(QString::fromLatin1(record.toHex()));
        face << QStringLiteral("types %1 %2 %3")
                    .arg(channel)
                    .arg(CurveDataManager::getInstance()->getChannelType(channel))
                    .arg(channelFreqType(channel));
    }
    // The bar's index among the window's children records its stacking place, so a late bar must
    // land where one built at start would sit.
    face << "bar " + describe(w, bar) + QStringLiteral(" stacked %1").arg(w->children().indexOf(bar));
    // The delay dialog's children are described relative to the dialog itself, so their visibility
    // does not depend on whether the dialog is open.
    for (QWidget* root : { static_cast<QWidget*>(bar), static_cast<QWidget*>(bar->delayDialog()) })
        for (QWidget* child : root->findChildren<QWidget*>())
            face << describe(root, child);
    WidgetChannel_2* strip = bar->channelStrip();
    face << QStringLiteral("strip current %1 links %2 %3 bridge %4")
                .arg(strip->currentChannel())
                .arg(QString::fromLatin1(QByteArray(
                    reinterpret_cast<const char*>(strip->freeLink().bytes.data()), int(strip->freeLink().bytes.size()))
                                             .toHex()))
                .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(strip->inputFreeLink().bytes.data()),
                    int(strip->inputFreeLink().bytes.size()))
                                             .toHex()))
                .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(strip->bridgeLink().bytes.data()),
                    int(strip->bridgeLink().bytes.size()))
                                             .toHex()));
    face << QStringLiteral("seat unit %1").arg(bar->carPage()->unit());
    const QList<QWidget*> barFocus = bar->getFocusWidgets();
    // Covers the focus group of every channel plus three groups numbered from DefaultFocusGroupId.
    for (int id = 1; id <= DR43_MainWindow::ChannelCount; ++id)
        face << focusGroupFace(id, barFocus);
    for (int v = 0; v < 3; ++v)
        face << focusGroupFace(UIFocusGroups::DefaultFocusGroupId + v, barFocus);
    // Prints "none" when the window has no current widget, and otherwise the class of the current
    // area.
    face << QStringLiteral("window channel %1 area %2")
                .arg(w->currentChannel())
                .arg(w->currentWidget() ? w->currentWidget()->metaObject()->className() : "none");
    return face;
}

} // namespace

void tst_MainWindowLazyBar::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
    m_inputView = g_isInputView;
    m_delayParams = g_delayParams;
}

void tst_MainWindowLazyBar::cleanup()
{
    m_sent.clear();
    MainWindowTest::removeLanguageFile();
}

// Builds a fresh window whose emitted requests are recorded in m_sent, after first resetting the
// globals that an earlier window may have changed.
std::unique_ptr<DR43_MainWindow> tst_MainWindowLazyBar::makeWindow()
{
    // What a previous window left in the shared state.
    g_isInputView = m_inputView;
    g_delayParams = m_delayParams;
    g_bridgeData = BridgeData();
    CurveDataManager::getInstance()->clearLinks();
    auto w = std::make_unique<DR43_MainWindow>(nullptr);
    // Idle-time building is switched off, so only the steps and barFace decide when the bar is
    // built.
    w->setPagesBuiltWhenIdle(false);
    // Each write is logged as its id plus the payload in hex. The length is clamped to the range
    // 0..PayloadSize before the bytes are read, and the handler deletes the request once it has
    // been logged.
    connect(w.get(), &DR43_MainWindow::evt_dataChanged, this, [this](RequestData* d) {
        m_sent << QStringLiteral("write %1 %2")
                      .arg(d->id)
                      .arg(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(d->payload),
                          qBound(0, int(d->payloadLength), int(RequestData::PayloadSize)))
                                                   .toHex()));
        delete d;
    });
    connect(w.get(), &DR43_MainWindow::evt_systemFunc, this, [this](SystemData* d, bool) {
        m_sent << QStringLiteral("system %1").arg(d->functionCode);
        delete d;
    });
    return w;
}

// Runs the steps on one window and returns its face. With buildFirst the bar exists before the
// steps run. Without it, and when staysUnbuilt is set, a bar that the steps built anyway turns the
// result into a single message line, so the comparison fails and names the reason.
QStringList tst_MainWindowLazyBar::observe(bool buildFirst, const Steps& steps, bool staysUnbuilt)
{
    auto w = makeWindow();
    if (buildFirst)
        w->bottomBar();
    steps(w.get());
    if (!buildFirst && staysUnbuilt && w->isBottomBarBuilt())
        return { QStringLiteral("bar built before it was needed") };
    QStringList face = barFace(w.get());
    face << m_sent;
    m_sent.clear();
    // The window is destroyed and the language file removed, so the next observe call starts from
    // the same files and globals.
    w.reset();
    MainWindowTest::removeLanguageFile();
    return face;
}

// Building channel 9's area must not build the bar. Instead, group 9 gets exactly one null entry,
// and bottomBar() later replaces that entry in place with the bar's focus widgets, leaving the bar
// hidden and parented to the window.
void tst_MainWindowLazyBar::barIsNotBuiltAtStart()
{
    auto w = makeWindow();
    QVERIFY(!w->isBottomBarBuilt());
    // One stand-in keeps the place of its fields in the focus group of a channel's area.
    w->channelArea(9);
    QVERIFY(!w->isBottomBarBuilt());
    const QList<QWidget*> group = UIFocusGroups::getInstance()->focusGroup(9);
    QCOMPARE(group.count(nullptr), 1);
    const int at = group.indexOf(nullptr);
    WidgetBottom_2* bar = w->bottomBar();
    QVERIFY(bar->isHidden());
    QCOMPARE(bar->parentWidget(), static_cast<QWidget*>(w.get()));
    const QList<QWidget*> fields = bar->getFocusWidgets();
    QVERIFY(fields.size() > 1);
    // Splices the fields in at the null entry's position; for example, [a, null, b] with fields
    // [f1, f2] must become [a, f1, f2, b].
    QCOMPARE(UIFocusGroups::getInstance()->focusGroup(9), group.mid(0, at) + fields + group.mid(at + 1));
}

void tst_MainWindowLazyBar::lateBarLooksAsIfBuiltAtStart_data()
{
    // staysUnbuilt is true for steps that must leave the late bar unbuilt (language, DSP,
    // showing), and false where building is allowed: records the bar shows, focus changes, bridge
    // or pass changes.
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<bool>("staysUnbuilt");
    QTest::newRow("nothing") << Steps([](DR43_MainWindow*) {}) << true;
    QTest::newRow("English") << Steps([](DR43_MainWindow* w) { w->on_languageChangEnglish(); }) << true;
    QTest::newRow("English, then Chinese") << Steps([](DR43_MainWindow* w) {
        w->on_languageChangEnglish();
        w->on_languageChangChinese();
    }) << true;
    QTest::newRow("relabelled English") << Steps([](DR43_MainWindow* w) { w->on_languageChanged(LANGUAGE_ENGLISH); })
                                        << true;
    QTest::newRow("relabelled English, then Chinese") << Steps([](DR43_MainWindow* w) {
        w->on_languageChanged(LANGUAGE_ENGLISH);
        w->on_languageChanged(LANGUAGE_CHINESE);
    }) << true;
    QTest::newRow("DSP off") << Steps([](DR43_MainWindow* w) { w->on_DSPSwitch(0); }) << true;
    QTest::newRow("DSP off, then on") << Steps([](DR43_MainWindow* w) {
        w->on_DSPSwitch(0);
        w->on_DSPSwitch(1);
    }) << true;
    QTest::newRow("channel 9's editors built")
        << Steps([](DR43_MainWindow* w) { w->channelArea(9)->ensureEditors(); }) << true;
    // The focus goes to the bar's first field of an area without editors.
    QTest::newRow("channels 3 and 9 chosen, 9's editors built") << Steps([](DR43_MainWindow* w) {
        w->on_channelChecked(3);
        w->channelArea(9)->ensureEditors();
        w->on_channelChecked(9);
    }) << false;
    QTest::newRow("shown and resized") << Steps([](DR43_MainWindow* w) {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->resize(1400, 852);
        // Waits up to 10 s for the resize to take effect, since a shown window's size can change
        // asynchronously.
        QTRY_COMPARE_WITH_TIMEOUT(w->size(), QSize(1400, 852), 10000);
    }) << true;
    QTest::newRow("channel records") << Steps([](DR43_MainWindow* w) {
        w->on_updateUi(MainWindowTest::report(RegisterId::ModuleBlock, 0, channelBlock(3, 2, 1, 1, -12.5f, 5.0f)));
        w->on_updateUi(MainWindowTest::report(RegisterId::ModuleBlock, 0, channelBlock(12, 1, 0, 1, 3.0f, 1.0f)));
    }) << false;
    QTest::newRow("general record") << Steps([](DR43_MainWindow* w) {
        w->on_updateUi(MainWindowTest::report(RegisterId::ModuleBlock, 0, generalBlock()));
    }) << false;
    QTest::newRow("source state volume") << Steps([](DR43_MainWindow* w) {
        w->on_updateUi(
            MainWindowTest::report(RegisterId::SourceState, 0, QByteArray::fromHex("010202") + floatBytes(-9.0f)));
    }) << false;
    QTest::newRow("bridge") << Steps([](DR43_MainWindow* w) {
        // The bridge pair is set before the title bar signals the change, so whatever handles the
        // signal reads the new value.
        g_bridgeData.pair[1] = 1;
        emit w->titleBar()->evt_bridgeChanged();
    }) << false;
    QTest::newRow("output view, English, DSP off") << Steps([](DR43_MainWindow* w) {
        w->on_languageChangEnglish();
        w->on_DSPSwitch(0);
        w->on_inputAndOutputClicked(false);
    }) << false;
    QTest::newRow("channel 1's pass") << Steps([](DR43_MainWindow* w) {
        w->channelTop(1)->curveConfig()->passSwitch()->click();
    }) << false;
    QTest::newRow("channel 1's pass with 3 and 5 linked") << Steps([](DR43_MainWindow* w) {
        // The general record is loaded first so that the link set exists before the pass switch is
        // clicked.
        w->on_updateUi(MainWindowTest::report(RegisterId::ModuleBlock, 0, generalBlock()));
        w->channelArea(3)->ensureEditors();
        PushButtonSwitch* pass = w->channelTop(1)->curveConfig()->passSwitch();
        pass->click();
        // The strip copies it to 3, then to 5 (whose editors it builds), a pause apart.
        QTRY_VERIFY_WITH_TIMEOUT(w->isChannelAreaBuilt(5) && w->channelTop(5)->editorsBuilt()
                && w->channelTop(5)->curveConfig()->passSwitch()->getValue() == pass->getValue(),
            10000);
        // Channel 3 is checked only after channel 5 has caught up, because the copy to 3 happens
        // before the copy to 5.
        QCOMPARE(w->channelTop(3)->curveConfig()->passSwitch()->getValue(), pass->getValue());
    }) << false;
}

// The sizes are compared first, and then each line on its own, so a failure reports the first line
// that differs instead of two whole lists.
void tst_MainWindowLazyBar::lateBarLooksAsIfBuiltAtStart()
{
    QFETCH(Steps, steps);
    QFETCH(bool, staysUnbuilt);
    const QStringList built = observe(true, steps, staysUnbuilt);
    const QStringList late = observe(false, steps, staysUnbuilt);
    QCOMPARE(late.size(), built.size());
    for (int i = 0; i < built.size(); ++i)
        QCOMPARE(late.at(i), built.at(i));
}

void tst_MainWindowLazyBar::focusWalkBuildsTheBarWhereItStands_data()
{
    QTest::addColumn<bool>("backward");
    QTest::newRow("switched to: its first field") << false;
    QTest::newRow("then backward: its last field") << true;
}

// In both windows, switching to channel 9's group must build the bar. The group then equals the
// bar's focus list exactly, and the focus index lands on its first field, or on its last after
// focusPrevious. The two indexes must match.
void tst_MainWindowLazyBar::focusWalkBuildsTheBarWhereItStands()
{
    QFETCH(bool, backward);
    // The group of an area without editors holds the bar's fields alone.
    QList<int> places;
    for (bool buildFirst : { true, false }) {
        auto w = makeWindow();
        if (buildFirst)
            w->bottomBar();
        w->channelArea(9);
        QCOMPARE(w->isBottomBarBuilt(), buildFirst);
        UIFocusGroups* ui = UIFocusGroups::getInstance();
        ui->switchFocusGroup(9);
        QVERIFY(w->isBottomBarBuilt());
        if (backward)
            ui->focusPrevious();
        const UIFocusGroups::FocusState state = ui->saveFocusState();
        const QList<QWidget*> bar = w->bottomBar()->getFocusWidgets();
        QCOMPARE(state.current, ui->focusGroup(9));
        QCOMPARE(state.current, bar);
        QCOMPARE(state.current.at(state.index), backward ? bar.last() : bar.first());
        places << state.index;
    }
    QCOMPARE(places.at(1), places.at(0));
}

// Only idle-time building is enabled here. After up to 60 s the bar must exist, be hidden, show
// the English title set before it was built, and the window must not have sent anything.
void tst_MainWindowLazyBar::barIsBuiltWhileTheShownWindowIdles()
{
    auto w = makeWindow();
    w->setPagesBuiltWhenIdle(true);
    w->on_languageChanged(LANGUAGE_ENGLISH);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QTRY_VERIFY_WITH_TIMEOUT(w->idlePagesReady(), 60000);
    QVERIFY(w->isBottomBarBuilt());
    QVERIFY(w->bottomBar()->isHidden());
    QCOMPARE(w->bottomBar()->delayDialog()->getTitleLabel()->text().trimmed(), QStringLiteral("Delay"));
    QVERIFY(m_sent.isEmpty());
}

QTEST_MAIN(tst_MainWindowLazyBar)
#include "tst_MainWindowLazyBar.moc"
