#include "midi/midibackend.h"
#include "midi/ownports.h"
#include "midi/qmidiin.h"
#include "midi/qmidimessage.h"
#include "model/kitrecord.h"
#include "model/sysex.h"
#include "support/filesizelimit.h"
#include "support/modulerig.h"
#include "virtualmodule.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

using Box = ModalAnswerer::Box;

namespace {

enum class Action { ReadKit, SaveAll, SaveKitFile, BackUpKits };
enum class Interference { None, ModuleGone, Disconnect, Refresh };

const Box timedOut{ "error", "Transfer timed out!" };
const Box damaged{ "error", "Transfer failed: damaged data!" };

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

// What other devices on the same cable send: channel messages, real-time bytes, other makers'
// SysEx (also universal ones, which share the module's 7F), and SysEx that begins like the
// module's own but holds nothing the editor acts on. No Chunk reply is among them: any reply
// with that header counts towards the transfer that is waiting.
QList<QByteArray> foreignTraffic()
{
    QList<QByteArray> messages{
        QByteArray::fromHex("99247f"),
        QByteArray::fromHex("892400"),
        QByteArray::fromHex("b00740"),
        QByteArray::fromHex("b96316"), // the first third of a pad parameter
        QByteArray::fromHex("c005"),
        QByteArray::fromHex("d940"),
        QByteArray::fromHex("e00040"),
        QByteArray::fromHex("f8"),
        QByteArray::fromHex("fe"),
        QByteArray::fromHex("f07e7f060241000e0300010000f7"),
        QByteArray::fromHex("f0411042124000007f0041f7"),
        QByteArray::fromHex("f00020290201000000f7"),
        QByteArray::fromHex("f07f7f0401007ff7"),
        QByteArray::fromHex("f07f7f01010102030400f7"),
        QByteArray::fromHex("f07f515a4a7f0500f7"),
        QByteArray::fromHex("f07f515a4a7ff7"),
        QByteArray::fromHex("f01234566543210700f7"),
        QByteArray::fromHex("f0776655443322110000f7"),
        QByteArray::fromHex("f07f454e44f7"),
        QByteArray::fromHex("f07f7e7d00f7"), // too short for a Chunk reply
        sysex::kitReadRequest(3),
        sysex::identifyRequest(),
    };
    QByteArray wrongDumpHeader = sysex::transferHeader({ 0x00100000, 1, 236 });
    wrongDumpHeader[7] = 0x12;
    messages << wrongDumpHeader;
    QByteArray dump(300, '\x55');
    dump[0] = char(0xF0);
    dump[1] = 0x43;
    dump[299] = char(0xF7);
    messages << dump;
    return messages;
}

} // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Interference)

// Faults on the cable, in the module and on the disk, met end to end: the editor in this
// process, the virtual module in its own, over a private JACK server. Each ends with what the
// user saw, what was kept, and an editor that still does its work.
class TestFaults : public QObject, public ModuleRig
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void corruptedChunkDuringSaveAllIsReadAgain();
    void strayChunkRepliesNeverShiftTheData_data();
    void strayChunkRepliesNeverShiftTheData();
    void moduleFaultKeepsEverything_data();
    void moduleFaultKeepsEverything();
    void interruptedTransferKeepsEverything_data();
    void interruptedTransferKeepsEverything();
    void floodOfForeignMessagesIsIgnored_data();
    void floodOfForeignMessagesIsIgnored();
    void saveThatCannotBeWrittenKeepsThePreviousFile_data();
    void saveThatCannotBeWrittenKeepsThePreviousFile();

