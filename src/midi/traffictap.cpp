#include "midi/traffictap.h"

#include <algorithm>

void TrafficTap::setListening(bool listening)
{
    if (listening && !everListened.exchange(true))
        origin.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    // Released after the origin: whoever sees the tap listening times from it.
    on.store(listening, std::memory_order_release);
    if (!listening) {
        // What waited is nobody's now; the next listener starts afresh.
        std::lock_guard<std::mutex> guard(lock);
        pending.clear();
        dropped = 0;
    }
}

qint64 TrafficTap::now() const
{
    const Clock::duration since = Clock::now().time_since_epoch()
            - Clock::duration(origin.load(std::memory_order_relaxed));
    return std::chrono::duration_cast<std::chrono::microseconds>(since).count();
}

void TrafficTap::record(MessageDirection direction, const QByteArray &message, qint64 at, bool sent)
{
    if (!listening())
        return;
    std::lock_guard<std::mutex> guard(lock);
    if (pending.size() >= capacity) {
        ++dropped;
        return;
    }
    pending.push_back({ at, direction, message, sent });
}

TrafficTap::Batch TrafficTap::take()
{
    Batch batch;
    {
        std::lock_guard<std::mutex> guard(lock);
        batch.messages.swap(pending);
        batch.dropped = std::exchange(dropped, 0);
    }
    // A request is timed before it goes and recorded after: a quick reply, recorded on the
    // input's thread, can come first in the list, never in time.
    std::stable_sort(batch.messages.begin(), batch.messages.end(),
            [](const TappedMessage &a, const TappedMessage &b) {
                return a.microseconds < b.microseconds;
            });
    return batch;
}
