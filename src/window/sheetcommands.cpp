/*
 * Adds two File menu commands that turn the kit shown in the editor into a one-page sheet: one
 * writes it to a file, the other sends it to a printer. Both first pass kitToShow, then build a
 * SheetKit in shownSheet from the editor's kit, the session's model name and, when loaded, the
 * voice names. Export lets the file ending pick the format; print goes through the print dialog.
 * Success goes out as a logLine, and failure as a message box.
 */
#include "window/sheetcommands.h"

#include "model/kitdocument.h"
#include "model/safewrite.h"
#include "sheet/kitsheet.h"
#include "transfer/modulesession.h"
#include "window/filechooser.h"
#include "window/kiteditor.h"
#include "window/messagebox.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

SheetCommands::SheetCommands(KitEditor *kitEditor, ModuleSession *moduleSession,
        FileQuestions *fileQuestions, QMenu *fileMenu, QWidget *parentWindow)
    : QObject(parentWindow),
      editor(kitEditor),
      session(moduleSession),
      questions(fileQuestions),
      window(parentWindow)
{
    // After Compare, before Save All and Exit.
    QAction *before = nullptr;
    // The loop stops one short of the end so actions[i + 1] exists. When Compare is absent or
    // last, before stays null and insertActions appends the two entries at the end.
    const QList<QAction *> actions = fileMenu->actions();
    for (int i = 0; i + 1 < actions.size(); ++i) {
        if (actions[i]->objectName() == QLatin1String("actionCompare"))
            before = actions[i + 1];
    }
    auto *exportAction = new QAction(tr("Export Kit Sheet..."), fileMenu);
    exportAction->setObjectName(QStringLiteral("actionExportKitSheet"));
    auto *printAction = new QAction(tr("Print..."), fileMenu);
    printAction->setObjectName(QStringLiteral("actionPrint"));
    printAction->setShortcut(QKeySequence::Print);
    fileMenu->insertActions(before, { exportAction, printAction });
    connect(exportAction, &QAction::triggered, this, &SheetCommands::exportSheet);
    connect(printAction, &QAction::triggered, this, &SheetCommands::print);
}

bool SheetCommands::kitToShow() const
{
    if (editor->kitLoaded())
        return true;
    box::information(window, tr("info"),
            tr("No kit is loaded: read one from the module or open a kit file first."));
    return false;
}

SheetKit SheetCommands::shownSheet() const
{
    SheetKit sheet;
    sheet.kit = editor->shownKit();
    // A model with no name gives null here, and the sheet then carries an empty model.
    const char *model = sysex::modelName(session->identity().model);
    sheet.model = model ? QString::fromLatin1(model) : QString();
    const VoiceCatalog &catalog = editor->kitDocument().catalog;
    // The voice names are passed only when the catalog marks them loaded; otherwise the pointer is
    // null. It points into the editor's catalog, so the sheet is meant for immediate use.
    sheet.voices = catalog.soundNamesLoaded ? &catalog.voiceNames : nullptr;
    return sheet;
}

void SheetCommands::exportSheet()
{
    if (!kitToShow())
        return;
    // An empty name means the question was cancelled.
    const QString fileName = questions->askOne(FileQuestion::Kind::SaveFile, tr("Export Kit Sheet"),
            tr("PDF (*.pdf);;Web page (*.html *.htm);;Spreadsheet (*.csv)"));
    if (fileName.isEmpty())
        return;
    // The folder is remembered even when the ending is then refused.
    questions->setLastFolder(QFileInfo(fileName).absolutePath());
    const std::optional<SheetFormat> format = sheetFormatOfPath(fileName);
    // The file ending decides the format, not the chosen filter; an ending sheetFormatOfPath does
    // not know writes nothing.
    if (!format) {
        box::warning(window, tr("warn"),
                tr("Name the file with .pdf, .html or .csv at its end: the ending says which "
                   "sheet to write. Nothing was written."));
        return;
    }
    // Made whole in memory first: a failed write leaves whatever file was there as it was.
    if (!box::written(window, writeWholeFile(fileName, kitSheet(shownSheet(), *format)), fileName))
        return;
    emit logLine(tr("Kit sheet written to %1.").arg(QDir::toNativeSeparators(fileName)));
}

void SheetCommands::print()
{
    if (!kitToShow())
        return;
    // Checked before the dialog, so the user is told at once rather than after picking options.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        box::warning(window, tr("warn"),
                tr("No printer is set up on this computer. File > Export Kit Sheet... writes "
                   "the sheet as a PDF to print elsewhere."));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(tr("Kit sheet"));
    QPrintDialog dialog(&printer, window);
    dialog.setWindowTitle(tr("Print Kit Sheet"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    paintKitSheet(shownSheet(), &printer);
    // The printer state is only read after painting, so a refusal shows up here rather than from
    // paintKitSheet.
    if (printer.printerState() == QPrinter::Error) {
        box::critical(window, tr("error"),
                tr("The printer %1 did not take the kit sheet.").arg(printer.printerName()));
        return;
    }
    emit logLine(tr("Kit sheet sent to the printer %1.").arg(printer.printerName()));
}
