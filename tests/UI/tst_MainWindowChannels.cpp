/*
 * Tests the main window's channel buttons and channel areas, the relay of requests from its bars
 * and areas, what the window shows once built, and how it reads its skin picture from a style
 * sheet. A replacement global operator delete records the freeing of blocks a test has put in a
 * watched set, which lets the relay test see that requests nobody receives are deleted. Tests that
 * need a window keep it in m_window; cleanup destroys it, leaves the input view and reloads the
 * unchanged 450.xml, since one test loads a copy with another channel count.
 */
#include "MainWindowTestSupport.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/CurveGlobals.h"
#include "UI/DR43_MainWindow.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetTitle_3.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/DeviceFlags.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <new>
#include <set>

// Tracks which blocks are freed, so that a test can see a record being deleted.
namespace {
// Null except during requestsWithoutListenerAreDeleted, so every other delete only pays one null
// check.
std::set<void*>* g_watched = nullptr;
std::set<void*>* g_freed = nullptr;
} // namespace

void operator delete(void* p) noexcept
{
    // Only pointers the test put in the watched set are recorded; the block is freed in every
    // case.
    if (g_watched && g_watched->count(p))
        g_freed->insert(p);
    std::free(p);
}

// Sized delete is routed through the unsized one so that frees are watched whichever form is
// called.
void operator delete(void* p, std::size_t) noexcept
{
    ::operator delete(p);
}

// Channel areas, channel buttons and their bounds; the relay of requests.
class tst_MainWindowChannels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buttonCountIsCapped_data();
    void buttonCountIsCapped();
    void configuredChannelsGiveButtons_data();
    void configuredChannelsGiveButtons();
    void channelOutsideRangeIsIgnored_data();
    void channelOutsideRangeIsIgnored();
    void channelChoiceShowsItsArea();
    void channelNamesPerView();
    void inputViewLaysOutTwelveButtons();
    void checkedButtonsChooseCurves();
    void requestsWithoutListenerAreDeleted();
    void requestsReachListener();
    void windowShowsWhatItShould();
    void windowPaintsItsSkinWithoutCascadingSheet_data();
    void windowPaintsItsSkinWithoutCascadingSheet();

private:
    static void loadConfigurationWithChannels(int channels);
    std::unique_ptr<DR43_MainWindow> m_window;
};

// Replaces the Channels element of the bundled 450.xml with the given count, e.g. 25, and loads
// the result, so the window built next sees that many channels.
void tst_MainWindowChannels::loadConfigurationWithChannels(int channels)
{
    QFile file(QStringLiteral(":/res/xml/450.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QRegularExpression(QStringLiteral("<Channels>\\d+</Channels>")),
        QStringLiteral("<Channels>%1</Channels>").arg(channels));
    QByteArray document = text.toUtf8();
    QVERIFY(GlobalXMLConfiguration::XMLInit1(document));
}

void tst_MainWindowChannels::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
}

void tst_MainWindowChannels::init()
{
    g_isInputView = false;
}

void tst_MainWindowChannels::cleanup()
{
    m_window.reset();
    g_isInputView = false;
    // Restores the unmodified configuration after configuredChannelsGiveButtons has loaded an
    // edited copy.
    GlobalXMLConfiguration::XMLInit1(QStringLiteral(":/res/xml/450.xml"));
}

void tst_MainWindowChannels::buttonCountIsCapped_data()
{
    QTest::addColumn<int>("configured");
    QTest::addColumn<int>("buttons");
    // The count is clamped to 0..17: a negative count gives no buttons, and anything over 17 gives
    // 17.
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("negative") << -3 << 0;
    QTest::newRow("12") << 12 << 12;
    QTest::newRow("17") << 17 << 17;
    QTest::newRow("18 capped") << 18 << 17;
    QTest::newRow("1000 capped") << 1000 << 17;
}

void tst_MainWindowChannels::buttonCountIsCapped()
{
    QFETCH(int, configured);
    QFETCH(int, buttons);
    QCOMPARE(DR43_MainWindow::channelButtonCount(configured), buttons);
}

void tst_MainWindowChannels::configuredChannelsGiveButtons_data()
{
    QTest::addColumn<int>("configured");
    QTest::addColumn<int>("buttons");
    QTest::newRow("12 channels") << 12 << 12;
    QTest::newRow("25 channels capped at 17") << 25 << 17;
}

