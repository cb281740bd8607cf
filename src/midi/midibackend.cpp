#include "midi/midibackend.h"

#include "midi/qmidimessage.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <iostream>
#include <jack/jack.h>
#include <mutex>
#include <sstream>

namespace {

// libjack reports through a C function with no place for an owner, and std::cerr is one for
// the whole program: what routes them is one object for the process, made on first use.
struct LibraryReports
{
    std::mutex cerrLock;
    int cerrDepth = 0;
    std::streambuf *savedCerr = nullptr;
    std::mutex sinkLock;
    std::function<void(const QString &)> librarySink;
    QSet<QString> reported; // what librarySink has been told
};

LibraryReports &libraryReports()
{
    static LibraryReports reports;
    return reports;
}

// libjack reports on the thread that failed.
int &quietDepth()
{
    thread_local int depth = 0;
    return depth;
}

void libraryMessage(const char *text)
{
    if (quietDepth() > 0)
        return;
    // Busy traffic from another device makes libjack repeat a report every process cycle: each
    // text is passed on once, and only so many texts at all.
    constexpr int mostTexts = 32;
    const QString line = QString::fromLocal8Bit(text).trimmed();
    LibraryReports &reports = libraryReports();
    std::lock_guard<std::mutex> guard(reports.sinkLock);
    if (!reports.librarySink || reports.reported.size() >= mostTexts
            || reports.reported.contains(line))
        return;
    reports.reported.insert(line);
    reports.librarySink(line);
}

// RtMidi's warnings go here while the libraries are kept quiet.
std::ostringstream &swallowed()
{
    static std::ostringstream stream;
    return stream;
}

} // namespace

QuietMidiLibraries::QuietMidiLibraries()
{
    static std::once_flag routed;
    std::call_once(routed, [] {
        jack_set_error_function(&libraryMessage);
        jack_set_info_function(&libraryMessage);
    });
    ++quietDepth();
    LibraryReports &reports = libraryReports();
    std::lock_guard<std::mutex> guard(reports.cerrLock);
    if (reports.cerrDepth++ == 0)
        reports.savedCerr = std::cerr.rdbuf(swallowed().rdbuf());
}

QuietMidiLibraries::~QuietMidiLibraries()
{
    --quietDepth();
    LibraryReports &reports = libraryReports();
    std::lock_guard<std::mutex> guard(reports.cerrLock);
    if (--reports.cerrDepth == 0) {
        std::cerr.rdbuf(reports.savedCerr);
        swallowed().str(std::string());
    }
}

void setMidiLibrarySink(std::function<void(const QString &)> sink)
{
    LibraryReports &reports = libraryReports();
    std::lock_guard<std::mutex> guard(reports.sinkLock);
    reports.librarySink = std::move(sink);
    reports.reported.clear();
}

void registerMidiMetaTypes()
{
    qRegisterMetaType<RtMidiError::Type>("RtMidiError::Type");
    qRegisterMetaType<std::vector<unsigned char>>("std::vector<unsigned char>");
    qRegisterMetaType<QMidiMessage>();
}

std::vector<RtMidi::Api> midiApisToTry(
        std::vector<RtMidi::Api> apis, const QByteArray &wanted, bool alsaSequencer)
{
    const std::string name = wanted.toLower().toStdString();
    const RtMidi::Api chosen =
            name.empty() ? RtMidi::UNSPECIFIED : RtMidi::getCompiledApiByName(name);
    // Trying ALSA without a sequencer only makes alsa-lib and RtMidi print on the terminal.
    if (!alsaSequencer && chosen != RtMidi::LINUX_ALSA)
        apis.erase(std::remove(apis.begin(), apis.end(), RtMidi::LINUX_ALSA), apis.end());
    const auto found = std::find(apis.begin(), apis.end(), chosen);
    if (chosen != RtMidi::UNSPECIFIED && found != apis.end())
        std::rotate(apis.begin(), found, found + 1);
    return apis;
}

std::vector<RtMidi::Api> midiApisToTry()
{
    std::vector<RtMidi::Api> compiled;
    RtMidi::getCompiledApi(compiled);
    return midiApisToTry(
            compiled, qgetenv("PADCRAFT_MIDI_API"), QFile::exists(QStringLiteral("/dev/snd/seq")));
}

void waitForJackCycles()
{
    // Cycles last a period (1.3 ms at 64 frames, 21 ms at 1024): two of the longest usual ones.
    QThread::msleep(50);
}

namespace {

// RtMidi keeps its back end (`rtapi_`) and the back end its data (`apiData_`) protected. A
// pointer to member taken through a class derived from each reaches them without changing
// RtMidi; neither class is ever made.
struct RtMidiAccess : RtMidi
{
    static MidiApi *RtMidi::*api() { return &RtMidiAccess::rtapi_; }
};
struct MidiApiAccess : MidiApi
{
    static void *MidiApi::*data() { return &MidiApiAccess::apiData_; }
};
// How RtMidi's JACK back end begins its data, from RtMidi 4 to 6: its client, then its port.
struct JackMidiDataStart
{
    jack_client_t *client;
    jack_port_t *port;
};

} // namespace

bool waitForJackConnection(RtMidi &port, const QString &target, int limitMs)
{
    MidiApi *api = port.*RtMidiAccess::api();
    const auto *data =
            static_cast<const JackMidiDataStart *>(api ? api->*MidiApiAccess::data() : nullptr);
    if (!data || !data->port || target.isEmpty())
        return false;
    // Read as the cycles use the graph: the connection counts from the cycle that carries it.
    const QByteArray name = target.toLocal8Bit();
    QElapsedTimer waited;
    waited.start();
    while (!jack_port_connected_to(data->port, name.constData())) {
        if (waited.elapsed() >= limitMs)
            return false;
        QThread::usleep(500);
    }
    return true;
}
