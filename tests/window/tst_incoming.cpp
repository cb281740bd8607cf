/*
 * Plays the module's side of the MIDI conversation against a real main window on fake ports,
 * checking how the window answers each incoming message and which commands it sends, byte for
 * byte. Each test gets a fresh window from init() and has it deleted in cleanup(). A test pushes
 * module messages through fromModule(), then either waits with QTRY_ or pumps the line with
 * settle() before comparing the cumulative sent() list, the log lines and the boxes the
 * ModalAnswerer recorded. Several tests skip the Identify handshake by calling setModel() and
 * fillKitLists() to put the window straight into an identified state.
 */
#include "midi/qmidiin.h"
#include "midi/qmidiout.h"
#include "model/kitfile.h"
#include "model/kitrecord.h"
#include "model/sysex.h"
#include "support/manualclock.h"
#include "support/modalanswerer.h"
#include "support/windowstate.h"
#include "support/workdir.h"
#include "transfer/clock.h"
#include "transfer/modulesession.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtEndian>
#include <QtTest>

using Box = ModalAnswerer::Box;

// The editor's side of the conversation, with the test playing the module on JACK ports:
// answers it handles, and the commands it sends, byte for byte.
class TestIncoming : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void identifyLoadsNamesListsKitsAndReadsKit1();
    void outsideTextStaysOneLogLine();
    void identifyVariants_data();
    void identifyVariants();
    void malformedRepliesAreIgnored_data();
    void malformedRepliesAreIgnored();
    void resultsAndReset_data();
    void resultsAndReset();
    void transferHeaderStartsTheWorker_data();
    void transferHeaderStartsTheWorker();
    void duringATransferMessagesAreDroppedAndCommandsRefused();
    void kitSelection();
    void refreshDataGuards();
    void saveAsksThenSendsTheKitToTheTarget();
    void saveAll();
    void connectAndResetNeedBothPorts();
    void missingSoundNameFileKeepsTheEditorOpen();
    void identifyRepliesNobodyHereAskedForKeepTheKit();
    void connectWithoutAnAnswerSaysSo();

private:
    void openWindow();
    // Queues a message on the fake line; the window only sees it once the line is pumped, either
    // by the event loop during a QTRY_ wait or by settle().
    void fromModule(const QByteArray &message) { ports->line().deliver(message); }
    /// Presses Connect and answers it as the module would.
    void connectAs(const QByteArray &reply)
    {
        window->findChild<QPushButton *>("connectButton")->click();
        fromModule(reply);
    }
    // Everything the window has sent since the ports were made. No test in this file clears it
    // except through clearSent(), so counts are cumulative within a test.
    QList<QByteArray> sent() const { return ports->sent(); }
    /// Hands the window every message sent so far from the module.
    void settle();
    ReadRequest::Kind readAskedFor() const { return window->moduleSession()->readAskedFor().kind; }
    void fillKitLists(int count);
    // A QString with no text would split into one empty string, so the empty case is mapped to an
    // empty list to make "no log lines" compare equal to QStringList().
    QStringList log() const
    {
        const QString text = window->findChild<QTextEdit *>("textEdit")->toPlainText();
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
    QComboBox *box(const char *name) const { return window->findChild<QComboBox *>(name); }
    // Reads the first QLabel found under the status bar, which is where the identified model's
    // name is shown; it is empty before any identification.
    QString modelLabel() const { return window->statusBar()->findChild<QLabel *>()->text(); }
    static QByteArray identifyReply(int model, qint32 kits, const QByteArray &generated);

    QTemporaryDir workDir;
    FakePorts *ports = nullptr;
    ModalAnswerer *answerer = nullptr;
    MainWindow *window = nullptr;
};

// Builds an Identify reply around a zeroed device-info block: the kit version 258 little-endian at
// offset 4, the signed kit count at offset 8, and the generate-time bytes copied from offset 16
// onward. The version is fixed, so every identify in these tests logs "Kit version: 258".
QByteArray TestIncoming::identifyReply(int model, qint32 kits, const QByteArray &generated)
{
    sysex::DeviceInfoBlock block{};
    qToLittleEndian<quint32>(258, block.data() + 4);
    qToLittleEndian<qint32>(kits, block.data() + 8);
    std::copy(generated.begin(), generated.end(), block.begin() + 16);
    return sysex::identifyReply(model, block);
}

