/*
 * End-to-end tests that drive the editor's main window against a virtual module and check the
 * window's labels, log and message boxes against the module's memory, received SysEx and trace.
 * ModuleRig holds the shared state: the rig is started once, reset before each test and stopped
 * after it. Most tests start the module with arguments that pick a fault or a pace, open the
 * window, read kit 1 through connectToModule, and then act on widgets found by object name. The
 * answerer records each message box as a Box and answers file dialogs from its queue. The last
 * test runs the editor binary itself and ends it with stop signals.
 */
#include "model/kitrecord.h"
#include "model/sysex.h"
#include "support/celledit.h"
#include "support/modulerig.h"
#include "virtualmodule.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <csignal>

using Box = ModalAnswerer::Box;

// The editor against the virtual module, each in its own process, over a private JACK server.
class TestEndToEnd : public QObject, public ModuleRig
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void connectShowsTheModelAndKit1();
    void choosingAKitShowsIt();
    void saveStoresTheKitInTheModule();
    void failedSaveIsShown();
    void resetIsConfirmed();
    void saveAllWritesEveryKit();
    void corruptedChunkIsReadAgain();
    void silentModuleTimesOut();
    void refreshStopsATransfer();
    void liveEditsReachTheModuleAndSaveKeepsThem();
    void struckPadIsFollowed();
    void stopSignalsCloseLikeExit_data();
    void stopSignalsCloseLikeExit();

private:
    // The window opens only if the module started, because && short-circuits; the arguments go to
    // the module, not to the editor.
    bool startWithWindow(const QStringList &arguments = {})
    {
        return startModule(arguments) && openWindow();
    }
};

void TestEndToEnd::initTestCase()
{
    QString error;
    // A rig that fails to start fails the whole case, and the reason is given in error.
    QVERIFY2(startRig(&error), qPrintable(error));
}

void TestEndToEnd::init()
{
    // Qt calls init before every test and cleanup after every test, even a failed one, so each
    // test gets its own rig.
    resetRig(this);
}

void TestEndToEnd::cleanup()
{
    stopRig();
}

void TestEndToEnd::connectShowsTheModelAndKit1()
{
    QVERIFY(startWithWindow());
    connectToModule();
    // The first QLabel in the status bar carries the model name read from the module.
    QCOMPARE(window->statusBar()->findChild<QLabel *>()->text(), QStringLiteral("NV-2400"));
    // The first five log lines are checked in order; the kit version and kit count here come from
    // the module's answer.
    QCOMPARE(log().mid(0, 5),
            QStringList({ "Sound name file NV2400_SoundName.bin read ok.", "Kit version: 258",
                    "Total preset kit numbers: 16", "Generate time: 2026-11-30",
                    "Kit 1 Load OK" }));
    QCOMPARE(window->findChild<QComboBox *>("kitComboBox")->count(), 16);
    // The shown kit is compared byte for byte with the first 236-byte slot of module memory by
    // encoding it again.
    QCOMPARE(encodeKitRecord(window->kitDocument().currentKit), memoryKit(0));
    auto *table = window->findChild<QTableWidget *>("tableWidget");
    // Row 16, column 1 shows the name from voice group 0 that is indexed by pad 16's voice number.
    QCOMPARE(table->item(16, 1)->text(),
            window->kitDocument()
                    .catalog.voiceNames[0][window->kitDocument().currentKit.pads[16].voice]);
    // received() holds space-separated hex strings, so this request must have been sent exactly
    // once.
    QCOMPARE(module.received().count("f0 11 22 33 44 55 66 77 4f 00 f7"), 1);
    QVERIFY(answerer->boxes.isEmpty());
}

void TestEndToEnd::struckPadIsFollowed()
{
    // With --strike-stdin, each line written to the module reports a struck pad.
    QVERIFY(startWithWindow({ "--strike-stdin" }));
    connectToModule();
    // A snapshot of the log, used to show that following strikes adds no log lines.
    const QStringList logged = log();
    module.write("SNARE-Head\n");
    auto *table = window->findChild<QTableWidget *>("tableWidget");
    // A strike comes in asynchronously, so the check polls; a pad name selects row 6.
    QTRY_COMPARE(table->currentRow(), 6);
    module.write("41\n"); // the second extra pad
    QTRY_COMPARE(table->currentRow(), 24);
    // A strike moves the single selection and does not add a second selected row.
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(log(), logged);
}

