// The wireless microphone page: its 5-byte records of parameter 650 out and in, and
// the window's side (page 9 built hidden, asked for its positions when shown, handed
// the unit's reports).
#include "MainWindowTestSupport.h"

#include "CommunicationModule/RequestData.h"
#include "UI/DR43_MainWindow.h"
#include "UI/WidgetWireless.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "UI/Widgets/RadioButton.h"
#include "UI/Widgets/Slider.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Collects every RequestData the page emits and owns each through unique_ptr, so a test's requests
// are freed when its Sent goes out of scope.
struct Sent
{
    std::vector<std::unique_ptr<RequestData>> requests;
    // Copies the first five payload bytes of request i, the size of one parameter 650 record; at()
    // throws when i is past the last request.
    QByteArray record(int i) const
    {
        return QByteArray(reinterpret_cast<const char*>(requests.at(size_t(i))->payload), 5);
    }
};

// The lambda captures sent by reference, so sent must outlive every emission it records; context
// only scopes the connection, which also ends when page is destroyed.
void attach(Widget* page, Sent& sent, QObject* context)
{
    QObject::connect(
        page, &Widget::evt_dataChanged, context, [&sent](RequestData* d) { sent.requests.emplace_back(d); });
}

// Each int is narrowed to one char, so 0xE8 becomes a single byte; records can then be written as
// the raw bytes the page decodes.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

} // namespace

class tst_WidgetWireless : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void construction();
    void channelWrites_data();
    void channelWrites();
    void typedValueIsClamped();
    void radioSelectsPositionOnly();
    void oneRecordReport_data();
    void oneRecordReport();
    void fourRecordReport();
    void windowBuildsAsksAndDispatches();

private:
    // Asserts that only the given position's slider and channel edit are enabled, while all four
    // radio buttons stay enabled.
    static void checkSelected(WidgetWireless& page, int position);
};

// QtTest calls this once, before the first test function runs.
void tst_WidgetWireless::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
}

void tst_WidgetWireless::checkSelected(WidgetWireless& page, int position)
{
    for (int k = 1; k <= 4; ++k) {
        QCOMPARE(page.slider(k)->isEnabled(), k == position);
        QCOMPARE(page.channelEdit(k)->isEnabled(), k == position);
        QVERIFY(page.radioButton(k)->isEnabled());
    }
}

void tst_WidgetWireless::construction()
{
    // A fresh page has radio 1 checked and every slider at its minimum, and each edit shows that
    // minimum in channel units. Positions 2 and 4, whose sliders run 10000 to 19900 (channel times
    // 100), show 100, while 1 and 3 show 0.
    WidgetWireless page;
    QCOMPARE(page.geometry(), QRect(20, 190, 1190, 550));
    QVERIFY(page.radioButton(1)->isChecked());
    checkSelected(page, 1);
    const QStringList shown = { "0", "100", "0", "100" };
    for (int k = 1; k <= 4; ++k) {
        QCOMPARE(page.channelEdit(k)->text(), shown.at(k - 1));
        QCOMPARE(page.slider(k)->value(), page.slider(k)->minimum());
        QCOMPARE(page.slider(k)->orientation(), Qt::Vertical);
        QCOMPARE(page.slider(k)->pageStep(), 0);
        QCOMPARE(page.frequencyDisplay(k)->text(), QString("0"));
        QVERIFY(page.frequencyDisplay(k)->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(page.radioButton(k)->text(), QString::number(k));
        // The radio buttons sit 100 pixels apart, from x 330 for position 1 to x 630 for position
        // 4.
        QCOMPARE(page.radioButton(k)->geometry(), QRect(230 + 100 * k, 38, 30, 30));
    }
    QCOMPARE(page.slider(2)->minimum(), 10000);
    QCOMPARE(page.slider(2)->maximum(), 19900);
    QCOMPARE(page.frequencyDisplay(3)->geometry(), QRect(517, 230, 46, 22));
}

// The rows pin the channel byte of each position. Position 1 takes the slider value over 100,
// truncated: 5780 gives 57 (0x39), while the edit rounds it to 58. Position 2 subtracts 100, so
// 19900 gives 99. Position 3 counts down from 99, so 0 gives 0x63. Position 4 counts down from
// 199, so 10000 gives 0x63. The last three record bytes stay zero.
void tst_WidgetWireless::channelWrites_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("sliderPosition"); // value x 100
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("edit");
    QTest::newRow("position 1 at 57.8") << 1 << 5780 << QByteArray::fromHex("0139000000") << "58";
    QTest::newRow("position 1 at 99") << 1 << 9900 << QByteArray::fromHex("0163000000") << "99";
    QTest::newRow("position 2 at 100") << 2 << 10000 << QByteArray::fromHex("0200000000") << "100";
    QTest::newRow("position 2 at 199") << 2 << 19900 << QByteArray::fromHex("0263000000") << "199";
    QTest::newRow("position 3 at 0") << 3 << 0 << QByteArray::fromHex("0363000000") << "0";
    QTest::newRow("position 3 at 99") << 3 << 9900 << QByteArray::fromHex("0300000000") << "99";
    QTest::newRow("position 4 at 100") << 4 << 10000 << QByteArray::fromHex("0463000000") << "100";
    QTest::newRow("position 4 at 199") << 4 << 19900 << QByteArray::fromHex("0400000000") << "199";
}

