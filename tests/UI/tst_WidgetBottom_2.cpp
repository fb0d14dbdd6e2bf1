/*
 * Drives a WidgetBottom_2 through Qt Test. Each case builds its own stack QWidget as the window
 * and creates the bar with new under it, so the window's destruction at the end of the case also
 * takes the bar and its delay dialog. Where writes matter, a barstest::Recorder attached to the
 * bar collects each one it passes on, as kind, id and bytes, and counts system events apart. Cases
 * that show the dialog hide it again before returning.
 */
#include "BarsTestSupport.h"

#include "UI/Kit/Dialog.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetMainValume_2.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"

#include "UI/WidgetCar.h"
#include "UI/WidgetChannel.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>

// The bottom bar: its parts and their places, the relay of the master volume's
// writes, the delay dialog (place, modality, reuse, title in both languages), the
// input view, enabling, focus list and layout.
class tst_WidgetBottom_2 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction();
    void relaysTheMasterVolumesWrites();
    void dialogPosition_data();
    void dialogPosition();
    void openingTheDelayDialog();
    void dialogBlocksTheWindowUntilClosed();
    void everyDelayButtonOpensTheSameDialog();
    void dialogTitleFollowsTheLanguage();
    void inputViewReachesTheMasterVolume();
    void controlsEnabled();
    void focusWidgets();
    void resizeKeepsProportions();
    void render();
    void channelFieldsRoundTrip_data();
    void channelFieldsRoundTrip();
};

void tst_WidgetBottom_2::initTestCase()
{
    barstest::loadSkin();
}

void tst_WidgetBottom_2::construction()
{
    QWidget window;
    window.resize(1200, 730);
    auto* bar = new WidgetBottom_2(&window);
    // With the window at 1200×730 the bar comes out as wide as the window and 240 high.
    QCOMPARE(bar->size(), QSize(1200, 240));
    QVERIFY(bar->mainVolume());
    QCOMPARE(bar->mainVolume()->parentWidget(), bar);
    QCOMPARE(bar->mainVolume()->geometry(), QRect(0, 0, 94, 240));

    Dialog* dialog = bar->delayDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), &window); // the bar's parent, not the bar
    // Parented to the window yet a window of its own, so its position is in screen coordinates, as
    // dialogPosition computes it.
    QVERIFY(dialog->isWindow());
    QCOMPARE(dialog->size(), QSize(590, 400));
    QVERIFY(dialog->getTitleLabel());
    // Before any setLanguage call the title is the Chinese text, with three leading spaces kept in
    // the label.
    QCOMPARE(dialog->getTitleLabel()->text(), QStringLiteral("   延时调节"));
    QVERIFY(!dialog->isVisible());

    QCOMPARE(bar->channelStrip()->parentWidget(), bar);
    // The strip starts at x 93, so it shares the master volume's last column, 93.
    QCOMPARE(bar->channelStrip()->pos(), QPoint(93, 0));
    QCOMPARE(bar->carPage()->parentWidget(), dialog);
    // The seat page lives inside the dialog, 37 pixels down from its top and as wide as the
    // dialog, 590.
    QCOMPARE(bar->carPage()->geometry(), QRect(0, 37, 590, 370));
}

void tst_WidgetBottom_2::relaysTheMasterVolumesWrites()
{
    QWidget window;
    auto* bar = new WidgetBottom_2(&window);
    barstest::Recorder rec(bar);
    // A slider move counts as a user write and goes out as kind 3 on id 12 with four bytes.
    bar->mainVolume()->slider()->setValue(-2550);
    // The mute click is the second write, kind 2 on id 13, whose first byte is 1 after one click.
    bar->mainVolume()->muteSwitch()->click();
    bar->mainVolume()->setVolume(-3.0f); // shown, not sent
    QCOMPARE(rec.sent.size(), 2);
    QCOMPARE(rec.sent[0].kind, 3);
    QCOMPARE(rec.sent[0].id, 12);
    QCOMPARE(rec.sent[0].bytes, QByteArray::fromHex("0000CCC1"));
    QCOMPARE(rec.sent[1].kind, 2);
    QCOMPARE(rec.sent[1].id, 13);
    QCOMPARE(rec.sent[1].bytes.left(1), QByteArray::fromHex("01"));
    // A system event from the master volume is passed on too; the recorder counts it apart from
    // the writes.
    emit bar->mainVolume()->evt_systemFunc(new SystemData, false);
    QCOMPARE(rec.systemCount, 1);
}

