/*
 * Decodes RtMidi's raw byte vector into status, channel and per-type fields, keeping the raw bytes
 * and a delta in milliseconds.
 */
#include "midi/qmidimessage.h"

QMidiMessage::QMidiMessage(const std::vector<unsigned char> &bytes, double deltaSeconds)
{
    decode(bytes, deltaSeconds);
}

void QMidiMessage::decode(const std::vector<unsigned char> &bytes, double deltaSeconds)
{
    raw = QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
    // Seconds become milliseconds: 0.0025 s becomes 2.5 ms.
    deltaTime = deltaSeconds * 1000;
    // An empty vector leaves every field except raw and deltaTime as it was.
    if (bytes.empty())
        return;
    const int first = bytes[0];
    // Bytes from 0xF0 up have no channel, so the whole byte is the status and channel is 0; a
    // note-on 0x93 splits into status 0x90 and channel 4.
    if (first > 0xEF) {
        status = first;
        channel = 0;
    } else {
        status = first & 0xF0;
        channel = (first & 0x0F) + 1;
    }
    // RtMidi hands over whole messages, but a short one must not be read past its end.
    auto byte = [&bytes](std::size_t i) { return i < bytes.size() ? int(bytes[i]) : 0; };
    switch (status) {
    case 0x80:
    case 0x90:
        note = byte(1);
        velocity = byte(2);
        break;
    case 0xA0:
        note = byte(1);
        value = byte(2);
        break;
    case 0xB0:
        control = byte(1);
        value = byte(2);
        break;
    case 0xC0:
    case 0xD0:
        value = byte(1);
        break;
    case 0xE0:
        // Pitch bend joins two 7-bit bytes, low byte first: 0x00 0x40 gives 8192.
        value = byte(1) + 128 * byte(2);
        break;
    case 0xF0:
        sysExData = bytes;
        break;
    default:
        break;
    }
}
