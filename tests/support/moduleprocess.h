#pragma once

#include <QProcess>
#include <QStringList>

/// The virtual drum module as a process of its own on the test's JACK server, run with
/// --trace so that the test can read every message it got.
class ModuleProcess
{
public:
    ModuleProcess() = default;
    ~ModuleProcess() { stop(); }
    ModuleProcess(const ModuleProcess &) = delete;
    ModuleProcess &operator=(const ModuleProcess &) = delete;

    /// Starts the module with `arguments` and waits until its ports are open.
    bool start(const QStringList &arguments, QString *error);
    /// Ends the module and waits until its ports are gone from the server.
    void stop();

    /// Writes `bytes` to the module's standard input (for --strike-stdin).
    void write(const QByteArray &bytes) { process.write(bytes); }
    /// Every line the module printed so far.
    QStringList trace();
    /// The messages the module received so far, as lowercase hex with spaces.
    QStringList received();

private:
    QProcess process;
    QByteArray output;
};
