/*
 * Tests the Library panel of the main window against the in-process virtual module, with the
 * library stored in a SQLite file in the rig's work folder. Reading, saving, Save All, saving a
 * kit file and opening one each record a sighting without any library command, and the tests check
 * how these collapse into one version per slot and one entry per kit. Other tests load a slot's
 * earlier version from Slot History, search and filter imported kits before loading one, and open
 * a damaged library file. cleanup removes the database and its WAL and SHM side files so each test
 * starts with an empty library.
 */
#include "library/kitlibrary.h"
#include "model/allkitsfile.h"
#include "model/kitrecord.h"
#include "model/safewrite.h"
#include "support/celledit.h"
#include "support/inprocessrig.h"
#include "window/librarymodel.h"
#include "window/librarypanel.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using Box = ModalAnswerer::Box;
using namespace library;

// The Library panel against the virtual module in-process: what the window keeps without being
// asked, a slot's earlier version brought back, search and loading, and a window without a
// library.
class TestLibraryPanel : public QObject, public InProcessRig
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keepsEveryKitTheWindowSees();
    void slotHistoryBringsBackAnEarlierVersion();
    void searchAsYouTypeThenLoad();
    void editorWorksWithoutALibrary();

private:
    bool openWithLibrary()
    {
        startModule();
        if (!openWindow())
            return false;
        // Returns whether the library opened; with a damaged file it is false, and the window
        // still works.
        return window->openLibrary(filePath("library.sqlite"));
    }
    LibraryPanel *panel() const { return window->library(); }
    KitLibrary &store() const { return window->library()->library(); }
    void trigger(const char *action) { window->findChild<QAction *>(action)->trigger(); }
    QTableWidget *kitTable() const { return window->findChild<QTableWidget *>("tableWidget"); }
    void saveInto(int slot, int padVolume)
    {
        const int boxes = answerer->boxes.size();
        window->findChild<QComboBox *>("targetComboBox")->setCurrentIndex(slot);
        // Pad row 6, column 3 is the volume; changing it makes the saved kit differ from what the
        // slot held.
        kitTable()->item(6, 3)->setText(QString::number(padVolume));
        window->findChild<QPushButton *>("savePushButton")->click();
        QTRY_COMPARE(answerer->boxes.size(), boxes + 2);
        QCOMPARE(answerer->boxes.last(), (Box{ "info", "Save ok!" }));
    }
    void chooseKit(int index)
    {
        // index is zero-based and the log's kit number one-based, so index 2 waits for one more
        // "Kit 3 Load OK" line.
        const int lines = log().count(QStringLiteral("Kit %1 Load OK").arg(index + 1));
        window->findChild<QComboBox *>("kitComboBox")->setCurrentIndex(index);
        QTRY_COMPARE(log().count(QStringLiteral("Kit %1 Load OK").arg(index + 1)), lines + 1);
    }
};

void TestLibraryPanel::initTestCase()
{
    QString error;
    QVERIFY2(startRig(&error), qPrintable(error));
}

void TestLibraryPanel::init()
{
    resetRig(this);
}

void TestLibraryPanel::cleanup()
{
    stopRig();
    QFile::remove(filePath("library.sqlite"));
    QFile::remove(filePath("library.sqlite-wal"));
    QFile::remove(filePath("library.sqlite-shm"));
}

