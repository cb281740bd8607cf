// Messages from the module outside bulk transfers.
#include "app/mainwindow.h"

#include "midi/qmidimessage.h"

void MainWindow::midiin_received_slot(QMidiMessage *message)
{
    // The last receiver of every message frees it, whichever way it returns.
    message->deleteLater();
}
