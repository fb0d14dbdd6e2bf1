/*
 * Checks the noise-gate dialog built from an initial state number. Each test reads the dialog's
 * switch, hint label, failure label and title through accessors, and watches evt_noiseEnable with
 * a QSignalSpy. The shared resource loading runs once before any test. The English test installs a
 * translator before it constructs its dialog and removes it at the end, so the other tests see the
 * Chinese texts.
 */
#include "TitleBarTestEnv.h"

#include "UI/DialogNoise.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QTranslator>

using namespace TitleBarTest;

// The noise-mute dialog: its switch, hint and report.
class TestDialogNoise : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void opensAs_data();
    void opensAs();
    void twoClicksReportBoth();
    void closeButtonEmitsNothing();
    void englishTexts();
};

void TestDialogNoise::initTestCase()
{
    loadResources();
}

void TestDialogNoise::opensAs_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hint");
    QTest::newRow("state 3: on with the hint") << 3 << 3 << "开  " << true;
    // States 1 and 3 both open switched on with value 3, and state 0 opens off. The two spaces in
    // the switch text sit on opposite sides for on and off.
    QTest::newRow("state 1: on") << 1 << 3 << "开  " << true;
    QTest::newRow("state 0: off without the hint") << 0 << 0 << "  关" << false;
}

void TestDialogNoise::opensAs()
{
    QFETCH(int, state);
    QFETCH(int, value);
    QFETCH(QString, text);
    QFETCH(bool, hint);
    DialogNoise d(state);
    QCOMPARE(d.size(), QSize(312, 140));
    QCOMPARE(d.getTitleLabel()->text(), QString(" 噪声门阈值"));
    QCOMPARE(d.noiseSwitch()->getValue(), value);
    QCOMPARE(d.noiseSwitch()->text(), text);
    QCOMPARE(d.noiseSwitch()->geometry(), QRect(92, 55, 44, 17));
    // The dialog is never shown here, so isVisible would be false for every child; isHidden reads
    // the widget's own flag instead.
    QCOMPARE(!d.hintLabel()->isHidden(), hint);
    // The failure label starts hidden in every state, but its text is already set.
    QVERIFY(d.failureLabel()->isHidden());
    QCOMPARE(d.failureLabel()->text(), QString("噪声检测失败"));
}

void TestDialogNoise::twoClicksReportBoth()
{
    DialogNoise d(0);
    QSignalSpy enable(&d, &DialogNoise::evt_noiseEnable);
    // Starting from off, the first click reports 3 rather than 1 and shows the hint; the second
    // click reports 0 and hides it.
    d.noiseSwitch()->click();
    QVERIFY(!d.hintLabel()->isHidden());
    d.noiseSwitch()->click();
    QVERIFY(d.hintLabel()->isHidden());
    QCOMPARE(enable.count(), 2);
    QCOMPARE(enable.at(0).at(0).toInt(), 3);
    QCOMPARE(enable.at(1).at(0).toInt(), 0);
}

void TestDialogNoise::closeButtonEmitsNothing()
{
    DialogNoise d(3);
    QSignalSpy enable(&d, &DialogNoise::evt_noiseEnable);
    QSignalSpy autoDetect(&d, &DialogNoise::evt_noiseAuto);
    d.show();
    // The title bar's close button hides the dialog without reporting the switch, even though it
    // is on.
    d.getCloseButton()->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(enable.count(), 0);
    QCOMPARE(autoDetect.count(), 0);
}

void TestDialogNoise::englishTexts()
{
    QTranslator english;
    QVERIFY(english.load(":/res/tr/english.qm"));
    // The translator must be installed before construction, because the texts checked below are
    // read straight after it.
    QCoreApplication::installTranslator(&english);
    DialogNoise d(3);
    QCOMPARE(d.getTitleLabel()->text(), QString(" Noise gate threshold"));
    QCOMPARE(d.noiseSwitch()->text(), QString("ON  "));
    QCOMPARE(d.hintLabel()->text(), QString("Keep the volume to minimum"));
    QCOMPARE(d.failureLabel()->text(), QString("Noise detection failed"));
    bool captionFound = false;
    // The "Noise Gate:" caption has no accessor, so it is searched for among the child Labels.
    for (Label* l : d.findChildren<Label*>())
        captionFound = captionFound || l->text() == "Noise Gate:";
    QVERIFY(captionFound);
    // Switching from on to off sets the translated off text, with its padding on the other side.
    d.noiseSwitch()->click();
    QCOMPARE(d.noiseSwitch()->text(), QString("  OFF"));
    QCoreApplication::removeTranslator(&english);
}

QTEST_MAIN(TestDialogNoise)
#include "tst_DialogNoise.moc"
