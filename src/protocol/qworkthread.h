#pragma once

#include <QThread>

class QMidiIn;
class QMidiMessage;
class QMidiOut;

/// Reads a block of the module's memory in checked chunks on a thread of its own.
class QWorkThread : public QThread
{
    Q_OBJECT

public:
    QWorkThread(QMidiIn *in, QMidiOut *out, QObject *parent = nullptr);

    /// Where the next transfer starts and how many bytes it fetches.
    void setTransfer(quint32 startAddress, int byteCount);

signals:
    void setProgressBarRange(int minimum, int maximum);
    void setProgressBarValue(int value);

private slots:
    void on_midi_message_received(QMidiMessage *message);

protected:
    void run() override;

private:
    quint32 startAddress = 0;
    int remainingBytes = 0;
    QMidiIn *midiInPort;
    QMidiOut *midiOutPort;
};