void tst_WidgetBottom_2::dialogPosition_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QPoint>("topLeft");
    // The rows fit topLeft = (x + width/2 − 200, y + height/2 − 150) with integer halves: here 100
    // + 600 − 200 = 500 and 50 + 365 − 150 = 265.
    QTest::newRow("window at (100,50) 1200x730") << QRect(100, 50, 1200, 730) << QPoint(500, 265);
    // 1201/2 and 731/2 drop their halves: 600 − 200 = 400 and 365 − 150 = 215.
    QTest::newRow("odd sizes round down") << QRect(0, 0, 1201, 731) << QPoint(400, 215);
    // −301 + 499 − 200 = −2 and −11 + 166 − 150 = 5; the result may be negative.
    QTest::newRow("negative position") << QRect(-301, -11, 999, 333) << QPoint(-2, 5);
    QTest::newRow("maximised 1920x1080") << QRect(0, 0, 1920, 1080) << QPoint(760, 390);
}

void tst_WidgetBottom_2::dialogPosition()
{
    QFETCH(QRect, window);
    QFETCH(QPoint, topLeft);
    QCOMPARE(WidgetBottom_2::delayDialogPosition(window), topLeft);
}

void tst_WidgetBottom_2::openingTheDelayDialog()
{
    QWidget window;
    window.setGeometry(100, 50, 1200, 730);
    auto* bar = new WidgetBottom_2(&window);
    bar->on_click(3);
    Dialog* dialog = bar->delayDialog();
    QVERIFY(dialog->isVisible());
    // The place from the first dialogPosition row, with the dialog's fixed 590×400 size.
    QCOMPARE(dialog->geometry(), QRect(500, 265, 590, 400));
    // Shown modal; the next case shows that the window takes no clicks while it is open.
    QVERIFY(dialog->testAttribute(Qt::WA_ShowModal));
    QVERIFY(dialog->windowModality() != Qt::NonModal);
    dialog->hide();
}

void tst_WidgetBottom_2::dialogBlocksTheWindowUntilClosed()
{
    QWidget window;
    window.setGeometry(100, 50, 1200, 730);
    auto* bar = new WidgetBottom_2(&window);
    // The window must be shown and exposed for real mouse events to reach it and for
    // activeModalWidget to report the dialog.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bar->on_click(1);
    Dialog* dialog = bar->delayDialog();
    // Modality takes effect through the event loop, so the check polls for up to 10 s.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeModalWidget(), static_cast<QWidget*>(dialog), 10000);
    // The window's controls take no input while the dialog is open.
    barstest::Recorder rec(bar);
    // A point 10 pixels into the mute switch, mapped into window coordinates because the click is
    // sent to the window's handle.
    const QPoint mute = bar->mainVolume()->muteSwitch()->mapTo(&window, QPoint(10, 10));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, mute);
    QCOMPARE(rec.sent.size(), 0);
    // The dialog's close button hides it and gives the window its input back.
    dialog->getCloseButton()->click();
    QVERIFY(!dialog->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeModalWidget(), static_cast<QWidget*>(nullptr), 10000);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, mute);
    QCOMPARE(rec.sent.size(), 1);
}

void tst_WidgetBottom_2::everyDelayButtonOpensTheSameDialog()
{
    QWidget window;
    window.setGeometry(100, 50, 1200, 730);
    auto* bar = new WidgetBottom_2(&window);
    Dialog* dialog = bar->delayDialog();
    // A child label added by the test: it keeps its text only if each opening reuses the same
    // dialog and leaves its children alone.
    auto* marker = new Label(dialog);
    marker->setText(QStringLiteral("left as it was"));
    // Channels 1, 9 and 17, first, middle and last of the 17, each open the one dialog at the same
    // place.
    for (int channel : { 1, 9, 17 }) {
        bar->on_click(channel);
        QCOMPARE(bar->delayDialog(), dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->geometry(), QRect(500, 265, 590, 400));
        QCOMPARE(marker->text(), QStringLiteral("left as it was"));
        dialog->hide();
    }
    // The window moved: the next opening follows it.
    window.setGeometry(0, 0, 1201, 731);
    // The place is computed at each opening from the window's current geometry: 1201×731 at the
    // origin gives (400,215), as in the second dialogPosition row.
    bar->on_click(2);
    QCOMPARE(dialog->pos(), QPoint(400, 215));
    dialog->hide();
}

