/*
 * Checks the two functions that move a kit's pads between a KitRecord and a 26-row, 6-column
 * table, using a small voice catalog with a kick list and a snare list. showPadsInTable writes
 * each pad into its row and also corrects out-of-range group and voice values in the record it is
 * given. buildPadsFromTable reads the cells back into a record, and the tests compare that
 * record's encoded pad bytes. The last test runs show then build to show that every pad's stored
 * fields come back unchanged.
 */
#include "window/kittable.h"

#include <QTableWidget>
#include <QtTest>

// The cell rules of showing and rebuilding a kit, on a bare table.
class TestKitTable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void showsShiftedNumbers_data();
    void showsShiftedNumbers();
    void showCorrectsGroupAndVoice_data();
    void showCorrectsGroupAndVoice();
    void emptyVoiceListShowsEmptyText();
    void buildReadsCells_data();
    void buildReadsCells();
    void showThenBuildReproducesTheRecord();

private:
    QString cell(int row, int column) const { return table.item(row, column)->text(); }
    void setCell(int row, int column, const QString &text)
    {
        table.item(row, column)->setText(text);
    }

    // Twenty-six rows, one per pad, and six columns that match the six cell strings in the build
    // rows.
    QTableWidget table{ 26, 6 };
    VoiceCatalog catalog;
};

void TestKitTable::init()
{
    VoiceLists voices;
    // The kick list names "Oak Kick" twice, so a name lookup has to choose between two indexes.
    voices[0] = QStringList{ "Oak Kick", "Punch Kick", "Oak Kick" };
    voices[1] = QStringList{ "Maple Snare", "Brass Snare" };
    catalog = VoiceCatalog::fromVoices(voices);
    // Every cell gets a fresh item, because cell() and setCell() dereference the item without
    // checking it.
    table.clearContents();
    for (int row = 0; row < 26; ++row)
        for (int column = 0; column < 6; ++column)
            table.setItem(row, column, new QTableWidgetItem);
}

void TestKitTable::showsShiftedNumbers_data()
{
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("pan");
    QTest::addColumn<QString>("shownPitch");
    QTest::addColumn<QString>("shownPan");
    // Pitch and pan are shown as the stored value minus 64: pitch 40 shows -24, pan 127 shows 63,
    // and 64 shows 0 for both.
    QTest::newRow("lowest") << 40 << 0 << "-24"
                            << "-64";
    QTest::newRow("centre") << 64 << 64 << "0"
                            << "0";
    QTest::newRow("highest") << 88 << 127 << "24"
                             << "63";
}

void TestKitTable::showsShiftedNumbers()
{
    QFETCH(int, pitch);
    QFETCH(int, pan);
    KitRecord kit;
    // Pad 3 gets volume 100 and send 7, which are shown unshifted beside the shifted pitch and
    // pan.
    kit.pads[3] = { 0, 1, quint8(pitch), 0, 100, quint8(pan), 7 };
    showPadsInTable(kit, table, catalog);
    QTEST(cell(3, PitchColumn), "shownPitch");
    QTEST(cell(3, PanColumn), "shownPan");
    QCOMPARE(cell(3, VolumeColumn), QStringLiteral("100"));
    QCOMPARE(cell(3, FxSendColumn), QStringLiteral("7"));
}

void TestKitTable::showCorrectsGroupAndVoice_data()
{
    QTest::addColumn<bool>("namesLoaded");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("voice");
    QTest::addColumn<int>("correctedGroup");
    QTest::addColumn<int>("correctedVoice");
    QTest::addColumn<QString>("groupText");
    QTest::addColumn<QString>("voiceText");
    QTest::newRow("in range") << true << 1 << 1 << 1 << 1 << "SNARE"
                              << "Brass Snare";
    // A group past the catalog's lists falls back to KICK, or group 0: both 9 and 200 give KICK.
    QTest::newRow("group 9 is KICK") << true << 9 << 1 << 0 << 1 << "KICK"
                                     << "Punch Kick";
    QTest::newRow("group 200 is KICK") << true << 200 << 0 << 0 << 0 << "KICK"
                                       << "Oak Kick";
    // Voice 2 is past the two-name snare list, so it is reset to 0, Maple Snare.
    QTest::newRow("voice past the list") << true << 1 << 2 << 1 << 0 << "SNARE"
                                         << "Maple Snare";
    QTest::newRow("voice 65535") << true << 0 << 65535 << 0 << 0 << "KICK"
                                 << "Oak Kick";
    // With sound names not loaded, the voice is reset to 0 even though voice 1 exists in the list.
    QTest::newRow("names not loaded") << false << 1 << 1 << 1 << 0 << "SNARE"
                                      << "Maple Snare";
}

