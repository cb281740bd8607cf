/*
 * Runs the command-line tool as a child process through cli() and checks its exit status, standard
 * output and its own stderr lines. The first tests need no module: pure port choice, help, usage
 * errors, and file-only commands. The rest start the virtual module over the rig's private JACK
 * server, or a silent MIDI peer, and check what reached the module and its memory file.
 * initTestCase() starts the server once, init() removes the memory file so each module starts from
 * its default kits, and cleanup() ends the module. The tests expect status 0 for success and 1 for
 * a failure or a difference found. They expect 2 for refused usage, ports, slots or an unreadable
 * diff, and 130 after a stop signal.
 */
#include "midi/portchoice.h"
#include "model/allkitsfile.h"
#include "model/kitbackup.h"
#include "model/kitdiff.h"
#include "model/kitrecord.h"
#include "model/kittext.h"
#include "model/safewrite.h"
#include "support/midipeer.h"
#include "support/modulerig.h"
#include "support/workdir.h"
#include "virtualmodule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// One finished run of the tool; status stays -1 unless the tool exited normally within cli()'s
// time limit.
struct Run
{
    int status = -1;
    QString out;
    QStringList err; // its lines
    QString allErr; // libjack's and Qt's too
};

} // namespace

// padcraft-cli as a script runs it, against the virtual module over a private JACK server.
class TestCli : public QObject, public ModuleRig
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void portChoice_data();
    void portChoice();
    void helpForEveryCommand_data();
    void helpForEveryCommand();
    void wrongUsage_data();
    void wrongUsage();
    void showPrintsTheKit();
    void showRefusesWhatItCannotRead();
    void diffOfTwoFiles();
    void libraryFromTheShell();

    // From here on the tests use the JACK server, most of them with a module started first.
    void portsAndIdentify();
    void backupChangeRestoreGivesTheKitsBack();
    void portThatIsNotThere_data();
    void portThatIsNotThere();
    void silentModuleStopsTheBackup();
    void stopSignalsCloseThePorts_data();
    void stopSignalsCloseThePorts();
    void strayChunkRepliesNeverShiftTheBackup_data();
    void strayChunkRepliesNeverShiftTheBackup();
    void moduleThatNeverAnswers();
    void restoreThatReadsBackSomethingElse();
    void diffWithAKitOfTheModule();
    void sheetOfASlotAndTheMonitor();
    void programsAnswerWithoutADisplay_data();
    void programsAnswerWithoutADisplay();

private:
    Run cli(const QStringList &arguments);
};

void TestCli::initTestCase()
{
    QString error;
    // Without the sound-name files in the working folder: show must find them where it is told or
    // beside the tool.
    QVERIFY2(startRig(&error, false), qPrintable(error));
    // The editor's kit library that backup and restore keep kits in, new for every run.
    qputenv("XDG_DATA_HOME", QFile::encodeName(workDir.filePath("data")));
}

void TestCli::init()
{
    // Each module then starts from its default memory; the kit library under the working folder
    // stays from test to test.
    QFile::remove(filePath("memory.bin"));
}

void TestCli::cleanup()
{
    // Only the module needs ending: these tests never make a window or answerer, and deleting
    // their null pointers does nothing.
    stopRig();
}

Run TestCli::cli(const QStringList &arguments)
{
    QProcess process;
    // The event loop keeps running, so that the module's trace is read while the tool works:
    // a module whose output pipe is full stops answering.
    QEventLoop loop;
    // The loop ends at the first of three: the tool exits, any process error, or 60 s.
    connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
            &QEventLoop::quit);
    connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    process.start(QStringLiteral(PADCRAFT_CLI_PATH), arguments);
    loop.exec();
    Run run;
    // A program that never started leaves status -1 and nothing captured.
    if (process.error() == QProcess::FailedToStart)
        return run;
    // Still running means the 60 s ran out: the tool is killed and the run counts as -1 with no
    // output.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // exitCode() has no meaning after a crash, so status stays -1 then.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.allErr = QString::fromUtf8(process.readAllStandardError());
    // libjack talks on stderr when a client cannot reach a server; the tool's own lines start
    // with its name.
    for (const QString &line : run.allErr.split('\n')) {
        if (line.startsWith(QLatin1String("padcraft-cli")))
            run.err << line;
    }
    return run;
}

// Rows give the port list, the wish, the expected index and the error text. An empty wish takes
// the last port (index 2 of 3), a number is an index, and a whole name matches exactly. Otherwise
// a part of one name matches in any case, and a part of two names is refused.
void TestCli::portChoice_data()
{
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("error");

    const QStringList ports{ "system:midi_capture_1", "Padcraft Module:MIDI Out",
        "Padcraft Module Input:MIDI In" };
    QTest::newRow("default is the last") << ports << "" << 2 << "";
    QTest::newRow("number") << ports << "1" << 1 << "";
    QTest::newRow("number past the list")
            << ports << "3" << -1 << "there is no MIDI input port 3 (they are numbered 0 to 2)";
    QTest::newRow("negative number")
            << ports << "-1" << -1 << "there is no MIDI input port -1 (they are numbered 0 to 2)";
    QTest::newRow("whole name") << ports << "Padcraft Module:MIDI Out" << 1 << "";
    QTest::newRow("part of one name, any case") << ports << "module input" << 2 << "";
    QTest::newRow("part of two names")
            << ports << "Padcraft" << -1 << "more than one MIDI input port matches \"Padcraft\"";
    // "Drum" is inside both names, yet the exact match wins: index 0 and no error.
    QTest::newRow("whole name that is also a part")
            << QStringList{ "Drum", "Drum 2" } << "Drum" << 0 << "";
    QTest::newRow("no match") << ports << "Synth" << -1 << "no MIDI input port matches \"Synth\"";
    // With no ports, even the empty wish fails: -1.
    QTest::newRow("no ports") << QStringList{} << "" << -1 << "no MIDI input port is available";
}

