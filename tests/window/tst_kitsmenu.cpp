/*
 * Drives the Kits menu of the main window against an in-process virtual module, using the shared
 * rig for the module, window, log and modal-box answers. Each test starts a fresh module and
 * window in init and stops them in cleanup. A test queues answers for the modal boxes and file
 * dialogs, triggers a menu action by object name, then waits on boxes, log lines or module memory,
 * since transfers run on a worker thread. Some tests hold back chosen module replies to freeze a
 * transfer at a known point and then release them, which exercises refusal, cancellation and
 * timeout paths.
 */
#include "model/kitbackup.h"
#include "model/kitrecord.h"
#include "model/kittext.h"
#include "model/safewrite.h"
#include "model/sysex.h"
#include "support/fakeports.h"
#include "support/inprocessrig.h"
#include "support/windowstate.h"
#include "virtualmodule.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using Box = ModalAnswerer::Box;

// The Kits menu, backing up and restoring against the virtual module in-process.
class TestKitsMenu : public QObject, public InProcessRig
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuComesAfterOptions();
    void refusedWhenItCannotRun_data();
    void refusedWhenItCannotRun();
    void backupThenRestoreBringsTheKitsBack();
    void restoreThatReadsBackSomethingElseStops();
    void cancelledBackupLeavesOnlyWholeFiles();
    void kitThatCannotBeReadEndsTheBackup();
    void sendKitPlaysTheShownKitWithoutSaving();

private:
    // Real file dialogs here: these rows prove that a folder can be picked for a restore.
    bool startWithWindow(const ModuleOptions &options = {})
    {
        // The module has to run before the window opens, because the window looks for its ports at
        // that point.
        startModule(options);
        return openWindow(true);
    }
    // The action is looked up by object name and dereferenced without a check, so a renamed action
    // crashes the test instead of failing it.
    void trigger(const char *action) { window->findChild<QAction *>(action)->trigger(); }
    QProgressDialog *progress() const
    {
        // Null when no kit job has opened its dialog, which the refusal and cancellation tests
        // rely on.
        return window->findChild<QProgressDialog *>("kitJobProgress");
    }
    void saveEditedKit(int slot, int volume);
};

void TestKitsMenu::initTestCase()
{
    QString error;
    QVERIFY2(startRig(&error), qPrintable(error));
}

void TestKitsMenu::init()
{
    resetRig(this);
}

void TestKitsMenu::cleanup()
{
    stopRig();
}

void TestKitsMenu::saveEditedKit(int slot, int volume)
{
    // The box count is taken first so the wait below looks only for the boxes this save adds.
    const int boxes = answerer->boxes.size();
    window->findChild<QComboBox *>("targetComboBox")->setCurrentIndex(slot);
    // Row 16 is the pad and column 3 is its volume, the same pad whose volume is read back from
    // module memory at the end.
    window->findChild<QTableWidget *>("tableWidget")->item(16, 3)->setText(QString::number(volume));
    window->findChild<QPushButton *>("savePushButton")->click();
    // A save adds two boxes, and the last must be the success note before the module's stored kit
    // is checked.
    QTRY_COMPARE(answerer->boxes.size(), boxes + 2);
    QCOMPARE(answerer->boxes.last(), (Box{ "info", "Save ok!" }));
    QTRY_COMPARE(decodeKitRecord(memoryKit(slot)).pads[16].volume, quint8(volume));
}

void TestKitsMenu::menuComesAfterOptions()
{
    // No module is needed to check the menus, so the window is built on fake ports.
    window = windowOnFakePorts(ports);
    QStringList titles;
    for (QAction *action : window->menuBar()->actions())
        titles << action->text();
    QCOMPARE(titles, QStringList({ "File", "Device", "Options", "Kits", "Edit", "View" }));
    QStringList entries;
    // menu_4 is the menu whose entries are listed below; the empty string is the entry between
    // Send Kit and Library, which has no text.
    for (QAction *action : window->findChild<QMenu *>("menu_4")->actions())
        entries << action->text();
    QCOMPARE(entries,
            QStringList({ "Back Up Kits to Folder...", "Restore Kits from Files...",
                    "Send Kit to Module", "", "Library", "Slot History...",
                    "Import Folder into Library..." }));
    // The tool's pad names are the ones the table shows.
    auto *table = window->findChild<QTableWidget *>("tableWidget");
    // Every table row header must match padTitles in order, so the two lists need the same length
    // and order.
    for (int row = 0; row < padRowCount; ++row)
        QCOMPARE(table->verticalHeaderItem(row)->text(), QLatin1String(padTitles[row]));
}

