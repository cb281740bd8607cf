// The Device group: the two MIDI ports, chosen, watched and remembered.
#include "window/portscontroller.h"

#include "midi/moduleports.h"
#include "transfer/modulesession.h"
#include "ui_mainwindow.h"
#include "window/messagebox.h"

#include <QSettings>
#include <QTimer>
#include <utility>

namespace {

// Settings keys for the remembered port names: the constructor reads them, and rememberPort writes
// them after a user choice.
const QString inputKey = QStringLiteral("ports/input");
const QString outputKey = QStringLiteral("ports/output");
// Ports that come and go are seen within this.
constexpr int portWatchMs = 1000;

// The chosen port when it is listed, otherwise the last one; -1 for an empty list.
int portToOpen(const QStringList &names, const QString &chosen)
{
    // For example, with names {"A","B","C"}, the chosen name "B" gives 1, and "Z" or an empty
    // choice gives 2, the last port. With an empty list, the result is -1.
    const int index = chosen.isEmpty() ? -1 : names.indexOf(chosen);
    return index >= 0 ? index : int(names.size()) - 1;
}

// Copies a box's texts in order, so pollPorts can tell whether the port list changed since the box
// was last filled.
QStringList items(const QComboBox *box)
{
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i);
    return names;
}

} // namespace

PortsController::PortsController(Ui_MainWindow *form, ModulePorts *modulePorts,
        ModuleSession *moduleSession, QSettings *windowSettings, QWidget *parentWindow)
    : QObject(parentWindow),
      ui(form),
      ports(modulePorts),
      session(moduleSession),
      settings(windowSettings),
      window(parentWindow),
      portWatch(new QTimer(this))
{
    // With no settings object both choices start empty, so refreshDevice falls back to the last
    // port of each list.
    if (settings) {
        chosenInput = settings->value(inputKey).toString();
        chosenOutput = settings->value(outputKey).toString();
    }
    portWatch->setInterval(portWatchMs);
    // The timer ticks only once start() has run; until then no polling happens.
    connect(portWatch, &QTimer::timeout, this, &PortsController::pollPorts);
    connect(ui->action_refresh, &QAction::triggered, this, &PortsController::refreshAndSay);
    connect(ui->refdevPushButton, &QPushButton::clicked, this, &PortsController::refreshAndSay);
    connect(ui->action_D, &QAction::triggered, this, &PortsController::disconnectDevice);
    // Each user selection closes and reopens that side's port and remembers its name.
    // refreshDevice and fillPortBox block these signals while refilling, so only real picks reach
    // inputChosen and outputChosen.
    connect(ui->inComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PortsController::inputChosen);
    connect(ui->outComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PortsController::outputChosen);
}

void PortsController::start()
{
    // std::exchange sets the flag and returns the old value, so a second call, or a call after
    // shutDown, returns at once.
    if (std::exchange(midiStarted, true))
        return;
    ports->start();
    // A failure is only logged. refreshDevice still runs; the lists then come back empty and each
    // side shows its warning.
    const QString midiFailure = ports->startFailure();
    if (!midiFailure.isEmpty())
        emit logLine(tr("No MIDI system could be started (%1).").arg(midiFailure));
    refreshDevice();
    portWatch->start();
}

void PortsController::shutDown()
{
    // The watch stops before the ports close, so a pending tick cannot reopen a port for a closing
    // window.
    portWatch->stop();
    midiStarted = true; // a start still to come would open ports for a window that is gone
    ports->closeInput();
    ports->closeOutput();
}

