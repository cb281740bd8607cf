// The Library panel: searching the kit library, loading and comparing its kits, slot history,
// tags and stars, and keeping every kit the window sees.
#include "window/librarypanel.h"

#include "model/kitfile.h"
#include "model/kittext.h"
#include "model/sysex.h"
#include "transfer/modulesession.h"
#include "ui_mainwindow.h"
#include "window/filechooser.h"
#include "window/kiteditor.h"
#include "window/kitfiles.h"
#include "window/librarymodel.h"
#include "window/messagebox.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using namespace library;

namespace {

// More rows than anyone scrolls through would only slow every keystroke down.
constexpr int shownAtMost = 1000;

} // namespace

// Builds the dock's search box, favourites filter, result table and status line, adds the Library,
// Slot History and Import actions to the Kits menu, and wires search and activation. The results
// model is owned by the panel.
LibraryPanel::LibraryPanel(Ui_MainWindow *form, KitEditor *kitEditor, ModuleSession *moduleSession,
        FileQuestions *fileQuestions, QMainWindow *parentWindow)
    : QObject(parentWindow),
      ui(form),
      editor(kitEditor),
      session(moduleSession),
      questions(fileQuestions),
      window(parentWindow),
      panel(new QDockWidget(tr("Library"), parentWindow)),
      searchBox(new QLineEdit),
      favouritesOnly(new QCheckBox(tr("Favourites"))),
      table(new QTableView),
      status(new QLabel),
      results(new LibraryModel(this))
{
    panel->setObjectName(QStringLiteral("libraryDock"));
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *filters = new QHBoxLayout;
    searchBox->setObjectName(QStringLiteral("librarySearch"));
    searchBox->setPlaceholderText(tr("Search name, voice or tag"));
    searchBox->setClearButtonEnabled(true);
    searchBox->setAccessibleName(tr("Search the kit library"));
    favouritesOnly->setObjectName(QStringLiteral("libraryFavourites"));
    filters->addWidget(searchBox, 1);
    filters->addWidget(favouritesOnly);
    layout->addLayout(filters);
    table->setObjectName(QStringLiteral("libraryTable"));
    table->setAccessibleName(tr("Kits in the library"));
    table->setModel(results);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    table->verticalHeader()->hide();
    // Widths by hand: sizing a thousand rows to their contents would cost every keystroke.
    QHeaderView *header = table->horizontalHeader();
    // Column widths are multiples of the width of an M in the table's font, so they grow with the
    // font.
    const int em = table->fontMetrics().horizontalAdvance(QLatin1Char('M'));
    header->resizeSection(LibraryModel::NameColumn, 11 * em);
    header->resizeSection(LibraryModel::ModelColumn, 6 * em);
    header->resizeSection(LibraryModel::LastSeenColumn, 9 * em);
    header->resizeSection(LibraryModel::WhereColumn, 12 * em);
    header->resizeSection(LibraryModel::TagsColumn, 7 * em);
    header->resizeSection(LibraryModel::StarColumn, 2 * em);
    table->setWordWrap(false);
    layout->addWidget(table, 1);
    status->setObjectName(QStringLiteral("libraryStatus"));
    status->setWordWrap(true);
    status->setTextFormat(Qt::PlainText);
    layout->addWidget(status);
    panel->setWidget(content);
    window->addDockWidget(Qt::RightDockWidgetArea, panel);
    // The kit table comes first: the panel opens when asked for, and then with every start
    // until it is closed (the window keeps its state).
    panel->hide();

    // The dock's own toggle action shows and hides it, so the menu check mark follows the dock.
    QAction *toggle = panel->toggleViewAction();
    toggle->setObjectName(QStringLiteral("actionLibrary"));
    toggle->setText(tr("Library"));
    toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    QMenu *kits = ui->menu_4;
    kits->addSeparator();
    kits->addAction(toggle);
    QAction *history =
            kits->addAction(tr("Slot History..."), this, &LibraryPanel::slotHistoryOfShownKit);
    history->setObjectName(QStringLiteral("actionSlotHistory"));
    QAction *import = kits->addAction(
            tr("Import Folder into Library..."), this, &LibraryPanel::askImportFolder);
    import->setObjectName(QStringLiteral("actionImportFolder"));

    // Each keystroke and each toggle of the filter runs a fresh search.
    connect(searchBox, &QLineEdit::textChanged, this, &LibraryPanel::refresh);
    connect(favouritesOnly, &QCheckBox::toggled, this, &LibraryPanel::refresh);
    // A double click, or Enter on the keyboard.
    connect(table, &QTableView::activated, this, [this](const QModelIndex &index) {
        // IdRole gives the same id whichever column was activated.
        load(index.data(LibraryModel::IdRole).toLongLong());
    });
    connect(table, &QWidget::customContextMenuRequested, this, &LibraryPanel::showContextMenu);
    // Stays until open() succeeds or reports its problem here.
    status->setText(tr("The kit library is not open yet."));
}

