// Loading the voice names of the connected model.
#include "app/mainwindow.h"

#include "app/messagebox.h"
#include "kit/soundnames.h"

#include <QCoreApplication>
#include <QFile>

bool MainWindow::loadSoundNames(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        box::critical(
                this, QStringLiteral("error"), tr("Sound name file %1 open fail!").arg(fileName));
        // Without its voice names the editor cannot show a kit of this module at all.
        QCoreApplication::exit(-1);
        return false;
    }
    const std::optional<VoiceLists> voices = readSoundNames(file);
    file.close();
    if (!voices) {
        box::critical(this, QStringLiteral("error"), tr("Error sound-name file!"));
        return true;
    }
    voiceNames = *voices;
    soundNamesLoaded = true;
    appendLog(QStringLiteral("Sound name file ") + fileName + QStringLiteral(" read ok."));
    return true;
}