void PortsController::refreshDevice()
{
    // Emitted before anything closes, so a transfer still using the ports can end first.
    emit closingPorts();
    // Filling the boxes must not open a port through their signals.
    QSignalBlocker quietInputs(ui->inComboBox);
    // The blockers hold to the end of the function, so setCurrentIndex below does not call
    // inputChosen or outputChosen. The ports are opened directly, and a fallback to the last port
    // is not written over the remembered name.
    QSignalBlocker quietOutputs(ui->outComboBox);
    ports->closeInput();
    ports->closeOutput();

    const QStringList inputs = ports->inputNames();
    const QStringList outputs = ports->outputNames();
    ui->inComboBox->clear();
    ui->outComboBox->clear();
    ui->inComboBox->addItems(inputs);
    ui->outComboBox->addItems(outputs);

    // Each side is handled on its own: no inputs still lets an output open, with one warning per
    // empty side.
    if (inputs.isEmpty()) {
        box::warning(window, tr("WARN"), tr("No midi input device available!"));
    } else {
        const int index = portToOpen(inputs, chosenInput);
        ui->inComboBox->setCurrentIndex(index);
        ports->openInput(index);
    }
    if (outputs.isEmpty()) {
        box::warning(window, tr("WARN"), tr("No midi output device available!"));
    } else {
        const int index = portToOpen(outputs, chosenOutput);
        ui->outComboBox->setCurrentIndex(index);
        ports->openOutput(index);
    }

    // The kit shown stays whole, its name included: a save after this must not lose it.
    emit portsRefreshed();
    session->forgetModel();
}

void PortsController::refreshAndSay()
{
    refreshDevice();
    emit logLine(tr("Device refreshed!"));
}

void PortsController::inputChosen(int index)
{
    // Checked against the port list as it is now; the box may still hold an older list.
    if (index < 0 || index >= ports->inputNames().size()) {
        box::warning(window, tr("error"), tr("Error midi input device index!"));
        return;
    }
    ports->closeInput();
    ports->openInput(index);
    // The name, not the index, is remembered, so the choice still matches after ports are
    // renumbered.
    chosenInput = ui->inComboBox->itemText(index);
    rememberPort(inputKey, chosenInput);
}

void PortsController::outputChosen(int index)
{
    if (index < 0 || index >= ports->outputNames().size()) {
        box::warning(window, tr("error"), tr("Error midi output device index!"));
        return;
    }
    ports->closeOutput();
    ports->openOutput(index);
    chosenOutput = ui->outComboBox->itemText(index);
    rememberPort(outputKey, chosenOutput);
}

void PortsController::rememberPort(const QString &key, const QString &name)
{
    if (settings)
        settings->setValue(key, name);
}

// Runs on each portWatch tick and changes nothing while both lists match their boxes.
void PortsController::pollPorts()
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
        // An unchanged list leaves the box, its selection and the ports as they are.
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
            emit logLine(tr("MIDI %1 \"%2\" is gone; it was closed.")
                                 .arg(QLatin1String(side.kind), shown));
        }
        // The port the user chose, plugged in again while nothing else is open on this side.
        const QString chosen = input ? chosenInput : chosenOutput;
        // Only a chosen name that was missing from the box and is listed now gets opened, so a
        // port the user disconnected while it stayed plugged in is not reopened. For example, box
        // {"A"}, new list {"A","K"}, chosen "K", side closed: opens index 1.
        if (index < 0 && !chosen.isEmpty() && side.names.contains(chosen)
                && !before.contains(chosen)) {
            index = int(side.names.indexOf(chosen));
            if (input) {
                ports->openInput(index);
            } else {
                ports->openOutput(index);
            }
            emit logLine(tr("MIDI %1 \"%2\" is back; it was opened.")
                                 .arg(QLatin1String(side.kind), chosen));
        }
        // Refills the box even when nothing was opened or closed, selecting the found index or -1.
        fillPortBox(side.box, side.names, index);
    }
}

void PortsController::fillPortBox(QComboBox *box, const QStringList &names, int open)
{
    // Without the blocker, clear and setCurrentIndex would reach inputChosen or outputChosen and
    // reopen a port.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(names);
    box->setCurrentIndex(open);
}

void PortsController::disconnectDevice()
{
    // The lists are read before the question box, so the refilled boxes show the ports listed at
    // that moment.
    const QStringList inputs = ports->inputNames();
    const QStringList outputs = ports->outputNames();
    if (!box::confirm(window, tr("info"), tr("Are you sure disconnect from device?")))
        return;

    ports->closeInput();
    // Selecting -1 shows no port while the remembered choice stays, so pollPorts opens the chosen
    // port again only after it vanishes and comes back.
    fillPortBox(ui->inComboBox, inputs, -1);
    ports->closeOutput();
    fillPortBox(ui->outComboBox, outputs, -1);
    session->forgetModel();
}