void TestIncoming::initTestCase()
{
    // Later tests rename the sound name file by a relative path and expect the log to name
    // QDir::currentPath(), so the working directory set here is where that file is looked for.
    QVERIFY(enterWorkDir(workDir.path()));
}

void TestIncoming::init()
{
    answerer = new ModalAnswerer(this);
    openWindow();
}

void TestIncoming::cleanup()
{
    delete window;
    window = nullptr;
    delete answerer;
}

void TestIncoming::openWindow()
{
    // windowOnFakePorts fills in the ports member as well as returning the window, so sent() and
    // fromModule() talk to this window's line.
    window = windowOnFakePorts(ports);
    window->setFileChooser(answerer->fileChooser());
    // Both ports must be open from the start, otherwise Connect and Reset would refuse to send, as
    // connectAndResetNeedBothPorts shows.
    QVERIFY(window->modulePorts()->inputOpen() && window->modulePorts()->outputOpen());
    QVERIFY(answerer->boxes.isEmpty());
}

// Stops only when a pump delivers nothing, so a chain such as Identify reply, then kit 1 read
// request, then the read's reply is fully handled before the test compares results.
void TestIncoming::settle()
{
    // A message handled may answer, and an answer may be handled in turn.
    while (ports->line().pump() > 0) { }
}

void TestIncoming::fillKitLists(int count)
{
    // Sets the identified kit count first, so that the window accepts indices inside the lists it
    // is about to get.
    setKitCount(window, count);
    for (int kit = 1; kit <= count; ++kit) {
        // Only the kit box is blocked: an item added to it would otherwise select index 0 and send
        // a kit read. The target box has no such reaction, so it stays unblocked. The blocker is
        // rebuilt on each loop pass and released at its end.
        QSignalBlocker blocker(box("kitComboBox"));
        box("kitComboBox")->addItem(QString::number(kit));
        box("targetComboBox")->addItem(QString::number(kit));
    }
}

void TestIncoming::identifyLoadsNamesListsKitsAndReadsKit1()
{
    // A 16-character generate time written from offset 16 fills bytes 16 to 31; the expected log
    // line keeps only the first 15 characters.
    connectAs(identifyReply(0, 16, "2026-11-30 14:05"));
    QTRY_COMPARE(modelLabel(), QStringLiteral("NV-2400"));
    const QStringList expectedLog{ "Sound name file NV2400_SoundName.bin read ok.",
        "Kit version: 258", "Total preset kit numbers: 16",
        "Generate time: 2026-11-30 14:0" }; // byte 31 of the block never counts
    QCOMPARE(log(), expectedLog);
    QCOMPARE(window->moduleSession()->identity().model, 0);
    QCOMPARE(window->moduleSession()->identity().kitCount, 16);
    QCOMPARE(box("kitComboBox")->count(), 16);
    QCOMPARE(box("kitComboBox")->itemText(15), QStringLiteral("16"));
    QCOMPARE(box("targetComboBox")->count(), 16);
    QCOMPARE(box("kitComboBox")->currentIndex(), 0);
    QCOMPARE(box("targetComboBox")->currentIndex(), 0);
    QCOMPARE(window->findChild<QLineEdit *>("verLineEdit")->text(), QStringLiteral("258"));
    QVERIFY(window->kitDocument().catalog.soundNamesLoaded);
    // The catalog's voice name lists come from the sound name file, so this size checks that the
    // file's contents were actually parsed, not just opened.
    QCOMPARE(window->kitDocument().catalog.voiceNames[2].size(), 209);
    settle();
    // Identification alone leads to one follow-up: the read of kit 1, sent as index 0, since the
    // kit box lands on its first item.
    QCOMPARE(sent(), (QList<QByteArray>{ sysex::identifyRequest(), sysex::kitReadRequest(0) }));
    QCOMPARE(readAskedFor(), ReadRequest::Kind::OneKit);
}

