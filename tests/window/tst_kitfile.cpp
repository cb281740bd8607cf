/*
 * Covers kit files: readKitFile on in-memory bytes, writeKitFile and writeWholeFile under failures
 * that must leave an existing file unchanged, and the Open and Save actions of a window that has
 * no MIDI ports. Each test starts from a new window whose kit and target boxes hold eight entries
 * and whose log and answerer are empty. File dialogs and message boxes are answered by the
 * ModalAnswerer from queued file names, and the tests check the boxes shown, the bytes on disk and
 * the kit restored into the table and boxes. FileSizeLimit and ActAsNobody create write failures
 * that would otherwise be hard to cause.
 */
#include "model/kitfile.h"
#include "model/safewrite.h"
#include "support/filesizelimit.h"
#include "support/modalanswerer.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using Box = ModalAnswerer::Box;

// Opening and saving ".kit" files, through the window's dialogs and boxes.
class TestKitFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void readKeepsOnlyWholeKits_data();
    void readKeepsOnlyWholeKits();
    void writeFailuresKeepTheOldFile();
    void lockedFolderIsWrittenInPlace();
    void saveThenOpenRestoresTheKit();
    void openEditSaveChangesOnlyTheEdit();
    void openIgnoresBytesAfterTheRecord();
    void rejectedFileLeavesTheKitAlone_data();
    void rejectedFileLeavesTheKitAlone();
    void cancelledDialogsDoNothing();
    void saveThatCannotBeWrittenSaysSo();
    void fileNamedAtStartOpensOnceShown();

private:
    QString path(const QString &name) const { return dir.filePath(name); }
    QTableWidget *table() const { return window->findChild<QTableWidget *>("tableWidget"); }
    QComboBox *box(const char *name) const { return window->findChild<QComboBox *>(name); }
    // The whole log as one string, so tests can compare it with an empty QString or search it with
    // contains().
    QString log() const { return window->findChild<QTextEdit *>("textEdit")->toPlainText(); }
    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray sampleKit(quint32 kitNumber);

    QTemporaryDir dir;
    ModalAnswerer *answerer = nullptr;
    MainWindow *window = nullptr;
};

// Fills every field with a value derived from its row, so a row moved or dropped by encoding or
// decoding would show up in a byte comparison. The encoded record is 236 bytes, the size the read
// tests take as a whole kit.
QByteArray TestKitFile::sampleKit(quint32 kitNumber)
{
    KitRecord kit;
    kit.magic = KitRecord::Magic;
    kit.kitNumber = kitNumber;
    kit.fxType = 4;
    kit.fxLevel = 9;
    kit.fxTime = 20;
    for (int row = 0; row < 26; ++row)
        kit.pads[row] = { 0, quint8(row % 9), quint8(40 + row), 0, quint8(row * 3),
            quint8(64 + row), quint8(row) };
    setKitName(kit, QStringLiteral("Stage Funk"));
    return encodeKitRecord(kit);
}

void TestKitFile::init()
{
    answerer = new ModalAnswerer(this);
    window = new MainWindow;
    // Eight entries make kit numbers 0 to 7 valid as box indices, which Open uses to select the
    // kit and target boxes.
    for (const char *name : { "kitComboBox", "targetComboBox" })
        box(name)->addItems({ "1", "2", "3", "4", "5", "6", "7", "8" });
    // Cleared so that each test's log comparison sees only its own lines.
    window->findChild<QTextEdit *>("textEdit")->clear(); // the line that no MIDI system runs
    answerer->clear();
}

void TestKitFile::cleanup()
{
    delete window;
    delete answerer;
}

void TestKitFile::readKeepsOnlyWholeKits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    const QByteArray kit = sampleKit(2);
    QTest::newRow("exact") << kit << true;
    QTest::newRow("longer") << kit + QByteArray(100, 'x') << true;
    // 235 bytes is one short of the 236-byte record, so it is rejected.
    QTest::newRow("one byte short") << kit.left(235) << false;
    QTest::newRow("only the magic") << kit.left(4) << false;
    QTest::newRow("empty") << QByteArray() << false;
    // Keeps the record body but replaces its first four bytes, so only that leading word decides
    // the rejection.
    QTest::newRow("all-kits file") << QByteArray::fromHex("78563412") + kit.mid(4) << false;
}

void TestKitFile::readKeepsOnlyWholeKits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const std::optional<KitRecord> kit = readKitFile(buffer);
    QCOMPARE(kit.has_value(), accepted);
    if (kit)
        QCOMPARE(encodeKitRecord(*kit), bytes.left(236));
}

