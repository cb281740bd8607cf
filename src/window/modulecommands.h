#pragma once

#include "library/librarykeys.h"
#include "model/sysex.h"
#include "transfer/qworkthread.h"

#include <QObject>
#include <memory>
#include <optional>

class Alarm;
class FileQuestions;
class KitEditor;
class KitJob;
class ModulePorts;
class ModuleSession;
class QLabel;
class QProgressBar;
class QProgressDialog;
class QWidget;
class Ui_MainWindow;
struct ReadRequest;

/// What the window asks of the module and what it makes of the answers: Connect and the
/// module's identity, the kit lists, reading the kit chosen, saving into a slot, all kits into
/// one file, backups and restores with their progress dialog, reset. Every command that asks
/// the module for something is refused while a transfer or a kit job runs.
class ModuleCommands : public QObject
{
    Q_OBJECT

public:
    /// Works on the widgets of `form` and shows the model in `modelLabel` and a transfer's
    /// bytes in `progressBar`; asks through `questions` and over `window`. None is owned.
    ModuleCommands(Ui_MainWindow *form, ModuleSession *session, ModulePorts *ports,
            KitEditor *editor, FileQuestions *questions, QLabel *modelLabel,
            QProgressBar *progressBar, QWidget *window);
    ~ModuleCommands() override;

    /// Ends a running transfer and waits for the worker thread.
    void stopTransfer();
    /// Selects `index` in the kit boxes without asking the module for that kit.
    void selectKitQuietly(int index);
    /// Reads the voice names of a model from its sound-name file (see soundNameFolders()).
    /// False, after an error box, when no such file can be opened.
    bool loadSoundNames(const QString &fileName);

signals:
    /// One line for the message log.
    void logLine(const QString &line);
    /// Kits read from the module, saved into it or written into an all-kits file.
    void kitsSeen(const library::SeenKits &kits);

private:
    void kitChosen(int index);
    void refreshData();
    void saveAllKits();
    void saveKit();
    void connectModule();
    void resetModule();
    void backUpKits();
    void restoreKits();
    /// Shows "Transferring..." and returns true while a transfer or a kit job runs: the one
    /// guard of every command that asks the module for something.
    bool refusedWhileTransferring();
    /// Sends one SysEx message to the module.
    void sendToModule(const QByteArray &message);
    void handleIdentifyReply(const sysex::ModuleIdentity &heard);
    void handleUnaskedIdentifyReply(const sysex::ModuleIdentity &heard);
    /// Asks the module for kit `index` (0-based) to show it.
    void readKit(int index);
    void handleResult(bool ok, bool isSave);
    /// Adopts what a transfer that was no job's brought: the current kit, or the all-kits file.
    void transferEnded(
            QWorkThread::Outcome outcome, const QByteArray &data, const ReadRequest &request);
    /// Kits > Send Kit to Module: every setting of the kit shown, as live edits send them,
    /// a pad at a time, without saving it into a slot.
    void sendKitToModule();
    /// Sends the next pad's messages, or ends the sending.
    void sendNextPad();
    /// Refuses, with a box, a backup or restore that cannot start now.
    bool kitJobMayStart();
    /// Runs a backup or restore with a progress dialog; the module's answers go to it.
    void runKitJob(KitJob *job, const QString &title);
    void endKitJob(KitJob *job, QProgressDialog *progress);

    Ui_MainWindow *ui;
    ModuleSession *session;
    ModulePorts *ports;
    KitEditor *editor;
    FileQuestions *questions;
    QLabel *modelLabel;
    QProgressBar *progressBar;
    QWidget *window;
    QString allKitsFileName;
    quint32 dumpTag = 0;
    /// The kit box's entry of the kit shown, or asked for to be shown; -1 for none.
    int shownKitIndex = -1;
    /// What Send Kit to Module has still to send, a group of messages a pad; how many went.
    QList<QList<QByteArray>> kitStillToSend;
    int kitMessagesSent = 0;
    std::unique_ptr<Alarm> kitSendPace;
    /// The kit last sent to be saved, until the module answers.
    std::optional<KitRecord> savedKit;
};
