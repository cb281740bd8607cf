#include "midi/midibackend.h"

#include <QByteArray>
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
