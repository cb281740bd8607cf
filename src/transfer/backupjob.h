#pragma once

#include "transfer/kitjob.h"

/// Reads every kit of the module and writes each as a kit file into one folder, named by its
/// slot and kit name. A file is written whole or not at all.
class BackupJob : public KitJob
{
    Q_OBJECT

public:
    BackupJob(const QString &folder, int kitCount, QObject *parent = nullptr);

    QString report() const override;

protected:
    void beginKit(int index) override;
    void kitRead(const QByteArray &record) override;

private:
    QString folder;
};
