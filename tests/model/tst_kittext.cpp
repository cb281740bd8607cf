/*
 * Checks the text built from kit records: the first byte that differs between a sent and a
 * read-back kit, the printed table, JSON, per-setting change lines and the log line for pad
 * messages. sampleKit gives every pad the same TOM settings and changes only KICK and EXT2-Rim, so
 * each check can single out those rows. Shown values are derived from stored bytes: kit numbers
 * count from one, pitch and pan are shown as the byte minus 64, and group and voice numbers become
 * names where a name exists, else "#n".
 */
#include "model/kitdiff.h"
#include "model/kittext.h"
#include "model/sysex.h"

#include <QJsonArray>

#include <QtTest>

namespace {

KitRecord sampleKit()
{
    KitRecord kit;
    kit.magic = KitRecord::Magic;
    kit.kitNumber = 6;
    kit.fxType = 5;
    kit.fxTime = 12;
    kit.fxLevel = 9;
    for (PadRecord &pad : kit.pads)
        pad = { 0, 2, 64, 0, 100, 64, 0 };
    kit.pads[16] = { 1, 0, 40, 0, 127, 0, 20 }; // KICK
    // Pitch 88 shows as 88 - 64 = 24 and pan 127 as 63.
    kit.pads[25] = { 7, 12, 88, 0, 5, 127, 127 }; // EXT2-Rim, group out of range
    // The %1 checks that every text shows the name as typed, never treating it as a placeholder.
    setKitName(kit, QStringLiteral("50%1 Club"));
    return kit;
}

} // namespace

Q_DECLARE_METATYPE(std::function<void(KitRecord &)>)

class TestKitText : public QObject
{
    Q_OBJECT

private slots:
    void difference_data();
    void difference();
    void tableShowsEveryPad();
    void tableWithoutVoiceNamesShowsNumbers();
    void outsideTextCannotDriveTheTerminal();
    void settingsThatDiffer_data();
    void settingsThatDiffer();
    void jsonHoldsWhatTheTableShows();
    void padSettingsLogAsOneLine_data();
    void padSettingsLogAsOneLine();
};

void TestKitText::difference_data()
{
    QTest::addColumn<QList<int>>("changed"); // offsets changed in the read-back copy
    QTest::addColumn<int>("length"); // of the read-back copy
    QTest::addColumn<QString>("expected");

    QTest::newRow("same") << QList<int>{} << 236 << QString();
    QTest::newRow("magic") << QList<int>{ 3 } << 236 << "kit header";
    QTest::newRow("kit number") << QList<int>{ 4 } << 236 << "kit number";
    QTest::newRow("effect type") << QList<int>{ 9 } << 236 << "effect type";
    QTest::newRow("effect time") << QList<int>{ 10 } << 236 << "effect time";
    QTest::newRow("effect level") << QList<int>{ 11 } << 236 << "effect level";
    QTest::newRow("first pad voice") << QList<int>{ 13 } << 236 << "pad TOM1 voice";
    // Offset 12 + 16 * 8 + 5 is byte 5 of pad 16, its volume; within a pad, bytes 0 and 1 hold the
    // voice, 2 the group, 4 the reserved byte and 7 the effect send.
    QTest::newRow("kick volume") << QList<int>{ 12 + 16 * 8 + 5 } << 236 << "pad KICK volume";
    QTest::newRow("last pad send") << QList<int>{ 219 } << 236 << "pad EXT2-Rim effect send";
    QTest::newRow("reserved") << QList<int>{ 12 + 4 } << 236 << "pad TOM1 reserved byte";
    QTest::newRow("name") << QList<int>{ 235 } << 236 << "kit name";
    // Offsets 235 and 22 both differ, and the lower one, byte 2 of pad 1, is reported although it
    // is listed second, so the comparison goes by offset.
    QTest::newRow("first wins") << QList<int>{ 235, 12 + 8 + 2 } << 236 << "pad TOM1-Rim group";
    // leftJustified with truncation cuts the copy to 200 bytes or pads it with zeros to 240; in
    // both rows only the length is reported.
    QTest::newRow("short") << QList<int>{} << 200 << "length: 200 bytes instead of 236";
    QTest::newRow("long") << QList<int>{} << 240 << "length: 240 bytes instead of 236";
}

void TestKitText::difference()
{
    QFETCH(QList<int>, changed);
    QFETCH(int, length);
    QFETCH(QString, expected);
    const QByteArray sent = encodeKitRecord(sampleKit());
    QByteArray readBack = sent.leftJustified(length, '\0', true);
    for (int offset : changed)
        readBack[offset] = char(readBack[offset] ^ 0x40);
    QCOMPARE(kitDifference(sent, readBack), expected);
}

