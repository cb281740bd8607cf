/*
 * Tests the file-level parts of kit backup and restore. backupFileName builds a numbered,
 * cleaned-up file name for a kit. planRestore takes the chosen files and folders plus the module's
 * kit count, and returns a RestorePlan of kits to write, sorted by slot, with a problem text for
 * each path it cannot use. restoreQuestion turns a plan into the confirmation text. Fixture files
 * go into one temporary folder that lives as long as the test object, so every test function and
 * data row shares it.
 */
#include "model/allkitsfile.h"
#include "model/kitbackup.h"
#include "model/safewrite.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Encodes one kit record with a valid magic; the slot written here is what planRestore reads to
// place the kit.
QByteArray kitBytes(quint32 slot, const QString &name = QStringLiteral("Kit"))
{
    KitRecord kit;
    kit.magic = KitRecord::Magic;
    kit.kitNumber = slot;
    setKitName(kit, name);
    return encodeKitRecord(kit);
}

// What Save All writes for a module of `count` kits.
QByteArray allKitsBytes(int count)
{
    QByteArray data;
    for (int slot = 0; slot < count; ++slot)
        data += kitBytes(quint32(slot), QStringLiteral("All %1").arg(slot));
    AllKitsFileInfo info;
    info.kitCount = count;
    return allKitsFile(data, info);
}

// Returns the slots in plan order, so a test can check both which kits were planned and how they
// were sorted.
QList<quint32> slotsOf(const RestorePlan &plan)
{
    QList<quint32> kitSlots;
    for (const RestoreItem &item : plan.items)
        kitSlots << item.kit.kitNumber;
    return kitSlots;
}

} // namespace

// The pure parts of backing up and restoring kits: file names and choosing what to restore.
class TestKitBackup : public QObject
{
    Q_OBJECT

private slots:
    void fileNames_data();
    void fileNames();
    void folderIsRestoredInSlotOrder();
    void filesThatCannotBeRestored_data();
    void filesThatCannotBeRestored();
    void questionListsEverySlot();
    void saveAllFileIsRestoredIntoEverySlot();

private:
    // Writes bytes under the temporary folder and returns an empty string when the write fails,
    // which is why callers check isEmpty.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        return writeWholeFile(path, bytes) == FileWrite::Written ? path : QString();
    }

    QTemporaryDir dir;
};

void TestKitBackup::fileNames_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("kitCount");
    QTest::addColumn<QString>("kitName");
    QTest::addColumn<QString>("fileName");

    // The slot is shown one-based and zero-padded to the number of digits in the kit count: slot 6
    // of 16 gives "07", and slot 0 of 128 gives "001".
    QTest::newRow("plain") << 6 << 16 << "Rock Hall"
                           << "07 Rock Hall.kit";
    QTest::newRow("last slot") << 15 << 16 << "Blank Slate"
                               << "16 Blank Slate.kit";
    QTest::newRow("three digits") << 0 << 128 << "Arena"
                                  << "001 Arena.kit";
    QTest::newRow("latin-1 kept") << 1 << 16 << QStringLiteral("Caf\u00e9 Noir")
                                  << QStringLiteral("02 Caf\u00e9 Noir.kit");
    QTest::newRow("separators") << 0 << 16 << "AC/DC\\Live"
                                << "01 AC DC Live.kit";
    // Leading dots and spaces are dropped, so a name cannot climb out of the folder or become a
    // hidden file. Runs of dots shrink to one.
    QTest::newRow("climbing out") << 0 << 16 << "../../etc/passwd"
                                  << "01 etc passwd.kit";
    QTest::newRow("dot runs") << 0 << 16 << "Wait...What"
                              << "01 Wait.What.kit";
    QTest::newRow("hidden") << 0 << 16 << ".profile"
                            << "01 profile.kit";
    QTest::newRow("control characters")
            << 0 << 16 << QStringLiteral("Tab\there\x01\u0085end") << "01 Tab here end.kit";
    QTest::newRow("reserved elsewhere") << 0 << 16 << "a:b*c?d\"e<f>g|h"
                                        << "01 a b c d e f g h.kit";
    // Trailing dots and spaces are removed, and when nothing is left the name falls back to "Kit".
    QTest::newRow("trailing dots") << 0 << 16 << "Kit. . "
                                   << "01 Kit.kit";
    QTest::newRow("empty") << 0 << 16 << ""
                           << "01 Kit.kit";
    QTest::newRow("nothing left") << 0 << 16 << "/.. \t"
                                  << "01 Kit.kit";
    // Names are cut to 40 characters.
    QTest::newRow("long") << 0 << 16 << QString(60, 'x') << "01 " + QString(40, 'x') + ".kit";
}

