/*
 * Tests ProgramSettings and StoredPassword against a settings file in a temporary folder that
 * V9PC_SETTINGS_DIR points at. Each test starts with no file and nothing kept in memory, reads
 * values through ProgramSettings, then checks what was written: the defaults, owner-only
 * permissions, passwords stored as salted PBKDF2 digests, and a file left untouched when a rewrite
 * fails or when it already holds digests. The first write can arrive after the read that caused
 * it, so tests poll for the file, while reload() writes a deferred file before it returns. The
 * last tests parse and check StoredPassword settings directly, without any file.
 */
#include "config/Environment.h"
#include "config/ProgramSettings.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScopedEnv.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// The settings file: written once with the defaults, owner-only, passwords only as
// digests, read back, and the environment's address override still first.
class tst_ProgramSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void missingFileGetsTheDefaults();
    void firstStartMakesNoDigestOnTheCallersThread();
    void deferredFirstWriteWaitsForItsStart();
    void failedRewriteKeepsTheOldFile_data();
    void failedRewriteKeepsTheOldFile();
    void fileValuesWin_data();
    void fileValuesWin();
    void loosePermissionsAreNarrowed();
    void addressOverrideComesFirst();
    void digestsInTheFileAreKeptAsTheyAre();
    void storedPasswordChecks_data();
    void storedPasswordChecks();
    void digestsAreSaltedAndRoundTrip();

private:
    void write(const QByteArray& text);
    QByteArray fileText();
    // Whether every password in the file is written as a digest.
    bool passwordsAreDigests();
    // One folder serves the whole run, since the test object outlives each test function; init
    // removes the settings file from it so every test starts without one.
    QTemporaryDir m_dir;
    // Held in optionals so init can set the variable and cleanup can restore it; cleanup resets
    // them in the reverse order of init.
    std::optional<ScopedEnv> m_settingsDir;
    // Made with the name only; addressOverrideComesFirst expects Environment::unitAddress to give
    // the file's value until it sets the variable itself, so no address may come from the
    // environment the tests were started in.
    std::optional<ScopedEnv> m_noAddress;
};

void tst_ProgramSettings::init()
{
    QVERIFY(m_dir.isValid());
    // Reload before pointing the variable at this folder, so nothing kept from the previous test
    // is used; the next read resolves filePath() under m_dir, as missingFileGetsTheDefaults
    // checks.
    ProgramSettings::reload();
    QFile::remove(m_dir.filePath(QStringLiteral("V9PC.ini")));
    m_settingsDir.emplace("V9PC_SETTINGS_DIR", m_dir.path().toLocal8Bit());
    m_noAddress.emplace("V9PC_UNIT_ADDRESS");
}

void tst_ProgramSettings::cleanup()
{
    ProgramSettings::reload(); // a write still waiting goes to this test's folder
    m_noAddress.reset();
    m_settingsDir.reset();
}