private:
    void clickConnect() { window->findChild<QPushButton *>("connectButton")->click(); }
    /// Clicks Connect and waits until the read of kit 1 has ended, well or not; then forgets
    /// the boxes it showed.
    void connectToModule()
    {
        ModuleRig::connectToModule();
        answerer->clear();
    }
    void trigger(Action action, const QString &fileName);
    /// Runs `action` against a module started with `arguments`, disturbs it as `interference`
    /// says, and checks that the user saw `boxes` and the log `logged`, that nothing was stored
    /// or written, and that the editor works afterwards.
    void transferFails(const QStringList &arguments, Action action, Interference interference,
            const QList<Box> &boxes, const QStringList &logged);
    void interfere(Interference interference);
    /// Sends `count` foreign messages into the editor's input; returns how many went out.
    int flood(int count);

    /// The boxes shown, without the file dialogs' own questions about replacing a file.
    QList<Box> userBoxes() const;
    QStringList tableTexts() const;
    QMap<QString, QByteArray> savedFiles() const;
    void writeSaved(const QString &name, const QByteArray &bytes) const;
    QThread *worker() const { return window->findChild<QThread *>(); }

    std::unique_ptr<QTemporaryDir> saveDir;
    std::atomic<int> delivered{ 0 };
};

void TestFaults::initTestCase()
{
    QString error;
    QVERIFY2(startRig(&error), qPrintable(error));
}

void TestFaults::init()
{
    resetRig(this);
    saveDir = std::make_unique<QTemporaryDir>();
    delivered = 0;
}

void TestFaults::cleanup()
{
    stopRig();
    saveDir.reset();
}

void TestFaults::trigger(Action action, const QString &fileName)
{
    switch (action) {
    case Action::ReadKit:
        window->findChild<QComboBox *>("kitComboBox")->setCurrentIndex(2);
        break;
    case Action::SaveAll:
        answerer->queueFile(fileName);
        window->findChild<QAction *>("action_A")->trigger();
        break;
    case Action::SaveKitFile:
        answerer->queueFile(fileName);
        window->findChild<QAction *>("action_S")->trigger();
        break;
    case Action::BackUpKits:
        answerer->queueFile(fileName);
        window->findChild<QAction *>("actionBackUpKits")->trigger();
        break;
    }
}

void TestFaults::interfere(Interference interference)
{
    switch (interference) {
    case Interference::None:
        break;
    case Interference::ModuleGone:
        // Ended, and waited for until its ports have left the server.
        module.stop();
        break;
    case Interference::Disconnect:
        window->findChild<QAction *>("action_D")->trigger();
        break;
    case Interference::Refresh:
        window->findChild<QPushButton *>("refdevPushButton")->click();
        break;
    }
}

int TestFaults::flood(int count)
{
    const QList<QByteArray> traffic = foreignTraffic();
    auto port = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "padcraft-flood");
    int dropped = 0;
    port->setErrorCallback([](RtMidiError::Type, const std::string &,
                                   void *counter) { ++*static_cast<int *>(counter); },
            &dropped);
    // The editor's own input, beside the module's connection to it: the flood is a second
    // device on the same cable.
    int editorInput = -1;
    const QStringList inputs = systemPortNames(*port);
    for (int i = 0; i < inputs.size(); ++i) {
        if (ownports::isOwn(inputs[i]) && inputs[i].contains(QLatin1String("Input")))
            editorInput = i;
    }
    if (editorInput < 0) {
        qWarning("the editor's input port is not listed: %s", qPrintable(inputs.join(", ")));
        return 0;
    }
    port->openPort(unsigned(editorInput), "flood");

    // Batches small enough for the sender's ring buffer and the cycle's port buffer, which the
    // module's replies share; the waits let the editor take the messages as a cable would.
    const int batch = 400;
    std::vector<unsigned char> bytes;
    for (int i = 0; i < count; ++i) {
        const QByteArray &message = traffic[i % traffic.size()];
        bytes.assign(message.begin(), message.end());
        port->sendMessage(&bytes);
        if (i % batch == batch - 1)
            QTest::qWait(5);
    }
    QTest::qWait(20);
    releaseMidiPort(port);
    if (dropped > 0)
        qInfo("the sender's buffer took %d of %d messages", count - dropped, count);
    return count - dropped;
}

