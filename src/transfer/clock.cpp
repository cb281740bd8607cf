/*
 * Provides the real Clock. Time is read from steady_clock in milliseconds, waits go through the
 * condition variable, sleeps block the calling thread, and each alarm is a single-shot QTimer.
 */
#include "transfer/clock.h"

#include <QTimer>
#include <chrono>
#include <thread>

namespace {

class TimerAlarm : public Alarm
{
public:
    explicit TimerAlarm(std::function<void()> onTimeout)
    {
        timer.setSingleShot(true);
        // Connected without a context object, so the callback runs wherever the timer's timeout is
        // emitted. Starting the timer again restarts its countdown.
        QObject::connect(&timer, &QTimer::timeout, std::move(onTimeout));
    }
    void start(int milliseconds) override { timer.start(milliseconds); }
    void stop() override { timer.stop(); }

private:
    QTimer timer;
};

class SystemClock : public Clock
{
public:
    qint64 now() const override
    {
        // A steady clock, so changes to the wall clock never move now().
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch())
                .count();
    }
    bool waitFor(std::unique_lock<std::mutex> &lock, std::condition_variable &wake,
            int milliseconds, const std::function<bool()> &done) override
    {
        // The predicate form checks done() again after each wakeup, including spurious ones, and
        // returns its value when the time runs out.
        return wake.wait_for(lock, std::chrono::milliseconds(milliseconds), done);
    }
    void sleep(int milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    std::unique_ptr<Alarm> alarm(std::function<void()> onTimeout) override
    {
        return std::make_unique<TimerAlarm>(std::move(onTimeout));
    }
};

} // namespace

Clock &systemClock()
{
    // A function-local static is built once, even when first reached from several threads.
    static SystemClock clock; // no state of its own
    return clock;
}
