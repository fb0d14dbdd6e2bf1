/*
 * Checks the push button widgets on their own: focus policy, what the static init helpers set, how
 * the switch maps incoming values to state and style, when it emits a change, how the text switch
 * follows installed translators, how the choose button toggles selection and how the title button
 * shows the window state. SwitchPanel models the intended use of a switch, turning each user
 * change into one write request. FakeEnglish lets a test swap translations in without a file. The
 * value-to-state rules are listed row by row in switchValueTable_data.
 */
#include "CommunicationModule/RequestData.h"
#include "UI/Kit/Widget.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonChoose.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "config/Resources.h"

#include <QTranslator>
#include <QtTest>
#include <memory>
#include <vector>

// A panel that owns a switch and builds the write for each user change.
class SwitchPanel : public Widget
{
public:
    // Each evt_valueChanged from the switch becomes one write request that carries the switch's
    // kind and id and has its current value as the single payload byte. The request goes out
    // through evt_dataChanged, and its receivers own it.
    explicit SwitchPanel(QWidget* parent = nullptr)
        : Widget(parent)
    {
        button = new PushButtonSwitch(this);
        connect(button, &PushButtonSwitch::evt_valueChanged, this, [this] {
            RequestData* data = RequestData::write(int(button->getKind()), button->getId());
            // The uint8_t cast keeps only the low byte, so just values 0 to 255 reach the payload
            // unchanged.
            data->setU8(0, uint8_t(button->getValue()));
            data->payloadLength = 1;
            emit evt_dataChanged(data);
        });
    }
    PushButtonSwitch* button = nullptr;
};

// Stands in for the English translation file.
class FakeEnglish : public QTranslator
{
public:
    // Answers only in the PushButtonSwitchText context and only for the two phase texts. An empty
    // result tells Qt that this translator has no entry, so every other text is shown as given.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context) != "PushButtonSwitchText")
            return QString();
        const QString s = QString::fromUtf8(source);
        if (s == QString("正相"))
            return "0°";
        if (s == QString("反相"))
            return "180°";
        return QString();
    }
    // An unloaded QTranslator reports itself empty; overriding isEmpty makes this one count as
    // holding translations.
    bool isEmpty() const override { return false; }
};

class TestPushButton : public QObject
{
    Q_OBJECT
private slots:
    void buttonsTakeTabFocusOnly();
    void systemInitSetsTextGeometryStyle();
    void switchSetValueIsSilent();
    void switchClickEmitsOnce();
    void switchValueTable_data();
    void switchValueTable();
    void switchOnValue256NeverTurnsOn();
    void switchInitialStateOn();
    void switchLooksWithoutStateChange();
    void userChangeBuildsOneWrite();
    void valueFromUnitBuildsNothing();
    void switchTextShowsTranslatedText();
    void switchTextInitialOnShowsOnText();
    void switchTextEnglishFile_data();
    void switchTextEnglishFile();
    void titleButtonShowsWindowState();
    void chooseClickTwice();
    void chooseSelectIsSilent();
};

void TestPushButton::buttonsTakeTabFocusOnly()
{
    PushButtonSystem a;
    PushButtonTitle b;
    PushButtonSwitch c;
    PushButtonSwitchText d;
    PushButtonChoose e;
    // Each button type takes focus only through Tab, never by a click.
    for (QWidget* w : QList<QWidget*> { &a, &b, &c, &d, &e })
        QCOMPARE(w->focusPolicy(), Qt::TabFocus);
}

void TestPushButton::systemInitSetsTextGeometryStyle()
{
    PushButtonSystem b;
    // init sets the text, the geometry as x, y, width and height, and the style sheet in one call.
    PushButtonSystem::init(&b, "确定", 28, 130, 84, 26, "PushButtonSystem{color:#FFFFFF;}");
    QCOMPARE(b.text(), QString("确定"));
    QCOMPARE(b.geometry(), QRect(28, 130, 84, 26));
    QCOMPARE(b.styleSheet(), QString("PushButtonSystem{color:#FFFFFF;}"));
    PushButtonTitle t;
    PushButtonTitle::init(&t, "", 279, 9, 22, 22, "x{}");
    QCOMPARE(t.geometry(), QRect(279, 9, 22, 22));
    QCOMPARE(t.styleSheet(), QString("x{}"));
}