void tst_WidgetWireless::channelWrites()
{
    QFETCH(int, position);
    QFETCH(int, sliderPosition);
    QFETCH(QByteArray, record);
    QFETCH(QString, edit);

    WidgetWireless page;
    Sent sent;
    attach(&page, sent, this);
    page.radioButton(position)->click();
    // Choosing a position by radio alone writes nothing.
    QCOMPARE(int(sent.requests.size()), 0);
    // Away from the value first, so that the move is a change.
    page.slider(position)->setValue(
        sliderPosition == page.slider(position)->minimum() ? sliderPosition + 500 : page.slider(position)->minimum());
    // Drops any record the move away wrote, so that only the move under test is counted.
    sent.requests.clear();
    page.slider(position)->setValue(sliderPosition);

    // The move sends exactly one write of parameter 650, with kind 7 and a 5-byte payload.
    QCOMPARE(int(sent.requests.size()), 1);
    const RequestData& r = *sent.requests.front();
    QCOMPARE(r.id, 650);
    QCOMPARE(r.kind, 7);
    QCOMPARE(r.command, RequestData::Write);
    QCOMPARE(r.payloadLength, 5);
    QCOMPARE(sent.record(0), record);
    QCOMPARE(page.channelEdit(position)->text(), edit);
}

// Entering 150 on position 1, whose range tops out at 99, pulls both the edit and the slider back
// to 99 (9900) and writes one record with channel byte 0x63.
void tst_WidgetWireless::typedValueIsClamped()
{
    WidgetWireless page;
    Sent sent;
    attach(&page, sent, this);
    LineEditNum* edit = page.channelEdit(1);
    edit->setFocus();
    edit->setText(QStringLiteral("150"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->text(), QString("99"));
    QCOMPARE(page.slider(1)->value(), 9900);
    QCOMPARE(int(sent.requests.size()), 1);
    QCOMPARE(sent.record(0), QByteArray::fromHex("0163000000"));
}

void tst_WidgetWireless::radioSelectsPositionOnly()
{
    WidgetWireless page;
    Sent sent;
    attach(&page, sent, this);
    page.radioButton(3)->click();
    QVERIFY(page.radioButton(3)->isChecked());
    checkSelected(page, 3);
    QCOMPARE(int(sent.requests.size()), 0);
}

// A report record holds the position, a channel byte, a little-endian 16-bit frequency shown with
// one decimal, and a fifth byte. Traced: {3, 10, 0x05, 0x19} gives 0x1905 = 6405, shown as 640.5,
// and channel 99 - 10 = 89. Position 2 adds 100, so 7 gives 107. Position 4 gives 199 - 99 = 100.
// A channel of 120 on position 1 clamps to 99. Positions 0 and 5 fall outside 1 to 4 and leave the
// page untouched.
void tst_WidgetWireless::oneRecordReport_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<int>("shown");
    QTest::newRow("3, 10, 0x1905: 640.5 and 89") << bytes({ 3, 10, 0x05, 0x19, 1 }) << 3 << "640.5" << 89;
    QTest::newRow("1, 120: clamped to 99, 0.0") << bytes({ 1, 120, 0, 0, 0 }) << 1 << "0.0" << 99;
    QTest::newRow("2, 7, 100.0") << bytes({ 2, 7, 0xE8, 0x03, 1 }) << 2 << "100.0" << 107;
    QTest::newRow("4, 99: 100") << bytes({ 4, 99, 0x01, 0x00, 0 }) << 4 << "0.1" << 100;
    QTest::newRow("position 0 changes nothing") << bytes({ 0, 10, 0x05, 0x19, 1 }) << 0 << "" << 0;
    QTest::newRow("position 5 changes nothing") << bytes({ 5, 10, 0x05, 0x19, 1 }) << 0 << "" << 0;
}

void tst_WidgetWireless::oneRecordReport()
{
    QFETCH(QByteArray, record);
    QFETCH(int, position);
    QFETCH(QString, frequency);
    QFETCH(int, shown);

    WidgetWireless page;
    Sent sent;
    attach(&page, sent, this);
    page.set_Data_One(reinterpret_cast<const uint8_t*>(record.constData()));
    // A report only updates the page; it must not echo a write back to the unit.
    QCOMPARE(int(sent.requests.size()), 0);
    // Out-of-range rows expect the construction state, including the initial 0 and 100 texts.
    if (position == 0) {
        checkSelected(page, 1);
        const QStringList initial = { "0", "100", "0", "100" };
        for (int k = 1; k <= 4; ++k) {
            QCOMPARE(page.frequencyDisplay(k)->text(), QString("0"));
            QCOMPARE(page.channelEdit(k)->text(), initial.at(k - 1));
        }
        return;
    }
    QCOMPARE(page.frequencyDisplay(position)->text(), frequency);
    QCOMPARE(page.slider(position)->value(), shown * 100);
    QCOMPARE(page.channelEdit(position)->text(), QString::number(shown));
    // The reported position becomes the enabled one while the radio check stays on 1, so after a
    // report the enabled position and the check mark can differ.
    checkSelected(page, position);
    QVERIFY(page.radioButton(1)->isChecked()); // the check mark stays where it was
}

