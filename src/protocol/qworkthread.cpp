#include "protocol/qworkthread.h"

QWorkThread::QWorkThread(QMidiIn *in, QMidiOut *out, QObject *parent)
    : QThread(parent), midiInPort(in), midiOutPort(out)
{
}

void QWorkThread::setTransfer(quint32 address, int byteCount)
{
    startAddress = address;
    remainingBytes = byteCount;
}

void QWorkThread::on_midi_message_received(QMidiMessage *)
{
    // Chunk replies are judged here once bulk reads exist; nothing starts a transfer yet.
}

void QWorkThread::run()
{
    // Nothing starts this thread until bulk reads exist.
}
