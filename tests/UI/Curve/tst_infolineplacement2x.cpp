/*
 * Runs the same placement rows at device pixel ratio 2, with its own main in place of QTEST_MAIN
 * so the scale can be set before the application exists.
 */
#include "InfoLineTestSupport.h"
#include "support/ScopedEnv.h"

#include <QApplication>

// The curve's information line at the plot's edges, on a screen of pixel ratio 2.
class tst_InfoLinePlacement2x : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void wholeInsideThePlot_data();
    void wholeInsideThePlot();
};

void tst_InfoLinePlacement2x::initTestCase()
{
    // Fails early if the scale factor did not take effect, since the rows from addRows(2.0) assume
    // ratio 2.
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    infoline::loadSkin();
}

void tst_InfoLinePlacement2x::wholeInsideThePlot_data()
{
    infoline::addRows(2.0);
}

void tst_InfoLinePlacement2x::wholeInsideThePlot()
{
    infoline::runRow();
}

int main(int argc, char** argv)
{
    // Set before QApplication is built, since Qt reads the scale factor and the high-DPI
    // attributes when the application is constructed.
    const ScopedEnv scale("QT_SCALE_FACTOR", "2");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    int result = 0;
    {
        // The application lives in an inner scope so it is destroyed before scale goes out of
        // scope at the end of main.
        QApplication app(argc, argv);
        tst_InfoLinePlacement2x test;
        QTEST_SET_MAIN_SOURCE_PATH
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_infolineplacement2x.moc"
