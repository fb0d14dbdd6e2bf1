/*
 * Exercises the accessory dialog, whose ten rows (indices 0 to 9) each pair a slider with a
 * DoubleSpinBox, and whose echo and reverb switches enable or disable groups of those rows. Every
 * write the dialog makes arrives through dataChanged as a RequestData pointer, which the Writes
 * helper collects. The global g_sgcLabelText feeds the version label when a dialog is built. The
 * global g_sgcFocusRing holds the spin boxes that Left and Right move between, and only while a
 * dialog exists. Each new dialog starts from built-in values, not from the last one's.
 */
#include "TitleBarTestEnv.h"

#include "UI/DialogSGC.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButtonConnect.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QLabel>
#include <QSlider>

using namespace TitleBarTest;

// The accessory dialog: rows, switches, the writes they send and the focus ring.
class TestDialogSGC : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction();
    void switchesShowOnAndOffApart();
    void rows_data();
    void rows();
    void setUpSendsNothing();
    void echoVolumeSliderSendsFloat();
    void everyOneDecimalValueKeepsItsStep();
    void upKeyInDelaySendsInt16();
    void sameValueSendsNothing();
    void byteRow();
    void echoSwitchOffAndOn();
    void reverbSwitchCoversHiddenRows();
    void focusRing_data();
    void focusRing();
    void reopenedStartsFromBuiltIns();
    void ringEmptiedWithTheDialog();

private:
    // Records every RequestData the dialog emits, in order, so a test can count the writes and
    // inspect their id, kind and payload.
    struct Writes
    {
        // Each emitted pointer is adopted by a unique_ptr, so the requests are deleted along with
        // the Writes.
        std::vector<std::unique_ptr<RequestData>> data;
        void attach(DialogSGC& d, QObject* context)
        {
            // The test object is the connection's context, so the slot runs on the test's thread;
            // connecting only after construction leaves out anything the constructor sends.
            QObject::connect(&d, &DialogSGC::dataChanged, context, [this](RequestData* r) { data.emplace_back(r); });
        }
    };
};

void TestDialogSGC::initTestCase()
{
    loadResources();
}

void TestDialogSGC::switchesShowOnAndOffApart()
{
    DialogSGC d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Both switches start on (value 1). Grabbing needs the exposed window waited for above.
    for (PushButtonSwitch* s : { d.echoSwitch(), d.reverbSwitch() }) {
        QCOMPARE(s->getValue(), 1);
        const QImage on = s->grab().toImage();
        s->click();
        QCOMPARE(s->getValue(), 0);
        const QImage off = s->grab().toImage();
        QVERIFY(on != off);
        s->click();
        // The off image must differ from the on image, and switching back must reproduce the on
        // image pixel for pixel.
        QCOMPARE(s->grab().toImage(), on);
    }
}

void TestDialogSGC::construction()
{
    // The version label takes this global at construction, so it is set first and cleared at the
    // end so later dialogs show no version.
    g_sgcLabelText = "SGC 1.2";
    DialogSGC d;
    QCOMPARE(d.size(), QSize(970, 360));
    QCOMPARE(d.getTitleLabel()->text(), QString("   唱盒"));
    QCOMPARE(d.versionLabel()->text(), QString("SGC 1.2"));
    QCOMPARE(d.versionLabel()->geometry(), QRect(770, 217, 182, 17));
    // Clear of the captions before them ("Reverb:" is wider than "混响:").
    QCOMPARE(d.echoSwitch()->geometry(), QRect(80, 60, 55, 38));
    QCOMPARE(d.reverbSwitch()->geometry(), QRect(340, 60, 55, 38));
    QCOMPARE(d.echoSwitch()->getValue(), 1);
    QCOMPARE(d.reverbSwitch()->getValue(), 1);
    // Rows 4 and 5 (dry and wet) are built but hidden, and every other row is shown.
    QVERIFY(d.row(4)->isHidden());
    QVERIFY(d.row(5)->isHidden());
    for (int i : { 0, 1, 2, 3, 6, 7, 8, 9 })
        QVERIFY(!d.row(i)->isHidden());
    // Indices past 9 give nullptr rather than a row.
    QCOMPARE(d.row(10), nullptr);
    g_sgcLabelText.clear();
}