void TestKitsMenu::refusedWhenItCannotRun_data()
{
    QTest::addColumn<QString>("action");
    // A false row triggers the action with no module connected, and a true row triggers it while a
    // transfer is running.
    QTest::addColumn<bool>("transferring"); // else: no module identified
    QTest::addColumn<Box>("box");

    const Box notConnected{ "ERROR", "Device not connected!" };
    const Box transferring{ "warn", "Transferring..." };
    // Backup and restore are refused for both reasons, and the pad actions and Send Kit for a
    // running transfer only.
    QTest::newRow("backup, not connected") << "actionBackUpKits" << false << notConnected;
    QTest::newRow("restore, not connected") << "actionRestoreKits" << false << notConnected;
    QTest::newRow("backup, transferring") << "actionBackUpKits" << true << transferring;
    QTest::newRow("restore, transferring") << "actionRestoreKits" << true << transferring;
    // Work on the pads sends live edits: none while the module is busy.
    QTest::newRow("paste, transferring") << "actionPastePads" << true << transferring;
    QTest::newRow("swap, transferring") << "actionSwapPads" << true << transferring;
    QTest::newRow("set/shift, transferring") << "actionShiftPads" << true << transferring;
    QTest::newRow("send kit, transferring") << "actionSendKit" << true << transferring;
}

void TestKitsMenu::refusedWhenItCannotRun()
{
    QFETCH(QString, action);
    QFETCH(bool, transferring);
    QFETCH(Box, box);
    QVERIFY(startWithWindow());
    // Holding back every chunk-read reply keeps the connect's first kit read unfinished, so the
    // worker thread is still running when the action fires.
    if (transferring) {
        // Kit 1's transfer starts and waits for its first chunk.
        holdAnswers([](const QByteArray &message) {
            return sysex::classifyRequest(message) == sysex::Request::ChunkRead;
        });
        window->findChild<QPushButton *>("connectButton")->click();
        QTRY_VERIFY(window->findChild<QThread *>()->isRunning());
    }
    trigger(qPrintable(action));
    // A refusal shows exactly one box, opens no file dialog and creates no progress dialog.
    QCOMPARE(answerer->boxes, QList<Box>{ box });
    QVERIFY(answerer->fileDialogCaptions.isEmpty());
    QVERIFY(!progress());
}

