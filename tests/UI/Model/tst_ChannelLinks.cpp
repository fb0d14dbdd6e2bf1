// Link and bridge images of the channel strip, and the channels' ids and names.
#include "CommunicationModule/RequestData.h"
#include "UI/Model/BridgeData.h"
#include "UI/Model/ChannelLinks.h"
#include "UI/Model/OutputChannels.h"

#include <QtTest>

#include <memory>

using Groups = QMap<int, QList<int>>; // reference channel -> members in joining order
using JoinList = QList<QPair<int, int>>;

// Needed so that QTest data columns and QFETCH can carry these map and list types.
Q_DECLARE_METATYPE(Groups)
Q_DECLARE_METATYPE(JoinList)

namespace {

ChannelLinks::Members membersOf(const Groups& groups)
{
    // The encoders call this with a reference channel; a channel with no group gets an empty list
    // from value().
    return [groups](int k) { return groups.value(k); };
}

QByteArray bytesOf(const uint8_t* p, int n)
{
    return QByteArray(reinterpret_cast<const char*>(p), n);
}

// The output image with no links: own bits of slots 1..12, slots 13..16 zero.
QByteArray ownOutput()
{
    // 32 bytes, two for each of 16 slots; the tests build expected images from this by replacing
    // only the slots that change.
    return QByteArray::fromHex("0100020004000800100020004000800000010002000400080000000000000000");
}

QByteArray ownInput()
{
    // 17 slots of three little-endian bytes, slot i holding bit i-1, then 21 zero bytes: 17*3 + 21
    // = 72, the size of an input image.
    QByteArray b;
    for (int i = 0; i < 17; ++i) {
        const uint32_t m = 1u << i;
        b.append(char(m & 0xFF)).append(char((m >> 8) & 0xFF)).append(char((m >> 16) & 0xFF));
    }
    return b + QByteArray(21, '\0');
}

QByteArray withSlot(QByteArray image, int slot, const QByteArray& bytes, int slotSize)
{
    // Slots count from 1, so slot 3 of size 2 covers bytes 4 and 5.
    image.replace(slotSize * (slot - 1), slotSize, bytes);
    return image;
}

} // namespace

class tst_ChannelLinks : public QObject
{
    Q_OBJECT
private slots:
    void channelIds_data();
    void channelIds();
    void channelNames();
    void outputImage_data();
    void outputImage();
    void inputImage_data();
    void inputImage();
    void bridgeImage_data();
    void bridgeImage();
    void decodeOutput_data();
    void decodeOutput();
    void decodeInput();
    void decodingWhatWasEncodedGivesTheGroupsBack();
    void slotsOutsideTheImageAreIgnored();
    void blockWrite();
};

void tst_ChannelLinks::channelIds_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("mute");
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("freqType");
    // Each id steps by 40 per channel; phase, gain and delay follow mute by 1, 2 and 3, and
    // freqType follows it by 38. For example, channel 3 gives 3*40 + 11 = 131.
    QTest::newRow("channel 1") << 1 << 51 << 52 << 53 << 54 << 89;
    QTest::newRow("channel 3") << 3 << 131 << 132 << 133 << 134 << 169;
    QTest::newRow("channel 12") << 12 << 491 << 492 << 493 << 494 << 529;
    QTest::newRow("channel 16") << 16 << 651 << 652 << 653 << 654 << 689;
    QTest::newRow("channel 17") << 17 << 691 << 692 << 693 << 694 << 729;
}

void tst_ChannelLinks::channelIds()
{
    QFETCH(int, channel);
    QFETCH(int, mute);
    QFETCH(int, phase);
    QFETCH(int, gain);
    QFETCH(int, delay);
    QFETCH(int, freqType);
    QCOMPARE(OutputChannels::muteId(channel), mute);
    QCOMPARE(OutputChannels::phaseId(channel), phase);
    QCOMPARE(OutputChannels::gainId(channel), gain);
    QCOMPARE(OutputChannels::delayId(channel), delay);
    QCOMPARE(OutputChannels::freqTypeId(channel), freqType);
}