void tst_MainWindowChannels::configuredChannelsGiveButtons()
{
    QFETCH(int, configured);
    QFETCH(int, buttons);
    loadConfigurationWithChannels(configured);
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    // The button list follows the clamped configured count, while the areas checked below do not.
    QCOMPARE(m_window->channelButtons().size(), buttons);
    for (int n = 1; n <= buttons; ++n) {
        PushButtonSwitch* b = m_window->channelButtons().at(n - 1);
        // Ids count from 1, so each button's id is its channel number.
        QCOMPARE(b->getId(), uint16_t(n));
        QCOMPARE(b->text(), QStringLiteral("CH%1").arg(n));
    }
    // The 17 channel areas are there all the same (built on first use).
    for (int n = 1; n <= 17; ++n)
        QVERIFY(m_window->channelArea(n));
    // There are 17 areas, so channel 18 gets none.
    QVERIFY(!m_window->channelArea(18));
}

void tst_MainWindowChannels::channelOutsideRangeIsIgnored_data()
{
    QTest::addColumn<int>("channel");
    QTest::newRow("0") << 0;
    QTest::newRow("-1") << -1;
    QTest::newRow("18") << 18;
    QTest::newRow("129") << 129;
}

void tst_MainWindowChannels::channelOutsideRangeIsIgnored()
{
    QFETCH(int, channel);
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    QWidget* before = m_window->currentWidget();
    // An out-of-range channel leaves the page on show and the current channel, 1, untouched.
    m_window->on_channelChecked(channel);
    QCOMPARE(m_window->currentWidget(), before);
    QCOMPARE(m_window->currentChannel(), 1);
    QVERIFY(!before || !before->isHidden());
}

void tst_MainWindowChannels::channelChoiceShowsItsArea()
{
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    QWidget* before = m_window->currentWidget(); // the music page
    m_window->on_channelChecked(5);
    // Choosing a channel swaps the music page for that channel's area and sets the same channel in
    // the curve data singleton.
    QCOMPARE(m_window->currentWidget(), static_cast<QWidget*>(m_window->channelTop(5)));
    QVERIFY(!m_window->channelTop(5)->isHidden());
    QVERIFY(before->isHidden());
    QCOMPARE(m_window->currentChannel(), 5);
    QCOMPARE(CurveDataManager::getInstance()->getCurrentChannel(), 5);
    m_window->on_channelChecked(17);
    // Choosing another channel hides the previous area, so one area shows at a time.
    QVERIFY(m_window->channelTop(5)->isHidden());
    QVERIFY(!m_window->channelTop(17)->isHidden());
}

void tst_MainWindowChannels::channelNamesPerView()
{
    // Keyed by channel number as text; each entry maps a view, "0" or "1", to that channel's name
    // in it.
    const QVariantMap map = DR43_MainWindow::channelTextMap();
    QCOMPARE(map.size(), 17);
    auto name
        = [&map](int n, const char* view) { return map.value(QString::number(n)).toMap().value(view).toString(); };
    // In view 0, channels 1 to 6 are Hi-1 to Hi-6 and 7 to 12 are Low-1 to Low-6, so channel 12 is
    // Low-6.
    QCOMPARE(name(1, "0"), QStringLiteral("Hi-1"));
    QCOMPARE(name(6, "0"), QStringLiteral("Hi-6"));
    QCOMPARE(name(7, "0"), QStringLiteral("Low-1"));
    QCOMPARE(name(12, "0"), QStringLiteral("Low-6"));
    QCOMPARE(name(13, "0"), QStringLiteral("BT"));
    QCOMPARE(name(17, "0"), QStringLiteral("COAX"));
    QCOMPARE(name(1, "1"), QStringLiteral("CH1"));
    QCOMPARE(name(17, "1"), QStringLiteral("CH17"));
}

