// The main window's handling of the two MIDI ports.
#include "window/mainwindow.h"

#include "midi/qmidiin.h"
#include "midi/qmidiout.h"
#include "transfer/modulesession.h"
#include "ui_mainwindow.h"
#include "window/messagebox.h"

#include <QSettings>
#include <QTimer>

namespace {

// Settings keys for the names of the last chosen input and output ports.
const QString inputKey = QStringLiteral("ports/input");
const QString outputKey = QStringLiteral("ports/output");

// The chosen port when it is listed, otherwise the last one; -1 for an empty list.
int portToOpen(const QStringList &names, const QString &chosen)
{
    // Example: with names A, B and C, a chosen B gives 1, and a chosen D or an empty choice gives
    // 2, the last. An empty list gives -1.
    const int index = chosen.isEmpty() ? -1 : names.indexOf(chosen);
    return index >= 0 ? index : int(names.size()) - 1;
}

QStringList items(const QComboBox *box)
{
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i);
    return names;
}

// The by-name connections of the port boxes are replaced by these while the boxes are refilled,
// so that filling never opens a port through the slots.
void disconnectPortBoxes(Ui_MainWindow *ui, MainWindow *window)
{
    // The string-based SIGNAL and SLOT form removes exactly the connection that connectPortBoxes
    // makes.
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
    // Any transfer is stopped first, because both ports are closed and reopened under it.
    stopTransfer();
    // The boxes are disconnected before clear and addItems, which change the current index and
    // would otherwise reopen ports through the slots.
    disconnectPortBoxes(ui, this);
    ports->closeInput();
    ports->closeOutput();

    const QStringList inputs = ports->inputNames();
    const QStringList outputs = ports->outputNames();
    ui->inComboBox->clear();
    ui->outComboBox->clear();
    ui->inComboBox->addItems(inputs);
    ui->outComboBox->addItems(outputs);

    if (inputs.isEmpty()) {
        box::warning(this, QStringLiteral("WARN"), tr("No midi input device available!"));
    } else {
        // The remembered name wins while it is still listed. Otherwise the last port is opened.
        const int index = portToOpen(inputs, chosenInput);
        ui->inComboBox->setCurrentIndex(index);
        ports->openInput(index);
    }
    if (outputs.isEmpty()) {
        box::warning(this, QStringLiteral("WARN"), tr("No midi output device available!"));
    } else {
        const int index = portToOpen(outputs, chosenOutput);
        ui->outComboBox->setCurrentIndex(index);
        ports->openOutput(index);
    }

    // The kit shown stays whole, its name included: a save after this must not lose it.
    ui->kitComboBox->clear();
    // The model-dependent fields are emptied and the session forgets the model, since the module
    // on the new ports may differ.
    ui->targetComboBox->clear();
    ui->verLineEdit->clear();
    session->forgetModel();
    // Reconnecting comes last, so the selections set above never reach the slots.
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
    // A -1 or out-of-range index is refused before the open port is closed.
    if (index < 0 || index >= ports->inputNames().size()) {
        box::warning(this, QStringLiteral("error"), tr("Error midi input device index!"));
        return;
    }
    ports->closeInput();
    ports->openInput(index);
    // The name, not the index, is remembered, so the choice still holds when ports are listed in
    // another order.
    chosenInput = ui->inComboBox->itemText(index);
    rememberPort(inputKey, chosenInput);
}

void MainWindow::on_outComboBox_currentIndexChanged(int index)
{
    if (index < 0 || index >= ports->outputNames().size()) {
        box::warning(this, QStringLiteral("error"), tr("Error midi output device index!"));
        return;
    }
    ports->closeOutput();
    ports->openOutput(index);
    chosenOutput = ui->outComboBox->itemText(index);
    rememberPort(outputKey, chosenOutput);
}

void MainWindow::recallChosenPorts()
{
    // Without settings the chosen names stay empty, so portToOpen falls back to the last port.
    if (!settings)
        return;
    chosenInput = settings->value(inputKey).toString();
    chosenOutput = settings->value(outputKey).toString();
}

void MainWindow::rememberPort(const QString &key, const QString &name)
{
    if (settings)
        settings->setValue(key, name);
}

void MainWindow::pollPorts()
{
    // Without a MIDI system every look would only print the library's complaints again, and a
    // transfer's ports are left alone until it has ended.
    if (!ports->startFailure().isEmpty() || session->busy())
        return;
    struct Side
    {
        QComboBox *box;
        QStringList names;
        bool open;
        const char *kind;
    };
    const Side sides[] = {
        { ui->inComboBox, ports->inputNames(), ports->inputOpen(), "input" },
        { ui->outComboBox, ports->outputNames(), ports->outputOpen(), "output" },
    };
    for (const Side &side : sides) {
        const QStringList before = items(side.box);
        // An unchanged list leaves the box and its open port alone.
        if (side.names == before)
            continue;
        const bool input = side.box == ui->inComboBox;
        const QString shown = side.box->currentText();
        // A closed port stays unselected, as after Disconnect.
        int index = side.open ? int(side.names.indexOf(shown)) : -1;
        if (side.open && index < 0) {
            if (input)
                ports->closeInput();
            else
                ports->closeOutput();
            appendLog(QStringLiteral("MIDI %1 \"%2\" is gone; it was closed.")
                              .arg(QLatin1String(side.kind), shown));
        }
        // The port the user chose, plugged in again while nothing else is open on this side.
        const QString chosen = input ? chosenInput : chosenOutput;
        // The chosen port is opened only when it newly appeared in this poll. A port that stayed
        // listed after Disconnect is never forced open.
        if (index < 0 && !chosen.isEmpty() && side.names.contains(chosen)
                && !before.contains(chosen)) {
            index = int(side.names.indexOf(chosen));
            if (input) {
                ports->openInput(index);
            } else {
                ports->openOutput(index);
            }
            appendLog(QStringLiteral("MIDI %1 \"%2\" is back; it was opened.")
                              .arg(QLatin1String(side.kind), chosen));
        }
        // The box is refilled with the new names and selects index, where -1 leaves it blank,
        // without firing the slots.
        fillPortBox(side.box, side.names, index);
    }
}

void MainWindow::fillPortBox(QComboBox *box, const QStringList &names, int open)
{
    disconnectPortBoxes(ui, this);
    box->clear();
    box->addItems(names);
    box->setCurrentIndex(open);
    connectPortBoxes(ui, this);
}

void MainWindow::on_action_D_triggered()
{
    // The names are read before the confirm box, and the boxes are refilled with them, so the
    // lists stay while nothing is selected.
    const QStringList inputs = ports->inputNames();
    const QStringList outputs = ports->outputNames();
    if (!box::confirm(this, QStringLiteral("info"),
                QStringLiteral("Are you sure disconnect from device?")))
        return;

    ports->closeInput();
    fillPortBox(ui->inComboBox, inputs, -1);
    ports->closeOutput();
    fillPortBox(ui->outComboBox, outputs, -1);
    // The model is forgotten, as in refreshDevice, because no module is reachable once both ports
    // are closed.
    session->forgetModel();
}