void TestKitBackup::fileNames()
{
    QFETCH(int, slot);
    QFETCH(int, kitCount);
    QFETCH(QString, kitName);
    QFETCH(QString, fileName);
    QCOMPARE(backupFileName(slot, kitCount, kitName), fileName);
}

void TestKitBackup::folderIsRestoredInSlotOrder()
{
    // The folder holds two kits, one of them with an upper-case extension, plus a text file that
    // is skipped without a problem and a kit with extra bytes. A loose kit file is passed
    // alongside the folder.
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    QVERIFY(!write("folder/b.kit", kitBytes(6)).isEmpty());
    QVERIFY(!write("folder/a.KIT", kitBytes(9)).isEmpty());
    QVERIFY(!write("folder/notes.txt", "not a kit").isEmpty());
    const QString single = write("c.kit", kitBytes(2, "Single"));
    // Bytes after the record are ignored, as when a kit file is opened.
    QVERIFY(!write("folder/d.kit", kitBytes(0) + "trailing").isEmpty());

    const RestorePlan plan = planRestore({ dir.filePath("folder"), single }, 16);
    QCOMPARE(plan.problems, QStringList());
    // Items come out sorted by the slot in each record, not by file name or by the order of the
    // paths: d.kit (0), c.kit (2), b.kit (6), a.KIT (9).
    QCOMPARE(slotsOf(plan), (QList<quint32>{ 0, 2, 6, 9 }));
    QCOMPARE(plan.items[1].path, single);
    QCOMPARE(kitName(plan.items[1].kit), QStringLiteral("Single"));
}

void TestKitBackup::filesThatCannotBeRestored_data()
{
    QTest::addColumn<QStringList>("paths"); // relative to the test folder
    QTest::addColumn<int>("kitCount");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<QList<quint32>>("plannedSlots");

    // A missing path is reported, but the other files are still planned, so a problem does not
    // stop the rest of a restore.
    QTest::newRow("missing") << QStringList{ "none.kit", "k3.kit" } << 16
                             << QStringList{ "@/none.kit: no such file or folder" }
                             << QList<quint32>{ 3 };
    // 236 bytes of 'x' are refused as not a kit file, and so is a real record cut to 235 bytes.
    QTest::newRow("not a kit") << QStringList{ "foreign.kit" } << 16
                               << QStringList{ "@/foreign.kit: not a kit file" }
                               << QList<quint32>{};
    QTest::newRow("short") << QStringList{ "short.kit" } << 16
                           << QStringList{ "@/short.kit: not a kit file" } << QList<quint32>{};
    // The slot in the record is zero-based and shown one-based, so slot 20 is kit 21, beyond a
    // 16-kit module.
    QTest::newRow("slot beyond the module")
            << QStringList{ "k3.kit", "k20.kit" } << 16
            << QStringList{ "@/k20.kit: for kit 21, but the module has 16 kits" }
            << QList<quint32>{ 3 };
    QTest::newRow("module without kits")
            << QStringList{ "k3.kit" } << 0
            << QStringList{ "@/k3.kit: for kit 4, but the module has 0 kits" } << QList<quint32>{};
    // When two files share a slot, one kit is planned, and the problem names the later path first.
    QTest::newRow("same slot twice")
            << QStringList{ "k3.kit", "other3.kit" } << 16
            << QStringList{ "@/other3.kit and @/k3.kit: both for kit 4" } << QList<quint32>{ 3 };
    QTest::newRow("empty folder") << QStringList{ "empty" } << 16
                                  << QStringList{ "@/empty: no .kit files in this folder" }
                                  << QList<quint32>{};
    // A Save All file must not hold more kits than the module has. One that is cut short by a byte
    // is refused like a foreign file.
    QTest::newRow("Save All file of more kits")
            << QStringList{ "all4.kit" } << 3
            << QStringList{ "@/all4.kit: holds 4 kits, but the module has 3 kits" }
            << QList<quint32>{};
    // The kits in a Save All file clash with a single kit file for the same slot, just as two kit
    // files would.
    QTest::newRow("Save All file and a kit file for one slot")
            << QStringList{ "all4.kit", "k3.kit" } << 16
            << QStringList{ "@/k3.kit and @/all4.kit: both for kit 4" }
            << QList<quint32>{ 0, 1, 2, 3 };
    QTest::newRow("damaged Save All file")
            << QStringList{ "cut.kit" } << 16 << QStringList{ "@/cut.kit: not a kit file" }
            << QList<quint32>{};
    QTest::newRow("nothing chosen")
            << QStringList{} << 16 << QStringList{ "no kit files chosen" } << QList<quint32>{};
}

