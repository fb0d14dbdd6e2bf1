/*
 * Drives a WidgetMainValume_2 through its child controls and checks what a barstest::Recorder
 * captures. User changes on the slider, the edit and the mute switch each produce one write.
 * setVolume, setMuteValue and setMute only update the display. The slider works in hundredths of a
 * decibel, so position 600 pairs with 6.0dB in the edit, and values are kept to the -60 to 6 dB
 * range of volumeAttributes. Each test builds its own widget and attaches the recorder after any
 * setup that should go unrecorded; initTestCase loads the skin first, because the style checks
 * look sheets up by name.
 */
#include "BarsTestSupport.h"

#include "UI/WidgetMainValume_2.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/ValueAttributes.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <limits>

// The master volume: what it sends for the user's changes, what it shows from the
// unit without sending, its limits, the input view, languages and layout.
class tst_WidgetMainValume_2 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction_data();
    void construction();
    void volumeRecord();
    void sliderSendsOneWrite_data();
    void sliderSendsOneWrite();
    void sliderToTheTopSends6();
    void editSendsOneWriteAndMovesTheSlider_data();
    void editSendsOneWriteAndMovesTheSlider();
    void editStepsWithinTheRange();
    void muteClicksSendTheNewState();
    void writesWithoutListenerAreDropped();
    void unitMuteShownWithoutSending();
    void unitVolumeShownWithoutSending_data();
    void unitVolumeShownWithoutSending();
    void usingTheSliderHandsFocusToTheEdit();
    void inputViewDisablesTheVolume();
    void focusWidget();
    void languages();
    void resizeKeepsProportions();
    void render();
};

// construction requires each named sheet to be non-empty, so the skin is loaded once before any
// test runs.
void tst_WidgetMainValume_2::initTestCase()
{
    barstest::loadSkin();
}

// Each row names one child, the geometry it has at the widget's 94 by 240 design size, and the
// skin sheet it must carry; resizeKeepsProportions scales these same geometries.
void tst_WidgetMainValume_2::construction_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("style");
    QTest::newRow("caption") << "caption" << QRect(0, 5, 94, 15) << "WidgetMainValumeLabelText";
    QTest::newRow("link caption") << "link" << QRect(16, 214, 80, 15) << "WidgetMainValumeLabelText";
    QTest::newRow("mute switch") << "mute" << QRect(39, 160, 20, 20) << "WidgetMainValumeMute_OFF";
    QTest::newRow("edit") << "edit" << QRect(22, 183, 48, 22) << "WidgetMainValumeLineEdit";
    QTest::newRow("slider") << "slider" << QRect(12, 25, 70, 128) << "WidgetMainValumeSlider";
}

void tst_WidgetMainValume_2::construction()
{
    QFETCH(QString, what);
    QFETCH(QRect, geometry);
    QFETCH(QString, style);
    WidgetMainValume_2 volume;
    QCOMPARE(volume.size(), QSize(94, 240));
    QWidget* w = nullptr;
    // Any name other than the first four falls through to the slider, so only the slider row
    // reaches the last branch.
    if (what == "caption")
        w = volume.caption();
    else if (what == "link")
        w = volume.linkCaption();
    else if (what == "mute")
        w = volume.muteSwitch();
    else if (what == "edit")
        w = volume.edit();
    else
        w = volume.slider();
    QCOMPARE(w->parentWidget(), &volume);
    QCOMPARE(w->geometry(), geometry);
    // Without this check, a missing sheet would pass the comparisons below, since two empty
    // strings compare equal.
    QVERIFY(!globalStyle(style).isEmpty());
    // A switch holds both looks in one sheet; the look on show is its off look.
    if (auto* sw = qobject_cast<PushButtonSwitch*>(w))
        QCOMPARE(sw->currentStyle(), globalStyle(style));
    else
        QCOMPARE(w->styleSheet(), globalStyle(style));

    // These captions, the initial zero and the switch's id and kind are checked in every row,
    // whichever child the row selects.
    QCOMPARE(volume.caption()->text(), QStringLiteral("总音量"));
    QCOMPARE(volume.caption()->alignment(), Qt::AlignCenter);
    QCOMPARE(volume.linkCaption()->text(), QStringLiteral("输出联调>>"));
    QCOMPARE(volume.slider()->orientation(), Qt::Vertical);
    QCOMPARE(volume.slider()->value(), 0);
    QCOMPARE(volume.edit()->text(), QStringLiteral("0dB")); // zero without decimals
    QCOMPARE(volume.muteSwitch()->getValue(), 0);
    // muteClicksSendTheNewState expects this id and kind on every mute write; they differ from the
    // volume record's 12 and 3.
    QCOMPARE(volume.muteSwitch()->getId(), uint16_t(13));
    QCOMPARE(volume.muteSwitch()->getKind(), uint32_t(2));
}

