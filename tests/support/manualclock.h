#pragma once

#include "transfer/clock.h"

#include <QList>
#include <memory>

/// A clock that stands still until the test moves it: waits end when their time is reached
/// by advance(), alarms fire inside advance(), sleeps return at once.
class ManualClock : public Clock
{
public:
    ManualClock();
    ~ManualClock() override;

    qint64 now() const override;
    bool waitFor(std::unique_lock<std::mutex> &lock, std::condition_variable &wake,
            int milliseconds, const std::function<bool()> &done) override;
    void sleep(int milliseconds) override;
    std::unique_ptr<Alarm> alarm(std::function<void()> onTimeout) override;

    /// Moves the time on, wakes the waits whose time has come and fires due alarms on the
    /// calling thread.
    void advance(int milliseconds);
    /// Waits under way on any thread; a test moves the time once the worker waits.
    int waiting() const;
    /// Waits begun so far: one more than before shows a woken thread has settled again.
    int waitsBegun() const;
    /// Waits under way whose time has come: their threads are about to run on.
    int overdue() const;
    /// How long the nearest started alarm still has to go; -1 when none is started.
    int nextAlarmIn() const;

    struct Shared; // the time, the waits and the alarms, also held by every alarm

private:
    std::shared_ptr<Shared> shared;
};
