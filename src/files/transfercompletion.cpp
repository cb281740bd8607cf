// What a finished transfer leaves behind.
#include "app/mainwindow.h"

#include "protocol/qworkthread.h"

void MainWindow::on_TransferThreadFinished()
{
    workThread->wait();
}
