/*
 * Reads and writes the binary sound-name files that list the voice names of each group, turns them
 * to and from an editable text form, and finds a model's file among the search folders. The binary
 * form is a header whose first two little-endian words are the magic and the group count, a
 * directory from byte 16 with one count/offset pair per group, then zero-padded 25-byte Latin-1
 * records. readSoundNames checks the header and reads each group where its directory entry points,
 * while writeSoundNames lays the groups out back to back after the directory. readModelVoices
 * links the steps: model number to file name, file name to the first folder holding it, and file
 * to voice lists.
 */
#include "model/soundnames.h"

#include "model/sysex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStandardPaths>
#include <QTextStream>
#include <QtEndian>

namespace {

constexpr quint32 soundNameMagic = 0x45434F56; // "VOCE"
// Each name record is 25 bytes. parseSoundNameText allows at most 24 characters, so a name from
// text always keeps a zero byte at its end.
constexpr int recordSize = 25;
// Bytes 8 to 15 lie between the header words and the directory; writeSoundNames leaves them zero
// and the reader never looks at them.
constexpr int directoryOffset = 16;

// Returns nothing when the seek fails or fewer than 4 bytes remain, so a file cut short inside its
// header fails the header check in readSoundNames.
std::optional<quint32> readNumber(QIODevice &file, qint64 offset)
{
    if (!file.seek(offset))
        return std::nullopt;
    const QByteArray bytes = file.read(4);
    if (bytes.size() != 4)
        return std::nullopt;
    return qFromLittleEndian<quint32>(bytes.constData());
}

QStringList readGroup(QIODevice &file, quint32 count, quint32 offset)
{
    QStringList names;
    // An offset at or past the end of the file gives an empty group, not an error; the 64-bit cast
    // keeps the comparison between two unsigned values.
    if (offset >= quint64(file.size()) || !file.seek(offset))
        return names;
    // The count is not bounded here: the loop also stops at the first short record, so a huge
    // count only reads until the data runs out.
    for (quint32 i = 0; i < count; ++i) {
        const QByteArray record = file.read(recordSize);
        if (record.size() < recordSize)
            break; // the end of the file: keep what was whole
        // A name ends at its first zero byte and is never longer than the record, e.g. "Kick"
        // followed by 21 zeros gives length 4, and 25 bytes with no zero give a 25-character name.
        const int length = int(qstrnlen(record.constData(), recordSize));
        names << QString::fromLatin1(record.constData(), length);
    }
    return names;
}

} // namespace

std::optional<VoiceLists> readSoundNames(QIODevice &file)
{
    const std::optional<quint32> magic = readNumber(file, 0);
    const std::optional<quint32> groups = readNumber(file, 4);
    // A header word that cannot be read is an empty optional and compares unequal, so a truncated
    // header is rejected. A group count other than groupCount is rejected too, and nothing is read
    // from that file.
    if (magic != soundNameMagic || groups != quint32(groupCount))
        return std::nullopt;
    VoiceLists voices;
    for (int group = 0; group < groupCount; ++group) {
        const std::optional<quint32> count = readNumber(file, directoryOffset + 8 * group);
        const std::optional<quint32> offset = readNumber(file, directoryOffset + 8 * group + 4);
        // A directory entry that runs past the end of the file leaves only that group empty; the
        // other groups are still returned.
        if (count && offset)
            voices[std::size_t(group)] = readGroup(file, *count, *offset);
    }
    return voices;
}

