#pragma once

#include "library/kitlibrary.h"

#include <QObject>

class FileQuestions;
class KitEditor;
class LibraryModel;
class ModuleSession;
class QAction;
class QCheckBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QTableView;
class Ui_MainWindow;

/// The kit library in the window: the Library panel (a dock with the search box, the
/// favourites switch and the table of entries), its context menu, Kits > Library, Slot
/// History... and Import Folder into Library..., and the keeping of every kit the window sees.
/// The window works on without it when the library cannot be opened.
class LibraryPanel : public QObject
{
    Q_OBJECT

public:
    /// Docks the panel in `window` and adds its entries to the Kits menu of `form`; asks
    /// through `questions`, loads and compares through `editor`, learns the module's model and
    /// kit shown from `session` and the kit box. None is owned.
    LibraryPanel(Ui_MainWindow *form, KitEditor *editor, ModuleSession *session,
            FileQuestions *questions, QMainWindow *window);
    ~LibraryPanel() override;

    /// Opens the library at `path`; false, after saying why in the log and the panel, when it
    /// cannot be used.
    bool open(const QString &path);
    library::KitLibrary &library() { return store; }
    QDockWidget *dock() const { return panel; }
    LibraryModel *model() const { return results; }

    /// Keeps kits the window saw; a library that cannot keep them says so in the log.
    void keep(const library::SeenKits &kits);
    /// Runs the search in the box again and shows its results.
    void refresh();

    // What the context menu does to entry `id`.
    void load(qint64 id);
    void compare(qint64 id);
    void addTag(qint64 id, const QString &tag);
    void setFavourite(qint64 id, bool favourite);
    void exportKit(qint64 id);
    /// Opens the Slot History window of slot `slot` (from 0) of model `model`.
    void showSlotHistory(int model, int slot);
    /// Loads a version of slot `slot` of model `model` into the editor, with that slot chosen,
    /// so that Save puts it back.
    void loadVersion(const library::SlotVersion &version, int model, int slot);
    /// Imports kit files and all-kits files from `folder`, with a progress dialog, and says
    /// what was found.
    void importFolder(const QString &folder);

signals:
    /// One line for the message log.
    void logLine(const QString &line);
    /// A kit that belongs to slot `index` (from 0) is shown now.
    void kitFromSlotShown(int index);

private:
    /// Says "The kit library is not open" and why, in a box, when it is not; true when it is.
    bool usable(bool toWrite);
    void showContextMenu(const QPoint &at);
    void slotHistoryOfShownKit();
    void askImportFolder();
    void showKit(const KitRecord &kit, const QString &said);
    /// The kit of entry `id`; nothing, after a box that says why, when it cannot be had.
    std::optional<KitRecord> kitOrSay(qint64 id);
    qint64 currentId() const;

    Ui_MainWindow *ui;
    KitEditor *editor;
    ModuleSession *session;
    FileQuestions *questions;
    QMainWindow *window;
    library::KitLibrary store;
    library::ModelVoices voices;
    QDockWidget *panel;
    QLineEdit *searchBox;
    QCheckBox *favouritesOnly;
    QTableView *table;
    QLabel *status;
    LibraryModel *results;
    bool refreshPending = false;
};