void TestEndToEnd::choosingAKitShowsIt()
{
    QVERIFY(startWithWindow());
    connectToModule();
    // Index 2 loads kit 3, because the log counts kits from 1; the save target follows the chosen
    // kit.
    window->findChild<QComboBox *>("kitComboBox")->setCurrentIndex(2);
    QTRY_VERIFY(log().contains("Kit 3 Load OK"));
    QCOMPARE(encodeKitRecord(window->kitDocument().currentKit), memoryKit(2));
    QCOMPARE(window->findChild<QComboBox *>("targetComboBox")->currentIndex(), 2);
}

void TestEndToEnd::saveStoresTheKitInTheModule()
{
    QVERIFY(startWithWindow());
    connectToModule();
    window->findChild<QComboBox *>("targetComboBox")->setCurrentIndex(3);
    window->findChild<QTableWidget *>("tableWidget")->item(16, 3)->setText("99");
    window->findChild<QPushButton *>("savePushButton")->click();
    // The test waits for two boxes and checks only the last one.
    QTRY_COMPARE(answerer->boxes.size(), 2);
    QCOMPARE(answerer->boxes.last(), (Box{ "info", "Save ok!" }));
    QCOMPARE(log().last(), QStringLiteral("Save ok."));

    // Polled, because the module's memory is written after the box is shown.
    QTRY_COMPARE(memoryKit(3), encodeKitRecord(window->kitDocument().currentKit));
    QCOMPARE(decodeKitRecord(memoryKit(3)).pads[16].volume, quint8(99));
    // The record stored in slot 3 carries 3 as its kit number, not the number of the kit that was
    // read.
    QCOMPARE(decodeKitRecord(memoryKit(3)).kitNumber, 3u);
    QCOMPARE(memoryKit(0), demoKitMemory(16).left(236)); // the kit that was read is untouched
}

void TestEndToEnd::failedSaveIsShown()
{
    // --fail-save makes the module refuse the save; memory must then equal the demo contents in
    // full.
    QVERIFY(startWithWindow({ "--fail-save" }));
    connectToModule();
    window->findChild<QPushButton *>("savePushButton")->click();
    QTRY_COMPARE(answerer->boxes.size(), 2);
    QCOMPARE(answerer->boxes.last(), (Box{ "error", "Save fail!" }));
    QCOMPARE(log().last(), QStringLiteral("Save fail."));
    QCOMPARE(memory(), demoKitMemory(16));
}

void TestEndToEnd::resetIsConfirmed()
{
    QVERIFY(startWithWindow());
    connectToModule();
    window->findChild<QAction *>("actionReset")->trigger();
    QTRY_COMPARE(answerer->boxes, (QList<Box>{ { "INFORMATION", "Device reset ok." } }));
}

void TestEndToEnd::saveAllWritesEveryKit()
{
    QVERIFY(startWithWindow());
    connectToModule();
    // The file name holds a space; queueFile makes the answerer give this name to the editor's
    // file dialog.
    const QString fileName = workDir.filePath("all kits.bak");
    answerer->queueFile(fileName);
    window->findChild<QAction *>("action_A")->trigger();
    // A dump of every kit takes longer than the default poll, so the timeout is 20 s.
    QTRY_COMPARE_WITH_TIMEOUT(
            answerer->boxes, (QList<Box>{ { "info", "Save all kits ok!" } }), 20000);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 64 + 16 × 236 = 3840 bytes: the 16 records start at offset 32 and end at 3808, where a block
    // starting with "KBNK" begins.
    QCOMPARE(bytes.size(), 64 + 16 * 236);
    QCOMPARE(bytes.mid(32, 16 * 236), memory());
    QCOMPARE(bytes.left(12),
            QByteArray::fromHex("78563412"
                                "02010000"
                                "10000000"));
    QCOMPARE(bytes.mid(32 + 16 * 236, 4), QByteArray("KBNK"));
    // The dump tag is read 24 bytes into that block, as a little-endian word.
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 32 + 16 * 236 + 24),
            VirtualModule::allKitsDumpTag);
}