void TestDialogSGC::rows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("sliderMin");
    QTest::addColumn<int>("sliderMax");
    QTest::addColumn<int>("slider");
    QTest::addColumn<double>("spinMin");
    QTest::addColumn<double>("spinMax");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("caption");
    // The dB rows keep their sliders in tenths: slider -600..0 pairs with spin -60.0..0.0 at one
    // decimal. The other rows share one range between slider and spin, with no decimals.
    QTest::newRow("echo volume") << 0 << QPoint(20, 120) << 743 << "dB" << -600 << 0 << 0 << -60.0 << 0.0 << 1
                                 << "回声音量";
    QTest::newRow("echo delay") << 1 << QPoint(20, 200) << 744 << "ms" << 0 << 240 << 0 << 0.0 << 240.0 << 0
                                << "回声延时";
    QTest::newRow("repeat ratio") << 2 << QPoint(20, 280) << 745 << "%" << 0 << 100 << 30 << 0.0 << 100.0 << 0
                                  << "重复比率";
    QTest::newRow("reverb volume") << 3 << QPoint(510, 120) << 747 << "dB" << -600 << 0 << 0 << -60.0 << 0.0 << 1
                                   << "混响音量";
    // Ids run 743 to 753, skipping 746, which the reverb switch uses; rows sit in columns at x 20,
    // 280, 510 and 770.
    QTest::newRow("dry") << 4 << QPoint(510, 200) << 748 << "%" << 0 << 200 << 0 << 0.0 << 200.0 << 0 << "干度比例";
    QTest::newRow("wet") << 5 << QPoint(510, 280) << 749 << "%" << 0 << 300 << 0 << 0.0 << 300.0 << 0 << "湿度比例";
    QTest::newRow("reverb time") << 6 << QPoint(280, 120) << 750 << "" << 0 << 3 << 0 << 0.0 << 3.0 << 0 << "混响时间";
    QTest::newRow("brightness") << 7 << QPoint(280, 200) << 751 << "" << 0 << 2 << 0 << 0.0 << 2.0 << 0 << "混响明亮度";
    QTest::newRow("bass") << 8 << QPoint(280, 280) << 752 << "" << 0 << 2 << 0 << 0.0 << 2.0 << 0 << "低音混响度";
    QTest::newRow("direct") << 9 << QPoint(770, 120) << 753 << "dB" << -600 << 0 << 0 << -60.0 << 0.0 << 1
                            << "直达声音量";
}

void TestDialogSGC::rows()
{
    QFETCH(int, row);
    QFETCH(QPoint, pos);
    QFETCH(int, id);
    QFETCH(QString, suffix);
    QFETCH(int, sliderMin);
    QFETCH(int, sliderMax);
    QFETCH(int, slider);
    QFETCH(double, spinMin);
    QFETCH(double, spinMax);
    QFETCH(int, decimals);
    QFETCH(QString, caption);
    DialogSGC d;
    WidgetSGC* r = d.row(row);
    QCOMPARE(r->pos(), pos);
    QCOMPARE(r->size(), QSize(182, 50));
    QCOMPARE(r->id(), id);
    QCOMPARE(r->spinBox()->suffix(), suffix);
    QCOMPARE(r->slider()->minimum(), sliderMin);
    QCOMPARE(r->slider()->maximum(), sliderMax);
    QCOMPARE(r->slider()->value(), slider);
    QCOMPARE(r->spinBox()->minimum(), spinMin);
    QCOMPARE(r->spinBox()->maximum(), spinMax);
    QCOMPARE(r->spinBox()->decimals(), decimals);
    QCOMPARE(r->label()->text(), caption);
    // Each spin box carries its row index in m_index, and none shows step buttons.
    QCOMPARE(r->spinBox()->m_index, row);
    QCOMPARE(r->spinBox()->buttonSymbols(), QAbstractSpinBox::NoButtons);
}

