// Writes the seed corpora of the fuzz targets: fuzz_seeds <corpus dir>. The messages are what
// the virtual module answers and what the codec builds, the files what the program writes and
// what the build compiles, so the fuzzers start from the real thing.
#include "virtualmodule.h"

#include "model/kitrecord.h"
#include "model/soundnames.h"
#include "model/sysex.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cstdio>

namespace {

// Collects the seed files under one corpus root, one subfolder per fuzz target, and remembers
// whether any write failed instead of stopping, so a single run reports every problem and main
// still writes the rest.
class SeedWriter
{
public:
    explicit SeedWriter(const QString &root) : corpusRoot(root) { }

    // The target folder is created on demand under the root; Truncate lets a rerun replace an
    // older seed of the same name, and a write shorter than the data counts as a failure like an
    // open that fails.
    void seed(const char *target, const char *name, const QByteArray &bytes)
    {
        const QString dir = QString::fromLatin1(target);
        QFile file(corpusRoot.filePath(dir + '/' + QString::fromLatin1(name)));
        if (!corpusRoot.mkpath(dir) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                || file.write(bytes) != bytes.size())
            fail(QStringLiteral("cannot write ") + file.fileName());
    }
    // Only prints and flags the failure; callers keep going, and main turns the flag into exit
    // status 1.
    void fail(const QString &problem)
    {
        std::fprintf(stderr, "fuzz_seeds: %s\n", qPrintable(problem));
        failed = true;
    }
    bool anyFailed() const { return failed; }

private:
    QDir corpusRoot;
    bool failed = false;
};

// Messages are joined with nothing between them because each one already ends with its F7 byte,
// which is where the harnesses split the input again.
QByteArray concatenated(const QList<QByteArray> &messages)
{
    QByteArray all;
    for (const QByteArray &message : messages)
        all += message;
    return all;
}

/// The first of the module's answers to `request`.
QByteArray answer(VirtualModule &module, const QByteArray &request)
{
    // A request the virtual module does not answer gives an empty array, so the seed simply lacks
    // that message.
    const QList<QByteArray> answers = module.receive(request);
    return answers.isEmpty() ? QByteArray() : answers.first();
}

/// The Chunk replies of a whole read of `byteCount` bytes from `address`, as the worker asks.
QList<QByteArray> chunkReplies(VirtualModule &module, quint32 address, int byteCount)
{
    QList<QByteArray> replies;
    // Steps through the range 32 bytes at a time, with the last request asking only for the
    // remainder: for 70 bytes the requests ask for 32, 32 and 6 bytes at address, address + 32 and
    // address + 64.
    for (int done = 0; done < byteCount; done += 32) {
        const int count = std::min(32, byteCount - done);
        replies << answer(module, sysex::chunkReadRequest(address + quint32(done), quint8(count)));
    }
    return replies;
}

// An empty message: the harness lets the shortest quiet time pass (see fuzz/workerpace.h).
const QByteArray pause("\xF7", 1);

// Replaces byte 5 of a copy of the reply, the byte these seeds treat as the check byte; the
// caller's reply is left unchanged.
QByteArray withCheckByte(QByteArray reply, quint8 check)
{
    reply[5] = char(check);
    return reply;
}

// An input of fuzz_incoming: the state byte, then the messages.
QByteArray incoming(int state, int model, int kits, const QList<QByteArray> &messages)
{
    // Packs the state into bits 0-2, the model into bit 3 and the kit count less one into bits
    // 4-5, the layout fuzz_incoming reads back: AllKits (3), model 0 and 2 kits give 0x13, decoded
    // as state 3, model 0, kits 2.
    const char selector = char(state | model << 3 | (kits - 1) << 4);
    return selector + concatenated(messages);
}

void incomingSeeds(SeedWriter &out)
{
    // The order must match the state numbers fuzz_incoming decodes, 0 idle through 5 restoring.
    enum { Idle, Identified, OneKit, AllKits, BackingUp, Restoring };
    constexpr quint32 base = VirtualModule::memoryBase;
    for (int model : { 0, 1 }) {
        VirtualModule module({ model, 4 });
        // In the idle state the harness has not asked for an identity, so these replies arrive
        // unasked.
        out.seed("fuzz_incoming", model ? "idle-identify-kq117m" : "idle-identify-nv2400",
                incoming(Idle, 0, 1, { answer(module, sysex::identifyRequest()) }));
    }
    // Save, apply and reset results with no job waiting for them.
    out.seed("fuzz_incoming", "idle-results",
            incoming(Idle, 0, 1,
                    { sysex::saveResult(0), sysex::saveResult(1), sysex::applyResult(0),
                            sysex::applyResult(0x7F), sysex::resetReply() }));
    // Messages that are not the module's answers, each ended with F7 so the harness delivers them
    // one by one.
    out.seed("fuzz_incoming", "idle-foreign",
            incoming(Idle, 0, 1,
                    { QByteArray::fromHex("992664f7"), QByteArray::fromHex("b90700f7"),
                            QByteArray::fromHex("f0430012f7"), QByteArray::fromHex("f8f7") }));

    VirtualModule module({});
    // The header of a read of kit 2 followed by that kit's chunks, which start one record past the
    // base address; in the identified and idle states nobody asked for this transfer.
    const QByteArray kitHeader = answer(module, sysex::kitReadRequest(1));
    const QList<QByteArray> kit2 = chunkReplies(module, base + KitRecord::Size, KitRecord::Size);
    out.seed("fuzz_incoming", "identified-read-kit2",
            incoming(Identified, 0, 4, QList<QByteArray>{ kitHeader } + kit2));
    out.seed("fuzz_incoming", "idle-unasked-transfer",
            incoming(Idle, 0, 1, QList<QByteArray>{ kitHeader } + kit2));

    const QList<QByteArray> kit1 = chunkReplies(module, base, KitRecord::Size);
    out.seed("fuzz_incoming", "one-kit", incoming(OneKit, 0, 1, kit1));
    out.seed("fuzz_incoming", "one-kit-kq117m", incoming(OneKit, 1, 1, kit1));
    QList<QByteArray> corrupted = kit1;
    // The corrupted copy goes in front of the good reply, so the good one follows it at index 4.
    corrupted.insert(3, withCheckByte(kit1[3], quint8(kit1[3][5]) ^ 1));
    out.seed("fuzz_incoming", "one-kit-corrupt-chunk", incoming(OneKit, 0, 1, corrupted));
    QList<QByteArray> shortLast = kit1;
    // The last reply carries only 5 bytes, taken from offset 7 * 32, fewer than the read asked
    // for.
    shortLast.last() = sysex::chunkReply(module.memory().mid(7 * 32, 5));
    out.seed("fuzz_incoming", "one-kit-short", incoming(OneKit, 0, 1, shortLast));
    QList<QByteArray> garbage;
    // XOR with 1 to 10 always changes the byte, so none of the ten replies keeps its original
    // check byte.
    for (int i = 0; i < 10; ++i)
        garbage << withCheckByte(kit1[0], quint8(kit1[0][5]) ^ quint8(1 + i));
    out.seed("fuzz_incoming", "one-kit-garbage", incoming(OneKit, 0, 1, garbage));
    // A save result after a pause, once the read has had its quiet time.
    out.seed("fuzz_incoming", "one-kit-then-results",
            incoming(OneKit, 0, 1, kit1 + QList<QByteArray>{ pause, sysex::saveResult(0) }));

    // The AllKits state announces kits * KitRecord::Size bytes, so the chunks cover two whole
    // records to match the count of 2.
    out.seed("fuzz_incoming", "all-kits-2",
            incoming(AllKits, 0, 2, chunkReplies(module, base, 2 * KitRecord::Size)));

    // Kit names become file names in a backup.
    QByteArray memory = demoKitMemory(2);
    KitRecord wayOut = decodeKitRecord(memory.mid(KitRecord::Size));
    // A name made of path separators and characters many file systems refuse, so the backup seed
    // exercises how kit names become file names; fuzz_incoming then checks only kit files land in
    // the backup folder.
    setKitName(wayOut, QStringLiteral("../..\\x:*?<>|"));
    // The renamed record goes back into the second record's place, and setMemory makes the module
    // answer later reads with it.
    memory.replace(KitRecord::Size, KitRecord::Size, encodeKitRecord(wayOut));
    module.setMemory(memory);
    QList<QByteArray> backup;
    for (int kit = 0; kit < 2; ++kit) {
        backup << answer(module, sysex::kitReadRequest(quint8(kit)));
        backup += chunkReplies(module, base + quint32(kit * KitRecord::Size), KitRecord::Size);
        backup << pause; // the worker's quiet time after the last chunk, before the next kit
    }
    out.seed("fuzz_incoming", "backup-2", incoming(BackingUp, 0, 2, backup));

    // The kit restored is kit 1 of a fresh module: saved, then read back.
    VirtualModule fresh({});
    const QList<QByteArray> readBack =
            QList<QByteArray>{ sysex::saveResult(0), answer(fresh, sysex::kitReadRequest(0)) }
            + chunkReplies(fresh, base, KitRecord::Size);
    out.seed("fuzz_incoming", "restore", incoming(Restoring, 0, 1, readBack));
    QByteArray altered = fresh.memory();
    // Flipping one bit of byte 20 makes the read-back differ from the kit file the harness
    // restores.
    altered[20] = char(altered[20] ^ 0x10);
    fresh.setMemory(altered);
    const QList<QByteArray> readBackAltered =
            QList<QByteArray>{ sysex::saveResult(0), answer(fresh, sysex::kitReadRequest(0)) }
            + chunkReplies(fresh, base, KitRecord::Size);
    out.seed("fuzz_incoming", "restore-altered", incoming(Restoring, 0, 1, readBackAltered));
    out.seed("fuzz_incoming", "restore-save-fails",
            incoming(Restoring, 0, 1, { sysex::saveResult(1) }));
}

// An input of fuzz_session: the state byte, then the messages.
QByteArray session(int state, bool accepts, int kits, const QList<QByteArray> &messages)
{
    // Accepting unasked transfers in bit 0, the state in bits 1-2 and the kit count less one in
    // bits 3-4: BackingUp (2), not accepting, 2 kits give 0x0C, which fuzz_session decodes as
    // state 2 with 2 kits.
    const char selector = char(int(accepts) | state << 1 | (kits - 1) << 3);
    return selector + concatenated(messages);
}

void sessionSeeds(SeedWriter &out)
{
    enum { Idle, OneKit, BackingUp, Restoring };
    constexpr quint32 base = VirtualModule::memoryBase;
    VirtualModule module({});
    out.seed("fuzz_session", "idle-answers",
            session(Idle, true, 1,
                    { answer(module, sysex::identifyRequest()), sysex::saveResult(0),
                            sysex::applyResult(0x7F), sysex::resetReply(),
                            QByteArray::fromHex("992664f7") }));
    const QByteArray kitHeader = answer(module, sysex::kitReadRequest(1));
    const QList<QByteArray> kit2 = chunkReplies(module, base + KitRecord::Size, KitRecord::Size);
    // The same unasked transfer once with the session accepting it and once refusing it.
    for (bool accepts : { false, true })
        out.seed("fuzz_session", accepts ? "unasked-transfer-read" : "unasked-transfer-left",
                session(Idle, accepts, 1, QList<QByteArray>{ kitHeader } + kit2));
    const QList<QByteArray> kit1 = chunkReplies(module, base, KitRecord::Size);
    out.seed("fuzz_session", "one-kit", session(OneKit, true, 1, kit1));
    QList<QByteArray> doubled = kit1;
    // A repeated reply inside the read, and a whole second set of replies after it has completed.
    doubled.insert(2, kit1[1]);
    out.seed("fuzz_session", "one-kit-doubled-reply", session(OneKit, false, 1, doubled + kit1));
    QList<QByteArray> corrupted = kit1;
    corrupted.insert(3, withCheckByte(kit1[3], quint8(kit1[3][5]) ^ 1));
    out.seed("fuzz_session", "one-kit-corrupt-chunk", session(OneKit, true, 1, corrupted));
    QList<QByteArray> backup;
    for (int kit = 0; kit < 2; ++kit) {
        backup << answer(module, sysex::kitReadRequest(quint8(kit)));
        backup += chunkReplies(module, base + quint32(kit * KitRecord::Size), KitRecord::Size);
        backup << pause; // the worker's quiet time after the last chunk, before the next kit
    }
    out.seed("fuzz_session", "backup-2", session(BackingUp, false, 2, backup));
    VirtualModule fresh({});
    const QList<QByteArray> readBack =
            QList<QByteArray>{ sysex::saveResult(0), answer(fresh, sysex::kitReadRequest(0)) }
            + chunkReplies(fresh, base, KitRecord::Size);
    out.seed("fuzz_session", "restore", session(Restoring, false, 1, readBack));
    out.seed("fuzz_session", "restore-save-fails",
            session(Restoring, true, 1, { sysex::saveResult(1) }));
}

void chunkReplySeeds(SeedWriter &out)
{
    VirtualModule module({});
    const QList<QByteArray> kit = chunkReplies(module, VirtualModule::memoryBase, KitRecord::Size);
    out.seed("fuzz_chunkreply", "first-of-kit", kit.first());
    out.seed("fuzz_chunkreply", "last-of-kit", kit.last());
    // A one-byte payload whose high bit is set.
    out.seed("fuzz_chunkreply", "one-byte", sysex::chunkReply("\x80"));
    out.seed("fuzz_chunkreply", "empty", sysex::chunkReply({}));
    out.seed("fuzz_chunkreply", "bad-check", withCheckByte(kit.first(), 0x7F));
    QByteArray wrongCount = kit.first();
    // Byte 4 set to 31, leaving the rest of the first reply as it was.
    wrongCount[4] = 31;
    out.seed("fuzz_chunkreply", "wrong-count", wrongCount);
    out.seed("fuzz_chunkreply", "largest", sysex::chunkReply(QByteArray(217, '\xA5')));
}

void identifySeeds(SeedWriter &out)
{
    for (int model : { 0, 1 }) {
        VirtualModule module({ model, 16 });
        out.seed("fuzz_identify", model ? "kq117m" : "nv2400",
                answer(module, sysex::identifyRequest()));
    }
    sysex::DeviceInfoBlock block;
    // A device block with every byte 0xFF.
    block.fill(0xFF);
    out.seed("fuzz_identify", "all-ones", sysex::identifyReply(0, block));
    QByteArray cut = sysex::identifyReply(0, block);
    // The reply is cut to its first 20 bytes, then closed with F7 so it still reads as one
    // message.
    cut = cut.left(20) + '\xf7';
    out.seed("fuzz_identify", "cut-short", cut);
    out.seed("fuzz_identify", "reset-reply", sysex::resetReply());
}

void soundNameSeeds(SeedWriter &out)
{
    for (const char *name : { "NV2400_SoundName.bin", "KQ117M_SoundName.bin" }) {
        QFile file(QStringLiteral(PADCRAFT_BUILD_DIR "/") + QString::fromLatin1(name));
        // A missing compiled file is reported and its seeds are skipped, while the other model's
        // file is still tried.
        if (!file.open(QIODevice::ReadOnly)) {
            out.fail(QStringLiteral("cannot read ") + file.fileName());
            continue;
        }
        const QByteArray bytes = file.readAll();
        out.seed("fuzz_soundnames", name, bytes);
        // A few names per group make a seed small enough to mutate quickly.
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        std::optional<VoiceLists> voices = readSoundNames(buffer);
        if (!voices)
            continue;
        // Keeps at most the first three names of each group; shorter groups stay whole.
        for (QStringList &names : *voices)
            names = names.mid(0, 3);
        out.seed("fuzz_soundnames", QByteArray("few-").append(name).constData(),
                writeSoundNames(*voices));
    }
    // A file written from no groups at all.
    out.seed("fuzz_soundnames", "no-names", writeSoundNames({}));
}

void kitFileSeeds(SeedWriter &out)
{
    const QByteArray memory = demoKitMemory(4);
    for (int index = 0; index < 4; ++index) {
        const QByteArray name = "demo-kit-" + QByteArray::number(index + 1);
        out.seed("fuzz_kitfile", name.constData(),
                memory.mid(index * KitRecord::Size, KitRecord::Size));
    }
    // Ten bytes past the first record; fuzz_kitfile compares only the first KitRecord::Size bytes
    // with the re-encoded record.
    out.seed("fuzz_kitfile", "trailing-bytes", memory.left(KitRecord::Size + 10));
    KitRecord odd = decodeKitRecord(memory);
    // Every pad gets a group and voice far outside the catalog, so the table code's handling of
    // unknown voices is seeded.
    for (PadRecord &pad : odd.pads) {
        pad.group = 0xFF;
        pad.voice = 0xFFFF;
    }
    out.seed("fuzz_kitfile", "out-of-range-pads", encodeKitRecord(odd));
}

} // namespace

