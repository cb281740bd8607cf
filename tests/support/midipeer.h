#pragma once

#include <rtmidi/RtMidi.h>

#include <QByteArray>
#include <QList>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

/// The other end of the editor's ports: virtual JACK ports that send given bytes and record
/// every message they receive.
class MidiPeer
{
public:
    MidiPeer() = default;
    ~MidiPeer();
    MidiPeer(const MidiPeer &) = delete;
    MidiPeer &operator=(const MidiPeer &) = delete;

    /// A port the editor can listen to (one of its inputs). Returns its index for send(), or
    /// -1 after failing the running test when the port cannot be opened; -1 is ignored by the
    /// other members.
    int addSource(const std::string &name);
    /// A port the editor can send to (one of its outputs). Returns its index for received().
    int addSink(const std::string &name);
    void removeSource(int source);

    void send(int source, const QByteArray &bytes);
    /// Answers every message that reaches `sink`, from `source`, as `responder` says. It runs
    /// on the MIDI system's thread.
    using Responder = std::function<QList<QByteArray>(const QByteArray &)>;
    void setResponder(int sink, int source, Responder responder);
    /// Everything that reached `sink` so far, in order.
    QList<QByteArray> received(int sink) const;
    void clear();

private:
    struct Sink
    {
        std::unique_ptr<RtMidiIn> port;
        QList<QByteArray> messages;
        std::mutex *lock = nullptr;
        Responder responder;
        RtMidiOut *answerPort = nullptr;
    };
    static void onMessage(double, std::vector<unsigned char> *bytes, void *userData);

    std::vector<std::unique_ptr<RtMidiOut>> sources;
    std::vector<std::unique_ptr<Sink>> sinks;
    // Guards what the MIDI thread and the test share; a standard mutex, so that
    // ThreadSanitizer sees the locking (QMutex locks inside Qt, out of its sight).
    mutable std::mutex lock;
};
