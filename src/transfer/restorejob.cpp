/*
 * Restores each item by saving its encoded record into the slot named by the kit's own kitNumber,
 * then asking for that slot back from kitSaved(). kitRead() compares the bytes sent with the bytes
 * returned. Any difference fails the job; a match logs the kit, emits kitMoved and marks the kit
 * done.
 */
#include "transfer/restorejob.h"

#include "model/kittext.h"

RestoreJob::RestoreJob(const QList<RestoreItem> &restoreItems, QObject *parent)
    : KitJob(restoreItems.size(), parent), items(restoreItems)
{
}

void RestoreJob::beginKit(int index)
{
    // Kept so that the read-back is compared with exactly these bytes.
    sent = encodeKitRecord(items[index].kit);
    saveKit(slotOf(index), sent);
}

void RestoreJob::kitSaved()
{
    readKit(slotOf(currentIndex()));
}

void RestoreJob::kitRead(const QByteArray &record)
{
    const int kit = slotOf(currentIndex()) + 1;
    const QString difference = kitDifference(sent, record);
    if (!difference.isEmpty())
        return fail(tr("Kit %1 was saved, but the module holds something else "
                       "(%2 differs).")
                            .arg(kit)
                            .arg(difference));
    emit logLine(tr("Kit %1 restored and verified.").arg(kit));
    const RestoreItem &item = items[currentIndex()];
    emit kitMoved(
            MovedKit{ item.kit, slotOf(currentIndex()), true, item.path, item.fromAllKitsFile });
    kitDone();
}

QString RestoreJob::report() const
{
    switch (result()) {
    case Result::Succeeded:
        return countedKits(doneCount()) + tr(" restored and verified.");
    case Result::Cancelled:
        return tr("Restore cancelled: %1 of ").arg(doneCount()) + countedKits(total())
                + tr(" restored and verified.");
    case Result::Failed:
    case Result::Running:
        break;
    }
    // Failed ends here, and so does Running, which falls through to the same "stopped" wording.
    return tr("Restore stopped: %1 of ").arg(doneCount()) + countedKits(total())
            + tr(" restored and verified.");
}