void TestPushButton::switchSetValueIsSilent()
{
    PushButtonSwitch b;
    // After the text and geometry, init takes the on style, the off style, the on value and the
    // off value. The tests here treat SwitchParamInfo as start state, id and kind; a non-zero
    // first field starts the switch on.
    PushButtonSwitch::init(&b, "", 0, 0, 10, 10, "ON{}", "OFF{}", 1, 0, SwitchParamInfo { 0, 41, 2 });
    QSignalSpy spy(&b, &PushButtonSwitch::evt_valueChanged);
    // setValue changes state and look but emits nothing, so a value that arrives from the unit is
    // never sent back.
    b.setValue(1);
    QCOMPARE(b.getValue(), 1);
    QCOMPARE(b.currentStyle(), QString("ON{}"));
    QCOMPARE(spy.count(), 0);
}

void TestPushButton::switchClickEmitsOnce()
{
    PushButtonSwitch b;
    PushButtonSwitch::init(&b, "", 0, 0, 10, 10, "ON{}", "OFF{}", 1, 0, SwitchParamInfo { 0, 41, 2 });
    b.setValue(1);
    QSignalSpy spy(&b, &PushButtonSwitch::evt_valueChanged);
    // Each click toggles between the on and off values and emits exactly once.
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(b.getValue(), 0);
    QCOMPARE(b.currentStyle(), QString("OFF{}"));
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(b.getValue(), 1);
}

void TestPushButton::switchValueTable_data()
{
    QTest::addColumn<int>("onValue");
    QTest::addColumn<int>("offValue");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("startOn");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("style");
    // The columns are on value, off value, value set, start state, expected value and expected
    // style. A value that is neither on nor off leaves the switch as it was. When the on and off
    // values are equal, on wins. An on value of 0 with an off value of 1 shows that on is matched
    // by value, not by being non-zero.
    QTest::newRow("on value turns on") << 1 << 0 << 1 << 0 << 1 << "ON{}";
    QTest::newRow("off value turns off") << 1 << 0 << 0 << 1 << 0 << "OFF{}";
    QTest::newRow("other value ignored while off") << 1 << 0 << 7 << 0 << 0 << "OFF{}";
    QTest::newRow("other value ignored while on") << 1 << 0 << 7 << 1 << 1 << "ON{}";
    QTest::newRow("equal values: on wins") << 3 << 3 << 3 << 0 << 3 << "ON{}";
    QTest::newRow("mute pair 0 on 1 off") << 0 << 1 << 0 << 0 << 0 << "ON{}";
}

void TestPushButton::switchValueTable()
{
    QFETCH(int, onValue);
    QFETCH(int, offValue);
    QFETCH(int, set);
    QFETCH(int, startOn);
    QFETCH(int, value);
    QFETCH(QString, style);
    PushButtonSwitch b;
    PushButtonSwitch::init(
        &b, "", 0, 0, 10, 10, "ON{}", "OFF{}", onValue, offValue, SwitchParamInfo { uint8_t(startOn), 1, 1 });
    b.setValue(uint8_t(set));
    QCOMPARE(b.getValue(), value);
    QCOMPARE(b.currentStyle(), style);
}

void TestPushButton::switchOnValue256NeverTurnsOn()
{
    PushButtonSwitch b;
    // An on value of 256 can never equal a uint8_t passed to setValue, so the switch must never
    // report 256; the loop tries every byte value.
    PushButtonSwitch::init(&b, "", 0, 0, 10, 10, "ON{}", "OFF{}", 256, 5, SwitchParamInfo {});
    for (int v = 0; v < 256; ++v) {
        b.setValue(uint8_t(v));
        QVERIFY(b.getValue() != 256);
    }
}

void TestPushButton::switchInitialStateOn()
{
    PushButtonSwitch b;
    PushButtonSwitch::init(&b, "M", 5, 6, 30, 20, "ON{}", "OFF{}", 1, 0, SwitchParamInfo { 9, 100, 7 });
    QCOMPARE(b.getValue(), 1);
    QCOMPARE(b.currentStyle(), QString("ON{}"));
    QCOMPARE(b.text(), QString("M"));
    QCOMPARE(b.geometry(), QRect(5, 6, 30, 20));
    QCOMPARE(b.getId(), uint16_t(100));
    QCOMPARE(b.getKind(), uint32_t(7));
}

void TestPushButton::switchLooksWithoutStateChange()
{
    PushButtonSwitch b;
    PushButtonSwitch::init(&b, "", 0, 0, 10, 10, "ON{}", "OFF{}", 1, 0, SwitchParamInfo {});
    // setOnStyle and setOffStyle change only the look; the value stays wherever setValue last left
    // it.
    b.setOnStyle();
    QCOMPARE(b.currentStyle(), QString("ON{}"));
    QCOMPARE(b.getValue(), 0);
    b.setValue(1);
    b.setOffStyle();
    QCOMPARE(b.currentStyle(), QString("OFF{}"));
    QCOMPARE(b.getValue(), 1);
}