LibraryPanel::~LibraryPanel() = default;

// On failure the problem goes to the status line and the log and false is returned. On success any
// notice is logged, the installed voices are read once for later searches, the list is filled and
// the kit count logged.
bool LibraryPanel::open(const QString &path)
{
    if (!store.open(path)) {
        status->setText(store.problem());
        emit logLine(store.problem() + tr(". The editor works on without the library."));
        return false;
    }
    if (!store.notice().isEmpty())
        emit logLine(store.notice());
    // Kept for every later search, so voice names can be matched.
    voices = installedModelVoices();
    refresh();
    const int kits = store.kitCount();
    emit logLine(tr("Kit library %1: %2. Kits > Library (Ctrl+L) shows it.")
                         .arg(QDir::toNativeSeparators(path),
                                 kits == 1 ? tr("1 kit") : tr("%1 kits").arg(kits)));
    return true;
}

// A write needs the store open and writable; otherwise a warning shows the store's problem when
// closed or its notice when read-only, and false is returned.
bool LibraryPanel::usable(bool toWrite)
{
    if (store.isOpen() && (!toWrite || store.isWritable()))
        return true;
    box::warning(window, tr("Library"),
            !store.isOpen() ? tr("The kit library is not open.\n\n%1").arg(store.problem())
                            : store.notice());
    return false;
}

void LibraryPanel::keep(const SeenKits &kits)
{
    // Nothing is kept, and nothing said, when the library cannot be written or there are no kits.
    if (!store.isWritable() || kits.isEmpty())
        return;
    if (!store.record(kits)) {
        emit logLine(store.problem() + QStringLiteral("."));
        return;
    }
    // A backup keeps kit after kit: one search for them all.
    if (!refreshPending) {
        refreshPending = true;
        QTimer::singleShot(0, this, &LibraryPanel::refresh);
    }
}

void LibraryPanel::refresh()
{
    // Cleared first so a keep() after this search schedules another.
    refreshPending = false;
    if (!store.isOpen())
        return;
    // The selected entry is reselected by id after the model reset; 0 when nothing is selected.
    const qint64 selected = currentId();
    int total = 0;
    // total receives the count of all matches, while the list holds at most shownAtMost of them.
    const QList<LibraryEntry> found = store.search(
            LibraryQuery{ searchBox->text(), QString(), favouritesOnly->isChecked(), shownAtMost },
            voices, &total);
    // When the store reports a problem after searching, the table keeps its old rows and the
    // status line shows the problem.
    if (!store.problem().isEmpty()) {
        status->setText(store.problem());
        return;
    }
    results->setEntries(found);
    const int row = results->rowOf(selected);
    if (row >= 0)
        table->selectRow(row);
    QString count = total == 1 ? tr("1 kit") : tr("%1 kits").arg(total);
    // Example: 2500 matches with 1000 rows shown reads "2500 kits, the 1000 seen last shown; type
    // to narrow".
    if (found.size() < total)
        count = tr("%1, the %2 seen last shown; type to narrow").arg(count).arg(found.size());
    status->setText(store.isWritable() ? count : count + tr(" (read-only)"));
}

qint64 LibraryPanel::currentId() const
{
    const QModelIndex index = table->currentIndex();
    return index.isValid() ? index.data(LibraryModel::IdRole).toLongLong() : 0;
}

