/*
 * Checks the sysex message layer byte for byte. It covers model names and sound-name file names,
 * 7-bit packing with its check byte and the 7-bit number encodings, and the exact bytes of each
 * outgoing request. It also covers classification of replies and of requests on the module's side,
 * parsing of identify replies, device info and transfer headers, verdicts on chunk replies, and
 * the mapping of struck drum notes to pad rows. Builders and parsers are mostly run against each
 * other, so each format is checked in both directions.
 */
#include "model/sysex.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace sysex;

// Registered so these enums can serve as columns in the data tables below.
Q_DECLARE_METATYPE(sysex::Reply)
Q_DECLARE_METATYPE(sysex::ChunkVerdict)

// The messages byte for byte, with the module's own examples.
class TestSysex : public QObject
{
    Q_OBJECT

private slots:
    void models_data();
    void models();
    void modelNumbersOfOtherTexts();
    void packing_data();
    void packing();
    void unpackInvertsPackForEveryLength();
    void numbers();
    void outgoingMessages_data();
    void outgoingMessages();
    void kitSaveCarriesTheRecord();
    void classifiesReplies_data();
    void classifiesReplies();
    void identifyReplyReadsOnlyWhatItHolds_data();
    void identifyReplyReadsOnlyWhatItHolds();
    void deviceInfoFields();
    void transferHeaderFields();
    void chunkReplies_data();
    void chunkReplies();
    void moduleSideRoundTrips();
    void struckPads_data();
    void struckPads();
};

void TestSysex::struckPads_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("row"); // -1: no pad struck
    // Only a note-on on the tenth channel (status 0x99) with a nonzero velocity and a note mapped
    // to a pad gives a row: note 0x26 is row 6, 0x24 row 16 and 0x27 row 25.
    QTest::newRow("snare head") << QByteArray::fromHex("992664") << 6;
    QTest::newRow("kick, softly") << QByteArray::fromHex("992401") << 16;
    QTest::newRow("last pad") << QByteArray::fromHex("99277f") << 25;
    QTest::newRow("velocity 0 is a note off") << QByteArray::fromHex("992600") << -1;
    QTest::newRow("note off") << QByteArray::fromHex("892640") << -1;
    QTest::newRow("another channel") << QByteArray::fromHex("902664") << -1;
    QTest::newRow("a note of no pad") << QByteArray::fromHex("993c64") << -1;
    // A two-byte message lacks its velocity and gives no row.
    QTest::newRow("short") << QByteArray::fromHex("9926") << -1;
    QTest::newRow("controller") << QByteArray::fromHex("b90664") << -1;
}

void TestSysex::struckPads()
{
    QFETCH(QByteArray, message);
    QFETCH(int, row);
    // value_or(-1) folds the empty optional into the int column.
    QCOMPARE(sysex::struckPadRow(message).value_or(-1), row);
}

void TestSysex::packing_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("packed");
    // Every expected check byte here equals the XOR of the row's data bytes: 80 ^ FF ^ 01 = 7E,
    // and an empty row gives 0.
    QTest::addColumn<int>("check");
    QTest::newRow("empty") << QByteArray() << QByteArray() << 0x00;
    // Each group of up to seven bytes is led by one byte holding their top bits, with the first
    // byte's at bit 6, so 80 FF 01 becomes lead 0x60 followed by 00 7F 01.
    QTest::newRow("three bytes") << QByteArray::fromHex("80ff01") << QByteArray::fromHex("60007f01")
                                 << 0x7E;
    // Eight bytes make two groups: seven 0x80 bytes are led by 0x7F, and the eighth byte, 0x81, is
    // led by 0x40.
    QTest::newRow("two groups") << QByteArray::fromHex("8080808080808081")
                                << QByteArray::fromHex("7f00000000000000"
                                                       "4001")
                                << 0x01;
    QTest::newRow("seven plain bytes") << QByteArray::fromHex("01020304050607")
                                       << QByteArray::fromHex("0001020304050607") << 0x00;
}

void TestSysex::packing()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, packed);
    QCOMPARE(pack(data), packed);
    // unpack must exactly invert pack, and packedLength must predict the packed size from the data
    // length alone.
    QCOMPARE(unpack(packed), data);
    QCOMPARE(packedLength(data.size()), packed.size());
    QTEST(int(checkByte(data)), "check");
}

