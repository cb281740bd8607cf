#pragma once

#include <QByteArray>

/// What the transfer worker and the kit jobs need of the line to the module. QMidiOut is the
/// real one; tests answer in-process.
class MidiLine
{
public:
    virtual ~MidiLine() = default;
    /// Sends one whole message; false when it could not go out (no port open).
    virtual bool send(const QByteArray &message) = 0;
};
