/*
 * Plays the module in-process: a responder on FakePorts hands each request to a VirtualModule, or
 * to a test's altered version of it. Each test then checks what a finished, failed or abandoned
 * transfer leaves behind: the kit shown, the backup file written or not, the boxes, and the
 * progress bar. init builds each window on the manual test clock, loads the voice names and fills
 * the kit and target lists as identification would. Each test installs its own responder before
 * triggering a kit read or a Save All.
 */
#include "model/kitrecord.h"
#include "model/soundnames.h"
#include "model/sysex.h"
#include "support/filesizelimit.h"
#include "support/inprocessrig.h"
#include "support/modalanswerer.h"
#include "support/windowstate.h"
#include "support/workdir.h"
#include "virtualmodule.h"
#include "window/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <optional>

#include <csignal>
#include <sys/resource.h>

using Box = ModalAnswerer::Box;

// What a finished transfer leaves behind, with the test playing the module in-process, on the
// test clock.
class TestTransferCompletion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void onlyAWholeKitIsShown_data();
    void onlyAWholeKitIsShown();
    void saveAllWritesTheFile();
    void saveAllThatCannotBeWrittenSaysSo_data();
    void saveAllThatCannotBeWrittenSaysSo();
    void incompleteBackupIsNotWritten();
    void closingTheWindowDuringATransfer();

private:
    /// The module answers through `answer`, one message at a time: the GUI thread and the
    /// worker both send.
    void respond(const std::function<QList<QByteArray>(const QByteArray &)> &answer);
    void serveKitsOf(int byteCount);
    void serveModule();
    void selectKit(int index)
    {
        window->findChild<QComboBox *>("kitComboBox")->setCurrentIndex(index);
    }
    void saveAllTo(const QString &fileName);
    QStringList log() const
    {
        return window->findChild<QTextEdit *>("textEdit")->toPlainText().split('\n');
    }
    QByteArray readFile(const QString &name) const
    {
        QFile file(workDir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
    }

    // Also the working directory, entered once in initTestCase.
    QTemporaryDir workDir;
    FakePorts *ports = nullptr;
    ManualClock clock;
    std::shared_ptr<VirtualModule> module;
    ModalAnswerer *answerer = nullptr;
    MainWindow *window = nullptr;
};

void TestTransferCompletion::initTestCase()
{
    QVERIFY(enterWorkDir(workDir.path()));
}

void TestTransferCompletion::init()
{
    // A fresh module per test, so memory one test changes is not seen by the next.
    module = std::make_shared<VirtualModule>(ModuleOptions{});
    answerer = new ModalAnswerer(this);
    window = windowOnFakePorts(ports);
    paceTestClock(window, ports, clock);
    window->setFileChooser(answerer->fileChooser());
    QVERIFY(answerer->boxes.isEmpty());
    // As after the module's identification: the kit's voices can be shown.
    QFile names(buildFile("NV2400_SoundName.bin"));
    QVERIFY(names.open(QIODevice::ReadOnly));
    window->kitDocument().catalog = VoiceCatalog::fromVoices(*readSoundNames(names));
    // Model 0 with three kits, matching the three entries added below.
    setModel(window, 0);
    setKitCount(window, 3);
    for (const char *name : { "kitComboBox", "targetComboBox" }) {
        // Blocking signals stops the filling of the empty lists from changing their current index
        // and starting a kit read; selectKit starts one on purpose.
        QSignalBlocker quiet(window->findChild<QComboBox *>(name));
        window->findChild<QComboBox *>(name)->addItems({ "1", "2", "3" });
    }
    // A version that needs more than 16 bits, which the backup must keep whole at its end.
    window->findChild<QLineEdit *>("verLineEdit")->setText("70000");
}

void TestTransferCompletion::cleanup()
{
    delete window;
    window = nullptr;
    delete answerer;
}