QList<Box> TestFaults::userBoxes() const
{
    QList<Box> shown;
    for (const Box &box : answerer->boxes) {
        if (!answerer->fileDialogCaptions.contains(box.title))
            shown << box;
    }
    return shown;
}

QStringList TestFaults::tableTexts() const
{
    auto *table = window->findChild<QTableWidget *>("tableWidget");
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column)
            texts << table->item(row, column)->text();
    }
    return texts;
}

QMap<QString, QByteArray> TestFaults::savedFiles() const
{
    QMap<QString, QByteArray> files;
    const QDir dir(saveDir->path());
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        QFile file(dir.filePath(name));
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
    }
    return files;
}

void TestFaults::writeSaved(const QString &name, const QByteArray &bytes) const
{
    QFile file(saveDir->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

void TestFaults::corruptedChunkDuringSaveAllIsReadAgain()
{
    QVERIFY(startModule({ "--corrupt-chunk", "12" }));
    QVERIFY(openWindow());
    connectToModule();
    QVERIFY(log().contains("Kit 1 Load OK"));
    const QString fileName = saveDir->filePath("all.kit");
    trigger(Action::SaveAll, fileName);
    QTRY_VERIFY_WITH_TIMEOUT(!userBoxes().isEmpty(), 15000);
    QCOMPARE(userBoxes(), (QList<Box>{ { "info", "Save all kits ok!" } }));

    QVERIFY(module.trace().contains("event corrupted chunk 12"));
    // Chunk 12 is the fourth of the backup: asked for twice, besides once for kit 1.
    const QString fourth = QString::fromLatin1(
            sysex::chunkReadRequest(VirtualModule::memoryBase + 96, 32).toHex(' '));
    QCOMPARE(module.received().count(fourth), 3);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.size(), 64 + 16 * 236);
    QCOMPARE(bytes.mid(32, 16 * 236), memory());
}

void TestFaults::strayChunkRepliesNeverShiftTheData_data()
{
    // Chunk replies carry no address: before, each of these shifted every later byte of what
    // was shown or saved as a success. Connect reads kit 1 in chunks 1 to 8, so chunk 11 is the
    // third of the action's first kit, and 16 the last of a kit read.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("readAgain"); // the block is read a second time
    const QList<std::pair<const char *, Action>> actions{ { "kit shown", Action::ReadKit },
        { "Save All", Action::SaveAll }, { "Kits backup", Action::BackUpKits } };
    for (const auto &[name, action] : actions) {
        QTest::addRow("late reply, %s", name)
                << QStringList{ "--late-chunk", "11" } << action << false;
        QTest::addRow("doubled reply, %s", name)
                << QStringList{ "--duplicate-chunk", "11" } << action << true;
        QTest::addRow("short reply, %s", name)
                << QStringList{ "--short-chunk", "11" } << action << false;
    }
    QTest::newRow("last reply of a kit doubled")
            << QStringList{ "--duplicate-chunk", "16" } << Action::ReadKit << true;
}

void TestFaults::strayChunkRepliesNeverShiftTheData()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(bool, readAgain);
    QVERIFY(startModule(arguments));
    QVERIFY(openWindow());
    connectToModule();
    QVERIFY(log().contains("Kit 1 Load OK"));
    const QString target = saveDir->filePath(action == Action::BackUpKits ? "" : "all.kit");
    trigger(action, target);
    if (action == Action::ReadKit)
        QTRY_VERIFY2_WITH_TIMEOUT(
                log().contains("Kit 3 Load OK"), qPrintable(whatHappened()), 20000);
    else
        QTRY_VERIFY2_WITH_TIMEOUT(!userBoxes().isEmpty(), qPrintable(whatHappened()), 30000);

    const QStringList events = module.trace().filter(QStringLiteral("event "));
    QVERIFY2(events.filter(QRegularExpression(" (holding|doubled|shortened) chunk ")).size() == 1,
            qPrintable(events.join(" | ")));
    QCOMPARE(
            log().count("The module's replies got out of step; reading again."), readAgain ? 1 : 0);
    switch (action) {
    case Action::ReadKit:
        QCOMPARE(encodeKitRecord(window->kitDocument().currentKit), memoryKit(2));
        QVERIFY(answerer->boxes.isEmpty());
        break;
    case Action::SaveAll: {
        QCOMPARE(userBoxes(), (QList<Box>{ { "info", "Save all kits ok!" } }));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().mid(32, 16 * 236), memory());
        break;
    }
    case Action::BackUpKits: {
        QCOMPARE(userBoxes(),
                (QList<Box>{ { "info",
                        "16 kits saved to " + QDir::toNativeSeparators(target) + '.' } }));
        const QMap<QString, QByteArray> files = savedFiles();
        QCOMPARE(files.size(), 16);
        int index = 0;
        for (const QByteArray &bytes : files)
            QCOMPARE(bytes, memoryKit(index++));
        break;
    }
    case Action::SaveKitFile:
        break;
    }
}

