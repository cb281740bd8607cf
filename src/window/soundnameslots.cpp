// Loading the voice names of the connected model.
#include "window/mainwindow.h"

#include "model/soundnames.h"
#include "window/kiteditor.h"
#include "window/messagebox.h"

#include <QDir>
#include <QFile>

// Returns false only when the file cannot be found or opened, logging the folders searched. A file
// that opens but does not parse shows an error and still returns true, leaving the catalog as it
// was.
bool MainWindow::loadSoundNames(const QString &fileName)
{
    const QStringList folders = soundNameFolders();
    // An empty result means no folder held the file; it is caught by the empty-name test below.
    QFile file(findSoundNameFile(fileName, folders));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        QStringList shown;
        for (const QString &folder : folders)
            shown << QDir::toNativeSeparators(folder);
        appendLog(QStringLiteral("Sound name file %1 was looked for in: %2.")
                          .arg(fileName, shown.join(QStringLiteral(", "))));
        box::critical(
                this, QStringLiteral("error"), tr("Sound name file %1 open fail!").arg(fileName));
        return false;
    }
    const std::optional<VoiceLists> voices = readSoundNames(file);
    file.close();
    if (!voices) {
        box::critical(this, QStringLiteral("error"), tr("Error sound-name file!"));
        return true;
    }
    kitEditor->kitDocument().catalog = VoiceCatalog::fromVoices(*voices);
    appendLog(QStringLiteral("Sound name file ") + fileName + QStringLiteral(" read ok."));
    return true;
}
