// What the window asks of the module and what it makes of the answers: connecting, reading
// and saving kits, all kits into one file, backups and restores, reset.
#include "window/modulecommands.h"

#include "midi/moduleports.h"
#include "model/allkitsfile.h"
#include "model/kitbackup.h"
#include "model/kitrecord.h"
#include "model/padedits.h"
#include "model/safewrite.h"
#include "model/soundnames.h"
#include "model/sysex.h"
#include "transfer/backupjob.h"
#include "transfer/clock.h"
#include "transfer/modulesession.h"
#include "transfer/qworkthread.h"
#include "transfer/restorejob.h"
#include "ui_mainwindow.h"
#include "window/filechooser.h"
#include "window/kiteditor.h"
#include "window/messagebox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSignalBlocker>
#include <algorithm>

ModuleCommands::ModuleCommands(Ui_MainWindow *form, ModuleSession *moduleSession,
        ModulePorts *modulePorts, KitEditor *kitEditor, FileQuestions *fileQuestions,
        QLabel *shownModel, QProgressBar *transferProgress, QWidget *parentWindow)
    : QObject(parentWindow),
      ui(form),
      session(moduleSession),
      ports(modulePorts),
      editor(kitEditor),
      questions(fileQuestions),
      modelLabel(shownModel),
      progressBar(transferProgress),
      window(parentWindow)
{
    QWorkThread *workThread = session->worker();
    connect(workThread, &QWorkThread::setProgressBarRange, progressBar, &QProgressBar::setRange);
    connect(workThread, &QWorkThread::setProgressBarValue, progressBar, &QProgressBar::setValue);
    connect(session, &ModuleSession::identifyReplied, this, &ModuleCommands::handleIdentifyReply);
    connect(session, &ModuleSession::unaskedIdentifyReply, this,
            &ModuleCommands::handleUnaskedIdentifyReply);
    connect(session, &ModuleSession::identifyUnanswered, this,
            [this] { emit logLine(tr("The module did not answer.")); });
    connect(session, &ModuleSession::transferStarting, this,
            [this](const sysex::TransferHeader &header) {
                dumpTag = header.dumpTag;
                // A backup or restore shows its progress in its own dialog, kit by kit; a bar
                // of each kit's bytes beside it would tell another story.
                if (session->currentJob())
                    return;
                progressBar->setRange(0, header.byteCount);
                progressBar->setValue(0);
                progressBar->show();
            });
    connect(session, &ModuleSession::transferOver, progressBar, &QWidget::hide);
    connect(session, &ModuleSession::transferEnded, this, &ModuleCommands::transferEnded);
    connect(session, &ModuleSession::saveAnswered, this,
            [this](bool ok) { handleResult(ok, true); });
    connect(session, &ModuleSession::applyAnswered, this,
            [this](bool ok) { handleResult(ok, false); });
    connect(session, &ModuleSession::resetAnswered, this,
            [this] { box::information(window, tr("INFORMATION"), tr("Device reset ok.")); });
    connect(workThread, &QWorkThread::readingAgain, this,
            [this] { emit logLine(tr("The module's replies got out of step; reading again.")); });
    connect(ui->kitComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ModuleCommands::kitChosen);
    connect(ui->action_data, &QAction::triggered, this, &ModuleCommands::refreshData);
    connect(ui->action_A, &QAction::triggered, this, &ModuleCommands::saveAllKits);
    connect(ui->savePushButton, &QPushButton::clicked, this, &ModuleCommands::saveKit);
    connect(ui->connectButton, &QPushButton::clicked, this, &ModuleCommands::connectModule);
    connect(ui->actionReset, &QAction::triggered, this, &ModuleCommands::resetModule);
    connect(ui->actionBackUpKits, &QAction::triggered, this, &ModuleCommands::backUpKits);
    connect(ui->actionRestoreKits, &QAction::triggered, this, &ModuleCommands::restoreKits);
    QAction *sendKit =
            ui->menu_4->addAction(tr("Send Kit to Module"), this, &ModuleCommands::sendKitToModule);
    sendKit->setObjectName(QStringLiteral("actionSendKit"));
}

ModuleCommands::~ModuleCommands() = default;