void TestKitBackup::filesThatCannotBeRestored()
{
    QFETCH(QStringList, paths);
    QFETCH(int, kitCount);
    QFETCH(QStringList, problems);
    QFETCH(QList<quint32>, plannedSlots);
    // Every row rewrites the fixtures, overwriting files left in the shared folder by earlier rows
    // or tests.
    QVERIFY(!write("k3.kit", kitBytes(3)).isEmpty());
    QVERIFY(!write("other3.kit", kitBytes(3)).isEmpty());
    QVERIFY(!write("k20.kit", kitBytes(20)).isEmpty());
    QVERIFY(!write("foreign.kit", QByteArray(236, 'x')).isEmpty());
    QVERIFY(!write("short.kit", kitBytes(1).left(235)).isEmpty());
    QVERIFY(!write("all4.kit", allKitsBytes(4)).isEmpty());
    QVERIFY(!write("cut.kit", allKitsBytes(4).chopped(1)).isEmpty());
    // The result is not checked, because from the second row onward the folder already exists and
    // mkdir fails.
    QDir(dir.path()).mkdir("empty");

    QStringList absolute;
    for (const QString &path : paths)
        absolute << dir.filePath(path);
    const RestorePlan plan = planRestore(absolute, kitCount);
    QCOMPARE(plan.problems, problems.replaceInStrings("@", dir.path()));
    QCOMPARE(slotsOf(plan), plannedSlots);
}

void TestKitBackup::questionListsEverySlot()
{
    RestorePlan plan;
    for (quint32 slot = 0; slot < 3; ++slot)
        plan.items << RestoreItem{ dir.filePath(QStringLiteral("%1.kit").arg(slot)),
            decodeKitRecord(kitBytes(slot)) };
    // Kits are numbered from 1, and each line names only the file, not its folder.
    QCOMPARE(restoreQuestion(plan),
            QStringLiteral("These kits of the module will be overwritten:\n\n"
                           "Kit 1 from 0.kit\nKit 2 from 1.kit\nKit 3 from 2.kit\n\nContinue?"));

    // A long list is cut, or the box's buttons would leave the screen.
    for (quint32 slot = 3; slot < 30; ++slot)
        plan.items << RestoreItem{ QStringLiteral("x.kit"), decodeKitRecord(kitBytes(slot)) };
    // With 30 items the text has the heading and a blank line, 20 kit lines, "and 10 more", a
    // blank line and "Continue?": 25 lines in all.
    const QStringList lines = restoreQuestion(plan).split('\n');
    QCOMPARE(lines.size(), 2 + 20 + 1 + 2);
    QCOMPARE(lines[2 + 20], QStringLiteral("and 10 more"));
}

void TestKitBackup::saveAllFileIsRestoredIntoEverySlot()
{
    const QString all = write("all.kit", allKitsBytes(16));
    // One Save All file of 16 kits expands into 16 items in slot order, all carrying the same
    // path.
    const RestorePlan plan = planRestore({ all }, 16);
    QCOMPARE(plan.problems, QStringList());
    QCOMPARE(plan.items.size(), 16);
    for (int slot = 0; slot < 16; ++slot) {
        QCOMPARE(plan.items[slot].kit.kitNumber, quint32(slot));
        QCOMPARE(kitName(plan.items[slot].kit), QStringLiteral("All %1").arg(slot));
        QCOMPARE(plan.items[slot].path, all);
    }
    QVERIFY(restoreQuestion(plan).contains("Kit 16 from all.kit"));
}

QTEST_APPLESS_MAIN(TestKitBackup)
#include "tst_kitbackup.moc"
