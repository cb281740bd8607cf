/*
 * Checks the byte form of a kit record and how names are stored in it.
 * layoutIsLittleEndianAtFixedOffsets sets known values and reads them back at fixed offsets: 12
 * header bytes, then 26 pads of 8 bytes from offset 12, then a 16-byte name from offset 220, 236
 * bytes in all. The round-trip test shows that decoding and then encoding reproduces any 236 bytes
 * and drops whatever follows them. The data-driven tests check the four-byte magic, and for each
 * typed name they check what setKitName stores, what kitName returns and what kitNameProblem
 * reports.
 */
#include "model/kitrecord.h"

#include <QRandomGenerator>
#include <QtTest>

class TestKitRecord : public QObject
{
    Q_OBJECT

private slots:
    void layoutIsLittleEndianAtFixedOffsets();
    void decodeEncodeKeepsEveryByte();
    void magic_data();
    void magic();
    void names_data();
    void names();
};

void TestKitRecord::layoutIsLittleEndianAtFixedOffsets()
{
    KitRecord kit;
    kit.magic = KitRecord::Magic;
    // Each multi-byte field uses distinct bytes so the expected hex shows their order: 0x04030201
    // must come out as 01 02 03 04, and fxType 0x0A0B as 0b 0a.
    kit.kitNumber = 0x04030201;
    kit.fxType = 0x0A0B;
    kit.fxTime = 31;
    kit.fxLevel = 15;
    // Brace order is voice, group, pitch, reserved, volume, pan, fxSend, so this pad encodes as 34
    // 12 01 28 09 64 00 7f: the 16-bit voice low byte first, then one byte per field.
    kit.pads[0] = { 0x1234, 1, 40, 9, 100, 0, 127 };
    kit.pads[25] = { 0xFFFF, 8, 88, 0, 1, 127, 2 };
    setKitName(kit, QStringLiteral("Rock Hall"));

    const QByteArray bytes = encodeKitRecord(kit);
    QCOMPARE(bytes.size(), 236);
    QCOMPARE(bytes.left(12),
            QByteArray::fromHex("4b495402"
                                "01020304"
                                "0b0a"
                                "1f"
                                "0f"));
    QCOMPARE(bytes.mid(12, 8),
            QByteArray::fromHex("3412"
                                "01"
                                "28"
                                "09"
                                "64"
                                "00"
                                "7f"));
    QCOMPARE(bytes.mid(12 + 8 * 25, 8),
            QByteArray::fromHex("ffff"
                                "08"
                                "58"
                                "00"
                                "01"
                                "7f"
                                "02"));
    // The nine-character name is padded with seven zero bytes to fill its 16.
    QCOMPARE(bytes.mid(220), QByteArray("Rock Hall\0\0\0\0\0\0\0", 16));
}

void TestKitRecord::decodeEncodeKeepsEveryByte()
{
    // Random contents reach every field, magic and reserved bytes included, so decoding must keep
    // each byte exactly as it was.
    for (int round = 0; round < 50; ++round) {
        QByteArray bytes(236, '\0');
        for (char &byte : bytes)
            byte = char(QRandomGenerator::global()->bounded(256));
        QCOMPARE(encodeKitRecord(decodeKitRecord(bytes)), bytes);
    }
    // Bytes past the record are not part of it.
    const QByteArray longer = encodeKitRecord(KitRecord{}) + QByteArray("tail");
    QCOMPARE(encodeKitRecord(decodeKitRecord(longer)), longer.left(236));
}

void TestKitRecord::magic_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("isKit");
    // Only the exact four bytes match: a different last byte fails, and so does a three-byte
    // prefix of the right magic.
    QTest::newRow("kit") << QByteArray::fromHex("4b495402") << true;
    QTest::newRow("all-kits file") << QByteArray::fromHex("78563412") << false;
    QTest::newRow("other version") << QByteArray::fromHex("4b495401") << false;
    QTest::newRow("too short") << QByteArray::fromHex("4b4954") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestKitRecord::magic()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, isKit);
    QCOMPARE(hasKitMagic(bytes), isKit);
}

void TestKitRecord::names_data()
{
    // What the record stores of a name, and why the name box refuses one it cannot hold.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("problem");
    const QString fine;
    QTest::newRow("short") << "Jazz" << QByteArray("Jazz", 4).leftJustified(16, '\0') << "Jazz"
                           << fine;
    QTest::newRow("empty") << "" << QByteArray(16, '\0') << "" << fine;
    // Exactly 16 characters fill the field with no terminating zero, and kitName still returns all
    // 16, so reading ends at the field's end as well as at a zero.
    QTest::newRow("16 characters, no terminator")
            << "ABCDEFGHIJKLMNOP" << QByteArray("ABCDEFGHIJKLMNOP") << "ABCDEFGHIJKLMNOP" << fine;
    // Longer names are cut to their first 16 characters and stored, yet kitNameProblem still
    // reports them, so the check has to run on the typed text and not on the stored bytes.
    QTest::newRow("20 characters cut to 16")
            << "ABCDEFGHIJKLMNOPQRST" << QByteArray("ABCDEFGHIJKLMNOP") << "ABCDEFGHIJKLMNOP"
            << "A kit name holds at most 16 characters.";
    QTest::newRow("Latin-1 kept") << QString::fromUtf8("Café ÿ")
                                  << QByteArray("Caf\xe9 \xff").leftJustified(16, '\0')
                                  << QString::fromUtf8("Café ÿ") << fine;
    QTest::newRow("outside Latin-1 becomes ?")
            << QString::fromUtf8("鼓 Kit") << QByteArray("? Kit").leftJustified(16, '\0') << "? Kit"
            << QString::fromUtf8("A kit name cannot hold \"鼓\": the module stores only Latin-1 "
                                 "characters.");
    QTest::newRow("star") << QString::fromUtf8("Rock ★")
                          << QByteArray("Rock ?").leftJustified(16, '\0') << "Rock ?"
                          << QString::fromUtf8("A kit name cannot hold \"★\": the module stores "
                                               "only Latin-1 characters.");
    // A character beyond the basic plane takes two UTF-16 units and becomes two question marks,
    // while the problem message quotes it whole.
    QTest::newRow("outside the basic plane")
            << QString::fromUtf8("🥁") << QByteArray("??").leftJustified(16, '\0') << "??"
            << QString::fromUtf8("A kit name cannot hold \"🥁\": the module stores only "
                                 "Latin-1 characters.");
    // Control characters are stored unchanged, tab and U+0085 alike, but the problem message names
    // them by code point instead of printing them.
    QTest::newRow("control character")
            << "Tab\there" << QByteArray("Tab\there").leftJustified(16, '\0') << "Tab\there"
            << "A kit name cannot hold \"U+0009\": the module stores only Latin-1 characters.";
    QTest::newRow("C1 control character")
            << QString(QChar(0x85)) << QByteArray("\x85").leftJustified(16, '\0')
            << QString(QChar(0x85))
            << "A kit name cannot hold \"U+0085\": the module stores only Latin-1 characters.";
}

void TestKitRecord::names()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    KitRecord kit;
    setKitName(kit, typed);
    QCOMPARE(encodeKitRecord(kit).mid(220), stored);
    QCOMPARE(kitName(kit), shown);
    QTEST(kitNameProblem(typed), "problem");
}

QTEST_APPLESS_MAIN(TestKitRecord)
#include "tst_kitrecord.moc"
