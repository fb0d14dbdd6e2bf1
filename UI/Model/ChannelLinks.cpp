/*
 * Builds and reads the unit's channel link images, which are fixed byte arrays of little-endian
 * per-slot masks. Images are built from link groups through a members callback, or from the bridge
 * pairs, and are read back as ordered joins. The slot accessors check their bounds and return 0 or
 * write nothing outside them, so the encoders can probe references beyond an image's slots.
 */
#include "UI/Model/ChannelLinks.h"

#include "CommunicationModule/LittleEndian.h"
#include "CommunicationModule/RequestData.h"
#include "UI/Model/BridgeData.h"

#include <QDebug>

#include <cstring>

uint16_t FreeLink::mask(int slot) const
{
    if (slot < 1 || slot > Slots)
        return 0;
    // Two bytes per slot: slot s starts at byte 2*(s-1), so slot 3 reads bytes 4 and 5.
    return RecordView(bytes.data(), Size).u16(2 * (slot - 1));
}

void FreeLink::setMask(int slot, uint16_t mask)
{
    if (slot < 1 || slot > Slots)
        return;
    RecordWriter(bytes.data(), Size).setU16(2 * (slot - 1), mask);
}

FreeLink FreeLink::fromBytes(const uint8_t* data)
{
    FreeLink image;
    // A null source leaves every mask at zero.
    if (data)
        std::memcpy(image.bytes.data(), data, Size);
    return image;
}

FreeLink FreeLink::ownBits()
{
    FreeLink image;
    for (int i = 1; i <= Channels; ++i)
        image.setMask(i, uint16_t(1u << (i - 1)));
    return image;
}

uint32_t InputFreeLink::mask(int slot) const
{
    if (slot < 1 || slot > Slots)
        return 0;
    // Three bytes per slot: slot 2 starts at byte 3.
    return RecordView(bytes.data(), Size).u24(3 * (slot - 1));
}

void InputFreeLink::setMask(int slot, uint32_t mask)
{
    if (slot < 1 || slot > Slots)
        return;
    RecordWriter(bytes.data(), Size).setU24(3 * (slot - 1), mask);
}

InputFreeLink InputFreeLink::fromBytes(const uint8_t* data)
{
    InputFreeLink image;
    if (data)
        std::memcpy(image.bytes.data(), data, Size);
    return image;
}

InputFreeLink InputFreeLink::ownBits()
{
    InputFreeLink image;
    for (int i = 1; i <= Channels; ++i)
        image.setMask(i, 1u << (i - 1));
    return image;
}

namespace ChannelLinks {

namespace {

constexpr int ReferenceChannels = 17;

// Masks of the references 1..slots from the groups: members 1..channels only.
template <typename Image, typename Mask> Image encode(const Members& membersOf)
{
    Image image;
    for (int k = 1; k <= ReferenceChannels; ++k) {
        // Without a callback every group counts as empty, so the image ends up with own bits only.
        const QList<int> members = membersOf ? membersOf(k) : QList<int>();
        if (members.isEmpty())
            continue;
        qDebug() << "联调基准通道" << k;
        // The output image skips only reference 17; references 13 to 16 still get member bits but
        // never an own bit.
        if (k > Image::Slots)
            continue;
        Mask mask = image.mask(k);
        for (int j : members) {
            qDebug() << "被联调" << j;
            if (j >= 1 && j <= Image::Channels)
                mask = Mask(mask | Mask(1u << (j - 1)));
        }
        image.setMask(k, mask);
    }
    // Own bits are added after the members, so a channel in no group still reads as itself.
    for (int i = 1; i <= Image::Channels; ++i)
        image.setMask(i, Mask(image.mask(i) | Mask(1u << (i - 1))));
    return image;
}

template <typename Image> Joins decode(const Image& image)
{
    Joins joins;
    for (int i = 1; i <= Image::Channels; ++i) {
        const uint32_t mask = image.mask(i);
        qDebug() << "===========currentValue" << mask;
        int count = 0;
        // Only slots and bits for channels 1..Channels are read; higher bits are ignored.
        for (int j = 1; j <= Image::Channels; ++j) {
            if (!(mask & (1u << (j - 1))))
                continue;
            ++count;
            if (j != i)
                joins.append({ j, i });
        }
        // For example, slot 2 with mask 0b1010 (channels 2 and 4) gives (4,2) and then (2,2),
        // while slot 2 with mask 0b0010 alone gives no joins.
        if (count > 1)
            joins.append({ i, i });
    }
    return joins;
}

} // namespace

FreeLink encodeOutput(const Members& membersOf)
{
    return encode<FreeLink, uint16_t>(membersOf);
}

InputFreeLink encodeInput(const Members& membersOf)
{
    return encode<InputFreeLink, uint32_t>(membersOf);
}

FreeLink encodeBridge(const BridgeData& bridge)
{
    FreeLink image = FreeLink::ownBits();
    for (int p = 0; p < 4; ++p) {
        if (bridge.pair[p] == 0)
            continue;
        // Pair p covers channels 2p+1 and 2p+2, and shifting by odd sets the even channel's bit.
        // For pair 1, slot 3 goes from 0b100 to 0b1100.
        const int odd = 2 * p + 1;
        image.setMask(odd, uint16_t(image.mask(odd) | 1u << odd));
    }
    return image;
}

Joins decodeOutput(const FreeLink& image)
{
    return decode(image);
}

Joins decodeInput(const InputFreeLink& image)
{
    qDebug() << "InputFreeLink" << InputFreeLink::Size;
    return decode(image);
}

RequestData* blockWrite(int id, const uint8_t* bytes, int length)
{
    auto* data = RequestData::write(7, id);
    data->setBytes(0, bytes, length);
    // The payload length is the count of bytes copied.
    data->payloadLength = length;
    return data;
}

} // namespace ChannelLinks