void TestIncoming::outsideTextStaysOneLogLine()
{
    // 15 bytes of generate time: enough to forge a line, or to turn text around.
    connectAs(identifyReply(0, 16,
            "1\nSave ok.\r\xe2\x80\xae"
            "a"));
    QTRY_COMPARE(modelLabel(), QStringLiteral("NV-2400"));
    // The newline, the carriage return and the three-byte sequence each turn into a single U+FFFD,
    // so the forged "Save ok." stays inside the fourth line instead of starting a fifth.
    QCOMPARE(log().value(3), QStringLiteral("Generate time: 1\uFFFDSave ok.\uFFFD\uFFFDa"));
    QCOMPARE(log().size(), 4);
}

void TestIncoming::identifyVariants_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("kits");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("listed");
    QTest::addColumn<bool>("readsKit1");
    QTest::newRow("KQ-117M") << 1 << 8 << "KQ-117M" << 8 << true;
    QTest::newRow("unknown model") << 5 << 16 << "UNKNOWN" << 0 << false;
    QTest::newRow("no kits") << 0 << 0 << "NV-2400" << 0 << false;
    QTest::newRow("negative count") << 0 << -3 << "NV-2400" << 0 << false;
    // The count is clamped rather than rejected: 5000000 kits lists 128 entries and still reads
    // kit 1, while zero or negative counts list nothing and send no read.
    QTest::newRow("more kits than a byte can address") << 0 << 5000000 << "NV-2400" << 128 << true;
}

void TestIncoming::identifyVariants()
{
    QFETCH(int, model);
    QFETCH(int, kits);
    QFETCH(int, listed);
    QFETCH(bool, readsKit1);
    connectAs(identifyReply(model, kits, "x"));
    settle();
    QTEST(modelLabel(), "label");
    QCOMPARE(window->moduleSession()->identity().model, model);
    QCOMPARE(box("kitComboBox")->count(), listed);
    QCOMPARE(box("targetComboBox")->count(), listed);
    QList<QByteArray> expected{ sysex::identifyRequest() };
    if (readsKit1)
        expected << sysex::kitReadRequest(0);
    QCOMPARE(sent(), expected);
    // Models above 1 have no sound name file, so an unknown model must neither log the file read
    // nor mark the names as loaded.
    if (model > 1)
        QVERIFY(log().isEmpty() && !window->kitDocument().catalog.soundNamesLoaded);
}

void TestIncoming::malformedRepliesAreIgnored_data()
{
    QTest::addColumn<QByteArray>("message");
    QByteArray withRequestByte = identifyReply(0, 16, "x");
    // Inserting a byte at index 4 shifts every later field of an otherwise valid reply by one,
    // which the window must not accept as an Identify reply.
    withRequestByte.insert(4, '\x78');
    QTest::newRow("identify with the request's 78") << withRequestByte;
    QTest::newRow("identify cut before the model") << QByteArray::fromHex("f012345665432101f7");
    QTest::newRow("result without its byte") << QByteArray::fromHex("f07f515a4a7f02f7");
    QTest::newRow("foreign sysex") << QByteArray::fromHex("f0430012f7");
    QTest::newRow("note") << QByteArray::fromHex("992664");
    QTest::newRow("controller") << QByteArray::fromHex("b90700");
}

void TestIncoming::malformedRepliesAreIgnored()
{
    QFETCH(QByteArray, message);
    fromModule(message);
    settle();
    // identity().model stays at -1 until a valid Identify reply is taken, so -1 here means that
    // none of these messages were accepted.
    QCOMPARE(window->moduleSession()->identity().model, -1);
    QVERIFY(modelLabel().isEmpty());
    QVERIFY(log().isEmpty());
    QVERIFY(answerer->boxes.isEmpty());
    QVERIFY(sent().isEmpty());
}