void TestKitFile::writeFailuresKeepTheOldFile()
{
    KitRecord kit = decodeKitRecord(sampleKit(1));
    // A plain file named "blocker" cannot hold a folder, so a path under it fails at open, not at
    // write.
    writeFile("blocker", "not a folder");
    QCOMPARE(writeKitFile(path("blocker/kit.kit"), kit), FileWrite::OpenFailed);

    const QByteArray old = sampleKit(5);
    writeFile("full.kit", old);
    {
        // A write inside this scope must fail even though the file could be opened; the old
        // contents must survive it.
        FileSizeLimit full;
        QCOMPARE(writeKitFile(path("full.kit"), kit), FileWrite::WriteFailed);
    }
    QFile file(path("full.kit"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    // No other visible file is left in the folder after the failed write.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({ "blocker", "full.kit" }));
}

namespace {

// Folder permissions do not hold for root, who runs the tests in CI: this acts as nobody.
class ActAsNobody
{
public:
    // Only a process running as root switches. Group first, then user, because once the user is no
    // longer root it has no right left to change its group.
    ActAsNobody()
    {
        if (::geteuid() == 0)
            switched = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
    }
    ~ActAsNobody()
    {
        // Restores in the reverse order: the user back to root first, which then allows the group
        // to be set back. Nothing is restored if the switch did not fully succeed.
        if (switched && ::seteuid(0) == 0)
            (void)::setegid(0);
    }
    // Copying is deleted so the restore in the destructor cannot run more than once.
    ActAsNobody(const ActAsNobody &) = delete;
    ActAsNobody &operator=(const ActAsNobody &) = delete;

private:
    // Set only when both switches succeeded.
    bool switched = false;
};

} // namespace

void TestKitFile::lockedFolderIsWrittenInPlace()
{
    // A folder where no file may be made, holding a kit file that may be changed: no temporary
    // file can go beside it.
    QTemporaryDir root;
    const QString folder = root.filePath("locked");
    QVERIFY(QDir().mkdir(folder));
    const QString kitPath = folder + "/kit.kit";
    const QByteArray old(200, 'o');
    QCOMPARE(writeWholeFile(kitPath, old), FileWrite::Written);
    const auto all = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther
            | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // The outer folder keeps owner write so QTemporaryDir can still remove it when the test ends.
    QVERIFY(QFile::setPermissions(root.path(), all | QFileDevice::WriteOwner));
    QVERIFY(QFile::setPermissions(folder, all));
    // The kit file is writable by others, so it can still be changed in place after switching
    // users, while the folder holding it is not.
    QVERIFY(QFile::setPermissions(kitPath,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                    | QFileDevice::WriteOther));
    const auto contents = [&kitPath] {
        QFile file(kitPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    {
        ActAsNobody nobody;
        // This check proves that no new file, and so no temporary file, can be created in the
        // folder.
        QVERIFY(!QFile(folder + "/new.kit").open(QIODevice::WriteOnly));
        {
            // The 200-byte old file fits under 220 bytes but the 236-byte kit does not, so the
            // in-place write fails after it has started, and the old contents must still be read
            // back.
            FileSizeLimit full(220); // the old file fits, the new one does not
            QCOMPARE(writeWholeFile(kitPath, sampleKit(3)), FileWrite::WriteFailed);
        }
        QCOMPARE(contents(), old);
        QCOMPARE(writeWholeFile(kitPath, sampleKit(3)), FileWrite::Written);
        QCOMPARE(writeWholeFile(folder + "/new.kit", sampleKit(3)), FileWrite::OpenFailed);
    }
    QCOMPARE(contents(), sampleKit(3));
    // Listing hidden files too, nothing but the kit file is found, so no temporary or backup file
    // was left.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{ "kit.kit" });
    // Without write permission on the folder, QTemporaryDir could not delete its contents.
    QFile::setPermissions(folder, all | QFileDevice::WriteOwner); // so that it can be removed
}

void TestKitFile::saveThenOpenRestoresTheKit()
{
    table()->item(16, 3)->setText("99");
    table()->item(0, 2)->setText("-7");
    // The target box's index becomes the saved kit's number; Open later sets both boxes from it.
    box("targetComboBox")->setCurrentIndex(6);
    answerer->queueFile(path("saved.kit"));
    window->findChild<QAction *>("action_S")->trigger();
    QCOMPARE(answerer->boxes, (QList<Box>{ { "info", "Current kit save ok!" } }));
    QCOMPARE(answerer->fileDialogCaptions, QStringList{ "Save to... " });

    QFile saved(path("saved.kit"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QCOMPARE(bytes.size(), 236);
    QCOMPARE(bytes.left(8), QByteArray::fromHex("4b49540206000000"));

    // The table and boxes are changed away from the saved values so that Open has to restore each
    // of them.
    table()->item(16, 3)->setText("1");
    box("kitComboBox")->setCurrentIndex(0);
    box("targetComboBox")->setCurrentIndex(0);
    answerer->clear();
    answerer->queueFile(path("saved.kit"));
    window->findChild<QAction *>("action_O")->trigger();
    QCOMPARE(answerer->boxes, (QList<Box>{ { "info", "File load ok!" } }));
    QCOMPARE(answerer->fileDialogCaptions, QStringList{ "Open kit file... " });
    QCOMPARE(log(), QStringLiteral("Kit file read ok."));
    QCOMPARE(table()->item(16, 3)->text(), QStringLiteral("99"));
    QCOMPARE(table()->item(0, 2)->text(), QStringLiteral("-7"));
    QCOMPARE(box("kitComboBox")->currentIndex(), 6);
    QCOMPARE(box("targetComboBox")->currentIndex(), 6);
}

void TestKitFile::openEditSaveChangesOnlyTheEdit()
{
    const QByteArray original = sampleKit(2);
    writeFile("original.kit", original);
    answerer->queueFile(path("original.kit"));
    window->findChild<QAction *>("action_O")->trigger();
    table()->item(16, 3)->setText("123"); // KICK volume
    answerer->queueFile(path("edited.kit"));
    window->findChild<QAction *>("action_S")->trigger();

    QFile edited(path("edited.kit"));
    QVERIFY(edited.open(QIODevice::ReadOnly));
    QByteArray expected = original;
    // Offset 12 + 8 × 16 + 5 = 145 is where the edited cell of table row 16 is stored; every other
    // byte must be identical to the file that was opened.
    expected[12 + 8 * 16 + 5] = char(123);
    QCOMPARE(edited.readAll(), expected);
}

void TestKitFile::openIgnoresBytesAfterTheRecord()
{
    writeFile("long.kit", sampleKit(2) + QByteArray(64, '\x7f'));
    answerer->queueFile(path("long.kit"));
    window->findChild<QAction *>("action_O")->trigger();
    QCOMPARE(answerer->boxes, (QList<Box>{ { "info", "File load ok!" } }));
    QCOMPARE(encodeKitRecord(window->kitDocument().currentKit), sampleKit(2));
    // The kit box follows the record's kit number: kit 2 selects index 2.
    QCOMPARE(box("kitComboBox")->currentIndex(), 2);
    QCOMPARE(table()->item(25, 4)->text(), QStringLiteral("25"));
}

void TestKitFile::rejectedFileLeavesTheKitAlone_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("short with the magic") << sampleKit(3).left(100);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("all-kits file") << QByteArray::fromHex("78563412") + QByteArray(300, '\0');
}

void TestKitFile::rejectedFileLeavesTheKitAlone()
{
    QFETCH(QByteArray, bytes);
    // The current record begins with the magic after a save; a short file must not pass
    // the check on the strength of the old bytes.
    table()->item(5, 3)->setText("42");
    // Building the record puts the magic at its start, so a short file with the magic could pass
    // if the old bytes were reused as padding.
    window->buildKitRecord();
    const QByteArray before = encodeKitRecord(window->kitDocument().currentKit);
    writeFile("bad.kit", bytes);
    answerer->queueFile(path("bad.kit"));
    window->findChild<QAction *>("action_O")->trigger();
    QCOMPARE(answerer->boxes, (QList<Box>{ { "error", "Error kit file!" } }));
    QCOMPARE(encodeKitRecord(window->kitDocument().currentKit), before);
    QCOMPARE(table()->item(5, 3)->text(), QStringLiteral("42"));
    QCOMPARE(log(), QString());
}

void TestKitFile::fileNamedAtStartOpensOnceShown()
{
    // As the file manager starts the editor: padcraft FILE.kit. The first file opens as Open
    // opens it; a second is not opened, and the log says so.
    writeFile("named.kit", sampleKit(6));
    // The first file opens the way Open would; the second is only named in the log.
    window->openKitFilesOnceShown({ path("named.kit"), path("other.kit") });
    window->showAsLastTime();
    // QTRY_ is needed because the file opens only once the window is shown and events are
    // processed, not inside these calls.
    QTRY_COMPARE(answerer->boxes, (QList<Box>{ { "info", "File load ok!" } }));
    QCOMPARE(encodeKitRecord(window->kitDocument().currentKit), sampleKit(6));
    QVERIFY(log().contains("Kit file read ok."));
    QVERIFY(log().contains(QStringLiteral("Only one kit file opens at a time: %1 was not opened.")
                                   .arg(path("other.kit"))));
    QVERIFY(answerer->fileDialogCaptions.isEmpty());
}

void TestKitFile::cancelledDialogsDoNothing()
{
    // One empty answer per action: each dialog is cancelled, so nothing is read or written and no
    // box appears.
    answerer->queueFile(QString());
    answerer->queueFile(QString());
    window->findChild<QAction *>("action_O")->trigger();
    window->findChild<QAction *>("action_S")->trigger();
    QCOMPARE(answerer->fileDialogCaptions.size(), 2);
    QVERIFY(answerer->boxes.isEmpty());
    QCOMPARE(log(), QString());
}

void TestKitFile::saveThatCannotBeWrittenSaysSo()
{
    const QByteArray old = sampleKit(4);
    writeFile("keep.kit", old);
    answerer->queueFile(path("keep.kit"));
    {
        // The limit covers only the action, so the failure comes from writing the file, and the
        // test can read the file back afterwards.
        FileSizeLimit full;
        window->findChild<QAction *>("action_S")->trigger();
    }
    // The save dialog asks before replacing the file; then comes the failure.
    QCOMPARE(answerer->boxes.size(), 2);
    QCOMPARE(answerer->boxes.last(), (Box{ "error", "File write error! The kit was not saved." }));
    QFile file(path("keep.kit"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
}

QTEST_MAIN(TestKitFile)
#include "tst_kitfile.moc"
