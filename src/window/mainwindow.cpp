/*
 * Builds the editor window: it sets up the form and the pad table, then creates the session and
 * each controller in order, since later ones take pointers to earlier ones, and routes every
 * controller's logLine into one plain-text log. Kits read from the module or opened from files
 * both flow into the library panel through kitsSeen. Work that can wait is held back:
 * showAsLastTime watches for the first exposure and also starts a half-second timer, and whichever
 * fires calls whenShown, which opens the pending library, then the first pending kit file, then
 * starts MIDI. Closing asks the editor first unless closeDown set closingDown, then shuts the
 * ports and stores geometry.
 */
#include "window/mainwindow.h"

#include "midi/moduleports.h"
#include "model/kitrecord.h"
#include "model/kittext.h"
#include "transfer/modulesession.h"
#include "ui_mainwindow.h"
#include "window/kiteditor.h"
#include "window/kitfiles.h"
#include "window/kitpicture.h"
#include "window/kittable.h"
#include "window/librarypanel.h"
#include "window/messagebox.h"
#include "window/modulecommands.h"
#include "window/monitorpanel.h"
#include "window/padcommands.h"
#include "window/portscontroller.h"
#include "window/sheetcommands.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <utility>

// PADCRAFT_VERSION must expand to a string literal, because it is joined to "Padcraft " at compile
// time.
QString padcraftTitle()
{
    return QStringLiteral("Padcraft " PADCRAFT_VERSION);
}

namespace {

// closeEvent writes geometry and state under these keys and showAsLastTime reads them back; the
// View toggle writes the picture key and the constructor reads it.
const QString geometryKey = QStringLiteral("window/geometry");
const QString stateKey = QStringLiteral("window/state");
const QString pictureKey = QStringLiteral("window/kitPicture");
// A window shown but never drawn starts its MIDI system after this.
constexpr int midiStartAtLatestMs = 500;

} // namespace

// With null settings every later `if (settings)` check skips reading and writing, so nothing is
// kept between runs.
MainWindow::MainWindow(QWidget *parent)
    : MainWindow(static_cast<QSettings *>(nullptr), MidiStart::InConstructor, parent)
{
}

MainWindow::MainWindow(QSettings *windowSettings, QWidget *parent)
    : MainWindow(windowSettings, MidiStart::InConstructor, parent)
{
}

MainWindow::MainWindow(QSettings *windowSettings, MidiStart start, QWidget *parent)
    // Started in startMidi(): reaching the MIDI system and opening the ports takes longer than
    // showing the window.
    : MainWindow(std::make_unique<RtMidiPorts>(nullptr, false), windowSettings, start, parent)
{
}