void TestDialogSGC::setUpSendsNothing()
{
    DialogSGC d;
    Writes w;
    w.attach(d, this);
    // Repeat ratio starts at 30, and reading it sends no write.
    QCOMPARE(d.row(2)->spinBox()->value(), 30.0);
    QCOMPARE(int(w.data.size()), 0);
}

void TestDialogSGC::echoVolumeSliderSendsFloat()
{
    DialogSGC d;
    Writes w;
    w.attach(d, this);
    // Slider -125 becomes spin -12.5, and one write follows: id 743, kind 3, the float -12.5f,
    // shown as "-12.5dB" with no space before the unit.
    d.row(0)->slider()->setValue(-125);
    QCOMPARE(int(w.data.size()), 1);
    QCOMPARE(w.data[0]->id, 743);
    QCOMPARE(w.data[0]->kind, 3);
    QCOMPARE(w.data[0]->command, RequestData::Write);
    QCOMPARE(w.data[0]->f32(0), -12.5f);
    QCOMPARE(d.row(0)->spinBox()->value(), -12.5);
    QCOMPARE(d.row(0)->spinBox()->text(), QString("-12.5dB"));
}

void TestDialogSGC::everyOneDecimalValueKeepsItsStep()
{
    // Every step of the slider survives the round trip through the spin box.
    DialogSGC d;
    Writes w;
    w.attach(d, this);
    for (int step = -600; step <= 0; ++step) {
        d.row(0)->slider()->setValue(step);
        // No slider step drifts when the value passes through the one-decimal spin box and back.
        QCOMPARE(d.row(0)->slider()->value(), step);
    }
    QCOMPARE(int(w.data.size()), 601); // 0 to -600, then back up step by step
    QCOMPARE(w.data.back()->f32(0), 0.0f);
    w.data.clear();
    // Going the other way, spin -2.9 sets slider -29 and sends exactly one write of -2.9f.
    d.row(0)->spinBox()->setValue(-2.9);
    QCOMPARE(d.row(0)->slider()->value(), -29);
    QCOMPARE(int(w.data.size()), 1);
    QCOMPARE(w.data[0]->f32(0), -2.9f);
}

void TestDialogSGC::upKeyInDelaySendsInt16()
{
    DialogSGC d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Set before the spy is attached, so its own write is not counted.
    d.row(1)->slider()->setValue(29);
    Writes w;
    w.attach(d, this);
    DoubleSpinBox* spin = d.row(1)->spinBox();
    spin->setFocus();
    // Up steps the no-decimal delay row by 1 to 30, sent as kind 5 with two little-endian bytes 1E
    // 00.
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(d.row(1)->slider()->value(), 30);
    QCOMPARE(int(w.data.size()), 1);
    QCOMPARE(w.data[0]->id, 744);
    QCOMPARE(w.data[0]->kind, 5);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(w.data[0]->payload), 2), QByteArray::fromHex("1E00"));
}

void TestDialogSGC::sameValueSendsNothing()
{
    DialogSGC d;
    Writes w;
    w.attach(d, this);
    // Each box already holds 0, so setting 0 again must send nothing.
    d.row(1)->spinBox()->setValue(0.0);
    d.row(0)->spinBox()->setValue(0.0);
    QCOMPARE(int(w.data.size()), 0);
}

void TestDialogSGC::byteRow()
{
    DialogSGC d;
    Writes w;
    w.attach(d, this);
    // Repeat ratio 77 goes out as kind 2 with 4D 00 in the first two payload bytes.
    d.row(2)->slider()->setValue(77);
    QCOMPARE(int(w.data.size()), 1);
    QCOMPARE(w.data[0]->id, 745);
    QCOMPARE(w.data[0]->kind, 2);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(w.data[0]->payload), 2), QByteArray::fromHex("4D00"));
}

