// The kit library at 10 000 distinct kits: how long an import takes, how large the file grows,
// how soon the editor's Library panel shows its first results after the window is on screen,
// and how long a keystroke in its search box takes to bring the results up to date.
//
//   bench_library                      the whole measure, in a temporary folder
//   bench_library --generate DIR [N]   only write N kits (10 000) as files into DIR
#include "library/kitlibrary.h"
#include "model/allkitsfile.h"
#include "model/kitfile.h"
#include "model/voicecodes.h"
#include "support/fakeports.h"
#include "window/librarymodel.h"
#include "window/librarypanel.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>

#include <algorithm>

namespace {

const char *const words[] = { "Rock", "Jazz", "Funk", "Dub", "Arena", "Brush", "Studio", "Room",
    "Dry", "Wet", "Big", "Tight", "Fat", "Vintage", "Metal", "Latin", "Trap", "Boom", "Live",
    "Club", "Garage", "Hall", "Pop", "Soul" };

// Kit `index` of the generated set: every one a sound of its own (the index is in its effect
// and first pads), named from the word list.
KitRecord generatedKit(int index, QRandomGenerator &random)
{
    KitRecord kit;
    kit.magic = KitRecord::Magic;
    kit.fxType = quint16(random.bounded(24));
    kit.fxTime = quint8(index % 32);
    kit.fxLevel = quint8(index / 32 % 16);
    for (int row = 0; row < padRowCount; ++row) {
        PadRecord &pad = kit.pads[size_t(row)];
        pad.group = quint8(random.bounded(groupCount - 1));
        pad.voice = quint16(random.bounded(int(voiceCodes[pad.group].size())));
        pad.pitch = quint8(64 + random.bounded(-12, 13));
        pad.volume = quint8(random.bounded(128));
        pad.pan = quint8(64 + random.bounded(-20, 21));
        pad.fxSend = quint8(random.bounded(128));
    }
    kit.pads[0].volume = quint8(index / 512 % 128);
    kit.pads[1].volume = quint8(index % 128);
    setKitName(kit,
            QStringLiteral("%1 %2 %3")
                    .arg(QLatin1String(words[random.bounded(int(std::size(words)))]),
                            QLatin1String(words[random.bounded(int(std::size(words)))]))
                    .arg(index % 1000));
    return kit;
}

// Four fifths of the kits in all-kits files of 16, the rest one to a file, in folders of a
// hundred files, as a drummer's backups pile up.
int generate(const QString &folder, int count)
{
    QRandomGenerator random(2400);
    int index = 0;
    int files = 0;
    while (index < count) {
        const QString sub =
                QStringLiteral("%1/set%2").arg(folder).arg(files / 100, 3, 10, QChar('0'));
        QDir().mkpath(sub);
        const bool all = files % 5 != 0 && count - index >= 16;
        if (all) {
            QByteArray data;
            for (int i = 0; i < 16; ++i) {
                KitRecord kit = generatedKit(index++, random);
                kit.kitNumber = quint32(i);
                data += encodeKitRecord(kit);
            }
            AllKitsFileInfo info;
            info.kitCount = 16;
            info.savedAt = QDateTime(QDate(2026, 1, 1), QTime(12, 0)).addSecs(files * 3600);
            QFile file(QStringLiteral("%1/all%2.kit").arg(sub).arg(files));
            if (!file.open(QIODevice::WriteOnly) || file.write(allKitsFile(data, info)) < 0)
                return 1;
        } else {
            const KitRecord kit = generatedKit(index++, random);
            if (writeKitFile(QStringLiteral("%1/kit%2.kit").arg(sub).arg(files), kit)
                    != FileWrite::Written)
                return 1;
        }
        ++files;
    }
    QTextStream(stdout) << count << " kits in " << files << " files under " << folder << '\n';
    return 0;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

qint64 librarySize(const QString &path)
{
    qint64 size = 0;
    for (const QString &suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
        size += QFileInfo(path + suffix).size();
    return size;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream out(stdout);
    if (arguments.value(1) == QLatin1String("--generate"))
        return generate(arguments.value(2), arguments.size() > 3 ? arguments[3].toInt() : 10000);

    QTemporaryDir dir;
    const QString kits = dir.filePath(QStringLiteral("kits"));
    const QString path = dir.filePath(QStringLiteral("library.sqlite"));
    if (generate(kits, 10000) != 0)
        return 1;

    QElapsedTimer timer;
    {
        library::KitLibrary store;
        if (!store.open(path)) {
            out << store.problem() << '\n';
            return 1;
        }
        timer.start();
        const library::ImportSummary summary = store.importPaths({ kits });
        const double importMs = double(timer.nsecsElapsed()) / 1e6;
        out << "import: " << library::summaryLine(summary) << " in "
            << QString::number(importMs / 1000, 'f', 2) << " s\n";
        out << "library file with its log: " << librarySize(path) / 1024 << " KiB; "
            << store.kitCount() << " kits, " << store.sightingCount() << " sightings\n";
        timer.start();
        const library::ImportSummary again = store.importPaths({ kits });
        out << "import of the same again: " << library::summaryLine(again) << " in "
            << QString::number(double(timer.nsecsElapsed()) / 1e9, 'f', 2) << " s\n";
    }

    // The editor as main() starts it, the library opening once the window is on screen; on
    // ports that answer in-process, so that no box about missing MIDI ports waits for a user.
    QSettings settings(dir.filePath(QStringLiteral("padcraft.conf")), QSettings::IniFormat);
    MainWindow window(std::make_unique<FakePorts>(), &settings, MainWindow::MidiStart::OnceShown);
    window.openLibraryOnceShown(path);
    window.showAsLastTime();
    timer.start();
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double shownMs = double(timer.nsecsElapsed()) / 1e6;
    timer.start();
    LibraryModel *results = window.library()->model();
    while (results->rowCount() == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    out << "first results: " << QString::number(double(timer.nsecsElapsed()) / 1e6, 'f', 1)
        << " ms after the window was on screen (" << QString::number(shownMs, 'f', 1)
        << " ms to get there), " << results->rowCount() << " rows\n";

    // Typing a name letter by letter, a voice, a tag, and clearing the box.
    auto *search = window.findChild<QLineEdit *>(QStringLiteral("librarySearch"));
    const QStringList typed{ "b", "br", "bru", "brus", "brush", "brush ", "brush s", "brush st",
        "k", "ki", "kic", "kick", "snare", "ride bell", "", "z", "zz", "" };
    QList<double> keystrokes;
    double slowest = 0;
    QString slowestText;
    for (int round = 0; round < 3; ++round) {
        for (const QString &text : typed) {
            timer.start();
            search->setText(text);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            keystrokes << ms;
            if (ms > slowest) {
                slowest = ms;
                slowestText = text;
            }
            QCoreApplication::processEvents();
        }
    }
    out << "keystroke to updated results: median " << QString::number(median(keystrokes), 'f', 1)
        << " ms, slowest " << QString::number(slowest, 'f', 1) << " ms (\"" << slowestText
        << "\"), over " << keystrokes.size() << " keystrokes\n";
    window.closeDown();
    return 0;
}