void TestEndToEnd::corruptedChunkIsReadAgain()
{
    // The module spoils the second 32-byte chunk once; the editor must ask for it again and still
    // build kit 1 without showing a box.
    QVERIFY(startWithWindow({ "--corrupt-chunk", "2" }));
    connectToModule();
    QCOMPARE(encodeKitRecord(window->kitDocument().currentKit), memoryKit(0));
    const QString secondChunk = QString::fromLatin1(
            sysex::chunkReadRequest(VirtualModule::memoryBase + 32, 32).toHex(' '));
    QCOMPARE(module.received().count(secondChunk), 2);
    QVERIFY(answerer->boxes.isEmpty());
}

void TestEndToEnd::silentModuleTimesOut()
{
    // After the module goes silent the read never finishes, so connect is clicked directly rather
    // than through connectToModule.
    QVERIFY(startWithWindow({ "--silent-after", "3" }));
    window->findChild<QPushButton *>("connectButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(
            answerer->boxes, (QList<Box>{ { "error", "Transfer timed out!" } }), 15000);
    // A magic of 0 shows that no kit record was stored.
    QCOMPARE(window->kitDocument().currentKit.magic, 0u); // nothing stored
    QVERIFY(window->findChild<QTableWidget *>("tableWidget")->item(0, 0)->text().isEmpty());
    QVERIFY(!log().contains("Kit 1 Load OK"));
    // The editor is free again: a new read is not refused.
    window->findChild<QAction *>("action_data")->trigger();
    QCOMPARE(answerer->boxes.size(), 1);
}

void TestEndToEnd::refreshStopsATransfer()
{
    QVERIFY(startWithWindow({ "--pace" })); // slow enough to catch the transfer running
    window->findChild<QPushButton *>("connectButton")->click();
    // The window's transfer thread is polled until it runs; --pace keeps it alive long enough.
    QTRY_VERIFY(window->findChild<QThread *>()->isRunning());
    window->findChild<QPushButton *>("refdevPushButton")->click();
    // No polling here: the refresh stops the thread before click() returns.
    QVERIFY(!window->findChild<QThread *>()->isRunning());
    QCOMPARE(
            log().mid(log().size() - 2), QStringList({ "Transfer stopped.", "Device refreshed!" }));
    QTest::qWait(200); // the worker's end reaches the window later and must change nothing
    QCOMPARE(window->kitDocument().currentKit.magic, 0u);
    QVERIFY(answerer->boxes.isEmpty());
}

void TestEndToEnd::liveEditsReachTheModuleAndSaveKeepsThem()
{
    QVERIFY(startWithWindow());
    connectToModule();
    auto *table = window->findChild<QTableWidget *>("tableWidget");
    editCell(
            *table, 16, 3, [](QWidget *editor) { qobject_cast<QSpinBox *>(editor)->setValue(99); });
    editCell(*table, 6, 1,
            [](QWidget *editor) { qobject_cast<QComboBox *>(editor)->setCurrentIndex(10); });
    QTRY_VERIFY(module.trace().contains("event pad 16 volume 99"));
    QTRY_VERIFY(module.trace().contains("event pad 6 group 1 voice 10"));
    QVERIFY(window->hasUnsavedEdits());

    window->findChild<QPushButton *>("savePushButton")->click();
    QTRY_COMPARE(answerer->boxes.size(), 2);
    QCOMPARE(answerer->boxes.last(), (Box{ "info", "Save ok!" }));
    QVERIFY(!window->hasUnsavedEdits());
    // Undo is heard too; what the module holds in its slot stays as saved.
    window->findChild<QAction *>("actionUndo")->trigger();
    // The edit and its undo each send one voice event, giving two.
    QTRY_COMPARE(module.trace().filter("event pad 6 group 1 voice").size(), 2);
    QVERIFY(window->hasUnsavedEdits());
    auto *kits = window->findChild<QComboBox *>("kitComboBox");
    // Going to kit 2 and back reloads kit 1 from the module, so the table shows what was saved,
    // not the undone state.
    kits->setCurrentIndex(1);
    QTRY_VERIFY(log().contains("Kit 2 Load OK"));
    kits->setCurrentIndex(0);
    QTRY_COMPARE(log().count("Kit 1 Load OK"), 2);
    QCOMPARE(table->item(16, 3)->text(), QStringLiteral("99"));
    // The voice name comes from group 1, the group named in the traced event.
    QCOMPARE(table->item(6, 1)->text(), window->kitDocument().catalog.voiceNames[1][10]);
    QCOMPARE(window->kitDocument().currentKit.pads[6].voice, quint16(10));
}