void TestDialogSGC::echoSwitchOffAndOn()
{
    DialogSGC d;
    Writes w;
    w.attach(d, this);
    // Switching echo off sends id 742, kind 2, payload 0, and disables rows 0 to 2, while the
    // reverb and direct rows stay enabled.
    d.echoSwitch()->click();
    QCOMPARE(int(w.data.size()), 1);
    QCOMPARE(w.data[0]->id, 742);
    QCOMPARE(w.data[0]->kind, 2);
    QCOMPARE(w.data[0]->payload[0], quint8(0));
    for (int i = 0; i <= 2; ++i)
        QVERIFY(!d.row(i)->isEnabled());
    QVERIFY(d.row(3)->isEnabled());
    QVERIFY(d.row(9)->isEnabled());
    // Switching it back on sends 1 and enables the three rows again.
    d.echoSwitch()->click();
    QCOMPARE(w.data[1]->payload[0], quint8(1));
    for (int i = 0; i <= 2; ++i)
        QVERIFY(d.row(i)->isEnabled());
}

void TestDialogSGC::reverbSwitchCoversHiddenRows()
{
    DialogSGC d;
    Writes w;
    w.attach(d, this);
    // The reverb switch (id 746) disables rows 3 to 8, the hidden 4 and 5 included, but leaves row
    // 0 and row 9 enabled.
    d.reverbSwitch()->click();
    QCOMPARE(w.data[0]->id, 746);
    for (int i = 3; i <= 8; ++i)
        QVERIFY(!d.row(i)->isEnabled());
    QVERIFY(d.row(0)->isEnabled());
    QVERIFY(d.row(9)->isEnabled());
}

void TestDialogSGC::focusRing_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    // The ring has no plain index order: from row 9 Right leads to 1 and Left leads to 3, and it
    // wraps between 8 and 0.
    QTest::newRow("row 9 right to row 1") << 9 << int(Qt::Key_Right) << 1;
    QTest::newRow("row 9 left to row 3") << 9 << int(Qt::Key_Left) << 3;
    QTest::newRow("row 8 right wraps to row 0") << 8 << int(Qt::Key_Right) << 0;
    QTest::newRow("row 0 left wraps to row 8") << 0 << int(Qt::Key_Left) << 8;
}

void TestDialogSGC::focusRing()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    DialogSGC d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    // Eight boxes, one for each shown row.
    QCOMPARE(g_sgcFocusRing.size(), 8);
    DoubleSpinBox* start = d.row(from)->spinBox();
    start->setFocus();
    // Focus arrives only after window activation, so the test polls for up to 10 s instead of
    // checking at once.
    QTRY_VERIFY_WITH_TIMEOUT(start->hasFocus(), 10000);
    const QString before = start->text();
    QTest::keyClick(start, Qt::Key(key));
    QTRY_VERIFY_WITH_TIMEOUT(d.row(to)->spinBox()->hasFocus(), 10000);
    // The arrow key only moves focus, so the starting box's text must be unchanged.
    QCOMPARE(start->text(), before);
}

void TestDialogSGC::reopenedStartsFromBuiltIns()
{
    {
        // This dialog is destroyed at the closing brace, before the second dialog is built.
        DialogSGC d;
        d.row(2)->slider()->setValue(90);
        d.echoSwitch()->click();
    }
    DialogSGC d;
    // The 90 and the echo-off from the first dialog do not carry over: the second dialog starts at
    // 30 with echo on and its rows enabled.
    QCOMPARE(d.row(2)->slider()->value(), 30);
    QCOMPARE(d.echoSwitch()->getValue(), 1);
    QVERIFY(d.row(0)->isEnabled());
}

void TestDialogSGC::ringEmptiedWithTheDialog()
{
    {
        DialogSGC d;
        QCOMPARE(g_sgcFocusRing.size(), 8);
        // The hidden rows' boxes are left out of the ring.
        QVERIFY(!g_sgcFocusRing.contains(d.row(4)->spinBox()));
        QVERIFY(!g_sgcFocusRing.contains(d.row(5)->spinBox()));
    }
    // Destroying the dialog empties the ring.
    QVERIFY(g_sgcFocusRing.isEmpty());
}

QTEST_MAIN(TestDialogSGC)
#include "tst_DialogSGC.moc"