void TestKitText::tableShowsEveryPad()
{
    VoiceLists voices;
    voices[0] = QStringList{ "Kick A", "Kick Very Long Name 22in" };
    voices[2] = QStringList{ "Tom A" };
    // Only groups 0 (KICK) and 2 (TOM) get voice names here; every other group falls back to
    // numbers.
    const QStringList lines = kitTable(sampleKit(), &voices).split('\n');

    // lines[0] is the title, lines[1] the effect, lines[3] the column header and lines[4] to
    // lines[29] the 26 pads in record order; lines[2] is not checked.
    QCOMPARE(lines[0], QStringLiteral("Kit 7 \"50%1 Club\""));
    QCOMPARE(lines[1], QStringLiteral("Effect type Hall(Standard), time 12, level 9"));
    KitRecord unnamed = sampleKit();
    unnamed.fxType = 24; // past the list
    QCOMPARE(kitTable(unnamed, &voices).split('\n')[1],
            QStringLiteral("Effect type #24, time 12, level 9"));
    // The JSON gives null, not an invented name, for the same unnamed type.
    QCOMPARE(kitJson(unnamed, &voices)["effect"].toObject()["typeName"], QJsonValue());
    QCOMPARE(lines[3],
            QStringLiteral("PAD             GROUP  VOICE                     PITCH  VOLUME   PAN  "
                           "FX SEND"));
    QCOMPARE(lines[4],
            QStringLiteral("TOM1            TOM    Tom A                         0     100     0  "
                           "      0"));
    // KICK stores pitch 40 and pan 0, shown as 40 - 64 = -24 and 0 - 64 = -64; voice 1 picks the
    // second KICK name, which still fits its column.
    QCOMPARE(lines[4 + 16],
            QStringLiteral("KICK            KICK   Kick Very Long Name 22in    -24     127   -64  "
                           "     20"));
    // A group the module should not hold keeps its number, and so does its voice.
    QCOMPARE(lines[4 + 25],
            QStringLiteral("EXT2-Rim        #12    #7                           24       5    63  "
                           "    127"));
    QCOMPARE(lines.size(), 4 + 26 + 1); // and a final newline
}

void TestKitText::tableWithoutVoiceNamesShowsNumbers()
{
    const QStringList lines = kitTable(sampleKit(), nullptr).split('\n');
    QVERIFY(lines[4 + 16].startsWith(QStringLiteral("KICK            KICK   #1     ")));
    VoiceLists tooFew;
    tooFew[0] = QStringList{ "Kick A" };
    // A list that ends before the voice number falls back to #1 as well.
    QVERIFY(kitTable(sampleKit(), &tooFew).split('\n')[4 + 16].contains(QStringLiteral(" #1 ")));
}

void TestKitText::outsideTextCannotDriveTheTerminal()
{
    // Names come from kit files and sound-name files anyone can hand over; printed raw, an
    // escape sequence would drive the terminal and a line break would forge a table row.
    KitRecord kit = sampleKit();
    setKitName(kit, QString::fromLatin1("\x1b]0;pwned\x07\n"));
    VoiceLists voices;
    voices[0] = QStringList{ "Kick A", QString::fromUtf8("Deep\x1b[2J\u202ekciK") };
    const QStringList lines = kitTable(kit, &voices).split('\n');
    // ESC, BEL and the newline each become U+FFFD, so the title stays on one line and the row
    // count below stays at 31.
    QCOMPARE(lines[0], QStringLiteral("Kit 7 \"\uFFFD]0;pwned\uFFFD\uFFFD\""));
    // The right-to-left override U+202E is replaced the same way, so the voice name cannot reorder
    // the text shown after it.
    QVERIFY(lines[4 + 16].contains(QStringLiteral("Deep\uFFFD[2J\uFFFDkciK")));
    QCOMPARE(lines.size(), 4 + 26 + 1);

    // printableLine also replaces tab, the line separator U+2028 and the zero-width space U+200B,
    // while Latin-1 letters such as é pass through.
    QCOMPARE(printableLine(QStringLiteral("Rock\tHall\u2028\u200b")),
            QStringLiteral("Rock\uFFFDHall\uFFFD\uFFFD"));
    QCOMPARE(printableLine(QStringLiteral("Jazz Brushes \u00e9")),
            QStringLiteral("Jazz Brushes \u00e9"));
}

using Change = std::function<void(KitRecord &)>;

void TestKitText::settingsThatDiffer_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("lines");

    // Each row applies a change to a copy of sampleKit and lists the expected lines in order.
    QTest::newRow("same") << Change([](KitRecord &) {}) << QStringList();
    QTest::newRow("slot and reserved byte are not settings") << Change([](KitRecord &kit) {
        kit.kitNumber = 2;
        kit.pads[3].reserved = 9;
    }) << QStringList();
    QTest::newRow("volume") << Change([](KitRecord &kit) { kit.pads[6].volume = 81; })
                            << QStringList{ "SNARE-Head VOLUME: 100 -> 81" };
    QTest::newRow("pitch and pan as shown") << Change([](KitRecord &kit) {
        kit.pads[16].pitch = 70;
        kit.pads[16].pan = 127;
    }) << QStringList{ "KICK PITCH: -24 -> 6", "KICK PAN: -64 -> 63" };
    QTest::newRow("group changes the voice too")
            << Change([](KitRecord &kit) { kit.pads[0].group = 0; })
            << QStringList{ "TOM1 GROUP: TOM -> KICK", "TOM1 VOICE: Tom A -> Kick A" };
    // KICK has no name for voice 40, so it shows as #40.
    QTest::newRow("voice past the names")
            << Change([](KitRecord &kit) { kit.pads[16].voice = 40; })
            << QStringList{ "KICK VOICE: Kick Very Long Name 22in -> #40" };
    // Changes made pad first still come out as name, effect type, level, time and then pads; level
    // comes before time although time is stored first.
    QTest::newRow("name and effects first")
            << Change([](KitRecord &kit) {
                   kit.pads[25].fxSend = 0;
                   setKitName(kit, QStringLiteral("Jazz"));
                   kit.fxType = 6;
                   kit.fxLevel = 15;
                   kit.fxTime = 0;
               })
            << QStringList{ "Kit name: \"50%1 Club\" -> \"Jazz\"",
                   "Effect type: Hall(Standard) -> Hall(Dark)", "Effect level: 9 -> 15",
                   "Effect time: 12 -> 0", "EXT2-Rim FX SEND: 127 -> 0" };
}

