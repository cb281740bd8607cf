// Backing up all kits of the module into a folder, and restoring kits from files.
#include "window/mainwindow.h"

#include "transfer/backupjob.h"
#include "transfer/modulesession.h"
#include "transfer/restorejob.h"
#include "window/kiteditor.h"
#include "window/messagebox.h"

#include <QFileInfo>
#include <QProgressDialog>
#include <algorithm>

bool MainWindow::kitJobMayStart()
{
    if (refusedWhileTransferring())
        return false;
    if (session->identity().model == -1) {
        box::critical(this, tr("ERROR"), tr("Device not connected!"));
        return false;
    }
    return true;
}

void MainWindow::on_actionBackUpKits_triggered()
{
    if (!kitJobMayStart())
        return;
    const QString folder =
            fileQuestions->askOne(FileQuestion::Kind::Folder, tr("Back up kits to..."));
    // The module may have gone, or a transfer begun, while the dialog was open.
    if (folder.isEmpty() || !kitJobMayStart())
        return;
    fileQuestions->setLastFolder(folder);
    runKitJob(new BackupJob(folder, session->identity().kitCount, this), tr("Backing up kits"));
}

void MainWindow::on_actionRestoreKits_triggered()
{
    if (!kitJobMayStart())
        return;
    const QStringList chosen = fileQuestions->ask(FileQuestion::Kind::KitFiles,
            QStringLiteral("Restore kits from..."), QStringLiteral("kit file(*.kit)"));
    if (chosen.isEmpty())
        return;
    fileQuestions->setLastFolder(QFileInfo(chosen.first()).absolutePath());
    const RestorePlan plan = planRestore(chosen, session->identity().kitCount);
    if (!plan.problems.isEmpty()) {
        box::critical(this, QStringLiteral("error"),
                tr("Nothing was restored:\n\n") + plan.problems.join('\n'));
        return;
    }
    // The module's kit that holds the live edits is overwritten, and the edits with it.
    const bool overwritesShownKit = std::any_of(plan.items.begin(), plan.items.end(),
            [this](const RestoreItem &item) { return int(item.kit.kitNumber) == shownKitIndex; });
    if ((overwritesShownKit && !kitEditor->mayReplaceKit())
            || !box::confirm(this, tr("question"), restoreQuestion(plan)) || !kitJobMayStart())
        return;
    runKitJob(new RestoreJob(plan.items, this), tr("Restoring kits"));
}

void MainWindow::runKitJob(KitJob *job, const QString &title)
{
    // Modal, so that no kit selection or save can slip in between the job's kits.
    auto *progress = new QProgressDialog(title, tr("Cancel"), 0, job->total(), this);
    progress->setObjectName(QStringLiteral("kitJobProgress"));
    progress->setWindowTitle(title);
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    connect(progress, &QProgressDialog::canceled, job, &KitJob::cancel);
    connect(progress, &QDialog::rejected, job, &KitJob::cancel);
    // Queued: a modal progress dialog runs the event loop in setValue(), which must not
    // happen in the middle of the job's own steps.
    connect(
            job, &KitJob::progressed, progress,
            [progress](int current, int total) {
                progress->setLabelText(tr("Kit %1 of %2").arg(current).arg(total));
                progress->setValue(current - 1);
            },
            Qt::QueuedConnection);
    connect(job, &KitJob::logLine, this, [this](const QString &line) { appendLog(line); });
    connect(session, &ModuleSession::jobFinished, job, [this, job, progress](KitJob *finished) {
        if (finished == job)
            endKitJob(job, progress);
    });
    progress->show();
    session->startJob(job);
}

void MainWindow::endKitJob(KitJob *job, QProgressDialog *progress)
{
    const KitJob::Result result = job->result();
    const QString report = job->report();
    const QString failure = job->failure();
    job->deleteLater();
    progress->hide();
    progress->deleteLater();
    if (result == KitJob::Result::Failed)
        appendLog(failure);
    appendLog(report);
    if (result == KitJob::Result::Succeeded)
        box::information(this, QStringLiteral("info"), report);
    else if (result == KitJob::Result::Failed)
        box::critical(this, QStringLiteral("error"), failure + "\n\n" + report);
}
