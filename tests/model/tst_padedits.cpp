/*
 * Exercises pad edits on plain records and lists. One kit is copied out to a binary form and to
 * tab-separated text and read back. Pasted pads are mapped onto rows, one column of a pad is
 * shifted or set with clamping, and a whole kit is turned into the controller messages that cell
 * edits send. The fixtures build a kit whose 26 pads all differ and a catalog that names voices
 * for groups 0 to 2, so the text can use voice names and the checks can trace each row.
 */
#include "model/padedits.h"
#include "model/sysex.h"
#include "model/voicecodes.h"

#include <QtTest>

// Work on many pads at once, without widgets: the clipboard's two forms, where pasted pads go,
// and moving a column within its limits.
class TestPadEdits : public QObject
{
    Q_OBJECT

private slots:
    void roundTrips();
    void textFromASpreadsheet_data();
    void textFromASpreadsheet();
    void placing_data();
    void placing();
    void shifting_data();
    void shifting();
    void kitAsLiveEditsSendsWhatCellEditsSend();
};

using Placed = QList<std::pair<int, PadRecord>>;
Q_DECLARE_METATYPE(Placed)

namespace {

// Takes pitch and pan as shown, centred on 0, and stores each plus 64, so a pitch of -3 is stored
// as 61.
PadRecord pad(quint8 group, quint16 voice, int pitch, quint8 volume, int pan, quint8 fxSend)
{
    PadRecord made;
    made.group = group;
    made.voice = voice;
    made.pitch = quint8(pitch + 64);
    made.volume = volume;
    made.pan = quint8(pan + 64);
    made.fxSend = fxSend;
    return made;
}

VoiceCatalog catalog()
{
    VoiceLists voices;
    voices[0] = QStringList{ "Kick Deep", "Kick Tight" };
    voices[1] = QStringList{ "Snare Dry", "Snare Fat", "Snare Rim" };
    voices[2] = QStringList{ "Tom Hi", "Tom Lo" };
    return VoiceCatalog::fromVoices(voices);
}

KitRecord kit()
{
    KitRecord made;
    made.magic = KitRecord::Magic;
    // Row r gets group r % 3, voice r % 2, pitch r - 13, volume 4r, pan -r and send 100 + r, so
    // row 6 is KICK, Kick Deep, -7, 24, -6, 106.
    for (int row = 0; row < padRowCount; ++row)
        made.pads[size_t(row)] = pad(quint8(row % 3), quint16(row % 2), row - 13, quint8(row * 4),
                -row, quint8(100 + row));
    // A reserved value on one pad, used to tell which form keeps every byte.
    made.pads[6].reserved = 0x5A;
    return made;
}

} // namespace

void TestPadEdits::roundTrips()
{
    const KitRecord source = kit();
    const QList<int> rows{ 6, 0, 25 };
    const QList<PadRecord> expected{ source.pads[6], source.pads[0], source.pads[25] };

    // Our own form is exact, the reserved byte included.
    const QByteArray data = padsAsData(source, rows);
    // The eight-byte header is a six-letter tag, a 1, and the pad count 3.
    QCOMPARE(data.left(8), QByteArray("PCPADS\x01\x03", 8));
    QCOMPARE(padsFromData(data), std::optional<QList<PadRecord>>(expected));
    // Data one byte short is refused, and so are a 2 in place of the 1 (even with a count of one
    // and eight bytes after it) and plain text.
    QVERIFY(!padsFromData(data.chopped(1)));
    QVERIFY(!padsFromData("PCPADS\x02\x01" + data.mid(8, 8)));
    QVERIFY(!padsFromData("some text"));

    // The text reads as the table shows the pads, and back.
    const QString text = padsAsText(source, rows, catalog());
    // The text starts with a header row, followed by one tab-separated row per pad in the order
    // asked for, so row 6 comes first.
    QCOMPARE(text.section('\n', 0, 1),
            QStringLiteral("PAD\tGROUP\tVOICE\tPITCH\tVOLUME\tPAN\tFX SEND\n"
                           "SNARE-Head\tKICK\tKick Deep\t-7\t24\t-6\t106"));
    QString problem;
    const std::optional<QList<PadRecord>> back = padsFromText(text, catalog(), &problem);
    QVERIFY2(back, qPrintable(problem));
    QCOMPARE(back->size(), 3);
    // The text has no column for the reserved byte, so each read-back pad goes through
    // withSettingsOf with its original before the comparison.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(withSettingsOf(expected[i], back->at(i)), expected[i]);
}