// Pins every field of the volume record. The 0.1 step and one decimal account for the edit
// stepping from 5.9 to 6.0 and for texts such as 6.0dB, and id 12 with kind 3 appear on every
// volume write below.
void tst_WidgetMainValume_2::volumeRecord()
{
    const ValueAttributes a = WidgetMainValume_2::volumeAttributes();
    QCOMPARE(a.unit, QStringLiteral("dB"));
    QCOMPARE(a.maximum, 6.0f);
    QCOMPARE(a.minimum, -60.0f);
    QCOMPARE(a.defaultValue, 0.0f);
    QCOMPARE(a.step, 0.1f);
    QCOMPARE(a.decimals, 1);
    QCOMPARE(a.offset, 0.0f);
    QCOMPARE(a.factor, 1.0f);
    QVERIFY(a.maxText.isEmpty() && a.minText.isEmpty());
    QCOMPARE(a.id, uint16_t(12));
    QCOMPARE(a.kind, uint32_t(3));
    QCOMPARE(a.restricted, uint8_t(0));
    QCOMPARE(a.hasColour, uint8_t(0));
    QCOMPARE(a.bigWithoutDecimals, uint8_t(0));
}

// Positions are in hundredths of a decibel, so -1250 is -12.5 dB; it is written as the paired four
// bytes and shown with one decimal.
void tst_WidgetMainValume_2::sliderSendsOneWrite_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("top 6.0") << 600 << QByteArray::fromHex("0000C040") << "6.0dB";
    QTest::newRow("bottom -60.0") << -6000 << QByteArray::fromHex("000070C2") << "-60.0dB";
    QTest::newRow("-12.5") << -1250 << QByteArray::fromHex("000048C1") << "-12.5dB";
    QTest::newRow("1.0") << 100 << QByteArray::fromHex("0000803F") << "1.0dB";
}

void tst_WidgetMainValume_2::sliderSendsOneWrite()
{
    QFETCH(int, position);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    WidgetMainValume_2 volume;
    barstest::Recorder rec(&volume);
    volume.slider()->setValue(position); // as a drag does
    // There is exactly one write per change: updating the edit from the slider must not produce a
    // second write.
    QCOMPARE(rec.sent.size(), 1);
    QCOMPARE(rec.sent[0].kind, 3);
    QCOMPARE(rec.sent[0].id, 12);
    QCOMPARE(rec.sent[0].command, 0xB7);
    QCOMPARE(rec.sent[0].bytes, bytes);
    QCOMPARE(volume.edit()->text(), shown);
}

// Reaching the maximum by a slider action writes once. A further single step leaves the value at
// 600, so QAbstractSlider emits no valueChanged and nothing more is sent.
void tst_WidgetMainValume_2::sliderToTheTopSends6()
{
    WidgetMainValume_2 volume;
    barstest::Recorder rec(&volume);
    volume.slider()->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(rec.sent.size(), 1);
    QCOMPARE(rec.sent[0].bytes, QByteArray::fromHex("0000C040"));
    // Past the top there is nothing more to send.
    volume.slider()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(rec.sent.size(), 1);
    QCOMPARE(volume.edit()->text(), QStringLiteral("6.0dB"));
}

