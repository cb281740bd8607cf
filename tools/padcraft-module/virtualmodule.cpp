/*
 * Simulates the drum module's end of the editor protocol over a byte array of kit records, and can
 * inject the faults chosen in ModuleOptions. receive() applies control changes as live edits to
 * the current kit and answers classified requests; chunk reads go through answerChunkRead, which
 * counts replies and applies the numbered faults. editKit is a decoded copy of the kit at
 * editIndex, reloaded by kit reads, by saves to that slot and by setMemory, while kitMemory
 * changes only through saves and setMemory. Trace events and the change flag build up until the
 * take methods hand them out and clear them.
 */
#include "virtualmodule.h"

#include "model/kittext.h"

#include "model/sysex.h"
#include "model/voicecodes.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <algorithm>

namespace {

// Indexed by the pad parameter number, so only entries 2, 4, 6 and 7 reach the trace text;
// parameters 0 and 1 log their own lines, and 3 and 5 are never applied to a pad.
const char *const fieldNames[] = { "group", "voice", "pitch", "", "volume", "", "pan", "fx send" };

} // namespace

VirtualModule::VirtualModule(const ModuleOptions &moduleOptions)
    : options(moduleOptions), kitMemory(demoKitMemory(moduleOptions.kits))
{
    // The live-edit kit starts as kit 0, matching editIndex's default.
    editKit = decodeKitRecord(kitBytes(0));
}

bool VirtualModule::setMemory(const QByteArray &memory)
{
    // A size that is not a whole number of records is refused before anything changes, so
    // kitMemory and options.kits always describe the same count.
    if (memory.isEmpty() || memory.size() % KitRecord::Size != 0)
        return false;
    kitMemory = memory;
    // Keeps the Identify reply and the range checks of kit reads and saves in step with the new
    // memory.
    options.kits = memory.size() / KitRecord::Size;
    // Live edits on the old current kit are dropped, and kit 0 becomes the edit kit again.
    editIndex = 0;
    editKit = decodeKitRecord(kitBytes(0));
    return true;
}

bool VirtualModule::takeMemoryChanged()
{
    // Returns the flag and clears it in one step, so each save is reported to only one caller.
    return std::exchange(memoryChanged, false);
}

QStringList VirtualModule::takeEvents()
{
    // A second call with no new activity in between returns an empty list.
    return std::exchange(events, {});
}

QByteArray VirtualModule::kitBytes(int index) const
{
    // Kit k is the k-th slice of KitRecord::Size bytes, the order in which demoKitMemory and saves
    // lay records out.
    return kitMemory.mid(index * KitRecord::Size, KitRecord::Size);
}

QList<QByteArray> VirtualModule::receive(const QByteArray &message)
{
    // chunksAnswered counts only chunk replies, but once it reaches the limit every message,
    // control changes included, goes unanswered and unapplied.
    if (options.silentAfter > 0 && chunksAnswered >= options.silentAfter)
        return {};

    // Pad parameters arrive as three control changes on channel 10.
    if (message.size() == 3 && quint8(message[0]) == 0xB9) {
        const int controller = quint8(message[1]);
        const int value = quint8(message[2]);
        // Controller 99 names the parameter offset by 22 (value 24 selects parameter 2, pitch), 98
        // names the pad note, and 6 carries the value; the collected parameter and note are kept,
        // so further controller 6 messages edit the same pad field.
        if (controller == 99)
            nrpnParameter = value - 22;
        else if (controller == 98)
            nrpnNote = value;
        else if (controller == 6 && nrpnParameter >= 0 && nrpnNote >= 0)
            applyPadParameter(nrpnParameter, nrpnNote, value);
        return {};
    }

    switch (sysex::classifyRequest(message)) {
    case sysex::Request::Identify: {
        // The block holds little-endian words at offsets 0, 4 and 8, the third being the kit
        // count, then text from offset 16; the rest stays zero.
        sysex::DeviceInfoBlock block{};
        qToLittleEndian<quint32>(0x00002400, block.data());
        qToLittleEndian<quint32>(258, block.data() + 4);
        qToLittleEndian<quint32>(quint32(options.kits), block.data() + 8);
        const QByteArray built = "2026-11-30"; // when its kit data was generated
        std::copy(built.begin(), built.end(), block.begin() + 16);
        return { sysex::identifyReply(options.model, block) };
    }
    case sysex::Request::Reset:
        events << QStringLiteral("reset");
        return { sysex::resetReply() };
    case sysex::Request::KitRead: {
        const int index = sysex::requestValue(message);
        // Out-of-range kits get no answer, and the edit kit stays as it was.
        if (index >= options.kits)
            return {};
        // A kit read also makes that kit the target of live edits. The header points at its slice:
        // index 2 gives address memoryBase + 2 × KitRecord::Size and tag kitDumpTag + 2.
        editIndex = index;
        editKit = decodeKitRecord(kitBytes(index));
        return { sysex::transferHeader({ memoryBase + quint32(index * KitRecord::Size),
                kitDumpTag + quint32(index), quint16(KitRecord::Size) }) };
    }
    case sysex::Request::AllKitsRead:
        // One header covers all kits from memoryBase, with the whole memory size as the length.
        return { sysex::transferHeader({ memoryBase, allKitsDumpTag, quint16(kitMemory.size()) }) };
    case sysex::Request::ChunkRead:
        return answerChunkRead(message);
    case sysex::Request::KitSave: {
        const std::optional<QByteArray> record = sysex::kitSaveRecord(message);
        // The slot comes from the kit number inside the record, not from the message; without a
        // record the 0 is never used, because the refusal below catches that case.
        const quint32 slot = record ? decodeKitRecord(*record).kitNumber : 0;
        // Every refusal answers status 1 and leaves memory untouched.
        if (options.failSave || !record || slot >= quint32(options.kits)) {
            events << QStringLiteral("save refused");
            return { sysex::saveResult(0x01) };
        }
        QByteArray stored = *record;
        if (options.saveAltered) {
            // The last byte of the last pad: a fault the editor can only see by reading back.
            stored[KitRecord::Size - 1] = char(quint8(stored[KitRecord::Size - 1]) ^ 0x01);
            events << QStringLiteral("altered kit %1").arg(slot + 1);
        }
        // The stored bytes, altered or not, are what later chunk reads return.
        kitMemory.replace(int(slot) * KitRecord::Size, KitRecord::Size, stored);
        // The edit kit is reloaded only when the save hits it, which replaces any live edits made
        // to it since the last read.
        if (int(slot) == editIndex)
            editKit = decodeKitRecord(stored);
        memoryChanged = true;
        // Kit numbers in the trace are 1-based: slot 0 logs "saved kit 1".
        events << QStringLiteral("saved kit %1").arg(slot + 1);
        return { sysex::saveResult(0x00) };
    }
    case sysex::Request::EffectType:
        // Kinds 3, 4 and 5 select the field in applyEffect and appear in its trace line.
        applyEffect(3, sysex::requestValue(message));
        return {};
    case sysex::Request::EffectTime:
        applyEffect(4, sysex::requestValue(message));
        return {};
    case sysex::Request::EffectLevel:
        applyEffect(5, sysex::requestValue(message));
        return {};
    case sysex::Request::EndOfTransfer:
    case sysex::Request::None:
        return {};
    }
    return {};
}