void tst_ChannelLinks::channelNames()
{
    QCOMPARE(OutputChannels::name(1, true), QStringLiteral("Hi-1"));
    QCOMPARE(OutputChannels::name(7, true), QStringLiteral("Low-1"));
    QCOMPARE(OutputChannels::name(9, true), QStringLiteral("Low-3"));
    QCOMPARE(OutputChannels::name(13, true), QStringLiteral("BT"));
    QCOMPARE(OutputChannels::name(17, true), QStringLiteral("COAX"));
    QCOMPARE(OutputChannels::name(17, false), QStringLiteral("CH17"));
    // Channels 0 and 18 are outside 1..17 and give an empty name.
    QCOMPARE(OutputChannels::name(0, false), QString());
    QCOMPARE(OutputChannels::name(18, true), QString());
    const QVariantMap table = OutputChannels::nameTable();
    QCOMPARE(table.size(), 17);
    // The entry "16" keeps both forms: "USB" under "0" and "CH16" under "1".
    QCOMPARE(table.value("16").toMap().value("0").toString(), QStringLiteral("USB"));
    QCOMPARE(table.value("16").toMap().value("1").toString(), QStringLiteral("CH16"));
}

void tst_ChannelLinks::outputImage_data()
{
    QTest::addColumn<Groups>("groups");
    QTest::addColumn<QByteArray>("image");
    QTest::newRow("no links") << Groups() << ownOutput();
    // Channel c sets bit c-1 in the reference's slot: 1, 3 and 5 give bits 0, 2 and 4, which is
    // 0x15, stored low byte first; the next row shows that joining order does not matter.
    QTest::newRow("group [1, 3, 5]: slot 1 = 15 00")
        << Groups { { 1, { 1, 3, 5 } } } << withSlot(ownOutput(), 1, QByteArray::fromHex("1500"), 2);
    QTest::newRow("members joined in another order")
        << Groups { { 1, { 5, 3, 1 } } } << withSlot(ownOutput(), 1, QByteArray::fromHex("1500"), 2);
    // 4 and 6 give bits 3 and 5, which is 0x28; only channels 1..12 have bits in a slot, so 14
    // adds nothing.
    QTest::newRow("reference 4 with 4, 6, 14: channel 14 left out")
        << Groups { { 4, { 4, 6, 14 } } } << withSlot(ownOutput(), 4, QByteArray::fromHex("2800"), 2);
    // 9 and 12 give bits 8 and 11, which is 0x0900, written low byte first as 00 09.
    QTest::newRow("channels 9..12 in the high byte")
        << Groups { { 9, { 9, 12 } } } << withSlot(ownOutput(), 9, QByteArray::fromHex("0009"), 2);
    // Slot 13 gets members 2 and 11 as bits 1 and 10, which is 0x0402, and no bit for 13 itself.
    QTest::newRow("reference 13 in the output view: members 1..12, no own bit")
        << Groups { { 13, { 13, 2, 11 } } } << withSlot(ownOutput(), 13, QByteArray::fromHex("0204"), 2);
    // The output image has only 16 slots, so a group led by 17 leaves it unchanged.
    QTest::newRow("reference 17 is not encoded") << Groups { { 17, { 17, 1 } } } << ownOutput();
    // 2 and 7 give 0x42 in slot 2; 8 and 10 give bits 7 and 9, which is 0x0280, in slot 8.
    QTest::newRow("two groups") << Groups { { 2, { 2, 7 } }, { 8, { 8, 10 } } }
                                << withSlot(withSlot(ownOutput(), 2, QByteArray::fromHex("4200"), 2), 8,
                                       QByteArray::fromHex("8002"), 2);
}

void tst_ChannelLinks::outputImage()
{
    QFETCH(Groups, groups);
    QFETCH(QByteArray, image);
    const FreeLink link = ChannelLinks::encodeOutput(membersOf(groups));
    QCOMPARE(bytesOf(link.bytes.data(), FreeLink::Size).toHex(), image.toHex());
}

