/*
 * Describes in words each MIDI message seen on one cable, using what came before it on that cable.
 * Through describe, each MessageDecoder sends a message to one describer by its kind and
 * direction. A transfer header and chunk read requests are remembered, so that later chunk replies
 * get a number "n of m". Controllers 99 and 98 are kept for each direction until a data entry
 * (controller 6) gives them a value. Free functions format the bytes, the direction and one saved
 * monitor line. The decoder is only correct if it gets every message in the order it went over the
 * cable.
 */
#include "model/midimonitor.h"

#include "model/kitrecord.h"
#include "model/kittext.h"
#include "model/voicecodes.h"

#include <algorithm>

namespace {

// Channel 10, the drums': the pads' controllers and notes.
constexpr quint8 drumChannel = 9;
// NRPN numbers of the pad parameters start here (sysex::padParameter).
constexpr int firstPadNrpn = 22;

// Returns 0 past the end, so callers can read fixed positions in short messages without testing
// the length first.
quint8 byteAt(const QByteArray &message, int index)
{
    return index < message.size() ? quint8(message.at(index)) : 0;
}

bool isChannelMessage(const QByteArray &message, quint8 status)
{
    return message.size() == 3 && (byteAt(message, 0) & 0xF0) == status;
}

// How many chunks a transfer takes.
int chunkCount(const sysex::TransferHeader &transfer)
{
    // Rounds up. A byteCount of exactly k chunks gives k, one byte more gives k + 1, and 0 gives
    // 0.
    return (transfer.byteCount + sysex::chunkSize - 1) / sysex::chunkSize;
}

// The chunk at `address` of a transfer, counted from 1; nothing for an address before it.
std::optional<int> chunkNumber(const sysex::TransferHeader &transfer, quint32 address)
{
    // Checked first, so that the unsigned subtraction below cannot wrap around.
    if (address < transfer.startAddress)
        return std::nullopt;
    // Example: startAddress + chunkSize is chunk 2, and any address inside the first chunk is
    // chunk 1.
    return int((address - transfer.startAddress) / sysex::chunkSize) + 1;
}

QString padTitle(int note)
{
    // The position in padNotes is also the row in padTitles. A note no pad uses is shown as "Note
    // n".
    const auto found = std::find(padNotes.begin(), padNotes.end(), quint8(note));
    if (found == padNotes.end())
        return MessageDecoder::tr("Note %1").arg(note);
    return QLatin1String(padTitles[std::size_t(found - padNotes.begin())]);
}

// The table column whose value a pad parameter number sets; -1 for the voice code's parts and
// any number no column sends.
int columnOfParameter(int parameter)
{
    // The search starts at the pitch column. Group and voice are never sent as a single parameter.
    for (int column = PitchColumn; column < kitColumnCount; ++column) {
        if (padParamForColumn[std::size_t(column)] == parameter)
            return column;
    }
    return -1;
}

} // namespace

// A first byte of 0xF0 means SysEx whatever the length. A 3-byte note on or note off counts as
// Note on any channel. Only a 3-byte controller on channel 10 is a PadController. An empty message
// reads status 0 and is Other.
MessageKind messageKind(const QByteArray &message)
{
    const quint8 status = byteAt(message, 0);
    if (status == 0xF0)
        return MessageKind::SysEx;
    if (message.size() == 3 && ((status & 0xF0) == 0x90 || (status & 0xF0) == 0x80))
        return MessageKind::Note;
    if (message.size() == 3 && status == (0xB0 | drumChannel))
        return MessageKind::PadController;
    return MessageKind::Other;
}

QString monitorHex(const QByteArray &message, int most)
{
    // Shows at most `most` bytes, but the "(n bytes)" suffix counts every byte of the message.
    QString text = QString::fromLatin1(message.left(most).toHex(' ').toUpper());
    if (message.size() > most)
        text += MessageDecoder::tr(" … (%n bytes)", nullptr, int(message.size()));
    return text;
}

QString directionText(MessageDirection direction)
{
    return direction == MessageDirection::ToModule ? MessageDecoder::tr("out")
                                                   : MessageDecoder::tr("in");
}

QString monitorLine(qint64 microseconds, MessageDirection direction, const QByteArray &message,
        const QString &words)
{
    // Example: 12345678 microseconds gives "12.346", right-aligned to 10 characters.
    const QString seconds = QString::number(double(microseconds) / 1e6, 'f', 3);
    return seconds.rightJustified(10) + QStringLiteral("  ")
            + directionText(direction).leftJustified(3) + QStringLiteral("  ")
            + monitorHex(message, int(message.size())) + QStringLiteral("  ") + words;
}