QList<QByteArray> VirtualModule::answerChunkRead(const QByteArray &message)
{
    const auto [address, count] = sysex::parseChunkReadRequest(message);
    // Memory outside the kits reads as zero bytes.
    QByteArray data(count, '\0');
    // The offset can be negative or past the end, and each byte is checked on its own: a request
    // at memoryBase - 2 for 4 bytes yields two zeros, then the first two kit bytes.
    const qint64 offset = qint64(address) - memoryBase;
    for (int i = 0; i < count; ++i) {
        const qint64 at = offset + i;
        if (at >= 0 && at < kitMemory.size())
            data[i] = kitMemory[int(at)];
    }
    // Incremented before the fault checks, so chunk numbers are 1-based and a fault option left at
    // 0 never matches.
    ++chunksAnswered;
    if (chunksAnswered == options.shortChunk && !data.isEmpty()) {
        // Well formed, so only its size tells that it is not what was asked for.
        data.chop(1);
        events << QStringLiteral("shortened chunk %1").arg(chunksAnswered);
    }
    QByteArray reply = sysex::chunkReply(data);
    // garbage alters every reply, while corruptChunk fires only the first time its number comes
    // up, guarded by corruptionDone. Byte 5 is raised by one and masked to 7 bits.
    if (options.garbage || (!corruptionDone && chunksAnswered == options.corruptChunk)) {
        corruptionDone = true;
        reply[5] = char((quint8(reply[5]) + 1) & 0x7F);
        events << QStringLiteral("corrupted chunk %1").arg(chunksAnswered);
    }
    if (chunksAnswered == options.lateChunk) {
        // Only records the delay; the caller collects it with takeHoldMs.
        holdMs = lateReplyMs;
        events << QStringLiteral("holding chunk %1 back").arg(chunksAnswered);
    }
    if (chunksAnswered == options.duplicateChunk) {
        events << QStringLiteral("doubled chunk %1").arg(chunksAnswered);
        // Both copies are the same bytes, including any fault applied above.
        return { reply, reply };
    }
    return { reply };
}

