/*
 * Table-driven checks of the system page's rules: factory entries and the "N-name" form, slot
 * names and passwords read from report bytes, the store block sent for a slot, password padding
 * and validity, IPv4 address and port parsing, and the backup folder's listing and paths. Each
 * check calls one SystemPageRules function and compares its result, and only the backup checks
 * touch the disk, inside a temporary folder.
 */
#include "UI/Model/SystemPageRules.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace SystemPageRules;

// The system page's records and checks, by table.
class tst_SystemPageRules : public QObject
{
    Q_OBJECT

private slots:
    void factoryEntries();
    void nameOfEntry_data();
    void nameOfEntry();
    void slotNameFromReport_data();
    void slotNameFromReport();
    void storeBlock_data();
    void storeBlock();
    void passwordPayload_data();
    void passwordPayload();
    void passwordFromReport_data();
    void passwordFromReport();
    void sendablePassword_data();
    void sendablePassword();
    void address_data();
    void address();
    void port_data();
    void port();
    void backupNames();
    void backupPaths();
};

void tst_SystemPageRules::factoryEntries()
{
    const QStringList entries = SystemPageRules::factoryEntries();
    // Sixteen entries numbered from 1, so index 9 is the tenth.
    QCOMPARE(entries.size(), 16);
    QCOMPARE(entries.first(), QStringLiteral("1-Factory Preset"));
    QCOMPARE(entries.at(9), QStringLiteral("10-Factory Preset"));
    QCOMPARE(entries.last(), QStringLiteral("16-Factory Preset"));
    // slotEntry takes a zero-based slot, so slot 6 with an empty name gives 7-.
    QCOMPARE(slotEntry(6, QString()), QStringLiteral("7-"));
}

void tst_SystemPageRules::nameOfEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "4-Vocal 2"
                           << "Vocal 2";
    // Only the first dash separates the number, so any later dashes stay in the name.
    QTest::newRow("a dash in the name stays") << "5-Hi-Fi-Live"
                                              << "Hi-Fi-Live";
    QTest::newRow("empty name") << "7-"
                                << "";
    // An entry with no dash gives an empty name, not the whole text.
    QTest::newRow("no dash") << "Bass"
                             << "";
}

void tst_SystemPageRules::nameOfEntry()
{
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QCOMPARE(SystemPageRules::nameOfEntry(entry), name);
}

void tst_SystemPageRules::slotNameFromReport_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    // The name stops at the first zero byte, and the bytes after it are ignored.
    QTest::newRow("zero ends it") << QByteArray("Party\0xyz", 9).leftJustified(20, '\0') << "Party";
    // Twenty bytes go in and fourteen come out: the name is cut at 14 bytes even when there is no
    // zero.
    QTest::newRow("14 bytes at most") << QByteArray("ABCDEFGHIJKLMNOPQRST") << "ABCDEFGHIJKLMN";
    QTest::newRow("empty") << QByteArray(20, '\0') << "";
    // The bytes are read as UTF-8, so a multi-byte name comes back whole.
    QTest::newRow("utf-8") << QByteArray("\xe5\x94\xb1\xe6\xad\x8c").leftJustified(20, '\0') << QStringLiteral("唱歌");
}

void tst_SystemPageRules::slotNameFromReport()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QCOMPARE(
        SystemPageRules::slotNameFromReport(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size()), name);
}

void tst_SystemPageRules::storeBlock_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("block");
    QTest::newRow("Vocal 2 into slot 3") << 3 << "Vocal 2"
                                         << QByteArray::fromHex("0300566F63616C2032") + QByteArray(13, ' ');
    QTest::newRow("empty name") << 0 << "" << QByteArray::fromHex("0000") + QByteArray(20, ' ');
    // A 25-character name is cut to 20 bytes, leaving no padding.
    QTest::newRow("cut to 20") << 15 << QString(25, QLatin1Char('A'))
                               << QByteArray::fromHex("0F00") + QByteArray(20, 'A');
    // Slots outside 0..15 give an empty block, and the size check in storeBlock is skipped for
    // them.
    QTest::newRow("slot 16 refused") << 16 << "x" << QByteArray();
    QTest::newRow("slot -1 refused") << -1 << "x" << QByteArray();
}

void tst_SystemPageRules::storeBlock()
{
    QFETCH(int, slot);
    QFETCH(QString, name);
    QFETCH(QByteArray, block);
    const QByteArray made = SystemPageRules::storeBlock(slot, name);
    QCOMPARE(made, block);
    if (!block.isEmpty())
        QCOMPARE(made.size(), StoreBlockSize);
}

void tst_SystemPageRules::passwordPayload_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QByteArray>("payload");
    // The password's ASCII bytes are padded with zeros to the given length: 4 digits plus 2 zeros
    // make 6 bytes.
    QTest::newRow("624 zero-padded") << "1234" << 6 << QByteArray::fromHex("313233340000");
    QTest::newRow("624 full") << "907382" << 6 << QByteArray("907382");
    // With a length of 4 the payload is the four characters alone.
    QTest::newRow("625 four") << "5739" << 4 << QByteArray("5739");
    QTest::newRow("625 short") << "12" << 4 << QByteArray::fromHex("31320000");
}

void tst_SystemPageRules::passwordPayload()
{
    QFETCH(QString, password);
    QFETCH(int, bytes);
    QFETCH(QByteArray, payload);
    QCOMPARE(SystemPageRules::passwordPayload(password, bytes), payload);
}