QByteArray writeSoundNames(const VoiceLists &voices)
{
    // The header and directory start zero-filled, and the records are appended after them, so
    // unused bytes stay zero.
    QByteArray file(directoryOffset + 8 * groupCount, '\0');
    auto *header = reinterpret_cast<uchar *>(file.data());
    qToLittleEndian<quint32>(soundNameMagic, header);
    qToLittleEndian<quint32>(groupCount, header + 4);
    for (int group = 0; group < groupCount; ++group) {
        const QStringList &names = voices[std::size_t(group)];
        auto *entry = reinterpret_cast<uchar *>(file.data()) + directoryOffset + 8 * group;
        qToLittleEndian<quint32>(quint32(names.size()), entry);
        // Each group's offset is the file size at that moment, which is where its records are
        // about to be appended. With g groups the first offset is 16 + 8g, and after 3 names the
        // next group starts 75 bytes later.
        qToLittleEndian<quint32>(quint32(file.size()), entry + 4);
        for (const QString &name : names)
            file += name.toLatin1().left(recordSize).leftJustified(recordSize, '\0');
    }
    return file;
}

// Every error path writes through `error`, so a caller must pass a valid pointer whenever the text
// can be rejected.
std::optional<VoiceLists> parseSoundNameText(const QString &text, QString *error)
{
    const QStringList groupTitles = defaultGroupNames();
    VoiceLists voices;
    int group = -1;
    int lineNumber = 0;
    // Lines are split on '\n' only, and trimming removes a trailing '\r'. lineNumber also counts
    // the lines that are skipped, so each error names the line as it appears in the text.
    for (const QString &line : text.split('\n')) {
        ++lineNumber;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            // The title between the brackets is matched exactly, case included and without
            // trimming, against the table's group names; its position in that list is the group
            // index.
            group = groupTitles.indexOf(trimmed.mid(1, trimmed.size() - 2));
            if (group < 0) {
                *error = QStringLiteral("line %1: unknown group %2").arg(lineNumber).arg(trimmed);
                return std::nullopt;
            }
            continue;
        }
        if (group < 0) {
            *error =
                    QStringLiteral("line %1: a name before the first [GROUP] line").arg(lineNumber);
            return std::nullopt;
        }
        // A character outside Latin-1 does not survive the round trip through toLatin1, so the
        // converted text differs from the line.
        if (QString::fromLatin1(trimmed.toLatin1()) != trimmed) {
            *error = QStringLiteral("line %1: not a Latin-1 name").arg(lineNumber);
            return std::nullopt;
        }
        if (trimmed.size() > recordSize - 1) {
            *error = QStringLiteral("line %1: longer than 24 characters").arg(lineNumber);
            return std::nullopt;
        }
        // When a group's title appears twice, the names after each title go to the same group, in
        // the order they appear in the text.
        voices[std::size_t(group)] << trimmed;
    }
    return voices;
}

// Every group gets its title line, even when it is empty, and ends with a blank line. Lists that
// parseSoundNameText accepted therefore read back as the same lists.
QString soundNameText(const VoiceLists &voices)
{
    const QStringList groupTitles = defaultGroupNames();
    QString text;
    for (int group = 0; group < groupCount; ++group) {
        text += QLatin1Char('[') + groupTitles[group] + QStringLiteral("]\n");
        for (const QString &name : voices[std::size_t(group)])
            text += name + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    return text;
}

// The order decides which file wins, because findSoundNameFile takes the first match.
// removeDuplicates keeps the first occurrence, so a working folder that is also the program folder
// keeps its early place.
QStringList soundNameFolders()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    QStringList folders{ QDir::currentPath(), programFolder,
        QDir::cleanPath(programFolder + QStringLiteral("/../share/padcraft")) };
    for (const QString &data :
            QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir(data).filePath(QStringLiteral("padcraft"));
    folders.removeDuplicates();
    return folders;
}

QString findSoundNameFile(const QString &fileName, const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QFileInfo candidate(QDir(folder), fileName);
        // isFile() rejects a folder that has the file's name.
        if (candidate.isFile())
            return candidate.filePath();
    }
    return QString();
}

std::optional<VoiceLists> readModelVoices(int model)
{
    // An unknown model has no file name and gives nothing. A file that is not found or cannot be
    // opened gives nothing, and so does a wrong header, through readSoundNames.
    const char *fileName = sysex::soundNameFileName(model);
    const QString path = fileName ? findSoundNameFile(QLatin1String(fileName)) : QString();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return readSoundNames(file);
}