void VirtualModule::applyPadParameter(int param, int note, int value)
{
    // Notes that belong to no pad row are ignored.
    const auto row = std::find(padNotes.begin(), padNotes.end(), quint8(note));
    if (row == padNotes.end())
        return;
    const int pad = int(row - padNotes.begin());
    PadRecord &target = editKit.pads[std::size_t(pad)];
    switch (param) {
    case 0:
        // Only the low four bits are kept, and they wait for the next parameter 1 on any pad.
        pendingBank = value & 0x0F;
        return;
    case 1: {
        // Example: bank 3 and value 5 give code 5 × 16 + 3 = 83.
        const quint16 code = quint16(value * 16 + pendingBank);
        // Codes are unique within a group; look in the pad's own group first.
        std::optional<int> position = voicePosition(target.group, code);
        int group = target.group;
        // If the pad's own group lacks the code, groups are searched from 0 upward and the first
        // hit wins, moving the pad to that group; an unknown code changes nothing.
        for (int g = 0; !position && g < groupCount; ++g) {
            position = voicePosition(g, code);
            group = g;
        }
        if (!position)
            return;
        target.group = quint8(group);
        // The pad stores the voice's position within its group, not the code.
        target.voice = quint16(*position);
        events << QStringLiteral("pad %1 group %2 voice %3").arg(pad).arg(group).arg(*position);
        return;
    }
    case 2:
        // Pitch, volume, pan and fx send take the controller value unchanged.
        target.pitch = quint8(value);
        break;
    case 4:
        target.volume = quint8(value);
        break;
    case 6:
        target.pan = quint8(value);
        break;
    case 7:
        target.fxSend = quint8(value);
        break;
    default:
        // Any other parameter number, 3 and 5 included, leaves the kit and the trace untouched.
        return;
    }
    events << QStringLiteral("pad %1 %2 %3")
                      .arg(pad)
                      .arg(QLatin1String(fieldNames[param]))
                      .arg(value);
}

void VirtualModule::applyEffect(int kind, int value)
{
    // Any kind other than 3 or 4 sets the level; receive passes only 3, 4 and 5.
    if (kind == 3)
        editKit.fxType = quint16(value);
    else if (kind == 4)
        editKit.fxTime = quint8(value);
    else
        editKit.fxLevel = quint8(value);
    // Like pad edits, this touches only editKit; kitMemory stays unchanged, and the edit is lost
    // when editKit is reloaded.
    events << QStringLiteral("effect %1 %2").arg(kind).arg(value);
}

std::optional<quint8> strikeNote(const QString &line)
{
    const QString text = line.trimmed();
    bool isNumber = false;
    // A numeric line is compared with the note numbers, and any line with the pad titles
    // regardless of case; the first matching row gives the note.
    const int number = text.toInt(&isNumber);
    for (int row = 0; row < padRowCount; ++row) {
        if ((isNumber && number == padNotes[size_t(row)])
                || text.compare(QLatin1String(padTitles[size_t(row)]), Qt::CaseInsensitive) == 0)
            return padNotes[size_t(row)];
    }
    return std::nullopt;
}

QList<QByteArray> strike(quint8 note)
{
    // Note On comes first, then Note Off, for the caller to send in that order.
    return { QByteArray::fromHex("99") + char(note) + char(100),
        QByteArray::fromHex("89") + char(note) + char(0) };
}

QByteArray demoKitMemory(int kits)
{
    static const char *const names[] = { "Rock Hall", "Jazz Club", "Funk Room", "Studio Dry",
        "Arena", "Brush Trio", "Double Kick", "Dub Plate", "Fiesta", "Sixties", "Electro Pop",
        "Boom Bap", "Big Band", "Ambient Wash", "Practice", "Blank Slate" };
    // The group each pad row plays by default: toms, snare, crashes, ride, kick, hi-hat and
    // pedal, and percussion on the two extra pads.
    static const quint8 rowGroups[padRowCount] = { 2, 2, 2, 2, 2, 2, 1, 1, 1, 4, 4, 4, 4, 3, 3, 3,
        0, 5, 5, 5, 5, 5, 6, 6, 6, 6 };
    QByteArray memory;
    for (int index = 0; index < kits; ++index) {
        // Each kit has its own fixed seed, so kit index k always gets the same contents, whatever
        // the number of kits made.
        QRandomGenerator random(quint32(2400 + index));
        KitRecord kit;
        kit.magic = KitRecord::Magic;
        kit.kitNumber = quint32(index);
        // bounded(n) yields 0 to n - 1 and bounded(a, b) yields a to b - 1, so pitch spans 52 to
        // 76, volume 70 to 127, pan 24 to 104 and fx send 0 to 63.
        kit.fxType = quint16(random.bounded(24));
        kit.fxTime = quint8(random.bounded(32));
        kit.fxLevel = quint8(random.bounded(16));
        for (int row = 0; row < padRowCount; ++row) {
            PadRecord &pad = kit.pads[std::size_t(row)];
            pad.group = rowGroups[row];
            // The voice is a random position within the row's default group.
            pad.voice = quint16(random.bounded(int(voiceCodes[pad.group].size())));
            pad.pitch = quint8(64 + random.bounded(-12, 13));
            pad.volume = quint8(random.bounded(70, 128));
            pad.pan = quint8(64 + random.bounded(-40, 41));
            pad.fxSend = quint8(random.bounded(0, 64));
        }
        // Indices past the 16 named kits get 1-based names: index 16 becomes "User Kit 17".
        setKitName(kit,
                index < 16 ? QString::fromLatin1(names[index])
                           : QStringLiteral("User Kit %1").arg(index + 1));
        // Records are appended in index order, giving the layout that kitBytes reads.
        memory += encodeKitRecord(kit);
    }
    return memory;
}