void TestCli::portChoice()
{
    QFETCH(QStringList, ports);
    QFETCH(QString, wanted);
    QFETCH(int, chosen);
    QFETCH(QString, error);
    QString reason;
    // Every failure returns -1 with a reason; when a port is chosen the reason must stay empty.
    QCOMPARE(choosePort(ports, wanted, QStringLiteral("input"), &reason), chosen);
    QCOMPARE(reason, error);
}

// Help may sit before the command, after it, or after a file argument; each row gives the end of
// the usage line it must print.
void TestCli::helpForEveryCommand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage"); // how the usage line ends

    QTest::newRow("general") << QStringList{ "--help" } << "[options] COMMAND";
    QTest::newRow("ports") << QStringList{ "ports", "--help" } << "[options] ports";
    QTest::newRow("identify") << QStringList{ "identify", "-h" } << "[options] identify";
    QTest::newRow("backup") << QStringList{ "backup", "--help" } << "[options] backup DIR";
    QTest::newRow("restore") << QStringList{ "--help", "restore" } << "[options] restore FILE...";
    QTest::newRow("show") << QStringList{ "show", "x.kit", "--help" } << "[options] show FILE.kit";
    QTest::newRow("diff") << QStringList{ "diff", "--help" } << "[options] diff A.kit B.kit";
    QTest::newRow("sheet") << QStringList{ "sheet", "--help" } << "[options] sheet FILE.kit";
    QTest::newRow("monitor") << QStringList{ "monitor", "--help" } << "[options] monitor";
    QTest::newRow("library") << QStringList{ "library", "--help" }
                             << "[options] library SUBCOMMAND [ARGUMENTS...]";
    QTest::newRow("library, help first") << QStringList{ "--help", "library", "search" }
                                         << "[options] library SUBCOMMAND [ARGUMENTS...]";
}

void TestCli::helpForEveryCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, usage);
    const Run run = cli(arguments);
    QCOMPARE(run.status, 0);
    // Only the first output line is checked; help goes to stdout with status 0 and no error lines
    // of the tool's own.
    QVERIFY2(run.out.section('\n', 0, 0).endsWith(usage), qPrintable(run.out));
    QVERIFY(run.err.isEmpty());
}

// Each row is a command line the tool must refuse, with the one error line expected after the
// tool's name prefix.
void TestCli::wrongUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no command") << QStringList{}
                                << "no command given; padcraft-cli --help lists them";
    QTest::newRow("unknown command")
            << QStringList{ "frob" } << "unknown command \"frob\"; padcraft-cli --help lists them";
    QTest::newRow("missing folder")
            << QStringList{ "backup" }
            << "usage: padcraft-cli backup DIR (see padcraft-cli backup --help)";
    QTest::newRow("two kit files") << QStringList{ "show", "a.kit", "b.kit" }
                                   << "usage: padcraft-cli show FILE.kit (see padcraft-cli show "
                                      "--help)";
    QTest::newRow("nothing to restore") << QStringList{ "restore", "--in",
        "0" } << "usage: padcraft-cli restore FILE... (see padcraft-cli restore --help)";
    QTest::newRow("extra word") << QStringList{ "ports", "now" }
                                << "usage: padcraft-cli ports (see padcraft-cli ports --help)";
    // Options no command knows are reported in the parser's own wording, not the tool's.
    QTest::newRow("unknown option")
            << QStringList{ "identify", "--bogus" } << "Unknown option 'bogus'.";
    QTest::newRow("option of another command")
            << QStringList{ "show", "a.kit", "--in", "0" } << "Unknown option 'in'.";
    // A port option is refused for a command that talks to no module, even when it comes before
    // the command.
    QTest::newRow("port before a command without one") << QStringList{ "--out", "0", "show",
        "a.kit" } << "show talks to no module; --in and --out are not for it";
    QTest::newRow("diff of one file") << QStringList{ "diff",
        "a.kit" } << "usage: padcraft-cli diff A.kit B.kit (see padcraft-cli diff --help)";
    QTest::newRow("diff of a slot and two files") << QStringList{ "diff", "--slot", "1", "a.kit",
        "b.kit" } << "usage: padcraft-cli diff A.kit B.kit (see padcraft-cli diff --help)";
    // A slot must be a number; the refusal quotes the word given.
    QTest::newRow("slot that is no number") << QStringList{ "diff", "--slot", "two", "a.kit" }
                                            << "--slot takes a kit number, not \"two\"";
    QTest::newRow("port for a diff of files") << QStringList{ "diff", "a.kit", "b.kit", "--in",
        "0" } << "diff of two files talks to no module; --in and --out are for --slot";
    QTest::newRow("json for a backup")
            << QStringList{ "backup", "dir", "--json" } << "Unknown option 'json'.";
    QTest::newRow("library for show") << QStringList{ "--library", "l.sqlite", "show", "a.kit" }
                                      << "show keeps nothing in the kit library; --library is "
                                         "not for it";
    QTest::newRow("sheet without an output")
            << QStringList{ "sheet", "a.kit" } << "sheet needs -o FILE, the sheet to write";
    QTest::newRow("sheet of an unknown ending") << QStringList{ "sheet", "a.kit", "-o",
        "a.txt" } << "a.txt does not end in .pdf, .html or .csv; name the format with --format";
    QTest::newRow("sheet of an unknown format") << QStringList{ "sheet", "a.kit", "-o", "a.txt",
        "--format", "doc" } << "--format takes pdf, html or csv, not \"doc\"";
    QTest::newRow("sheet of a file and a slot") << QStringList{ "sheet", "--slot", "2", "a.kit",
        "-o", "a.pdf" } << "usage: padcraft-cli sheet FILE.kit (see padcraft-cli sheet --help)";
    QTest::newRow("library without a subcommand")
            << QStringList{ "library" }
            << "library needs a subcommand; padcraft-cli library --help lists them";
    QTest::newRow("unknown library subcommand") << QStringList{ "library",
        "merge" } << "unknown library subcommand \"merge\"; padcraft-cli library --help lists them";
    QTest::newRow("import of nothing") << QStringList{ "library", "import" }
                                       << "usage: padcraft-cli library import PATH... (see "
                                          "padcraft-cli library --help)";
    QTest::newRow("history without a slot")
            << QStringList{ "library", "history", "--model", "0" }
            << "usage: padcraft-cli library history --model M --slot N [--json] (see "
               "padcraft-cli library --help)";
    QTest::newRow("history of an unknown model") << QStringList{ "library", "history", "--model",
        "TR-808", "--slot", "1" } << "--model takes NV-2400, KQ-117M, 0 or 1, not \"TR-808\"";
    QTest::newRow("tag for an import") << QStringList{ "library", "import", ".", "--tag", "x" }
                                       << "--tag is not for library import";
    QTest::newRow("export of no number") << QStringList{ "library", "export", "seven", "x.kit" }
                                         << "\"seven\" is no entry or version number";
}

