// Commands sent to the module on user actions.
#include "app/mainwindow.h"

#include "protocol/qworkthread.h"

void MainWindow::stopTransfer()
{
    if (!workThread->isRunning())
        return;
    workThread->requestInterruption();
    workThread->wait();
}

// Talking to the module is not built yet: these commands have nothing to send.
void MainWindow::on_kitComboBox_currentIndexChanged(int) { }
void MainWindow::on_action_data_triggered() { }
void MainWindow::on_action_A_triggered() { }
void MainWindow::on_savePushButton_clicked() { }
void MainWindow::on_connectButton_clicked() { }
void MainWindow::on_actionReset_triggered() { }