void TestPushButton::userChangeBuildsOneWrite()
{
    SwitchPanel panel;
    PushButtonSwitch::init(panel.button, "", 0, 0, 10, 10, "ON{}", "OFF{}", 1, 0, SwitchParamInfo { 0, 41, 2 });
    std::vector<std::unique_ptr<RequestData>> sent;
    // Each request is taken into a unique_ptr because the receiver owns what evt_dataChanged
    // carries.
    connect(&panel, &Widget::evt_dataChanged, this, [&](RequestData* d) { sent.emplace_back(d); });
    QTest::mouseClick(panel.button, Qt::LeftButton);
    QCOMPARE(sent.size(), size_t(1));
    const RequestData* data = sent[0].get();
    // Kind 2 and id 41 come from the SwitchParamInfo above. The click turns the switch from off
    // (0) to on (1), so the payload byte is 01.
    QCOMPARE(data->kind, 2);
    QCOMPARE(data->id, 41);
    QCOMPARE(data->command, RequestData::Write);
    QCOMPARE(data->payloadLength, 1);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(data->payload), 1), QByteArray::fromHex("01"));
}

void TestPushButton::valueFromUnitBuildsNothing()
{
    SwitchPanel panel;
    PushButtonSwitch::init(panel.button, "", 0, 0, 10, 10, "ON{}", "OFF{}", 1, 0, SwitchParamInfo { 0, 41, 2 });
    std::vector<std::unique_ptr<RequestData>> sent;
    connect(&panel, &Widget::evt_dataChanged, this, [&](RequestData* d) { sent.emplace_back(d); });
    // Values pushed through setValue, whether on or off, build no request.
    panel.button->setValue(1);
    panel.button->setValue(0);
    QCOMPARE(sent.size(), size_t(0));
}

void TestPushButton::switchTextShowsTranslatedText()
{
    PushButtonSwitchText b;
    PushButtonSwitchText::init(&b, "正相", "反相", 44, 177, 32, 22, "ON{}", "OFF{}", 1, 0, SwitchParamInfo {});
    QCOMPARE(b.text(), QString("正相"));
    QCOMPARE(b.geometry(), QRect(44, 177, 32, 22));

    FakeEnglish english;
    qApp->installTranslator(&english);
    QCOMPARE(b.text(), QString("正相")); // follows only at the next change of look
    QSignalSpy spy(&b, &PushButtonSwitchText::evt_valueChanged);
    // The click turns the switch on, and the on text 反相 is looked up through FakeEnglish, which
    // gives 180°.
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(b.text(), QString("180°"));
    QCOMPARE(b.currentStyle(), QString("ON{}"));
    // setValue also looks the text up again, giving 0°, but adds no signal.
    b.setValue(0);
    QCOMPARE(b.text(), QString("0°"));
    QCOMPARE(spy.count(), 1);
    qApp->removeTranslator(&english);
    // With the translator removed, the source text comes back at the next change of state.
    b.setValue(1);
    QCOMPARE(b.text(), QString("反相"));

    // Texts without a translation are shown unchanged.
    PushButtonSwitchText own;
    qApp->installTranslator(&english);
    // The translator is installed before init, so the first off text also goes through it; with no
    // entry for it, the text shows exactly as given.
    PushButtonSwitchText::init(&own, "  OFF", "ON  ", 0, 0, 10, 10, "ON{}", "OFF{}", 1, 0, SwitchParamInfo {});
    QCOMPARE(own.text(), QString("  OFF"));
    qApp->removeTranslator(&english);
}

void TestPushButton::switchTextInitialOnShowsOnText()
{
    PushButtonSwitchText b;
    PushButtonSwitchText::init(&b, "开  ", "  关", 0, 0, 10, 10, "ON{}", "OFF{}", 1, 0, SwitchParamInfo { 1, 0, 0 });
    // A start state of 1 shows the second text, the on text, from the start.
    QCOMPARE(b.text(), QString("  关"));
    QCOMPARE(b.getValue(), 1);
}

void TestPushButton::switchTextEnglishFile_data()
{
    QTest::addColumn<QString>("offText");
    QTest::addColumn<QString>("onText");
    QTest::addColumn<QString>("offEnglish");
    QTest::addColumn<QString>("onEnglish");
    QTest::newRow("phase") << "正相"
                           << "反相"
                           << "0°"
                           << "180°";
    QTest::newRow("equaliser mode") << "参数\n均衡"
                                    << "图示\n均衡"
                                    << "PEQ"
                                    << "GEQ";
    QTest::newRow("crossover mode") << "全频模式"
                                    << "三分频模式"
                                    << "Full Range"
                                    << "Crossover";
    QTest::newRow("delay view") << "参数延时"
                                << "图示延时"
                                << "Delay Param"
                                << "Delay Pic";
    QTest::newRow("mix mode") << "切换模式"
                              << "混音模式"
                              << "Switch Mode"
                              << "Mixing Mode";
    // Texts that are not in the file come back unchanged, with their leading and trailing spaces
    // kept.
    QTest::newRow("own texts unchanged") << "  OFF"
                                         << "ON  "
                                         << "  OFF"
                                         << "ON  ";
}

