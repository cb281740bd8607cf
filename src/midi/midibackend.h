#pragma once

#include <rtmidi/RtMidi.h>

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

Q_DECLARE_METATYPE(RtMidiError::Type)
Q_DECLARE_METATYPE(std::vector<unsigned char>)

/// Makes the RtMidi types usable in queued connections, so errors raised on the transfer
/// worker's thread reach the log too. Safe to call more than once.
void registerMidiMetaTypes();

/// The RtMidi back ends to try, best first: the one named by `wanted` ("alsa" or "jack", any
/// case), then the others of `compiled` in RtMidi's order, leaving out ALSA where there is no
/// ALSA sequencer (unless `wanted` names it).
std::vector<RtMidi::Api> midiApisToTry(
        std::vector<RtMidi::Api> compiled, const QByteArray &wanted, bool alsaSequencer);
/// The back ends to try on this machine: those compiled in, PADCRAFT_MIDI_API first, ALSA only
/// where /dev/snd/seq exists.
std::vector<RtMidi::Api> midiApisToTry();

/// Once a back end has reached its MIDI system, true; otherwise asks again, quietly (a JACK
/// server may run by now), clears `failure` when it answers, and puts `callback` back in place.
template <class Port>
bool recheckMidiSystem(Port &port, QString &failure, RtMidiErrorCallback callback, void *userData)
{
    if (failure.isEmpty())
        return true;
    const bool reachable = midiSystemReachable(port);
    port.setErrorCallback(callback, userData);
    if (reachable)
        failure.clear();
    return reachable;
}

/// Every port the back end lists, in its order.
template <class Port> QStringList systemPortNames(Port &port)
{
    QStringList names;
    const unsigned int count = port.getPortCount();
    for (unsigned int i = 0; i < count; ++i)
        names << QString::fromStdString(port.getPortName(i));
    return names;
}

/// The wrappers number ports by their position in the names they last listed, which leave out
/// this program's own ports; the back end's numbering includes those and changes as ports come
/// and go. Returns the back end's number of the listed port at `position`, -1 when that port
/// has gone since, and a position past the list unchanged (RtMidi then reports it).
template <class Port>
int systemPortNumber(Port &port, const QStringList &listed, unsigned int position)
{
    if (position >= unsigned(listed.size()))
        return int(position);
    return systemPortNames(port).indexOf(listed[int(position)]);
}

/// Sleeps long enough for any JACK process cycle under way to end.
void waitForJackCycles();

/// Waits, at most `limitMs`, until the JACK graph that the process cycles run holds the
/// connection of `port` (an RtMidi port just opened on JACK) to the port named `target`: JACK
/// takes up a new connection only in a later cycle, and a message sent, or arriving, before
/// that is lost. False when it did not come.
bool waitForJackConnection(RtMidi &port, const QString &target, int limitMs);

/// How long a new JACK connection is waited for; far longer than a cycle even on a busy machine.
constexpr int jackConnectionLimitMs = 2000;

/// Opens the port to the system's port `target` (its name as listed) and returns once the
/// connection carries messages.
template <class Port>
void openMidiPort(Port &port, unsigned int number, const std::string &name, const QString &target)
{
    port.openPort(number, name);
    if (port.isPortOpen() && port.getCurrentApi() == RtMidi::UNIX_JACK)
        waitForJackConnection(port, target, jackConnectionLimitMs);
}

/// Closes the port. libjack races when a client unregisters a port while its notification
/// thread still handles an earlier change of the graph (another port that just went, say): it
/// crashes now and then. A JACK port therefore lets the graph settle first.
template <class Port> void closeMidiPort(Port &port)
{
    if (port.isPortOpen() && port.getCurrentApi() == RtMidi::UNIX_JACK)
        waitForJackCycles();
    port.closePort();
}

/// Closes the port and frees the RtMidi object. RtMidi's JACK back end frees its buffers while
/// a process cycle that began before the close may still read them, so a JACK port is given a
/// few cycles to finish first.
template <class Port> void releaseMidiPort(std::unique_ptr<Port> &port)
{
    if (!port)
        return;
    closeMidiPort(*port);
    if (port->getCurrentApi() == RtMidi::UNIX_JACK)
        waitForJackCycles();
    port.reset();
}

/// While one lives, on its thread, the MIDI libraries keep off the terminal: what RtMidi prints
/// on std::cerr (its warnings before an error callback can be set) and what libjack reports
/// (for each failed attempt to reach a server) are dropped. Their substance reaches the user
/// as the error that comes with them ("No MIDI system could be started (...)").
class QuietMidiLibraries
{
public:
    QuietMidiLibraries();
    ~QuietMidiLibraries();
    QuietMidiLibraries(const QuietMidiLibraries &) = delete;
    QuietMidiLibraries &operator=(const QuietMidiLibraries &) = delete;
};

/// Where libjack's messages go at other times, called from whichever thread reports them, each
/// text once (a busy line makes libjack repeat itself every cycle); an empty sink drops them.
void setMidiLibrarySink(std::function<void(const QString &text)> sink);

/// Asks the back end for its ports with errors captured instead of reported. False, with
/// RtMidi's words in `problem`, when the back end cannot reach its MIDI system (a JACK back end
/// without a running server). Leaves no error callback installed.
template <class Port> bool midiSystemReachable(Port &port, QString *problem = nullptr)
{
    const QuietMidiLibraries quiet;
    QString captured;
    port.setErrorCallback(
            [](RtMidiError::Type, const std::string &text, void *sink) {
                static_cast<QString *>(sink)->append(QString::fromStdString(text).trimmed());
            },
            &captured);
    port.getPortCount();
    port.setErrorCallback(nullptr, nullptr);
    if (problem)
        *problem = captured;
    return captured.isEmpty();
}

/// Creates an RtMidiIn or RtMidiOut on the first back end that starts and reaches its MIDI
/// system. When none does, returns the first one that could at least be created (a JACK server
/// may be started later), or null, with the reasons in `failure`.
template <class Port>
std::unique_ptr<Port> startMidiPort(const std::string &clientName, QString *failure)
{
    const QuietMidiLibraries quiet;
    QStringList reasons;
    std::unique_ptr<Port> fallback;
    for (RtMidi::Api api : midiApisToTry()) {
        const QString name = QString::fromStdString(RtMidi::getApiName(api));
        try {
            auto port = std::make_unique<Port>(api, clientName);
            QString problem;
            if (midiSystemReachable(*port, &problem)) {
                failure->clear();
                return port;
            }
            reasons << name + ": " + problem;
            if (!fallback)
                fallback = std::move(port);
        } catch (const RtMidiError &error) {
            // A missing ALSA sequencer (containers, WSL) is normal; the next back end may work.
            reasons << name + ": " + QString::fromStdString(error.getMessage()).trimmed();
        }
    }
    *failure = reasons.isEmpty() ? QStringLiteral("RtMidi was built without a back end")
                                 : reasons.join(QStringLiteral("; "));
    return fallback;
}
