// Comparing the kit on screen with a kit file.
#include "window/mainwindow.h"

#include "window/kiteditor.h"

#include <QFileInfo>

// A cancelled question, or a file that yields no kit record, returns before any mark already on
// screen is touched.
void MainWindow::on_actionCompare_triggered()
{
    const QString fileName = fileQuestions->askOne(FileQuestion::Kind::OpenFile,
            QStringLiteral("Compare with kit file... "), QStringLiteral("kit file(*.kit)"));
    if (fileName.isEmpty())
        return;
    const std::optional<KitRecord> kit = readKitFileOrSay(fileName);
    if (!kit)
        return;

    // Marks and the log line name the file by its bare name, not its path.
    kitEditor->markDifferences(*kit, QFileInfo(fileName).fileName());
}
