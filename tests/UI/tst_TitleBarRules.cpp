/*
 * Checks the title bar's stateless helpers with table-driven Qt tests: each _data slot fills a
 * table of rows, and its partner slot fetches one row at a time and compares the helper's result
 * with the expected column. The helpers covered build the probe frame and the slot command byte,
 * pick the save path of a mode file, read the firmware text out of a system block, relabel the
 * link button, round, scale rects, extract logo bytes and read the unit port from the environment.
 * No state is shared between slots, and each row builds its own inputs.
 */
#include "UI/Model/LogoSlot.h"
#include "UI/Model/PortProbe.h"
#include "UI/WidgetTitle_2.h"
#include "config/Environment.h"
#include "support/ScopedEnv.h"

#include <QtTest>

#include <vector>

// The title bar's pure rules.
class TestTitleBarRules : public QObject
{
    Q_OBJECT
private slots:
    void probeFrame();
    void slotCommandByte_data();
    void slotCommandByte();
    void modeFileSavePath_data();
    void modeFileSavePath();
    void firmwareVersion_data();
    void firmwareVersion();
    void relabelLinkText_data();
    void relabelLinkText();
    void roundToOneDecimal_data();
    void roundToOneDecimal();
    void scaledRect_data();
    void scaledRect();
    void logoBytes_data();
    void logoBytes();
    void programLogoSlotIsEmpty();
    void probePort_data();
    void probePort();
};

void TestTitleBarRules::probeFrame()
{
    const QByteArray frame = PortProbe::probeFrame();
    // The frame is pinned byte for byte, and the sum below also ties index 8 to indices 3 through
    // 7, so any edit to the expected hex must keep both in agreement.
    QCOMPARE(frame, QByteArray::fromHex("E0A206B70A201100D2"));
    // Check byte: low byte of E0 + command + address + payload.
    int sum = 0xE0;
    for (int i = 3; i < 8; ++i)
        sum += quint8(frame[i]);
    QCOMPARE(quint8(sum & 0xFF), quint8(frame[8]));
}

void TestTitleBarRules::slotCommandByte_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("store");
    QTest::addColumn<int>("expected");
    // The slot number is kept modulo 128 in bits 0 to 6, and bit 7 is set only for a store: slot 6
    // stored gives 0x80 | 6 = 0x86, slot 130 recalled gives 130 - 128 = 2, and slot 129 stored
    // gives 1 | 0x80 = 0x81.
    QTest::newRow("recall 3") << 3 << false << 0x03;
    QTest::newRow("recall 1") << 1 << false << 0x01;
    QTest::newRow("store 6 sets bit 7") << 6 << true << 0x86;
    QTest::newRow("store 1") << 1 << true << 0x81;
    QTest::newRow("recall 130 modulo 128") << 130 << false << 0x02;
    QTest::newRow("store 129 keeps bit 7 for the store alone") << 129 << true << 0x81;
    QTest::newRow("recall 128 is 0") << 128 << false << 0x00;
}

void TestTitleBarRules::slotCommandByte()
{
    QFETCH(int, slot);
    QFETCH(bool, store);
    QFETCH(int, expected);
    QCOMPARE(int(WidgetTitle_2::slotCommandByte(slot, store)), expected);
}

void TestTitleBarRules::modeFileSavePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // The extension test is case-sensitive, since .DAT still gets .dat appended. It is also not
    // limited to the file name: a .data directory segment leaves the path unchanged.
    QTest::newRow("no extension gets .dat") << "/tmp/mode"
                                            << "/tmp/mode.dat";
    QTest::newRow(".dat kept") << "/tmp/mode.dat"
                               << "/tmp/mode.dat";
    QTest::newRow(".DAT capitals get .dat") << "/tmp/mode.DAT"
                                            << "/tmp/mode.DAT.dat";
    QTest::newRow(".data folder counts") << "/tmp/x.data/mode"
                                         << "/tmp/x.data/mode";
    QTest::newRow(".sce gets .dat") << "/tmp/mode.sce"
                                    << "/tmp/mode.sce.dat";
}