void tst_ChannelLinks::inputImage_data()
{
    QTest::addColumn<Groups>("groups");
    QTest::addColumn<QByteArray>("image");
    QTest::newRow("no links") << Groups() << ownInput();
    // Input slots hold 24 bits: 17 is bit 16 in the third byte, and 2 is bit 1, giving 02 00 01.
    QTest::newRow("channel 17 follows 2: byte 5 = 01")
        << Groups { { 2, { 2, 17 } } } << withSlot(ownInput(), 2, QByteArray::fromHex("020001"), 3);
    // 10, 16 and 3 give bits 9, 15 and 2, which is 0x008204, stored as 04 82 00.
    QTest::newRow("channels 9..16 in the middle byte")
        << Groups { { 10, { 10, 16, 3 } } } << withSlot(ownInput(), 10, QByteArray::fromHex("048200"), 3);
    QTest::newRow("reference 17") << Groups { { 17, { 17, 1 } } }
                                  << withSlot(ownInput(), 17, QByteArray::fromHex("010001"), 3);
}

void tst_ChannelLinks::inputImage()
{
    QFETCH(Groups, groups);
    QFETCH(QByteArray, image);
    const InputFreeLink link = ChannelLinks::encodeInput(membersOf(groups));
    QCOMPARE(bytesOf(link.bytes.data(), InputFreeLink::Size).toHex(), image.toHex());
    QCOMPARE(image.size(), 72);
}

void tst_ChannelLinks::bridgeImage_data()
{
    QTest::addColumn<int>("pair");
    QTest::addColumn<QByteArray>("image");
    // A pair of -1 leaves BridgeData at its default, which must encode to the same image as no
    // links.
    QTest::newRow("no pair") << -1 << ownOutput();
    // Pair p sets bits 2p and 2p+1 in slot 2p+1; for example, pair 1 sets bits 2 and 3, which is
    // 0x0C in slot 3.
    QTest::newRow("CH1/CH2") << 0 << withSlot(ownOutput(), 1, QByteArray::fromHex("0300"), 2);
    QTest::newRow("CH3/CH4: byte 4 = 0C") << 1 << withSlot(ownOutput(), 3, QByteArray::fromHex("0C00"), 2);
    QTest::newRow("CH5/CH6") << 2 << withSlot(ownOutput(), 5, QByteArray::fromHex("3000"), 2);
    QTest::newRow("CH7/CH8") << 3 << withSlot(ownOutput(), 7, QByteArray::fromHex("C000"), 2);
}

void tst_ChannelLinks::bridgeImage()
{
    QFETCH(int, pair);
    QFETCH(QByteArray, image);
    BridgeData bridge;
    if (pair >= 0)
        bridge.pair[pair] = 7; // any value other than 0
    const FreeLink link = ChannelLinks::encodeBridge(bridge);
    QCOMPARE(bytesOf(link.bytes.data(), FreeLink::Size).toHex(), image.toHex());
}

void tst_ChannelLinks::decodeOutput_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<JoinList>("joins");
    QTest::newRow("own bits only: no group") << ownOutput() << JoinList();
    // 0x0005 has bits 0 and 2, which are channels 1 and 3; other members are listed before the
    // reference.
    QTest::newRow("0x0005 in slot 1: 3, then 1, into group 1")
        << withSlot(ownOutput(), 1, QByteArray::fromHex("0500"), 2) << JoinList { { 3, 1 }, { 1, 1 } };
    // Slot 2 holds only bit 2 (channel 3) and lacks its own bit 1, so only 3 joins.
    QTest::newRow("another channel's bit alone: it follows, the reference stays out")
        << withSlot(ownOutput(), 2, QByteArray::fromHex("0400"), 2) << JoinList { { 3, 2 } };
    // Slot 4 holds 0xF008: bit 3 is slot 4's own bit and bits 12..15 are dropped; slot 14 is never
    // decoded.
    QTest::newRow("bits 12..15 and slots 13..16 ignored")
        << withSlot(withSlot(ownOutput(), 4, QByteArray::fromHex("08F0"), 2), 14, QByteArray::fromHex("FFFF"), 2)
        << JoinList();
    // Slot 9 is replaced first, yet slot 2's joins come first: decoding goes in slot order.
    QTest::newRow("two groups in slot order") << withSlot(withSlot(ownOutput(), 9, QByteArray::fromHex("0003"), 2), 2,
        QByteArray::fromHex("4200"), 2) << JoinList { { 7, 2 }, { 2, 2 }, { 10, 9 }, { 9, 9 } };
}