void tst_WidgetBottom_2::dialogTitleFollowsTheLanguage()
{
    QWidget window;
    auto* bar = new WidgetBottom_2(&window);
    Label* title = bar->delayDialog()->getTitleLabel();
    {
        // Fixed texts: the translation file does not change them.
        barstest::English english;
        bar->setLanguage(LANGUAGE_ENGLISH);
        QCOMPARE(title->text(), QStringLiteral("   Delay"));
        bar->setLanguage(LANGUAGE_CHINESE);
        QCOMPARE(title->text(), QStringLiteral("   延时调节"));
    }
    bar->setLanguage(LANGUAGE_ENGLISH);
    QCOMPARE(title->text(), QStringLiteral("   Delay"));
    bar->setLanguage(static_cast<LANGUAGE_NUM>(5)); // any non-zero value is Chinese
    QCOMPARE(title->text(), QStringLiteral("   延时调节"));
}

void tst_WidgetBottom_2::inputViewReachesTheMasterVolume()
{
    QWidget window;
    auto* bar = new WidgetBottom_2(&window);
    // true selects the input view; the bar passes it on, and all three of the master volume's
    // controls are disabled.
    bar->setInputAndOutput(true);
    QVERIFY(!bar->mainVolume()->slider()->isEnabled());
    QVERIFY(!bar->mainVolume()->edit()->isEnabled());
    QVERIFY(!bar->mainVolume()->muteSwitch()->isEnabled());
    bar->setInputAndOutput(false);
    QVERIFY(bar->mainVolume()->slider()->isEnabled());
    QVERIFY(bar->mainVolume()->edit()->isEnabled());
    QVERIFY(bar->mainVolume()->muteSwitch()->isEnabled());
}

void tst_WidgetBottom_2::controlsEnabled()
{
    QWidget window;
    auto* bar = new WidgetBottom_2(&window);
    barstest::Recorder rec(bar);
    bar->setControlsEnabled(false);
    QVERIFY(!bar->mainVolume()->isEnabled());
    QVERIFY(!bar->mainVolume()->edit()->isEnabled());
    QVERIFY(!bar->channelStrip()->isEnabled());
    QVERIFY(!bar->carPage()->isEnabled());
    bar->mainVolume()->muteSwitch()->click();
    QCOMPARE(rec.sent.size(), 0);
    bar->setControlsEnabled(true);
    QVERIFY(bar->mainVolume()->isEnabled());
    QVERIFY(bar->mainVolume()->edit()->isEnabled());
    bar->mainVolume()->muteSwitch()->click();
    QCOMPARE(rec.sent.size(), 1);
}

void tst_WidgetBottom_2::focusWidgets()
{
    QWidget window;
    auto* bar = new WidgetBottom_2(&window);
    const QList<QWidget*> widgets = bar->getFocusWidgets();
    QVERIFY(!widgets.isEmpty());
    QCOMPARE(widgets.first(), static_cast<QWidget*>(bar->mainVolume()->edit()));
    // With the channel strip and the seat page: 1 + 17 gain edits + 17 delay edits.
    QCOMPARE(widgets.size(), 35);
}

void tst_WidgetBottom_2::resizeKeepsProportions()
{
    QWidget window;
    window.resize(1200, 730);
    auto* bar = new WidgetBottom_2(&window);
    window.show();
    // Ratios are taken from the laid-out children after show; the resize below scales the children
    // by them.
    bar->initChildRatios();
    // Doubling both sides doubles the master volume, 94×240 to 188×480, and the strip's x, 93 to
    // 186.
    bar->resize(2400, 480);
    QCOMPARE(bar->mainVolume()->geometry(), QRect(0, 0, 188, 480));
    QCOMPARE(bar->mainVolume()->slider()->geometry(), QRect(24, 50, 140, 256));
    QCOMPARE(bar->channelStrip()->pos(), QPoint(186, 0));
    // The dialog is a window of its own and keeps its size.
    QCOMPARE(bar->delayDialog()->size(), QSize(590, 400));
    bar->resize(1200, 240);
    QCOMPARE(bar->mainVolume()->geometry(), QRect(0, 0, 94, 240));
}

