#pragma once

#include <QtGlobal>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

/// A one-shot timer that calls back on the thread that made it.
class Alarm
{
public:
    virtual ~Alarm() = default;
    /// Calls back once after `milliseconds`, unless stopped or started again first.
    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;
};

/// Everything the transfer worker and the kit jobs wait on. The system clock waits for real;
/// tests put in a clock that only moves when they say, so no test sleeps.
class Clock
{
public:
    virtual ~Clock() = default;
    /// Milliseconds since an arbitrary start.
    virtual qint64 now() const = 0;
    /// Waits on `wake` (whose mutex `lock` holds) until `done()` or `milliseconds` have passed;
    /// returns done().
    virtual bool waitFor(std::unique_lock<std::mutex> &lock, std::condition_variable &wake,
            int milliseconds, const std::function<bool()> &done) = 0;
    virtual void sleep(int milliseconds) = 0;
    virtual std::unique_ptr<Alarm> alarm(std::function<void()> onTimeout) = 0;
};

/// The real clock, shared by everyone who was given no other.
Clock &systemClock();