void LibraryPanel::showContextMenu(const QPoint &at)
{
    // A right click outside any row shows no menu.
    const QModelIndex index = table->indexAt(at);
    if (!index.isValid())
        return;
    table->selectRow(index.row());
    const qint64 id = index.data(LibraryModel::IdRole).toLongLong();
    // The entry is copied, so the actions below keep their name and tags even if a refresh
    // replaces the model's list; an out-of-range row gives an empty entry.
    const LibraryEntry entry = results->entries().value(index.row());
    const QList<KitSighting> seen = store.sightings(id);
    // The first sighting in a module slot enables Slot History; the first in a file enables Show
    // Source File, in the order store.sightings returns them.
    const auto inSlot = std::find_if(
            seen.begin(), seen.end(), [](const KitSighting &s) { return s.inModule(); });
    const auto inFile = std::find_if(
            seen.begin(), seen.end(), [](const KitSighting &s) { return !s.inModule(); });

    QMenu menu;
    // Actions capture the id, not the row, because a refresh can reorder rows before they run.
    menu.addAction(tr("Load into Editor"), this, [this, id] { load(id); });
    menu.addAction(tr("Compare with Current Kit"), this, [this, id] { compare(id); });
    QAction *history = menu.addAction(tr("Slot History"));
    if (inSlot != seen.end()) {
        const KitSighting slot = *inSlot;
        history->setText(tr("Slot History of %1").arg(describeWhere(slot)));
        connect(history, &QAction::triggered, this,
                [this, slot] { showSlotHistory(slot.model, slot.slot); });
    } else {
        history->setEnabled(false);
    }
    menu.addSeparator();
    menu.addAction(tr("Add Tag..."), this, [this, id, entry] {
        bool ok = false;
        const QString tag = QInputDialog::getText(window, tr("Add Tag"),
                tr("Tag for \"%1\":").arg(printableLine(entry.name)), QLineEdit::Normal, QString(),
                &ok);
        if (ok)
            addTag(id, tag);
    });
    // One Remove action per tag the entry has.
    for (const QString &tag : entry.tags)
        menu.addAction(tr("Remove Tag \"%1\"").arg(printableLine(tag)), this, [this, id, tag] {
            // A refused or failed removal still refreshes, so the table shows what the store
            // holds.
            if (usable(true) && !store.removeTag(id, tag))
                box::critical(window, tr("Library"), store.problem());
            refresh();
        });
    QAction *star = menu.addAction(tr("Favourite"));
    star->setCheckable(true);
    star->setChecked(entry.favourite);
    // The checkable action starts at the current state, so toggling it sends the opposite.
    connect(star, &QAction::toggled, this, [this, id](bool on) { setFavourite(id, on); });
    menu.addSeparator();
    menu.addAction(tr("Export as Kit File..."), this, [this, id] { exportKit(id); });
    QAction *source = menu.addAction(tr("Show Source File"));
    if (inFile != seen.end()) {
        const QString path = inFile->path;
        source->setToolTip(path);
        connect(source, &QAction::triggered, this, [this, path] {
            // The file is checked first, so a moved or deleted file gets a message instead of an
            // empty folder.
            if (!QFileInfo::exists(path)) {
                box::warning(window, tr("Library"),
                        tr("The file %1 is not there any more.")
                                .arg(QDir::toNativeSeparators(path)));
                return;
            }
            // Opens the folder holding the file, not the file itself.
            if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath())))
                box::warning(window, tr("Library"),
                        tr("No file manager could be started; the file is %1.")
                                .arg(QDir::toNativeSeparators(path)));
        });
    } else {
        source->setEnabled(false);
    }
    // exec blocks until the menu closes; a chosen action's slot runs before it returns.
    menu.exec(table->viewport()->mapToGlobal(at));
}

// Places the kit in the editor's document, logs the message, reports the kit's own slot number,
// then asks the editor to display it.
void LibraryPanel::showKit(const KitRecord &kit, const QString &said)
{
    editor->kitDocument().currentKit = kit;
    emit logLine(said);
    emit kitFromSlotShown(int(kit.kitNumber));
    editor->showKitRecord();
}