void TestKitsMenu::backupThenRestoreBringsTheKitsBack()
{
    QVERIFY(startWithWindow());
    connectToModule();
    const QByteArray original = memory();
    const QString backup = folder("backup");

    answerer->queueFile(backup);
    trigger("actionBackUpKits");
    // The backup reads all 16 kits, so it gets up to 30 seconds before its single box must appear.
    QTRY_COMPARE_WITH_TIMEOUT(answerer->boxes.size(), 1, 30000);
    const QString saved = "16 kits saved to " + backup + '.';
    QCOMPARE(answerer->boxes, (QList<Box>{ Box{ "info", saved } }));
    QCOMPARE(log().last(), saved);
    QStringList expected;
    for (int slot = 0; slot < 16; ++slot) {
        // Each file name comes from backupFileName with the slot, the count of 16 and the kit's
        // name; for slot 0 that is "01 Rock Hall.kit".
        const QString name = backupFileName(slot, 16, kitName(decodeKitRecord(memoryKit(slot))));
        QCOMPARE(readFile(backup + '/' + name), memoryKit(slot));
        expected << name;
    }
    QCOMPARE(expected.first(), QStringLiteral("01 Rock Hall.kit"));
    // Hidden files are listed too, so a leftover partial or temporary file would make this
    // comparison fail.
    QCOMPARE(QDir(backup).entryList(QDir::Files | QDir::Hidden), expected);
    // Reading for the backup leaves the editor's kit alone.
    QCOMPARE(encodeKitRecord(window->kitDocument().currentKit), memoryKit(0));
    // The backup's own read of kit 1 adds no second load line to the one written when connecting.
    QCOMPARE(log().count("Kit 1 Load OK"), 1);

    // Two slots are changed so the restore has something to put back.
    saveEditedKit(3, 11);
    saveEditedKit(9, 12);
    QVERIFY(memory() != original);
    const int saveLines = log().count("Save ok.");

    answerer->clear();
    answerer->queueFile(backup); // the folder, not single files
    trigger("actionRestoreKits");
    // The restore first asks which kits it will overwrite, then reports, so two boxes are
    // expected.
    QTRY_COMPARE_WITH_TIMEOUT(answerer->boxes.size(), 2, 30000);
    QCOMPARE(answerer->boxes[0].title, QStringLiteral("question"));
    QVERIFY2(answerer->boxes[0].text.startsWith("These kits of the module will be overwritten:\n\n"
                                                "Kit 1 from 01 Rock Hall.kit\n"
                                                "Kit 2 from 02 Jazz Club.kit\n"),
            qPrintable(answerer->boxes[0].text));
    QCOMPARE(answerer->boxes[1], (Box{ "info", "16 kits restored and verified." }));
    QTRY_COMPARE(memory(), original);
    QStringList restored;
    for (int kit = 1; kit <= 16; ++kit)
        restored << QStringLiteral("Kit %1 restored and verified.").arg(kit);
    restored << "16 kits restored and verified.";
    // The last 17 log lines are one verified line per kit followed by the summary line.
    QCOMPARE(log().mid(log().size() - 17), restored);
    QCOMPARE(log().count("Save ok."), saveLines); // the restore's saves show no box or line
}

void TestKitsMenu::restoreThatReadsBackSomethingElseStops()
{
    ModuleOptions options;
    // saveAltered makes the module hold something other than the sent kit after a save, so the
    // read-back verification fails.
    options.saveAltered = true;
    QVERIFY(startWithWindow(options));
    connectToModule();
    const QString files = folder("altered");
    // a.kit holds slot 1's record and b.kit holds slot 4's, so the restore targets kit 2 and then
    // kit 5.
    QCOMPARE(writeWholeFile(files + "/a.kit", memoryKit(1)), FileWrite::Written);
    QCOMPARE(writeWholeFile(files + "/b.kit", memoryKit(4)), FileWrite::Written);

    answerer->queueFile(files);
    trigger("actionRestoreKits");
    QTRY_COMPARE_WITH_TIMEOUT(answerer->boxes.size(), 2, 30000);
    const QString failure =
            "Kit 2 was saved, but the module holds something else (kit name differs).";
    const QString report = "Restore stopped: 0 of 2 kits restored and verified.";
    QCOMPARE(answerer->boxes[1], (Box{ "error", failure + "\n\n" + report }));
    QCOMPARE(log().mid(log().size() - 2), QStringList({ failure, report }));
    // The trace shows kit 2 was saved but kit 5 never was: the restore stops at the first kit that
    // fails verification.
    QVERIFY(moduleTrace().contains("event saved kit 2"));
    QVERIFY(!moduleTrace().contains("event saved kit 5"));
}