void TestIncoming::resultsAndReset_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<Box>>("boxes");
    QTest::newRow("save ok") << sysex::saveResult(0) << QStringList{ "Save ok." }
                             << QList<Box>{ { "info", "Save ok!" } };
    QTest::newRow("save fail") << sysex::saveResult(1) << QStringList{ "Save fail." }
                               << QList<Box>{ { "error", "Save fail!" } };
    QTest::newRow("apply ok") << sysex::applyResult(0) << QStringList{ "Apply Ok." }
                              << QList<Box>{ { "info", "Apply ok!" } };
    // Failure is not tied to one value: saveResult(1) and applyResult(0x7F) both count as
    // failures, and only 0 means success.
    QTest::newRow("apply fail") << sysex::applyResult(0x7F) << QStringList{ "Apply Fail." }
                                << QList<Box>{ { "error", "Apply fail!" } };
    QTest::newRow("reset") << sysex::resetReply() << QStringList()
                           << QList<Box>{ { "INFORMATION", "Device reset ok." } };
}

void TestIncoming::resultsAndReset()
{
    QFETCH(QByteArray, message);
    QFETCH(QList<Box>, boxes);
    fromModule(message);
    // QTRY_ is used because the boxes appear only after the event loop has pumped the message to
    // the window.
    QTRY_COMPARE(answerer->boxes, boxes);
    QTEST(log(), "lines");
}

void TestIncoming::transferHeaderStartsTheWorker_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("starts");
    // The header's first field is the address and its third the length: the window answers with a
    // single chunk read of 5 bytes at 0x1234.
    const QByteArray header = sysex::transferHeader({ 0x1234, 7, 5 });
    QTest::newRow("23 bytes") << header << true;
    // Each of these keeps the closing 0xF7 but is one byte shorter or longer than the 23-byte
    // header, and neither may start a transfer.
    QTest::newRow("22 bytes") << header.left(21) + '\xf7' << false;
    QTest::newRow("24 bytes") << header.left(22) + QByteArray::fromHex("00f7") << false;
}

void TestIncoming::transferHeaderStartsTheWorker()
{
    QFETCH(QByteArray, header);
    QFETCH(bool, starts);
    fromModule(header);
    if (!starts) {
        settle();
        QVERIFY(sent().isEmpty());
        return;
    }
    QTRY_COMPARE(sent(), QList<QByteArray>{ sysex::chunkReadRequest(0x1234, 5) });
    fromModule(sysex::chunkReply("abcde"));
    QTRY_COMPARE(sent().size(), 2);
    // After the 5 requested bytes come back, the transfer is complete and the window sends the
    // end-of-transfer message.
    QCOMPARE(sent().last(), sysex::endOfTransfer());
    // No read was asked for, so the data is not used.
    QTRY_VERIFY(!window->findChild<QThread *>()->isRunning());
    settle();
    QVERIFY(log().isEmpty());
}

void TestIncoming::duringATransferMessagesAreDroppedAndCommandsRefused()
{
    setModel(window, 0);
    fillKitLists(16);
    fromModule(sysex::transferHeader({ 0x100, 9, 40 }));
    // A 40-byte transfer is read in pieces: first 32 bytes at 0x100, then, below, the remaining 8
    // at 0x100 + 32 = 0x120.
    QTRY_COMPARE(sent(), QList<QByteArray>{ sysex::chunkReadRequest(0x100, 32) });

    fromModule(sysex::saveResult(0));
    // This Save result and second header arrive mid-transfer; both must be dropped, not queued,
    // which the empty log at the end confirms for the Save result.
    fromModule(sysex::transferHeader({ 0x900, 9, 236 }));
    box("kitComboBox")->setCurrentIndex(4);
    QCOMPARE(answerer->boxes, (QList<Box>{ { "warn", "Transferring..." } }));
    // Nothing is read, and the box shows the kit that is shown: none.
    QCOMPARE(box("kitComboBox")->currentIndex(), -1);
    window->findChild<QAction *>("action_data")->trigger();
    window->findChild<QAction *>("action_A")->trigger();
    // Their answers would be dropped unseen: whether a kit was stored, who the module is.
    window->findChild<QPushButton *>("savePushButton")->click();
    window->findChild<QPushButton *>("connectButton")->click();
    window->findChild<QAction *>("actionReset")->trigger();
    const Box transferring{ "warn", "Transferring..." };
    // Six warnings: one for the kit selection above plus one each for Refresh data, Save all,
    // Save, Connect and Reset, all refused while transferring.
    QCOMPARE(answerer->boxes, QVector<Box>(6, transferring).toList());
    // Save all was refused before it opened its file dialog.
    QVERIFY(answerer->fileDialogCaptions.isEmpty());

    fromModule(sysex::chunkReply(QByteArray(32, '\x01')));
    QTRY_COMPARE(sent().size(), 2);
    QCOMPARE(sent().last(), sysex::chunkReadRequest(0x120, 8));
    fromModule(sysex::chunkReply(QByteArray(8, '\x02')));
    QTRY_COMPARE(sent().size(), 3);
    QCOMPARE(sent().last(), sysex::endOfTransfer());
    QVERIFY(log().isEmpty()); // the Save result was dropped, not kept for later
}