void tst_ProgramSettings::write(const QByteArray& text)
{
    QFile file(m_dir.filePath(QStringLiteral("V9PC.ini")));
    // QVERIFY here returns from this helper only: the failure is recorded, but the calling test
    // goes on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QByteArray tst_ProgramSettings::fileText()
{
    QFile file(ProgramSettings::filePath());
    // A missing or unreadable file reads as empty, which never equals the non-empty texts the
    // tests compare against.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool tst_ProgramSettings::passwordsAreDigests()
{
    const QSettings file(ProgramSettings::filePath(), QSettings::IniFormat);
    // A missing key reads as an empty string and fails the prefix test, so all three passwords
    // must be present in the file.
    for (const char* key : { "Passwords/KeyLock", "Passwords/System", "Passwords/System2" })
        if (!file.value(QLatin1String(key)).toString().startsWith(QStringLiteral("pbkdf2-sha256$")))
            return false;
    return true;
}

namespace {

// PBKDF2-HMAC-SHA256 of "4321", salt 00..0f, 1000 rounds, from an independent implementation.
const char kDigest4321[] = "pbkdf2-sha256$1000$000102030405060708090a0b0c0d0e0f$"
                           "e88f0260c56dabf0b464020d4aec17aee68fdc2a92a47ea58b4095d231387f6a";

} // namespace

void tst_ProgramSettings::missingFileGetsTheDefaults()
{
    // With no file every value is a default, and the first read also starts writing the file,
    // which may only appear later, hence the polling below.
    QCOMPARE(ProgramSettings::filePath(), m_dir.filePath(QStringLiteral("V9PC.ini")));
    QVERIFY(ProgramSettings::lockPassword().matches(QStringLiteral("5739")));
    QVERIFY(ProgramSettings::systemPassword().matches(QStringLiteral("907382")));
    QVERIFY(ProgramSettings::systemPassword2().matches(QStringLiteral("560418")));
    // Each password keeps its own value: the system password refuses the second one's default.
    QVERIFY(!ProgramSettings::systemPassword().matches(QStringLiteral("560418")));
    QCOMPARE(ProgramSettings::deviceManagementId(), QStringLiteral("37159264"));
    QCOMPARE(ProgramSettings::unitAddress(), QStringLiteral("192.168.4.1"));
    // Written for the owner to edit, readable by nobody else.
    QFile file(ProgramSettings::filePath());
    QTRY_VERIFY_WITH_TIMEOUT(file.exists(), 20000);
    // Masking with the group and other bits only leaves the owner's rights out of the comparison;
    // the result must be empty.
    QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
        QFile::Permissions());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(passwordsAreDigests());
    QVERIFY(text.contains("ManagementId=37159264"));
    QVERIFY(text.contains("AccessPointAddress=192.168.4.1"));
    // Read again from the file, not from what was kept.
    ProgramSettings::reload();
    QVERIFY(ProgramSettings::systemPassword2().matches(QStringLiteral("560418")));
}

void tst_ProgramSettings::firstStartMakesNoDigestOnTheCallersThread()
{
    // Counts digests computed on the test thread before and after the reads; an unchanged count
    // means the defaults were hashed elsewhere for the first write while the checks here still
    // succeed.
    const int before = StoredPassword::digestsMadeOnThisThread();
    QCOMPARE(ProgramSettings::unitAddress(), QStringLiteral("192.168.4.1"));
    QVERIFY(ProgramSettings::lockPassword().matches(QStringLiteral("5739")));
    QVERIFY(ProgramSettings::systemPassword().matches(QStringLiteral("907382")));
    QVERIFY(!ProgramSettings::systemPassword2().matches(QStringLiteral("907382")));
    QCOMPARE(StoredPassword::digestsMadeOnThisThread(), before);
    // The file still comes, with digests only.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ProgramSettings::filePath()), 20000);
    QVERIFY(passwordsAreDigests());
    // Compared as values: a random salt's hex may well hold the digits "5739".
    const QSettings written(ProgramSettings::filePath(), QSettings::IniFormat);
    for (const QString& key : written.allKeys())
        QVERIFY2(written.value(key).toString() != QLatin1String("5739"), qPrintable(key));
    ProgramSettings::reload();
    // After a reload the password comes from the written file, so it must now be a digest that
    // still accepts the default.
    QVERIFY(ProgramSettings::lockPassword().isDigest());
    QVERIFY(ProgramSettings::lockPassword().matches(QStringLiteral("5739")));
    QVERIFY(ProgramSettings::systemPassword2().matches(QStringLiteral("560418")));
}

void tst_ProgramSettings::deferredFirstWriteWaitsForItsStart()
{
    // Deferred: reads give the defaults, but no file is written until startFirstWrite().
    ProgramSettings::deferFirstWrite();
    QVERIFY(ProgramSettings::systemPassword().matches(QStringLiteral("907382")));
    QVERIFY(!QFile::exists(ProgramSettings::filePath()));
    ProgramSettings::startFirstWrite();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ProgramSettings::filePath()), 20000);
    ProgramSettings::reload();
    QVERIFY(passwordsAreDigests());
    QVERIFY(ProgramSettings::lockPassword().matches(QStringLiteral("5739")));

    // A reload writes a file still waiting for its start.
    QVERIFY(QFile::remove(ProgramSettings::filePath()));
    // Reload with the file gone, then defer, so the next read leaves the write pending instead of
    // starting it.
    ProgramSettings::reload();
    ProgramSettings::deferFirstWrite();
    QCOMPARE(ProgramSettings::deviceManagementId(), QStringLiteral("37159264"));
    QVERIFY(!QFile::exists(ProgramSettings::filePath()));
    // No polling here: reload() performs the pending write before it returns.
    ProgramSettings::reload();
    QVERIFY(QFile::exists(ProgramSettings::filePath()));
    QVERIFY(passwordsAreDigests());
    ProgramSettings::startFirstWrite(); // later tests write at once again
}

void tst_ProgramSettings::failedRewriteKeepsTheOldFile_data()
{
    // Two failure modes: the limit stops the very first byte, or cuts the new file part way
    // through.
    QTest::addColumn<int>("limit");
    QTest::newRow("no byte may be written") << 0;
    QTest::newRow("cut after 60 bytes") << 60;
}

