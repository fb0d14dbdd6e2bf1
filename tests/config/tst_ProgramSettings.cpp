#include "config/Environment.h"
#include "config/ProgramSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The settings file: written once with the defaults, owner-only, read back, and the
// environment's address override still first.
class tst_ProgramSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void missingFileGetsTheDefaults();
    void fileValuesWin_data();
    void fileValuesWin();
    void loosePermissionsAreNarrowed();
    void addressOverrideComesFirst();

private:
    void write(const QByteArray& text);
    QTemporaryDir m_dir;
};

void tst_ProgramSettings::init()
{
    QVERIFY(m_dir.isValid());
    QFile::remove(m_dir.filePath(QStringLiteral("V9PC.ini")));
    qputenv("V9PC_SETTINGS_DIR", m_dir.path().toLocal8Bit());
    qunsetenv("V9PC_UNIT_ADDRESS");
    ProgramSettings::reload();
}

void tst_ProgramSettings::cleanup()
{
    ProgramSettings::reload();
}

void tst_ProgramSettings::write(const QByteArray& text)
{
    QFile file(m_dir.filePath(QStringLiteral("V9PC.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

void tst_ProgramSettings::missingFileGetsTheDefaults()
{
    QCOMPARE(ProgramSettings::filePath(), m_dir.filePath(QStringLiteral("V9PC.ini")));
    QCOMPARE(ProgramSettings::lockPassword(), QStringLiteral("5739"));
    QCOMPARE(ProgramSettings::systemPassword(), QStringLiteral("907382"));
    QCOMPARE(ProgramSettings::systemPassword2(), QStringLiteral("560418"));
    QCOMPARE(ProgramSettings::deviceManagementId(), QStringLiteral("37159264"));
    QCOMPARE(ProgramSettings::unitAddress(), QStringLiteral("192.168.4.1"));
    // Written for the owner to edit, readable by nobody else.
    QFile file(ProgramSettings::filePath());
    QVERIFY(file.exists());
    QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFile::Permissions());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("System=907382"));
    QVERIFY(text.contains("AccessPointAddress=192.168.4.1"));
}

void tst_ProgramSettings::fileValuesWin_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected"); // lock, system, system2, id, address

    QTest::newRow("all set") << QByteArray("[Passwords]\nKeyLock=1111\nSystem=222222\nSystem2=333333\n"
                                           "[Device]\nManagementId=87654321\nAccessPointAddress=10.0.0.9\n")
                             << QStringList { "1111", "222222", "333333", "87654321", "10.0.0.9" };
    QTest::newRow("empty and missing keys read as defaults")
        << QByteArray("[Passwords]\nKeyLock=\nSystem=424242\n")
        << QStringList { "5739", "424242", "560418", "37159264", "192.168.4.1" };
}

void tst_ProgramSettings::fileValuesWin()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    write(text);
    ProgramSettings::reload();
    QCOMPARE(ProgramSettings::lockPassword(), expected.at(0));
    QCOMPARE(ProgramSettings::systemPassword(), expected.at(1));
    QCOMPARE(ProgramSettings::systemPassword2(), expected.at(2));
    QCOMPARE(ProgramSettings::deviceManagementId(), expected.at(3));
    QCOMPARE(ProgramSettings::unitAddress(), expected.at(4));
}

void tst_ProgramSettings::loosePermissionsAreNarrowed()
{
    write("[Passwords]\nSystem=123123\n");
    QVERIFY(QFile::setPermissions(
        ProgramSettings::filePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    ProgramSettings::reload();
    QCOMPARE(ProgramSettings::systemPassword(), QStringLiteral("123123"));
    QCOMPARE(
        QFile::permissions(ProgramSettings::filePath()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

void tst_ProgramSettings::addressOverrideComesFirst()
{
    write("[Device]\nAccessPointAddress=10.1.2.3\n");
    ProgramSettings::reload();
    QCOMPARE(Environment::unitAddress(), QStringLiteral("10.1.2.3"));
    qputenv("V9PC_UNIT_ADDRESS", "127.0.0.1");
    QCOMPARE(Environment::unitAddress(), QStringLiteral("127.0.0.1"));
    qunsetenv("V9PC_UNIT_ADDRESS");
}

QTEST_GUILESS_MAIN(tst_ProgramSettings)
#include "tst_ProgramSettings.moc"