void TestFaults::moduleFaultKeepsEverything_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<Box>("box");

    QTest::newRow("silent module, one kit")
            << QStringList{ "--silent-after", "10" } << Action::ReadKit << timedOut;
    QTest::newRow("silent module, Save All")
            << QStringList{ "--silent-after", "20" } << Action::SaveAll << timedOut;
    QTest::newRow("garbage, one kit") << QStringList{ "--garbage" } << Action::ReadKit << damaged;
    QTest::newRow("garbage, Save All") << QStringList{ "--garbage" } << Action::SaveAll << damaged;
}

void TestFaults::moduleFaultKeepsEverything()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(Box, box);
    transferFails(arguments, action, Interference::None, { box }, {});
}

void TestFaults::interruptedTransferKeepsEverything_data()
{
    QTest::addColumn<Interference>("interference");
    QTest::addColumn<QList<Box>>("boxes");
    QTest::addColumn<QStringList>("logged");

    // Once the transfer has ended, the port watch finds the module's ports gone.
    QTest::newRow("module gone") << Interference::ModuleGone << QList<Box>{ timedOut }
                                 << QStringList{ "MIDI input \"Padcraft Module:MIDI Out\" is gone; "
                                                 "it was closed.",
                                        "MIDI output \"Padcraft Module Input:MIDI In\" is "
                                        "gone; it was closed." };
    // Disconnect leaves the transfer running; with its ports closed it can only time out.
    QTest::newRow("disconnect") << Interference::Disconnect
                                << QList<Box>{ { "info", "Are you sure disconnect from device?" },
                                       timedOut }
                                << QStringList{};
    QTest::newRow("refresh") << Interference::Refresh << QList<Box>{}
                             << QStringList{ "Transfer stopped.", "Device refreshed!" };
}

void TestFaults::interruptedTransferKeepsEverything()
{
    QFETCH(Interference, interference);
    QFETCH(QList<Box>, boxes);
    QFETCH(QStringList, logged);
    transferFails({ "--pace" }, Action::SaveAll, interference, boxes, logged);
}