void TestPadEdits::textFromASpreadsheet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem"); // empty: it pastes
    // The pad name column may be left out, rows may end in CRLF, names match in any case, and #1
    // gives a voice by number; the last row is checked below.
    QTest::newRow("without header or pad names, CRLF, any case")
            << "snare\tsnare fat\t3\t90\t-10\t0\r\nKICK\t#1\t0\t127\t63\t127\r\n"
            << "";
    // Rows count from 1, and the first bad value stops the paste, naming its row, column and
    // allowed range.
    QTest::newRow("volume too high")
            << "SNARE\tSnare Dry\t0\t90\t0\t0\nSNARE\tSnare Dry\t0\t140\t0\t0\n"
            << "Row 2, VOLUME: \"140\" is not a number from 0 to 127.";
    QTest::newRow("pitch past its range") << "TOM\tTom Hi\t25\t90\t0\t0\n"
                                          << "Row 1, PITCH: \"25\" is not a number from -24 to 24.";
    QTest::newRow("no number") << "TOM\tTom Hi\t0\tloud\t0\t0\n"
                               << "Row 1, VOLUME: \"loud\" is not a number from 0 to 127.";
    QTest::newRow("voice of another group") << "KICK\tSnare Dry\t0\t90\t0\t0\n"
                                            << "Row 1, VOICE: \"Snare Dry\" is no voice of KICK.";
    QTest::newRow("unknown group") << "COWBELL\tMore\t0\t90\t0\t0\n"
                                   << "Row 1, GROUP: \"COWBELL\" is no group.";
    QTest::newRow("a column short") << "KICK\tKick Deep\t0\t90\t0\n"
                                    << "Row 1 has 5 values; a pad has 6 (GROUP to FX SEND).";
    QTest::newRow("nothing") << "\n\n"
                             << "The clipboard holds no pads.";
}

void TestPadEdits::textFromASpreadsheet()
{
    QFETCH(QString, text);
    QFETCH(QString, problem);
    QString said;
    const std::optional<QList<PadRecord>> pads = padsFromText(text, catalog(), &said);
    QCOMPARE(said, problem);
    QCOMPARE(bool(pads), problem.isEmpty());
    // Only the pasting case reaches this: the last pad is KICK, voice 1, pitch 0, volume 127, pan
    // 63 (stored 127), send 127.
    if (pads)
        QCOMPARE(pads->last(), pad(0, 1, 0, 127, 63, 127));
}

void TestPadEdits::placing_data()
{
    QTest::addColumn<int>("copied");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<Placed>("placed"); // empty: refused
    const PadRecord a = pad(1, 0, 0, 10, 0, 0);
    const PadRecord b = pad(1, 1, 0, 20, 0, 0);
    // One pad fills every chosen row; several pads need just as many rows, and the rows are sorted
    // before pairing, so rows 9 and 4 give a to row 4 and b to row 9.
    QTest::newRow("one onto many")
            << 1 << QList<int>{ 5, 2, 3 } << Placed{ { 2, a }, { 3, a }, { 5, a } };
    QTest::newRow("n onto n, in row order")
            << 2 << QList<int>{ 9, 4 } << Placed{ { 4, a }, { 9, b } };
    QTest::newRow("two onto three") << 2 << QList<int>{ 1, 2, 3 } << Placed();
    QTest::newRow("onto nothing") << 1 << QList<int>() << Placed();
}

