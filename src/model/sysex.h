#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

/// The messages the editor and the drum module exchange, and the encodings they share.
/// Everything here works on whole SysEx messages as byte arrays, from F0 to F7.
namespace sysex {

/// A kit index travels as one 7-bit data byte: no module can offer more kits than this.
constexpr int maxKitCount = 128;
/// A transfer is read in chunks of this many bytes, the last one shorter.
constexpr int chunkSize = 32;
/// "NV-2400" for model 0, "KQ-117M" for model 1; null for any other model number.
const char *modelName(int model);
/// The model number of a model's name, in any case ("nv-2400" is 0); -1 for any other text.
int modelNumber(const QString &name);
/// The model's sound-name file, "NV2400_SoundName.bin" or "KQ117M_SoundName.bin"; null for
/// any other model number.
const char *soundNameFileName(int model);

/// 7-in-8 packing: each run of up to seven bytes travels as one byte holding their top bits
/// (bit 6 for the first) followed by the seven low parts.
QByteArray pack(const QByteArray &data);
/// The inverse of pack(); a trailing lone MSB byte yields nothing.
QByteArray unpack(const QByteArray &packed);
/// Length of `dataLength` bytes once packed.
int packedLength(int dataLength);
/// XOR of the bytes, AND 7F; 00 for none.
quint8 checkByte(const QByteArray &data);

/// A 32-bit number in five 7-bit groups, most significant first.
QByteArray encode32(quint32 value);
quint32 decode32(const QByteArray &message, int offset);
/// A 16-bit number in three 7-bit groups; only the low 16 bits of the sum count.
QByteArray encode16(quint16 value);
quint16 decode16(const QByteArray &message, int offset);

// Messages to the module.
QByteArray identifyRequest();
QByteArray resetRequest();
QByteArray kitReadRequest(quint8 kitIndex);
QByteArray allKitsReadRequest();
QByteArray chunkReadRequest(quint32 address, quint8 count);
QByteArray endOfTransfer();
/// The 279-byte Kit save of a 236-byte kit record.
QByteArray kitSave(const QByteArray &record);
QByteArray effectType(quint8 type);
QByteArray effectTime(quint8 time);
QByteArray effectLevel(quint8 level);
/// The three controller messages on channel 10 that set parameter `param` (0 and 1 the voice
/// code's two parts, then pitch, volume, pan, effect send) of the pad played by `note`: an
/// NRPN number, the note, the value. Each goes out as a message of its own.
std::array<QByteArray, 3> padParameter(quint8 param, quint8 note, quint8 value);
/// The note on channel 10 that plays the pad of `note` at full strength.
QByteArray padNote(quint8 note);

/// The table row of the pad a Note On on channel 10 from the module strikes (velocity above 0,
/// a note of one of the 26 pads); nothing for any other message.
std::optional<int> struckPadRow(const QByteArray &message);

// Messages from the module, as the main window tells them apart.
enum class Reply { None, IdentifyReply, ResetReply, ApplyResult, SaveResult, TransferHeader };

/// Which answer `message` is. A message too short for the bytes its rule reads is none.
Reply classify(const QByteArray &message);

constexpr int deviceInfoSize = 32;
using DeviceInfoBlock = std::array<quint8, deviceInfoSize>;

struct DeviceInfo
{
    quint32 kitVersion = 0;
    qint32 presetKitCount = 0;
    QByteArray generateTime; ///< up to the first zero byte; at most 15 bytes
};

struct IdentifyReply
{
    int model = 0;
    QByteArray info; ///< the unpacked device info bytes the message holds, at most 32
};

/// Model number and device info bytes of an Identify reply. Only packed bytes that the
/// message really holds are unpacked, and never more than the 32-byte block.
IdentifyReply parseIdentifyReply(const QByteArray &message);
/// Reads the fields of a 32-byte device info block; byte 31 always counts as 0.
DeviceInfo parseDeviceInfo(const DeviceInfoBlock &block);
/// The packed Identify reply a module sends.
QByteArray identifyReply(int model, const DeviceInfoBlock &block);

/// What is known of the module, as an Identify reply told it.
struct ModuleIdentity
{
    int model = -1; ///< the model number; -1 while no module is identified
    int kitCount = 0; ///< the number of kits the module holds
    DeviceInfoBlock deviceInfoBlock{}; ///< byte 31 always 0

    DeviceInfo info() const { return parseDeviceInfo(deviceInfoBlock); }
};
/// What the Identify reply `message` says, over what `known` held: a short reply leaves the
/// rest of the device info block as `known` had it.
ModuleIdentity identityFromReply(const QByteArray &message, const ModuleIdentity &known);
QByteArray resetReply();
QByteArray applyResult(quint8 result);
QByteArray saveResult(quint8 result);

struct TransferHeader
{
    quint32 startAddress = 0;
    quint32 dumpTag = 0;
    quint16 byteCount = 0;
};

TransferHeader parseTransferHeader(const QByteArray &message);
QByteArray transferHeader(const TransferHeader &header);

/// The result byte of an Apply or Save result: 00 success.
quint8 resultByte(const QByteArray &message);

enum class ChunkVerdict {
    Ignore, ///< not a Chunk reply, or one of a size no module sends
    Reject, ///< count or check byte does not match the payload
    Accept,
};

/// Judges a Chunk reply: header 7F 7E 7D, count byte, check byte, packed payload. Replies of
/// fewer than 7 bytes or more than 256 are ignored like foreign messages. On Accept `data`
/// holds the unpacked payload.
ChunkVerdict judgeChunkReply(const QByteArray &message, QByteArray *data);
QByteArray chunkReply(const QByteArray &data);

// What the module is asked, as a module tells it apart.
enum class Request {
    None,
    Identify,
    Reset,
    KitRead,
    AllKitsRead,
    ChunkRead,
    EndOfTransfer,
    KitSave,
    EffectType,
    EffectTime,
    EffectLevel,
};

Request classifyRequest(const QByteArray &message);
/// The variable byte of a Kit read request or an effect message.
quint8 requestValue(const QByteArray &message);
/// Address and byte count of a Chunk read request.
std::pair<quint32, int> parseChunkReadRequest(const QByteArray &message);
/// The 236-byte record of a Kit save whose check byte matches, or nothing.
std::optional<QByteArray> kitSaveRecord(const QByteArray &message);

} // namespace sysex