void TestFaults::transferFails(const QStringList &arguments, Action action,
        Interference interference, const QList<Box> &boxes, const QStringList &logged)
{
    QVERIFY(startModule(arguments));
    QVERIFY(openWindow());
    connectToModule();
    writeSaved("backup.kit", "the backup from last week");
    const QByteArray kitBefore = encodeKitRecord(window->kitDocument().currentKit);
    const QStringList tableBefore = tableTexts();
    const QMap<QString, QByteArray> filesBefore = savedFiles();
    const int logBefore = log().size();

    trigger(action, saveDir->filePath("backup.kit"));
    if (interference != Interference::None) {
        // Well inside the transfer: some chunks are in, most are still to come. (The bar shows
        // the last transfer until the worker starts.)
        QTRY_VERIFY(worker()->isRunning() && window->findChild<QProgressBar *>()->value() >= 64);
        interfere(interference);
    }
    // Waited for by their number, so that a wrong box fails at once with both lists shown.
    QTRY_VERIFY_WITH_TIMEOUT(userBoxes().size() >= boxes.size(), 15000);
    QCOMPARE(userBoxes(), boxes);
    QVERIFY(!worker()->isRunning());
    // The port watch looks once a second, and not while a transfer runs.
    QTRY_COMPARE_WITH_TIMEOUT(log().mid(logBefore), logged, 5000);
    QCOMPARE(encodeKitRecord(window->kitDocument().currentKit), kitBefore);
    QCOMPARE(tableTexts(), tableBefore);
    QCOMPARE(savedFiles(), filesBefore);
    QCOMPARE(memory(), demoKitMemory(16));

    if (interference == Interference::None) {
        // Free again: a new read goes out to the module, which is still as faulty as before.
        const QString request = QString::fromLatin1(sysex::kitReadRequest(
                quint8(window->findChild<QComboBox *>("kitComboBox")->currentIndex()))
                                                            .toHex(' '));
        const int asked = module.received().count(request);
        window->findChild<QAction *>("action_data")->trigger();
        QTRY_COMPARE(module.received().count(request), asked + 1);
        QVERIFY(!answerer->boxes.contains(Box{ "warn", "Transferring..." }));
        return;
    }
    if (interference == Interference::ModuleGone)
        QVERIFY(startModule());
    // A refresh and a Connect find the module and read a whole kit again.
    window->findChild<QPushButton *>("refdevPushButton")->click();
    clickConnect();
    QTRY_COMPARE_WITH_TIMEOUT(log().count("Kit 1 Load OK"), 2, 15000);
    QCOMPARE(encodeKitRecord(window->kitDocument().currentKit), memoryKit(0));
    QCOMPARE(userBoxes(), boxes);
}

void TestFaults::floodOfForeignMessagesIsIgnored_data()
{
    QTest::addColumn<bool>("duringSaveAll");
    QTest::newRow("while idle") << false;
    QTest::newRow("during Save All") << true;
}

void TestFaults::floodOfForeignMessagesIsIgnored()
{
    QFETCH(bool, duringSaveAll);
    // Paced, so that the backup lasts through much of the flood.
    QVERIFY(startModule(duringSaveAll ? QStringList{ "--pace" } : QStringList{}));
    QVERIFY(openWindow());
    connectToModule();
    QVERIFY(log().contains("Kit 1 Load OK"));
    const QStringList logBefore = log();
    connect(
            window->modulePorts(), &ModulePorts::received, this, [this] { ++delivered; },
            Qt::DirectConnection);
    const qint64 residentBefore = residentBytes();

    const QString fileName = saveDir->filePath("all.kit");
    if (duringSaveAll) {
        trigger(Action::SaveAll, fileName);
        QTRY_VERIFY(worker()->isRunning());
    }
    const int sent = flood(100000);
    if (duringSaveAll) {
        QTRY_VERIFY_WITH_TIMEOUT(!userBoxes().isEmpty(), 15000);
        QCOMPARE(userBoxes(), (QList<Box>{ { "info", "Save all kits ok!" } }));
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.size(), 64 + 16 * 236);
        QCOMPARE(bytes.mid(32, 16 * 236), memory());
        // A reply lost in the crowd is asked for again after a while; say how often it was.
        const int chunkRequests = module.received().filter(QStringLiteral("f0 7f 45 46 ")).size();
        qInfo("%d chunk requests for %d chunks", chunkRequests, 8 + 118);
    }
    // The flood has been handed on once no message has come for a while.
    for (int seen = -1; seen != delivered;) {
        seen = delivered;
        QTest::qWait(500);
    }
    const qint64 growth = residentBytes() - residentBefore;
    qInfo("%d of %d sent messages reached the editor; resident memory grew by %lld kB",
            int(delivered), sent, growth / 1024);
    // Some of the flood may be lost on the way; most of it must have arrived to prove anything.
    QVERIFY2(delivered >= sent / 2, qPrintable(QString::number(delivered)));
