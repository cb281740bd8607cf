/*
 * Checks reading and writing of sound-name files. The binary form is a 16-byte header, then a
 * directory of nine eight-byte entries (count, offset), then 25-byte name records. read() wraps
 * raw bytes in a read-only QBuffer for readSoundNames, and sample() supplies fixed lists with
 * group 8 left empty. setEntry() rewrites one directory entry in place, so a test can forge files
 * whose directory disagrees with the records. Further cases cover the text form and its
 * line-numbered errors, the search for the file through folders in order, and the default folder
 * list.
 */
#include "model/soundnames.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

// Reading sound-name files, including ones whose directory lies.
class TestSoundNames : public QObject
{
    Q_OBJECT

private slots:
    void writtenFileReadsBack();
    void groupsInReverseOrder();
    void nameRecords_data();
    void nameRecords();
    void badHeaders_data();
    void badHeaders();
    void untrustedDirectory_data();
    void untrustedDirectory();
    void textForm();
    void fileIsLookedForInOrder_data();
    void fileIsLookedForInOrder();
    void installedProgramLooksBesideItself();

private:
    static std::optional<VoiceLists> read(QByteArray bytes)
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return readSoundNames(buffer);
    }
    static VoiceLists sample()
    {
        VoiceLists voices;
        voices[0] = QStringList{ "Oak Kick", "Punch Kick" };
        voices[1] = QStringList{ "Maple Snare" };
        voices[7] = QStringList{ "Groove A" };
        return voices; // group 8 stays empty
    }
    static void setEntry(QByteArray &file, int group, quint32 count, quint32 offset)
    {
        // Entries follow the 16-byte header at eight bytes each, so group 2's entry sits at byte
        // 32, with its count there and its offset at byte 36, both little-endian; group 8's entry
        // ends at byte 88, so the file must be at least that long.
        auto *entry = reinterpret_cast<uchar *>(file.data()) + 16 + 8 * group;
        qToLittleEndian<quint32>(count, entry);
        qToLittleEndian<quint32>(offset, entry + 4);
    }
};

void TestSoundNames::writtenFileReadsBack()
{
    const std::optional<VoiceLists> voices = read(writeSoundNames(sample()));
    QVERIFY(voices);
    QCOMPARE(*voices, sample());
    QVERIFY((*voices)[8].isEmpty());
}

void TestSoundNames::groupsInReverseOrder()
{
    // The same names with the group blocks stored from group 8 down to group 0.
    const VoiceLists voices = sample();
    // Only the header and the nine-entry directory are kept, 16 + 72 = 88 bytes, and every entry
    // is rewritten below.
    QByteArray file = writeSoundNames(VoiceLists{}).left(16 + 72);
    for (int group = 8; group >= 0; --group) {
        // Each group's offset is the file's current end. With sample(), groups 8 and 7 both point
        // at 88, Groove A fills 88 to 113, groups 6 down to 1 start at 113, and Maple Snare ends
        // at 138, where group 0's two kicks begin.
        setEntry(file, group, quint32(voices[group].size()), quint32(file.size()));
        // Every name becomes one 25-byte record padded with zero bytes.
        for (const QString &name : voices[group])
            file += name.toLatin1().leftJustified(25, '\0');
    }
    QCOMPARE(read(file), std::optional<VoiceLists>(voices));
}

void TestSoundNames::nameRecords_data()
{
    // A name ends at its first zero byte, or fills all 25 bytes when there is none; spaces are
    // kept, and bytes are read as Latin-1, so 0xE9 becomes é.
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("name");
    QTest::newRow("24 characters") << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWX").leftJustified(25, '\0')
                                   << "ABCDEFGHIJKLMNOPQRSTUVWX";
    QTest::newRow("25 characters, no zero")
            << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXY") << "ABCDEFGHIJKLMNOPQRSTUVWXY";
    QTest::newRow("kept as stored")
            << QByteArray(" Kick  \0junk", 12).leftJustified(25, '\0') << " Kick  ";
    QTest::newRow("Latin-1") << QByteArray("Caf\xe9 Snare").leftJustified(25, '\0')
                             << QString::fromUtf8("Café Snare");
}

void TestSoundNames::nameRecords()
{
    QFETCH(QByteArray, record);
    QByteArray file = writeSoundNames(VoiceLists{});
    // Group 0 is pointed at one record appended at the file's current end, while the other groups
    // stay empty.
    setEntry(file, 0, 1, quint32(file.size()));
    file += record;
    const std::optional<VoiceLists> voices = read(file);
    QVERIFY(voices);
    QTEST((*voices)[0].value(0), "name");
}

void TestSoundNames::badHeaders_data()
{
    QTest::addColumn<QByteArray>("file");
    QByteArray eightGroups = writeSoundNames(sample());
    // The byte at offset 4 set to 8 makes the header unacceptable, as do a changed first magic
    // byte and files too short to hold a header.
    eightGroups[4] = 8;
    QTest::newRow("group count 8") << eightGroups;
    QByteArray wrongMagic = writeSoundNames(sample());
    wrongMagic[0] = 'W';
    QTest::newRow("wrong magic") << wrongMagic;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("only the magic") << QByteArray("VOCE");
}

