#pragma once

#include "midi/midiline.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <mutex>

/// The line to the module in-process: records what is sent and answers it through a
/// responder, each answer posted to the receiver's thread as the MIDI input delivers it.
class FakeLine : public MidiLine
{
public:
    /// Answers to one message sent; may keep some back to hand in later with deliver().
    using Responder = std::function<QList<QByteArray>(const QByteArray &message)>;
    using Receiver = std::function<void(const QByteArray &message)>;

    /// `receiver` is called on `context`'s thread with every answer, in order.
    FakeLine(QObject *context, Receiver receiver);
    ~FakeLine() override;

    bool send(const QByteArray &message) override;
    void setResponder(Responder answer);
    /// Hands one message in as if the module had sent it.
    void deliver(const QByteArray &message);
    /// Everything sent so far, in order; any thread.
    QList<QByteArray> sent() const;
    void clear();

private:
    // Answers are posted to it, so none arrives after the line is gone.
    std::unique_ptr<QObject> inbox;
    Receiver receiver;
    mutable std::mutex lock;
    Responder responder;
    QList<QByteArray> messages;
};