// The other constructors end here; the ports are released from the unique_ptr and handed to the
// window's object tree on the next line, so Qt deletes them with the window.
MainWindow::MainWindow(std::unique_ptr<ModulePorts> modulePorts, QSettings *windowSettings,
        MidiStart start, QWidget *parent)
    : QMainWindow(parent),
      ui(new Ui_MainWindow),
      ports(modulePorts.release()),
      settings(windowSettings),
      midiStart(start)
{
    ports->setParent(this);
    ui->setupUi(this);
    fileQuestions = std::make_unique<FileQuestions>(this, settings);

    setAcceptDrops(true);

    auto *modelLabel = new QLabel(this);
    modelLabel->setAlignment(Qt::AlignRight);
    ui->statusBar->addPermanentWidget(modelLabel, 0);
    QFont labelFont(QStringLiteral("Microsoft YaHei"), 10, QFont::Bold, false);
    modelLabel->setFont(labelFont);

    // What a screen reader says for each control: the captions beside them are rich text, and a
    // list would otherwise be read out by its current entry.
    const std::pair<QWidget *, QString> accessibleNames[] = {
        { ui->tableWidget, tr("Pads of the kit") }, { ui->typeComboBox, tr("FX type") },
        { ui->levSpinBox, tr("FX level") }, { ui->timeSpinBox, tr("FX time") },
        { ui->inComboBox, tr("MIDI input port") }, { ui->outComboBox, tr("MIDI output port") },
        { ui->kitComboBox, tr("Kit to read from the module") },
        { ui->targetComboBox, tr("Kit slot to save into") }, { ui->kitNameEdit, tr("Kit name") },
        { ui->verLineEdit, tr("Module version") }, { ui->textEdit, tr("Message log") }
    };
    for (const auto &[widget, name] : accessibleNames)
        widget->setAccessibleName(name);

    // QSpinBox clamps typed or set values to these bounds: 0..15 for level, 0..31 for time.
    ui->levSpinBox->setRange(0, 15);
    ui->timeSpinBox->setRange(0, 31);
    ui->textEdit->setReadOnly(true);

    QTableWidget *table = ui->tableWidget;
    table->setAlternatingRowColors(true);
    table->setShowGrid(true);
    const QString headerStyle = QStringLiteral("QHeaderView::section{background:skyblue;}");
    table->horizontalHeader()->setSectionsClickable(true);
    table->horizontalHeader()->setStyleSheet(headerStyle);
    table->horizontalHeader()->setFixedHeight(25);
    table->verticalHeader()->setSectionsClickable(true);
    table->verticalHeader()->setStyleSheet(headerStyle);
    table->setColumnWidth(VoiceColumn, 150);

    const int centred = Qt::AlignHCenter | Qt::AlignVCenter;
    // Every horizontal header except the first column's is centred; the first keeps the form's
    // alignment.
    for (int column = 0; column < kitColumnCount; ++column) {
        if (column > 0)
            table->horizontalHeaderItem(column)->setData(Qt::TextAlignmentRole, centred);
    }
    // An item is placed in every cell because QTableWidget::item returns null for empty cells, so
    // later code can always find a PadCell to write into.
    for (int row = 0; row < padRowCount; ++row) {
        table->verticalHeaderItem(row)->setData(Qt::TextAlignmentRole, int(Qt::AlignLeft));
        for (int column = 0; column < kitColumnCount; ++column) {
            auto *cell = new PadCell;
            cell->setData(Qt::TextAlignmentRole, centred);
            table->setItem(row, column, cell);
        }
    }

    // The session comes before KitEditor, PadCommands and the others, which take it in their
    // constructors.
    session = new ModuleSession(ports, this);
    kitEditor = new KitEditor(ui, session, ports, this);
    connect(kitEditor, &KitEditor::logLine, this, &MainWindow::appendLog);
    padCommands = new PadCommands(ui, kitEditor, session, settings, this);
    connect(padCommands, &PadCommands::logLine, this, &MainWindow::appendLog);

    // The kit picture takes the room above the log; the View menu shows and hides it.
    kitPicture = new KitPicture(kitEditor->kitDocument(), this);
    // The log is taken out and put back one row lower so the picture sits between; stretches 3 and
    // 2 give the picture three fifths of spare height.
    ui->gridLayout_2->removeWidget(ui->textEdit);
    ui->gridLayout_2->addWidget(kitPicture, 2, 0);
    ui->gridLayout_2->addWidget(ui->textEdit, 3, 0);
    ui->gridLayout_2->setRowStretch(2, 3);
    ui->gridLayout_2->setRowStretch(3, 2);
    connect(kitEditor, &KitEditor::kitChanged, kitPicture, qOverload<>(&QWidget::update));
    padCommands->showIn(kitPicture);
    QMenu *view = menuBar()->addMenu(tr("View"));
    view->setObjectName(QStringLiteral("menuView"));
    QAction *picture = view->addAction(tr("Kit Picture"));
    picture->setObjectName(QStringLiteral("actionKitPicture"));
    picture->setCheckable(true);
    // Checked by default: with no settings, or on a first run with no stored value, the picture is
    // shown.
    picture->setChecked(!settings || settings->value(pictureKey, true).toBool());
    kitPicture->setVisible(picture->isChecked());
    connect(picture, &QAction::toggled, this, [this](bool on) {
        kitPicture->setVisible(on);
        if (settings)
            settings->setValue(pictureKey, on);
    });
    monitorPanel = new MonitorPanel(ports, fileQuestions.get(), view, this);
    connect(monitorPanel, &MonitorPanel::logLine, this, &MainWindow::appendLog);
    // F10 opens the menus, as on other desktops, where Alt alone does not.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // Does nothing when the menu bar has no actions, so there is always a first one to activate
    // otherwise.
    connect(menuKey, &QShortcut::activated, this, [this] {
        const QList<QAction *> menus = menuBar()->actions();
        if (!menus.isEmpty()) {
            menuBar()->setFocus(Qt::ShortcutFocusReason);
            menuBar()->setActiveAction(menus.first());
        }
    });
    auto *progressBar = new QProgressBar(this);
    progressBar->setMaximumWidth(240);
    progressBar->hide();
    ui->statusBar->addWidget(progressBar);
    moduleCommands = new ModuleCommands(
            ui, session, ports, kitEditor, fileQuestions.get(), modelLabel, progressBar, this);
    connect(moduleCommands, &ModuleCommands::logLine, this, &MainWindow::appendLog);
    // What a message means is the session's to say; it reports back what the window shows.
    session->listenTo(ports);
    // Port errors land in the log as the numeric error type, a colon, then the text.
    connect(ports, &ModulePorts::errorOccurred, this, &MainWindow::midierror_message_slot);

    kitFiles = new KitFiles(ui, kitEditor, fileQuestions.get(), settings, this);
    connect(kitFiles, &KitFiles::logLine, this, &MainWindow::appendLog);
    connect(kitFiles, &KitFiles::kitFromSlotShown, moduleCommands,
            &ModuleCommands::selectKitQuietly);
    kitFiles->fillRecentMenu();
    sheetCommands = new SheetCommands(kitEditor, session, fileQuestions.get(), ui->menu, this);
    connect(sheetCommands, &SheetCommands::logLine, this, &MainWindow::appendLog);

    libraryPanel = new LibraryPanel(ui, kitEditor, session, fileQuestions.get(), this);
    connect(libraryPanel, &LibraryPanel::logLine, this, &MainWindow::appendLog);
    connect(libraryPanel, &LibraryPanel::kitFromSlotShown, moduleCommands,
            &ModuleCommands::selectKitQuietly);
    // Both sources of kits feed the same library, so reads from the module and opened files are
    // kept alike.
    connect(moduleCommands, &ModuleCommands::kitsSeen, libraryPanel, &LibraryPanel::keep);
    connect(kitFiles, &KitFiles::kitsSeen, libraryPanel, &LibraryPanel::keep);

    portsController = new PortsController(ui, ports, session, settings, this);
    connect(portsController, &PortsController::logLine, this, &MainWindow::appendLog);
    connect(portsController, &PortsController::closingPorts, moduleCommands,
            &ModuleCommands::stopTransfer);
    // Once the ports are listed again the kit lists and version are cleared, as they were filled
    // through the ports used before.
    connect(portsController, &PortsController::portsRefreshed, this, [this] {
        ui->kitComboBox->clear();
        ui->targetComboBox->clear();
        ui->verLineEdit->clear();
    });
    // With OnceShown, MIDI waits for whenShown, reached from showAsLastTime.
    if (midiStart == MidiStart::InConstructor)
        startMidi();
}

