/*
 * Gives tests their own JACK virtual ports. Sources are RtMidiOut ports that the test sends
 * through. Sinks are RtMidiIn ports whose callback, running on the MIDI thread, records each
 * message and can answer it through a chosen source. One mutex guards what that thread and the
 * test share, and every sink reaches it through a pointer. Ports are addressed by their index in
 * the order they were added, and members given an index out of range ignore it.
 */
#include "support/midipeer.h"

#include "midi/midibackend.h"

#include <QTest>

MidiPeer::~MidiPeer()
{
    for (auto &sink : sinks) {
        // The callback is cancelled first, so onMessage stops running against a sink that is about
        // to be destroyed.
        sink->port->cancelCallback();
        releaseMidiPort(sink->port);
    }
    for (auto &source : sources)
        releaseMidiPort(source);
}

namespace {

// A port the peer cannot open fails the test that asked for it, with RtMidi's reason, instead
// of an exception that would end the whole program.
int portFailed(const std::string &name, const RtMidiError &error)
{
    const QByteArray message =
            QStringLiteral("the MIDI peer could not open its port \"%1\": %2")
                    .arg(QString::fromStdString(name), QString::fromStdString(error.getMessage()))
                    .toLocal8Bit();
    QTest::qFail(message.constData(), __FILE__, __LINE__);
    // The caller returns this as the port's index, which the other members then ignore.
    return -1;
}

} // namespace

int MidiPeer::addSource(const std::string &name)
{
    try {
        auto port = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "peer-" + name);
        port->openVirtualPort(name);
        sources.push_back(std::move(port));
    } catch (const RtMidiError &error) {
        return portFailed(name, error);
    }
    return int(sources.size()) - 1;
}

int MidiPeer::addSink(const std::string &name)
{
    // On the heap, so its address, given to RtMidi as the callback's user data, stays the same as
    // the vector grows.
    auto sink = std::make_unique<Sink>();
    sink->lock = &lock;
    try {
        sink->port = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, "peer-" + name);
        // Passing false for all three means SysEx, timing and active-sensing messages are all
        // recorded rather than filtered out.
        sink->port->ignoreTypes(false, false, false);
        sink->port->setCallback(&MidiPeer::onMessage, sink.get());
        sink->port->openVirtualPort(name);
    } catch (const RtMidiError &error) {
        // The partly built sink is discarded with its unique_ptr, so it is never added to the
        // list.
        return portFailed(name, error);
    }
    sinks.push_back(std::move(sink));
    return int(sinks.size()) - 1;
}

void MidiPeer::removeSource(int source)
{
    if (source < 0 || std::size_t(source) >= sources.size())
        return;
    // The slot stays in the vector, so the other indexes keep their meaning; send() checks for an
    // empty slot.
    releaseMidiPort(sources[std::size_t(source)]);
}

void MidiPeer::send(int source, const QByteArray &bytes)
{
    if (source < 0 || std::size_t(source) >= sources.size() || !sources[std::size_t(source)])
        return;
    std::vector<unsigned char> message(bytes.begin(), bytes.end());
    sources[std::size_t(source)]->sendMessage(&message);
}

void MidiPeer::setResponder(int sink, int source, Responder responder)
{
    std::lock_guard<std::mutex> locker(lock);
    if (sink < 0 || std::size_t(sink) >= sinks.size() || source < 0
            || std::size_t(source) >= sources.size())
        return;
    sinks[std::size_t(sink)]->responder = std::move(responder);
    // A raw pointer to the source's port, stored under the same lock as the responder, so the MIDI
    // thread reads the two as a pair.
    sinks[std::size_t(sink)]->answerPort = sources[std::size_t(source)].get();
}

void MidiPeer::onMessage(double, std::vector<unsigned char> *bytes, void *userData)
{
    auto *sink = static_cast<Sink *>(userData);
    const QByteArray message(reinterpret_cast<const char *>(bytes->data()), int(bytes->size()));
    Responder responder;
    RtMidiOut *answerPort = nullptr;
    {
        std::lock_guard<std::mutex> locker(*sink->lock);
        sink->messages.append(message);
        responder = sink->responder;
        answerPort = sink->answerPort;
    }
    // The responder and port were copied under the lock, and the responder is called outside it. A
    // slow responder then holds up neither received() nor clear(), and the answers go out on the
    // MIDI thread.
    if (!responder)
        return;
    for (const QByteArray &answer : responder(message)) {
        std::vector<unsigned char> out(answer.begin(), answer.end());
        answerPort->sendMessage(&out);
    }
}

QList<QByteArray> MidiPeer::received(int sink) const
{
    std::lock_guard<std::mutex> locker(lock);
    if (sink < 0 || std::size_t(sink) >= sinks.size())
        return {};
    // A list of its own, not one that shares its data with `messages`: releasing a shared copy
    // later, outside the lock, would race with the MIDI thread appending in place.
    const QList<QByteArray> &messages = sinks[std::size_t(sink)]->messages;
    return QList<QByteArray>(messages.begin(), messages.end());
}

void MidiPeer::clear()
{
    std::lock_guard<std::mutex> locker(lock);
    for (auto &sink : sinks)
        sink->messages.clear();
}