// Typed text is clamped to the range and may carry the unit. 10 becomes 6.0 and -99 becomes -60.0,
// and the slider follows at the value times 100, for example 3.5 at 350.
void tst_WidgetMainValume_2::editSendsOneWriteAndMovesTheSlider_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("shown");
    QTest::newRow("-20") << "-20" << QByteArray::fromHex("0000A0C1") << -2000 << "-20.0dB";
    QTest::newRow("above the top: 6") << "10" << QByteArray::fromHex("0000C040") << 600 << "6.0dB";
    QTest::newRow("below the bottom: -60") << "-99" << QByteArray::fromHex("000070C2") << -6000 << "-60.0dB";
    QTest::newRow("with unit 3.5dB") << "3.5dB" << QByteArray::fromHex("00006040") << 350 << "3.5dB";
}

void tst_WidgetMainValume_2::editSendsOneWriteAndMovesTheSlider()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, bytes);
    QFETCH(int, position);
    QFETCH(QString, shown);
    WidgetMainValume_2 volume;
    barstest::Recorder rec(&volume);
    volume.edit()->setText(typed);
    // Return commits the typed text; setText plus the commit must together yield exactly one
    // write.
    QTest::keyClick(volume.edit(), Qt::Key_Return);
    QCOMPARE(rec.sent.size(), 1);
    QCOMPARE(rec.sent[0].kind, 3);
    QCOMPARE(rec.sent[0].id, 12);
    QCOMPARE(rec.sent[0].bytes, bytes);
    QCOMPARE(volume.slider()->value(), position);
    QCOMPARE(volume.edit()->text(), shown);
}

// setVolume(5.9) only shows the value. The first Up steps by 0.1 to 6.0; the second stays at the
// top yet still writes, so two writes are recorded and the last again carries 6.0.
void tst_WidgetMainValume_2::editStepsWithinTheRange()
{
    WidgetMainValume_2 volume;
    barstest::Recorder rec(&volume);
    volume.setVolume(5.9f);
    QCOMPARE(rec.sent.size(), 0);
    QTest::keyClick(volume.edit(), Qt::Key_Up);
    QTest::keyClick(volume.edit(), Qt::Key_Up);
    QCOMPARE(volume.edit()->text(), QStringLiteral("6.0dB"));
    QCOMPARE(volume.slider()->value(), 600);
    QCOMPARE(rec.sent.size(), 2);
    QCOMPARE(rec.sent[1].bytes, QByteArray::fromHex("0000C040"));
}

// Each click toggles the switch and writes the new state, 1 and then 0, with the switch's own kind
// and id. While on, the switch shows the sheet without the _OFF suffix.
void tst_WidgetMainValume_2::muteClicksSendTheNewState()
{
    WidgetMainValume_2 volume;
    barstest::Recorder rec(&volume, 1);
    volume.muteSwitch()->click();
    QCOMPARE(rec.sent.size(), 1);
    QCOMPARE(rec.sent[0].kind, 2);
    QCOMPARE(rec.sent[0].id, 13);
    QCOMPARE(rec.sent[0].command, 0xB7);
    QCOMPARE(rec.sent[0].bytes, QByteArray::fromHex("01"));
    QCOMPARE(volume.muteSwitch()->currentStyle(), globalStyle(QStringLiteral("WidgetMainValumeMute")));
    volume.muteSwitch()->click();
    QCOMPARE(rec.sent.size(), 2);
    QCOMPARE(rec.sent[1].bytes, QByteArray::fromHex("00"));
}

void tst_WidgetMainValume_2::writesWithoutListenerAreDropped()
{
    // Nobody takes the records: they are freed, the controls still follow the user.
    WidgetMainValume_2 volume;
    volume.slider()->setValue(300);
    volume.muteSwitch()->click();
    QCOMPARE(volume.edit()->text(), QStringLiteral("3.0dB"));
    QCOMPARE(volume.muteSwitch()->getValue(), 1);
    // The recorder attached now sees only later writes. The earlier click left the switch on, so
    // the next click writes 0.
    barstest::Recorder rec(&volume, 1);
    volume.muteSwitch()->click();
    QCOMPARE(rec.sent.size(), 1);
    QCOMPARE(rec.sent[0].bytes, QByteArray::fromHex("00"));
}