void TestLibraryPanel::keepsEveryKitTheWindowSees()
{
    QVERIFY(openWithLibrary());
    connectToModule(); // reads kit 1
    saveInto(4, 77);
    // Connecting read kit 1 into the library's history of slot 0.
    QCOMPARE(store().slotHistory(0, 0).size(), 1);
    const QList<SlotVersion> saved = store().slotHistory(0, 4);
    QCOMPARE(saved.size(), 1);
    // The save into slot 4 is stored as a ModuleSave version holding exactly what the module now
    // has.
    QCOMPARE(saved[0].kind, KitSighting::Kind::ModuleSave);
    QCOMPARE(encodeKitRecord(saved[0].kit), memoryKit(4));

    // Save All: every kit read from its slot and found in the file, in the file's order.
    const QString all = filePath("all.kit");
    answerer->queueFile(all);
    trigger("action_A");
    QTRY_COMPARE_WITH_TIMEOUT(answerer->boxes.last(), (Box{ "info", "Save all kits ok!" }), 30000);
    // Kit 1 read twice and kit 5 saved then read are one version each.
    for (int slot = 0; slot < 16; ++slot) {
        const QList<SlotVersion> versions = store().slotHistory(0, slot);
        QCOMPARE(versions.size(), 1);
        QCOMPARE(encodeKitRecord(versions.first().kit), memoryKit(slot));
    }

    // A kit file saved, and one opened.
    answerer->queueFile(filePath("mine.kit"));
    trigger("action_S");
    QTRY_COMPARE(answerer->boxes.last(), (Box{ "info", "Current kit save ok!" }));
    KitRecord other = decodeKitRecord(memoryKit(9));
    setKitName(other, "Opened One");
    QCOMPARE(writeWholeFile(filePath("opened.kit"), encodeKitRecord(other)), FileWrite::Written);
    window->openKitFile(filePath("opened.kit"));
    // The renamed copy of slot 9's kit joins its existing entry instead of adding a row, so there
    // are still 16 rows.
    QTRY_COMPARE(panel()->model()->rowCount(), 16);
    const LibraryEntry top = panel()->model()->entries().first();
    // The entry keeps both names and moves to the top, with the opened file as where it was last
    // seen.
    QCOMPARE(top.names, (QStringList{ kitName(decodeKitRecord(memoryKit(9))), "Opened One" }));
    QCOMPARE(top.lastWhere.path, filePath("opened.kit"));
    QStringList where;
    for (const KitSighting &seen : store().sightings(top.id))
        where << describeWhere(seen);
    // Sightings are listed newest first: the opened file, the kit inside all.kit, then the module
    // slot.
    QCOMPARE(where, (QStringList{ "opened.kit", "all.kit, kit 10", "NV-2400 kit 10" }));
}

void TestLibraryPanel::slotHistoryBringsBackAnEarlierVersion()
{
    QVERIFY(openWithLibrary());
    connectToModule();
    // Reading kit 3 first gives slot 2 a read version before the save adds a second one.
    chooseKit(2);
    const QByteArray before = memoryKit(2);
    saveInto(2, 31);
    QVERIFY(memoryKit(2) != before);

    trigger("actionSlotHistory");
    auto *dialog = window->findChild<QDialog *>("slotHistoryDialog");
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Slot History: NV-2400 kit 3"));
    auto *versions = dialog->findChild<QTableWidget *>("slotHistoryTable");
    QCOMPARE(versions->rowCount(), 2);
    // Versions are listed newest first, so row 0 is the save and row 1 the earlier read.
    QCOMPARE(versions->item(0, 3)->text(), QStringLiteral("saved"));
    QCOMPARE(versions->item(1, 3)->text(), QStringLiteral("read"));

    // Chosen while another slot is shown: the version goes back where it was seen.
    window->findChild<QComboBox *>("targetComboBox")->setCurrentIndex(7);
    versions->selectRow(1);
    dialog->findChild<QPushButton *>("loadVersionButton")->click();
    // Only bytes from offset 8 on are compared between the shown kit and the earlier version.
    QCOMPARE(encodeKitRecord(window->shownKit()).mid(8), before.mid(8));
    QCOMPARE(window->findChild<QComboBox *>("targetComboBox")->currentIndex(), 2);
    QVERIFY(log().last().startsWith(
            "Kit \"" + kitName(decodeKitRecord(before)) + "\" of NV-2400 kit 3"));
    answerer->clear();
    window->findChild<QPushButton *>("savePushButton")->click();
    QTRY_COMPARE(answerer->boxes.size(), 2);
    QTRY_COMPARE(memoryKit(2), before);
    // Saving the earlier version back adds a third version to slot 2's history.
    QCOMPARE(store().slotHistory(0, 2).size(), 3);
    dialog->close();
}