void TestPadEdits::placing()
{
    QFETCH(int, copied);
    QFETCH(QList<int>, rows);
    QFETCH(Placed, placed);
    const QList<PadRecord> pads =
            QList<PadRecord>{ pad(1, 0, 0, 10, 0, 0), pad(1, 1, 0, 20, 0, 0) }.mid(0, copied);
    QString problem;
    const auto result = placePads(pads, rows, &problem);
    // A refused placement gives no result and a non-empty problem; an accepted one leaves the
    // problem empty.
    QCOMPARE(result.value_or(Placed()), placed);
    QCOMPARE(problem.isEmpty(), !placed.isEmpty());
}

void TestPadEdits::shifting_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("amount");
    QTest::addColumn<bool>("moveBy");
    QTest::addColumn<int>("stored"); // the byte after
    // The pad starts at volume 90, pitch 2, pan 10 and send 40; moveBy adds the amount, otherwise
    // the amount is set, and the result is clamped to the column's range, so 90 + 50 stops at 127
    // and pan -80 stops at -64, stored as 0.
    QTest::newRow("volume +5") << int(VolumeColumn) << 5 << true << 95;
    QTest::newRow("volume clamped at 127") << int(VolumeColumn) << 50 << true << 127;
    QTest::newRow("pan set to -64") << int(PanColumn) << -80 << false << 0;
    QTest::newRow("pitch -3") << int(PitchColumn) << -3 << true << 64 + 2 - 3;
    QTest::newRow("fx send set") << int(FxSendColumn) << 7 << false << 7;
}

void TestPadEdits::shifting()
{
    QFETCH(int, column);
    QFETCH(int, amount);
    QFETCH(bool, moveBy);
    QFETCH(int, stored);
    PadRecord shifted = shiftedPad(pad(2, 1, 2, 90, 10, 40), column, amount, moveBy);
    // padNumber reads the column's stored byte, so pitch and pan are compared with their 64
    // offset: pitch 2 - 3 = -1 is stored as 63.
    QCOMPARE(int(padNumber(shifted, column)), stored);
}

void TestPadEdits::kitAsLiveEditsSendsWhatCellEditsSend()
{
    KitRecord source = kit();
    source.fxType = 3;
    source.fxLevel = 12;
    source.fxTime = 20;
    source.pads[16] = pad(0, 2, 5, 110, -20, 30); // the kick, note 36
    // One group of messages per pad, then a final group for the effects.
    const QList<QList<QByteArray>> groups = kitAsLiveEdits(source);
    QCOMPARE(groups.size(), padRowCount + 1);
    // The voice goes out as a single code made from group and voice, sent in two parts: its low
    // four bits under parameter 0x16 and the code shifted right by four under 0x17.
    const quint16 code = *voiceCode(0, 2);
    // After the voice come pitch 5 + 64 = 0x45, volume 110 = 0x6e, pan -20 + 64 = 0x2c and send 30
    // = 0x1e, each aimed at note 0x24 (36); the group has no message of its own beyond the voice
    // code.
    QCOMPARE(groups[16],
            (QList<QByteArray>{ QByteArray::fromHex("b96316"), QByteArray::fromHex("b96224"),
                    QByteArray(QByteArray::fromHex("b906") + char(code & 0x0F)),
                    QByteArray::fromHex("b96317"), QByteArray::fromHex("b96224"),
                    QByteArray(QByteArray::fromHex("b906") + char((code >> 4) & 0xFF)),
                    QByteArray::fromHex("b96318"), QByteArray::fromHex("b96224"),
                    QByteArray::fromHex("b90645"), QByteArray::fromHex("b9631a"),
                    QByteArray::fromHex("b96224"), QByteArray::fromHex("b9066e"),
                    QByteArray::fromHex("b9631c"), QByteArray::fromHex("b96224"),
                    QByteArray::fromHex("b9062c"), QByteArray::fromHex("b9631d"),
                    QByteArray::fromHex("b96224"), QByteArray::fromHex("b9061e") }));
    QCOMPARE(groups.last(),
            (QList<QByteArray>{
                    sysex::effectType(3), sysex::effectLevel(12), sysex::effectTime(20) }));
    // A type the module does not know is not sent.
    source.fxType = 40;
    QCOMPARE(kitAsLiveEdits(source).last().size(), 2);
}

QTEST_APPLESS_MAIN(TestPadEdits)
#include "tst_padedits.moc"
