#pragma once

#include "model/kitrecord.h"
#include "transfer/kitjob.h"

/// Reads one kit of the module, checked as every read is, and keeps it.
class ReadKitJob : public KitJob
{
    Q_OBJECT

public:
    explicit ReadKitJob(int slot, QObject *parent = nullptr);

    /// The kit read; its slot is the one asked for, whatever the module wrote there.
    KitRecord kit() const { return record; }
    QString report() const override;

protected:
    void beginKit(int index) override;
    void kitRead(const QByteArray &bytes) override;

private:
    int slot;
    KitRecord record;
};