void ModuleCommands::sendKitToModule()
{
    if (refusedWhileTransferring())
        return;
    const QString title = tr("Send Kit to Module");
    if (!editor->kitLoaded()) {
        box::warning(window, title,
                tr("No kit is loaded: read one from the module or open a kit file first."));
        return;
    }
    if (!ports->outputOpen()) {
        box::critical(window, tr("ERROR"), tr("Device not connected!"));
        return;
    }
    // Sent again from the start: what the table shows now is what the module should play.
    kitStillToSend = kitAsLiveEdits(editor->kitDocument().currentKit);
    kitMessagesSent = 0;
    // On the session's clock as it is now (a test's, say).
    kitSendPace = session->alarm([this] { sendNextPad(); });
    sendNextPad();
}

void ModuleCommands::sendNextPad()
{
    if (kitStillToSend.isEmpty())
        return;
    // A transfer's replies must not meet a stream of edits; the rest is not sent.
    if (session->busy() || !ports->outputOpen()) {
        emit logLine(tr("Sending the kit stopped after %1 messages: %2.")
                             .arg(kitMessagesSent)
                             .arg(session->busy() ? tr("a transfer began")
                                                  : tr("the MIDI output was closed")));
        kitStillToSend.clear();
        return;
    }
    for (const QByteArray &message : kitStillToSend.takeFirst()) {
        session->send(message);
        ++kitMessagesSent;
    }
    if (kitStillToSend.isEmpty()) {
        emit logLine(tr("Kit sent to the module: %1 messages.").arg(kitMessagesSent));
        return;
    }
    // One pad's 18 messages take 17 ms on a MIDI cable: the module keeps up with one a 20 ms.
    constexpr int padPaceMs = 20;
    kitSendPace->start(padPaceMs);
}

void ModuleCommands::stopTransfer()
{
    if (!session->stopTransfer())
        return;
    progressBar->hide();
    emit logLine(tr("Transfer stopped."));
}

bool ModuleCommands::refusedWhileTransferring()
{
    // A backup or restore reads and saves kits of its own between its transfers.
    if (!session->busy())
        return false;
    box::warning(window, tr("warn"), tr("Transferring..."));
    return true;
}

void ModuleCommands::sendToModule(const QByteArray &message)
{
    session->send(message);
}

void ModuleCommands::readKit(int index)
{
    shownKitIndex = index;
    session->readKit(index);
}

void ModuleCommands::kitChosen(int index)
{
    if (index < 0 || index >= session->identity().kitCount)
        return;
    // Whatever is refused, the box goes back to the kit that is shown.
    const auto keepShownKit = [this] {
        const QSignalBlocker quiet(ui->kitComboBox);
        ui->kitComboBox->setCurrentIndex(shownKitIndex);
    };
    if (session->identity().model == -1) {
        keepShownKit();
        box::critical(window, tr("ERROR"), tr("Device not connected!"));
        return;
    }
    if (refusedWhileTransferring() || !editor->mayReplaceKit()) {
        keepShownKit();
        return;
    }
    ui->targetComboBox->setCurrentIndex(index);
    readKit(index);
}

void ModuleCommands::refreshData()
{
    if (refusedWhileTransferring())
        return;
    if (session->identity().model == -1) {
        box::critical(window, tr("ERROR"), tr("Device not connected!"));
        return;
    }
    const int index = ui->kitComboBox->currentIndex();
    if (index < 0) {
        // Index -1 would go out as FF, which is no SysEx data byte.
        box::warning(window, tr("warn"), tr("No kit selected!"));
        return;
    }
    if (!editor->mayReplaceKit() || refusedWhileTransferring())
        return;
    readKit(index);
}

void ModuleCommands::saveAllKits()
{
    // A second read would be dropped by the module's answer handling and leave the user
    // waiting for a file that never comes.
    if (refusedWhileTransferring())
        return;
    const QString fileName = questions->askOne(
            FileQuestion::Kind::SaveFile, tr("Select a file to save..."), tr("kit file(*.kit)"));
    if (fileName.isEmpty())
        return;
    questions->setLastFolder(QFileInfo(fileName).absolutePath());
    allKitsFileName = fileName;
    session->readAllKits();
}