void TestSysex::unpackInvertsPackForEveryLength()
{
    // Random data at every length from 0 to 300 covers each remainder modulo seven across many
    // groups.
    for (int length = 0; length <= 300; ++length) {
        QByteArray data(length, '\0');
        for (char &byte : data)
            byte = char(QRandomGenerator::global()->bounded(256));
        const QByteArray packed = pack(data);
        QCOMPARE(packed.size(), packedLength(length));
        for (char byte : packed)
            QVERIFY(quint8(byte) < 0x80); // every packed byte is a SysEx data byte
        QCOMPARE(unpack(packed), data);
    }
    // The packed length is n plus one lead byte per started group of seven: 236 + 34 = 270, 32 + 5
    // = 37 and 12 + 2 = 14.
    QCOMPARE(packedLength(236), 270);
    QCOMPARE(packedLength(32), 37);
    QCOMPARE(packedLength(12), 14);
}

void TestSysex::numbers()
{
    // 32-bit values go out as five 7-bit digits, most significant first; 0x1234 is 36 × 128 + 52,
    // hence 24 34 after three zeros, and all ones leave 0x0F in the top digit.
    QCOMPARE(encode32(0x1234), QByteArray::fromHex("0000002434"));
    QCOMPARE(encode32(0xFFFFFFFF), QByteArray::fromHex("0f7f7f7f7f"));
    QCOMPARE(decode32(QByteArray::fromHex("0f7f7f7f7f"), 0), 0xFFFFFFFFu);
    // The second argument is the index where the digits start, so the leading AA is skipped.
    QCOMPARE(decode32(QByteArray::fromHex("aa0000002434"), 1), 0x1234u);
    // 16-bit values take three 7-bit digits: 236 = 1 × 128 + 108, giving 00 01 6C.
    QCOMPARE(encode16(236), QByteArray::fromHex("00016c"));
    QCOMPARE(decode16(QByteArray::fromHex("00016c"), 0), quint16(236));
    // 04 22 70 is 4 × 16384 + 34 × 128 + 112.
    QCOMPARE(decode16(QByteArray::fromHex("042270"), 0), quint16(4464)); // 70000, low 16 bits
}

void TestSysex::outgoingMessages_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("identify") << identifyRequest() << QByteArray::fromHex("f01234567865432101f7");
    QTest::newRow("reset") << resetRequest() << QByteArray::fromHex("f01234567865432100f7");
    // Kit numbers are 0-based on the wire, so the row named kit 16 sends 15 (0x0F) as its last
    // data byte.
    QTest::newRow("kit read 0") << kitReadRequest(0)
                                << QByteArray::fromHex("f0112233445566774f00f7");
    QTest::newRow("kit read 16") << kitReadRequest(15)
                                 << QByteArray::fromHex("f0112233445566774f0ff7");
    QTest::newRow("all kits") << allKitsReadRequest()
                              << QByteArray::fromHex("f0112233445566774bf7");
    // After the four header bytes come the address as five 7-bit digits and the count as two:
    // 0x1234 with 32 gives 00 00 00 24 34 then 00 20, and 0x1314 = 38 × 128 + 20 gives 26 14.
    QTest::newRow("first chunk") << chunkReadRequest(0x1234, 32)
                                 << QByteArray::fromHex("f07f4546000000243400"
                                                        "20f7");
    QTest::newRow("last chunk") << chunkReadRequest(0x1314, 12)
                                << QByteArray::fromHex("f07f4546000000261400"
                                                       "0cf7");
    QTest::newRow("end of transfer") << endOfTransfer() << QByteArray::fromHex("f07f454e44f7");
    // Each effect setting ends with its value as one data byte: 23 is 0x17, 31 is 0x1F and 15 is
    // 0x0F.
    QTest::newRow("effect type") << effectType(23) << QByteArray::fromHex("f07f515a4a7f0317f7");
    QTest::newRow("effect time") << effectTime(31) << QByteArray::fromHex("f07f515a4a7f041ff7");
    QTest::newRow("effect level") << effectLevel(15) << QByteArray::fromHex("f07f515a4a7f050ff7");
}

void TestSysex::outgoingMessages()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, bytes);
    QCOMPARE(message, bytes);
}