#ifndef __SANITIZE_ADDRESS__
    // AddressSanitizer holds freed memory in quarantine, so there only the live count tells.
    QVERIFY2(growth < 64 * 1024 * 1024, qPrintable(QString::number(growth)));
#endif
    // Nothing of the flood is taken for the module's; what JACK says of a source that sends
    // too much is logged, once.
    QStringList after = log();
    const QStringList jack = after.filter(QRegularExpression("^0:JACK: "));
    for (const QString &line : jack)
        QCOMPARE(jack.count(line), 1);
    for (const QString &line : jack)
        after.removeOne(line);
    QCOMPARE(after, logBefore);
    if (!duringSaveAll)
        QVERIFY(answerer->boxes.isEmpty());

    window->findChild<QComboBox *>("kitComboBox")->setCurrentIndex(1);
    QTRY_VERIFY_WITH_TIMEOUT(log().contains("Kit 2 Load OK"), 15000);
    QCOMPARE(encodeKitRecord(window->kitDocument().currentKit), memoryKit(1));
}

void TestFaults::saveThatCannotBeWrittenKeepsThePreviousFile_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("message"); // %1: the file's path

    QTest::newRow("Save All below a regular file")
            << Action::SaveAll << "blocker/all.kit" << false << "Fail to open file %1";
    QTest::newRow("Save All to a full disk") << Action::SaveAll << "kept.kit" << true
                                             << "Fail to write file %1! The kits were not saved.";
    QTest::newRow("kit file below a regular file")
            << Action::SaveKitFile << "blocker/kit.kit" << false << "File open error!";
    QTest::newRow("kit file to a full disk") << Action::SaveKitFile << "kept.kit" << true
                                             << "File write error! The kit was not saved.";
}

void TestFaults::saveThatCannotBeWrittenKeepsThePreviousFile()
{
    QFETCH(Action, action);
    QFETCH(QString, name);
    QFETCH(bool, fullDisk);
    QFETCH(QString, message);

    QVERIFY(startModule());
    QVERIFY(openWindow());
    connectToModule();
    QVERIFY(log().contains("Kit 1 Load OK"));
    writeSaved("blocker", "not a folder");
    writeSaved("kept.kit", "the backup from last week");
    const QByteArray kitBefore = encodeKitRecord(window->kitDocument().currentKit);
    const QStringList tableBefore = tableTexts();
    const QMap<QString, QByteArray> filesBefore = savedFiles();

    const QString fileName = saveDir->filePath(name);
    {
        std::optional<FileSizeLimit> full;
        if (fullDisk)
            full.emplace();
        trigger(action, fileName);
        QTRY_VERIFY_WITH_TIMEOUT(!userBoxes().isEmpty(), 15000);
    }
    QCOMPARE(userBoxes(), (QList<Box>{ { "error", message.replace("%1", fileName) } }));
    // Neither the file asked for nor a temporary one has appeared; the old one is as it was.
    QCOMPARE(savedFiles(), filesBefore);
    QCOMPARE(encodeKitRecord(window->kitDocument().currentKit), kitBefore);
    QCOMPARE(tableTexts(), tableBefore);
    QCOMPARE(memory(), demoKitMemory(16));

    window->findChild<QComboBox *>("kitComboBox")->setCurrentIndex(1);
    QTRY_VERIFY_WITH_TIMEOUT(log().contains("Kit 2 Load OK"), 15000);
    QCOMPARE(encodeKitRecord(window->kitDocument().currentKit), memoryKit(1));
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
