/*
 * Checks the 10-band WidgetCurveConfig_2 and 15-band WidgetCurveConfig_3 panels built from
 * WidgetCurveConfigItem bands: layout and default values, the pass switch's one-byte request,
 * sending after a curve drag, bulk loading of device records into the model, and the reset
 * confirmation. Each panel creates its bands in the shared CurveDataManager, and the test reads
 * captured requests from a Recorder attached to the panel.
 */
#include "PeqTestSupport.h"

#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Model/EQScales.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Curve/WidgetCurveConfig_2.h"
#include "UI/Curve/WidgetCurveConfig_3.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/LineEditPEQFreq.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QDialog>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>

using peqtest::Recorder;

class tst_WidgetCurveConfigVariants : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tenBands();
    void fifteenBands();
    void passWritesOneByte();
    void curveDragSendsAtOnce();
    void loaders();
    void resetAsksAndSendsNothing();
};

void tst_WidgetCurveConfigVariants::initTestCase()
{
    peqtest::loadSkin();
}

void tst_WidgetCurveConfigVariants::tenBands()
{
    // The second argument is the channel whose curve data the panel fills.
    WidgetCurveConfig_2 panel(20, 14);
    QCOMPARE(panel.size(), QSize(998, 168));
    QCOMPARE(panel.bandCount(), 10);
    QCOMPARE(panel.item(2)->geometry(), QRect(141, 0, 30, 168));
    QCOMPARE(panel.item(10)->m_editQ->text(), QString("2.30"));
    QCOMPARE(panel.item(3)->m_editFreq->getValue(), float(freqToPosition(31.5f)));
    CurveData* curve = CurveDataManager::getInstance()->getCurveData(14);
    QVERIFY(curve->getEQPoint(10));
    // Only points 1 to 10 are created for this channel.
    QVERIFY(!curve->getEQPoint(11));
    panel.retranslateUi();
    panel.setFreqQDisabled(true);
    QVERIFY(!panel.item(5)->m_editFreq->isEnabled());
}

void tst_WidgetCurveConfigVariants::fifteenBands()
{
    WidgetCurveConfig_3 panel(20, 15);
    QCOMPARE(panel.bandCount(), 15);
    QCOMPARE(panel.item(15)->geometry().x(), 969);
    QCOMPARE(panel.item(8)->m_editFreq->text(), QString("1000Hz"));
}

void tst_WidgetCurveConfigVariants::passWritesOneByte()
{
    WidgetCurveConfig_2 panel(20, 14);
    Recorder rec(&panel);
    QSignalSpy overlay(&panel, &WidgetCurveConfig_2::evt_PEQPASSChanged);
    // The pass switch is the panel's only direct PushButtonSwitch child; clicking it sends one
    // kind-2 request with a single byte, unlike the two-byte band requests.
    panel.findChild<PushButtonSwitch*>(QString(), Qt::FindDirectChildrenOnly)->click();
    QCOMPARE(rec.sent.size(), 1);
    QCOMPARE(rec.sent[0].kind, 2);
    QCOMPARE(rec.sent[0].id, 22);
    QCOMPARE(rec.sent[0].bytes.toHex(), QByteArray("01"));
    QCOMPARE(overlay.count(), 1);
    QCOMPARE(panel.getEQPass(), 1);
}

void tst_WidgetCurveConfigVariants::curveDragSendsAtOnce()
{
    WidgetCurveConfig_3 panel(1, 3);
    // Items start unarmed, so each is armed to let the drag send at once.
    for (int b = 1; b <= 15; ++b)
        panel.item(b)->m_armed = true;
    Recorder rec(&panel);
    EQPointParam p = *CurveDataManager::getInstance()->getEQParam(3, 2);
    p.gain = -3.0f;
    CurveDataManager::getInstance()->setEQParam(3, 2, p);
    panel.on_CurveChanged(2);
    QCOMPARE(rec.sent.size(), 2);
    // Gain then frequency are sent; -3 dB gives (-3 + 24) / 0.2 = 105, 0x69.
    QCOMPARE(rec.sent[0].id, 10 + 132 + 2);
    QCOMPARE(rec.sent[0].bytes.toHex(), QByteArray("6900"));
}

void tst_WidgetCurveConfigVariants::loaders()
{
    WidgetCurveConfig_3 panel(1, 16);
    Recorder rec(&panel);
    // updateEQInfo1 reads 15 six-byte records: a four-byte float frequency, then two bytes that
    // must load as gain 3.0 dB and Q 2.5; only band 15 is filled here.
    uchar six[15 * 6] = {};
    const float hz = 500.0f;
    // memcpy writes the float in host byte order.
    std::memcpy(six + 6 * 14, &hz, 4);
    six[6 * 14 + 4] = 150;
    six[6 * 14 + 5] = 25;
    panel.updateEQInfo1(six);
    const EQPointParam* p = CurveDataManager::getInstance()->getEQParam(16, 15);
    QCOMPARE(p->freq, 500.0f);
    QCOMPARE(p->gain, 3.0f);
    QCOMPARE(p->Q, 2.5f);
    QCOMPARE(panel.item(15)->m_editGain->text(), QString("3.0dB"));

    // updateEQInfo2 reads 10 fourteen-byte records with three floats from offset 2; band 10 is
    // expected to load as 2000 Hz, -6 dB and Q 4.
    uchar fourteen[10 * 14] = {};
    const float rec14[3] = { 2000.0f, 60.0f, 40.0f };
    std::memcpy(fourteen + 14 * 9 + 2, rec14, 12);
    panel.updateEQInfo2(fourteen);
    p = CurveDataManager::getInstance()->getEQParam(16, 10);
    QCOMPARE(p->freq, 2000.0f);
    QCOMPARE(p->gain, -6.0f);
    QCOMPARE(p->Q, 4.0f);
    panel.syncWidgetData();
    // Loading and syncing update the model and widgets without sending.
    QVERIFY(rec.sent.isEmpty());
}

void tst_WidgetCurveConfigVariants::resetAsksAndSendsNothing()
{
    WidgetCurveConfig_2 panel(20, 14);
    Recorder rec(&panel);
    bool seen = false;
    // on_valueReset blocks in a modal dialog, so this timer runs inside that dialog's event loop,
    // checks its size and rejects it.
    QTimer::singleShot(100, [&seen] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen = dialog->size() == QSize(315, 194);
            dialog->reject();
        }
    });
    panel.on_valueReset();
    QVERIFY(seen);
    // A declined reset sends nothing.
    QVERIFY(rec.sent.isEmpty());
}

QTEST_MAIN(tst_WidgetCurveConfigVariants)
#include "tst_widgetcurveconfigvariants.moc"