void TestIncoming::kitSelection()
{
    setModel(window, 0);
    fillKitLists(16);
    // Choosing a kit also moves the target box to the same index and asks for that one kit.
    box("kitComboBox")->setCurrentIndex(15);
    QCOMPARE(box("targetComboBox")->currentIndex(), 15);
    QCOMPARE(readAskedFor(), ReadRequest::Kind::OneKit);
    // Past the kits the module has, or none: nothing is asked for.
    emit box("kitComboBox")->currentIndexChanged(16);
    emit box("kitComboBox")->currentIndexChanged(-1);
    settle();
    // Only one message goes out in total, the read from the first selection; the out-of-range
    // index 16 and the empty index -1 add nothing.
    QCOMPARE(sent(), QList<QByteArray>{ QByteArray::fromHex("f0112233445566774f0ff7") });
}

void TestIncoming::refreshDataGuards()
{
    QAction *refreshData = window->findChild<QAction *>("action_data");
    refreshData->trigger();
    // Checked in order: not identified gives an error, identified with an empty kit list gives a
    // warning, and only a selected kit leads to a read.
    QCOMPARE(answerer->boxes, (QList<Box>{ { "ERROR", "Device not connected!" } }));

    setModel(window, 0); // identified, but no kit listed (an unknown model, or no kits)
    refreshData->trigger();
    QCOMPARE(answerer->boxes.last(), (Box{ "warn", "No kit selected!" }));

    fillKitLists(4);
    {
        // Selecting without signals keeps the selection itself from sending a read, so the one
        // read compared below can only come from the action.
        QSignalBlocker quiet(box("kitComboBox"));
        box("kitComboBox")->setCurrentIndex(2);
    }
    answerer->clear();
    refreshData->trigger();
    QVERIFY(answerer->boxes.isEmpty());
    QTRY_COMPARE(sent(), QList<QByteArray>{ sysex::kitReadRequest(2) });
    QCOMPARE(readAskedFor(), ReadRequest::Kind::OneKit);
}

void TestIncoming::saveAsksThenSendsTheKitToTheTarget()
{
    QPushButton *save = window->findChild<QPushButton *>("savePushButton");
    const Box question{ "question", "Kit data will be saved to device.\n\nContinue?" };

    // Cancelling the question stops the save before anything else: the current kit record is not
    // even built from the table, so its magic stays 0.
    answerer->queueButton(QMessageBox::Cancel);
    save->click();
    QCOMPARE(answerer->boxes, QList<Box>{ question });
    QCOMPARE(window->kitDocument().currentKit.magic, 0u); // not even rebuilt

    answerer->clear();
    // With no queued button the question is accepted, and the next guard, the missing connection,
    // reports instead.
    save->click();
    QCOMPARE(answerer->boxes, (QList<Box>{ question, { "ERROR", "Device not connected!" } }));

    // A module that reports no kits leaves no slot to save into.
    setModel(window, 0);
    fillKitLists(0);
    answerer->clear();
    save->click();
    QCOMPARE(answerer->boxes, (QList<Box>{ question, { "warn", "No target kit to save into!" } }));
    settle();
    QVERIFY(sent().isEmpty());

    fillKitLists(8);
    box("targetComboBox")->setCurrentIndex(3);
    answerer->clear();
    save->click();
    QCOMPARE(answerer->boxes, QList<Box>{ question });
    QTRY_COMPARE(sent().size(), 1);
    const QByteArray message = sent().first();
    // A Save command is 279 bytes; the kit record inside it carries the target box's index, 3, as
    // its kit number and matches the current kit encoded on its own.
    QCOMPARE(message.size(), 279);
    const std::optional<QByteArray> record = sysex::kitSaveRecord(message);
    QVERIFY(record);
    QCOMPARE(decodeKitRecord(*record).kitNumber, 3u);
    QCOMPARE(*record, encodeKitRecord(window->kitDocument().currentKit));

    // A kit file may name a slot beyond the module's list.
    KitRecord far = window->kitDocument().currentKit;
    // Kit number 40 lies past the 8 listed kits, so after this file is opened the save must be
    // refused; the sent count remains the 1 from the save above.
    far.kitNumber = 40;
    const QString farFile = workDir.filePath("far.kit");
    QCOMPARE(writeKitFile(farFile, far), FileWrite::Written);
    answerer->queueFile(farFile);
    window->findChild<QAction *>("action_O")->trigger();
    answerer->clear();
    save->click();
    QCOMPARE(answerer->boxes, (QList<Box>{ question, { "warn", "No target kit to save into!" } }));
    settle();
    QCOMPARE(sent().size(), 1);
}