// Usage errors give status 2, exactly one line of the tool's own on stderr, and nothing on stdout;
// no module is started for these rows.
void TestCli::wrongUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const Run run = cli(arguments);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.err, QStringList{ "padcraft-cli: " + reason });
    QVERIFY(run.out.isEmpty());
}

void TestCli::showPrintsTheKit()
{
    // Kit 7 of a 16-kit demo memory: each kit is 236 bytes, so it starts at byte 6 × 236 = 1416.
    const QByteArray kitBytes = demoKitMemory(16).mid(6 * 236, 236);
    const QString kitFile = workDir.filePath("07 Double Kick.kit");
    QCOMPARE(writeWholeFile(kitFile, kitBytes), FileWrite::Written);
    const QString soundNames = buildFile("NV2400_SoundName.bin");
    QFile names(soundNames);
    QVERIFY(names.open(QIODevice::ReadOnly));
    const std::optional<VoiceLists> voices = readSoundNames(names);
    QVERIFY(voices);

    const Run named = cli({ "show", kitFile, "--sound-names", soundNames });
    QCOMPARE(named.status, 0);
    // The tool's text must equal kitTable() of the same record, with the parsed names here and
    // with none in the second run.
    QCOMPARE(named.out, kitTable(decodeKitRecord(kitBytes), &*voices));
    QVERIFY(named.out.startsWith("Kit 7 \"Double Kick\"\n"));
    QVERIFY2(named.allErr.isEmpty(), qPrintable(named.allErr));
    const Run numbered = cli({ "show", kitFile });
    QCOMPARE(numbered.status, 0);
    QCOMPARE(numbered.out, kitTable(decodeKitRecord(kitBytes), nullptr));
    // A model, or the file's bare name, is found where the editor looks (beside the tool).
    for (const char *names : { "NV-2400", "NV2400_SoundName.bin" }) {
        const Run found = cli({ "show", kitFile, "-s", names });
        QCOMPARE(found.status, 0);
        QCOMPARE(found.out, named.out);
    }
}