void TestLibraryPanel::searchAsYouTypeThenLoad()
{
    QVERIFY(openWithLibrary());
    QByteArray data;
    for (int slot = 0; slot < 16; ++slot)
        data += memoryKit(slot);
    AllKitsFileInfo info;
    info.kitCount = 16;
    const QString imports = folder("imports");
    QCOMPARE(writeWholeFile(imports + "/all.kit", allKitsFile(data, info)), FileWrite::Written);
    // The text file is the one file that is not a kit, reported in the import summary.
    QCOMPARE(writeWholeFile(imports + "/readme.txt", "not a kit"), FileWrite::Written);
    panel()->importFolder(imports);
    QCOMPARE(answerer->boxes.last().title, QStringLiteral("Import Folder into Library"));
    QVERIFY2(answerer->boxes.last().text.startsWith("16 kits, 16 new, 1 file not kits: "),
            qPrintable(answerer->boxes.last().text));
    QCOMPARE(panel()->model()->rowCount(), 16);

    const QString name = kitName(decodeKitRecord(memoryKit(5)));
    auto *search = window->findChild<QLineEdit *>("librarySearch");
    // Searching for the name in capitals still finds exactly one kit, so the search ignores case.
    search->setText(name.toUpper());
    QCOMPARE(panel()->model()->rowCount(), 1);
    QCOMPARE(panel()->model()->entries().first().name, name);
    QCOMPARE(window->findChild<QLabel *>("libraryStatus")->text(), QStringLiteral("1 kit"));

    // Unsaved edits are asked about first; Cancel keeps them. (Connect waits for kit 1 only
    // while no box has been seen.)
    answerer->clear();
    connectToModule();
    QVERIFY(log().contains("Kit 1 Load OK"));
    // Editing a cell makes the shown kit unsaved, which makes loading from the library ask first.
    editCell(*kitTable(), 0, 3,
            [](QWidget *editor) { qobject_cast<QSpinBox *>(editor)->setValue(5); });
    auto *table = window->findChild<QTableView *>("libraryTable");
    answerer->clear();
    answerer->queueButton(QMessageBox::Cancel);
    // Emitting activated stands for a double click or Enter on the row.
    emit table->activated(panel()->model()->index(0, 0));
    QCOMPARE(answerer->boxes, (QList<Box>{ { "question", "Discard unsaved changes?" } }));
    QCOMPARE(kitTable()->item(0, 3)->text(), QStringLiteral("5"));
    answerer->queueButton(QMessageBox::Ok);
    emit table->activated(panel()->model()->index(0, 0));
    QCOMPARE(encodeKitRecord(window->shownKit()).mid(8), memoryKit(5).mid(8));
    QCOMPARE(log().last(), "Kit \"" + name + "\" loaded from the library.");

    // Tags and the star filter.
    const qint64 id = panel()->model()->entries().first().id;
    panel()->addTag(id, "Gig");
    panel()->setFavourite(id, true);
    // Lower-case "gig" finds the kit tagged "Gig", so tags are searched too and case is ignored.
    search->setText("gig");
    QCOMPARE(panel()->model()->rowCount(), 1);
    search->clear();
    // With the search cleared, the favourites box leaves only the starred kit, which shows a star
    // in its column.
    window->findChild<QCheckBox *>("libraryFavourites")->setChecked(true);
    QCOMPARE(panel()->model()->rowCount(), 1);
    QCOMPARE(panel()->model()->index(0, LibraryModel::StarColumn).data().toString(),
            QString::fromUtf8("\u2605"));
}

void TestLibraryPanel::editorWorksWithoutALibrary()
{
    startModule();
    QVERIFY(openWindow());
    // 4096 bytes of 'x' is not a SQLite database, so opening it fails.
    const QByteArray damaged(4096, 'x');
    QCOMPARE(writeWholeFile(filePath("library.sqlite"), damaged), FileWrite::Written);
    QVERIFY(!window->openLibrary(filePath("library.sqlite")));
    QVERIFY2(log().last().contains(filePath("library.sqlite"))
                    && log().last().endsWith("The editor works on without the library."),
            qPrintable(log().last()));
    // The status label shows the store's own description of why the library is not open.
    QCOMPARE(window->findChild<QLabel *>("libraryStatus")->text(), store().problem());
    connectToModule();
    saveInto(1, 40);
    QTRY_COMPARE(decodeKitRecord(memoryKit(1)).pads[6].volume, quint8(40));
    // Saving with no library open leaves the damaged file byte for byte as it was.
    QCOMPARE(readFile(filePath("library.sqlite")), damaged);

    answerer->clear();
    panel()->importFolder(workDir.path());
    QCOMPARE(answerer->boxes.size(), 1);
    QCOMPARE(answerer->boxes[0].title, QStringLiteral("Library"));
    // An import without an open library shows a single Library box and imports nothing.
    QVERIFY(answerer->boxes[0].text.startsWith("The kit library is not open."));
}

QTEST_MAIN(TestLibraryPanel)
#include "tst_librarypanel.moc"
