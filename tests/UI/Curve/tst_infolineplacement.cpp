/*
 * Runs the shared information-line placement rows at device pixel ratio 1: initTestCase checks the
 * ratio before loading the skin, infoline::addRows(1.0) builds the rows and infoline::runRow
 * checks each one.
 */
#include "InfoLineTestSupport.h"

#include <QGuiApplication>

// The curve's information line at the plot's edges, at pixel ratio 1.
class tst_InfoLinePlacement : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void wholeInsideThePlot_data();
    void wholeInsideThePlot();
};

void tst_InfoLinePlacement::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 1.0);
    infoline::loadSkin();
}

void tst_InfoLinePlacement::wholeInsideThePlot_data()
{
    infoline::addRows(1.0);
}

void tst_InfoLinePlacement::wholeInsideThePlot()
{
    infoline::runRow();
}

QTEST_MAIN(tst_InfoLinePlacement)
#include "tst_infolineplacement.moc"
