#include "midi/midibackend.h"

#include <QByteArray>
#include <QThread>
#include <algorithm>

void registerMidiMetaTypes()
{
    qRegisterMetaType<RtMidiError::Type>("RtMidiError::Type");
    qRegisterMetaType<std::vector<unsigned char>>("std::vector<unsigned char>");
}

std::vector<RtMidi::Api> midiApisToTry()
{
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    const std::string wanted = qgetenv("PADCRAFT_MIDI_API").toLower().toStdString();
    if (!wanted.empty()) {
        const RtMidi::Api chosen = RtMidi::getCompiledApiByName(wanted);
        const auto found = std::find(apis.begin(), apis.end(), chosen);
        if (found != apis.end())
            std::rotate(apis.begin(), found, found + 1);
    }
    return apis;
}

void waitForJackCycles()
{
    // Cycles last a period (1.3 ms at 64 frames, 21 ms at 1024): two of the longest usual ones.
    QThread::msleep(50);
}