void TestCli::libraryFromTheShell()
{
    // A library of its own, and a folder of kits as a drummer's disk has them.
    const QString library = workDir.filePath("own.sqlite");
    const QString kits = folder("disk/kits");
    folder("disk/kits/sub");
    const QByteArray memory = demoKitMemory(4);
    // Kit 2 is bytes 236 to 471 of memory; bytes 220 to 235 of a record hold its name, padded here
    // with zero bytes.
    QByteArray renamed = memory.mid(236, 236);
    renamed.replace(220, 16, QByteArray("Second Name").leftJustified(16, '\0'));
    AllKitsFileInfo info;
    info.kitCount = 4;
    QCOMPARE(writeWholeFile(kits + "/all.kit", allKitsFile(memory, info)), FileWrite::Written);
    QCOMPARE(writeWholeFile(kits + "/sub/renamed.kit", renamed), FileWrite::Written);
    QCOMPARE(writeWholeFile(kits + "/sub/notes.txt", "spare heads"), FileWrite::Written);

    const Run imported = cli({ "library", "import", kits, "--library", library });
    QCOMPARE(imported.status, 0);
    // Four kits from all.kit plus renamed.kit make 5. renamed.kit is kit 2 again under a new name,
    // so only 4 are new. notes.txt is reported as not a kit.
    QCOMPARE(imported.out, "5 kits, 4 new, 1 file not kits: " + kits + "/sub/notes.txt\n");
    QVERIFY(imported.err.isEmpty());

    const Run found = cli({ "--library", library, "library", "search", "second", "--json" });
    QCOMPARE(found.status, 0);
    const QJsonArray entries = QJsonDocument::fromJson(found.out.toUtf8()).array();
    QCOMPARE(entries.size(), 1);
    const QJsonObject jazz = entries.first().toObject();
    // The one entry found keeps both names it was seen under; its current name and source are
    // those of renamed.kit.
    QCOMPARE(jazz["names"].toVariant().toStringList(), (QStringList{ "Jazz Club", "Second Name" }));
    QCOMPARE(jazz["name"].toString(), QStringLiteral("Second Name"));
    QCOMPARE(jazz["source"]["path"].toString(), kits + "/sub/renamed.kit");

    const Run listed = cli({ "library", "search", "--library", library });
    QCOMPARE(listed.status, 0);
    QCOMPARE(listed.out.count('\n'), 5); // the heading and four entries
    QVERIFY(listed.out.contains("Second Name"));

    // An all-kits file of two entries, in the order given, that restore takes kit by kit.
    const QString id = QString::number(jazz["id"].toInt());
    QString rock;
    const Run all = cli({ "library", "search", "--json", "--library", library });
    // A search with no words lists every entry; the id of the one named Rock Hall is picked out.
    for (const QJsonValue &entry : QJsonDocument::fromJson(all.out.toUtf8()).array()) {
        if (entry["name"] == "Rock Hall")
            rock = QString::number(entry["id"].toInt());
    }
    QVERIFY(!rock.isEmpty());
    const QString made = workDir.filePath("two.kit");
    const Run backup = cli({ "library", "backup", made, id, rock, "--library", library });
    QCOMPARE(backup.status, 0);
    QCOMPARE(backup.out, "2 kits written to " + made + '\n');
    const std::optional<QList<KitRecord>> two = readAllKitsFile(readFile(made));
    QVERIFY(two);
    QCOMPARE(kitName(two->at(0)), QStringLiteral("Second Name"));
    // Rock Hall is memory's first kit; from byte 8 on, its record in the written file equals that
    // kit's bytes 8 to 235.
    QCOMPARE(two->at(1).kitNumber, 1u);
    QCOMPARE(encodeKitRecord(two->at(1)).mid(8), memory.mid(8, 228));

    const Run exported =
            cli({ "library", "export", rock, workDir.filePath("rock.kit"), "--library", library });
    QCOMPARE(exported.status, 0);
    // As last seen: kit 2 of two.kit.
    QCOMPARE(readFile(workDir.filePath("rock.kit")), encodeKitRecord(two->at(1)));
    const Run missing =
            cli({ "library", "export", "999", workDir.filePath("x.kit"), "--library", library });
    // An unknown id is a failure of the run (1), not of usage (2).
    QCOMPARE(missing.status, 1);
    QVERIFY2(missing.err.value(0).endsWith("it holds no kit 999"),
            qPrintable(missing.err.join('|')));

    // A damaged library is said and left as it is.
    const QString damaged = workDir.filePath("damaged.sqlite");
    QCOMPARE(writeWholeFile(damaged, QByteArray(3000, 'z')), FileWrite::Written);
    const Run refused = cli({ "library", "search", "--library", damaged });
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.value(0).contains(damaged), qPrintable(refused.err.join('|')));
    // All 3000 bytes of the damaged file must come through unchanged.
    QCOMPARE(readFile(damaged), QByteArray(3000, 'z'));
}

void TestCli::showRefusesWhatItCannotRead()
{
    const QString notAKit = workDir.filePath("notes.kit");
    QCOMPARE(writeWholeFile(notAKit, QByteArray(236, 'x')), FileWrite::Written);
    const QString kitFile = workDir.filePath("kit.kit");
    // A one-kit memory is exactly one 236-byte record, so the file is a readable kit.
    QCOMPARE(writeWholeFile(kitFile, demoKitMemory(1)), FileWrite::Written);
    const QString missing = workDir.filePath("missing.kit");

    // Each case pairs a command line with the only error expected; a file that cannot be opened
    // and one with the wrong content get different messages, for kit files and sound-name files
    // alike.
    const QList<QPair<QStringList, QString>> cases{
        { { "show", missing }, "cannot open " + missing },
        { { "show", notAKit }, notAKit + " is not a kit file" },
        { { "show", kitFile, "-s", missing }, "cannot open " + missing },
        { { "show", kitFile, "-s", notAKit }, notAKit + " is not a sound-name file" },
    };
    for (const auto &[arguments, reason] : cases) {
        const Run run = cli(arguments);
        // Unreadable files are a failure of the run (1), unlike usage errors (2).
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err, QStringList{ "padcraft-cli: " + reason });
        QVERIFY(run.out.isEmpty());
    }
}

