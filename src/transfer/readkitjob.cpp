/*
 * Reads its one slot when the job begins, decodes the returned bytes into a kit record, then marks
 * the kit done.
 */
#include "transfer/readkitjob.h"

ReadKitJob::ReadKitJob(int kitSlot, QObject *parent) : KitJob(1, parent), slot(kitSlot) { }

void ReadKitJob::beginKit(int)
{
    readKit(slot);
}

void ReadKitJob::kitRead(const QByteArray &bytes)
{
    record = decodeKitRecord(bytes);
    record.kitNumber = quint32(slot);
    kitDone();
}

QString ReadKitJob::report() const
{
    // The slot is 0-based, so slot 0 reports as kit 1.
    return result() == Result::Succeeded ? tr("Kit %1 read.").arg(slot + 1)
                                         : tr("Kit %1 not read.").arg(slot + 1);
}
