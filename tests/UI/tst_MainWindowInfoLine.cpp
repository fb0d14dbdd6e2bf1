/*
 * Opens one visible main window per language and, on each equaliser page, drags band
 * infoline::Band to the far corner of the plot, then resizes the window through a list of sizes
 * and checks the information line with infoline::verifyLine after each one. windowIn keeps the
 * window between rows that share a language and rebuilds it when the language changes. Every row
 * starts at 1200x730 and reads the edited values back from CurveDataManager. cleanupTestCase drops
 * the window, removes the language file and sets g_language back to 1.
 */
#include "MainWindowTestSupport.h"
#include "UI/Curve/InfoLineTestSupport.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The curve's information line on every equaliser page through the window's resizes: it
// keeps the band the user just edited and stays whole inside the plot at every size.
class tst_MainWindowInfoLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void resizeKeepsTheEditedBand_data();
    void resizeKeepsTheEditedBand();

private:
    // Returns null when the window is not exposed in time, comes up in another language, or its
    // idle pages are not ready within 30 seconds.
    DR43_MainWindow* windowIn(int language);

    std::unique_ptr<DR43_MainWindow> m_window;
    // -1 means no window has been built yet.
    int m_windowLanguage = -1;
};

using Sizes = QList<QSize>;
// Lets a list of sizes be used as a QTest data column.
Q_DECLARE_METATYPE(Sizes)

void tst_MainWindowInfoLine::initTestCase()
{
    MainWindowTest::loadStartupState();
}

void tst_MainWindowInfoLine::cleanupTestCase()
{
    m_window.reset();
    MainWindowTest::removeLanguageFile();
    // Sets the global back to 1, the language windowIn expects when no language file exists.
    g_language = 1;
}

// One window per language, opened as the program starts in it.
DR43_MainWindow* tst_MainWindowInfoLine::windowIn(int language)
{
    if (m_window && m_windowLanguage == language)
        return m_window.get();
    m_window.reset();
    if (language == 0)
        MainWindowTest::writeLanguageFile(QByteArray(1, '\0'));
    else
        MainWindowTest::removeLanguageFile();
    auto w = std::make_unique<DR43_MainWindow>(nullptr);
    // The receivers delete the objects sent through these signals, and using the window as context
    // drops the connections with it.
    connect(w.get(), &DR43_MainWindow::evt_dataChanged, w.get(), [](RequestData* d) { delete d; });
    connect(w.get(), &DR43_MainWindow::evt_systemFunc, w.get(), [](SystemData* d, bool) { delete d; });
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get(), 20000) || w->language() != language)
        return nullptr;
    if (!QTest::qWaitFor([&] { return w->idlePagesReady(); }, 30000))
        return nullptr;
    m_window = std::move(w);
    m_windowLanguage = language;
    return m_window.get();
}

void tst_MainWindowInfoLine::resizeKeepsTheEditedBand_data()
{
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<int>("language");
    QTest::addColumn<Sizes>("sizes");
    const char* const pages[] = { "music", "microphone", "effect", "main output", "centre", "subwoofer", "surround" };
    const Sizes seen { QSize(1300, 791), QSize(1200, 730) };
    for (int language : { 1, 0 })
        for (int i = 0; i < 7; ++i)
            QTest::addRow("%s, %s, 1300x791 -> 1200x730", pages[i], language == 1 ? "Chinese" : "English")
                << i << language << seen;
    // The wider list is run only for pages 0 and 3, music and main output, and in Chinese, which
    // rebuilds the window after the English rows.
    const Sizes wide { QSize(1800, 1095), QSize(1024, 623), QSize(1920, 1050), QSize(1200, 730) };
    for (int i : { 0, 3 })
        QTest::addRow("%s, Chinese, 1800x1095 -> 1024x623 -> 1920x1050 -> 1200x730", pages[i]) << i << 1 << wide;
}

void tst_MainWindowInfoLine::resizeKeepsTheEditedBand()
{
    QFETCH(int, pageIndex);
    QFETCH(int, language);
    QFETCH(Sizes, sizes);
    DR43_MainWindow* w = windowIn(language);
    QVERIFY(w);
    // Both size lists end at 1200x730, so a reused window usually needs no resize here.
    if (w->size() != QSize(1200, 730)) {
        w->resize(1200, 730);
        QTRY_COMPARE_WITH_TIMEOUT(w->size(), QSize(1200, 730), 20000);
    }
    w->pageButtons().at(pageIndex)->click();
    // currentPage counts from 1 while the button list counts from 0.
    QTRY_COMPARE_WITH_TIMEOUT(w->currentPage(), pageIndex + 1, 20000);
    QWidget* page = w->page(pageIndex);
    QVERIFY(page);
    const QList<WidgetOnPainting*> canvases = page->findChildren<WidgetOnPainting*>();
    const QList<WidgetCurveConfig*> editors = page->findChildren<WidgetCurveConfig*>();
    QCOMPARE(canvases.size(), 1);
    QCOMPARE(editors.size(), 1);
    WidgetOnPainting* canvas = canvases.first();
    QTRY_VERIFY_WITH_TIMEOUT(canvas->isVisible(), 20000);

    // Band 1 dragged as far right and up as it goes: the 20 kHz band at the edge.
    PushButtonEQ* handle = canvas->button(infoline::Band);
    QVERIFY(handle && handle->isVisible());
    // The drag of 2000 pixels right and up goes past any plot size, so the handle stops at the
    // edge.
    curvetest::dragBy(handle, 2000, -2000);
    const InfoShowGroup* box = canvas->infoShowGroup();
    QCOMPARE(box->selectedPointId(), infoline::Band);
    // The edited band is read back from the model instead of being assumed, so the checks use
    // whatever values the drag left there.
    const EQPointParam edited = *CurveDataManager::getInstance()->getEQParam(canvas->channel(), infoline::Band);
    infoline::verifyLine(canvas, edited.freq, edited.gain, edited.Q, "edited");
    // Later sizes would only repeat a failure already reported, so the row stops here.
    if (QTest::currentTestFailed())
        return;

    for (const QSize& size : qAsConst(sizes)) {
        // The band editor announces its bands again after each resize of its own.
        QSignalSpy passes(editors.first(), &WidgetCurveConfig::evt_bandsReloading);
        w->resize(size);
        QTRY_COMPARE_WITH_TIMEOUT(w->size(), size, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            std::any_of(passes.cbegin(), passes.cend(), [](const QList<QVariant>& a) { return !a.at(0).toBool(); }),
            20000);
        // The label is turned into Latin-1 bytes because verifyLine takes a C string.
        const QByteArray when = QStringLiteral("at %1x%2").arg(size.width()).arg(size.height()).toLatin1();
        infoline::verifyLine(canvas, edited.freq, edited.gain, edited.Q, when.constData());
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(tst_MainWindowInfoLine)
#include "tst_MainWindowInfoLine.moc"
