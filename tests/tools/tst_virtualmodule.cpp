/*
 * Drives a VirtualModule directly through receive(), which takes one message and returns the
 * messages it answers with. The answers are checked with the same sysex helpers the application
 * uses: identity, kit reads in chunks, saves, live edits, strikes on named pads and the faults
 * that ModuleOptions switches on. By default the module's memory() is sixteen 236-byte kit records
 * end to end, so kit n starts at byte n × 236 and kit numbers 16 and up name no kit. Each test
 * builds its own module, so fault counters always start at zero.
 */
#include "model/sysex.h"
#include "model/voicecodes.h"
#include "virtualmodule.h"

#include <QtTest>

// The virtual module's answers, without MIDI.
class TestVirtualModule : public QObject
{
    Q_OBJECT

private slots:
    void identifiesWithItsKits();
    void servesKitsInChunks();
    void storesSavedKitsInTheirSlot();
    void refusesWhatItCannotStore_data();
    void refusesWhatItCannotStore();
    void liveEditsChangeTheCurrentKit();
    void faults();
    void chunkReplyFaults_data();
    void chunkReplyFaults();
    void memoryMustHoldWholeKits();
    void strikesNamedPads_data();
    void strikesNamedPads();
};

void TestVirtualModule::identifiesWithItsKits()
{
    // The two options come back in the answers as the model (1) and as the preset kit count in the
    // device info (5).
    VirtualModule module({ 1, 5 });
    const QList<QByteArray> answers = module.receive(sysex::identifyRequest());
    QCOMPARE(answers.size(), 1);
    QCOMPARE(sysex::classify(answers[0]), sysex::Reply::IdentifyReply);
    const sysex::IdentifyReply reply = sysex::parseIdentifyReply(answers[0]);
    QCOMPARE(reply.model, 1);
    // The block is value-initialised, so any bytes that the copied info does not cover stay zero.
    sysex::DeviceInfoBlock block{};
    std::copy(reply.info.begin(), reply.info.end(), block.begin());
    QCOMPARE(sysex::parseDeviceInfo(block).presetKitCount, 5);
    QCOMPARE(module.receive(sysex::resetRequest()), QList<QByteArray>{ sysex::resetReply() });
}

void TestVirtualModule::servesKitsInChunks()
{
    VirtualModule module({});
    const QList<QByteArray> header = module.receive(sysex::kitReadRequest(2));
    QCOMPARE(header.size(), 1);
    const sysex::TransferHeader parsed = sysex::parseTransferHeader(header[0]);
    QCOMPARE(parsed.byteCount, quint16(236));
    QByteArray read;
    // The loop asks for 32 bytes at a time at offsets 0, 32, …, 224. The last request asks for
    // qMin(32, 12) = 12 bytes, so eight requests cover exactly 236 bytes.
    for (int done = 0; done < 236; done += 32) {
        const QList<QByteArray> reply = module.receive(sysex::chunkReadRequest(
                parsed.startAddress + quint32(done), quint8(qMin(32, 236 - done))));
        QByteArray data;
        QCOMPARE(sysex::judgeChunkReply(reply.value(0), &data), sysex::ChunkVerdict::Accept);
        read += data;
    }
    // Kit 2 is bytes 472 to 707 of memory, so the chunks must reassemble it exactly, in order.
    QCOMPARE(read, module.memory().mid(2 * 236, 236));
    QCOMPARE(kitName(decodeKitRecord(read)), QStringLiteral("Funk Room"));
    QVERIFY(module.receive(sysex::endOfTransfer()).isEmpty());
    QVERIFY(module.receive(sysex::kitReadRequest(16)).isEmpty()); // no such kit
}

void TestVirtualModule::storesSavedKitsInTheirSlot()
{
    VirtualModule module({});
    // Kit 0's record is re-addressed to slot 9. The save must store it at byte 2124 and nowhere
    // else.
    KitRecord kit = decodeKitRecord(module.memory().left(236));
    kit.kitNumber = 9;
    setKitName(kit, "Moved");
    QCOMPARE(module.receive(sysex::kitSave(encodeKitRecord(kit))),
            QList<QByteArray>{ sysex::saveResult(0) });
    // The change flag is reported once, and taking it clears it.
    QVERIFY(module.takeMemoryChanged());
    QVERIFY(!module.takeMemoryChanged());
    QCOMPARE(module.memory().mid(9 * 236, 236), encodeKitRecord(kit));
}