void tst_MainWindowChannels::inputViewLaysOutTwelveButtons()
{
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    g_isInputView = true;
    m_window->hideOrShowChannel();
    // Step between buttons is 8% of the column height, truncated; a 250-pixel column gives 20,
    // putting the twelve shown buttons at 0, 20, .., 220.
    const int t = static_cast<int>(m_window->channelColumn()->height() * 0.08);
    QStringList shown;
    QList<int> ys;
    for (PushButtonSwitch* b : m_window->channelButtons())
        if (!b->isHidden()) {
            shown << b->text();
            ys << b->y();
        }
    // These are not the first twelve channels' names: after Low-2 come BT, UDISK, OPT and USB.
    QCOMPARE(shown,
        (QStringList {
            "Hi-1", "Hi-2", "Hi-3", "Hi-4", "Hi-5", "Hi-6", "Low-1", "Low-2", "BT", "UDISK", "OPT", "USB" }));
    // Hidden buttons take no slot; the shown ones are packed from the top.
    for (int i = 0; i < ys.size(); ++i)
        QCOMPARE(ys.at(i), i * t);

    g_isInputView = false;
    m_window->hideOrShowChannel();
    shown.clear();
    for (PushButtonSwitch* b : m_window->channelButtons())
        if (!b->isHidden())
            shown << b->text();
    // Back in the output view, the twelve shown buttons read CH1 to CH12.
    QCOMPARE(shown.size(), 12);
    QCOMPARE(shown.first(), QStringLiteral("CH1"));
    QCOMPARE(shown.last(), QStringLiteral("CH12"));
}

void tst_MainWindowChannels::checkedButtonsChooseCurves()
{
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    // Indexes 2 and 6 are channels 3 and 7; each click toggles its channel in
    // g_shownCurveChannels, which keeps the order of checking.
    m_window->channelButtons().at(2)->click();
    m_window->channelButtons().at(6)->click();
    QCOMPARE(g_shownCurveChannels, (QList<int> { 3, 7 }));
    m_window->channelButtons().at(2)->click();
    QCOMPARE(g_shownCurveChannels, (QList<int> { 7 }));
    m_window->channelButtons().at(6)->click();
    QVERIFY(g_shownCurveChannels.isEmpty());
}

void tst_MainWindowChannels::requestsWithoutListenerAreDeleted()
{
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    std::set<void*> watched;
    std::set<void*> freed;
    auto* data = RequestData::write(5, 632);
    auto* func = new SystemData(7);
    watched = { data, func };
    // The sets are filled first and the hooks set only now, then cleared right after the two
    // emits, so only frees caused by those emits are recorded.
    g_watched = &watched;
    g_freed = &freed;
    // Nothing is connected to the window's evt_dataChanged, so this request has no receiver and is
    // expected to be deleted.
    emit m_window->titleBar()->evt_dataChanged(data);
    emit m_window->channelArea(3)->evt_systemFunc(func, false);
    g_watched = nullptr;
    g_freed = nullptr;
    // Both the title bar's request and channel 3's system function object were freed.
    QCOMPARE(freed.size(), size_t(2));
}

void tst_MainWindowChannels::requestsReachListener()
{
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    std::vector<std::unique_ptr<RequestData>> got;
    connect(
        m_window.get(), &DR43_MainWindow::evt_dataChanged, this, [&got](RequestData* data) { got.emplace_back(data); });
    auto* data = RequestData::write(5, 632);
    emit m_window->bottomBar()->evt_dataChanged(data);
    emit m_window->channelArea(17)->evt_dataChanged(RequestData::write(11, 100));
    QCOMPARE(got.size(), size_t(2));
    // The very object sent is passed on, not a copy.
    QCOMPARE(got[0].get(), data);
    QCOMPARE(got[1]->id, 100);
}

