/*
 * Keeps one process-wide registry, behind one mutex, of which wrapper lists which kind of port and
 * which port names each wrapper has claimed as its own. Wrappers add a lister when they start and
 * remove it when destroyed. openPort() takes the other direction's list, opens, and passes the new
 * list to learn(). closePort() calls forget(). getPortNames() then drops claimed names through
 * foreign().
 */
#include "midi/ownports.h"

#include <QHash>
#include <algorithm>
#include <mutex>
#include <vector>

namespace ownports {
namespace {

struct Lister
{
    const void *owner;
    Listed listed;
    std::function<QStringList()> list;
};

struct Registry
{
    std::mutex lock;
    std::vector<Lister> listers;
    QMultiHash<const void *, QString> names;
};

Registry &registry()
{
    // A function-local static is built on first use, with thread-safe initialization.
    static Registry instance;
    return instance;
}

} // namespace

void addLister(const void *owner, Listed listed, std::function<QStringList()> list)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.listers.push_back({ owner, listed, std::move(list) });
}

void removeLister(const void *owner)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.listers.erase(std::remove_if(r.listers.begin(), r.listers.end(),
                            [owner](const Lister &lister) { return lister.owner == owner; }),
            r.listers.end());
    // Removing a wrapper also drops its learned names, so a destroyed wrapper leaves no port
    // marked as its own.
    r.names.remove(owner);
}

QStringList list(Listed listed)
{
    std::function<QStringList()> lister;
    {
        Registry &r = registry();
        std::lock_guard<std::mutex> guard(r.lock);
        for (const Lister &candidate : r.listers) {
            if (candidate.listed == listed) {
                // The first registered lister of that kind is used; it is copied out so it can run
                // after the lock is released.
                lister = candidate.list;
                break;
            }
        }
    }
    // Called unlocked: a lister takes its wrapper's own lock.
    return lister ? lister() : QStringList();
}

void learn(const void *owner, const QStringList &before, const QStringList &after,
        const QString &portName)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (const QString &name : after) {
        // Example: before {A}, after {A, "RtMidi Input 128:0"}, with portName "RtMidi Input",
        // records only the new name; a new name from another program that lacks portName is
        // ignored.
        if (!before.contains(name) && name.contains(portName))
            r.names.insert(owner, name);
    }
}

void forget(const void *owner)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.names.remove(owner);
}

bool isOwn(const QString &name)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (auto it = r.names.cbegin(); it != r.names.cend(); ++it) {
        if (it.value() == name)
            return true;
    }
    return false;
}

QStringList foreign(const QStringList &names)
{
    QStringList others;
    for (const QString &name : names) {
        // isOwn() locks once per name, so the registry may change between names of one call.
        if (!isOwn(name))
            others << name;
    }
    return others;
}

} // namespace ownports