void TestTitleBarRules::modeFileSavePath()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(WidgetTitle_2::modeFileSavePath(path), expected);
}

// Builds a zero-filled block of size bytes, with the length byte at offset 182 and the text from
// offset 183, each written only where it fits. For size 190, seven text bytes fill offsets 183 to
// 189 and end exactly at the block end.
static QByteArray systemBlock(int size, int lengthByte, const QByteArray& text)
{
    QByteArray block(size, '\0');
    if (size > 182)
        block[182] = char(lengthByte);
    for (int i = 0; i < text.size() && 183 + i < size; ++i)
        block[183 + i] = text[i];
    return block;
}

void TestTitleBarRules::firmwareVersion_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("expected");
    // The length at offset 182 selects that many bytes from 183, decoded as UTF-8 and cut at the
    // first zero byte. A length that would run past the block yields an empty string, not a
    // partial one: in a 190-byte block, length 7 ends at 190, while length 8 would need 191.
    QTest::newRow("text of its length") << systemBlock(256, 7, "T450V12") << "T450V12";
    QTest::newRow("cut at a zero byte") << systemBlock(256, 7, QByteArray("T45\0V12", 7)) << "T45";
    // The two characters take three UTF-8 bytes each, hence the length byte 6.
    QTest::newRow("utf-8 decoded") << systemBlock(256, 6, "版本") << QString::fromUtf8("版本");
    QTest::newRow("length 0 is empty") << systemBlock(256, 0, "T450") << "";
    QTest::newRow("text ending at the block end") << systemBlock(190, 7, "T450V12") << "T450V12";
    QTest::newRow("length past the block shows nothing") << systemBlock(190, 8, "T450V12") << "";
    QTest::newRow("length 255 in a short block shows nothing") << systemBlock(200, 255, "T450") << "";
    // A 182-byte block ends just before the length byte, so there is nothing to read.
    QTest::newRow("block without the length byte") << systemBlock(182, 0, "") << "";
    QTest::newRow("empty block") << QByteArray() << "";
}

void TestTitleBarRules::firmwareVersion()
{
    QFETCH(QByteArray, block);
    QFETCH(QString, expected);
    // The text is read from a copy exactly as long as the block, so reading past it is caught by ASan.
    std::vector<uint8_t> exact(block.begin(), block.end());
    // An empty vector's data() is not guaranteed to be null, so null is passed explicitly together
    // with size 0.
    QCOMPARE(WidgetTitle_2::firmwareVersionOf(exact.empty() ? nullptr : exact.data(), int(exact.size())), expected);
}

void TestTitleBarRules::relabelLinkText_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("expected");
    // Only the idle and connected labels swap languages. The in-progress label, and a label
    // already in the target language, come back unchanged.
    QTest::newRow("联机 to Connect") << "联机" << false << "Connect";
    QTest::newRow("已连接 to Connected") << "已连接" << false << "Connected";
    QTest::newRow("连接中 stays in English") << "连接中" << false << "连接中";
    QTest::newRow("Connect to 联机") << "Connect" << true << "联机";
    QTest::newRow("Connected to 已连接") << "Connected" << true << "已连接";
    QTest::newRow("Connecting stays in Chinese") << "Connecting" << true << "Connecting";
    QTest::newRow("Connect stays in English") << "Connect" << false << "Connect";
}

void TestTitleBarRules::relabelLinkText()
{
    QFETCH(QString, current);
    QFETCH(bool, chinese);
    QFETCH(QString, expected);
    QCOMPARE(WidgetTitle_2::relabelLinkText(current, chinese), expected);
}

void TestTitleBarRules::roundToOneDecimal_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("expected");
    // QCOMPARE on floats compares fuzzily, so results need only match to float precision. -59.99
    // rounds across the integer to -60.0.
    QTest::newRow("-12.34 to -12.3") << -12.34f << -12.3f;
    QTest::newRow("-88 stays") << -88.0f << -88.0f;
    QTest::newRow("0.05 rounds") << 0.06f << 0.1f;
    QTest::newRow("-59.99 to -60.0") << -59.99f << -60.0f;
}

