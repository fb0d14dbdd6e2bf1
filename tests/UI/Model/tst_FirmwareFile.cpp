// The firmware file parser by table: what it takes from good files and which bad
// files it refuses, reading nothing outside the file.
#include "UI/Model/FirmwareFile.h"
#include "UI/Model/FirmwareTestFiles.h"

#include <QtTest>

#include <cstring>
#include <memory>

using namespace FirmwareTestFiles;
using FirmwareFile::Error;

// Registers Error as a Qt metatype so that addColumn and QFETCH can carry it as a column type.
Q_DECLARE_METATYPE(FirmwareFile::Error)

class tst_FirmwareFile : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void offsetsPointIntoTheFile();
};

// Each row holds the file bytes and the Info fields expected back. Refused rows also give the
// fields parse still reports from the packages it read before the refusal.
void tst_FirmwareFile::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Error>("error");
    QTest::addColumn<int>("packages");
    QTest::addColumn<bool>("hasCode");
    QTest::addColumn<int>("sentCode");
    QTest::addColumn<int>("imageByte");
    QTest::addColumn<bool>("hasConst");
    QTest::addColumn<int>("constLength");
    QTest::addColumn<quint32>("constWord");

    // The expectations below (5000 bytes sent, image byte 0x7E, 3000 data bytes, word 0xA1B2C3D4)
    // come from these two packages.
    const QByteArray code = codePackage(codeImage(5000, 0x7E));
    const QByteArray konst = constPackage(0xA1B2C3D4, pattern(3000, 2));

    QTest::newRow("code only") << file({ code }) << Error::None << 1 << true << 5000 << 0x7E << false << 0 << 0u;
    QTest::newRow("const only") << file({ konst }) << Error::None << 1 << false << 0 << 0 << true << 3000
                                << 0xA1B2C3D4u;
    // Types 1, 3 and 9 are neither code nor const, yet the count of 5 shows every package still
    // lands in the packages list.
    QTest::newRow("both, with skipped types around")
        << file({ package(1, "abc"), code, package(3, ""), konst, package(9, "zz") }) << Error::None << 5 << true
        << 5000 << 0x7E << true << 3000 << 0xA1B2C3D4u;
    QTest::newRow("no packages") << file({}) << Error::None << 0 << false << 0 << 0 << false << 0 << 0u;
    // When a second code package follows, its 70 sent bytes and image byte 0x11 replace the first
    // one's values.
    QTest::newRow("two code packages: the second counts") << file({ code, codePackage(codeImage(70, 0x11, 0x20, 3)) })
                                                          << Error::None << 2 << true << 70 << 0x11 << false << 0 << 0u;
    // A const body of just 4 bytes gives word 7 and a data length of 0, so the word is taken from
    // the first 4 bytes of the body.
    QTest::newRow("const package of exactly 4 bytes")
        << file({ constPackage(7, {}) }) << Error::None << 1 << false << 0 << 0 << true << 0 << 7u;
    QTest::newRow("code length 65537 sends 1 byte")
        << file({ codePackage(codeImage(1)) }) << Error::None << 1 << true << 1 << 0x5A << false << 0 << 0u;
    QTest::newRow("bytes after the last package are ignored")
        << file({ konst }) + QByteArray(10, 'x') << Error::None << 1 << false << 0 << 0 << true << 3000 << 0xA1B2C3D4u;

    // Refused.
    QTest::newRow("empty") << QByteArray() << Error::Empty << 0 << false << 0 << 0 << false << 0 << 0u;
    // Empty is only for a size of 0. Any other file shorter than the header fails as BadMagic.
    QTest::newRow("three bytes") << QByteArray("MVO") << Error::BadMagic << 0 << false << 0 << 0 << false << 0 << 0u;
    QTest::newRow("short header: no count byte")
        << QByteArray("MVO\x12", 4) << Error::BadMagic << 0 << false << 0 << 0 << false << 0 << 0u;
    QTest::newRow("wrong magic") << QByteArray("MVX\x12\x00", 5) << Error::BadMagic << 0 << false << 0 << 0 << false
                                 << 0 << 0u;
    QTest::newRow("wrong fourth byte") << QByteArray("MVO\x13\x00", 5) << Error::BadMagic << 0 << false << 0 << 0
                                       << false << 0 << 0u;
    // The header promises 2 packages but only one follows. The one that was read stays in the
    // result with its const fields.
    QTest::newRow("count beyond the packages")
        << file({ konst }, 2) << Error::PackageOutsideFile << 1 << false << 0 << 0 << true << 3000 << 0xA1B2C3D4u;
    QTest::newRow("package header cut") << file({ konst }, 2) + QByteArray("\x04\x10", 2) << Error::PackageOutsideFile
                                        << 1 << false << 0 << 0 << true << 3000 << 0xA1B2C3D4u;
    // The cut keeps the 5 header bytes, the 5-byte package header and 100 bytes of the body, so
    // the package does not fit and is not listed at all.
    QTest::newRow("length beyond the file")
        << file({ konst }).left(5 + 5 + 100) << Error::PackageOutsideFile << 0 << false << 0 << 0 << false << 0 << 0u;
    // A length at the top of the 32-bit range, with 64 bytes after it, is still refused as outside
    // the file, and no package is listed.
    QTest::newRow("length 0xFFFFFFFF") << QByteArray("MVO\x12\x01\x04\xFF\xFF\xFF\xFF", 10) + QByteArray(64, '\0')
                                       << Error::PackageOutsideFile << 0 << false << 0 << 0 << false << 0 << 0u;
    // Here the package fits the file, so it is listed (count 1) and only then refused, because a
    // code or const body needs at least 4 bytes. The next row does the same for const.
    QTest::newRow("code length under 4") << file({ package(2, "abc") }) << Error::PackageTooShort << 1 << false << 0
                                         << 0 << false << 0 << 0u;
    QTest::newRow("const length under 4")
        << file({ package(4, "") }) << Error::PackageTooShort << 1 << false << 0 << 0 << false << 0 << 0u;
    // hasCode stays false on this refusal, unlike the CodeTooShort rows below where it is true, so
    // this check comes before the code fields are set.
    QTest::newRow("image too short for its image byte")
        << file({ package(2, QByteArray(4 + 0xFF, '\x01')) }) << Error::ImageTooShort << 1 << false << 0 << 0 << false
        << 0 << 0u;
    // A code length of exactly 65536 leaves nothing to send, since the sent part starts 0x10000
    // bytes in. The code fields are still reported.
    QTest::newRow("code length 65536") << file({ codePackage(codeImage(0)) }) << Error::CodeTooShort << 1 << true << 0
                                       << 0x5A << false << 0 << 0u;
    QTest::newRow("code length 256") << file({ codePackage(codeImage(0).left(256)) }) << Error::CodeTooShort << 1
                                     << true << 0 << 0x5A << false << 0 << 0u;
    // The bad boot code length stops parsing at the first package, so the package after it is
    // neither listed nor read.
    QTest::newRow("boot code length 0xFFFFFFFF")
        << file({ codePackage(codeImage(10, 0x5A, 0xFFFFFFFF)), konst }) << Error::BootCodeLength << 1 << true << 10
        << 0x5A << false << 0 << 0u;
    QTest::newRow("boot code length of the first of two code packages")
        << file({ codePackage(codeImage(10, 0x5A, 0xFFFFFFFF)), code }) << Error::BootCodeLength << 1 << true << 10
        << 0x5A << false << 0 << 0u;
}

