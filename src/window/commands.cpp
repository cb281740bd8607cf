// Commands sent to the module on user actions.
#include "window/mainwindow.h"

#include "midi/qmidiin.h"
#include "midi/qmidiout.h"
#include "model/kitrecord.h"
#include "model/sysex.h"
#include "transfer/modulesession.h"
#include "ui_mainwindow.h"
#include "window/kiteditor.h"
#include "window/messagebox.h"

#include <QFileInfo>
#include <QProgressBar>
#include <QSignalBlocker>

void MainWindow::stopTransfer()
{
    if (!session->stopTransfer())
        return;
    progressBar->hide();
    appendLog(QStringLiteral("Transfer stopped."));
}

bool MainWindow::refusedWhileTransferring()
{
    // A backup or restore reads and saves kits of its own between its transfers.
    if (!session->busy())
        return false;
    box::warning(this, QStringLiteral("warn"), tr("Transferring..."));
    return true;
}

void MainWindow::sendToModule(const QByteArray &message)
{
    session->send(message);
}

void MainWindow::readKit(int index)
{
    shownKitIndex = index;
    session->readKit(index);
}

void MainWindow::on_kitComboBox_currentIndexChanged(int index)
{
    if (index < 0 || index >= session->identity().kitCount)
        return;
    // Whatever is refused, the box goes back to the kit that is shown.
    const auto keepShownKit = [this] {
        const QSignalBlocker quiet(ui->kitComboBox);
        ui->kitComboBox->setCurrentIndex(shownKitIndex);
    };
    if (session->identity().model == -1) {
        keepShownKit();
        box::critical(this, tr("ERROR"), tr("Device not connected!"));
        return;
    }
    if (refusedWhileTransferring() || !kitEditor->mayReplaceKit()) {
        keepShownKit();
        return;
    }
    ui->targetComboBox->setCurrentIndex(index);
    readKit(index);
}

void MainWindow::on_action_data_triggered()
{
    if (refusedWhileTransferring())
        return;
    if (session->identity().model == -1) {
        box::critical(this, tr("ERROR"), tr("Device not connected!"));
        return;
    }
    const int index = ui->kitComboBox->currentIndex();
    if (index < 0) {
        // Index -1 would go out as FF, which is no SysEx data byte.
        box::warning(this, QStringLiteral("warn"), tr("No kit selected!"));
        return;
    }
    if (!kitEditor->mayReplaceKit() || refusedWhileTransferring())
        return;
    readKit(index);
}

void MainWindow::on_action_A_triggered()
{
    // A second read would be dropped by the module's answer handling and leave the user
    // waiting for a file that never comes.
    if (refusedWhileTransferring())
        return;
    const QString fileName = fileQuestions->askOne(FileQuestion::Kind::SaveFile,
            tr("Select a file to save..."), QStringLiteral("kit file(*.kit)"));
    if (fileName.isEmpty())
        return;
    fileQuestions->setLastFolder(QFileInfo(fileName).absolutePath());
    allKitsFileName = fileName;
    session->readAllKits();
}

void MainWindow::on_savePushButton_clicked()
{
    // While the worker runs, the module's Save result would be dropped unseen. Asked again
    // after the question: a transfer may have begun while it was open.
    if (refusedWhileTransferring())
        return;
    if (!box::confirm(this, tr("question"), tr("Kit data will be saved to device.\n\nContinue?")))
        return;
    if (refusedWhileTransferring())
        return;
    if (session->identity().model == -1) {
        box::critical(this, tr("ERROR"), tr("Device not connected!"));
        return;
    }
    if (ui->targetComboBox->currentIndex() < 0) {
        // Index -1 would go out as slot FFFFFFFF.
        box::warning(this, QStringLiteral("warn"), tr("No target kit to save into!"));
        return;
    }
    buildKitRecord();
    sendToModule(sysex::kitSave(encodeKitRecord(kitEditor->kitDocument().currentKit)));
    kitEditor->saveSent();
}

void MainWindow::on_connectButton_clicked()
{
    // An Identify reply during a transfer would be dropped unseen.
    if (refusedWhileTransferring())
        return;
    if (!ports->inputOpen() || !ports->outputOpen()) {
        appendLog(QStringLiteral("Connect needs an open MIDI input and output; choose the "
                                 "module's ports in the Device group."));
        return;
    }
    // The answer reads kit 1 into the table.
    if (!kitEditor->mayReplaceKit() || refusedWhileTransferring())
        return;
    session->identify();
}

void MainWindow::on_actionReset_triggered()
{
    if (refusedWhileTransferring())
        return;
    if (ports->outputOpen() && ports->inputOpen())
        sendToModule(sysex::resetRequest());
}

void MainWindow::selectKitQuietly(int index)
{
    // Moving the current-kit box must not ask the module for that kit.
    disconnect(ui->kitComboBox, SIGNAL(currentIndexChanged(int)), this,
            SLOT(on_kitComboBox_currentIndexChanged(int)));
    ui->kitComboBox->setCurrentIndex(index);
    ui->targetComboBox->setCurrentIndex(index);
    shownKitIndex = ui->kitComboBox->currentIndex();
    connect(ui->kitComboBox, SIGNAL(currentIndexChanged(int)), this,
            SLOT(on_kitComboBox_currentIndexChanged(int)));
}