void TestCli::diffOfTwoFiles()
{
    const QByteArray kitBytes = demoKitMemory(16).mid(6 * 236, 236);
    const QString first = workDir.filePath("first.kit");
    QCOMPARE(writeWholeFile(first, kitBytes), FileWrite::Written);
    KitRecord changed = decodeKitRecord(kitBytes);
    // Two real differences: pad 6's volume rises by 9, and the effect level's lowest bit flips.
    changed.pads[6].volume = quint8(changed.pads[6].volume + 9);
    changed.fxLevel = quint8(changed.fxLevel ^ 1);
    changed.kitNumber = 11; // another slot is no difference
    const QString second = workDir.filePath("second.kit");
    QCOMPARE(writeWholeFile(second, encodeKitRecord(changed)), FileWrite::Written);
    const QString notAKit = workDir.filePath("notes.kit");
    QCOMPARE(writeWholeFile(notAKit, QByteArray(236, 'x')), FileWrite::Written);

    const Run same = cli({ "diff", first, first });
    QCOMPARE(same.status, 0);
    QVERIFY(same.out.isEmpty() && same.err.isEmpty());

    const Run differ = cli({ "diff", first, second, "-s", buildFile("NV2400_SoundName.bin") });
    // Differences give status 1; two copies of one file give 0 and print nothing at all.
    QCOMPARE(differ.status, 1);
    QStringList expected;
    // The expected lines come from kitDifferences() with no sound names, though the tool got -s:
    // these two lines read the same either way.
    for (const KitDifference &difference :
            kitDifferences(decodeKitRecord(kitBytes), changed, nullptr))
        expected << difference.line();
    QCOMPARE(expected.size(), 2);
    QCOMPARE(differ.out, expected.join('\n') + '\n');
    // Pad 6 shows as SNARE-Head, the old value first; a volume of 40 raised to 49 prints "40 ->
    // 49".
    QVERIFY(differ.out.contains(QStringLiteral("SNARE-Head VOLUME: %1 -> %2\n")
                                        .arg(changed.pads[6].volume - 9)
                                        .arg(changed.pads[6].volume)));

    // A kit that cannot be read is trouble, not a difference.
    const Run trouble = cli({ "diff", first, notAKit });
    QCOMPARE(trouble.status, 2);
    QCOMPARE(trouble.err, QStringList{ "padcraft-cli: " + notAKit + " is not a kit file" });
    QVERIFY(trouble.out.isEmpty());

    // The same kit for scripts.
    const Run json = cli({ "show", "--json", first });
    QCOMPARE(json.status, 0);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.out.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // --json output must equal kitJson() of the record with no sound names.
    QCOMPARE(document.object(), kitJson(decodeKitRecord(kitBytes), nullptr));
}

void TestCli::portsAndIdentify()
{
    QVERIFY(startModule());
    const Run ports = cli({ "ports" });
    QCOMPARE(ports.status, 0);
    // Each list is a heading and then indented "number  name" lines. The module's output port must
    // appear among the inputs and its input port among the outputs, with any other ports around
    // them.
    QVERIFY2(ports.out.contains(QRegularExpression(
                     "^Inputs:\n(  \\d+  .*\n)*  \\d+  Padcraft Module:MIDI Out\n(  .*\n)*"
                     "Outputs:\n(  \\d+  .*\n)*  \\d+  Padcraft Module Input:MIDI In\n")),
            qPrintable(ports.out));

    const Run identity = cli({ "identify" });
    QCOMPARE(identity.status, 0);
    // No ports are named, so the default, the last listed port, must be the module's on each side.
    QCOMPARE(identity.out,
            QStringLiteral("Model: NV-2400\nKit version: 258\nKits: 16\nGenerate time: "
                           "2026-11-30\nInput: Padcraft Module:MIDI Out\nOutput: Padcraft "
                           "Module Input:MIDI In\n"));
    QVERIFY(identity.err.isEmpty());

    const Run json = cli({ "identify", "--json" });
    QCOMPARE(json.status, 0);
    // The JSON form holds the same facts, with the model's number added.
    QCOMPARE(QJsonDocument::fromJson(json.out.toUtf8()).object(),
            (QJsonObject{ { "model", "NV-2400" }, { "modelNumber", 0 }, { "kitVersion", 258 },
                    { "kits", 16 }, { "generateTime", "2026-11-30" },
                    { "input", "Padcraft Module:MIDI Out" },
                    { "output", "Padcraft Module Input:MIDI In" } }));
}

