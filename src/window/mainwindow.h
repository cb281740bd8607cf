#pragma once

#include "midi/midibackend.h"
#include "midi/moduleports.h"
#include "model/kitdocument.h"
#include "model/sysex.h"
#include "transfer/qworkthread.h"
#include "window/filechooser.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

class KitEditor;
class KitFiles;
class KitJob;
class PortsController;
class ModuleSession;
struct ReadRequest;
class QComboBox;
class QLabel;
class QTimer;
class QProgressBar;
class QProgressDialog;
class QSettings;
class QTableWidgetItem;
class QUndoStack;
class Ui_MainWindow;

/// The editor window: owns the widgets, the ports and the transfer worker, and receives every
/// user action and every message from the module.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    /// A window that remembers nothing between runs.
    explicit MainWindow(QWidget *parent = nullptr);
    /// A window that keeps its ports, recent files, last folder and geometry in `settings`
    /// (not owned; it must outlive the window).
    explicit MainWindow(QSettings *settings, QWidget *parent = nullptr);
    /// When the MIDI system is started and the ports are opened.
    enum class MidiStart {
        InConstructor, ///< before the constructor returns
        OnceShown, ///< once the window is on screen (or half a second after showAsLastTime())
    };
    MainWindow(QSettings *settings, MidiStart midiStart, QWidget *parent = nullptr);
    /// A window on `ports`, which it keeps: tests hand it ports that answer in-process.
    MainWindow(std::unique_ptr<ModulePorts> ports, QSettings *settings, MidiStart midiStart,
            QWidget *parent = nullptr);
    ~MainWindow() override;

    /// Closes the input port, then the output port, then the window, without asking about
    /// unsaved edits: for a stop signal, which no one is there to answer.
    void closeDown();
    /// Lists the MIDI ports again and opens the chosen one of each list (the last one when
    /// none was chosen or the chosen one is not there).
    void refreshDevice();
    /// The kit on screen, its edits and their history (see KitEditor).
    KitEditor *editor() const { return kitEditor; }
    void showKitRecord();
    void buildKitRecord();
    KitRecord shownKit() const;
    bool hasUnsavedEdits() const;
    /// Opens a kit file as File > Open does, with the same checks and boxes.
    void openKitFile(const QString &fileName);
    /// Shows the window at its size and place of the last run, or maximized.
    void showAsLastTime();
    /// Reads the voice names of a model from its sound-name file (see soundNameFolders()).
    /// False, after an error box, when no such file can be opened.
    bool loadSoundNames(const QString &fileName);
    /// The window's ports and session, for tests.
    ModulePorts *modulePorts() const { return ports; }
    ModuleSession *moduleSession() const { return session; }
    /// The kit shown and the voice catalog it is shown with.
    KitDocument &kitDocument();
    /// Replaces the file dialogs the window asks through.
    void setFileChooser(std::unique_ptr<FileChooser> chooser)
    {
        fileQuestions->setChooser(std::move(chooser));
    }

private slots:
    void on_kitComboBox_currentIndexChanged(int index);
    void midierror_message_slot(RtMidiError::Type type, QString text);
    void on_pushButton_clicked();
    void on_action_data_triggered();
    void on_actionExit_triggered();
    void on_action_A_triggered();
    void on_savePushButton_clicked();
    void on_actionReset_triggered();
    void on_connectButton_clicked();
    void on_actionBackUpKits_triggered();
    void on_actionRestoreKits_triggered();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    /// Starts the MIDI system, opens the ports and starts watching them; once, and not once
    /// closing.
    void startMidi();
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
    void handleIdentifyReply(const sysex::ModuleIdentity &heard);
    void handleUnaskedIdentifyReply(const sysex::ModuleIdentity &heard);
    /// Asks the module for kit `index` (0-based) to show it.
    void readKit(int index);
    void handleResult(bool ok, bool isSave);
    /// Adopts what a transfer that was no job's brought: the current kit, or the all-kits file.
    void on_TransferThreadFinished(
            QWorkThread::Outcome outcome, const QByteArray &data, const ReadRequest &request);
    /// Refuses, with a box, a backup or restore that cannot start now.
    bool kitJobMayStart();
    /// Runs a backup or restore with a progress dialog; the module's answers go to it.
    void runKitJob(KitJob *job, const QString &title);
    void endKitJob(KitJob *job, QProgressDialog *progress);

    Ui_MainWindow *ui;
    /// The ports to the module, opened and closed by the window.
    ModulePorts *ports;
    QLabel *modelLabel;
    QProgressBar *progressBar;
    QSettings *settings = nullptr;
    MidiStart midiStart;
    bool closingDown = false;
    ModuleSession *session;
    KitEditor *kitEditor;
    PortsController *portsController;
    KitFiles *kitFiles;
    QWorkThread *workThread; // the session's
    QString allKitsFileName;
    quint32 dumpTag = 0;
    /// The kit box's entry of the kit shown, or asked for to be shown; -1 for none.
    int shownKitIndex = -1;
    std::unique_ptr<FileQuestions> fileQuestions;
};

/// "Padcraft " followed by the version, as the window shows it.
QString padcraftTitle();
