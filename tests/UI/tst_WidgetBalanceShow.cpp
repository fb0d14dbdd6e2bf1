/*
 * Builds WidgetBalanceShow instances, with the skin loaded once beforehand. The tests check the
 * full-width picture strip and the seven band captions: their text, geometry and style, their
 * switch to English and back through retranslateUi, proportional resizing, and a real render.
 * English is in force only while a barstest::English object lives, so the inner blocks mark where
 * captions should switch language.
 */
#include "BarsTestSupport.h"

#include "UI/WidgetBalanceShow.h"
#include "UI/Widgets/Label.h"

#include <QPixmap>
#include <QtTest>

// The band legend of the graphic equaliser view: its picture, seven captions in
// their places and their relabelling.
class tst_WidgetBalanceShow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void picture();
    void captions_data();
    void captions();
    void english_data();
    void english();
    void backToChineseKeepsEveryCaptionInItsRange();
    void resizeKeepsProportions();
    void render();
};

void tst_WidgetBalanceShow::initTestCase()
{
    // Every chart is built after this, and picture expects a non-empty style on the strip.
    barstest::loadSkin();
}

void tst_WidgetBalanceShow::picture()
{
    WidgetBalanceShow chart;
    QCOMPARE(chart.size(), QSize(961, 26));
    QCOMPARE(chart.picture()->geometry(), QRect(0, 0, 961, 26));
    QCOMPARE(chart.picture()->text(), QString());
    // The equality with globalStyle, together with the non-empty check below, rules out a wrong
    // style and two empty strings that compare equal.
    QCOMPARE(chart.picture()->styleSheet(), globalStyle(QStringLiteral("WidgetTopBalancePic")));
    QVERIFY(!chart.picture()->styleSheet().isEmpty());
}

void tst_WidgetBalanceShow::captions_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("x");
    QTest::newRow("0 sub-bass lowest") << 0 << QStringLiteral("超低音") << 63;
    QTest::newRow("1 bass") << 1 << QStringLiteral("低音") << 234;
    QTest::newRow("2 low-mid") << 2 << QStringLiteral("中低音") << 350;
    QTest::newRow("3 mid") << 3 << QStringLiteral("中音") << 522;
    QTest::newRow("4 high-mid") << 4 << QStringLiteral("中高音") << 707;
    QTest::newRow("5 treble") << 5 << QStringLiteral("高音") << 842;
    // Every caption sits at y 6 with size 65 by 16; caption 6 at x 911 spans to 976, past the
    // 961-pixel width.
    QTest::newRow("6 super treble past the edge") << 6 << QStringLiteral("超高音") << 911;
}

void tst_WidgetBalanceShow::captions()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(int, x);
    WidgetBalanceShow chart;
    Label* label = chart.bandLabel(index);
    QCOMPARE(label->parentWidget(), &chart);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->geometry(), QRect(x, 6, 65, 16));
    QCOMPARE(label->styleSheet(), globalStyle(QStringLiteral("WidgetCarLabelText")));
}

void tst_WidgetBalanceShow::english_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("english");
    QTest::newRow("0") << 0 << QStringLiteral("Subwoofer");
    QTest::newRow("1") << 1 << QStringLiteral("Bass");
    QTest::newRow("2") << 2 << QStringLiteral("Mid-Bass");
    QTest::newRow("3") << 3 << QStringLiteral("Mid-Range");
    QTest::newRow("4") << 4 << QStringLiteral("Mid-High");
    QTest::newRow("5") << 5 << QStringLiteral("Treble");
    QTest::newRow("6") << 6 << QStringLiteral("SuTre");
}

void tst_WidgetBalanceShow::english()
{
    QFETCH(int, index);
    QFETCH(QString, english);
    WidgetBalanceShow chart;
    {
        barstest::English translation;
        QVERIFY(translation.loaded());
        chart.retranslateUi();
        QCOMPARE(chart.bandLabel(index)->text(), english);
    }
    // Built while English is in force, a chart starts in English too.
    barstest::English again;
    WidgetBalanceShow later;
    QCOMPARE(later.bandLabel(index)->text(), english);
}

void tst_WidgetBalanceShow::backToChineseKeepsEveryCaptionInItsRange()
{
    const QStringList chinese = { QStringLiteral("超低音"), QStringLiteral("低音"), QStringLiteral("中低音"),
        QStringLiteral("中音"), QStringLiteral("中高音"), QStringLiteral("高音"), QStringLiteral("超高音") };
    WidgetBalanceShow chart;
    // Two rounds show that the switch to English and back can be repeated, with each caption
    // returning to its own band's Chinese text.
    for (int round = 0; round < 2; ++round) {
        {
            barstest::English translation;
            chart.retranslateUi();
            QCOMPARE(chart.bandLabel(0)->text(), QStringLiteral("Subwoofer"));
        }
        chart.retranslateUi();
        for (int i = 0; i < WidgetBalanceShow::BandCount; ++i)
            QCOMPARE(chart.bandLabel(i)->text(), chinese.at(i));
    }
}

void tst_WidgetBalanceShow::resizeKeepsProportions()
{
    WidgetBalanceShow chart;
    chart.show();
    // Ratios are recorded at the design size before any resize, so later sizes scale from 961 by
    // 26. Doubling moves band 1 to 234 * 2 = 468, 6 * 2 = 12, 65 * 2 = 130 and 16 * 2 = 32.
    chart.initChildRatios();
    chart.resize(1922, 52);
    QCOMPARE(chart.picture()->geometry(), QRect(0, 0, 1922, 52));
    QCOMPARE(chart.bandLabel(1)->geometry(), QRect(468, 12, 130, 32));
    // Shrinking back must restore the design geometry exactly, so no rounding drift builds up.
    chart.resize(961, 26);
    QCOMPARE(chart.bandLabel(6)->geometry(), QRect(911, 6, 65, 16));
}

void tst_WidgetBalanceShow::render()
{
    WidgetBalanceShow chart;
    const QPixmap pixmap = chart.grab();
    QCOMPARE(pixmap.size(), QSize(961, 26));
    // The strip paints its picture: not one flat colour.
    const QImage image = pixmap.toImage();
    // Pixels near the two ends are compared, because equal colours there would mean the picture
    // was not painted.
    QVERIFY(image.pixelColor(10, 20) != image.pixelColor(950, 20));
    barstest::saveRender(pixmap, QStringLiteral("balance_show.png"));
}

QTEST_MAIN(tst_WidgetBalanceShow)
#include "tst_WidgetBalanceShow.moc"