void ModuleCommands::saveKit()
{
    // While the worker runs, the module's Save result would be dropped unseen. Asked again
    // after the question: a transfer may have begun while it was open.
    if (refusedWhileTransferring())
        return;
    if (!box::confirm(window, tr("question"), tr("Kit data will be saved to device.\n\nContinue?")))
        return;
    if (refusedWhileTransferring())
        return;
    if (session->identity().model == -1) {
        box::critical(window, tr("ERROR"), tr("Device not connected!"));
        return;
    }
    if (ui->targetComboBox->currentIndex() < 0) {
        // Index -1 would go out as slot FFFFFFFF.
        box::warning(window, tr("warn"), tr("No target kit to save into!"));
        return;
    }
    editor->buildKitRecord();
    savedKit = editor->kitDocument().currentKit;
    sendToModule(sysex::kitSave(encodeKitRecord(*savedKit)));
    editor->saveSent();
}

void ModuleCommands::connectModule()
{
    // An Identify reply during a transfer would be dropped unseen.
    if (refusedWhileTransferring())
        return;
    if (!ports->inputOpen() || !ports->outputOpen()) {
        emit logLine(tr("Connect needs an open MIDI input and output; choose the "
                        "module's ports in the Device group."));
        return;
    }
    // The answer reads kit 1 into the table.
    if (!editor->mayReplaceKit() || refusedWhileTransferring())
        return;
    session->identify();
}

void ModuleCommands::resetModule()
{
    if (refusedWhileTransferring())
        return;
    if (ports->outputOpen() && ports->inputOpen())
        sendToModule(sysex::resetRequest());
}

void ModuleCommands::selectKitQuietly(int index)
{
    // Moving the current-kit box must not ask the module for that kit.
    const QSignalBlocker quiet(ui->kitComboBox);
    ui->kitComboBox->setCurrentIndex(index);
    ui->targetComboBox->setCurrentIndex(index);
    shownKitIndex = ui->kitComboBox->currentIndex();
}

void ModuleCommands::handleResult(bool ok, bool isSave)
{
    if (isSave) {
        editor->saveAnswered(ok);
        // The module saves a kit into the slot its record names.
        if (ok && savedKit)
            emit kitsSeen({ { *savedKit,
                    library::KitSighting::moduleSave(session->identity().model,
                            int(savedKit->kitNumber), QDateTime::currentDateTime()) } });
        savedKit.reset();
        emit logLine(ok ? tr("Save ok.") : tr("Save fail."));
        if (ok)
            box::information(window, tr("info"), tr("Save ok!"));
        else
            box::critical(window, tr("error"), tr("Save fail!"));
    } else {
        emit logLine(ok ? tr("Apply Ok.") : tr("Apply Fail."));
        if (ok)
            box::information(window, tr("info"), tr("Apply ok!"));
        else
            box::critical(window, tr("error"), tr("Apply fail!"));
    }
}

void ModuleCommands::handleIdentifyReply(const sysex::ModuleIdentity &heard)
{
    // What the window shows as connected is adopted piece by piece: a model it cannot show
    // tells it nothing of the kits.
    sysex::ModuleIdentity known = session->identity();
    known.model = heard.model;
    if (heard.model != 0 && heard.model != 1) {
        session->setIdentity(known);
        modelLabel->setText(QStringLiteral("UNKNOWN"));
        return;
    }
    // Without its voice names no kit of this module can be shown: not connected, and the
    // kit lists, the table and its edits stay as they were.
    if (!loadSoundNames(QString::fromLatin1(sysex::soundNameFileName(heard.model)))) {
        known.model = -1;
        session->setIdentity(known);
        return;
    }
    session->setIdentity(heard);
    modelLabel->setText(QString::fromLatin1(sysex::modelName(heard.model)));

    ui->kitComboBox->clear();
    ui->targetComboBox->clear();
    ui->verLineEdit->clear();

    const sysex::DeviceInfo info = heard.info();
    ui->verLineEdit->setText(QString::number(info.kitVersion));
    emit logLine(tr("Kit version: ") + QString::number(info.kitVersion));
    emit logLine(tr("Total preset kit numbers: ") + QString::number(info.presetKitCount));
    emit logLine(tr("Generate time: ") + QString::fromUtf8(info.generateTime));

    // A larger count from a confused module must not freeze the editor filling the lists.
    const int listed = std::min(heard.kitCount, sysex::maxKitCount);
    QStringList kits;
    for (int kit = 1; kit <= listed; ++kit)
        kits << QString::number(kit);
    // Whoever pressed Connect has agreed to the kit being replaced: kit 1 is read without
    // asking again.
    {
        const QSignalBlocker quiet(ui->kitComboBox);
        ui->kitComboBox->addItems(kits);
        ui->targetComboBox->addItems(kits);
    }
    selectKitQuietly(0);
    if (listed > 0)
        readKit(0);
}