void TestEndToEnd::stopSignalsCloseLikeExit_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("withModule");
    QTest::newRow("Ctrl+C in the terminal") << SIGINT << true;
    QTest::newRow("desktop logout") << SIGTERM << true;
    // No ports: the window's constructor waits in its warning box.
    QTest::newRow("logout at the start-up box") << SIGTERM << false;
}

void TestEndToEnd::stopSignalsCloseLikeExit()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, withModule);
    QString error;
    if (withModule)
        QVERIFY2(module.start({ "--memory", workDir.filePath("memory.bin") }, &error),
                qPrintable(error));
    // Counts JACK sources named like the editor's output port; more than one would be counted.
    const auto editorPorts = [] { return jackSources().filter("RtMidi Output Client").size(); };
    QProcess editor;
    // Where there is no ALSA sequencer, the editor finds JACK by itself, and quietly.
    if (!QFile::exists("/dev/snd/seq")) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removing the variable lets the editor choose its MIDI API by itself.
        environment.remove("PADCRAFT_MIDI_API");
        editor.setProcessEnvironment(environment);
    }
    editor.start(QStringLiteral(PADCRAFT_EDITOR_PATH), QStringList());
    QVERIFY(editor.waitForStarted());
    // Whatever fails below, the editor is asked to end rather than killed: a killed JACK
    // client stalls the synchronous server for the tests after this one.
    const auto ending = qScopeGuard([&editor] {
        if (editor.state() != QProcess::NotRunning) {
            ::kill(pid_t(editor.processId()), SIGTERM);
            editor.waitForFinished(15000);
        }
    });
    // The offscreen platform says this of every window it shows, a box or the main window.
    QByteArray said;
    // readAllStandardError drains the pipe, so output is gathered across retries and kept for the
    // final check.
    QTRY_VERIFY_WITH_TIMEOUT(
            (said += editor.readAllStandardError()).contains("propagateSizeHints"), 15000);
    // The window is drawn first; its ports open right after.
    QTRY_COMPARE_WITH_TIMEOUT(editorPorts(), withModule ? 1 : 0, 15000);
    ::kill(pid_t(editor.processId()), signalNumber);
    QVERIFY(editor.waitForFinished(15000));
    // It ended by itself, its ports and JACK clients closed as Exit closes them: a killed
    // client stalls a synchronous server, and every client's next start, for about 40 s.
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    // A stop signal must end the editor with 128 + signal, for example 130 for SIGINT and 143 for
    // SIGTERM.
    QCOMPARE(editor.exitCode(), 128 + signalNumber);
    QCOMPARE(editorPorts(), 0);
    // Nothing of the MIDI libraries on the terminal: ALSA is not tried without a sequencer,
    // and what RtMidi and libjack have to say goes to the log.
    said += editor.readAllStandardError();
    const QRegularExpression library(
            "ALSA|Midi(In|Out)|jack", QRegularExpression::CaseInsensitiveOption);
    // Each stderr line is checked on its own, and the offending line is printed if one matches.
    for (const QString &line : QString::fromLocal8Bit(said).split('\n'))
        QVERIFY2(!line.contains(library), qPrintable(line));
}

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