// Empty when the library is not usable (already warned about) or the store cannot give the kit
// (shown as an error).
std::optional<KitRecord> LibraryPanel::kitOrSay(qint64 id)
{
    if (!usable(false))
        return std::nullopt;
    const std::optional<KitRecord> kit = store.kit(id);
    if (!kit)
        box::critical(window, tr("Library"), store.problem());
    return kit;
}

void LibraryPanel::load(qint64 id)
{
    const std::optional<KitRecord> kit = kitOrSay(id);
    // The kit is fetched before asking whether the current kit may be replaced; a refusal leaves
    // the editor untouched.
    if (!kit || !editor->mayReplaceKit())
        return;
    showKit(*kit, tr("Kit \"%1\" loaded from the library.").arg(kitName(*kit)));
}

void LibraryPanel::compare(qint64 id)
{
    const std::optional<KitRecord> kit = kitOrSay(id);
    // Marks differences against the shown kit without replacing it.
    if (kit)
        editor->markDifferences(*kit, tr("the library's \"%1\"").arg(kitName(*kit)));
}

void LibraryPanel::addTag(qint64 id, const QString &tag)
{
    // A blank or all-space tag is ignored without a message.
    if (tag.trimmed().isEmpty() || !usable(true))
        return;
    if (!store.addTag(id, tag))
        box::critical(window, tr("Library"), store.problem());
    refresh();
}

void LibraryPanel::setFavourite(qint64 id, bool favourite)
{
    if (!usable(true))
        return;
    if (!store.setFavourite(id, favourite))
        box::critical(window, tr("Library"), store.problem());
    // Refreshes even after a failure, so the star shown matches the store.
    refresh();
}

void LibraryPanel::exportKit(qint64 id)
{
    const std::optional<KitRecord> kit = kitOrSay(id);
    if (!kit)
        return;
    // An empty answer means the question was cancelled.
    const QString fileName = questions->askOne(
            FileQuestion::Kind::SaveFile, tr("Export kit file... "), tr("kit file(*.kit)"));
    if (fileName.isEmpty())
        return;
    questions->setLastFolder(QFileInfo(fileName).absolutePath());
    // When kitFileWritten returns false nothing is logged or kept.
    if (!kitFileWritten(window, writeKitFile(fileName, *kit)))
        return;
    emit logLine(tr("Kit \"%1\" exported to %2.")
                         .arg(kitName(*kit), QDir::toNativeSeparators(fileName)));
    // The written file is recorded as a sighting, so the library knows where the kit now lives.
    keep({ { *kit,
            KitSighting::kitFile(
                    QFileInfo(fileName).absoluteFilePath(), QDateTime::currentDateTime()) } });
}

void LibraryPanel::slotHistoryOfShownKit()
{
    const int model = session->identity().model;
    // No model name for the session's model counts as no module connected.
    if (!sysex::modelName(model)) {
        box::critical(window, tr("ERROR"), tr("Device not connected!"));
        return;
    }
    // The slot is the current kit box's index; -1 when no kit is chosen.
    const int slot = ui->kitComboBox->currentIndex();
    if (slot < 0) {
        box::warning(window, tr("warn"), tr("No kit selected!"));
        return;
    }
    showSlotHistory(model, slot);
}

