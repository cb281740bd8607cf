#pragma once

#include <QObject>

class QSocketNotifier;

/// Turns SIGINT and SIGTERM (Ctrl+C, a desktop logout) into a Qt signal on the thread that
/// made this object, so that the program can close its MIDI ports as on a normal exit. A JACK
/// client that is killed instead holds up a synchronous server, and with it the next start of
/// the program, until the server gives up on it. One object at a time; while it lives the two
/// signals no longer end the program by themselves.
class StopSignals : public QObject
{
    Q_OBJECT

public:
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

    /// The exit status a program ended by `signalNumber` reports.
    static int exitStatus(int signalNumber) { return 128 + signalNumber; }

signals:
    /// One of the signals arrived; emitted for each.
    void stopRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *notifier = nullptr;
};