void TestSysex::kitSaveCarriesTheRecord()
{
    // Multiples of 37 wrap through all top-bit patterns, so packing has lead bits to carry.
    QByteArray record(236, '\0');
    for (int i = 0; i < record.size(); ++i)
        record[i] = char(i * 37);
    const QByteArray message = kitSave(record);
    // The 279 bytes are seven header bytes, the check byte at index 7, 270 packed bytes for the
    // 236 data bytes, and the closing F7 at index 278.
    QCOMPARE(message.size(), 279);
    QCOMPARE(message.left(7), QByteArray::fromHex("f07f515a4a7f02"));
    QCOMPARE(quint8(message[7]), checkByte(record));
    QCOMPARE(unpack(message.mid(8, 270)), record);
    QCOMPARE(quint8(message[278]), quint8(0xF7));
    QCOMPARE(classifyRequest(message), Request::KitSave);
    QCOMPARE(kitSaveRecord(message), std::optional<QByteArray>(record));

    QByteArray damaged = message;
    // One flipped bit in the check byte makes kitSaveRecord refuse the message.
    damaged[7] = char(damaged[7] ^ 1);
    QCOMPARE(kitSaveRecord(damaged), std::nullopt);
}

void TestSysex::classifiesReplies_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<Reply>("reply");
    // A transfer header is exactly 23 bytes, eight leading bytes, fourteen data bytes and F7, so
    // 22 or 24 bytes, or a changed byte 4, give None.
    const QByteArray header23 =
            QByteArray::fromHex("f077665544332211") + QByteArray(14, '\0') + '\xf7';
    QTest::newRow("transfer header") << header23 << Reply::TransferHeader;
    QTest::newRow("transfer header of 22") << header23.left(21) + '\xf7' << Reply::None;
    QTest::newRow("transfer header of 24") << header23.left(22) + "\x00\xf7" << Reply::None;
    QByteArray wrongHeader = header23;
    wrongHeader[4] = 0x45;
    QTest::newRow("23 bytes, wrong header") << wrongHeader << Reply::None;
    // Apply and save results carry one status byte before F7, whatever its value, and without that
    // byte or without F7 they are not recognized.
    QTest::newRow("apply ok") << QByteArray::fromHex("f07f515a4a7f0100f7") << Reply::ApplyResult;
    QTest::newRow("apply fail") << QByteArray::fromHex("f07f515a4a7f017ff7") << Reply::ApplyResult;
    QTest::newRow("save ok") << QByteArray::fromHex("f07f515a4a7f0200f7") << Reply::SaveResult;
    QTest::newRow("save too short") << QByteArray::fromHex("f07f515a4a7f02") << Reply::None;
    QTest::newRow("save without its byte")
            << QByteArray::fromHex("f07f515a4a7f02f7") << Reply::None;
    QTest::newRow("reset without its byte")
            << QByteArray::fromHex("f0123456654321f7") << Reply::None;
    // Byte 0x03 after the same header is no reply, and the 7-byte chunk reply that judgeChunkReply
    // accepts is None to classify.
    QTest::newRow("effect echo") << QByteArray::fromHex("f07f515a4a7f0300f7") << Reply::None;
    QTest::newRow("reset") << QByteArray::fromHex("f012345665432100f7") << Reply::ResetReply;
    QTest::newRow("identify") << QByteArray::fromHex("f0123456654321010000f7")
                              << Reply::IdentifyReply;
    QTest::newRow("identify too short") << QByteArray::fromHex("f01234566543210125") << Reply::None;
    // Replies lack the 0x78 that requests carry after their first three bytes, so a message that
    // includes it is not an identify reply.
    QTest::newRow("identify with the request's 78")
            << QByteArray::fromHex("f012345678654321012500f7") << Reply::None;
    QTest::newRow("chunk reply") << QByteArray::fromHex("f07f7e7d0000f7") << Reply::None;
    QTest::newRow("foreign") << QByteArray::fromHex("f0430000f7") << Reply::None;
    QTest::newRow("lone F0") << QByteArray::fromHex("f0") << Reply::None;
    QTest::newRow("empty") << QByteArray() << Reply::None;
}

void TestSysex::classifiesReplies()
{
    QFETCH(QByteArray, message);
    QTEST(classify(message), "reply");
}

