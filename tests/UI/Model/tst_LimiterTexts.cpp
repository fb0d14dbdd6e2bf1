// Limiter read-out lists and the Sing/Disco id rule.
#include "UI/Model/LimiterTexts.h"
#include "UI/Model/MainWindowState.h"

#include <QtTest>

class tst_LimiterTexts : public QObject
{
    Q_OBJECT
private slots:
    void lists();
    void clamped_data();
    void clamped();
    void bankedIdFollowsWorkMode();
};

// Fixes the list lengths and a few entries that the clamping rows below depend on.
void tst_LimiterTexts::lists()
{
    QCOMPARE(LimiterTexts::attack().size(), 16);
    QCOMPARE(LimiterTexts::release().size(), 8);
    QCOMPARE(LimiterTexts::ratio().size(), 41);
    QCOMPARE(LimiterTexts::attack().at(9), QStringLiteral("11.0ms"));
    QCOMPARE(LimiterTexts::release().at(4), QStringLiteral("Atk x 12"));
    QCOMPARE(LimiterTexts::ratio().at(22), QStringLiteral("9.0"));
    QCOMPARE(LimiterTexts::ratio().at(39), QStringLiteral("30.0"));
}

void tst_LimiterTexts::clamped_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("attack");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("ratio");
    // An index below 0 gives the first entry and one past the end gives the last. For example, 8
    // is past release's 8 entries, so release returns "Atk x 32".
    QTest::newRow("first") << 0 << "0.5ms" << "Atk x 2" << "1.0";
    QTest::newRow("last of release") << 7 << "5.7ms" << "Atk x 32" << "2.8";
    QTest::newRow("past release") << 8 << "8.0ms" << "Atk x 32" << "3.2";
    QTest::newRow("past attack") << 16 << "90.0ms" << "Atk x 32" << "6.4";
    QTest::newRow("last of ratio") << 40 << "90.0ms" << "Atk x 32" << "100.0";
    QTest::newRow("far past") << 65535 << "90.0ms" << "Atk x 32" << "100.0";
    QTest::newRow("negative") << -1 << "0.5ms" << "Atk x 2" << "1.0";
}

void tst_LimiterTexts::clamped()
{
    QFETCH(int, index);
    QFETCH(QString, attack);
    QFETCH(QString, release);
    QFETCH(QString, ratio);
    QCOMPARE(LimiterTexts::at(LimiterTexts::attack(), index), attack);
    QCOMPARE(LimiterTexts::at(LimiterTexts::release(), index), release);
    QCOMPARE(LimiterTexts::at(LimiterTexts::ratio(), index), ratio);
    // clampIndex gives the position that at reads its text from, so looking that text up again
    // lands on it. An empty list gives −1 and an empty string.
    QCOMPARE(LimiterTexts::attack().indexOf(attack), LimiterTexts::clampIndex(LimiterTexts::attack(), index));
    QCOMPARE(LimiterTexts::clampIndex(QStringList(), index), -1);
    QCOMPARE(LimiterTexts::at(QStringList(), index), QString());
}

void tst_LimiterTexts::bankedIdFollowsWorkMode()
{
    // bankedId reads the global g_isDiscoMode. With it set, the id moves up by 54 (180 to 234, 192
    // to 246). It is reset to false afterwards so later tests see the default.
    g_isDiscoMode = false;
    QCOMPARE(bankedId(180), 180);
    g_isDiscoMode = true;
    QCOMPARE(bankedId(180), 234);
    QCOMPARE(bankedId(192), 246);
    g_isDiscoMode = false;
}

// Runs with a QCoreApplication only, without a GUI application.
QTEST_GUILESS_MAIN(tst_LimiterTexts)
#include "tst_LimiterTexts.moc"