void ModuleCommands::handleUnaskedIdentifyReply(const sysex::ModuleIdentity &heard)
{
    // Another program asked the module who it is. What is being edited stays; only a module
    // that now answers differently leaves the window no longer connected to what it shows.
    emit logLine(tr("An Identify reply came that this window did not ask for; the kit "
                    "stays as it is."));
    const sysex::ModuleIdentity &known = session->identity();
    if (known.model == -1)
        return;
    if (heard.model == known.model && heard.kitCount == known.kitCount)
        return;
    session->forgetModel();
    modelLabel->clear();
    emit logLine(tr("The module now answers as another model or with another number of "
                    "kits; press Connect to read it again."));
}

void ModuleCommands::transferEnded(
        QWorkThread::Outcome outcome, const QByteArray &data, const ReadRequest &request)
{
    switch (outcome) {
    case QWorkThread::Outcome::Completed:
        break;
    case QWorkThread::Outcome::Stopped: // reported where it was stopped
        return;
    case QWorkThread::Outcome::TimedOut:
        box::critical(window, tr("error"), tr("Transfer timed out!"));
        return;
    case QWorkThread::Outcome::Garbled:
        box::critical(window, tr("error"), tr("Transfer failed: damaged data!"));
        return;
    case QWorkThread::Outcome::OutOfStep:
        box::critical(
                window, tr("error"), tr("Transfer failed: the module's replies got out of step!"));
        return;
    }

    if (request.kind == ReadRequest::Kind::OneKit) {
        if (data.size() != KitRecord::Size) {
            box::critical(window, tr("error"), tr("Error byte number!"));
            return;
        }
        editor->kitDocument().currentKit = decodeKitRecord(data);
        emit kitsSeen({ { editor->kitDocument().currentKit,
                library::KitSighting::moduleRead(session->identity().model, request.kitIndex,
                        QDateTime::currentDateTime()) } });
        editor->showKitRecord();
        emit logLine(
                tr("Kit ") + QString::number(ui->kitComboBox->currentIndex() + 1) + tr(" Load OK"));
    } else if (request.kind == ReadRequest::Kind::AllKits) {
        // A backup with missing bytes must not pass for a whole one.
        if (data.size() != session->worker()->requestedBytes()) {
            box::critical(window, tr("error"), tr("Error byte number!"));
            return;
        }
        AllKitsFileInfo info;
        info.versionText = ui->verLineEdit->text();
        info.kitCount = session->identity().kitCount;
        info.dumpTag = dumpTag;
        info.savedAt = QDateTime::currentDateTime();
        info.salt = allKitsSalt();
        switch (writeWholeFile(allKitsFileName, allKitsFile(data, info))) {
        case FileWrite::OpenFailed:
            box::critical(window, tr("error"), tr("Fail to open file %1").arg(allKitsFileName));
            return;
        case FileWrite::WriteFailed:
            box::critical(window, tr("error"),
                    tr("Fail to write file %1! The kits were not saved.").arg(allKitsFileName));
            return;
        case FileWrite::Written:
            break;
        }
        // Each kit was read from its slot and is kit i of the file.
        library::SeenKits seen;
        const QString path = QFileInfo(allKitsFileName).absoluteFilePath();
        const int model = session->identity().model;
        for (int i = 0; i * KitRecord::Size + KitRecord::Size <= data.size(); ++i) {
            const KitRecord kit = decodeKitRecord(data.mid(i * KitRecord::Size, KitRecord::Size));
            seen.append({ kit, library::KitSighting::moduleRead(model, i, info.savedAt) });
            seen.append({ kit, library::KitSighting::allKitsFile(path, i, info.savedAt) });
        }
        emit kitsSeen(seen);
        box::information(window, tr("info"), tr("Save all kits ok!"));
    }
}