void tst_ProgramSettings::failedRewriteKeepsTheOldFile()
{
    QFETCH(int, limit);
    const QByteArray text("[Passwords]\nKeyLock=1111\nSystem=222222\nSystem2=333333\n"
                          "[Device]\nManagementId=87654321\n");
    write(text);
    {
        // The limit holds only for this scope, so the reload further down can write.
        const FileSizeLimit sizeLimit { static_cast<rlim_t>(limit) };
        QVERIFY(sizeLimit.isActive());
        // The warning must occur: QTest fails the test when an ignored message never arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^settings file not written")));
        // Reading the clear passwords from the file starts the rewrite that the limit makes fail.
        QVERIFY(ProgramSettings::lockPassword().matches(QStringLiteral("1111")));
    }
    // Byte for byte as it was, and the owner's passwords still hold.
    QCOMPARE(fileText(), text);
    QVERIFY(ProgramSettings::systemPassword().matches(QStringLiteral("222222")));
    // The values kept in memory are the file's, not the defaults, even though the rewrite failed.
    QVERIFY(!ProgramSettings::systemPassword().matches(QStringLiteral("907382")));
    ProgramSettings::reload();
    QVERIFY(ProgramSettings::systemPassword2().matches(QStringLiteral("333333")));
    // With the limit gone the reload rewrites the clear passwords as digests, and the test expects
    // them as soon as the read has returned.
    QVERIFY(passwordsAreDigests());
    QCOMPARE(
        QFile::permissions(ProgramSettings::filePath()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

void tst_ProgramSettings::fileValuesWin_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected"); // lock, system, system2, id, address

    QTest::newRow("all set") << QByteArray("[Passwords]\nKeyLock=1111\nSystem=222222\nSystem2=333333\n"
                                           "[Device]\nManagementId=87654321\nAccessPointAddress=10.0.0.9\n")
                             << QStringList { "1111", "222222", "333333", "87654321", "10.0.0.9" };
    // An empty KeyLock value counts as missing and reads as the default, as do the absent System2
    // and Device keys.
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
    QVERIFY(ProgramSettings::lockPassword().matches(expected.at(0)));
    QVERIFY(ProgramSettings::systemPassword().matches(expected.at(1)));
    QVERIFY(ProgramSettings::systemPassword2().matches(expected.at(2)));
    QCOMPARE(ProgramSettings::deviceManagementId(), expected.at(3));
    QCOMPARE(ProgramSettings::unitAddress(), expected.at(4));
    // Passwords found in clear are written back as digests, the rest as it was.
    QVERIFY(passwordsAreDigests());
    const QSettings after(ProgramSettings::filePath(), QSettings::IniFormat);
    // In the second row the file held no Device section, yet after the rewrite both Device keys
    // hold the defaults.
    QCOMPARE(after.value(QStringLiteral("Device/ManagementId")).toString(), expected.at(3));
    QCOMPARE(after.value(QStringLiteral("Device/AccessPointAddress")).toString(), expected.at(4));
    // Reading again parses the digests just written, which must accept the same entries.
    ProgramSettings::reload();
    QVERIFY(ProgramSettings::systemPassword().matches(expected.at(1)));
    QVERIFY(ProgramSettings::lockPassword().matches(expected.at(0)));
}

void tst_ProgramSettings::loosePermissionsAreNarrowed()
{
    write("[Passwords]\nSystem=123123\n");
    // Group and other get read access, which the reload must take away.
    QVERIFY(QFile::setPermissions(
        ProgramSettings::filePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    ProgramSettings::reload();
    QVERIFY(ProgramSettings::systemPassword().matches(QStringLiteral("123123")));
    QCOMPARE(
        QFile::permissions(ProgramSettings::filePath()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

void tst_ProgramSettings::addressOverrideComesFirst()
{
    write("[Device]\nAccessPointAddress=10.1.2.3\n");
    ProgramSettings::reload();
    // With the variable absent, the file's address is used.
    QCOMPARE(Environment::unitAddress(), QStringLiteral("10.1.2.3"));
    // Set only for this scope; the value read next comes from it, not from the file.
    const ScopedEnv address("V9PC_UNIT_ADDRESS", "127.0.0.1");
    QCOMPARE(Environment::unitAddress(), QStringLiteral("127.0.0.1"));
}

void tst_ProgramSettings::digestsInTheFileAreKeptAsTheyAre()
{
    const QByteArray text = QByteArray("[Passwords]\nKeyLock=") + kDigest4321 + "\n";
    write(text);
    ProgramSettings::reload();
    QVERIFY(ProgramSettings::lockPassword().matches(QStringLiteral("4321")));
    QVERIFY(!ProgramSettings::lockPassword().matches(QStringLiteral("5739")));
    // Byte for byte unchanged: unlike the second fileValuesWin row nothing is filled in, since the
    // file holds no password in clear.
    QCOMPARE(fileText(), text);
}

void tst_ProgramSettings::storedPasswordChecks_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("matches");

    // Digest settings are four '$'-separated fields: scheme, round count, salt in hex, digest in
    // hex; section('$', 3) yields the digest field, which the damaged rows below reuse while
    // altering the others.
    const QString digest = QString::fromLatin1(kDigest4321);
    QTest::newRow("digest, right") << digest << "4321" << true;
    QTest::newRow("digest, wrong") << digest << "4322" << false;
    QTest::newRow("digest, empty entry") << digest << "" << false;
    // Entering the stored text itself must not pass: a digest setting is never compared as clear
    // text.
    QTest::newRow("digest, the digest itself") << digest << digest << false;
    // Independently computed as well, at the default count and at the highest one kept.
    QTest::newRow("digest, 10000 rounds")
        << QStringLiteral("pbkdf2-sha256$10000$000102030405060708090a0b0c0d0e0f$"
                          "1dcb599e5a44ab0f7e798d2f03cb9b9830f46a5b8995e2b5d6a8b194cfc06207")
        << "4321" << true;
    QTest::newRow("digest, 20000 rounds")
        << QStringLiteral("pbkdf2-sha256$20000$000102030405060708090a0b0c0d0e0f$"
                          "6f06855f2a8d261e81580ecae8216d84e40550ea40c54f0e2722059a18864c7f")
        << "4321" << true;
    // A setting without the digest prefix is compared as clear text, exactly: a longer entry
    // fails.
    QTest::newRow("clear, right") << "907382"
                                  << "907382" << true;
    QTest::newRow("clear, longer") << "907382"
                                   << "9073820" << false;
    // An empty clear setting accepts nothing, not even an empty entry.
    QTest::newRow("clear empty, empty entry") << ""
                                              << "" << false;
    // A damaged digest passes nothing, not even its own text.
    const QString damaged[] = {
        QStringLiteral("pbkdf2-sha256$0$000102030405060708090a0b0c0d0e0f$") + digest.section(QLatin1Char('$'), 3),
        QStringLiteral("pbkdf2-sha256$x$000102030405060708090a0b0c0d0e0f$") + digest.section(QLatin1Char('$'), 3),
        QStringLiteral("pbkdf2-sha256$1000$$") + digest.section(QLatin1Char('$'), 3),
        digest.left(digest.size() - 2),
        QStringLiteral("pbkdf2-sha256$1000$0001$zz"),
        // Counts out of range: a check would take seconds, or mean next to nothing.
        QStringLiteral("pbkdf2-sha256$10000000$000102030405060708090a0b0c0d0e0f$")
            + digest.section(QLatin1Char('$'), 3),
        QStringLiteral("pbkdf2-sha256$20001$000102030405060708090a0b0c0d0e0f$") + digest.section(QLatin1Char('$'), 3),
        QStringLiteral("pbkdf2-sha256$999$000102030405060708090a0b0c0d0e0f$") + digest.section(QLatin1Char('$'), 3),
    };
    // Counts accepted in these rows are 1000, 10000 and 20000, while 999 and 20001 are refused, so
    // only 1000 to 20000 passes.
    int i = 0;
    for (const QString& d : damaged) {
        QTest::addRow("damaged %d, right", i) << d << "4321" << false;
        // The index rises only after the second row, so both rows of one damaged string share its
        // number.
        QTest::addRow("damaged %d, itself", i++) << d << d << false;
    }
}

void tst_ProgramSettings::storedPasswordChecks()
{
    QFETCH(QString, setting);
    QFETCH(QString, entry);
    QFETCH(bool, matches);
    // fromSetting takes the text as the file holds it; no settings file is involved in these rows.
    QCOMPARE(StoredPassword::fromSetting(setting).matches(entry), matches);
}

void tst_ProgramSettings::digestsAreSaltedAndRoundTrip()
{
    // Same password and count twice: the two settings must differ, which only a fresh salt per
    // digest can cause.
    const StoredPassword a = StoredPassword::digestOf(QStringLiteral("5739"), 1000);
    const StoredPassword b = StoredPassword::digestOf(QStringLiteral("5739"), 1000);
    QVERIFY(a.isDigest());
    QVERIFY(a.toSetting() != b.toSetting());
    const StoredPassword back = StoredPassword::fromSetting(a.toSetting());
    // Parsing the setting and writing it again gives the same text back.
    QCOMPARE(back.toSetting(), a.toSetting());
    QVERIFY(back.matches(QStringLiteral("5739")));
    QVERIFY(!back.matches(QStringLiteral("5738")));
    // A password kept in clear is written as a digest.
    const QString written = StoredPassword::fromClear(QStringLiteral("1234")).toSetting();
    QVERIFY(written.startsWith(QStringLiteral("pbkdf2-sha256$")));
    QVERIFY(StoredPassword::fromSetting(written).matches(QStringLiteral("1234")));
}

QTEST_GUILESS_MAIN(tst_ProgramSettings)
#include "tst_ProgramSettings.moc"