void tst_MainWindowChannels::windowShowsWhatItShould()
{
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    // The connection button refuses presses for the first seconds.
    auto* link = m_window->titleBar()->findChild<QPushButton*>(QStringLiteral("m_PushbuttLink"));
    QVERIFY(link);
    QVERIFY(!link->isEnabled());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // 1200 by 730 is the window's starting size, before any resize.
    QCOMPARE(m_window->size(), QSize(1200, 730));
    // The skin's picture is painted; no sheet on the window cascades to the areas.
    QVERIFY(m_window->styleSheet().isEmpty());
    const QImage shot = m_window->grab().toImage();
    const QImage skin = QImage(QStringLiteral(":/res/img/T450_PC/v9_backimg3.png"))
                            .scaled(1200, 730, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A pixel near the bottom edge is compared with the skin scaled to the window size, allowing 8
    // per colour for scaling and blending.
    const QColor a = shot.pixelColor(600, 720);
    const QColor b = skin.pixelColor(600, 720);
    QVERIFY2(qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 && qAbs(a.blue() - b.blue()) <= 8,
        qPrintable(a.name() + " vs " + b.name()));
    QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(m_window->captionBar()->isVisible());
    QVERIFY(m_window->titleBar()->isVisible());
    QCOMPARE(m_window->titleBar()->geometry(), QRect(0, 680, 600, 55));
    QVERIFY(m_window->bottomBar()->isHidden());
    QVERIFY(m_window->channelColumn()->isHidden());
    QVERIFY(m_window->scrollUpButton()->isHidden());
    QVERIFY(m_window->scrollDownButton()->isHidden());
    QVERIFY(m_window->dspSwitch()->isHidden());
    QVERIFY(m_window->dspSwitchLabel()->isHidden());
    // The five pictures stay hidden and decode nothing until one is shown.
    for (int i = 0; i < 5; ++i) {
        QVERIFY(m_window->backgroundLabel(i)->isHidden());
        // An empty sheet means the picture is not loaded yet; showing label 4 gives it its
        // border-image rule.
        QVERIFY(m_window->backgroundLabel(i)->styleSheet().isEmpty());
    }
    m_window->backgroundLabel(4)->show();
    QCOMPARE(m_window->backgroundLabel(4)->styleSheet(),
        QStringLiteral("Label{border-image:url(:/res/img/Images/pic2222.png);}"));
    m_window->backgroundLabel(4)->hide();
    QVERIFY(!m_window->loadingDialog()->isVisible());
    QVERIFY(!m_window->viewLoadingDialog()->isVisible());
    // Eight page buttons offered; sound field and wireless hidden.
    int visible = 0;
    // Of the ten page buttons, indexes 7 and 9 are the two hidden.
    for (int i = 0; i < 10; ++i)
        if (m_window->pageButtons().at(i)->isVisible())
            ++visible;
    QCOMPARE(visible, 8);
    QVERIFY(m_window->pageButtons().at(7)->isHidden());
    QVERIFY(m_window->pageButtons().at(9)->isHidden());
    // Work-mode row hidden, EQ reset and pass shown; Manual ended on.
    for (int i = 0; i < 4; ++i)
        QVERIFY(m_window->modeButton(i)->isHidden());
    QVERIFY(m_window->modeButton(4)->isVisible());
    QVERIFY(m_window->modeButton(5)->isVisible());
    QCOMPARE(m_window->modeButton(0)->getValue(), 1);
    QCOMPARE(m_window->modeButton(2)->getValue(), 1);
    // The other areas are not even built until they are first needed.
    for (int n = 2; n <= 17; ++n)
        QVERIFY(!m_window->channelTop(n));
    QVERIFY(m_window->channelArea(2)->isHidden());
}

void tst_MainWindowChannels::windowPaintsItsSkinWithoutCascadingSheet_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("image");
    // Rows with a single DR43_MainWindow rule holding border-image yield the URL, blanks and a
    // line break allowed; another property, a second rule or an empty sheet give an empty string.
    QTest::newRow("the skin's rule") << QStringLiteral(
        "DR43_MainWindow{border-image:url(:/res/img/T450_PC/v9_backimg3.png);}")
                                     << QStringLiteral(":/res/img/T450_PC/v9_backimg3.png");
    QTest::newRow("blanks and a line break")
        << QStringLiteral(" DR43_MainWindow {\n border-image : url( :/a.png ) }\n") << QStringLiteral(":/a.png");
    QTest::newRow("another property") << QStringLiteral("DR43_MainWindow{background:red;}") << QString();
    QTest::newRow("two rules") << QStringLiteral("DR43_MainWindow{border-image:url(:/a.png);}QLabel{color:red;}")
                               << QString();
    QTest::newRow("empty") << QString() << QString();
}

void tst_MainWindowChannels::windowPaintsItsSkinWithoutCascadingSheet()
{
    QFETCH(QString, sheet);
    QFETCH(QString, image);
    QCOMPARE(DR43_MainWindow::borderImageOf(sheet), image);
}

QTEST_MAIN(tst_MainWindowChannels)
#include "tst_MainWindowChannels.moc"