bool ModuleCommands::kitJobMayStart()
{
    if (refusedWhileTransferring())
        return false;
    if (session->identity().model == -1) {
        box::critical(window, tr("ERROR"), tr("Device not connected!"));
        return false;
    }
    return true;
}

void ModuleCommands::backUpKits()
{
    if (!kitJobMayStart())
        return;
    const QString folder = questions->askOne(FileQuestion::Kind::Folder, tr("Back up kits to..."));
    // The module may have gone, or a transfer begun, while the dialog was open.
    if (folder.isEmpty() || !kitJobMayStart())
        return;
    questions->setLastFolder(folder);
    runKitJob(new BackupJob(folder, session->identity().kitCount, this), tr("Backing up kits"));
}

void ModuleCommands::restoreKits()
{
    if (!kitJobMayStart())
        return;
    const QStringList chosen = questions->ask(
            FileQuestion::Kind::KitFiles, tr("Restore kits from..."), tr("kit file(*.kit)"));
    if (chosen.isEmpty())
        return;
    questions->setLastFolder(QFileInfo(chosen.first()).absolutePath());
    const RestorePlan plan = planRestore(chosen, session->identity().kitCount);
    if (!plan.problems.isEmpty()) {
        box::critical(
                window, tr("error"), tr("Nothing was restored:\n\n") + plan.problems.join('\n'));
        return;
    }
    // The module's kit that holds the live edits is overwritten, and the edits with it.
    const bool overwritesShownKit = std::any_of(plan.items.begin(), plan.items.end(),
            [this](const RestoreItem &item) { return int(item.kit.kitNumber) == shownKitIndex; });
    if ((overwritesShownKit && !editor->mayReplaceKit())
            || !box::confirm(window, tr("question"), restoreQuestion(plan)) || !kitJobMayStart())
        return;
    runKitJob(new RestoreJob(plan.items, this), tr("Restoring kits"));
}

void ModuleCommands::runKitJob(KitJob *job, const QString &title)
{
    // Modal, so that no kit selection or save can slip in between the job's kits.
    auto *progress = new QProgressDialog(title, tr("Cancel"), 0, job->total(), window);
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
    connect(job, &KitJob::logLine, this, [this](const QString &line) { emit logLine(line); });
    connect(job, &KitJob::kitMoved, this, [this](const MovedKit &moved) {
        emit kitsSeen(library::sightingsOf(
                moved, session->identity().model, QDateTime::currentDateTime()));
    });
    connect(session, &ModuleSession::jobFinished, job, [this, job, progress](KitJob *finished) {
        if (finished == job)
            endKitJob(job, progress);
    });
    progress->show();
    session->startJob(job);
}

void ModuleCommands::endKitJob(KitJob *job, QProgressDialog *progress)
{
    const KitJob::Result result = job->result();
    const QString report = job->report();
    const QString failure = job->failure();
    job->deleteLater();
    progress->hide();
    progress->deleteLater();
    if (result == KitJob::Result::Failed)
        emit logLine(failure);
    emit logLine(report);
    if (result == KitJob::Result::Succeeded)
        box::information(window, tr("info"), report);
    else if (result == KitJob::Result::Failed)
        box::critical(window, tr("error"), failure + "\n\n" + report);
}

bool ModuleCommands::loadSoundNames(const QString &fileName)
{
    const QStringList folders = soundNameFolders();
    QFile file(findSoundNameFile(fileName, folders));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        QStringList shown;
        for (const QString &folder : folders)
            shown << QDir::toNativeSeparators(folder);
        emit logLine(tr("Sound name file %1 was looked for in: %2.")
                             .arg(fileName, shown.join(QStringLiteral(", "))));
        box::critical(window, tr("error"), tr("Sound name file %1 open fail!").arg(fileName));
        return false;
    }
    const std::optional<VoiceLists> voices = readSoundNames(file);
    file.close();
    if (!voices) {
        box::critical(window, tr("error"), tr("Error sound-name file!"));
        return true;
    }
    editor->kitDocument().catalog = VoiceCatalog::fromVoices(*voices);
    emit logLine(tr("Sound name file ") + fileName + tr(" read ok."));
    return true;
}
