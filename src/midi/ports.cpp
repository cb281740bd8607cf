// The main window's handling of the two MIDI ports.
#include "app/mainwindow.h"

#include "app/messagebox.h"
#include "midi/qmidiin.h"
#include "midi/qmidiout.h"
#include "protocol/protocolstate.h"
#include "ui_mainwindow.h"

namespace {

// The by-name connections of the port boxes are replaced by these while the boxes are refilled,
// so that filling never opens a port through the slots.
void disconnectPortBoxes(Ui_MainWindow *ui, MainWindow *window)
{
    QObject::disconnect(ui->inComboBox, SIGNAL(currentIndexChanged(int)), window,
            SLOT(on_inComboBox_currentIndexChanged(int)));
    QObject::disconnect(ui->outComboBox, SIGNAL(currentIndexChanged(int)), window,
            SLOT(on_outComboBox_currentIndexChanged(int)));
}

void connectPortBoxes(Ui_MainWindow *ui, MainWindow *window)
{
    QObject::connect(ui->inComboBox, SIGNAL(currentIndexChanged(int)), window,
            SLOT(on_inComboBox_currentIndexChanged(int)));
    QObject::connect(ui->outComboBox, SIGNAL(currentIndexChanged(int)), window,
            SLOT(on_outComboBox_currentIndexChanged(int)));
}

} // namespace

void MainWindow::refreshDevice()
{
    // Any running transfer is stopped before its ports are closed.
    stopTransfer();
    // clear() and setCurrentIndex() emit currentIndexChanged; with the slots connected, the slot
    // would warn on index -1 or reopen ports while the boxes are being refilled.
    disconnectPortBoxes(ui, this);
    midiIn->closePort();
    midiOut->closePort();

    // getPortNames() also stores these lists, and openPort() resolves its index against the stored
    // list, so the box positions and the port numbers match.
    const QStringList inputs = midiIn->getPortNames();
    const QStringList outputs = midiOut->getPortNames();
    ui->inComboBox->clear();
    ui->outComboBox->clear();
    ui->inComboBox->addItems(inputs);
    ui->outComboBox->addItems(outputs);

    if (inputs.isEmpty()) {
        box::warning(this, QStringLiteral("WARN"), tr("No midi input device available!"));
    } else {
        // The last port is taken, as choosePort() does for an empty choice: with three inputs,
        // index 2 is opened.
        const int last = inputs.size() - 1;
        ui->inComboBox->setCurrentIndex(last);
        midiIn->openPort(unsigned(last));
        // Sysex is let through, while timing clock and active sensing are dropped.
        midiIn->ignoreTypes(false, true, true);
    }
    if (outputs.isEmpty()) {
        box::warning(this, QStringLiteral("WARN"), tr("No midi output device available!"));
    } else {
        const int last = outputs.size() - 1;
        ui->outComboBox->setCurrentIndex(last);
        midiOut->openPort(unsigned(last));
    }

    ui->kitComboBox->clear();
    ui->targetComboBox->clear();
    ui->kitNameEdit->clear();
    ui->verLineEdit->clear();
    // Reset together with the kit and version fields, which describe the module on the old ports.
    deviceModel = -1;
    connectPortBoxes(ui, this);
}

void MainWindow::on_action_refresh_triggered()
{
    refreshDevice();
    appendLog(QStringLiteral("Device refreshed!"));
}

void MainWindow::on_refdevPushButton_clicked()
{
    refreshDevice();
    appendLog(QStringLiteral("Device refreshed!"));
}

void MainWindow::on_inComboBox_currentIndexChanged(int index)
{
    // Calling getPortNames() here refreshes the stored list that openPort() resolves the index
    // against, and the bound check uses the ports as they are now.
    if (index < 0 || index >= midiIn->getPortNames().size()) {
        box::warning(this, QStringLiteral("error"), tr("Error midi input device index!"));
        return;
    }
    // Closing first means a failed open leaves no port open rather than the previous one.
    midiIn->closePort();
    midiIn->openPort(unsigned(index));
    midiIn->ignoreTypes(false, true, true);
}

void MainWindow::on_outComboBox_currentIndexChanged(int index)
{
    if (index < 0 || index >= midiOut->getPortNames().size()) {
        box::warning(this, QStringLiteral("error"), tr("Error midi output device index!"));
        return;
    }
    midiOut->closePort();
    midiOut->openPort(unsigned(index));
}

void MainWindow::on_action_D_triggered()
{
    const QStringList inputs = midiIn->getPortNames();
    const QStringList outputs = midiOut->getPortNames();
    if (!box::confirm(this, QStringLiteral("info"),
                QStringLiteral("Are you sure disconnect from device?")))
        return;

    disconnectPortBoxes(ui, this);
    midiIn->closePort();
    ui->inComboBox->clear();
    ui->inComboBox->addItems(inputs);
    // Index -1 shows no port in the box; with the slots disconnected, this neither warns nor opens
    // anything.
    ui->inComboBox->setCurrentIndex(-1);
    midiOut->closePort();
    ui->outComboBox->clear();
    ui->outComboBox->addItems(outputs);
    ui->outComboBox->setCurrentIndex(-1);
    deviceModel = -1;
    connectPortBoxes(ui, this);
}