void tst_WidgetBottom_2::render()
{
    QWidget window;
    // The rule matches the object name "window", set on the next line, which gives the grab a dark
    // background.
    window.setStyleSheet(QStringLiteral("QWidget#window{background-color:#1A212B;}"));
    window.setObjectName(QStringLiteral("window"));
    window.resize(1200, 730);
    auto* bar = new WidgetBottom_2(&window);
    bar->mainVolume()->setVolume(-6.5f);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPixmap pixmap = bar->grab();
    QCOMPARE(pixmap.size(), QSize(1200, 240));
    barstest::saveRender(pixmap, QStringLiteral("bottom_bar.png"));
    bar->on_click(1);
    barstest::saveRender(bar->delayDialog()->grab(), QStringLiteral("delay_dialog.png"));
    bar->delayDialog()->hide();
}

void tst_WidgetBottom_2::channelFieldsRoundTrip_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("mute");
    QTest::addColumn<int>("phase");
    QTest::addColumn<float>("gain");
    QTest::addColumn<int>("freqType");
    QTest::newRow("first, all off") << 1 << 0 << 0 << 0.0f << 1;
    QTest::newRow("second, muted, inverted") << 2 << 1 << 1 << -6.5f << 4;
    QTest::newRow("eighth") << 8 << 1 << 0 << -12.0f << 2;
}

// The bar shows a channel record's strip fields and fills them back in, leaving the
// record's other bytes as they were.
void tst_WidgetBottom_2::channelFieldsRoundTrip()
{
    QFETCH(int, channel);
    QFETCH(int, mute);
    QFETCH(int, phase);
    QFETCH(float, gain);
    QFETCH(int, freqType);
    QWidget window;
    auto* bar = new WidgetBottom_2(&window);
    QByteArray in(210, '\0');
    in[0] = char(mute);
    in[1] = char(phase);
    // The gain float goes into bytes 2 to 5 in host byte order.
    std::memcpy(in.data() + 2, &gain, 4);
    in[23] = char(freqType);
    bar->applyChannel(channel, reinterpret_cast<const uint8_t*>(in.constData()));
    QCOMPARE(bar->channelStrip()->getMute(channel), mute);
    QCOMPARE(bar->channelStrip()->getPhase(channel), phase);
    QCOMPARE(bar->channelStrip()->getGain(channel), gain);
    QCOMPARE(bar->channelStrip()->getFreqType(channel), freqType);

    // Pre-filled with 0xA5 so that any byte readChannel leaves alone still reads 0xA5 afterwards.
    QByteArray out(210, '\xA5');
    bar->readChannel(channel, reinterpret_cast<uint8_t*>(out.data()));
    QCOMPARE(uint8_t(out.at(0)), uint8_t(mute));
    QCOMPARE(uint8_t(out.at(1)), uint8_t(phase));
    float back = 1.0f;
    std::memcpy(&back, out.constData() + 2, 4);
    QCOMPARE(back, gain);
    float delay = 1.0f;
    // Bytes 6 to 9 carry the seat page's delay for the channel, nothing taken from the input
    // record.
    std::memcpy(&delay, out.constData() + 6, 4);
    QCOMPARE(delay, bar->carPage()->getDelay(channel));
    QCOMPARE(uint8_t(out.at(23)), uint8_t(freqType));
    // Sampled bytes after and between the fields must keep 0xA5: 10 follows the delay, 22 and 24
    // border freqType, 209 is the last.
    for (int at : { 10, 22, 24, 100, 209 })
        QCOMPARE(uint8_t(out.at(at)), uint8_t(0xA5));
}

QTEST_MAIN(tst_WidgetBottom_2)
#include "tst_WidgetBottom_2.moc"
