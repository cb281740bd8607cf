#pragma once

#include <QObject>
#include <QStringList>

class ModulePorts;
class ModuleSession;
class QComboBox;
class QSettings;
class QTimer;
class QWidget;
class Ui_MainWindow;

/// The Device group: lists the MIDI ports in the form's port boxes, opens the chosen one of
/// each list (the last one when none was chosen or it is not there), remembers the choice in
/// the settings, notices ports that come and go, and disconnects.
class PortsController : public QObject
{
    Q_OBJECT

public:
    /// Works on the widgets of `form`, asks its boxes over `window` and keeps the choice in
    /// `settings` (may be null); none is owned.
    PortsController(Ui_MainWindow *form, ModulePorts *ports, ModuleSession *session,
            QSettings *settings, QWidget *window);

    /// Starts the MIDI system, opens the ports and starts watching them; once.
    void start();
    bool started() const { return midiStarted; }
    /// Stops watching and closes both ports; a start still to come does nothing.
    void shutDown();
    /// Lists the MIDI ports again and opens the chosen one of each list (the last one when
    /// none was chosen or the chosen one is not there).
    void refreshDevice();

signals:
    /// One line for the message log.
    void logLine(const QString &line);
    /// Ports are about to close: a transfer through them must end first.
    void closingPorts();
    /// The port lists were filled again and the ports opened anew: the module's kit lists no
    /// longer hold (no module counts as connected any longer).
    void portsRefreshed();

private:
    void refreshAndSay();
    void inputChosen(int index);
    void outputChosen(int index);
    void disconnectDevice();
    /// Notices ports that appeared or vanished since the lists were filled.
    void pollPorts();
    /// Fills a port box with `names`, selecting `open` (-1 for none) without opening anything.
    void fillPortBox(QComboBox *box, const QStringList &names, int open);
    void rememberPort(const QString &key, const QString &name);

    Ui_MainWindow *ui;
    ModulePorts *ports;
    ModuleSession *session;
    QSettings *settings;
    QWidget *window;
    QTimer *portWatch;
    bool midiStarted = false;
    /// The port of each list the user chose, by name; empty when none was chosen.
    QString chosenInput;
    QString chosenOutput;
};
