#pragma once

#include <QStringList>
#include <functional>

/// Tells this program's own MIDI ports from other programs' ports of the same name (RtMidi's
/// default names are common). A port that one wrapper opens is listed by the wrappers of the
/// other direction: the input's port among the destinations, the output's among the sources.
/// Each wrapper says how it lists while it lives, and an opening wrapper learns the full name
/// of its new port as the name that appears in the other direction's list as it opens.
namespace ownports {

enum class Listed { Sources, Destinations };

void addLister(const void *owner, Listed listed, std::function<QStringList()> list);
void removeLister(const void *owner);
/// The ports of that kind as a live wrapper lists them now; empty when none does.
QStringList list(Listed listed);

/// Records as `owner`'s port the names in `after` but not in `before` that hold `portName`.
void learn(const void *owner, const QStringList &before, const QStringList &after,
        const QString &portName);
/// Forgets `owner`'s port (it was closed).
void forget(const void *owner);
/// True for a port that one of this program's wrappers has open.
bool isOwn(const QString &name);
/// The ports of `names` that belong to other programs, in the same order.
QStringList foreign(const QStringList &names);

} // namespace ownports