void MainWindow::startMidi()
{
    // After closeDown, a late timer or exposure calling this starts nothing.
    if (!closingDown)
        portsController->start();
}

// std::exchange empties each pending item as it is taken, so when both the timer and the exposure
// reach here the second call opens nothing again.
void MainWindow::whenShown()
{
    // The library first: its first results are quick, and starting MIDI may wait in a box.
    if (!libraryToOpen.isEmpty())
        openLibrary(std::exchange(libraryToOpen, QString()));
    const QStringList files = std::exchange(kitFilesToOpen, QStringList());
    if (!files.isEmpty()) {
        // Given files a, b and c, the log names b and c as not opened and only a is opened.
        for (const QString &other : files.mid(1))
            appendLog(tr("Only one kit file opens at a time: %1 was not opened.")
                              .arg(QDir::toNativeSeparators(other)));
        openKitFile(files.first());
    }
    startMidi();
}

void MainWindow::openKitFilesOnceShown(const QStringList &fileNames)
{
    kitFilesToOpen = fileNames;
}

void MainWindow::openLibraryOnceShown(const QString &path)
{
    libraryToOpen = path;
}

bool MainWindow::openLibrary(const QString &path)
{
    return libraryPanel->open(path);
}

void MainWindow::refreshDevice()
{
    portsController->refreshDevice();
}