void TestCli::backupChangeRestoreGivesTheKitsBack()
{
    QVERIFY(startModule());
    const QByteArray original = memory();
    const QString backup = workDir.filePath("nightly/2026-12-01"); // made by the tool

    // Port names match case-insensitively by part, and options may come before or after the
    // command.
    const Run saved = cli({ "--in", "padcraft module", "backup", backup, "--out", "MODULE INPUT" });
    QCOMPARE(saved.status, 0);
    QCOMPARE(saved.out, "16 kits saved to " + backup + ".\n");
    QVERIFY(saved.err.isEmpty());
    const QStringList files = QDir(backup).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files.size(), 16);
    for (int slot = 0; slot < 16; ++slot) {
        // The listing is sorted by name, and it must line up with the slots: each file is named by
        // backupFileName() and holds exactly that slot's 236 bytes.
        QCOMPARE(files[slot], backupFileName(slot, 16, kitName(decodeKitRecord(memoryKit(slot)))));
        QCOMPARE(readFile(backup + '/' + files[slot]), memoryKit(slot));
    }

    // Two kits change in the module, through the tool itself.
    const QString changed = folder("changed");
    // Slots 2 and 9, which are kits 3 and 10, get pad 16's volume set to 1 and the name Changed.
    for (int slot : { 2, 9 }) {
        KitRecord kit = decodeKitRecord(memoryKit(slot));
        kit.pads[16].volume = 1;
        setKitName(kit, "Changed");
        QCOMPARE(writeWholeFile(changed + '/' + files[slot], encodeKitRecord(kit)),
                FileWrite::Written);
    }
    const Run edit = cli({ "restore", changed + '/' + files[9], changed + '/' + files[2] });
    QCOMPARE(edit.status, 0);
    // Kit 10's file is given first, yet the tool reports kit 3 first.
    QCOMPARE(edit.out,
            QStringLiteral("Kit 3 restored and verified.\nKit 10 restored and verified.\n"
                           "2 kits restored and verified.\n"));
    // Retried, as the module's memory file may be written after the tool exits.
    QTRY_COMPARE(kitName(decodeKitRecord(memoryKit(9))), QStringLiteral("Changed"));
    QVERIFY(memory() != original);

    // A backup folder restores all 16 kits in it.
    const Run back = cli({ "restore", backup });
    QCOMPARE(back.status, 0);
    QVERIFY2(back.out.endsWith("Kit 16 restored and verified.\n16 kits restored and verified.\n"),
            qPrintable(back.out));
    QVERIFY(back.err.isEmpty());
    QTRY_COMPARE(memory(), original);

    // What the editor's Save All writes comes back whole too.
    QCOMPARE(cli({ "restore", changed }).status, 0);
    QTRY_VERIFY(memory() != original);
    AllKitsFileInfo info;
    info.kitCount = 16;
    const QString all = workDir.filePath("all kits.kit");
    // Original memory as one all-kits file, restored kit by kit from kit 1.
    QCOMPARE(writeWholeFile(all, allKitsFile(original, info)), FileWrite::Written);
    const Run whole = cli({ "restore", all });
    QCOMPARE(whole.status, 0);
    QVERIFY2(whole.out.startsWith("Kit 1 restored and verified.\nKit 2 restored"),
            qPrintable(whole.out));
    QVERIFY(whole.out.endsWith("16 kits restored and verified.\n"));
    QTRY_COMPARE(memory(), original);

    // Every kit moved went into the editor's library: kit 10's versions, newest first, and the
    // one the backup read comes back exactly.
    const Run history =
            cli({ "library", "history", "--model", "NV-2400", "--slot", "10", "--json" });
    QCOMPARE(history.status, 0);
    const QJsonArray versions = QJsonDocument::fromJson(history.out.toUtf8()).array();
    QStringList hows;
    for (const QJsonValue &version : versions)
        hows << version["how"].toString() + ' ' + version["name"].toString();
    const QString name = kitName(decodeKitRecord(memoryKit(9)));
    // Newest first: the all-kits restore saved the original, the changed folder saved Changed, the
    // backup restore saved the original, the first edit saved Changed, and the backup read the
    // original.
    QCOMPARE(hows,
            (QStringList{ "saved " + name, "saved Changed", "saved " + name, "saved Changed",
                    "read " + name }));
    const QString earlier = workDir.filePath("earlier.kit");
    // The oldest version, the one the backup read, exported by its number, must equal kit 10 as
    // memory now holds it.
    QCOMPARE(cli({ "library", "export", "--version",
                         QString::number(versions.last()["version"].toInt()), earlier })
                     .status,
            0);
    QCOMPARE(readFile(earlier), memoryKit(9));
}

void TestCli::portThatIsNotThere_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");

    QTest::newRow("input by name") << QStringList{ "identify", "--in", "No Such Port" }
                                   << "no MIDI input port matches \"No Such Port\"";
    // One output port is listed, numbered 0, so 7 is out of range.
    QTest::newRow("output by number") << QStringList{ "backup", "--out", "7",
        "unused" } << "there is no MIDI output port 7 (they are numbered 0 to 0)";
}

void TestCli::portThatIsNotThere()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    QVERIFY(startModule());
    const Run run = cli(arguments);
    QCOMPARE(run.status, 2);
    QCOMPARE(run.err, QStringList{ "padcraft-cli: " + reason });
    QVERIFY(run.out.isEmpty());
    // A bad port is refused before anything is sent: the module must have received nothing.
    QVERIFY(module.received().isEmpty());
}

void TestCli::silentModuleStopsTheBackup()
{
    // Kit 1 takes 8 chunks, kit 2 gets 2 of its 8; then the module answers nothing.
    QVERIFY(startModule({ "--silent-after", "10" }));
    const QString backup = folder("silent");
    const Run run = cli({ "backup", backup });
    QCOMPARE(run.status, 1);
    // The timeout brings one retry of kit 2, announced on stdout, before the run fails with status
    // 1.
    QCOMPARE(run.err,
            QStringList{ "padcraft-cli: Kit 2 could not be read: the module did not answer." });
    QCOMPARE(run.out,
            "Kit 2: the transfer timed out; reading it again.\nBackup stopped: 1 of 16 kits "
            "saved to "
                    + backup + ".\n");
    // Hidden files are listed too, so any leftover part of kit 2 would show here; only kit 1's
    // whole file may remain.
    QCOMPARE(QDir(backup).entryList(QDir::Files | QDir::Hidden), QStringList{ "01 Rock Hall.kit" });
    QCOMPARE(readFile(backup + "/01 Rock Hall.kit"), memoryKit(0));
}

void TestCli::stopSignalsCloseThePorts_data()
{
    // Each row: the command, the signals sent in order, and how stdout begins (empty means nothing
    // printed).
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("stops");
    QTest::addColumn<QString>("out"); // how it begins
    // The kit under way is finished: only whole kit files are left.
    QTest::newRow("Ctrl+C during a backup")
            << "backup" << QList<int>{ SIGINT } << "Backup cancelled: ";
    // A second stop ends it at once. (Two of one signal at once would arrive as one.)
    QTest::newRow("Ctrl+C, then a logout, during a backup")
            << "backup" << QList<int>{ SIGINT, SIGTERM } << "Backup stopped: ";
    QTest::newRow("logout during a backup")
            << "backup" << QList<int>{ SIGTERM } << "Backup cancelled: ";
    // Nothing is under way while the tool waits for an answer.
    QTest::newRow("Ctrl+C while identifying") << "identify" << QList<int>{ SIGINT } << "";
}

