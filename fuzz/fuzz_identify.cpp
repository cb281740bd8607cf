// Identify replies as the main window reads them: the reply kind, the unpacked device info and
// its fields. The input also serves as a device info block for a round trip through the packing.
#include "fuzzsupport.h"

#include "model/sysex.h"

#include <algorithm>

namespace {

// Only a message that classify() calls an Identify reply gets parsed; the checks then bound the
// model to one byte and the info to both the block size and the message's own length.
void readReply(const QByteArray &message)
{
    // The window parses only what it classified as an Identify reply.
    if (sysex::classify(message) != sysex::Reply::IdentifyReply)
        return;
    const sysex::IdentifyReply reply = sysex::parseIdentifyReply(message);
    require(reply.model >= 0 && reply.model <= 0xFF, "the model is one byte");
    require(reply.info.size() <= sysex::deviceInfoSize, "no more info than the block holds");
    require(reply.info.size() <= message.size() - 11, "only bytes the message holds are unpacked");

    // The block starts zeroed, so a short info leaves zeros after it; the copy relies on the size
    // check above to stay inside the block.
    sysex::DeviceInfoBlock block{};
    std::copy(reply.info.begin(), reply.info.end(), block.begin());
    // Forcing the last byte to zero gives parseDeviceInfo a block that always ends in a zero.
    block[sysex::deviceInfoSize - 1] = 0;
    const sysex::DeviceInfo info = sysex::parseDeviceInfo(block);
    require(info.generateTime.size() <= 15, "the generate time fits its field");
    require(!info.generateTime.contains('\0'), "the generate time ends at its first zero");
}

// Needs the whole block plus one byte for the model; anything past that becomes a free payload for
// the pack/unpack check.
void roundTrip(const QByteArray &input)
{
    if (input.size() < sysex::deviceInfoSize + 1)
        return;
    sysex::DeviceInfoBlock block{};
    std::copy(input.begin(), input.begin() + sysex::deviceInfoSize, block.begin());
    // Masking keeps the model a SysEx data byte, e.g. an input byte 0xC5 gives model 0x45.
    const int model = quint8(input.at(sysex::deviceInfoSize)) & 0x7F;
    const QByteArray message = sysex::identifyReply(model, block);
    require(sysex::classify(message) == sysex::Reply::IdentifyReply, "a module's reply is known");
    const sysex::IdentifyReply reply = sysex::parseIdentifyReply(message);
    require(reply.model == model, "the model survives");
    require(reply.info
                    == QByteArray(reinterpret_cast<const char *>(block.data()), int(block.size())),
            "the block survives the packing");

    const QByteArray rest = input.mid(sysex::deviceInfoSize + 1);
    const QByteArray packed = sysex::pack(rest);
    require(sysex::unpack(packed) == rest, "unpack undoes pack");
    require(packed.size() == sysex::packedLength(rest.size()), "packedLength is exact");
    require(std::all_of(
                    packed.begin(), packed.end(), [](char byte) { return quint8(byte) < 0x80; }),
            "packed bytes are SysEx data bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = inputBytes(data, size);
    // Each input is tried both as a whole reply and as raw block material.
    readReply(input);
    roundTrip(input);
    return 0;
}