// The filter removes itself at the first real exposure so it fires once; the queued call lets the
// expose finish drawing before whenShown runs.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Drawn first, then the MIDI system: the window is there at once, the ports a moment
    // later.
    if (watched == windowHandle() && event->type() == QEvent::Expose
            && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &MainWindow::whenShown, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

MainWindow::~MainWindow()
{
    // A QThread destroyed while it runs aborts the process, so the worker ends first.
    moduleCommands->stopTransfer();
    // ui is a plain pointer outside the object tree, so it is deleted here.
    delete ui;
}

// atBottom is read before inserting, so the log follows new lines only when it was already
// scrolled to the end; a reader scrolled up stays in place.
void MainWindow::appendLog(const QString &line)
{
    // QTextEdit::append would guess rich text from the content; lines carry outside text.
    QTextEdit *log = ui->textEdit;
    QScrollBar *bar = log->verticalScrollBar();
    const bool atBottom = bar->value() >= bar->maximum();
    QTextCursor cursor(log->document());
    cursor.movePosition(QTextCursor::End);
    // A block break only between lines, so the log never starts with an empty line.
    if (!log->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(printableLine(line));
    if (atBottom)
        bar->setValue(bar->maximum());
}

void MainWindow::midierror_message_slot(RtMidiError::Type type, QString text)
{
    appendLog(QString::number(int(type)) + ':' + text);
}

void MainWindow::on_pushButton_clicked()
{
    ui->textEdit->clear();
}

void MainWindow::on_actionExit_triggered()
{
    close();
}

void MainWindow::closeDown()
{
    closingDown = true;
    close();
}

// Ignoring the event keeps the window open when the editor declines to drop unsaved edits;
// closeDown skips that question.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!closingDown && !kitEditor->mayReplaceKit()) {
        event->ignore();
        return;
    }
    // Ports are shut before settings are written, and on every accepted close, with or without
    // settings.
    portsController->shutDown();
    if (settings) {
        // A window stopped before it was ever shown has no size or place of its own to keep.
        if (isVisible()) {
            settings->setValue(geometryKey, saveGeometry());
            settings->setValue(stateKey, saveState());
        }
        fileQuestions->keepLastFolder();
    }
    event->accept();
}

// Runs the deferred start only when something waits: MIDI not yet started under OnceShown, a
// library or kit files.
void MainWindow::showAsLastTime()
{
    if ((midiStart == MidiStart::OnceShown && !portsController->started())
            || !libraryToOpen.isEmpty() || !kitFilesToOpen.isEmpty()) {
        // A window that is never exposed (started minimized, say) still gets its ports, its
        // library and its kit file.
        winId();
        windowHandle()->installEventFilter(this);
        QTimer::singleShot(midiStartAtLatestMs, this, &MainWindow::whenShown);
    }
    const QByteArray geometry =
            settings ? settings->value(geometryKey).toByteArray() : QByteArray();
    // No stored geometry, or geometry that fails to restore, means maximized and the dock state is
    // left as built.
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        showMaximized();
        return;
    }
    // settings cannot be null here: a non-empty geometry was only read from it.
    restoreState(settings->value(stateKey).toByteArray());
    show();
}

// These members forward to the controller that owns the work, so behaviour lives there.
KitDocument &MainWindow::kitDocument()
{
    return kitEditor->kitDocument();
}

void MainWindow::showKitRecord()
{
    kitEditor->showKitRecord();
}

void MainWindow::buildKitRecord()
{
    kitEditor->buildKitRecord();
}

KitRecord MainWindow::shownKit() const
{
    return kitEditor->shownKit();
}

bool MainWindow::hasUnsavedEdits() const
{
    return kitEditor->hasUnsavedEdits();
}

void MainWindow::openKitFile(const QString &fileName)
{
    kitFiles->openKitFile(fileName);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Only a drag carrying something KitFiles recognises as a kit file is accepted; others show no
    // drop cursor.
    if (!KitFiles::droppedKitFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString fileName = KitFiles::droppedKitFile(event->mimeData());
    if (fileName.isEmpty())
        return;
    // The drop is accepted at once while the file opens later, queued, after the drag has ended.
    event->acceptProposedAction();
    // Its boxes are modal: opened after the drop has ended, not inside it.
    QMetaObject::invokeMethod(
            this, [this, fileName] { openKitFile(fileName); }, Qt::QueuedConnection);
}

bool MainWindow::loadSoundNames(const QString &fileName)
{
    return moduleCommands->loadSoundNames(fileName);
}