void TestTransferCompletion::respond(
        const std::function<QList<QByteArray>(const QByteArray &)> &answer)
{
    // The mutex lives in the responder itself, so it outlasts this call and serialises every
    // answer from both threads.
    auto lock = std::make_shared<std::mutex>();
    ports->line().setResponder([lock, answer](const QByteArray &message) {
        std::lock_guard<std::mutex> guard(*lock);
        return answer(message);
    });
}

void TestTransferCompletion::serveModule()
{
    // The copy keeps the module alive for as long as the responder holds it.
    std::shared_ptr<VirtualModule> served = module;
    respond([served](const QByteArray &message) { return served->receive(message); });
}

// A module whose kit reads deliver `byteCount` bytes: its kits with a few bytes more or less.
void TestTransferCompletion::serveKitsOf(int byteCount)
{
    std::shared_ptr<VirtualModule> served = module;
    respond([served, byteCount](const QByteArray &message) {
        if (sysex::classifyRequest(message) == sysex::Request::KitRead) {
            // Each kit takes 236 bytes of module memory, so kit index n starts 236 × n past
            // memoryBase; kit 3 (index 2) starts 472 bytes in. The header then announces byteCount
            // bytes instead of 236.
            const quint32 start = VirtualModule::memoryBase + 236 * sysex::requestValue(message);
            return QList<QByteArray>{ sysex::transferHeader({ start, 1, quint16(byteCount) }) };
        }
        return served->receive(message);
    });
}

void TestTransferCompletion::saveAllTo(const QString &fileName)
{
    answerer->queueFile(fileName);
    // The answerer gives the queued name to the file dialog this action opens.
    window->findChild<QAction *>("action_A")->trigger();
}

void TestTransferCompletion::onlyAWholeKitIsShown_data()
{
    QTest::addColumn<int>("byteCount");
    QTest::addColumn<bool>("shown");
    // One byte short and one byte over are both refused; only exactly 236 loads.
    QTest::newRow("235 bytes") << 235 << false;
    QTest::newRow("236 bytes") << 236 << true;
    QTest::newRow("237 bytes") << 237 << false;
}

void TestTransferCompletion::onlyAWholeKitIsShown()
{
    QFETCH(int, byteCount);
    QFETCH(bool, shown);
    serveKitsOf(byteCount);
    auto *progress = window->findChild<QProgressBar *>();
    // Index 2 is reported in the log as kit 3.
    selectKit(2);
    if (shown) {
        QTRY_COMPARE(log().last(), QStringLiteral("Kit 3 Load OK"));
        // The shown kit equals, byte for byte, the module's third kit at offset 2 × 236 = 472.
        QCOMPARE(encodeKitRecord(window->kitDocument().currentKit),
                module->memory().mid(2 * 236, 236));
        QCOMPARE(
                window->findChild<QLineEdit *>("kitNameEdit")->text(), QStringLiteral("Funk Room"));
        QVERIFY(answerer->boxes.isEmpty());
    } else {
        QTRY_COMPARE(answerer->boxes, (QList<Box>{ { "error", "Error byte number!" } }));
        // On refusal the kit stays unloaded, with magic 0 and a blank table.
        QCOMPARE(window->kitDocument().currentKit.magic, 0u);
        QVERIFY(window->findChild<QTableWidget *>("tableWidget")->item(0, 0)->text().isEmpty());
    }
    // Both outcomes leave the progress bar hidden.
    QVERIFY(progress->isHidden());
}

void TestTransferCompletion::saveAllWritesTheFile()
{
    serveModule();
    saveAllTo(workDir.filePath("backup.kit"));
    QTRY_COMPARE(answerer->boxes, (QList<Box>{ { "info", "Save all kits ok!" } }));
    const QByteArray file = readFile("backup.kit");
    const QByteArray memory = module->memory();
    // The module's memory is wrapped in 64 more bytes: 32 before it and 32 after. The last eight
    // of those hold the dump tag and then the version 70000, both little-endian.
    QCOMPARE(file.size(), memory.size() + 64);
    QCOMPARE(file.mid(32, memory.size()), memory);
    QCOMPARE(file.mid(4, 8),
            QByteArray::fromHex("00000000"
                                "03000000")); // 70000 fits no 16 bits
    QCOMPARE(qFromLittleEndian<qint32>(file.constData() + file.size() - 4), 70000);
    QCOMPARE(qFromLittleEndian<quint32>(file.constData() + file.size() - 8),
            VirtualModule::allKitsDumpTag);
}

