/*
 * Checks the sound-field page through a Recorder built over it, which keeps every write with its
 * kind, id, bytes and time, and through a QSignalSpy on evt_Sound_Delay for the reported delays.
 * Each test gets a new page and recorder from init. Moving a speaker's slider, in hundredths of a
 * millisecond, must send one write, report the delay, move that speaker's icon and update its
 * metre readout and value edit. The reset is checked both for its spaced-out order of zero writes
 * and for a user change made while it is still pending.
 */
#include "InputPagesTestSupport.h"

#include "UI/WidgetSound.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/Slider.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using inputtest::Recorder;

// The sound-field page: delays written and reported, icons moved, the timed reset.
class tst_WidgetSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void delays_data();
    void delays();
    void iconsMove();
    void resetOrderAndTimes();
    void userChangeCancelsPendingReset();
    void writeWithoutReceiverIsFreed();

private:
    std::unique_ptr<WidgetSound> m_page;
    // Built over the page, so cleanup drops it before the page goes.
    std::unique_ptr<Recorder> m_rec;
};

void tst_WidgetSound::initTestCase()
{
    inputtest::loadSkin();
}

void tst_WidgetSound::init()
{
    m_page = std::make_unique<WidgetSound>(nullptr);
    m_rec = std::make_unique<Recorder>(m_page.get());
}

void tst_WidgetSound::cleanup()
{
    // The recorder goes first, as it was built over the page and must not outlive it.
    m_rec.reset();
    m_page.reset();
}

void tst_WidgetSound::delays_data()
{
    // Slider handles are hundredths of a millisecond and the code is tenths, so 1000 is 10 ms and
    // code 100. 1234 (12.34 ms) gives 123, and 4998 gives 500, the same code as 4999 and 5000.
    QTest::addColumn<int>("speaker");
    QTest::addColumn<int>("handle");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("metres");
    // Speakers: 0 surround left, 1 surround right, 2 music left, 3 music right, 4 sub, 5 centre.
    QTest::newRow("music left 10 ms") << 2 << 1000 << 176 << 4 << 100 << "3.39米";
    QTest::newRow("surround left 0.7 ms") << 0 << 70 << 508 << 8 << 7 << "0.24米";
    QTest::newRow("surround right 0.7 ms") << 1 << 70 << 509 << 16 << 7 << "0.24米";
    QTest::newRow("music right 12.34 ms") << 3 << 1234 << 177 << 5 << 123 << "4.18米";
    QTest::newRow("sub 49.98 ms") << 4 << 4998 << 398 << 7 << 500 << "16.95米";
    QTest::newRow("centre 49.99 ms") << 5 << 4999 << 288 << 6 << 500 << "17.00米";
    QTest::newRow("centre 50 ms") << 5 << 5000 << 288 << 6 << 500 << "17.00米";
}

void tst_WidgetSound::delays()
{
    QFETCH(int, speaker);
    QFETCH(int, handle);
    QFETCH(int, id);
    QFETCH(int, num);
    QFETCH(int, code);
    QFETCH(QString, metres);
    QSignalSpy reported(m_page.get(), &WidgetSound::evt_Sound_Delay);
    m_page->slider(speaker)->setValue(handle);
    // One slider move gives exactly one write of kind 5 to the speaker's own id, whose last word
    // is the tenths-of-a-millisecond code.
    QCOMPARE(m_rec->sent.size(), 1);
    QCOMPARE(m_rec->sent.at(0).kind, 5);
    QCOMPARE(m_rec->sent.at(0).id, id);
    QCOMPARE(m_rec->lastWord(), code);
    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported.at(0).at(0).toInt(), num);
    QCOMPARE(reported.at(0).at(1).toInt(), code);
    // The readout shows metres and the value edit milliseconds, handle / 100.
    QCOMPARE(m_page->icon(speaker)->readout()->text(), metres);
    QCOMPARE(m_page->valueEdit(speaker)->getValue(), float(handle) / 100.0f);
}