void TestKitsMenu::cancelledBackupLeavesOnlyWholeFiles()
{
    QVERIFY(startWithWindow());
    connectToModule();
    const QString backup = folder("cancelled");
    // The backup waits at kit 4 until the user has cancelled.
    holdAnswers([](const QByteArray &message) {
        return sysex::classifyRequest(message) == sysex::Request::KitRead
                && sysex::requestValue(message) >= 3;
    });
    answerer->queueFile(backup);
    trigger("actionBackUpKits");
    // The label's second space-separated word, read as a number, must reach 3 before the cancel is
    // clicked.
    QTRY_VERIFY_WITH_TIMEOUT(progress()->labelText().section(' ', 1, 1).toInt() >= 3, 15000);
    // One measure of how far it got: the dialog's, not a bar of each kit's bytes beside it.
    QVERIFY(window->statusBar()->findChild<QProgressBar *>()->isHidden());
    progress()->findChild<QPushButton *>()->click();
    // Releasing the held replies after the click lets the stalled read finish so the cancellation
    // takes effect.
    release();
    QTRY_VERIFY_WITH_TIMEOUT(log().last().startsWith("Backup cancelled: "), 15000);

    const QStringList files = QDir(backup).entryList(QDir::Files | QDir::Hidden);
    // Kits written before the cancel took hold are allowed, but all 16 are not.
    QVERIFY2(files.size() >= 3 && files.size() < 16, qPrintable(files.join(", ")));
    QCOMPARE(log().last(),
            QStringLiteral("Backup cancelled: %1 of 16 kits saved to %2.")
                    .arg(files.size())
                    .arg(backup));
    // The directory lists names in order and each begins with its kit number, so the n-th file
    // must match slot n's bytes.
    for (int slot = 0; slot < files.size(); ++slot)
        QCOMPARE(readFile(backup + '/' + files[slot]), memoryKit(slot));
    // A cancelled backup reports only in the log and shows no box.
    QVERIFY(answerer->boxes.isEmpty());
    QVERIFY(!progress() || !progress()->isVisible());
}

void TestKitsMenu::kitThatCannotBeReadEndsTheBackup()
{
    // Kit 1 at connecting and again in the backup take 16 chunks; kit 2 gets two more, then
    // its transfer times out, and the module answers nothing after.
    ModuleOptions options;
    options.silentAfter = 18;
    QVERIFY(startWithWindow(options));
    connectToModule();
    const QString backup = folder("silent");
    answerer->queueFile(backup);
    trigger("actionBackUpKits");
    QTRY_COMPARE_WITH_TIMEOUT(answerer->boxes.size(), 1, 40000);
    const QString failure = "Kit 2 could not be read: the module did not answer.";
    // Only kit 1 was saved, so the report counts 1 of 16.
    const QString report = "Backup stopped: 1 of 16 kits saved to " + backup + '.';
    // The backup's own box, not the one of a transfer that timed out.
    QCOMPARE(answerer->boxes, (QList<Box>{ Box{ "error", failure + "\n\n" + report } }));
    QCOMPARE(log().mid(log().size() - 3),
            QStringList({ "Kit 2: the transfer timed out; reading it again.", failure, report }));
    // Kit 2's unfinished transfer leaves no file behind.
    QCOMPARE(QDir(backup).entryList(QDir::Files | QDir::Hidden), QStringList{ "01 Rock Hall.kit" });
}

void TestKitsMenu::sendKitPlaysTheShownKitWithoutSaving()
{
    QVERIFY(startWithWindow());
    // With no module connected and no kit loaded, Send Kit answers with a box titled like the
    // action.
    trigger("actionSendKit");
    QCOMPARE(answerer->boxes,
            (QList<Box>{ { "Send Kit to Module",
                    "No kit is loaded: read one from the module or open a kit file first." } }));
    answerer->clear();
    connectToModule();

    // A kit from elsewhere (a file, the library) is shown, not what the module plays.
    const QByteArray stored = memory();
    KitRecord other = decodeKitRecord(memoryKit(9));
    // kitNumber 0 marks this record as not read from a module slot.
    other.kitNumber = 0;
    window->kitDocument().currentKit = other;
    window->showKitRecord();
    // Before the send, the module plays something other than the shown kit, so the checks below
    // are meaningful.
    QVERIFY(playingKit().pads != other.pads);
    const int lines = log().size();
    trigger("actionSendKit");
    // The send reports with one log line and no box.
    QTRY_COMPARE(log().size(), lines + 1);
    QCOMPARE(log().last(), QStringLiteral("Kit sent to the module: 471 messages."));
    QVERIFY(answerer->boxes.isEmpty());
    QCOMPARE(playingKit().pads, other.pads);
    QCOMPARE(playingKit().fxType, other.fxType);
    QCOMPARE(playingKit().fxLevel, other.fxLevel);
    QCOMPARE(playingKit().fxTime, other.fxTime);
    // The playing kit changed but no slot in module memory did.
    QCOMPARE(memory(), stored); // nothing saved
}

QTEST_MAIN(TestKitsMenu)
#include "tst_kitsmenu.moc"
