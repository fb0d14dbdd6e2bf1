/*
 * Renders the system page on a display forced to pixel ratio 2 and passes it, with the skin's @2x
 * background, to SystemPageTest::renderBothLanguages. main sets QT_SCALE_FACTOR and the high-DPI
 * attributes before the QApplication exists, and initTestCase fails unless the resulting device
 * pixel ratio is exactly 2.
 */
#include "MainWindowTestSupport.h"
#include "SystemPageTestSupport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The system page on a screen of pixel ratio 2: drawn at twice its size, with the
// skin's picture for that ratio.
class tst_WidgetSystemRender2x : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rendersInBothLanguages();

private:
    QTemporaryDir m_settings;
    std::optional<SystemPageTest::SettingsFolder> m_settingsFolder;
};

void tst_WidgetSystemRender2x::initTestCase()
{
    MainWindowTest::loadStartupState();
    QVERIFY(m_settings.isValid());
    m_settingsFolder.emplace(m_settings.path());
    // Fails early if the scale factor set in main did not take effect, since every comparison
    // below assumes ratio 2.
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void tst_WidgetSystemRender2x::rendersInBothLanguages()
{
    const QImage skin(QStringLiteral(":/res/img/T450_PC/Sys_back_img@2x.png"));
    // The three points passed next all lie inside this 2080×1216 image.
    QCOMPARE(skin.size(), QSize(2080, 1216));
    QVERIFY(SystemPageTest::renderBothLanguages(
        QStringLiteral("2x"), skin, { QPoint(850, 600), QPoint(850, 80), QPoint(2060, 1200) }));
}

int main(int argc, char** argv)
{
    // Kept alive for all of main so the variable is set when QApplication reads it during
    // construction.
    const ScopedEnv scale("QT_SCALE_FACTOR", "2");
    // Qt reads these attributes only if they are set before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    tst_WidgetSystemRender2x test;
    // Needed by hand because this custom main replaces QTEST_MAIN, which would otherwise record
    // the source path.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WidgetSystemRender2x.moc"