void TestCli::stopSignalsCloseThePorts()
{
    QFETCH(QString, command);
    QFETCH(QList<int>, stops);
    QFETCH(QString, out);
    // Paced, so that a backup lasts; a module that only listens never answers Identify.
    QVERIFY(startModule({ "--pace" }));
    MidiPeer silent;
    // For identify, a MIDI source that never speaks is the input, so the tool sits waiting for a
    // reply.
    if (command == "identify")
        silent.addSource("silent");
    const QString backup = folder("interrupted");
    const QStringList arguments = command == "backup" ? QStringList{ "backup", backup }
                                                      : QStringList{ "identify", "--in", "silent" };
    QProcess process;
    process.start(QStringLiteral(PADCRAFT_CLI_PATH), arguments);
    QVERIFY(process.waitForStarted());
    // Counts the tool's RtMidi output client ports as JACK lists them: 1 while it runs, 0 once it
    // has closed them.
    const auto ownPortsListed = [] { return jackSources().filter("RtMidi Output Client").size(); };
    if (command == "backup")
        QTRY_VERIFY2_WITH_TIMEOUT(module.received().size() > 12,
                qPrintable(process.readAllStandardError() + module.trace().join('\n')),
                15000); // into kit 2
    else
        QTRY_VERIFY_WITH_TIMEOUT(ownPortsListed() == 1, 15000);
    // Each signal is its own kill() call, sent back to back.
    for (int signalNumber : stops)
        ::kill(pid_t(process.processId()), signalNumber);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // Every stop, by one signal or two, ends as a normal exit with code 130.
    QCOMPARE(process.exitCode(), 130);
    const QString printed = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(out.isEmpty() ? printed.isEmpty() : printed.startsWith(out), qPrintable(printed));
    QVERIFY(QString::fromUtf8(process.readAllStandardError())
                    .contains("padcraft-cli: interrupted"));
    // Closed on the way out, not left for the server to find dead.
    QCOMPARE(ownPortsListed(), 0);
    const QStringList files = QDir(backup).entryList(QDir::Files | QDir::Hidden);
    // Whatever files the stop left must each be whole and equal to their slot's kit.
    for (int slot = 0; slot < files.size(); ++slot)
        QCOMPARE(readFile(backup + '/' + files[slot]), memoryKit(slot));
}

void TestCli::strayChunkRepliesNeverShiftTheBackup_data()
{
    QTest::addColumn<QString>("fault");
    // Chunk 3 of kit 1: replies carry no address, and each of these used to shift the rest.
    QTest::newRow("late reply") << "--late-chunk";
    QTest::newRow("doubled reply") << "--duplicate-chunk";
    QTest::newRow("short reply") << "--short-chunk";
}

void TestCli::strayChunkRepliesNeverShiftTheBackup()
{
    QFETCH(QString, fault);
    // The fault hits chunk 3 of kit 1, yet the backup must finish with status 0, no error lines
    // and byte-exact files.
    QVERIFY(startModule({ fault, "3" }));
    // The folder is named after the option without its two dashes, e.g. late-chunk.
    const QString backup = folder(fault.mid(2));
    const Run run = cli({ "backup", backup });
    QCOMPARE(run.err, QStringList());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, "16 kits saved to " + backup + ".\n");
    const QStringList files = QDir(backup).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files.size(), 16);
    for (int slot = 0; slot < files.size(); ++slot)
        QCOMPARE(readFile(backup + '/' + files[slot]), memoryKit(slot));
}

void TestCli::moduleThatNeverAnswers()
{
    MidiPeer peer;
    // A peer with a source and a sink that never reply stands where a module would be.
    peer.addSource("Silent Out");
    const int sink = peer.addSink("Silent In");
    // Part names in lowercase select the peer's ports; the error gives their full names.
    const Run run = cli({ "identify", "--in", "silent out", "--out", "silent in" });
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err,
            QStringList{ "padcraft-cli: the module did not answer on input \"peer-Silent "
                         "Out:Silent Out\" and output \"peer-Silent In:Silent In\"" });
    // Asked once more before giving up: the first request may be lost on a line just opened.
    QCOMPARE(peer.received(sink),
            QVector<QByteArray>(2, QByteArray::fromHex("f012345678654321 01f7")).toList());
}

void TestCli::programsAnswerWithoutADisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // how it starts
    QTest::addColumn<QString>("err"); // how it starts
    const QString editor = QStringLiteral(PADCRAFT_EDITOR_PATH);
    const QString module = QStringLiteral(PADCRAFT_MODULE_PATH);
    QTest::newRow("editor version")
            << editor << QStringList{ "--version" } << 0 << "padcraft 1.0.2\n"
            << QString();
    QTest::newRow("editor help") << editor << QStringList{ "--help" } << 0
                                 << "Usage: padcraft [options] [FILE.kit]\n"
                                 << QString();
    // A name that is no model's is refused with status 2 before the module runs.
    QTest::newRow("module of no such model")
            << module << QStringList{ "--model", "KQ-117" } << 2 << QString()
            << "padcraft-module: --model takes 0, 1, NV-2400 or KQ-117M, not \"KQ-117\"";
}

