#pragma once

#include <QByteArray>
#include <QMetaType>
#include <vector>

/// One MIDI message received on the input port: its bytes as they came, when, and its fields.
/// A value: whoever receives it keeps a copy or nothing.
class QMidiMessage
{
public:
    QMidiMessage() = default;
    /// The message of the raw bytes as RtMidi delivered them, `deltaSeconds` after the one
    /// before.
    QMidiMessage(const std::vector<unsigned char> &bytes, double deltaSeconds);

    /// Fills the fields from the raw bytes as RtMidi delivered them.
    void decode(const std::vector<unsigned char> &bytes, double deltaSeconds);

    /// The whole message as it came.
    QByteArray bytes() const { return raw; }
    int getStatus() const { return status; }
    int getChannel() const { return channel; }
    int getNote() const { return note; }
    int getVelocity() const { return velocity; }
    int getControl() const { return control; }
    int getValue() const { return value; }
    /// Milliseconds since the message before.
    double getDeltaTime() const { return deltaTime; }
    std::vector<unsigned char> getSysExData() const { return sysExData; }

private:
    QByteArray raw;
    int status = 0;
    int channel = 1;
    int note = 0;
    int velocity = 0;
    int control = 0;
    int value = 0;
    double deltaTime = 0.0;
    std::vector<unsigned char> sysExData;
};

Q_DECLARE_METATYPE(QMidiMessage)
