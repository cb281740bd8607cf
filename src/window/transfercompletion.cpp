// What a finished transfer leaves behind: the current kit, or the all-kits file.
#include "window/mainwindow.h"

#include "model/allkitsfile.h"
#include "model/kitrecord.h"
#include "model/safewrite.h"
#include "transfer/modulesession.h"
#include "transfer/qworkthread.h"
#include "ui_mainwindow.h"
#include "window/kiteditor.h"
#include "window/messagebox.h"

// Only a Completed outcome goes on past the switch. Stopped returns silently, and each failure
// shows its own error box.
void MainWindow::on_TransferThreadFinished(
        QWorkThread::Outcome outcome, const QByteArray &data, const ReadRequest &request)
{
    switch (outcome) {
    case QWorkThread::Outcome::Completed:
        break;
    case QWorkThread::Outcome::Stopped: // reported where it was stopped
        return;
    case QWorkThread::Outcome::TimedOut:
        box::critical(this, QStringLiteral("error"), tr("Transfer timed out!"));
        return;
    case QWorkThread::Outcome::Garbled:
        box::critical(this, QStringLiteral("error"), tr("Transfer failed: damaged data!"));
        return;
    case QWorkThread::Outcome::OutOfStep:
        box::critical(this, QStringLiteral("error"),
                tr("Transfer failed: the module's replies got out of step!"));
        return;
    }

    // A one-kit read must be exactly KitRecord::Size bytes before it is decoded. It is then shown
    // and logged with the kit number counted from 1, so box index 0 logs "Kit 1 Load OK".
    if (request.kind == ReadRequest::Kind::OneKit) {
        if (data.size() != KitRecord::Size) {
            box::critical(this, QStringLiteral("error"), tr("Error byte number!"));
            return;
        }
        kitEditor->kitDocument().currentKit = decodeKitRecord(data);
        showKitRecord();
        appendLog(QStringLiteral("Kit ") + QString::number(ui->kitComboBox->currentIndex() + 1)
                + QStringLiteral(" Load OK"));
    } else if (request.kind == ReadRequest::Kind::AllKits) {
        // A backup with missing bytes must not pass for a whole one.
        if (data.size() != workThread->requestedBytes()) {
            box::critical(this, QStringLiteral("error"), tr("Error byte number!"));
            return;
        }
        // The file's header data comes from the version field, the module's kit count, the dump
        // tag, the current time and allKitsSalt().
        AllKitsFileInfo info;
        info.versionText = ui->verLineEdit->text();
        info.kitCount = session->identity().kitCount;
        info.dumpTag = dumpTag;
        info.savedAt = QDateTime::currentDateTime();
        info.salt = allKitsSalt();
        // Only Written reaches the success box; an open or write failure names the file and
        // returns. Other request kinds do nothing after completing.
        switch (writeWholeFile(allKitsFileName, allKitsFile(data, info))) {
        case FileWrite::OpenFailed:
            box::critical(
                    this, QStringLiteral("error"), tr("Fail to open file %1").arg(allKitsFileName));
            return;
        case FileWrite::WriteFailed:
            box::critical(this, QStringLiteral("error"),
                    tr("Fail to write file %1! The kits were not saved.").arg(allKitsFileName));
            return;
        case FileWrite::Written:
            break;
        }
        box::information(this, QStringLiteral("info"), tr("Save all kits ok!"));
    }
}
