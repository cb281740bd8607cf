#pragma once

#include "model/sysex.h"

#include <QObject>
#include <optional>

class KitJob;
class TrafficTap;
class ModulePorts;
class ModuleSession;

/// The command-line tool's connection to the module: the two ports and the module session
/// the window uses too, driven without a window.
class ModuleLink : public QObject
{
    Q_OBJECT

public:
    explicit ModuleLink(QObject *parent = nullptr);
    ~ModuleLink() override;

    /// Why no MIDI system could be started; empty when one runs.
    QString startFailure() const;
    QStringList inputs();
    QStringList outputs();
    /// Opens the ports that `inPort` and `outPort` choose (see choosePort()). False, with a
    /// one-line reason in `error`, when one of them is not there.
    bool open(const QString &inPort, const QString &outPort, QString *error);
    QString inputName() const { return inName; }
    QString outputName() const { return outName; }

    /// Asks the module who it is, a second time when the first request gets no answer;
    /// nothing when neither does.
    std::optional<sysex::ModuleIdentity> identify();
    /// Every message sent and heard, for padcraft-cli monitor.
    TrafficTap &tap();
    /// Runs `job` to its end, carrying its reads and saves to the module and the answers back.
    void run(KitJob *job);

private:
    ModulePorts *ports;
    ModuleSession *session;
    QString inName;
    QString outName;
};
