#pragma once

#include "midi/midibackend.h"
#include "midi/moduleports.h"
#include "model/kitdocument.h"
#include "window/filechooser.h"

#include <QMainWindow>
#include <memory>

class KitEditor;
class KitFiles;
class KitPicture;
class LibraryPanel;
class MonitorPanel;
class SheetCommands;
class ModuleCommands;
class ModuleSession;
class PadCommands;
class PortsController;
class QSettings;
class Ui_MainWindow;

/// The editor window, a shell: it builds the form, owns the ports and the module session, and
/// hands the work to its controllers, each owning what it works on: PortsController (the
/// Device group), KitEditor (the kit on screen and its history), KitFiles (single-kit files)
/// and ModuleCommands (what is asked of the module and its answers). It keeps the message log
/// and its own size and place.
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
    /// Opens the first of `fileNames` once the window is shown, as File > Open does; the log
    /// says which others were not opened.
    void openKitFilesOnceShown(const QStringList &fileNames);
    /// Shows the window at its size and place of the last run, or maximized.
    void showAsLastTime();
    /// Reads the voice names of a model from its sound-name file (see soundNameFolders()).
    /// False, after an error box, when no such file can be opened.
    bool loadSoundNames(const QString &fileName);
    /// Opens the kit library at `path` once the window is on screen, so that it never holds up
    /// the window's start (see showAsLastTime()).
    void openLibraryOnceShown(const QString &path);
    /// Opens the kit library at `path` now; false, after saying why in the log, when the
    /// window has to work without it.
    bool openLibrary(const QString &path);
    LibraryPanel *library() const { return libraryPanel; }
    MonitorPanel *monitor() const { return monitorPanel; }
    /// Copy, paste, swap and shift over the selected pads.
    PadCommands *pads() const { return padCommands; }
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
    void midierror_message_slot(RtMidiError::Type type, QString text);
    void on_pushButton_clicked();
    void on_actionExit_triggered();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    /// Starts the MIDI system, opens the ports and starts watching them; once, and not once
    /// closing.
    void startMidi();
    /// What waits for the window to be on screen: the MIDI system and the kit library.
    void whenShown();
    /// Appends one line to the message log, always as plain text.
    void appendLog(const QString &line);

    Ui_MainWindow *ui;
    /// The ports to the module, opened and closed by the window.
    ModulePorts *ports;
    QSettings *settings = nullptr;
    MidiStart midiStart;
    bool closingDown = false;
    ModuleSession *session;
    std::unique_ptr<FileQuestions> fileQuestions;
    KitEditor *kitEditor;
    PortsController *portsController;
    KitFiles *kitFiles;
    ModuleCommands *moduleCommands;
    LibraryPanel *libraryPanel;
    MonitorPanel *monitorPanel;
    SheetCommands *sheetCommands;
    PadCommands *padCommands;
    KitPicture *kitPicture;
    /// The kit library to open once the window is shown; empty when none waits.
    QString libraryToOpen;
    QStringList kitFilesToOpen;
};

/// "Padcraft " followed by the version, as the window shows it.
QString padcraftTitle();
