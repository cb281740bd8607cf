/*
 * Provides a test clock whose time moves only in advance(). All its state sits in Shared behind
 * one mutex: the time, the waits under way (each with its caller's mutex and condition variable),
 * a count of waits begun, and pointers to the alarms' timers. waitFor() registers a wait and
 * blocks on the caller's condition variable. advance() raises the time, notifies every registered
 * wait under that wait's own mutex, then fires due alarms one by one on the calling thread. Each
 * alarm holds Shared through a shared_ptr, so an alarm may outlive the clock.
 */
#include "support/manualclock.h"

#include <algorithm>
#include <vector>

struct ManualClock::Shared
{
    struct Waiter
    {
        std::mutex *mutex;
        std::condition_variable *wake;
        // Absolute clock time at which the wait gives up.
        qint64 deadline;
    };
    struct Timer
    {
        // Absolute clock time as well.
        qint64 due = -1; // -1: stopped
        std::function<void()> onTimeout;
    };

    mutable std::mutex lock;
    qint64 time = 0;
    std::vector<Waiter> waiters;
    int waitsBegun = 0;
    std::vector<Timer *> timers;
};

namespace {

class ManualAlarm : public Alarm
{
public:
    ManualAlarm(std::shared_ptr<ManualClock::Shared> clock, std::function<void()> onTimeout)
        : clock(std::move(clock))
    {
        timer.onTimeout = std::move(onTimeout);
        std::lock_guard<std::mutex> locker(this->clock->lock);
        // The member timer's address is registered; the destructor removes it, so the list never
        // points at a destroyed alarm.
        this->clock->timers.push_back(&timer);
    }
    ~ManualAlarm() override
    {
        std::lock_guard<std::mutex> locker(clock->lock);
        clock->timers.erase(std::find(clock->timers.begin(), clock->timers.end(), &timer));
    }
    void start(int milliseconds) override
    {
        std::lock_guard<std::mutex> locker(clock->lock);
        // Relative to the clock's time now. At time 500, start(200) sets due to 700, and the first
        // advance() that reaches 700 fires it.
        timer.due = clock->time + milliseconds;
    }
    void stop() override
    {
        std::lock_guard<std::mutex> locker(clock->lock);
        timer.due = -1;
    }

private:
    std::shared_ptr<ManualClock::Shared> clock;
    ManualClock::Shared::Timer timer;
};

} // namespace

ManualClock::ManualClock() : shared(std::make_shared<Shared>()) { }

ManualClock::~ManualClock() = default;

qint64 ManualClock::now() const
{
    std::lock_guard<std::mutex> locker(shared->lock);
    return shared->time;
}

bool ManualClock::waitFor(std::unique_lock<std::mutex> &lock, std::condition_variable &wake,
        int milliseconds, const std::function<bool()> &done)
{
    // Registered with the time read under the same lock, so that no advance() can slip in
    // between unseen.
    qint64 deadline = 0;
    {
        std::lock_guard<std::mutex> locker(shared->lock);
        deadline = shared->time + milliseconds;
        shared->waiters.push_back({ lock.mutex(), &wake, deadline });
        ++shared->waitsBegun;
    }
    // Checked again after every wake. A wake from an advance() that stops short of the deadline
    // goes back to waiting.
    while (!done() && now() < deadline)
        wake.wait(lock);
    std::lock_guard<std::mutex> locker(shared->lock);
    auto &waiters = shared->waiters;
    waiters.erase(std::find_if(waiters.begin(), waiters.end(),
            [&wake](const Shared::Waiter &waiter) { return waiter.wake == &wake; }));
    // Returns done(), not the time check, so a condition that became true just as the deadline
    // came still counts as success.
    return done();
}

// Returns at once and does not move time.
void ManualClock::sleep(int) { }

std::unique_ptr<Alarm> ManualClock::alarm(std::function<void()> onTimeout)
{
    return std::make_unique<ManualAlarm>(shared, std::move(onTimeout));
}

void ManualClock::advance(int milliseconds)
{
    std::vector<Shared::Waiter> toWake;
    {
        std::lock_guard<std::mutex> locker(shared->lock);
        shared->time += milliseconds;
        // The waits are copied and the shared lock is released before each caller's mutex is
        // taken. waitFor() takes them in the other order (its caller's lock, then the shared one
        // inside now()), so holding both here could deadlock.
        toWake = shared->waiters;
    }
    for (const Shared::Waiter &waiter : toWake) {
        // Under the waiter's own mutex: it is either before its check of the time or inside
        // wait(), never in between.
        std::lock_guard<std::mutex> locker(*waiter.mutex);
        waiter.wake->notify_all();
    }
    // One alarm per pass, found afresh, and called with the shared lock released, so its handler
    // may start, stop, create or destroy alarms. At time 0, with alarms due at 50 and 80,
    // advance(100) fires both in two passes; the third pass finds none and ends the loop.
    for (;;) {
        std::function<void()> fire;
        {
            std::lock_guard<std::mutex> locker(shared->lock);
            for (Shared::Timer *timer : shared->timers) {
                if (timer->due >= 0 && timer->due <= shared->time) {
                    // Stopped before it fires, so it fires again only if its handler restarts it.
                    // A restart due at or before the current time fires within the same advance().
                    timer->due = -1;
                    fire = timer->onTimeout;
                    break;
                }
            }
        }
        if (!fire)
            break;
        fire();
    }
}

int ManualClock::waiting() const
{
    std::lock_guard<std::mutex> locker(shared->lock);
    return int(shared->waiters.size());
}

int ManualClock::waitsBegun() const
{
    std::lock_guard<std::mutex> locker(shared->lock);
    return shared->waitsBegun;
}

int ManualClock::overdue() const
{
    std::lock_guard<std::mutex> locker(shared->lock);
    return int(std::count_if(shared->waiters.begin(), shared->waiters.end(),
            [this](const Shared::Waiter &waiter) { return waiter.deadline <= shared->time; }));
}

int ManualClock::nextAlarmIn() const
{
    std::lock_guard<std::mutex> locker(shared->lock);
    qint64 nearest = -1;
    for (const Shared::Timer *timer : shared->timers)
        if (timer->due >= 0 && (nearest < 0 || timer->due < nearest))
            nearest = timer->due;
    // Measured from now. At time 1000, with the nearest alarm due at 1030, this gives 30; an alarm
    // started with zero gives 0.
    return nearest < 0 ? -1 : int(nearest - shared->time);
}