void tst_WidgetSound::iconsMove()
{
    // Icon 2 starts at (405, 306) and 10 ms moves it to (385, 301). The sub's icon moves left as
    // its delay grows: x is 367 at 1 ms and 245 at 50 ms.
    QCOMPARE(m_page->icon(2)->pos(), QPoint(405, 306));
    m_page->slider(2)->setValue(1000);
    QCOMPARE(m_page->icon(2)->pos(), QPoint(385, 301));
    m_page->slider(4)->setValue(100);
    QCOMPARE(m_page->icon(4)->pos(), QPoint(367, 366));
    m_page->slider(4)->setValue(5000);
    QCOMPARE(m_page->icon(4)->pos(), QPoint(245, 366));
    m_page->slider(0)->setValue(50);
    QCOMPARE(m_page->icon(0)->pos(), QPoint(405, 420));
    // Reset puts the three moved icons back and zeroes the sub's slider and readout at once,
    // without waiting for its timed writes.
    m_page->on_deal_btn_Reset();
    QCOMPARE(m_page->icon(0)->pos(), QPoint(405, 425));
    QCOMPARE(m_page->icon(2)->pos(), QPoint(405, 306));
    QCOMPARE(m_page->icon(4)->pos(), QPoint(370, 366));
    QCOMPARE(m_page->slider(4)->value(), 0);
    QCOMPARE(m_page->icon(4)->readout()->getValue(), 0.0f);
}

void tst_WidgetSound::resetOrderAndTimes()
{
    m_page->slider(1)->setValue(2000);
    m_rec->clear();
    QSignalSpy reported(m_page.get(), &WidgetSound::evt_Sound_Delay);
    // Record times are counted from here, so the click is time zero.
    m_rec->restartClock();
    QTest::mouseClick(m_page->resetButton(), Qt::LeftButton);
    // The six writes are spaced 60 ms apart, so they need at least 300 ms. The extra 350 ms wait
    // proves no seventh follows.
    QTRY_COMPARE_WITH_TIMEOUT(m_rec->sent.size(), 6, 10000);
    QTest::qWait(350);
    QCOMPARE(m_rec->sent.size(), 6);
    // Centre goes first and surround right last, each with two zero bytes.
    const int ids[6] = { 288, 398, 508, 176, 177, 509 };
    const int after[6] = { 0, 60, 120, 180, 240, 300 };
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(m_rec->sent.at(i).id, ids[i]);
        QCOMPARE(m_rec->sent.at(i).bytes, QByteArray::fromHex("0000"));
        // Timers never fire early; late is what a loaded machine gives.
        QVERIFY2(m_rec->sent.at(i).atMs >= after[i] - 2, qPrintable(QString::number(m_rec->sent.at(i).atMs)));
    }
    // The reset reports no delay through evt_Sound_Delay, yet the slider still ends at 0.
    QCOMPARE(reported.size(), 0);
    QCOMPARE(m_page->slider(1)->value(), 0);
}

void tst_WidgetSound::userChangeCancelsPendingReset()
{
    m_page->on_deal_btn_Reset();
    // The surround right write of 0 is due at 300 ms: the user's 20 ms wins over it.
    m_page->slider(1)->setValue(2000);
    // Still six writes in all: the user's write to 509 replaces the pending zero, and the wait
    // after it shows none comes later.
    QTRY_COMPARE_WITH_TIMEOUT(m_rec->sent.size(), 6, 10000);
    QTest::qWait(400);
    QCOMPARE(m_rec->sent.size(), 6);
    // Takes the last write to 509 and reads its two bytes low byte first, so 200 arrives as C8 00.
    int last509 = -1;
    for (const inputtest::Sent& s : m_rec->sent)
        if (s.id == 509)
            last509 = int(uint8_t(s.bytes.at(0)) | uint8_t(s.bytes.at(1)) << 8);
    QCOMPARE(last509, 200);
    QCOMPARE(m_page->slider(1)->value(), 2000);
}

void tst_WidgetSound::writeWithoutReceiverIsFreed()
{
    // With nobody listening the write is freed (ASan reports a leak otherwise).
    m_rec.reset();
    QSignalSpy reported(m_page.get(), &WidgetSound::evt_Sound_Delay);
    // Drives the delay through showDelay and runDelaySlot with no recorder attached. 25.5 ms is
    // reported as code 255 with number 16, the icon moves to (695, 432) and the slider to 2550.
    m_page->showDelay(1, 25.5f);
    m_page->runDelaySlot(1, 25.5f);
    QCOMPARE(reported.size(), 1);
    QCOMPARE(reported.at(0).at(0).toInt(), 16);
    QCOMPARE(reported.at(0).at(1).toInt(), 255);
    QCOMPARE(m_page->icon(1)->pos(), QPoint(695, 432));
    QCOMPARE(m_page->icon(1)->readout()->text(), QStringLiteral("8.65米"));
    QCOMPARE(m_page->slider(1)->value(), 2550);
    // The reset's timed writes also run with nobody listening. The 400 ms wait lets all six fire
    // before a new recorder is attached for cleanup.
    m_page->on_deal_btn_Reset();
    QTest::qWait(400);
    m_rec = std::make_unique<Recorder>(m_page.get());
}

QTEST_MAIN(tst_WidgetSound)
#include "tst_WidgetSound.moc"