QString MessageDecoder::describe(MessageDirection direction, const QByteArray &message)
{
    if (message.isEmpty())
        return tr("Empty message");
    // Messages to the module are read as requests and messages from it as replies, because both
    // use SysEx.
    switch (messageKind(message)) {
    case MessageKind::SysEx:
        return direction == MessageDirection::ToModule ? describeRequest(message)
                                                       : describeReply(message);
    case MessageKind::PadController:
        return describeController(direction, message);
    case MessageKind::Note:
        return describeNote(message);
    case MessageKind::Other:
        break;
    }
    const quint8 status = byteAt(message, 0);
    const int channel = (status & 0x0F) + 1;
    // Covers 3-byte controllers on channels other than 10, which messageKind has already sent
    // elsewhere.
    if (isChannelMessage(message, 0xB0))
        return tr("Controller %1 = %2, channel %3")
                .arg(byteAt(message, 1))
                .arg(byteAt(message, 2))
                .arg(channel);
    if (message.size() == 2 && (status & 0xF0) == 0xC0)
        return tr("Program change %1, channel %2").arg(byteAt(message, 1)).arg(channel);
    return tr("MIDI message");
}

QString MessageDecoder::describeRequest(const QByteArray &message)
{
    using sysex::Request;
    switch (sysex::classifyRequest(message)) {
    case Request::Identify:
        return tr("Identify request");
    case Request::Reset:
        return tr("Reset request");
    case Request::KitRead:
        return tr("Kit read request: kit %1").arg(int(sysex::requestValue(message)) + 1);
    case Request::AllKitsRead:
        return tr("All kits read request");
    case Request::ChunkRead: {
        // Remembered so the reply can be numbered by the chunk that was asked for, not by its
        // place in the sequence.
        const auto [address, count] = sysex::parseChunkReadRequest(message);
        chunkAsked = address;
        // Shown as "n of m" only once a header is known and the address is not before its start.
        // Otherwise the raw address is shown.
        if (const std::optional<int> index =
                        transfer ? chunkNumber(*transfer, address) : std::nullopt)
            return tr("Chunk request %1 of %2, %n bytes", nullptr, count)
                    .arg(*index)
                    .arg(chunkCount(*transfer));
        return tr("Chunk request, %n bytes at address %1", nullptr, count).arg(address);
    }
    case Request::EndOfTransfer:
        // Forgets the transfer, so later chunk replies are counted without a total.
        transfer.reset();
        chunkAsked.reset();
        return tr("End of transfer");
    case Request::KitSave: {
        const std::optional<QByteArray> record = sysex::kitSaveRecord(message);
        // With no record, the check byte did not match. A kit number shown here comes from the
        // saved record itself.
        if (!record)
            return tr("Kit save: wrong check byte");
        const KitRecord kit = decodeKitRecord(*record);
        return tr("Kit save into kit %1: \"%2\", check ok")
                .arg(qint64(kit.kitNumber) + 1)
                .arg(printableLine(kitName(kit)));
    }
    case Request::EffectType:
        return tr("Effect type = %1").arg(effectTypeText(sysex::requestValue(message)));
    case Request::EffectTime:
        return tr("Effect time = %1").arg(sysex::requestValue(message));
    case Request::EffectLevel:
        return tr("Effect level = %1").arg(sysex::requestValue(message));
    case Request::None:
        break;
    }
    return tr("SysEx, %n bytes, not the module's", nullptr, int(message.size()));
}

QString MessageDecoder::describeReply(const QByteArray &message)
{
    using sysex::Reply;
    switch (sysex::classify(message)) {
    case Reply::IdentifyReply: {
        const sysex::ModuleIdentity identity = sysex::identityFromReply(message, {});
        const char *model = sysex::modelName(identity.model);
        // A model with no name is shown by its number.
        return tr("Identify reply: %1, %n kits", nullptr, identity.kitCount)
                .arg(model ? QString::fromLatin1(model) : tr("model %1").arg(identity.model));
    }
    case Reply::ResetReply:
        return tr("Reset reply");
    case Reply::ApplyResult:
    case Reply::SaveResult: {
        // Both results carry one result byte; 0 means success and any other value is reported as a
        // code.
        const bool apply = sysex::classify(message) == Reply::ApplyResult;
        const quint8 result = sysex::resultByte(message);
        if (result == 0)
            return apply ? tr("Apply result: ok") : tr("Save result: ok");
        return (apply ? tr("Apply result: failed, code %1") : tr("Save result: failed, code %1"))
                .arg(result);
    }
    case Reply::TransferHeader:
        // A new header starts the numbering again: the asked address and the running count are
        // both cleared.
        transfer = sysex::parseTransferHeader(message);
        chunkAsked.reset();
        chunksSeen = 0;
        return tr("Transfer header: %n bytes from address %1", nullptr, transfer->byteCount)
                .arg(transfer->startAddress);
    case Reply::None:
        break;
    }
    // Anything that is not one of the replies above may still be a chunk reply, and
    // judgeChunkReply decides.
    return describeChunkReply(message);
}

