/*
 * Resolves a user's port choice against the listed names, giving a reason through error when
 * nothing fits.
 */
#include "midi/portchoice.h"

int choosePort(const QStringList &ports, const QString &wanted, const QString &kind, QString *error)
{
    if (ports.isEmpty()) {
        *error = QStringLiteral("no MIDI %1 port is available").arg(kind);
        return -1;
    }
    if (wanted.isEmpty())
        return ports.size() - 1;
    bool isNumber = false;
    // Any numeric string is taken as a position, so a port literally named "2" can be chosen only
    // by its index.
    const int number = wanted.toInt(&isNumber);
    if (isNumber) {
        if (number >= 0 && number < ports.size())
            return number;
        *error = QStringLiteral("there is no MIDI %1 port %2 (they are numbered 0 to %3)")
                         .arg(kind)
                         .arg(number)
                         .arg(ports.size() - 1);
        return -1;
    }
    const int exact = ports.indexOf(wanted);
    if (exact >= 0)
        return exact;
    int found = -1;
    for (int i = 0; i < ports.size(); ++i) {
        if (!ports[i].contains(wanted, Qt::CaseInsensitive))
            continue;
        // A second substring match fails at once: with ports "Drum A" and "drum b", wanted "drum"
        // returns -1 rather than the first.
        if (found >= 0) {
            *error = QStringLiteral("more than one MIDI %1 port matches \"%2\"").arg(kind, wanted);
            return -1;
        }
        found = i;
    }
    // error is written only on failure; on success it keeps whatever it held.
    if (found < 0)
        *error = QStringLiteral("no MIDI %1 port matches \"%2\"").arg(kind, wanted);
    return found;
}