// set_Data reads four 5-byte records back to back. Position 3 gets 0x0010 = 16, shown as 1.6, and
// channel 99 - 20 = 79. Position 1 gets 0x3039 = 12345, shown as 1234.5. The unpaired record for
// position 2 (fifth byte 0) and the record naming position 0 change nothing, and position 4, never
// named, keeps its 0.
void tst_WidgetWireless::fourRecordReport()
{
    WidgetWireless page;
    Sent sent;
    attach(&page, sent, this);
    page.radioButton(4)->click();
    // Records name their own positions; the one for position 2 is not paired, and
    // one names position 0.
    const QByteArray records = bytes({ 3, 20, 0x10, 0x00, 1 }) + bytes({ 2, 50, 0x20, 0x00, 0 })
        + bytes({ 1, 5, 0x39, 0x30, 1 }) + bytes({ 0, 9, 0x01, 0x00, 1 });
    page.set_Data(reinterpret_cast<const uint8_t*>(records.constData()));
    QCOMPARE(int(sent.requests.size()), 0);
    QCOMPARE(page.frequencyDisplay(3)->text(), QString("1.6"));
    QCOMPARE(page.channelEdit(3)->text(), QString("79"));
    QCOMPARE(page.frequencyDisplay(1)->text(), QString("1234.5"));
    QCOMPARE(page.channelEdit(1)->text(), QString("5"));
    QCOMPARE(page.frequencyDisplay(2)->text(), QString("0"));
    QCOMPARE(page.channelEdit(2)->text(), QString("100"));
    QCOMPARE(page.frequencyDisplay(4)->text(), QString("0"));
    // Although radio 4 was clicked, position 1, the last record applied, ends up enabled.
    checkSelected(page, 1);
}

void tst_WidgetWireless::windowBuildsAsksAndDispatches()
{
    DR43_MainWindow window(nullptr);
    // The main window owns the page as a hidden child, shown through page button 9.
    WidgetWireless* page = window.wirelessPage();
    QVERIFY(page);
    QCOMPARE(page->parentWidget(), &window);
    QVERIFY(page->isHidden());
    QVERIFY(window.pageButtons().at(9)->isHidden());

    std::vector<std::unique_ptr<RequestData>> sent;
    connect(&window, &DR43_MainWindow::evt_dataChanged, this, [&sent](RequestData* d) { sent.emplace_back(d); });

    // Showing the page asks for the four positions.
    emit window.pageButtons().at(9)->clicked(false);
    // Clicking that button emits one read of parameter 650 with kind 0 and shows the page.
    QCOMPARE(int(sent.size()), 1);
    QCOMPARE(sent.front()->id, 650);
    QCOMPARE(sent.front()->command, RequestData::Read);
    QCOMPARE(sent.front()->kind, 0);
    QVERIFY(!page->isHidden());

    // The page's writes go out through the window.
    page->radioButton(2)->click();
    page->slider(2)->setValue(15000);
    // Slider 2 at 15000 is channel 150, sent as 150 - 100 = 50 (0x32). The write leaves through
    // the window's own evt_dataChanged.
    QCOMPARE(int(sent.size()), 2);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(sent.back()->payload), 5), QByteArray::fromHex("0232000000"));

    // Reports of form 2 and form 1 reach it; other forms are ignored.
    auto report = [](int form, const QByteArray& payload) {
        // Builds a report the way the unit's answers reach the window: id 650, the form in
        // function, and the records in the payload.
        auto* d = new RequestData;
        d->id = 650;
        d->function = uint8_t(form);
        d->setBytes(0, payload.constData(), payload.size());
        return d;
    };
    window.on_updateUi(report(2, bytes({ 3, 10, 0x05, 0x19, 1 })));
    QCOMPARE(page->frequencyDisplay(3)->text(), QString("640.5"));
    window.on_updateUi(report(3, bytes({ 1, 10, 0x05, 0x00, 1 })));
    // A form 3 report is ignored, so position 1 keeps its initial 0.
    QCOMPARE(page->frequencyDisplay(1)->text(), QString("0"));
    // Form 1 carries four records in 20 bytes: one record for position 1 and three zero records
    // naming position 0, which are skipped. Its frequency 0x0005 shows as 0.5.
    window.on_updateUi(report(1, bytes({ 1, 10, 0x05, 0x00, 1 }) + QByteArray(15, '\0')));
    QCOMPARE(page->frequencyDisplay(1)->text(), QString("0.5"));
    QCOMPARE(page->channelEdit(1)->text(), QString("10"));
}

QTEST_MAIN(tst_WidgetWireless)
#include "tst_WidgetWireless.moc"