void TestSysex::identifyReplyReadsOnlyWhatItHolds_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("infoBytes");
    DeviceInfoBlock block{};
    // Values 0x80 + i all have the top bit set and differ by position, so the loop below checks
    // both the order and the length of what is read.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = quint8(0x80 + i);
    const QByteArray full = identifyReply(1, block);
    QTest::newRow("whole") << full << 1 << 32;
    // Ten leading bytes plus sixteen packed bytes, two full groups of eight, unpack to 14 data
    // bytes, fewer than the message claims.
    QByteArray cut = full.left(10 + 16);
    cut += '\xf7';
    QTest::newRow("LL past the end") << cut << 1 << 14;
    QByteArray longer = full;
    // Even with byte 8 raised to 0x7F and sixteen extra bytes before F7, the parse stops at the
    // 32-byte block.
    longer[8] = char(0x7F);
    longer.insert(longer.size() - 1, QByteArray(16, '\x01'));
    QTest::newRow("more than the block") << longer << 1 << 32;
    // With nothing to unpack, the model number is still read and info stays empty.
    QTest::newRow("no packed bytes") << QByteArray::fromHex("f0123456654321012505f7") << 5 << 0;
}

void TestSysex::identifyReplyReadsOnlyWhatItHolds()
{
    QFETCH(QByteArray, message);
    const IdentifyReply reply = parseIdentifyReply(message);
    QTEST(reply.model, "model");
    QTEST(int(reply.info.size()), "infoBytes");
    // Whatever is read must be a prefix of the block, in order.
    for (int i = 0; i < reply.info.size(); ++i)
        QCOMPARE(quint8(reply.info[i]), quint8(0x80 + i));
}

void TestSysex::deviceInfoFields()
{
    DeviceInfoBlock block{};
    // Bytes 4 and 5 give the version low byte first: 0x0201 = 258.
    block[4] = 0x02;
    block[5] = 0x01; // version 258
    block[8] = 16; // kits
    const QByteArray time = "2026-03-14T09:30X"; // 17 characters: byte 31 never counts
    std::copy(time.begin(), time.begin() + 16, block.begin() + 16);
    // The generate time comes from bytes 16 to 30, fifteen characters, and ends earlier at a zero
    // byte, so zeroing byte 20 leaves four.
    const DeviceInfo info = parseDeviceInfo(block);
    QCOMPARE(info.kitVersion, 258u);
    QCOMPARE(info.presetKitCount, 16);
    QCOMPARE(info.generateTime, QByteArray("2026-03-14T09:3"));
    block[20] = 0;
    QCOMPARE(parseDeviceInfo(block).generateTime, QByteArray("2026"));
}

void TestSysex::transferHeaderFields()
{
    const TransferHeader header{ 0x1234, 0xCAFE0042, 236 };
    const QByteArray message = transferHeader(header);
    // The byte count sits in bytes 19 to 21 as three 7-bit digits, written as encode16 writes 236.
    QCOMPARE(message.size(), 23);
    QCOMPARE(message.mid(19, 3), QByteArray::fromHex("00016c"));
    QCOMPARE(classify(message), Reply::TransferHeader);
    const TransferHeader parsed = parseTransferHeader(message);
    QCOMPARE(parsed.startAddress, header.startAddress);
    QCOMPARE(parsed.dumpTag, header.dumpTag);
    QCOMPARE(parsed.byteCount, header.byteCount);
}

void TestSysex::chunkReplies_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<ChunkVerdict>("verdict");
    QTest::addColumn<QByteArray>("data");
    QByteArray data32(32, '\0');
    for (int i = 0; i < 32; ++i)
        data32[i] = char(i * 9);
    // Byte 4 of a chunk reply is the data count and byte 5 the check byte, as the empty piece's 00
    // 00 shows.
    const QByteArray good = chunkReply(data32);
    QTest::newRow("32 bytes") << good << ChunkVerdict::Accept << data32;
    QTest::newRow("empty piece") << QByteArray::fromHex("f07f7e7d0000f7") << ChunkVerdict::Accept
                                 << QByteArray();
    QByteArray badCheck = good;
    // A wrong check byte gives Reject rather than Ignore.
    badCheck[5] = char(badCheck[5] ^ 0x01);
    QTest::newRow("wrong check byte") << badCheck << ChunkVerdict::Reject << QByteArray();
    QByteArray shortPayload = chunkReply(data32.left(31));
    // The count claims 32 while only 31 bytes are packed, so the reply is rejected.
    shortPayload[4] = 0x20;
    QTest::newRow("count 32, 31 bytes") << shortPayload << ChunkVerdict::Reject << QByteArray();
    // Messages under seven bytes are not treated as chunk replies and are ignored.
    QTest::newRow("6 bytes") << QByteArray::fromHex("f07f7e7d00f7") << ChunkVerdict::Ignore
                             << QByteArray();
    QTest::newRow("4 bytes") << QByteArray::fromHex("f07f7e7d") << ChunkVerdict::Ignore
                             << QByteArray();
    // 230 data bytes pack to 263, and with its header, count, check and F7 the message exceeds 256
    // bytes.
    QTest::newRow("longer than 256")
            << chunkReply(QByteArray(230, '\x01')) << ChunkVerdict::Ignore << QByteArray();
    QTest::newRow("other header") << QByteArray::fromHex("f07f7e7c0000f7") << ChunkVerdict::Ignore
                                  << QByteArray();
}