void tst_FirmwareFile::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Error, error);
    QFETCH(int, packages);
    QFETCH(bool, hasCode);
    QFETCH(int, sentCode);
    QFETCH(int, imageByte);
    QFETCH(bool, hasConst);
    QFETCH(int, constLength);
    QFETCH(quint32, constWord);

    // An exact copy on the heap, so that a read past its end is a fault under the sanitizers.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[size_t(bytes.size()) + 1]);
    std::memcpy(exact.get(), bytes.constData(), size_t(bytes.size()));
    // The empty row passes a null pointer with a size of 0; every other row passes the heap copy.
    const FirmwareFile::Info info = FirmwareFile::parse(bytes.isEmpty() ? nullptr : exact.get(), size_t(bytes.size()));

    QCOMPARE(info.error, error);
    QCOMPARE(info.ok(), error == Error::None);
    QCOMPARE(int(info.packages.size()), packages);
    QCOMPARE(info.hasCode, hasCode);
    // sentCodeLength is checked against the row only when a code package was found; otherwise it
    // must be 0.
    if (hasCode) {
        QCOMPARE(int(info.sentCodeLength()), sentCode);
        QCOMPARE(int(info.imageByte), imageByte);
    } else {
        QCOMPARE(info.sentCodeLength(), 0u);
    }
    QCOMPARE(info.hasConst, hasConst);
    // The const fields are compared on every row, so without a const package they read 0.
    QCOMPARE(int(info.constLength), constLength);
    QCOMPARE(info.constWord, constWord);
}

// Checks that the offsets and lengths in Info are positions in the whole file buffer, so slicing
// the file with them gives back the package contents.
void tst_FirmwareFile::offsetsPointIntoTheFile()
{
    const QByteArray image = codeImage(300, 0x42);
    const QByteArray data = pattern(77, 9);
    const QByteArray bytes = file({ package(1, "xyz"), codePackage(image), constPackage(5, data) });
    const auto* raw = reinterpret_cast<const uint8_t*>(bytes.constData());
    const FirmwareFile::Info info = FirmwareFile::parse(raw, size_t(bytes.size()));
    QVERIFY(info.ok());
    QCOMPARE(bytes.mid(int(info.codeOffset), int(info.codeLength)), image);
    // The sent code is the image without its first 0x10000 bytes.
    QCOMPARE(bytes.mid(int(info.sentCodeOffset()), int(info.sentCodeLength())), image.mid(0x10000));
    QCOMPARE(bytes.mid(int(info.constOffset), int(info.constLength)), data);
    // packages keeps every package in file order: the skipped type 1 at index 0 and the code
    // package at index 1.
    QCOMPARE(int(info.packages.at(1).type), 2);
    // The expected value adds 5 file-header bytes, 8 for the type 1 package (a 5-byte package
    // header plus "xyz") and 5 + 4 + the image size for the code package.
    QCOMPARE(int(info.packages.at(2).offset), 5 + 8 + 5 + 4 + image.size());
}

// Runs the slots without creating a QApplication.
QTEST_APPLESS_MAIN(tst_FirmwareFile)
#include "tst_FirmwareFile.moc"
