/*
 * Builds and recognises the SysEx messages exchanged with the drum module, plus the channel
 * messages for live pad edits and struck pads. Each SysEx message is a fixed header, a body and a
 * closing F7. Bulk data travels 7-in-8 packed with an XOR check byte, and multi-byte numbers
 * travel in 7-bit groups. Each message built here has a counterpart that recognises it (classify,
 * classifyRequest or judgeChunkReply) and, where it carries values, a reader. The readers index
 * bytes directly, so each relies on its classify rule having checked the message length first.
 */
#include "model/sysex.h"

#include "model/kitrecord.h"

#include <QtEndian>
#include <algorithm>

namespace sysex {

const char *modelName(int model)
{
    static const char *const names[] = { "NV-2400", "KQ-117M" };
    return model == 0 || model == 1 ? names[model] : nullptr;
}

int modelNumber(const QString &name)
{
    // The loop ends at the first model without a name, so it tries exactly the names modelName
    // knows.
    for (int model = 0; modelName(model); ++model) {
        if (name.compare(QLatin1String(modelName(model)), Qt::CaseInsensitive) == 0)
            return model;
    }
    return -1;
}

const char *soundNameFileName(int model)
{
    static const char *const files[] = { "NV2400_SoundName.bin", "KQ117M_SoundName.bin" };
    return model == 0 || model == 1 ? files[model] : nullptr;
}

namespace {

const QByteArray identifyHeader = QByteArray::fromHex("f012345678654321");
const QByteArray deviceAnswerHeader = QByteArray::fromHex("f0123456654321");
const QByteArray dumpRequestHeader = QByteArray::fromHex("f011223344556677");
const QByteArray dumpAnswerHeader = QByteArray::fromHex("f077665544332211");
const QByteArray kitHeader = QByteArray::fromHex("f07f515a4a7f");
const QByteArray chunkReadHeader = QByteArray::fromHex("f07f4546");
const QByteArray endOfTransferMessage = QByteArray::fromHex("f07f454e44f7");
const QByteArray chunkReplyHeader = QByteArray::fromHex("f07f7e7d");

// 8 header bytes, a 5-group address, a 5-group tag, one zero byte, a 3-group count and F7:
// 8+5+5+1+3+1 = 23.
constexpr int transferHeaderSize = 23;
// 6 header bytes, the command, the check byte, packedLength(236) = 270 and F7: 6+1+1+270+1 = 279.
constexpr int kitSaveSize = 279;
constexpr int kitRecordSize = 236;
// The smallest Chunk reply is 4 header bytes, the count, the check byte and F7, with no payload.
constexpr int chunkReplyMinimum = 7;
constexpr int chunkReplyMaximum = 256;

QByteArray framed(const QByteArray &header, const QByteArray &body)
{
    return header + body + char(0xF7);
}

quint8 byteAt(const QByteArray &message, int index)
{
    return quint8(message.at(index));
}

} // namespace

QByteArray pack(const QByteArray &data)
{
    QByteArray packed;
    packed.reserve(packedLength(data.size()));
    // Example: 81 02 gives 40 01 02, since the first byte's top bit lands in bit 6 of the leading
    // byte. A final short group still gets its leading byte.
    for (int start = 0; start < data.size(); start += 7) {
        const int count = std::min(7, int(data.size()) - start);
        // The leading byte is reserved first and filled in after the group, because its bits are
        // known only once the group's bytes are read.
        const int msbAt = packed.size();
        quint8 msb = 0;
        packed.append('\0');
        for (int k = 0; k < count; ++k) {
            const quint8 byte = quint8(data.at(start + k));
            if (byte & 0x80)
                msb |= quint8(1 << (6 - k));
            packed.append(char(byte & 0x7F));
        }
        packed[msbAt] = char(msb);
    }
    return packed;
}

QByteArray unpack(const QByteArray &packed)
{
    QByteArray data;
    data.reserve(packed.size());
    quint8 msb = 0;
    for (int i = 0; i < packed.size(); ++i) {
        // Every eighth byte, from the first on, is a leading byte; at position p (1 to 7) a data
        // byte takes bit 7-p of it. Example: 40 01 02 gives 81 02.
        const int position = i % 8;
        const quint8 byte = quint8(packed.at(i));
        if (position == 0) {
            msb = byte;
            continue;
        }
        const quint8 top = (msb >> (7 - position)) & 1;
        data.append(char((byte & 0x7F) | (top << 7)));
    }
    return data;
}

int packedLength(int dataLength)
{
    const int rest = dataLength % 7;
    // Each full group of 7 becomes 8 bytes, and a remainder r becomes r+1. Example: 10 bytes
    // become 8 + 4 = 12, and 236 become 270.
    return 8 * (dataLength / 7) + (rest ? rest + 1 : 0);
}

quint8 checkByte(const QByteArray &data)
{
    quint8 check = 0;
    for (char byte : data)
        check ^= quint8(byte);
    // The top bit is cleared so that the check fits in a data byte. Example: 81 02 XOR to 83,
    // giving 03.
    return check & 0x7F;
}

QByteArray encode32(quint32 value)
{
    QByteArray groups;
    // Five 7-bit groups cover 35 bits, so the first holds only the top 4 bits. Example: 0x100
    // gives 00 00 00 02 00.
    for (int shift : { 28, 21, 14, 7, 0 })
        groups.append(char((value >> shift) & 0x7F));
    return groups;
}

quint32 decode32(const QByteArray &message, int offset)
{
    // The first group's bits above bit 3 fall outside the 32-bit result.
    return (quint32(byteAt(message, offset)) << 28) + (quint32(byteAt(message, offset + 1)) << 21)
            + (quint32(byteAt(message, offset + 2)) << 14)
            + (quint32(byteAt(message, offset + 3)) << 7) + (byteAt(message, offset + 4) & 0x7F);
}

QByteArray encode16(quint16 value)
{
    QByteArray groups;
    // Example: 300 gives 00 02 2C, since 300 = 2 * 128 + 44.
    for (int shift : { 14, 7, 0 })
        groups.append(char((value >> shift) & 0x7F));
    return groups;
}

quint16 decode16(const QByteArray &message, int offset)
{
    return quint16((quint32(byteAt(message, offset)) << 14)
            + (quint32(byteAt(message, offset + 1)) << 7) + (byteAt(message, offset + 2) & 0x7F));
}

QByteArray identifyRequest()
{
    // Identify and reset share one header; the byte after it, index 8, is what classifyRequest
    // reads to tell them apart.
    return framed(identifyHeader, QByteArray(1, '\x01'));
}

QByteArray resetRequest()
{
    return framed(identifyHeader, QByteArray(1, '\x00'));
}

QByteArray kitReadRequest(quint8 kitIndex)
{
    return framed(dumpRequestHeader, QByteArray("\x4f", 1) + char(kitIndex));
}

QByteArray allKitsReadRequest()
{
    return framed(dumpRequestHeader, QByteArray("\x4b", 1));
}

QByteArray chunkReadRequest(quint32 address, quint8 count)
{
    // The address, a zero byte and the count make a 12-byte request, with the count at index 10
    // where parseChunkReadRequest reads it.
    return framed(chunkReadHeader, encode32(address) + char(0) + char(count));
}

QByteArray endOfTransfer()
{
    return endOfTransferMessage;
}

QByteArray kitSave(const QByteArray &record)
{
    // The check byte covers the unpacked record and comes before the packed data.
    return framed(kitHeader, QByteArray(1, '\x02') + char(checkByte(record)) + pack(record));
}

QByteArray effectType(quint8 type)
{
    // The effect messages differ only in the command byte at index 6; their value sits at index 7,
    // where requestValue reads it.
    return framed(kitHeader, QByteArray(1, '\x03') + char(type));
}

QByteArray effectTime(quint8 time)
{
    return framed(kitHeader, QByteArray(1, '\x04') + char(time));
}

QByteArray effectLevel(quint8 level)
{
    return framed(kitHeader, QByteArray(1, '\x05') + char(level));
}

Reply classify(const QByteArray &message)
{
    const int n = message.size();
    if (n < 2 || byteAt(message, 0) != 0xF0)
        return Reply::None;
    const quint8 family = byteAt(message, 1);
    // A transfer header is recognised only at its exact 23-byte length, the length
    // parseTransferHeader's offsets need.
    if (n == transferHeaderSize && family == 0x77)
        return message.startsWith(dumpAnswerHeader) ? Reply::TransferHeader : Reply::None;
    // The closing F7 is never data: a rule matches only when every byte it reads comes
    // before it.
    if (family == 0x7F) {
        // The command at index 6 and a result at index 7 must both come before F7, so 9 bytes at
        // least. Chunk replies start with the same two bytes but fail this header check, which
        // leaves them to judgeChunkReply.
        if (n < 9 || !message.startsWith(kitHeader))
            return Reply::None;
        switch (byteAt(message, 6)) {
        case 0x01:
            return Reply::ApplyResult;
        case 0x02:
            return Reply::SaveResult;
        default:
            return Reply::None;
        }
    }
    if (family == 0x12) {
        if (n < 9 || !message.startsWith(deviceAnswerHeader))
            return Reply::None;
        // The answer type follows the 7-byte header at index 7. An Identify reply needs its count
        // at 8, model at 9 and F7, so 11 bytes.
        switch (byteAt(message, 7)) {
        case 0x00:
            return Reply::ResetReply;
        case 0x01:
            return n >= 11 ? Reply::IdentifyReply : Reply::None;
        default:
            return Reply::None;
        }
    }
    return Reply::None;
}

IdentifyReply parseIdentifyReply(const QByteArray &message)
{
    IdentifyReply reply;
    reply.model = byteAt(message, 9);
    // The packed bytes end before the closing F7; a count that runs past them is cut.
    const int announced = byteAt(message, 8);
    // The packed bytes start at index 10 and stop before F7. Example: a 30-byte reply holds 19
    // packed bytes, which unpack to 16 whatever count it announces.
    const int held = std::max(0, int(message.size()) - 11);
    const QByteArray packed = message.mid(10, std::min(announced, held));
    reply.info = unpack(packed).left(deviceInfoSize);
    return reply;
}

DeviceInfo parseDeviceInfo(const DeviceInfoBlock &block)
{
    DeviceInfo info;
    // The fields are little-endian at byte offsets 4 and 8; the text runs from byte 16 for at most
    // 15 bytes, stopping at a zero byte.
    info.kitVersion = qFromLittleEndian<quint32>(block.data() + 4);
    info.presetKitCount = qFromLittleEndian<qint32>(block.data() + 8);
    const auto *text = reinterpret_cast<const char *>(block.data() + 16);
    info.generateTime = QByteArray(text, int(qstrnlen(text, 15)));
    return info;
}

namespace {

QByteArray channelMessage(quint8 status, quint8 first, quint8 second)
{
    const char bytes[] = { char(status), char(first), char(second) };
    return QByteArray(bytes, int(sizeof bytes));
}

} // namespace

std::array<QByteArray, 3> padParameter(quint8 param, quint8 note, quint8 value)
{
    // The three messages are the NRPN select pair (controllers 99 and 98) and data entry
    // (controller 6). Example: parameter 2, pitch, goes out as number 24.
    constexpr quint8 controller = 0xB9; // on channel 10, the drums'
    // The module numbers the pad parameters from 22 on.
    return { channelMessage(controller, 99, quint8(param + 22)),
        channelMessage(controller, 98, note), channelMessage(controller, 6, value) };
}

std::optional<int> struckPadRow(const QByteArray &message)
{
    // A Note On at velocity 0 is a Note Off.
    if (message.size() != 3 || quint8(message[0]) != 0x99 || quint8(message[2]) == 0
            || quint8(message[2]) > 0x7F)
        return std::nullopt;
    const auto found = std::find(padNotes.begin(), padNotes.end(), quint8(message[1]));
    if (found == padNotes.end())
        return std::nullopt;
    // The row is the note's position in padNotes.
    return int(found - padNotes.begin());
}

QByteArray padNote(quint8 note)
{
    return channelMessage(0x99, note, 127);
}

ModuleIdentity identityFromReply(const QByteArray &message, const ModuleIdentity &known)
{
    const IdentifyReply reply = parseIdentifyReply(message);
    ModuleIdentity identity = known;
    identity.model = reply.model;
    // Only the bytes the reply held are copied, so a short reply leaves the rest of the block as
    // `known` had it.
    std::copy(reply.info.begin(), reply.info.end(), identity.deviceInfoBlock.begin());
    identity.deviceInfoBlock[deviceInfoSize - 1] = 0;
    // kitCount comes from the preset kit count at bytes 8 to 11 of the updated block.
    identity.kitCount = identity.info().presetKitCount;
    return identity;
}

QByteArray identifyReply(int model, const DeviceInfoBlock &block)
{
    const QByteArray packed =
            pack(QByteArray(reinterpret_cast<const char *>(block.data()), int(block.size())));
    // With a 32-byte block the packed part is 37 bytes, so the reply is 7 + 3 + 37 + 1 = 48 bytes.
    return framed(
            deviceAnswerHeader, QByteArray(1, '\x01') + char(packed.size()) + char(model) + packed);
}

QByteArray resetReply()
{
    return framed(deviceAnswerHeader, QByteArray(1, '\x00'));
}

QByteArray applyResult(quint8 result)
{
    return framed(kitHeader, QByteArray(1, '\x01') + char(result));
}

QByteArray saveResult(quint8 result)
{
    return framed(kitHeader, QByteArray(1, '\x02') + char(result));
}

TransferHeader parseTransferHeader(const QByteArray &message)
{
    TransferHeader header;
    // The offsets follow the layout transferHeader writes: address at 8, tag at 13, a zero byte at
    // 18, count at 19.
    header.startAddress = decode32(message, 8);
    header.dumpTag = decode32(message, 13);
    header.byteCount = decode16(message, 19);
    return header;
}

QByteArray transferHeader(const TransferHeader &header)
{
    return framed(dumpAnswerHeader,
            encode32(header.startAddress) + encode32(header.dumpTag) + char(0)
                    + encode16(header.byteCount));
}

quint8 resultByte(const QByteArray &message)
{
    return byteAt(message, 7);
}

ChunkVerdict judgeChunkReply(const QByteArray &message, QByteArray *data)
{
    const int n = message.size();
    if (n < chunkReplyMinimum || n > chunkReplyMaximum || !message.startsWith(chunkReplyHeader))
        return ChunkVerdict::Ignore;
    // The payload lies between index 6 and F7. A wrong count or check is Reject rather than
    // Ignore, so a damaged reply is told apart from a foreign one. Example: a 32-byte chunk
    // arrives as 6 + 37 + 1 = 44 bytes.
    const QByteArray payload = unpack(message.mid(6, n - 7));
    if (byteAt(message, 4) != payload.size() || byteAt(message, 5) != checkByte(payload))
        return ChunkVerdict::Reject;
    *data = payload;
    return ChunkVerdict::Accept;
}

QByteArray chunkReply(const QByteArray &data)
{
    return framed(chunkReplyHeader,
            QByteArray(1, char(data.size())) + char(checkByte(data)) + pack(data));
}

Request classifyRequest(const QByteArray &message)
{
    const int n = message.size();
    // The type byte at index 8 and F7 need 10 bytes; a Kit read also needs its kit index at 9, so
    // 11.
    if (message.startsWith(identifyHeader) && n >= 10) {
        switch (byteAt(message, 8)) {
        case 0x00:
            return Request::Reset;
        case 0x01:
            return Request::Identify;
        default:
            return Request::None;
        }
    }
    if (message.startsWith(dumpRequestHeader) && n >= 10) {
        if (byteAt(message, 8) == 0x4F && n >= 11)
            return Request::KitRead;
        if (byteAt(message, 8) == 0x4B)
            return Request::AllKitsRead;
        return Request::None;
    }
    if (message.startsWith(chunkReadHeader) && n >= 12)
        return Request::ChunkRead;
    if (message == endOfTransferMessage)
        return Request::EndOfTransfer;
    if (message.startsWith(kitHeader) && n >= 9) {
        switch (byteAt(message, 6)) {
        case 0x02:
            // Only the exact 279-byte length counts, which is what kitSaveRecord's fixed offsets
            // rely on.
            return n == kitSaveSize ? Request::KitSave : Request::None;
        case 0x03:
            return Request::EffectType;
        case 0x04:
            return Request::EffectTime;
        case 0x05:
            return Request::EffectLevel;
        default:
            return Request::None;
        }
    }
    return Request::None;
}

quint8 requestValue(const QByteArray &message)
{
    // Kit read: F0 11 22 33 44 55 66 77 4F kk F7; effect: F0 7F 51 5A 4A 7F nn vv F7.
    return byteAt(message, message.startsWith(dumpRequestHeader) ? 9 : 7);
}

std::pair<quint32, int> parseChunkReadRequest(const QByteArray &message)
{
    // The address occupies bytes 4 to 8 and a zero byte sits at 9, so the count is at 10.
    return { decode32(message, 4), byteAt(message, 10) };
}

std::optional<QByteArray> kitSaveRecord(const QByteArray &message)
{
    // The 270 packed bytes from index 8 unpack to 236 only when all are present, and the check at
    // index 7 must match the unpacked record.
    const QByteArray record = unpack(message.mid(8, packedLength(kitRecordSize)));
    if (record.size() != kitRecordSize || checkByte(record) != byteAt(message, 7))
        return std::nullopt;
    return record;
}

} // namespace sysex
