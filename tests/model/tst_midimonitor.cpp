/*
 * Drives MessageDecoder and the free helpers that turn raw MIDI bytes into the monitor's words.
 * messageKind sorts a message as SysEx, a controller on status B9, a note on any channel, or
 * something else. followsAConversation feeds a single decoder a transfer, pad edits, notes and
 * replies in order, because the decoder remembers earlier messages: the transfer header for chunk
 * numbering, and the chosen parameter and pad for later data entries. monitorHex is checked for
 * how it cuts long dumps.
 */
#include "model/kitrecord.h"
#include "model/kittext.h"
#include "model/midimonitor.h"
#include "model/sysex.h"

#include <QtTest>

Q_DECLARE_METATYPE(MessageKind)

namespace {

constexpr auto out = MessageDirection::ToModule;
constexpr auto in = MessageDirection::FromModule;

// One message of the conversation: its direction and the words expected for it.
struct Step
{
    MessageDirection direction;
    QByteArray message;
    const char *words;
};

// Builds a valid 32-byte chunk reply and overwrites byte 5, which the decoder checks as the check
// byte; 0x44 is expected not to match.
QByteArray chunkWithCheck(quint8 check)
{
    QByteArray reply = sysex::chunkReply(QByteArray(32, '\x05'));
    reply[5] = char(check);
    return reply;
}

} // namespace

// The words the monitor and padcraft-cli monitor print for each message, in a conversation.
class TestMidiMonitor : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
    void followsAConversation();
    void chunkRepliesWithoutAHeaderAreNotNumbered();
    void hexIsCutAfterItsLimit();
};

void TestMidiMonitor::kinds_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<MessageKind>("kind");
    QTest::newRow("sysex") << sysex::identifyRequest() << MessageKind::SysEx;
    // Controllers count as pad controllers only on status B9; the same kind of message on channel
    // 1 is Other, while notes on any channel are Note.
    QTest::newRow("pad controller") << QByteArray::fromHex("b96316") << MessageKind::PadController;
    QTest::newRow("controller, channel 1") << QByteArray::fromHex("b00764") << MessageKind::Other;
    QTest::newRow("drum note") << QByteArray::fromHex("99267f") << MessageKind::Note;
    QTest::newRow("note off, channel 3") << QByteArray::fromHex("823c00") << MessageKind::Note;
    QTest::newRow("program change") << QByteArray::fromHex("c005") << MessageKind::Other;
    QTest::newRow("clock") << QByteArray::fromHex("f8") << MessageKind::Other;
}

void TestMidiMonitor::kinds()
{
    QFETCH(QByteArray, message);
    QFETCH(MessageKind, kind);
    QCOMPARE(messageKind(message), kind);
}