// A conversation as fuzz_monitor reads it: a direction byte, a length byte, the message.
void monitorSeeds(SeedWriter &out)
{
    VirtualModule module({});
    QByteArray conversation;
    const auto add = [&conversation](bool fromModule, const QByteArray &message) {
        conversation += char(fromModule ? 1 : 0);
        // The length must fit in the one byte fuzz_monitor reads for it.
        conversation += char(message.size());
        conversation += message;
    };
    add(false, sysex::identifyRequest());
    add(true, answer(module, sysex::identifyRequest()));
    add(false, sysex::kitReadRequest(0));
    add(true, answer(module, sysex::kitReadRequest(0)));
    const QList<QByteArray> replies =
            chunkReplies(module, VirtualModule::memoryBase, KitRecord::Size);
    // Each chunk request is followed by its reply, in the order a read sends and receives them, so
    // the decoder sees both directions interleaved.
    for (int i = 0; i < replies.size(); ++i) {
        add(false, sysex::chunkReadRequest(VirtualModule::memoryBase + quint32(32 * i), 32));
        add(true, replies[i]);
    }
    add(false, sysex::endOfTransfer());
    for (const QByteArray &message : sysex::padParameter(4, 38, 90))
        add(false, message);
    add(true, sysex::padNote(38));
    out.seed("fuzz_monitor", "read-and-edit", conversation);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Exit code 2 means wrong usage, 1 means at least one seed could not be written or read.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus dir>\n");
        return 2;
    }
    SeedWriter out(QString::fromLocal8Bit(argv[1]));
    incomingSeeds(out);
    sessionSeeds(out);
    chunkReplySeeds(out);
    identifySeeds(out);
    soundNameSeeds(out);
    kitFileSeeds(out);
    monitorSeeds(out);
    return out.anyFailed() ? 1 : 0;
}