// setMuteValue reports the unit's state: the switch shows it without a write, and a later click
// toggles from that state, writing 0.
void tst_WidgetMainValume_2::unitMuteShownWithoutSending()
{
    WidgetMainValume_2 volume;
    barstest::Recorder rec(&volume, 1);
    volume.setMuteValue(1);
    QCOMPARE(volume.muteSwitch()->getValue(), 1);
    QCOMPARE(rec.sent.size(), 0);
    volume.muteSwitch()->click();
    QCOMPARE(rec.sent.size(), 1);
    QCOMPARE(rec.sent[0].bytes, QByteArray::fromHex("00"));
    // The dispatch's name for the same display.
    volume.setMute(1);
    QCOMPARE(volume.muteSwitch()->getValue(), 1);
    volume.setMute(7); // neither on nor off: nothing changes
    QCOMPARE(volume.muteSwitch()->getValue(), 1);
    // The click above remains the only write in this test.
    QCOMPARE(rec.sent.size(), 1);
}

// A unit report inside the range moves both the slider and the edit. Outside it, only the edit is
// clamped and the slider keeps position 0. NaN and infinity are ignored, leaving 0dB. The first
// row repeats the value already shown, and the edit keeps its 0dB text.
void tst_WidgetMainValume_2::unitVolumeShownWithoutSending_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the value shown already") << 0.0f << 0 << "0dB";
    QTest::newRow("-30.5") << -30.5f << -3050 << "-30.5dB";
    QTest::newRow("top 6") << 6.0f << 600 << "6.0dB";
    QTest::newRow("bottom -60") << -60.0f << -6000 << "-60.0dB";
    QTest::newRow("above: slider stays, edit at the top") << 10.0f << 0 << "6.0dB";
    QTest::newRow("below: slider stays, edit at the bottom") << -75.0f << 0 << "-60.0dB";
    QTest::newRow("no number: nothing shown") << std::numeric_limits<float>::quiet_NaN() << 0 << "0dB";
    QTest::newRow("infinite: nothing shown") << std::numeric_limits<float>::infinity() << 0 << "0dB";
}

void tst_WidgetMainValume_2::unitVolumeShownWithoutSending()
{
    QFETCH(float, value);
    QFETCH(int, position);
    QFETCH(QString, shown);
    WidgetMainValume_2 volume;
    barstest::Recorder rec(&volume);
    volume.setVolume(value);
    QCOMPARE(volume.slider()->value(), position);
    QCOMPARE(volume.edit()->text(), shown);
    QCOMPARE(rec.sent.size(), 0);
    // The same report again changes nothing either.
    volume.setVolume(value);
    QCOMPARE(volume.slider()->value(), position);
    QCOMPARE(rec.sent.size(), 0);
}

// Focus can only move inside an active window, so the widget is shown and activated before the
// press.
void tst_WidgetMainValume_2::usingTheSliderHandsFocusToTheEdit()
{
    WidgetMainValume_2 volume;
    volume.show();
    QApplication::setActiveWindow(&volume);
    QVERIFY(QTest::qWaitForWindowActive(&volume));
    barstest::Recorder rec(&volume);
    // Pressing the slider moves focus to the edit and raises the edit's m_skipNextParse flag.
    emit volume.slider()->sliderPressed();
    QVERIFY(volume.edit()->hasFocus());
    QVERIFY(volume.edit()->m_skipNextParse);
    // While the edit has the focus the slider shows its active look.
    QCOMPARE(volume.slider()->styleSheet(), globalStyle(QStringLiteral("WidgetMainValumeSlider_ON")));
    volume.slider()->setValue(-500);
    QCOMPARE(rec.sent.size(), 1);
    // The focus loss after the drag does not read the edit back: no second write.
    volume.edit()->clearFocus();
    QCOMPARE(rec.sent.size(), 1);
    // The focus loss clears the flag, and the slider returns to its normal sheet.
    QVERIFY(!volume.edit()->m_skipNextParse);
    QCOMPARE(volume.slider()->styleSheet(), globalStyle(QStringLiteral("WidgetMainValumeSlider")));
}