void TestMidiMonitor::followsAConversation()
{
    sysex::DeviceInfoBlock info{};
    info[8] = 16; // preset kit count, little-endian
    KitRecord kit;
    kit.magic = KitRecord::Magic;
    kit.kitNumber = 4;
    setKitName(kit, QStringLiteral("Rock"));
    QByteArray badCount = sysex::chunkReply(QByteArray(32, '\x05'));
    // Byte 4 holds the chunk's byte count; 31 against 32 payload bytes is reported as wrong.
    badCount[4] = 31;
    const auto snareVolume = sysex::padParameter(4, 38, 90);
    const auto kickPan = sysex::padParameter(6, 36, 61);

    // A 236-byte transfer from 0x1000 splits into eight 32-byte chunks, the last one 12 bytes;
    // 0x1040 is 64 bytes in, chunk 3, and 0x10e0 is 224 bytes in, chunk 8. Pitch and pan show as
    // the value minus 64 (61 gives -3), the parameter number as 0x16 plus the parameter in decimal
    // (4 gives 26), and kit numbers count from one.
    const QList<Step> steps = {
        { out, sysex::identifyRequest(), "Identify request" },
        { in, sysex::identifyReply(0, info), "Identify reply: NV-2400, 16 kits" },
        { in, sysex::identifyReply(7, info), "Identify reply: model 7, 16 kits" },
        { out, sysex::kitReadRequest(2), "Kit read request: kit 3" },
        { in, sysex::transferHeader({ 0x1000, 9, 236 }),
                "Transfer header: 236 bytes from address 4096" },
        { out, sysex::chunkReadRequest(0x1040, 32), "Chunk request 3 of 8, 32 bytes" },
        { in, sysex::chunkReply(QByteArray(32, '\x05')), "Chunk reply 3 of 8, 32 bytes, check ok" },
        { in, chunkWithCheck(0x44), "Chunk reply: wrong check byte" },
        { in, badCount, "Chunk reply: wrong byte count" },
        { out, sysex::chunkReadRequest(0x10e0, 12), "Chunk request 8 of 8, 12 bytes" },
        { out, sysex::endOfTransfer(), "End of transfer" },
        // After the transfer a request is no longer counted against it.
        { out, sysex::chunkReadRequest(0x1000, 32), "Chunk request, 32 bytes at address 4096" },
        { out, snareVolume[0], "Pad parameter 26 chosen" },
        { out, snareVolume[1], "SNARE-Head chosen" },
        { out, snareVolume[2], "SNARE-Head VOLUME = 90" },
        // The pad stays chosen for the next parameter, pitch and pan read as the table shows them.
        { out, sysex::padParameter(2, 38, 61)[0], "Pad parameter 24 chosen" },
        { out, sysex::padParameter(2, 38, 61)[2], "SNARE-Head PITCH = -3" },
        { out, kickPan[0], "Pad parameter 28 chosen" },
        { out, kickPan[1], "KICK chosen" },
        { out, kickPan[2], "KICK PAN = -3" },
        { out, sysex::padParameter(1, 36, 12)[0], "Pad parameter 23 chosen" },
        { out, sysex::padParameter(1, 36, 12)[2], "KICK voice code, high part = 12" },
        // The module's side has chosen nothing.
        { in, QByteArray::fromHex("b90610"), "Data entry = 16, no pad parameter chosen" },
        { in, sysex::padNote(38), "SNARE-Head struck, velocity 127" },
        { in, QByteArray::fromHex("992600"), "SNARE-Head released" },
        { in, QByteArray::fromHex("993c40"), "Note 60 struck, velocity 64" },
        { out, sysex::effectType(1), "Effect type = Room(Bright)" },
        { out, sysex::effectLevel(100), "Effect level = 100" },
        { out, sysex::kitSave(encodeKitRecord(kit)), "Kit save into kit 5: \"Rock\", check ok" },
        { in, sysex::saveResult(0), "Save result: ok" },
        { in, sysex::applyResult(3), "Apply result: failed, code 3" },
        { in, sysex::resetReply(), "Reset reply" },
        { in, QByteArray::fromHex("f0411042f7"), "SysEx, 5 bytes, not the module's" },
        { in, QByteArray::fromHex("c005"), "Program change 5, channel 1" },
        { in, QByteArray::fromHex("b00764"), "Controller 7 = 100, channel 1" },
        { in, QByteArray::fromHex("903c64"), "Note 60 on, velocity 100, channel 1" },
    };
    // One decoder serves every step, since each description can depend on the messages before it.
    MessageDecoder decoder;
    for (const Step &step : steps)
        QCOMPARE(decoder.describe(step.direction, step.message), QString::fromUtf8(step.words));
}

void TestMidiMonitor::chunkRepliesWithoutAHeaderAreNotNumbered()
{
    MessageDecoder decoder;
    // With no header seen, a reply carries no position.
    QCOMPARE(decoder.describe(in, sysex::chunkReply(QByteArray(20, '\x01'))),
            QStringLiteral("Chunk reply, 20 bytes, check ok"));
    // Replies the other side never asked for are counted from the header on.
    decoder.describe(in, sysex::transferHeader({ 0, 1, 64 }));
    // This reply counts as the first of the two 32-byte chunks of a 64-byte transfer, so the next
    // one is 2 of 2.
    decoder.describe(in, sysex::chunkReply(QByteArray(32, '\x01')));
    QCOMPARE(decoder.describe(in, sysex::chunkReply(QByteArray(32, '\x01'))),
            QStringLiteral("Chunk reply 2 of 2, 32 bytes, check ok"));
}

void TestMidiMonitor::hexIsCutAfterItsLimit()
{
    QCOMPARE(monitorHex(QByteArray::fromHex("f07e7f")), QStringLiteral("F0 7E 7F"));
    // With a limit of 2, only two bytes are printed, followed by an ellipsis and the full length.
    QCOMPARE(monitorHex(QByteArray(60, '\x11'), 2), QStringLiteral("11 11 … (60 bytes)"));
}

QTEST_APPLESS_MAIN(TestMidiMonitor)
#include "tst_midimonitor.moc"
