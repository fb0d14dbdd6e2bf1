/*
 * Tests StyleRescale with Qt's data-driven rows. scaleNumber scales a pixel count by present
 * height over design height. rescale applies that scaling to each declaration of a style sheet, in
 * slider mode (last argument false) or combo mode (true), and writes every declaration on its own
 * line. Each _data function declares columns that its test function fetches by name and type, so
 * the names, types and order must match the rows.
 */
#include "UI/Widgets/StyleRescale.h"

#include <QtTest>

class tst_StyleRescale : public QObject
{
    Q_OBJECT

private slots:
    void scaleNumber_data();
    void scaleNumber();
    void sliderPieces_data();
    void sliderPieces();
    void comboPieces_data();
    void comboPieces();
    void wholeSheet();
};

void tst_StyleRescale::scaleNumber_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("present");
    QTest::addColumn<int>("design");
    QTest::addColumn<int>("expected");
    QTest::newRow("design height keeps n") << 16 << 22 << 22 << 16;
    QTest::newRow("twice the height doubles") << 16 << 44 << 22 << 32;
    // 16 * 30 / 22 is 21.8 and comes out as 21, so the fraction is dropped, not rounded.
    QTest::newRow("truncates") << 16 << 30 << 22 << 21;
    // -5 * 30 / 22 is -6.8 and comes out as -6: truncation goes toward zero, not down to -7.
    QTest::newRow("negative truncates toward zero") << -5 << 30 << 22 << -6;
    // A design height of 0 leaves n as it is instead of dividing by zero.
    QTest::newRow("no design height keeps n") << 16 << 30 << 0 << 16;
}

void tst_StyleRescale::scaleNumber()
{
    QFETCH(int, n);
    QFETCH(int, present);
    QFETCH(int, design);
    QFETCH(int, expected);
    QCOMPARE(StyleRescale::scaleNumber(n, present, design), expected);
}

void tst_StyleRescale::sliderPieces_data()
{
    QTest::addColumn<QString>("design");
    QTest::addColumn<int>("present");
    QTest::addColumn<int>("designHeight");
    QTest::addColumn<QString>("result");
    // Blanks after the colon are dropped, and each rewritten declaration ends in two CRLF pairs.
    QTest::newRow("width at design height") << "width: 16px;" << 20 << 20 << "width:16px;\r\n\r\n";
    QTest::newRow("height doubled") << "height:8px;" << 40 << 20 << "height:16px;\r\n\r\n";
    QTest::newRow("min-height is a plain height") << "min-height: 24px;" << 20 << 20 << "height:24px;\r\n\r\n";
    // A number with no px unit is written as 0px, not kept or scaled.
    QTest::newRow("min-width without px is 0") << "min-width: 84;" << 20 << 20 << "width:0px;\r\n\r\n";
    // With present 10 over design 20, width 40 scales to 40 * 10 / 20 = 20.
    QTest::newRow("width follows the height ratio") << "width:40px;" << 10 << 20 << "width:20px;\r\n\r\n";
    // In slider mode font-size is copied unchanged even when the height doubles.
    QTest::newRow("font-size stays for sliders") << "font-size:12px;" << 40 << 20 << "font-size:12px;\r\n\r\n";
    QTest::newRow("other lines stay") << "image:url(:/a.png);" << 40 << 20 << "image:url(:/a.png);\r\n\r\n";
}

void tst_StyleRescale::sliderPieces()
{
    QFETCH(QString, design);
    QFETCH(int, present);
    QFETCH(int, designHeight);
    QFETCH(QString, result);
    QCOMPARE(StyleRescale::rescale(design, present, designHeight, false), result);
}

void tst_StyleRescale::comboPieces_data()
{
    QTest::addColumn<QString>("design");
    QTest::addColumn<QString>("result");
    QTest::newRow("font size doubled") << "font-size:12px;"
                                       << "font-size:24px;\r\n\r\n";
    QTest::newRow("drop-down width doubled") << "width: 40px;"
                                             << "width:80px;\r\n\r\n";
    // A blank before the colon makes the line pass through untouched, even in combo mode.
    QTest::newRow("font-size with blanks") << "font-size : 12px;"
                                           << "font-size : 12px;\r\n\r\n";
}

void tst_StyleRescale::comboPieces()
{
    QFETCH(QString, design);
    QFETCH(QString, result);
    // Every combo row uses present 60 over design 30, so each scaled number doubles.
    QCOMPARE(StyleRescale::rescale(design, 60, 30, true), result);
}

void tst_StyleRescale::wholeSheet()
{
    const QString design = QStringLiteral("mSlider::groove{border-image:url(:/g.png);}mSlider::handle{\r\nwidth:16px;"
                                          "\r\nheight:16px;\r\nimage:url(:/h.png);}");
    // Each selector and each brace goes on its own line, and the sheet ends with one more CRLF.
    const QString expected = QStringLiteral("mSlider::groove\r\n{\r\nborder-image:url(:/g.png);\r\n\r\n}\r\n"
                                            "mSlider::handle\r\n{\r\nwidth:32px;\r\nheight:32px;\r\n"
                                            "image:url(:/h.png);\r\n\r\n}\r\n\r\n");
    QCOMPARE(StyleRescale::rescale(design, 44, 22, false), expected);
}

// No QApplication is created, so rescale must work on plain strings without one.
QTEST_APPLESS_MAIN(tst_StyleRescale)
#include "tst_StyleRescale.moc"
