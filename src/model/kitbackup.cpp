/*
 * Names backup files after kits and plans a restore from the files and folders a user picks.
 * planRestore expands folders into their .kit files and reads each file as a single-kit file or,
 * failing that, as a Save All file. It keeps one kit per slot below the module's kit count and
 * collects one line of text for each path, file or kit it refuses. restoreQuestion then turns the
 * plan's items into the text shown before anything is written.
 */
#include "model/kitbackup.h"

#include "model/allkitsfile.h"
#include "model/kitfile.h"
#include "model/sysex.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>

namespace {

// The words of this file, for the translators.
struct KitBackup
{
    // Gives this file a tr under the translation context KitBackup.
    Q_DECLARE_TR_FUNCTIONS(KitBackup)
};

} // namespace

namespace {

// Kit names hold at most 16 characters; this only bounds what a confused module could send.
constexpr int maxNameLength = 40;
// A Save All file of the most kits a module has, and one byte more to tell a longer file.
constexpr qint64 allKitsFileMost = 64 + qint64(sysex::maxKitCount) * KitRecord::Size + 1;
// A question box taller than the screen hides its buttons.
constexpr int maxQuestionLines = 20;

QString slotText(int slot)
{
    return KitBackup::tr("kit %1").arg(slot + 1);
}

} // namespace

QString safeKitName(const QString &name)
{
    QString safe;
    for (const QChar c : name) {
        const bool reserved = QStringLiteral("/\\:*?\"<>|").contains(c);
        safe += (reserved || c.category() == QChar::Other_Control) ? QChar(' ') : c;
    }
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    static const QRegularExpression dots(QStringLiteral("\\.{2,}"));
    // Characters are replaced before the runs shrink, so "a..b//c" becomes "a..b  c", then "a..b
    // c", then "a.b c".
    safe.replace(spaces, QStringLiteral(" "));
    safe.replace(dots, QStringLiteral("."));
    // The cut comes before the ends are trimmed, so a cut that lands after a space or dot still
    // loses it.
    safe = safe.left(maxNameLength);
    static const QRegularExpression ends(QStringLiteral("^[ .]+|[ .]+$"));
    safe.remove(ends);
    return safe.isEmpty() ? QStringLiteral("Kit") : safe;
}

QString backupFileName(int slot, int kitCount, const QString &kitName)
{
    // The width comes from the digits of kitCount: with 100 kits slot 6 is "007", with 16 kits it
    // is "07".
    const int width = std::max(2, int(QString::number(kitCount).size()));
    return QStringLiteral("%1 ").arg(slot + 1, width, 10, QChar('0')) + safeKitName(kitName)
            + QStringLiteral(".kit");
}

QString countedKits(int count)
{
    return count == 1 ? KitBackup::tr("1 kit") : KitBackup::tr("%1 kits").arg(count);
}

RestorePlan planRestore(const QStringList &paths, int kitCount)
{
    RestorePlan plan;
    QStringList files;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // Only a folder's own files matching *.kit are taken, in name order; a path named directly
        // is taken whatever its name.
        if (info.isDir()) {
            const QDir folder(path);
            const QStringList names =
                    folder.entryList({ QStringLiteral("*.kit") }, QDir::Files, QDir::Name);
            if (names.isEmpty())
                plan.problems << QDir::toNativeSeparators(path) + ": no .kit files in this folder";
            for (const QString &name : names)
                files << folder.filePath(name);
        } else if (info.exists()) {
            files << path;
        } else {
            plan.problems << QDir::toNativeSeparators(path) + ": no such file or folder";
        }
    }

    QMap<quint32, QString> fileOfSlot;
    for (const QString &path : files) {
        const QString shown = QDir::toNativeSeparators(path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            plan.problems << shown + ": cannot be opened";
            continue;
        }
        // A Save All file is read whole; it is no longer than the most kits a module has.
        const QByteArray bytes = file.read(allKitsFileMost);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QList<KitRecord> kits;
        bool allKits = false;
        // A single-kit file is tried first; a file that is neither kind gets one problem line and
        // gives no kits.
        if (const std::optional<KitRecord> kit = readKitFile(buffer)) {
            kits << *kit;
        } else if (const std::optional<QList<KitRecord>> all = readAllKitsFile(bytes)) {
            // A Save All file with more kits than the module is refused whole, not cut to the kits
            // that fit.
            if (all->size() > kitCount) {
                plan.problems << shown
                                + KitBackup::tr(": holds %1, but the module has %2 kits")
                                          .arg(countedKits(int(all->size())))
                                          .arg(std::max(kitCount, 0));
                continue;
            }
            kits = *all;
            allKits = true;
        } else {
            plan.problems << shown + ": not a kit file";
            continue;
        }
        for (const KitRecord &kit : kits) {
            // A kitCount of 0 or less refuses every kit, and the count shown is then 0.
            if (kitCount <= 0 || kit.kitNumber >= quint32(kitCount)) {
                plan.problems << shown
                                + KitBackup::tr(": for kit %1, but the module has %2 kits")
                                          .arg(qint64(kit.kitNumber) + 1)
                                          .arg(std::max(kitCount, 0));
                continue;
            }
            // The first file read for a slot keeps it; each later one is reported alongside it and
            // skipped.
            if (fileOfSlot.contains(kit.kitNumber)) {
                plan.problems << shown + " and "
                                + QDir::toNativeSeparators(fileOfSlot[kit.kitNumber])
                                + ": both for " + slotText(int(kit.kitNumber));
                continue;
            }
            fileOfSlot.insert(kit.kitNumber, path);
            plan.items << RestoreItem{ path, kit, allKits };
        }
    }
    std::stable_sort(
            plan.items.begin(), plan.items.end(), [](const RestoreItem &a, const RestoreItem &b) {
                return a.kit.kitNumber < b.kit.kitNumber;
            });
    // A plan never comes back with neither items nor problems, so an empty choice also stops the
    // restore.
    if (plan.items.isEmpty() && plan.problems.isEmpty())
        plan.problems << KitBackup::tr("no kit files chosen");
    return plan;
}

QString restoreQuestion(const RestorePlan &plan)
{
    QStringList lines;
    for (const RestoreItem &item : plan.items) {
        // The check runs only when another item remains: 20 items give 20 lines, 25 give 20 lines
        // and "and 5 more".
        if (lines.size() == maxQuestionLines) {
            lines << KitBackup::tr("and %1 more").arg(plan.items.size() - maxQuestionLines);
            break;
        }
        lines << KitBackup::tr("Kit %1 from ").arg(item.kit.kitNumber + 1)
                        + QFileInfo(item.path).fileName();
    }
    return KitBackup::tr("These kits of the module will be overwritten:\n\n") + lines.join('\n')
            + KitBackup::tr("\n\nContinue?");
}