// Switching to the input view disables every control except the link caption.
void tst_WidgetMainValume_2::inputViewDisablesTheVolume()
{
    WidgetMainValume_2 volume;
    volume.setVolume(-10.0f);
    volume.setMuteValue(1);
    volume.setInputAndOutput(true);
    QVERIFY(!volume.caption()->isEnabled());
    QVERIFY(!volume.slider()->isEnabled());
    QVERIFY(!volume.edit()->isEnabled());
    QVERIFY(!volume.muteSwitch()->isEnabled());
    QVERIFY(volume.linkCaption()->isEnabled());
    barstest::Recorder rec(&volume);
    volume.muteSwitch()->click(); // a disabled button does not click
    QCOMPARE(rec.sent.size(), 0);
    // Leaving the input view re-enables the controls and keeps the values set earlier: -10.0 dB
    // still sits at slider position -1000, and the switch is still on.
    volume.setInputAndOutput(false);
    QVERIFY(volume.caption()->isEnabled());
    QVERIFY(volume.slider()->isEnabled());
    QVERIFY(volume.edit()->isEnabled());
    QVERIFY(volume.muteSwitch()->isEnabled());
    QCOMPARE(volume.edit()->text(), QStringLiteral("-10.0dB"));
    QCOMPARE(volume.slider()->value(), -1000);
    QCOMPARE(volume.muteSwitch()->getValue(), 1);
}

// appendFocusWidget adds the edit after the entries already in the list rather than replacing
// them.
void tst_WidgetMainValume_2::focusWidget()
{
    WidgetMainValume_2 volume;
    QWidget other;
    QList<QWidget*> list { &other };
    volume.appendFocusWidget(list);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0), &other);
    QCOMPARE(list.at(1), static_cast<QWidget*>(volume.edit()));
}

// The English translator object exists only inside this block; after it, setting Chinese must
// bring back the original captions.
void tst_WidgetMainValume_2::languages()
{
    WidgetMainValume_2 volume;
    {
        barstest::English english;
        QVERIFY(english.loaded());
        volume.setLanguage(LANGUAGE_ENGLISH);
        QCOMPARE(volume.caption()->text(), QStringLiteral("Main"));
        QCOMPARE(volume.linkCaption()->text(), QStringLiteral("Link>>"));
    }
    volume.setLanguage(LANGUAGE_CHINESE);
    QCOMPARE(volume.caption()->text(), QStringLiteral("总音量"));
    QCOMPARE(volume.linkCaption()->text(), QStringLiteral("输出联调>>"));
}

// After initChildRatios, a resize scales each child by the same factors as the widget. Doubling to
// 188 by 480 takes the slider from 12,25,70,128 to 24,50,140,256.
void tst_WidgetMainValume_2::resizeKeepsProportions()
{
    WidgetMainValume_2 volume;
    volume.show();
    volume.initChildRatios();
    volume.resize(188, 480);
    QCOMPARE(volume.slider()->geometry(), QRect(24, 50, 140, 256));
    QCOMPARE(volume.edit()->geometry(), QRect(44, 366, 96, 44));
    QCOMPARE(volume.muteSwitch()->geometry(), QRect(78, 320, 40, 40));
    // Returning to the design size restores the design geometry exactly, with no rounding drift.
    volume.resize(94, 240);
    QCOMPARE(volume.linkCaption()->geometry(), QRect(16, 214, 80, 15));
}

// Renders the widget on a dark background with -12.0dB shown and saves the image; only its 94 by
// 240 size is checked.
void tst_WidgetMainValume_2::render()
{
    WidgetMainValume_2 volume;
    volume.setStyleSheet(QStringLiteral("WidgetMainValume_2{background-color:#1A212B;}"));
    volume.setVolume(-12.0f);
    const QPixmap pixmap = volume.grab();
    QCOMPARE(pixmap.size(), QSize(94, 240));
    barstest::saveRender(pixmap, QStringLiteral("main_volume.png"));
}

QTEST_MAIN(tst_WidgetMainValume_2)
#include "tst_WidgetMainValume_2.moc"