void TestKitText::settingsThatDiffer()
{
    QFETCH(Change, change);
    QFETCH(QStringList, lines);
    VoiceLists voices;
    voices[0] = QStringList{ "Kick A", "Kick Very Long Name 22in" };
    voices[2] = QStringList{ "Tom A" };
    KitRecord after = sampleKit();
    change(after);
    QStringList found;
    // kitDifferences compares the before and after records using the voice lists for names; each
    // entry renders itself with line().
    for (const KitDifference &difference : kitDifferences(sampleKit(), after, &voices))
        found << difference.line();
    QCOMPARE(found, lines);
}

void TestKitText::jsonHoldsWhatTheTableShows()
{
    VoiceLists voices;
    voices[0] = QStringList{ "Kick A", "Kick B" };
    const QJsonObject kit = kitJson(sampleKit(), &voices);
    QCOMPARE(kit["kit"].toInt(), 7);
    QCOMPARE(kit["name"].toString(), QStringLiteral("50%1 Club"));
    QCOMPARE(kit["effect"].toObject(),
            (QJsonObject{ { "type", 5 }, { "typeName", "Hall(Standard)" }, { "time", 12 },
                    { "level", 9 } }));
    const QJsonArray pads = kit["pads"].toArray();
    QCOMPARE(pads.size(), 26);
    QCOMPARE(pads[16].toObject(),
            (QJsonObject{ { "pad", "KICK" }, { "note", 36 }, { "group", "KICK" },
                    { "groupNumber", 0 }, { "voice", "Kick B" }, { "voiceNumber", 1 },
                    { "pitch", -24 }, { "volume", 127 }, { "pan", -64 }, { "fxSend", 20 } }));
    // Unnamed voices and groups the module should not hold are null, their numbers kept.
    QCOMPARE(pads[0].toObject()["voice"], QJsonValue());
    // pads[0] has a null voice because these lists name only KICK voices; group 12 likewise gives
    // a null group, and groupNumber keeps the 12.
    QCOMPARE(pads[25].toObject()["group"], QJsonValue());
    QCOMPARE(pads[25].toObject()["groupNumber"].toInt(), 12);
}

void TestKitText::padSettingsLogAsOneLine_data()
{
    QTest::addColumn<int>("param");
    QTest::addColumn<int>("note");
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<QByteArray>>("messages");
    QTest::addColumn<QString>("line");
    // Each pad setting travels as three control-change messages on status B9 (channel 10):
    // controller 63 carries 0x16 plus the parameter, 62 carries the pad's note and 06 carries the
    // value, the NRPN select-then-data-entry order.
    QTest::newRow("voice bank of the tom")
            << 0 << 0x30 << 5
            << QList<QByteArray>{ QByteArray::fromHex("b96316"), QByteArray::fromHex("b96230"),
                   QByteArray::fromHex("b90605") }
            << "b9 63 16 b9 62 30 b9 6 5 ";
    QTest::newRow("pitch centred")
            << 2 << 0x30 << 0x40
            << QList<QByteArray>{ QByteArray::fromHex("b96318"), QByteArray::fromHex("b96230"),
                   QByteArray::fromHex("b90640") }
            << "b9 63 18 b9 62 30 b9 6 40 ";
    QTest::newRow("effect send of the kick")
            << 6 << 0x24 << 0x7F
            << QList<QByteArray>{ QByteArray::fromHex("b9631c"), QByteArray::fromHex("b96224"),
                   QByteArray::fromHex("b9067f") }
            << "b9 63 1c b9 62 24 b9 6 7f ";
}

void TestKitText::padSettingsLogAsOneLine()
{
    QFETCH(int, param);
    QFETCH(int, note);
    QFETCH(int, value);
    QFETCH(QList<QByteArray>, messages);
    const std::array<QByteArray, 3> built =
            sysex::padParameter(quint8(param), quint8(note), quint8(value));
    // The fixed array of three messages becomes a list so it can be compared with the row's
    // messages.
    QCOMPARE((QList<QByteArray>{ built.begin(), built.end() }), messages);
    QTEST(messageLogLine(messages), "line");
}

QTEST_APPLESS_MAIN(TestKitText)
#include "tst_kittext.moc"
