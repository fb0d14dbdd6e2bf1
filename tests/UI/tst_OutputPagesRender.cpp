#include "MainWindowTestSupport.h"

#include "UI/Model/MainWindowState.h"
#include "UI/WidgetCenter.h"
#include "UI/WidgetSub.h"
#include "UI/WidgetSurround.h"

#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QtTest>

#include <memory>

// The three pages drawn offscreen in both languages, at the design size and at twice
// it, written as PNG files into the working folder for a look.
class tst_OutputPagesRender : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void render_data();
    void render();
};

void tst_OutputPagesRender::initTestCase()
{
    MainWindowTest::loadStartupState();
    g_isDiscoMode = false;
}

void tst_OutputPagesRender::render_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("scale");
    for (const char* page : { "surround", "centre", "sub" })
        for (int language : { 1, 0 })
            for (int scale : { 1, 2 })
                QTest::addRow("%s %s %dx", page, language ? "zh" : "en", scale)
                    << QString::fromLatin1(page) << language << scale;
}

void tst_OutputPagesRender::render()
{
    QFETCH(QString, page);
    QFETCH(int, language);
    QFETCH(int, scale);
    std::unique_ptr<OutputPage> widget;
    if (page == QLatin1String("surround")) {
        auto* p = new WidgetSurround(nullptr);
        p->setLanguage(language);
        widget.reset(p);
    } else if (page == QLatin1String("centre")) {
        auto* p = new WidgetCenter(nullptr);
        p->setLanguage(language);
        widget.reset(p);
    } else {
        auto* p = new WidgetSub(nullptr);
        p->setLanguage(language);
        widget.reset(p);
    }
    // The window's own dark skin lies behind the pages.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor(35, 44, 54));
    widget->setPalette(palette);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
    widget->resize(OutputPage::DesignWidth * scale, OutputPage::DesignHeight * scale);
    QTest::qWait(60); // the sliders and lists rescale their sheets 10 ms after a resize
    const QImage image = widget->grab().toImage();
    QCOMPARE(image.size(), QSize(OutputPage::DesignWidth * scale, OutputPage::DesignHeight * scale));
    // Something is drawn: many colours, not one flat fill.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7 * scale)
        for (int x = 0; x < image.width(); x += 5 * scale)
            colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() > 50, qPrintable(QString::number(colours.size())));
    const QString file = QStringLiteral("%1_%2_%3x.png").arg(page, language ? "zh" : "en").arg(scale);
    QVERIFY(image.save(file));
}

QTEST_MAIN(tst_OutputPagesRender)
#include "tst_OutputPagesRender.moc"