void TestSoundNames::badHeaders()
{
    QFETCH(QByteArray, file);
    QCOMPARE(read(file), std::nullopt);
}

void TestSoundNames::untrustedDirectory_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("kicks");
    // sample() is written with group 0's records at 88 and 113, group 1's at 138 and group 7's at
    // 163, ending at 188.
    const QByteArray valid = writeSoundNames(sample());
    QByteArray countTooLarge = valid;
    // With a count of 0xFFFFFFFF, reading runs through every following record and stops at the
    // file's end, giving four names.
    setEntry(countTooLarge, 0, 0xFFFFFFFF, 88);
    // The kicks run into the snare and loop records, then the file ends.
    QTest::newRow("count past the end")
            << countTooLarge << QStringList{ "Oak Kick", "Punch Kick", "Maple Snare", "Groove A" };
    QByteArray offsetPastEnd = valid;
    // An offset beyond the file gives an empty group, not a failed read.
    setEntry(offsetPastEnd, 0, 2, 0x7FFFFFF0);
    QTest::newRow("offset past the end") << offsetPastEnd << QStringList();
    // 123 bytes hold the first kick whole but only 10 of the second record's 25 bytes, so just the
    // whole record is read.
    QByteArray torn = valid.left(88 + 25 + 10);
    QTest::newRow("last record torn") << torn << QStringList{ "Oak Kick" };
    // 20 bytes hold the header and half of group 0's entry, and the group reads as empty.
    QTest::newRow("directory cut off") << valid.left(20) << QStringList();
}

void TestSoundNames::untrustedDirectory()
{
    QFETCH(QByteArray, file);
    const std::optional<VoiceLists> voices = read(file);
    // None of these directory faults fails the read, unlike the header faults above.
    QVERIFY(voices);
    QTEST((*voices)[0], "kicks");
}

void TestSoundNames::textForm()
{
    QString error;
    const std::optional<VoiceLists> parsed = parseSoundNameText(soundNameText(sample()), &error);
    QVERIFY2(parsed, qPrintable(error));
    QCOMPARE(*parsed, sample());

    const QList<QPair<QString, QString>> broken{
        { "Oak Kick\n", "line 1: a name before the first [GROUP] line" },
        { "[BASS]\n", "line 1: unknown group [BASS]" },
        { "[KICK]\n# comment\nABCDEFGHIJKLMNOPQRSTUVWXY\n", "line 3: longer than 24 characters" },
        { QString::fromUtf8("[KICK]\n鼓\n"), "line 2: not a Latin-1 name" }
    };
    for (const auto &[text, message] : broken) {
        QVERIFY(!parseSoundNameText(text, &error));
        QCOMPARE(error, message);
    }
}

void TestSoundNames::fileIsLookedForInOrder_data()
{
    QTest::addColumn<QStringList>("holding"); // folders a, b, c that have the file
    QTest::addColumn<QString>("found");
    QTest::newRow("first") << QStringList{ "a", "b", "c" } << "a";
    QTest::newRow("second") << QStringList{ "b", "c" } << "b";
    QTest::newRow("last") << QStringList{ "c" } << "c";
    QTest::newRow("none") << QStringList{} << "";
}

void TestSoundNames::fileIsLookedForInOrder()
{
    QFETCH(QStringList, holding);
    QFETCH(QString, found);
    QTemporaryDir root;
    QStringList folders;
    // Folders without the file get a directory bearing the file's name, which the search must pass
    // over, and holding folders get an unrelated directory instead.
    for (const QString name : { "a", "b", "c" }) {
        QDir(root.path()).mkdir(name);
        folders << root.filePath(name);
        // A folder of that name is no file.
        QDir(folders.last()).mkdir(holding.contains(name) ? "other" : "NV2400_SoundName.bin");
        if (holding.contains(name)) {
            QFile file(QDir(folders.last()).filePath("NV2400_SoundName.bin"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    // The expected result is the path in the first folder, in list order, that holds the file, or
    // an empty string when none does.
    QCOMPARE(findSoundNameFile("NV2400_SoundName.bin", folders),
            found.isEmpty() ? QString() : root.filePath(found + "/NV2400_SoundName.bin"));
}

void TestSoundNames::installedProgramLooksBesideItself()
{
    const QString program = QCoreApplication::applicationDirPath();
    QStringList first{ QDir::currentPath(), program,
        QDir::cleanPath(program + "/../share/padcraft") };
    first.removeDuplicates(); // the tests may run in their own folder
    const QStringList folders = soundNameFolders();
    // More folders follow the three checked at the front.
    QVERIFY(folders.size() > first.size());
    QCOMPARE(folders.mid(0, first.size()), first);
}

QTEST_GUILESS_MAIN(TestSoundNames)
#include "tst_soundnames.moc"