void tst_ChannelLinks::decodeOutput()
{
    QFETCH(QByteArray, image);
    QFETCH(JoinList, joins);
    const FreeLink link = FreeLink::fromBytes(reinterpret_cast<const uint8_t*>(image.constData()));
    QCOMPARE(ChannelLinks::decodeOutput(link), joins);
}

void tst_ChannelLinks::decodeInput()
{
    QByteArray image = withSlot(ownInput(), 13, QByteArray::fromHex("011001"), 3);
    const InputFreeLink link = InputFreeLink::fromBytes(reinterpret_cast<const uint8_t*>(image.constData()));
    // Slot 13 holds 0x011001, with bits 0, 12 and 16, which are channels 1, 13 and 17; the members
    // come before the reference 13.
    QCOMPARE(ChannelLinks::decodeInput(link), (JoinList { { 1, 13 }, { 17, 13 }, { 13, 13 } }));
    QCOMPARE(ChannelLinks::decodeInput(InputFreeLink::ownBits()), JoinList());
}

void tst_ChannelLinks::decodingWhatWasEncodedGivesTheGroupsBack()
{
    const Groups groups { { 1, { 1, 3, 5 } }, { 6, { 6, 12 } } };
    const JoinList joins = ChannelLinks::decodeOutput(ChannelLinks::encodeOutput(membersOf(groups)));
    Groups rebuilt;
    // Groups are rebuilt from the (member, reference) pairs and compared as sorted lists, because
    // decoding lists members in bit order with the reference last, not in joining order.
    for (const auto& j : joins)
        rebuilt[j.second].append(j.first);
    QCOMPARE(rebuilt.keys(), groups.keys());
    for (int k : groups.keys()) {
        QList<int> a = rebuilt.value(k);
        QList<int> b = groups.value(k);
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        QCOMPARE(a, b);
    }
}

void tst_ChannelLinks::slotsOutsideTheImageAreIgnored()
{
    FreeLink out;
    // Slots 0 and 17 fall outside 1..16, so the default all-zero image is left untouched and
    // mask(17) reads 0.
    out.setMask(0, 0xFFFF);
    out.setMask(17, 0xFFFF);
    QCOMPARE(bytesOf(out.bytes.data(), FreeLink::Size), QByteArray(32, '\0'));
    QCOMPARE(out.mask(17), uint16_t(0));
    InputFreeLink in;
    // Slot 18 would lie inside the 72 bytes, yet it is not written; mask(24) reads 0.
    in.setMask(18, 0xFFFFFF);
    QCOMPARE(bytesOf(in.bytes.data(), InputFreeLink::Size), QByteArray(72, '\0'));
    QCOMPARE(in.mask(24), 0u);
}

void tst_ChannelLinks::blockWrite()
{
    const FreeLink image = FreeLink::ownBits();
    // unique_ptr owns the returned RequestData; its payload must be the 32-byte image unchanged,
    // under id 33.
    std::unique_ptr<RequestData> data(ChannelLinks::blockWrite(33, image.bytes.data(), FreeLink::Size));
    QCOMPARE(data->kind, 7);
    QCOMPARE(data->id, 33);
    QCOMPARE(int(data->command), 0xB7);
    QCOMPARE(data->payloadLength, 32);
    QCOMPARE(bytesOf(data->payload, 32), ownOutput());
}

// There are no widgets here, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_ChannelLinks)
#include "tst_ChannelLinks.moc"
