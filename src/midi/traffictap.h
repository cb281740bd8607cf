#pragma once

#include "model/midimonitor.h"

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

/// One message as it went over the cable.
struct TappedMessage
{
    qint64 microseconds = 0; ///< since the tap first listened
    MessageDirection direction = MessageDirection::ToModule;
    QByteArray bytes;
    bool sent = true; ///< false for a message to the module that no open port took
};

/// Everything sent to and heard from the module, for a monitor to take in batches. It records
/// nothing until someone listens, and a sender never waits for the monitor: a record is a
/// short locked append, and once `capacity` messages wait untaken the rest are only counted.
/// Safe from any thread.
class TrafficTap
{
public:
    static constexpr std::size_t capacity = 10000;

    /// The first listening starts the clock of the messages' times; a listener that comes back
    /// goes on with the same times.
    void setListening(bool listening);
    bool listening() const { return on.load(std::memory_order_acquire); }
    /// Time the message now; the caller records it once it knows whether it went.
    qint64 now() const;
    void record(MessageDirection direction, const QByteArray &message, qint64 at, bool sent = true);

    struct Batch
    {
        std::vector<TappedMessage> messages; ///< in the order of their times
        qint64 dropped = 0; ///< messages not kept since the last batch: too many waited
    };
    /// What was recorded since the last call.
    Batch take();

private:
    using Clock = std::chrono::steady_clock;
    std::atomic<Clock::rep> origin{ Clock::now().time_since_epoch().count() };
    std::atomic<bool> on{ false };
    std::atomic<bool> everListened{ false };
    std::mutex lock;
    std::vector<TappedMessage> pending; // guarded by lock
    qint64 dropped = 0; // guarded by lock
};