void TestCli::programsAnswerWithoutADisplay()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QProcess process;
    // Every display variable is removed, so each program must answer with no display to connect
    // to.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QTEST(process.exitCode(), "status");
    QFETCH(QString, out);
    QFETCH(QString, err);
    const QString shown = QString::fromUtf8(process.readAllStandardOutput());
    const QString said = QString::fromUtf8(process.readAllStandardError());
    // An empty expected start accepts any output.
    QVERIFY2(shown.startsWith(out) && (out.isEmpty() || !shown.isEmpty()), qPrintable(shown));
    QVERIFY2(said.startsWith(err), qPrintable(said));

    // A model's name is taken as its number.
    if (QTest::currentDataTag() == QLatin1String("module of no such model")) {
        // A model name in lower case is accepted, and identify reports the model in its usual
        // case.
        QVERIFY(startModule({ "--model", "kq-117m" }));
        const Run identity = cli({ "identify" });
        QVERIFY2(identity.out.startsWith("Model: KQ-117M\n"), qPrintable(identity.out));
    }
}

void TestCli::restoreThatReadsBackSomethingElse()
{
    // With --save-altered, the kit the module holds after a save differs from the one sent; the
    // expected error names the kit name as the difference.
    QVERIFY(startModule({ "--save-altered" }));
    const QString files = folder("altered");
    QCOMPARE(writeWholeFile(files + "/a.kit", memoryKit(1)), FileWrite::Written);
    QCOMPARE(writeWholeFile(files + "/b.kit", memoryKit(4)), FileWrite::Written);
    const Run run = cli({ "restore", files });
    // The first mismatch stops the whole restore: kit 2 is not counted as verified, and the next
    // file is not sent.
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err,
            QStringList{ "padcraft-cli: Kit 2 was saved, but the module holds something else "
                         "(kit name differs)." });
    QCOMPARE(run.out, QStringLiteral("Restore stopped: 0 of 2 kits restored and verified.\n"));
    // Kit 5, from b.kit, would come second; its save must never appear in the trace.
    QVERIFY(!module.trace().contains("event saved kit 5"));
}

void TestCli::diffWithAKitOfTheModule()
{
    QVERIFY(startModule());
    const QString same = workDir.filePath("same.kit");
    QCOMPARE(writeWholeFile(same, memoryKit(4)), FileWrite::Written);
    KitRecord kit = decodeKitRecord(memoryKit(4));
    // Pan is stored with 64 added, so 74 is shown as 10.
    kit.pads[16].pan = 64 + 10;
    const QString other = workDir.filePath("other.kit");
    QCOMPARE(writeWholeFile(other, encodeKitRecord(kit)), FileWrite::Written);

    // --slot 5 reads kit 5 (index 4) from the module and compares the file with it; equal kits
    // print nothing.
    const Run equal = cli({ "diff", "--slot", "5", same });
    QCOMPARE(equal.status, 0);
    QVERIFY(equal.out.isEmpty() && equal.err.isEmpty());

    const Run differ = cli({ "diff", "--slot", "5", other });
    QCOMPARE(differ.status, 1);
    QCOMPARE(differ.out,
            QStringLiteral("KICK PAN: %1 -> 10\n")
                    .arg(int(decodeKitRecord(memoryKit(4)).pads[16].pan) - 64));

    // Slot 17 is past the 16 kits the module reports: status 2.
    const Run noSuchKit = cli({ "diff", "--slot", "17", same });
    QCOMPARE(noSuchKit.status, 2);
    QCOMPARE(noSuchKit.err,
            QStringList{ "padcraft-cli: the module has no kit 17; its kits are 1 to 16" });
}

void TestCli::sheetOfASlotAndTheMonitor()
{
    QVERIFY(startModule());
    const QString csv = workDir.filePath("slot5.csv");
    const Run sheet = cli({ "sheet", "--slot", "5", "--format", "csv", "-o", csv });
    QCOMPARE(sheet.status, 0);
    const QList<QByteArray> lines = readFile(csv).split('\n');
    // split() also counts the text after the last newline, so 28 pieces are expected.
    QCOMPARE(lines.size(), 28);
    // The line after the first one starts with kit number 5 and the kit's name.
    QVERIFY2(lines[1].startsWith("5," + kitName(decodeKitRecord(memoryKit(4))).toLatin1() + ','),
            lines[1]);
    QVERIFY(lines[1].contains(",NV-2400,"));

    // The monitor hears the module answer another program, and Ctrl+C ends it well.
    QProcess monitor;
    monitor.start(QStringLiteral(PADCRAFT_CLI_PATH), { "monitor" });
    QVERIFY(monitor.waitForStarted());
    QString said;
    // stderr is collected across polls until the monitor says it is listening, so the identify
    // below is not missed.
    QTRY_VERIFY2_WITH_TIMEOUT(
            (said += QString::fromUtf8(monitor.readAllStandardError())).contains("Ctrl+C ends"),
            qPrintable(said), 15000);
    // Another program's ports are listed too: this one names the module's.
    QCOMPARE(cli({ "identify", "--in", "Module:MIDI Out", "--out", "Module Input" }).status, 0);
    QString printed;
    // Output is collected until the monitor prints the incoming reply's first bytes in hex; its
    // decoded line must follow.
    QTRY_VERIFY_WITH_TIMEOUT((printed += QString::fromUtf8(monitor.readAllStandardOutput()))
                                     .contains("in   F0 12 34 56 65 43 21 01"),
            15000);
    QVERIFY2(printed.contains("Identify reply: NV-2400, 16 kits"), qPrintable(printed));
    ::kill(pid_t(monitor.processId()), SIGINT);
    QVERIFY(monitor.waitForFinished(30000));
    QCOMPARE(monitor.exitCode(), 0);
}

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
