// Loading the voice names of the connected model.
#include "app/mainwindow.h"

void MainWindow::loadSoundNames(const QString &) { }