void TestKitTable::showCorrectsGroupAndVoice()
{
    QFETCH(bool, namesLoaded);
    QFETCH(int, group);
    QFETCH(int, voice);
    catalog.soundNamesLoaded = namesLoaded;
    KitRecord kit;
    kit.pads[16].group = quint8(group);
    kit.pads[16].voice = quint16(voice);
    // showPadsInTable takes the record by reference and writes the corrected group and voice back
    // into it, which the next two checks read.
    showPadsInTable(kit, table, catalog);
    QTEST(int(kit.pads[16].group), "correctedGroup");
    QTEST(int(kit.pads[16].voice), "correctedVoice");
    QTEST(cell(16, GroupColumn), "groupText");
    QTEST(cell(16, VoiceColumn), "voiceText");
}

void TestKitTable::emptyVoiceListShowsEmptyText()
{
    KitRecord kit;
    // Group 8 has no voice list in this catalog: the group shows "---" and the voice shows empty
    // text.
    kit.pads[0].group = 8;
    kit.pads[0].voice = 3;
    // The stale text proves that showing overwrites the voice cell rather than leaving it when
    // there is no name.
    setCell(0, VoiceColumn, "stale");
    showPadsInTable(kit, table, catalog);
    QCOMPARE(cell(0, GroupColumn), QStringLiteral("---"));
    QCOMPARE(cell(0, VoiceColumn), QString());
    QCOMPARE(int(kit.pads[0].voice), 0);
}

void TestKitTable::buildReadsCells_data()
{
    QTest::addColumn<QStringList>("cells");
    // The rows name the cases; each expected value is the pad's eight encoded bytes, compared as a
    // whole.
    QTest::addColumn<QByteArray>("pad"); // the 8 stored bytes
    QTest::newRow("empty cells") << QStringList{ "", "", "", "", "", "" }
                                 << QByteArray::fromHex("0000ff4000004000");
    QTest::newRow("ordinary") << QStringList{ "SNARE", "Brass Snare", "-24", "100", "63", "127" }
                              << QByteArray::fromHex("0100012800647f7f");
    QTest::newRow("duplicate name takes the first") << QStringList{ "KICK", "Oak Kick", "0", "0",
        "0", "0" } << QByteArray::fromHex("0000004000004000");
    QTest::newRow("unknown voice") << QStringList{ "KICK", "Nope", "0", "0", "0", "0" }
                                   << QByteArray::fromHex("ffff004000004000");
    QTest::newRow("unknown group with a voice") << QStringList{ "kick", "Oak Kick", "0", "0", "0",
        "0" } << QByteArray::fromHex("ffffff4000004000");
    QTest::newRow("not numbers count as 0") << QStringList{ "TOM", "", "x", "1.5", "", "abc" }
                                            << QByteArray::fromHex("0000024000004000");
    QTest::newRow("low 8 bits") << QStringList{ "TOM", "", "-100", "300", "200", "-1" }
                                << QByteArray::fromHex("000002dc002c08ff");
}

void TestKitTable::buildReadsCells()
{
    QFETCH(QStringList, cells);
    QFETCH(QByteArray, pad);
    for (int column = 0; column < 6; ++column)
        setCell(5, column, cells[column]);
    KitRecord kit;
    // A nonzero reserved value is set so the expected bytes also check what building does with a
    // field that has no cell.
    kit.pads[5].reserved = 9;
    buildPadsFromTable(kit, table, catalog);
    // Pad n's bytes start at offset 12 + 8n in the encoded record: for pad 5, bytes 52 to 59.
    QCOMPARE(encodeKitRecord(kit).mid(12 + 8 * 5, 8), pad);
}

void TestKitTable::showThenBuildReproducesTheRecord()
{
    KitRecord kit;
    for (int row = 0; row < 26; ++row)
        kit.pads[row] = { quint16(row % 2), quint8(row % 2), quint8(40 + row), 5, quint8(row * 4),
            quint8(127 - row), quint8(row) };
    // Showing may correct the record it is given, so it works on a copy and the original stays the
    // reference.
    KitRecord shown = kit;
    showPadsInTable(shown, table, catalog);
    KitRecord built;
    buildPadsFromTable(built, table, catalog);
    for (int row = 0; row < 26; ++row) {
        kit.pads[row].reserved = 0; // never kept
        QCOMPARE(encodeKitRecord(built).mid(12 + 8 * row, 8),
                encodeKitRecord(kit).mid(12 + 8 * row, 8));
    }
}

QTEST_MAIN(TestKitTable)
#include "tst_kittable.moc"