void LibraryPanel::showSlotHistory(int model, int slot)
{
    if (!usable(false))
        return;
    const QList<SlotVersion> versions = store.slotHistory(model, slot);
    // An empty history is still shown; only a store problem stops here.
    if (!store.problem().isEmpty()) {
        box::critical(window, tr("Library"), store.problem());
        return;
    }
    // A sighting with an empty time is built only to get the slot's description.
    const QString where = describeWhere(KitSighting::moduleRead(model, slot, {}));
    // The dialog is not modal and deletes itself on close, so several histories can be open at
    // once.
    auto *dialog = new QDialog(window);
    dialog->setObjectName(QStringLiteral("slotHistoryDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Slot History: %1").arg(where));
    auto *layout = new QVBoxLayout(dialog);
    auto *intro = new QLabel(versions.isEmpty()
                    ? tr("The library has seen nothing in %1 yet.").arg(where)
                    : tr("What %1 held, newest first. Load a version, then Save puts it back.")
                              .arg(where));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    // One row per version, newest first as the intro says, in four columns.
    auto *list = new QTableWidget(versions.size(), 4);
    list->setObjectName(QStringLiteral("slotHistoryTable"));
    list->setAccessibleName(tr("Versions of %1").arg(where));
    list->setHorizontalHeaderLabels({ tr("From"), tr("Until"), tr("Name"), tr("How") });
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < versions.size(); ++row) {
        const SlotVersion &version = versions[row];
        const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
        list->setItem(
                row, 0, new QTableWidgetItem(version.firstSeen.toLocalTime().toString(format)));
        list->setItem(
                row, 1, new QTableWidgetItem(version.lastSeen.toLocalTime().toString(format)));
        list->setItem(row, 2, new QTableWidgetItem(printableLine(version.name)));
        list->setItem(row, 3,
                new QTableWidgetItem(
                        version.kind == KitSighting::Kind::ModuleSave ? tr("saved") : tr("read")));
    }
    list->resizeColumnsToContents();
    // The newest version is preselected so Load works at once.
    if (!versions.isEmpty())
        list->selectRow(0);
    layout->addWidget(list, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton *loadButton =
            buttons->addButton(tr("Load into Editor"), QDialogButtonBox::ActionRole);
    loadButton->setObjectName(QStringLiteral("loadVersionButton"));
    loadButton->setEnabled(!versions.isEmpty());
    layout->addWidget(buttons);
    // Captures the versions by value, since the list outlives this call; rows outside the list are
    // ignored.
    const auto loadChosen = [this, list, versions, model, slot] {
        const int row = list->currentRow();
        if (row >= 0 && row < versions.size())
            loadVersion(versions[row], model, slot);
    };
    // The dialog is the context of both connections, so they end when it is deleted.
    connect(loadButton, &QPushButton::clicked, dialog, loadChosen);
    connect(list, &QTableWidget::cellDoubleClicked, dialog, loadChosen);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    dialog->resize(560, 360);
    dialog->show();
}

// Asks before replacing the current kit, then shows the version with a message naming its slot and
// the time it was first seen there.
void LibraryPanel::loadVersion(const SlotVersion &version, int model, int slot)
{
    if (!editor->mayReplaceKit())
        return;
    const KitRecord &kit = version.kit;
    showKit(kit,
            tr("Kit \"%1\" of %2, as it was on %3, loaded from the library; Save puts it back.")
                    .arg(version.name, describeWhere(KitSighting::moduleRead(model, slot, {})),
                            version.firstSeen.toLocalTime().toString(
                                    QStringLiteral("yyyy-MM-dd HH:mm"))));
}

void LibraryPanel::askImportFolder()
{
    // Checked before asking for a folder, so a read-only library never asks.
    if (!usable(true))
        return;
    const QString folder = questions->askOne(
            FileQuestion::Kind::Folder, tr("Import kits into the library from..."));
    if (folder.isEmpty())
        return;
    questions->setLastFolder(folder);
    importFolder(folder);
}

void LibraryPanel::importFolder(const QString &folder)
{
    // Checked again because importFolder can also be called directly.
    if (!usable(true))
        return;
    // Range 0 to 0 shows a busy bar until the first callback sets the maximum; the dialog appears
    // only after 500 ms.
    QProgressDialog progress(tr("Importing kits..."), tr("Cancel"), 0, 0, window);
    progress.setObjectName(QStringLiteral("importProgress"));
    progress.setWindowTitle(tr("Import Folder into Library"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    const ImportSummary summary =
            store.importPaths({ folder }, [&progress](int done, int total, const QString &file) {
                progress.setMaximum(total);
                progress.setValue(done);
                progress.setLabelText(QFileInfo(file).fileName());
                return !progress.wasCanceled();
            });
    // reset closes the progress dialog before the summary box.
    progress.reset();
    const QString line = summaryLine(summary);
    emit logLine(tr("Import of %1: %2.").arg(QDir::toNativeSeparators(folder), line));
    refresh();
    // Information when every file was read and kept, a warning when any was unreadable or failed.
    if (summary.unreadable.isEmpty() && summary.failed.isEmpty())
        box::information(window, tr("Import Folder into Library"), line + '.');
    else
        box::warning(window, tr("Import Folder into Library"), line + '.');
}
