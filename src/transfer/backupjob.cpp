/*
 * Backs kits up by driving KitJob. Each job index is read from the slot of the same number,
 * decoded and renumbered, then written as a file into the folder. kitMoved is emitted and
 * kitDone() moves on to the next kit. A failed write ends the whole job through fail(), and
 * report() sums up the result from the counts.
 */
#include "transfer/backupjob.h"

#include "model/kitbackup.h"
#include "model/kitfile.h"

#include <QDir>

BackupJob::BackupJob(const QString &backupFolder, int kitCount, QObject *parent)
    : KitJob(kitCount, parent), folder(backupFolder)
{
}

void BackupJob::beginKit(int index)
{
    // The slot read is the job index itself, so kit i of the job is slot i.
    readKit(index);
}

void BackupJob::kitRead(const QByteArray &record)
{
    KitRecord kit = decodeKitRecord(record);
    // Restoring the file must put the kit back where it came from, whatever the module wrote.
    kit.kitNumber = quint32(currentIndex());
    const QString path =
            QDir(folder).filePath(backupFileName(currentIndex(), total(), kitName(kit)));
    if (writeKitFile(path, kit) != FileWrite::Written)
        return fail(tr("Kit %1 could not be written to %2.")
                            .arg(currentIndex() + 1)
                            .arg(QDir::toNativeSeparators(path)));
    emit kitMoved(MovedKit{ kit, currentIndex(), false, path, false });
    kitDone();
}

QString BackupJob::report() const
{
    const QString where = QDir::toNativeSeparators(folder);
    switch (result()) {
    case Result::Succeeded:
        return countedKits(doneCount()) + tr(" saved to ") + where + '.';
    case Result::Cancelled:
        return tr("Backup cancelled: %1 of ").arg(doneCount()) + countedKits(total())
                + tr(" saved to ") + where + '.';
    case Result::Failed:
    case Result::Running:
        break;
    }
    // Failed and Running both end here, with the same counts as a cancel.
    return tr("Backup stopped: %1 of ").arg(doneCount()) + countedKits(total()) + tr(" saved to ")
            + where + '.';
}