void TestIncoming::saveAll()
{
    QAction *saveAll = window->findChild<QAction *>("action_A");
    // An empty file name stands for a cancelled dialog: no request is sent and nothing is marked
    // as asked for.
    answerer->queueFile(QString());
    saveAll->trigger();
    QCOMPARE(answerer->fileDialogCaptions, QStringList{ "Select a file to save..." });
    QCOMPARE(readAskedFor(), ReadRequest::Kind::None);

    answerer->queueFile(workDir.filePath("all.kit"));
    saveAll->trigger();
    QTRY_COMPARE(sent(), QList<QByteArray>{ QByteArray::fromHex("f0112233445566774bf7") });
    // The read is marked as an all-kits read, so the reply's data will be used for the chosen
    // file.
    QCOMPARE(readAskedFor(), ReadRequest::Kind::AllKits);
}

void TestIncoming::connectAndResetNeedBothPorts()
{
    QPushButton *connectButton = window->findChild<QPushButton *>("connectButton");
    QAction *reset = window->findChild<QAction *>("actionReset");
    connectButton->click();
    reset->trigger();
    // With both ports open, Connect and Reset each send one message.
    QTRY_COMPARE(sent(), (QList<QByteArray>{ sysex::identifyRequest(), sysex::resetRequest() }));

    window->modulePorts()->closeInput();
    connectButton->click();
    reset->trigger();
    // With the input closed both commands are refused: nothing further is sent, and the reason
    // goes to the log, not to a box.
    QCOMPARE(sent().size(), 2);
    QVERIFY(answerer->boxes.isEmpty());
    QCOMPARE(log(),
            QStringList{ "Connect needs an open MIDI input and output; choose the module's ports "
                         "in the Device group." });
}

void TestIncoming::missingSoundNameFileKeepsTheEditorOpen()
{
    connectAs(identifyReply(0, 16, "x"));
    QTRY_COMPARE(box("kitComboBox")->count(), 16);
    settle(); // the Identify request and kit 1's read have reached the module
    // The edit goes into the table, not into a saved record, so it shows whether the failed
    // Connect below rebuilds or clears the table.
    QTableWidgetItem *cell = window->findChild<QTableWidget *>("tableWidget")->item(3, 3);
    cell->setText("77"); // an edit not saved anywhere
    const int sentBefore = sent().size();

    // Nowhere to be found: not here, not beside the program, not in the data folders.
    QTemporaryDir noData;
    // The data folders are pointed at an empty directory and the local file is renamed away, so
    // every place in the search fails.
    qputenv("XDG_DATA_HOME", noData.path().toUtf8());
    qputenv("XDG_DATA_DIRS", noData.path().toUtf8());
    QVERIFY(QFile::rename("NV2400_SoundName.bin", "elsewhere.bin"));
    connectAs(identifyReply(0, 8, "y"));
    QTRY_COMPARE(answerer->boxes,
            (QList<Box>{ { "error", "Sound name file NV2400_SoundName.bin open fail!" } }));
    // The file and the environment are restored before any further check, so that a failing check
    // does not leave them changed for the tests that follow.
    QVERIFY(QFile::rename("elsewhere.bin", "NV2400_SoundName.bin"));
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
    // The log must list the searched places, starting with the current directory; on failure the
    // whole line is shown.
    QVERIFY2(log().last().startsWith("Sound name file NV2400_SoundName.bin was looked for in: "
                     + QDir::currentPath() + ", "),
            qPrintable(log().last()));
    // The identity is cleared, yet the old kit list and the table edit are kept.
    QCOMPARE(window->moduleSession()->identity().model, -1);
    QCOMPARE(box("kitComboBox")->count(), 16);
    QCOMPARE(cell->text(), QStringLiteral("77"));
    settle();
    // Only the new Identify request went out; with the sound names missing, no kit read follows.
    QCOMPARE(sent().size(), sentBefore + 1); // the Identify request
    // The editor goes on: no quit was asked for.
    QEventLoop loop;
    // Runs the event loop for 200 ms: if the window had asked the application to quit, exec()
    // would return some other value or the test would end early.
    QTimer::singleShot(200, &loop, [&loop] { loop.exit(0); });
    QCOMPARE(loop.exec(), 0);
}

