#pragma once

#include "app/filechooser.h"
#include "midi/midibackend.h"
#include "protocol/qworkthread.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <vector>

class KitJob;
class ModuleSession;
class QLabel;
class QProgressBar;
class QProgressDialog;
class QMidiMessage;
class Ui_MainWindow;

/// The editor window: owns the widgets, the ports and the transfer worker, and receives every
/// user action and every message from the module.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    /// Closes the input port, then the output port, then the window, as Exit does.
    void closeDown();
    /// Lists the MIDI ports again and opens the last of each list.
    void refreshDevice();
    /// Shows the current kit in the table and the kit widgets.
    void showKitRecord();
    /// Rebuilds the current kit from the table and the kit widgets.
    void buildKitRecord();
    /// Reads the voice names of a model from its sound-name file (see soundNameFolders()).
    /// False, after an error box, when no such file can be opened.
    bool loadSoundNames(const QString &fileName);
    /// Replaces the file dialogs the window asks through.
    void setFileChooser(std::unique_ptr<FileChooser> chooser) { fileChooser = std::move(chooser); }

private slots:
    void on_kitComboBox_currentIndexChanged(int index);
    void on_action_refresh_triggered();
    void midierror_message_slot(RtMidiError::Type type, QString text);
    void midiin_received_slot(QMidiMessage *message);
    void on_pushButton_clicked();
    void on_action_S_triggered();
    void on_action_O_triggered();
    void on_action_data_triggered();
    void on_actionExit_triggered();
    void on_refdevPushButton_clicked();
    void on_action_D_triggered();
    void on_action_A_triggered();
    void on_inComboBox_currentIndexChanged(int index);
    void on_outComboBox_currentIndexChanged(int index);
    void midiControlMessageSend(std::vector<unsigned char> msg);
    void on_savePushButton_clicked();
    void on_typeComboBox_currentIndexChanged(int index);
    void on_levSpinBox_editingFinished();
    void on_timeSpinBox_editingFinished();
    void on_actionReset_triggered();
    void on_connectButton_clicked();
    void on_actionBackUpKits_triggered();
    void on_actionRestoreKits_triggered();

private:
    /// Sends a committed cell of the instrument table to the module.
    void padEdited(int row, int column, int value);
    /// Shows the voice `instr` of the new `group` of pad `row`.
    void on_groupChanged(int row, int group, int instr);
    /// Plays the pad of the clicked row header.
    void on_section_clicked(int index);
    /// Shows what the module session reports.
    void connectSession();
    /// Appends one line to the message log, always as plain text.
    void appendLog(const QString &line);
    /// Selects `index` in the kit boxes without asking the module for that kit.
    void selectKitQuietly(int index);
    /// Ends a running transfer and waits for the worker thread.
    void stopTransfer();
    /// Shows "Transferring..." and returns true while a transfer or a kit job runs: the one
    /// guard of every command that asks the module for something.
    bool refusedWhileTransferring();
    /// Sends one SysEx message to the module.
    void sendToModule(const QByteArray &message);
    void handleIdentifyReply(const QByteArray &message);
    void handleResult(bool ok, bool isSave);
    /// Adopts what a transfer that was no job's brought: the current kit, or the all-kits file.
    void on_TransferThreadFinished(QWorkThread::Outcome outcome, const QByteArray &data);
    /// Refuses, with a box, a backup or restore that cannot start now.
    bool kitJobMayStart();
    /// Runs a backup or restore with a progress dialog; the module's answers go to it.
    void runKitJob(KitJob *job, const QString &title);
    void endKitJob(KitJob *job, QProgressDialog *progress);
    /// The one name the user picks for `kind`, starting in `lastDir`; empty when cancelled.
    QString askFileName(
            FileQuestion::Kind kind, const QString &caption, const QString &filter = QString());

    Ui_MainWindow *ui;
    QLabel *modelLabel;
    QProgressBar *progressBar;
    QString lastDir;
    ModuleSession *session;
    QWorkThread *workThread; // the session's
    QString allKitsFileName;
    quint32 dumpTag = 0;
    std::unique_ptr<FileChooser> fileChooser = std::make_unique<DialogFileChooser>();
};

/// "Padcraft " followed by the version, as the window shows it.
QString padcraftTitle();

/// Line of NRPN bytes being collected for the log.
extern QString controlLogLine;