void TestVirtualModule::refusesWhatItCannotStore_data()
{
    QTest::addColumn<bool>("failSave");
    QTest::addColumn<quint32>("slot");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("failure asked for") << true << 0u << false;
    QTest::newRow("slot past the kits") << false << 16u << false;
    QTest::newRow("wrong check byte") << false << 0u << true;
}

void TestVirtualModule::refusesWhatItCannotStore()
{
    QFETCH(bool, failSave);
    QFETCH(quint32, slot);
    QFETCH(bool, damaged);
    ModuleOptions options;
    options.failSave = failSave;
    VirtualModule module(options);
    const QByteArray before = module.memory();
    KitRecord kit;
    kit.kitNumber = slot;
    QByteArray message = sysex::kitSave(encodeKitRecord(kit));
    // Flips the lowest bit of byte 7 of the save message. The module must refuse the message and
    // leave memory byte for byte as it was.
    if (damaged)
        message[7] = char(message[7] ^ 1);
    QCOMPARE(module.receive(message), QList<QByteArray>{ sysex::saveResult(1) });
    QCOMPARE(module.memory(), before);
}

void TestVirtualModule::liveEditsChangeTheCurrentKit()
{
    VirtualModule module({});
    module.receive(sysex::kitReadRequest(1));
    // Sends three messages built from the hex prefixes. Character 3 of each prefix picks the last
    // byte: '3' gives param + 22, '2' gives note, and any other character gives value.
    const auto nrpn = [&module](int param, int note, int value) {
        for (const char *hex : { "b963", "b962", "b906" }) {
            QByteArray message = QByteArray::fromHex(hex);
            message += char(hex[3] == '3' ? param + 22 : hex[3] == '2' ? note : value);
            module.receive(message);
        }
    };
    // Note 36 edits pads[16], as the checks below show.
    nrpn(4, 36, 99); // KICK volume
    // The voice code is split across two edits: bits 0–3 go through parameter 0 and bits 4–11
    // through parameter 1. The module must reassemble them into group 1 and voice 146.
    const quint16 code = *voiceCode(1, 146); // the last SNARE voice, in the extension bank
    nrpn(0, 36, code & 0x0F);
    nrpn(1, 36, (code >> 4) & 0xFF);
    module.receive(sysex::effectLevel(12));
    const KitRecord kit = module.currentKit();
    QCOMPARE(kit.pads[16].volume, quint8(99));
    QCOMPARE(kit.pads[16].group, quint8(1));
    QCOMPARE(kit.pads[16].voice, quint16(146));
    QCOMPARE(kit.fxLevel, quint8(12));
    // The edits change only currentKit(), and the stored memory still equals the demo memory.
    QCOMPARE(module.memory(), demoKitMemory(16)); // live edits are not stored
}

void TestVirtualModule::faults()
{
    ModuleOptions options;
    // The second chunk reply is corrupted. After three answers the module answers nothing at all.
    options.corruptChunk = 2;
    options.silentAfter = 3;
    VirtualModule module(options);
    QByteArray data;
    const auto chunk = [&module, &data] {
        return sysex::judgeChunkReply(
                module.receive(sysex::chunkReadRequest(VirtualModule::memoryBase, 8)).value(0),
                &data);
    };
    QCOMPARE(chunk(), sysex::ChunkVerdict::Accept);
    QCOMPARE(chunk(), sysex::ChunkVerdict::Reject); // once
    QCOMPARE(chunk(), sysex::ChunkVerdict::Accept);
    // No reply leaves value(0) an empty array, which is judged as Ignore. Even an Identify request
    // now goes unanswered.
    QCOMPARE(chunk(), sysex::ChunkVerdict::Ignore); // silent from now on
    QVERIFY(module.receive(sysex::identifyRequest()).isEmpty());

    ModuleOptions garbageOptions;
    garbageOptions.garbage = true;
    VirtualModule garbage(garbageOptions);
    // In garbage mode every chunk reply is rejected, not just one.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(sysex::judgeChunkReply(
                         garbage.receive(sysex::chunkReadRequest(VirtualModule::memoryBase, 8))
                                 .value(0),
                         &data),
                sysex::ChunkVerdict::Reject);
    }

    ModuleOptions alteringOptions;
    alteringOptions.saveAltered = true;
    VirtualModule altering(alteringOptions);
    KitRecord kit = decodeKitRecord(demoKitMemory(1));
    kit.kitNumber = 2;
    QCOMPARE(altering.receive(sysex::kitSave(encodeKitRecord(kit))),
            QList<QByteArray>{ sysex::saveResult(0x00) });
    const QByteArray stored = altering.memory().mid(2 * 236, 236);
    // An altered save still reports success, and only the record's last byte differs.
    QCOMPARE(stored.left(235), encodeKitRecord(kit).left(235));
    QVERIFY(stored != encodeKitRecord(kit));
}

