#pragma once

#include "model/kitbackup.h"
#include "transfer/kitjob.h"

/// Saves kits from files into their own slots of the module, and reads each slot back to
/// make sure the module holds exactly what was sent. Stops at the first kit that fails.
class RestoreJob : public KitJob
{
    Q_OBJECT

public:
    explicit RestoreJob(const QList<RestoreItem> &items, QObject *parent = nullptr);

    QString report() const override;

protected:
    void beginKit(int index) override;
    void kitSaved() override;
    void kitRead(const QByteArray &record) override;

private:
    int slotOf(int index) const { return int(items[index].kit.kitNumber); }

    QList<RestoreItem> items;
    QByteArray sent;
};