void TestSysex::chunkReplies()
{
    QFETCH(QByteArray, message);
    QFETCH(ChunkVerdict, verdict);
    QByteArray data;
    // In every row, data stays empty unless the verdict is Accept.
    QCOMPARE(judgeChunkReply(message, &data), verdict);
    QTEST(data, "data");
}

void TestSysex::moduleSideRoundTrips()
{
    QCOMPARE(classifyRequest(identifyRequest()), Request::Identify);
    QCOMPARE(classifyRequest(resetRequest()), Request::Reset);
    QCOMPARE(classifyRequest(kitReadRequest(7)), Request::KitRead);
    QCOMPARE(requestValue(kitReadRequest(7)), quint8(7));
    QCOMPARE(classifyRequest(allKitsReadRequest()), Request::AllKitsRead);
    QCOMPARE(classifyRequest(endOfTransfer()), Request::EndOfTransfer);
    QCOMPARE(classifyRequest(effectLevel(9)), Request::EffectLevel);
    QCOMPARE(requestValue(effectLevel(9)), quint8(9));
    // 0xFFFFFFF fills four whole 7-bit digits and survives the round trip with the count.
    QCOMPARE(classifyRequest(chunkReadRequest(0xFFFFFFF, 17)), Request::ChunkRead);
    QCOMPARE(parseChunkReadRequest(chunkReadRequest(0xFFFFFFF, 17)),
            (std::pair<quint32, int>(0xFFFFFFF, 17)));
    // An unknown command byte with no closing F7 is classified None.
    QCOMPARE(classifyRequest(QByteArray::fromHex("f01122334455667744")), Request::None);
    QCOMPARE(classify(resetReply()), Reply::ResetReply);
    // resultByte reads back the status byte that saveResult puts in.
    QCOMPARE(resultByte(saveResult(1)), quint8(1));
    QCOMPARE(classify(applyResult(0)), Reply::ApplyResult);
}

void TestSysex::models_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("name"); // empty: no such model
    QTest::addColumn<QString>("soundNames");
    // Numbers 0 and 1 each name a model and its sound-name file, and any other number gives empty
    // text for both.
    QTest::newRow("0") << 0 << "NV-2400"
                       << "NV2400_SoundName.bin";
    QTest::newRow("1") << 1 << "KQ-117M"
                       << "KQ117M_SoundName.bin";
    QTest::newRow("2") << 2 << ""
                       << "";
    QTest::newRow("-1") << -1 << ""
                        << "";
}

void TestSysex::models()
{
    QFETCH(int, model);
    QFETCH(QString, name);
    QFETCH(QString, soundNames);
    QCOMPARE(QString::fromLatin1(sysex::modelName(model)), name);
    QCOMPARE(QString::fromLatin1(sysex::soundNameFileName(model)), soundNames);
    if (!name.isEmpty()) {
        // modelNumber maps a name back without regard to letter case.
        QCOMPARE(sysex::modelNumber(name), model);
        QCOMPARE(sysex::modelNumber(name.toLower()), model);
    }
}

void TestSysex::modelNumbersOfOtherTexts()
{
    // Only a whole model name matches: a missing hyphen, a trailing space, a shortened name, a
    // digit or empty text each give -1.
    for (const char *text : { "", "NV2400", "NV-2400 ", "KQ-117", "0" })
        QCOMPARE(sysex::modelNumber(QString::fromLatin1(text)), -1);
}

QTEST_APPLESS_MAIN(TestSysex)
#include "tst_sysex.moc"