void TestVirtualModule::chunkReplyFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("replies"); // of the second chunk
    QTest::addColumn<int>("size"); // of its data
    QTest::addColumn<int>("holdMs");
    QTest::newRow("late") << "late" << 1 << 8 << VirtualModule::lateReplyMs;
    QTest::newRow("duplicate") << "duplicate" << 2 << 8 << 0;
    QTest::newRow("short") << "short" << 1 << 7 << 0;
}

void TestVirtualModule::chunkReplyFaults()
{
    QFETCH(QString, fault);
    QFETCH(int, replies);
    QFETCH(int, size);
    QFETCH(int, holdMs);
    // The conditional expression yields the chosen option field itself, so the 2 arms exactly one
    // fault, on the second chunk.
    ModuleOptions options;
    (fault == "late"                       ? options.lateChunk
                    : fault == "duplicate" ? options.duplicateChunk
                                           : options.shortChunk) = 2;
    VirtualModule module(options);
    const QByteArray request = sysex::chunkReadRequest(VirtualModule::memoryBase, 8);
    const QByteArray memory = module.memory().left(8);
    for (int chunk = 1; chunk <= 3; ++chunk) {
        const QList<QByteArray> answers = module.receive(request);
        const bool faulty = chunk == 2; // only the second, and only once
        QCOMPARE(answers.size(), faulty ? replies : 1);
        // Only the late reply asks the caller to hold it back, for lateReplyMs. Every other reply
        // must report zero.
        QCOMPARE(module.takeHoldMs(), faulty ? holdMs : 0);
        for (const QByteArray &reply : answers) {
            QByteArray data;
            QCOMPARE(sysex::judgeChunkReply(reply, &data), sysex::ChunkVerdict::Accept);
            QCOMPARE(data, memory.left(faulty ? size : 8));
        }
    }
}

void TestVirtualModule::memoryMustHoldWholeKits()
{
    VirtualModule module({});
    // A memory must be a whole number of kit records. A partial or empty one is refused, and the
    // old sixteen kits stay.
    QVERIFY(!module.setMemory(QByteArray(235, '\0')));
    QVERIFY(!module.setMemory(QByteArray()));
    QCOMPARE(module.memory().size(), 16 * 236);
    // With three kits loaded, kit 3 no longer exists, so its read gets no answer.
    QVERIFY(module.setMemory(demoKitMemory(3)));
    QVERIFY(module.receive(sysex::kitReadRequest(3)).isEmpty());
}

void TestVirtualModule::strikesNamedPads_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("note"); // -1: names no pad
    QTest::newRow("a note") << "38" << 38;
    // Names are matched after trimming spaces and ignoring case.
    QTest::newRow("a name, any case, spaces around") << "  snare-head " << 38;
    QTest::newRow("the kick") << "KICK" << 36;
    QTest::newRow("a note of no pad") << "60" << -1;
    QTest::newRow("nothing") << "" << -1;
    QTest::newRow("a word") << "cowbell" << -1;
}

void TestVirtualModule::strikesNamedPads()
{
    QFETCH(QString, line);
    QFETCH(int, note);
    const std::optional<quint8> struck = strikeNote(line);
    QCOMPARE(struck ? int(*struck) : -1, note);
    if (struck) {
        const QList<QByteArray> hit = strike(*struck);
        // Each strike is two messages. The first strikes the pad whose index in padNotes holds the
        // note, and the second strikes no pad.
        QCOMPARE(hit.size(), 2);
        QCOMPARE(sysex::struckPadRow(hit[0]).value_or(-1),
                int(std::find(padNotes.begin(), padNotes.end(), *struck) - padNotes.begin()));
        QVERIFY(!sysex::struckPadRow(hit[1])); // the Note Off strikes nothing
    }
}

QTEST_APPLESS_MAIN(TestVirtualModule)
#include "tst_virtualmodule.moc"