QString MessageDecoder::describeChunkReply(const QByteArray &message)
{
    QByteArray data;
    switch (sysex::judgeChunkReply(message, &data)) {
    case sysex::ChunkVerdict::Ignore:
        return tr("SysEx, %n bytes, not the module's", nullptr, int(message.size()));
    case sysex::ChunkVerdict::Reject:
        // The count byte says how many bytes the payload holds; the check byte what they XOR to.
        if (byteAt(message, 4) != sysex::unpack(message.mid(6, message.size() - 7)).size())
            return tr("Chunk reply: wrong byte count");
        return tr("Chunk reply: wrong check byte");
    case sysex::ChunkVerdict::Accept:
        break;
    }
    // Counted even when no header is known, so a later reply with no request still gets a number
    // in sequence.
    ++chunksSeen;
    if (!transfer)
        return tr("Chunk reply, %n bytes, check ok", nullptr, int(data.size()));
    // The chunk asked for numbers the reply; a reply no request here asked for is counted.
    const std::optional<int> asked =
            chunkAsked ? chunkNumber(*transfer, *chunkAsked) : std::nullopt;
    // Example: after a header, three replies with no chunk requests are shown as 1, 2 and 3 "of"
    // the total.
    return tr("Chunk reply %1 of %2, %n bytes, check ok", nullptr, int(data.size()))
            .arg(asked.value_or(chunksSeen))
            .arg(chunkCount(*transfer));
}

QString MessageDecoder::describeController(MessageDirection direction, const QByteArray &message)
{
    // Index 0 is for messages to the module and index 1 for messages from it, so controllers in
    // the two directions never mix.
    Nrpn &set = nrpn[direction == MessageDirection::ToModule ? 0 : 1];
    const int controller = byteAt(message, 1);
    const int value = byteAt(message, 2);
    switch (controller) {
    case 99:
        // The pad chosen before stays chosen, as with any NRPN's two halves.
        set.parameter = value - firstPadNrpn;
        return tr("Pad parameter %1 chosen").arg(value);
    case 98:
        set.note = value;
        return tr("%1 chosen").arg(padTitle(value));
    case 6:
        break;
    default:
        return tr("Controller %1 = %2, channel 10").arg(controller).arg(value);
    }
    // Data entry needs both halves to have arrived since the decoder started. After that, each new
    // data entry reuses the last pad and parameter.
    if (set.parameter < 0 || set.note < 0)
        return tr("Data entry = %1, no pad parameter chosen").arg(value);
    const QString pad = padTitle(set.note);
    // Parameters 0 and 1 carry the two parts of the voice code. On their own they name no voice,
    // so the raw value is shown.
    if (set.parameter == 0 || set.parameter == 1)
        return (set.parameter == 0 ? tr("%1 voice code, low part = %2")
                                   : tr("%1 voice code, high part = %2"))
                .arg(pad)
                .arg(value);
    const int column = columnOfParameter(set.parameter);
    if (column < 0)
        return tr("%1 parameter %2 = %3").arg(pad).arg(set.parameter + firstPadNrpn).arg(value);
    // As the table shows it: pitch and pan centred on 0.
    PadRecord shown;
    (column == PitchColumn                   ? shown.pitch
                    : column == VolumeColumn ? shown.volume
                    : column == PanColumn    ? shown.pan
                                             : shown.fxSend) = quint8(value);
    // Not passed through tr: the pad and column names are fixed titles, not words to translate.
    return QStringLiteral("%1 %2 = %3")
            .arg(pad, kitColumnTitle(column), padValueText(shown, column, nullptr));
}

QString MessageDecoder::describeNote(const QByteArray &message) const
{
    const quint8 status = byteAt(message, 0);
    const int note = byteAt(message, 1);
    const int velocity = byteAt(message, 2);
    // A note on with velocity 0 counts as a release, as it does in MIDI.
    const bool on = (status & 0xF0) == 0x90 && velocity > 0;
    // Notes on channel 10 are named by pad; notes on other channels keep their number and channel.
    if ((status & 0x0F) == drumChannel)
        return on ? tr("%1 struck, velocity %2").arg(padTitle(note)).arg(velocity)
                  : tr("%1 released").arg(padTitle(note));
    const int channel = (status & 0x0F) + 1;
    return on ? tr("Note %1 on, velocity %2, channel %3").arg(note).arg(velocity).arg(channel)
              : tr("Note %1 off, channel %2").arg(note).arg(channel);
}
