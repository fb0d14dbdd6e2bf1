/*
 * Qt Test cases for the static init helpers of Label and RadioButton, and for Checkbox's click
 * signal. Each slot builds a fresh widget, runs one helper and compares the text, geometry, style
 * sheet and stored values. labelInitRect is data-driven and runs once for each row that
 * labelInitRect_data adds.
 */
#include "UI/Widgets/Checkbox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/RadioButton.h"

#include <QtTest>

class TestLabel : public QObject
{
    Q_OBJECT
private slots:
    void labelInit();
    void labelInitRect_data();
    void labelInitRect();
    void radioInitKeepsValueAndParameter();
    void radioOnStyleAfterInitClearsStyle();
    void radioTwoStyles();
    void checkboxExists();
};

void TestLabel::labelInit()
{
    Label l;
    Label::init(&l, "数据传输中...", 1, 72, 315, 20, "Label{font-size:14px;}");
    QCOMPARE(l.text(), QString("数据传输中..."));
    QCOMPARE(l.geometry(), QRect(1, 72, 315, 20));
    QCOMPARE(l.styleSheet(), QString("Label{font-size:14px;}"));
}

void TestLabel::labelInitRect_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QSize>("size");
    QTest::newRow("rectangle of an XML widget") << QRect(10, 8, 120, 40) << QSize(120, 40);
    // A default QRect is null, with width and height 0, so initRect must leave the label at size
    // (0, 0).
    QTest::newRow("empty rectangle of a missing widget") << QRect() << QSize(0, 0);
}

void TestLabel::labelInitRect()
{
    QFETCH(QRect, rect);
    QFETCH(QSize, size);
    Label l;
    // Empty text in means text() stays empty, as the last check requires.
    Label::initRect(&l, "", rect, "Label{}");
    QCOMPARE(l.size(), size);
    QCOMPARE(l.styleSheet(), QString("Label{}"));
    QVERIFY(l.text().isEmpty());
}

void TestLabel::radioInitKeepsValueAndParameter()
{
    RadioButton r;
    // The two ParamInfo values come back through getId and getKind, typed uint16_t and uint32_t.
    RadioButton::init(&r, "2", 430, 38, 30, 30, "QRadioButton{color:red;}", 2, ParamInfo { 650, 3 });
    QCOMPARE(r.text(), QString("2"));
    QCOMPARE(r.geometry(), QRect(430, 38, 30, 30));
    QCOMPARE(r.styleSheet(), QString("QRadioButton{color:red;}"));
    QCOMPARE(r.getValue(), 2);
    QCOMPARE(r.getId(), uint16_t(650));
    QCOMPARE(r.getKind(), uint32_t(3));
}

void TestLabel::radioOnStyleAfterInitClearsStyle()
{
    RadioButton r;
    RadioButton::init(&r, "1", 330, 38, 30, 30, "QRadioButton{color:red;}", 1, ParamInfo {});
    // After a plain init, which gives no on or off style, switching state leaves an empty style
    // sheet. init runs again before setOffStyle, so that check also starts from the init style
    // rather than from the already cleared one.
    r.setOnStyle();
    QVERIFY(r.styleSheet().isEmpty());
    RadioButton::init(&r, "1", 330, 38, 30, 30, "QRadioButton{color:red;}", 1, ParamInfo {});
    r.setOffStyle();
    QVERIFY(r.styleSheet().isEmpty());
}

void TestLabel::radioTwoStyles()
{
    RadioButton r;
    // initTwoStyles starts in the off style. The two setters then swap between the two given
    // sheets.
    RadioButton::initTwoStyles(&r, "3", 530, 38, 30, 30, "ON{}", "OFF{}", 3, ParamInfo { 1, 2 });
    QCOMPARE(r.styleSheet(), QString("OFF{}"));
    r.setOnStyle();
    QCOMPARE(r.styleSheet(), QString("ON{}"));
    r.setOffStyle();
    QCOMPARE(r.styleSheet(), QString("OFF{}"));
    QCOMPARE(r.getValue(), 3);
}

void TestLabel::checkboxExists()
{
    Checkbox c;
    QSignalSpy clicked(&c, &Checkbox::evt_clicked);
    // A left click on a bare checkbox must produce no evt_clicked.
    QTest::mouseClick(&c, Qt::LeftButton);
    QCOMPARE(clicked.count(), 0); // declared; nothing emits it
}

QTEST_MAIN(TestLabel)
#include "tst_Label.moc"
