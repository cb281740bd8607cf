// padcraft-soundnames: turns a text list of voice names into a sound-name file and back.
#include "model/safewrite.h"
#include "model/soundnames.h"
#include "model/voicecodes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

// main prints this on standard output for --help or -h, and on standard error when no arguments
// are given.
const char usage[] = R"(Usage:
  padcraft-soundnames compile [--any-count] LIST.txt OUT.bin
  padcraft-soundnames decompile FILE.bin [OUT.txt]

compile     reads a text list of voice names and writes the sound-name file the editor
            loads ("NV2400_SoundName.bin", "KQ117M_SoundName.bin"). The list has a
            "[GROUP]" line before each group (KICK, SNARE, TOM, RIDE, CRASH, HIHAT, PERC,
            LOOP, ---) and one name per line, at most 24 Latin-1 characters; empty lines
            and lines starting with "#" are skipped. Each group must list exactly as many
            names as the module has voice codes for it, unless --any-count is given.
decompile   prints the names of a sound-name file as such a list, or writes it to OUT.txt.
)";

// Writes to standard error with the tool's prefix and returns exit status 1, so callers can return
// its result directly.
int fail(const QString &message)
{
    QTextStream(stderr) << "padcraft-soundnames: " << message << '\n';
    return 1;
}

int compile(const QStringList &args)
{
    // The flag may appear anywhere among the arguments; once it is removed, exactly two paths must
    // remain, the list and the output file.
    const bool anyCount = args.contains(QStringLiteral("--any-count"));
    QStringList paths = args;
    paths.removeAll(QStringLiteral("--any-count"));
    if (paths.size() != 2)
        return fail(QStringLiteral("compile needs a list and an output file"));

    QFile list(paths[0]);
    // Text mode translates end-of-line terminators to '\n' before parsing.
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read %1: %2").arg(paths[0], list.errorString()));
    QString error;
    // The list is read as UTF-8; a parse error comes back through error and is reported after the
    // file name.
    const std::optional<VoiceLists> voices =
            parseSoundNameText(QString::fromUtf8(list.readAll()), &error);
    if (!voices)
        return fail(paths[0] + QStringLiteral(", ") + error);
    // Each group's name count must equal its voice-code count, checked in group order; the first
    // mismatch stops the run and names the group.
    if (!anyCount) {
        const QStringList groups = defaultGroupNames();
        for (int group = 0; group < groupCount; ++group) {
            const int names = (*voices)[std::size_t(group)].size();
            const int codes = int(voiceCodes[std::size_t(group)].size());
            if (names != codes)
                return fail(QStringLiteral("%1: group %2 lists %3 names, the module has %4 voices")
                                    .arg(paths[0], groups[group])
                                    .arg(names)
                                    .arg(codes));
        }
    }
    // Nothing is written unless the whole list parsed and, without --any-count, every count
    // matched.
    if (writeWholeFile(paths[1], writeSoundNames(*voices)) != FileWrite::Written)
        return fail(QStringLiteral("cannot write %1").arg(paths[1]));
    return 0;
}

int decompile(const QStringList &args)
{
    // With one argument the list goes to standard output; a second argument names the output file.
    if (args.isEmpty() || args.size() > 2)
        return fail(QStringLiteral("decompile needs a sound-name file"));
    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(args[0], file.errorString()));
    // Opened without Text mode, since the file is binary.
    const std::optional<VoiceLists> voices = readSoundNames(file);
    if (!voices)
        return fail(args[0] + QStringLiteral(" is not a sound-name file"));
    const QByteArray text = soundNameText(*voices).toUtf8();
    if (args.size() == 1) {
        QFile out;
        // Wraps standard output in a QFile, so the same write check applies; a short write counts
        // as failure.
        out.open(stdout, QIODevice::WriteOnly);
        return out.write(text) == text.size() ? 0 : fail(QStringLiteral("cannot write"));
    }
    if (writeWholeFile(args[1], text) != FileWrite::Written)
        return fail(QStringLiteral("cannot write %1").arg(args[1]));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Drops the program name, so args holds only the command and its operands.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.contains(QStringLiteral("--help"))
            || args.contains(QStringLiteral("-h"))) {
        // Exit status 1 when no arguments are given, 0 when help was asked for.
        QTextStream(args.isEmpty() ? stderr : stdout) << usage;
        return args.isEmpty() ? 1 : 0;
    }
    // The command is removed, so each handler sees only its own operands.
    const QString command = args.takeFirst();
    if (command == QLatin1String("compile"))
        return compile(args);
    if (command == QLatin1String("decompile"))
        return decompile(args);
    return fail(QStringLiteral("unknown command %1 (see --help)").arg(command));
}