void TestIncoming::identifyRepliesNobodyHereAskedForKeepTheKit()
{
    connectAs(identifyReply(0, 16, "x"));
    QTRY_COMPARE(box("kitComboBox")->count(), 16);
    settle();
    auto *name = window->findChild<QLineEdit *>("kitNameEdit");
    name->setText("Unsaved"); // an edit saved nowhere
    // Starting from an empty sent list and log, so that everything compared below comes from the
    // unasked replies alone.
    ports->clearSent();
    window->findChild<QTextEdit *>("textEdit")->clear();

    // padcraft-cli identify, say, asked the same module.
    fromModule(identifyReply(0, 16, "x"));
    settle();
    const QString unasked = "An Identify reply came that this window did not ask for; the kit "
                            "stays as it is.";
    QCOMPARE(log(), QStringList{ unasked });
    QCOMPARE(window->moduleSession()->identity().model, 0);
    QCOMPARE(modelLabel(), QStringLiteral("NV-2400"));

    // Another module answers now: the window no longer claims to be connected to it.
    fromModule(identifyReply(1, 8, "y"));
    settle();
    // A differing reply logs the same "unasked" line first, then the mismatch line, and drops the
    // identity; the kit name edit, kit list and sent list are untouched.
    QCOMPARE(log(),
            (QStringList{ unasked, unasked,
                    "The module now answers as another model or with another number of kits; "
                    "press Connect to read it again." }));
    QCOMPARE(window->moduleSession()->identity().model, -1);
    QVERIFY(modelLabel().isEmpty());
    QCOMPARE(name->text(), QStringLiteral("Unsaved"));
    QCOMPARE(box("kitComboBox")->count(), 16);
    QVERIFY(answerer->boxes.isEmpty());
    QVERIFY(sent().isEmpty());
}

void TestIncoming::connectWithoutAnAnswerSaysSo()
{
    ManualClock clock;
    auto *session = window->findChild<ModuleSession *>();
    // With a manual clock, time passes only when the test advances it, so the timeout does not
    // depend on how fast the machine is.
    session->setClock(clock);
    window->findChild<QPushButton *>("connectButton")->click();
    // The first timeout sends the Identify request a second time; the second gives up and logs
    // that there was no answer.
    clock.advance(ModuleSession::identifyTimeoutMs);
    clock.advance(ModuleSession::identifyTimeoutMs);
    settle();
    QCOMPARE(sent(), QVector<QByteArray>(2, sysex::identifyRequest()).toList());
    QCOMPARE(log(), QStringList{ "The module did not answer." });
    QVERIFY(answerer->boxes.isEmpty());
    QCOMPARE(window->moduleSession()->identity().model, -1);
    // The manual clock lives only until this function returns, while the session lives until
    // cleanup(), so the session must go back to the system clock first.
    session->setClock(systemClock());
}

QTEST_MAIN(TestIncoming)
#include "tst_incoming.moc"
