#pragma once

// The curve's information line at the plot's edges, shared by the tests at pixel ratio
// 1 and 2: for a band at the edges of the scales, on canvases of the sizes the window's
// resizes give, in both languages, the line lies whole inside the plot, beside its handle.

#include "CurveTestSupport.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/Curve/InfoShowGroup.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Widgets/Label.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/Resources.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace infoline {

constexpr int Channel = 1; // the music page's curve
constexpr int Band = 1;

inline void loadSkin()
{
    initV9Resources();
    reloadGlobalStyle();
    GlobalXMLConfiguration::XMLInit1(QStringLiteral(":/res/xml/450.xml"));
    curvetest::ensureChannel(Channel);
}

// The window's language while it lives: g_language and the English translation.
class Language
{
public:
    explicit Language(int language)
    {
        g_language = language;
        if (language == 0 && m_english.load(QStringLiteral(":/res/tr/english.qm")))
            m_installed = QCoreApplication::installTranslator(&m_english);
    }
    ~Language()
    {
        if (m_installed)
            QCoreApplication::removeTranslator(&m_english);
        g_language = 1;
    }
    bool ready(int language) const { return language != 0 || m_installed; }

private:
    QTranslator m_english;
    bool m_installed = false;
};

// The curve area of the music page in a window of that size.
inline QSize curveSizeIn(const QSize& window)
{
    return QSize(1070 * window.width() / 1200, 283 * window.height() / 730);
}

inline void addRows(qreal ratio)
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<float>("freq");
    QTest::addColumn<float>("gain");
    QTest::addColumn<float>("q");
    QTest::addColumn<int>("language");
    const struct
    {
        const char* name;
        float freq, gain, q;
    } bands[] = {
        { "top-left: lowest frequency, highest gain", 19.6f, 12.0f, 128.0f },
        { "left edge: lowest frequency, 0 dB", 19.6f, 0.0f, 1.4f },
        { "bottom-left: lowest frequency, lowest gain", 19.6f, -24.0f, 0.4f },
        { "top edge: 1 kHz, highest gain", 1000.0f, 12.0f, 1.4f },
        { "middle: 1 kHz, +3 dB", 1000.0f, 3.0f, 1.4f },
        { "bottom edge: 1 kHz, lowest gain", 1000.0f, -24.0f, 1.4f },
        { "top-right: highest frequency, highest gain", 20600.0f, 12.0f, 128.0f },
        { "right edge: 20 kHz, +0.04 dB shown as 0.0", 20000.0f, 0.04f, 2.0f },
        { "right edge: highest frequency, 0 dB", 20600.0f, 0.0f, 0.4f },
        { "bottom-right, longest text: highest frequency, lowest gain, Q 128", 20600.0f, -24.0f, 128.0f },
    };
    const QSize windows[]
        = { { 1200, 730 }, { 1300, 791 }, { 1800, 1095 }, { 1920, 1050 }, { 1024, 623 }, { 800, 487 } };
    for (const QSize& window : windows)
        for (const auto& band : bands)
            for (int language : { 1, 0 })
                QTest::addRow("%s, window %dx%d, %s, %gx", band.name, window.width(), window.height(),
                    language == 1 ? "Chinese" : "English", ratio)
                    << window << band.freq << band.gain << band.q << language;
}

inline QString lineText(float freq, float gain, float q)
{
    return QStringLiteral("F:%1Hz. G:%2dB. Q:%3")
        .arg(QString::number(double(freq), 'f', 1), QString::number(double(gain), 'f', 1),
            QString::number(double(q), 'f', 1));
}

// The band edited as its editor does: the point written, then announced to the canvas.
inline void edit(WidgetCurve* curve, float freq, float gain, float q)
{
    CurveDataManager::getInstance()->setEQParam(Channel, Band, curvetest::param(0, freq, gain, q));
    emit curve->evt_ConfigChanged(Band);
}

// The line shows the band whole, inside the plot the canvas draws, beside the band's
// handle: under it for a gain above 0 dB as shown, else over it; centred on it unless
// that would leave the plot, then against the plot's edge.
inline void verifyLine(const WidgetOnPainting* canvas, float freq, float gain, float q, const char* when)
{
    const InfoShowGroup* box = canvas->infoShowGroup();
    const Label* line = box->label();
    const CurveData* d = canvas->curveData();
    const QRect plot(d->left(), d->top(), d->width(), d->height());
    const QRect g = line->geometry();
    const QRect h = canvas->button(Band)->geometry();
    const QString where = QStringLiteral("%1: line %2,%3 %4x%5 in plot %6,%7 %8x%9 on canvas %10x%11, handle %12,%13")
                              .arg(QLatin1String(when))
                              .arg(g.x())
                              .arg(g.y())
                              .arg(g.width())
                              .arg(g.height())
                              .arg(plot.x())
                              .arg(plot.y())
                              .arg(plot.width())
                              .arg(plot.height())
                              .arg(canvas->width())
                              .arg(canvas->height())
                              .arg(h.x())
                              .arg(h.y());
    QVERIFY2(!line->isHidden(), qPrintable(where));
    QCOMPARE(box->selectedPointId(), Band);
    QCOMPARE(line->text(), lineText(freq, gain, q));
    QCOMPARE(QSize(d->layoutWidth(), d->layoutHeight()), canvas->size());

    QVERIFY2(plot.contains(g), qPrintable(where));
    const QFontMetrics fm = line->fontMetrics();
    QVERIFY2(fm.horizontalAdvance(line->text()) <= line->contentsRect().width(), qPrintable(where));
    QVERIFY2(fm.height() <= line->contentsRect().height(), qPrintable(where));
    QVERIFY2(line->sizeHint().width() <= g.width() && line->sizeHint().height() <= g.height(), qPrintable(where));

    if (QString::number(double(gain), 'f', 1).toFloat() > 0.0f)
        QVERIFY2(g.top() == h.bottom() + 1, qPrintable(where));
    else
        QVERIFY2(g.bottom() + 1 == h.top(), qPrintable(where));
    QVERIFY2(g.left() <= h.center().x() && h.center().x() <= g.right(), qPrintable(where));
    const int centred = h.x() + h.width() / 2 - g.width() / 2;
    if (centred >= plot.left() && centred + g.width() <= plot.right() + 1)
        QVERIFY2(g.x() == centred, qPrintable(where));
    else
        QVERIFY2(g.left() == plot.left() || g.right() == plot.right(), qPrintable(where));
}

// One row: the band edited at the design size, the window resized (the line shown
// follows), and the band edited again at that size.
inline void runRow()
{
    QFETCH(QSize, window);
    QFETCH(float, freq);
    QFETCH(float, gain);
    QFETCH(float, q);
    QFETCH(int, language);
    const Language shown(language);
    QVERIFY(shown.ready(language));
    auto curve = std::make_unique<WidgetCurve>(Channel);
    curve->show();
    QVERIFY(QTest::qWaitForWindowExposed(curve.get(), 20000));
    const WidgetOnPainting* canvas = curve->m_painting;

    edit(curve.get(), freq, gain, q);
    verifyLine(canvas, freq, gain, q, "at the design size");
    if (QTest::currentTestFailed())
        return;

    const QSize size = curveSizeIn(window);
    curve->resize(size);
    QTRY_COMPARE_WITH_TIMEOUT(curve->size(), size, 20000);
    verifyLine(canvas, freq, gain, q, "after the resize");
    if (QTest::currentTestFailed())
        return;

    edit(curve.get(), freq, gain, q);
    verifyLine(canvas, freq, gain, q, "edited at the new size");
}

} // namespace infoline
