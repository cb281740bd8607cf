#pragma once

#include <QObject>
#include <vector>

/// One MIDI message received on the input port, split into its fields.
class QMidiMessage : public QObject
{
    Q_OBJECT

public:
    explicit QMidiMessage(QObject *parent = nullptr);
    ~QMidiMessage() override;

    /// Fills the fields from the raw bytes as RtMidi delivered them.
    void decode(const std::vector<unsigned char> &bytes, double deltaSeconds);

    int getStatus() const { return status; }
    int getChannel() const { return channel; }
    int getNote() const { return note; }
    int getVelocity() const { return velocity; }
    int getControl() const { return control; }
    int getValue() const { return value; }
    double getDeltaTime() const { return deltaTime; }
    std::vector<unsigned char> getSysExData() const { return sysExData; }

    /// Messages alive right now; lets tests prove that every delivered message is freed.
    static int liveCount();

private:
    int status = 0;
    int channel = 1;
    int note = 0;
    int velocity = 0;
    int control = 0;
    int value = 0;
    double deltaTime = 0.0;
    std::vector<unsigned char> sysExData;
};