void TestTransferCompletion::saveAllThatCannotBeWrittenSaysSo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<Box>("box");
    // "blocker" is created below as a regular file, so nothing can be opened beneath it.
    QTest::newRow("below a regular file")
            << "blocker/backup.kit" << false
            << Box{ "error", "Fail to open file " + workDir.filePath("blocker/backup.kit") };
    QTest::newRow("full disk") << "kept.kit" << true
                               << Box{ "error",
                                      "Fail to write file " + workDir.filePath("kept.kit")
                                              + "! The kits were not saved." };
}

void TestTransferCompletion::saveAllThatCannotBeWrittenSaysSo()
{
    QFETCH(QString, name);
    QFETCH(bool, fullDisk);
    QFETCH(Box, box);
    // Both files exist in every row. kept.kit holds older content that a failed save must leave as
    // it was.
    QFile blocker(workDir.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QFile kept(workDir.filePath("kept.kit"));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("the backup from last week");
    kept.close();

    serveModule();
    saveAllTo(workDir.filePath(name));
    // Only the full-disk row limits file size, from just after the save is triggered until the
    // error box appears.
    std::optional<FileSizeLimit> limit;
    if (fullDisk)
        limit.emplace(1000);
    QTRY_VERIFY_WITH_TIMEOUT(
            !answerer->boxes.isEmpty() && answerer->boxes.last().title == QLatin1String("error"),
            10000);
    // Lifted before the checks below read and list files.
    limit.reset();
    QCOMPARE(answerer->boxes.last(), box);
    QCOMPARE(readFile("kept.kit"), QByteArray("the backup from last week"));
    // Neither the file asked for nor a temporary one is left behind.
    QCOMPARE(QDir(workDir.path()).entryList({ "kept.kit*" }, QDir::Files),
            QStringList{ "kept.kit" });
    QVERIFY(!QFile::exists(workDir.filePath("blocker/backup.kit")));
}

void TestTransferCompletion::incompleteBackupIsNotWritten()
{
    // A module that answers every chunk with an empty piece: no chunk of what was asked.
    std::shared_ptr<VirtualModule> served = module;
    respond([served](const QByteArray &message) {
        if (sysex::classifyRequest(message) == sysex::Request::ChunkRead)
            return QList<QByteArray>{ QByteArray::fromHex("f07f7e7d0000f7") };
        return served->receive(message);
    });
    saveAllTo(workDir.filePath("short.kit"));
    QTRY_COMPARE_WITH_TIMEOUT(
            answerer->boxes, (QList<Box>{ { "error", "Transfer failed: damaged data!" } }), 10000);
    // The failed transfer leaves no file, not even a partial one.
    QVERIFY(!QFile::exists(workDir.filePath("short.kit")));
}

void TestTransferCompletion::closingTheWindowDuringATransfer()
{
    std::shared_ptr<VirtualModule> served = module;
    // Chunk reads go unanswered, so the transfer is still waiting when the window is deleted.
    respond([served](const QByteArray &message) {
        if (sysex::classifyRequest(message) == sysex::Request::ChunkRead)
            return QList<QByteArray>(); // the module goes quiet
        return served->receive(message);
    });
    selectKit(1);
    // The read runs on the window's worker thread; wait until it has started.
    QTRY_VERIFY(window->findChild<QThread *>()->isRunning());
    QVERIFY(!window->findChild<QProgressBar *>()->isHidden());
    QElapsedTimer timer;
    timer.start();
    // Deleting the window must stop the waiting worker within a second and raise no box.
    delete window;
    window = nullptr;
    QVERIFY(timer.elapsed() < 1000);
    QVERIFY(answerer->boxes.isEmpty());
}

QTEST_MAIN(TestTransferCompletion)
#include "tst_transfercompletion.moc"