void tst_SystemPageRules::passwordFromReport_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("password");
    QTest::newRow("six non-zero bytes") << QByteArray("907382") << "907382";
    // Reading stops at the first zero byte, so the digits after index 3 are dropped.
    QTest::newRow("zero at index 3") << QByteArray::fromHex("313233003536") << "123";
    // A zero first byte gives an empty password.
    QTest::newRow("first byte zero") << QByteArray(6, '\0') << "";
}

void tst_SystemPageRules::passwordFromReport()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, password);
    QCOMPARE(SystemPageRules::passwordFromReport(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size()),
        password);
}

void tst_SystemPageRules::sendablePassword_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<bool>("ok");
    QTest::newRow("digits") << "123456" << 6 << true;
    // Any printable ASCII is accepted, including letters, signs and a space.
    QTest::newRow("letters and signs") << "aB#9 !" << 6 << true;
    QTest::newRow("empty") << "" << 6 << false;
    QTest::newRow("too long") << "1234567" << 6 << false;
    QTest::newRow("key lock of four") << "5739" << 4 << true;
    QTest::newRow("key lock of five") << "57390" << 4 << false;
    // Non-ASCII text is refused even though its character count fits.
    QTest::newRow("non-ASCII would be cut") << QStringLiteral("密码12") << 6 << false;
    // A control character such as a tab is refused even within the length.
    QTest::newRow("control character") << QStringLiteral("12\t4") << 4 << false;
}

void tst_SystemPageRules::sendablePassword()
{
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(bool, ok);
    QCOMPARE(isSendablePassword(text, max), ok);
    // The entries' pattern admits what a send accepts (and the empty text while typing).
    const QRegularExpression pattern(sendablePasswordPattern(max));
    // The pattern may accept empty text while the user types, so a refused empty text is not
    // checked against it.
    if (ok)
        QVERIFY(pattern.match(text).hasMatch());
    else if (!text.isEmpty())
        QVERIFY(!pattern.match(text).hasMatch());
}

void tst_SystemPageRules::address_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::newRow("access point") << "192.168.4.1" << true;
    QTest::newRow("loopback") << "127.0.0.1" << true;
    QTest::newRow("five numbers") << "1.2.3.4.5" << false;
    QTest::newRow("three numbers") << "10.0.1" << false;
    // Each part must lie in 0..255.
    QTest::newRow("over 255") << "192.168.4.256" << false;
    QTest::newRow("star") << "192.168.*.1" << false;
    // Only digits count in a part, so a star or an empty part fails.
    QTest::newRow("empty part") << "192..4.1" << false;
}

void tst_SystemPageRules::address()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QCOMPARE(isIpv4Address(text), ok);
}

void tst_SystemPageRules::port_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("port");
    QTest::newRow("8889") << "8889" << 8889;
    QTest::newRow("lowest") << "1" << 1;
    QTest::newRow("highest") << "65535" << 65535;
    // Any text that is not a port in 1..65535 gives -1.
    QTest::newRow("star") << "*" << -1;
    QTest::newRow("zero") << "0" << -1;
    // 70000 gives -1, where a 16-bit cut would have given 70000 − 65536 = 4464.
    QTest::newRow("70000 is not cut to 16 bits") << "70000" << -1;
    // Twenty digits exceed even a 64-bit integer, and the result is still -1.
    QTest::newRow("twenty digits") << "99999999999999999999" << -1;
    QTest::newRow("empty") << "" << -1;
}

void tst_SystemPageRules::port()
{
    QFETCH(QString, text);
    QFETCH(int, port);
    QCOMPARE(portOf(text), port);
}

void tst_SystemPageRules::backupNames()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The backup folder is DSPModes under the given path.
    const QString folder = backupFolder(dir.path());
    QCOMPARE(folder, dir.path() + QStringLiteral("/DSPModes"));
    // A folder that does not exist gives an empty list rather than an error.
    QCOMPARE(SystemPageRules::backupNames(folder), QStringList()); // missing folder
    QVERIFY(QDir().mkpath(folder));
    // Only files ending in lowercase .dat with a non-empty base name are listed, so Y.DAT,
    // notes.txt and the bare .dat drop out.
    for (const char* name : { "x.dat", "Y.DAT", "notes.txt", "a.b.dat", "Bass 1.dat", "b.dat", ".dat" }) {
        QFile f(QDir(folder).filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // A folder named dir.dat is skipped too, so only files count.
    QVERIFY(QDir(folder).mkdir(QStringLiteral("dir.dat")));
    // Base names come back without .dat and sorted regardless of case, so b comes before Bass 1.
    QCOMPARE(SystemPageRules::backupNames(folder), (QStringList { "a.b", "b", "Bass 1", "x" }));
}

void tst_SystemPageRules::backupPaths()
{
    // backupPath appends .dat even when the name already holds a dot.
    QCOMPARE(backupPath(QStringLiteral("/opt/v9/DSPModes"), QStringLiteral("a.b")),
        QStringLiteral("/opt/v9/DSPModes/a.b.dat"));
    QCOMPARE(backupPath(QStringLiteral("/opt/v9/DSPModes"), QStringLiteral("Bass 1")),
        QStringLiteral("/opt/v9/DSPModes/Bass 1.dat"));
}

QTEST_GUILESS_MAIN(tst_SystemPageRules)
#include "tst_SystemPageRules.moc"