void TestPushButton::switchTextEnglishFile()
{
    QFETCH(QString, offText);
    QFETCH(QString, onText);
    QFETCH(QString, offEnglish);
    QFETCH(QString, onEnglish);
    initV9Resources();
    QTranslator english;
    // Loads the real English translation from the resources that initV9Resources registers; each
    // row gives the pair of texts the file must map.
    QVERIFY(english.load(":/res/tr/english.qm"));
    qApp->installTranslator(&english);
    PushButtonSwitchText b;
    // The switch starts off, so the off text shows first, and one click moves it to the on text.
    PushButtonSwitchText::init(&b, offText, onText, 0, 0, 10, 10, "ON{}", "OFF{}", 1, 0, SwitchParamInfo {});
    QCOMPARE(b.text(), offEnglish);
    QTest::mouseClick(&b, Qt::LeftButton);
    QCOMPARE(b.text(), onEnglish);
    qApp->removeTranslator(&english);
}

void TestPushButton::chooseClickTwice()
{
    PushButtonChoose b;
    // PushButtonChoose init takes the selected style before the normal style and ends with the id;
    // the button starts in the normal style.
    PushButtonChoose::init(&b, "12dB", 1, 2, 3, 4, "SEL{}", "NORM{}", 7);
    QCOMPARE(b.styleSheet(), QString("NORM{}"));
    QCOMPARE(b.getId(), 7);
    // Each click toggles the selection and emits evt_click, so two clicks give two signals and
    // leave the button unselected.
    QSignalSpy spy(&b, &PushButtonChoose::evt_click);
    QTest::mouseClick(&b, Qt::LeftButton);
    QVERIFY(b.isSelected());
    QCOMPARE(b.styleSheet(), QString("SEL{}"));
    QTest::mouseClick(&b, Qt::LeftButton);
    QVERIFY(!b.isSelected());
    QCOMPARE(b.styleSheet(), QString("NORM{}"));
    QCOMPARE(spy.count(), 2);
}

void TestPushButton::chooseSelectIsSilent()
{
    PushButtonChoose b;
    PushButtonChoose::init(&b, "", 0, 0, 1, 1, "SEL{}", "NORM{}", 1);
    QSignalSpy spy(&b, &PushButtonChoose::evt_click);
    // select and unselect set only the look and emit no click.
    b.select();
    QCOMPARE(b.styleSheet(), QString("SEL{}"));
    b.unselect();
    QCOMPARE(b.styleSheet(), QString("NORM{}"));
    QCOMPARE(spy.count(), 0);
}

void TestPushButton::titleButtonShowsWindowState()
{
    PushButtonTitle button;
    button.resize(27, 22);
    button.setStyleSheet("PushButtonTitle{background:#102030;border:none;}"
                         "PushButtonTitle[maximizeProperty=\"restore\"]{background:#C02010;}");
    // Samples the pixel at the middle of the 27 by 22 button, where the style sheet's background
    // colour shows.
    auto centre = [&button] { return button.grab().toImage().pixelColor(13, 11); };
    // showWindowState sets the maximizeProperty dynamic property and the tooltip, and the property
    // selector in the sheet then picks the background.
    PushButtonTitle::showWindowState(&button, false);
    QCOMPARE(button.property("maximizeProperty").toString(), QString("maximize"));
    QCOMPARE(button.toolTip(), QString("Maximize"));
    QCOMPARE(centre(), QColor("#102030"));
    // The same state again leaves the button's style as it is.
    const QStyle* styled = button.style();
    PushButtonTitle::showWindowState(&button, false);
    QCOMPARE(button.style(), styled);
    PushButtonTitle::showWindowState(&button, true);
    QCOMPARE(button.property("maximizeProperty").toString(), QString("restore"));
    QCOMPARE(button.toolTip(), QString("Restore"));
    QCOMPARE(centre(), QColor("#C02010"));
    // Going back to not maximised must drop the restore colour, so the sheet is applied again on
    // each real change of state.
    PushButtonTitle::showWindowState(&button, false);
    QCOMPARE(centre(), QColor("#102030"));
}

QTEST_MAIN(TestPushButton)
#include "tst_PushButton.moc"
