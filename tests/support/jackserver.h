#pragma once

#include <QString>
#include <QStringList>

/// A private JACK server with the dummy driver, for tests that need a real MIDI transport.
/// Its name is the test program's own, in this build tree (JACK keeps a server's slot by
/// name), held for as long as it runs, and points this process at it through
/// JACK_DEFAULT_SERVER. The server runs in a process group of its own with no inherited
/// output, and the kernel ends it when this program dies, however it dies: a test killed by a
/// sanitizer must not leave a server holding CTest's output pipe open.
class JackServer
{
public:
    JackServer() = default;
    ~JackServer() { stop(); }
    JackServer(const JackServer &) = delete;
    JackServer &operator=(const JackServer &) = delete;

    /// Starts the server and waits until it accepts clients. False, with the reason in
    /// `error`, when no server could be started. `period` is in frames at 48 kHz: each hop
    /// through the server can take that long.
    bool start(QString *error, int period = 128);
    /// Stops the server by its pid, then removes what a badly ended server leaves in /dev/shm.
    /// Every client of the server should be gone by then.
    void stop();

    QString name() const { return serverName; }

private:
    bool running();

    int pid = -1;
    QString serverName;
    int nameLock = -1; ///< descriptor holding the lock on serverName
};

/// Every MIDI port of the running JACK server that sends (what an input lists), or that
/// receives (what an output lists), as a client of its own that is gone again on return.
QStringList jackSources();
QStringList jackDestinations();