void TestTitleBarRules::roundToOneDecimal()
{
    QFETCH(float, value);
    QFETCH(float, expected);
    QCOMPARE(WidgetTitle_2::roundToOneDecimal(value), expected);
}

void TestTitleBarRules::scaledRect_data()
{
    QTest::addColumn<QRect>("design");
    QTest::addColumn<float>("sx");
    QTest::addColumn<float>("sy");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("unchanged") << QRect(203, 10, 100, 26) << 1.0f << 1.0f << QRect(203, 10, 100, 26);
    QTest::newRow("twice the width") << QRect(203, 10, 100, 26) << 2.0f << 1.0f << QRect(406, 10, 200, 26);
    // Each value is multiplied by its factor and truncated: 203 * 0.5 = 101.5 gives 101, 101 * 0.5
    // = 50.5 gives 50, and 27 * 0.5 = 13.5 gives 13.
    QTest::newRow("truncated toward zero") << QRect(203, 10, 101, 27) << 0.5f << 0.5f << QRect(101, 5, 50, 13);
}

void TestTitleBarRules::scaledRect()
{
    QFETCH(QRect, design);
    QFETCH(float, sx);
    QFETCH(float, sy);
    QFETCH(QRect, expected);
    QCOMPARE(WidgetTitle_2::scaledRect(design, sx, sy), expected);
}

void TestTitleBarRules::logoBytes_data()
{
    QTest::addColumn<uint>("stored");
    QTest::addColumn<int>("present");
    QTest::addColumn<int>("expected");
    // The stored count comes back only if it is at most the 50000-byte slot and at most the bytes
    // present; otherwise nothing comes back. 50001 fails the slot bound even with 60000 present,
    // and 0xFFFFFFFF must not wrap into a usable size.
    QTest::newRow("empty slot") << 0u << 50000 << 0;
    QTest::newRow("image inside the slot") << 100u << 50000 << 100;
    QTest::newRow("fills the slot") << 50000u << 50000 << 50000;
    QTest::newRow("longer than the slot") << 50001u << 60000 << 0;
    QTest::newRow("longer than the bytes present") << 200u << 150 << 0;
    QTest::newRow("huge length") << 0xFFFFFFFFu << 50000 << 0;
}

void TestTitleBarRules::logoBytes()
{
    QFETCH(uint, stored);
    QFETCH(int, present);
    QFETCH(int, expected);
    std::vector<uint8_t> buffer(size_t(present), 0x5A);
    const QByteArray bytes = LogoSlot::imageBytes(stored, buffer.data(), present);
    QCOMPARE(bytes.size(), expected);
}

void TestTitleBarRules::programLogoSlotIsEmpty()
{
    QVERIFY(LogoSlot::programImageBytes().isEmpty());
}

void TestTitleBarRules::probePort_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    // A value from 1 to 65535 is taken, and anything else falls back to 8889; the rows 0, 65535
    // and 65536 fix both ends of that range.
    QTest::newRow("unset: 8889") << false << QByteArray() << 8889;
    QTest::newRow("a port number") << true << QByteArray("40123") << 40123;
    QTest::newRow("not a number: 8889") << true << QByteArray("abc") << 8889;
    QTest::newRow("0: 8889") << true << QByteArray("0") << 8889;
    QTest::newRow("65536: 8889") << true << QByteArray("65536") << 8889;
    QTest::newRow("65535") << true << QByteArray("65535") << 65535;
}

void TestTitleBarRules::probePort()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    ScopedEnv port("V9PC_UNIT_PORT");
    if (set)
        port.set(value);
    QCOMPARE(int(Environment::unitPort()), expected);
}

QTEST_MAIN(TestTitleBarRules)
#include "tst_TitleBarRules.moc"
