// The bottom bar with the channel strip, the seat-delay dialog and the main output page
// rendered in both languages at the design size and at twice the pixel density.
// With V9PC_RENDER_DIR set the pictures are kept for a look by eye.
#include "BarsTestSupport.h"

#include "UI/Curve/CurveDataManager.h"
#include "UI/Kit/Dialog.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetCar.h"
#include "UI/WidgetChannel.h"
#include "UI/WidgetChannelItem.h"
#include "UI/WidgetMainOutPut.h"
#include "UI/WidgetMainValume_2.h"

#include <QPainter>
#include <QtTest>

#include <memory>

// Each row builds a bottom bar, its seat-delay dialog and a main output page in one language,
// renders them at the row's scale, checks their sizes and that enough was drawn, and saves the
// pictures.
class tst_OutputRenders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void render_data();
    void render();
};

namespace {

// The widget painted at the given pixel density.
QPixmap renderAt(QWidget* widget, qreal scale)
{
    // The pixmap holds scale times the widget's pixels in each direction and has a device pixel
    // ratio of scale, so the widget paints at its logical size but in finer detail; at 2.0 a 1200
    // by 240 bar gives 2400 by 480 pixels.
    QPixmap pixmap(widget->size() * scale);
    pixmap.setDevicePixelRatio(scale);
    // Filled first, because DrawChildren alone leaves the window background unpainted.
    pixmap.fill(QColor(0x1A, 0x21, 0x2B));
    widget->render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    return pixmap;
}

// Share of pixels that differ from the background: a rendering that drew nothing is empty.
double drawnShare(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    // The top-left pixel stands for the background, and every fourth pixel in each direction is
    // compared with it.
    const QRgb background = image.pixel(0, 0);
    int differ = 0;
    int total = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4, ++total)
            differ += image.pixel(x, y) != background ? 1 : 0;
    // An empty picture gives 0 instead of dividing by zero.
    return total ? double(differ) / total : 0.0;
}

} // namespace

void tst_OutputRenders::initTestCase()
{
    barstest::loadSkin();
    // The channel areas of the window hold the channels' curves (and link groups).
    for (int n = 1; n <= 17; ++n)
        CurveDataManager::getInstance()->addCurveData(n);
}

void tst_OutputRenders::render_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("Chinese 1x") << false << 1.0;
    QTest::newRow("English 1x") << true << 1.0;
    QTest::newRow("Chinese 2x") << false << 2.0;
    QTest::newRow("English 2x") << true << 2.0;
}

void tst_OutputRenders::render()
{
    QFETCH(bool, english);
    QFETCH(qreal, scale);
    // Only English rows install a translation; Chinese rows install none.
    std::unique_ptr<barstest::English> translation;
    if (english) {
        translation = std::make_unique<barstest::English>();
        QVERIFY(translation->loaded());
    }
    const LANGUAGE_NUM language = english ? LANGUAGE_ENGLISH : LANGUAGE_CHINESE;
    const QString suffix = QStringLiteral("%1_%2x.png").arg(english ? "en" : "zh").arg(int(scale));

    QWidget window;
    window.resize(1200, 730);
    auto* bar = new WidgetBottom_2(&window);
    // Records what the bar sends; the row must end with nothing sent.
    barstest::Recorder rec(bar);
    WidgetChannel_2* strip = bar->channelStrip();
    bar->setLanguage(language);
    strip->setLanguage(language);
    bar->carPage()->setLanguage(language);
    strip->setGain(2, -12.0f);
    strip->setMute(3, 1);
    strip->setPhase(4, 1);
    strip->setFreqType(6, 3);
    CurveDataManager::getInstance()->setChannelLink(1, 1);
    CurveDataManager::getInstance()->setChannelLink(5, 1);
    strip->updateLinkView();
    bar->carPage()->setDelay(1, 5.0f);
    bar->carPage()->setDelay(4, 12.3f);
    bar->carPage()->on_channelChecked(4);
    bar->mainVolume()->setVolume(-6.5f);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(strip->item(1)->m_buttonDelay->text(), QStringLiteral("4.99"));

    const QPixmap barPicture = renderAt(bar, scale);
    QCOMPARE(barPicture.size(), QSize(1200, 240) * scale);
    QVERIFY(drawnShare(barPicture) > 0.05);
    barstest::saveRender(barPicture, QStringLiteral("bottom_bar_") + suffix);

    // Clicking 4 opens the seat-delay dialog, which is rendered once it is exposed and hidden
    // again before the page is built.
    bar->on_click(4);
    QVERIFY(QTest::qWaitForWindowExposed(bar->delayDialog()));
    const QPixmap dialogPicture = renderAt(bar->delayDialog(), scale);
    QCOMPARE(dialogPicture.size(), QSize(590, 400) * scale);
    QVERIFY(drawnShare(dialogPicture) > 0.05);
    barstest::saveRender(dialogPicture, QStringLiteral("seat_dialog_") + suffix);
    bar->delayDialog()->hide();

    WidgetMainOutPut page;
    // This page takes 0 for English and 1 for Chinese.
    page.setLanguage(english ? 0 : 1);
    ParamsConfig_MainOutPut r;
    r.nLeftDelay = 123;
    r.nRightMute = 1;
    r.sing.nMusicLevel = 37;
    r.sing.nMusicLevelPhase = 1;
    r.sing.nMicLevel = 50;
    r.sing.nLimitLevel = 27;
    r.sing.nAttackTime = 9;
    r.sing.nReleaseTime = 3;
    r.sing.nLimitRatio = 22;
    for (int b = 0; b < 5; ++b)
        r.sing.peq[size_t(b)] = PEQBandWords { 0, uint16_t(60 + 55 * b), uint16_t(b % 2 ? 140 : 105), 16, 0 };
    page.set_MainOutPut_Data(&r);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Gives timers started when the page is shown time to run before the picture is taken.
    QTest::qWait(150);
    const QPixmap pagePicture = renderAt(&page, scale);
    QCOMPARE(pagePicture.size(), QSize(1190, 680) * scale);
    QVERIFY(drawnShare(pagePicture) > 0.05);
    barstest::saveRender(pagePicture, QStringLiteral("main_output_") + suffix);
    // The links live in the shared CurveDataManager, so they are cleared for the next row to start
    // without any.
    CurveDataManager::getInstance()->clearLinks();
    QCOMPARE(rec.sent.size(), 0);
}

QTEST_MAIN(tst_OutputRenders)
#include "tst_OutputRenders.moc"
