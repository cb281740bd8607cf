// The MIDI monitor's decoder, fed a conversation: each message is a byte whose low bit says
// which way it went, a length byte, then that many bytes. One decoder follows them all, as the
// monitor's does.
#include "fuzzsupport.h"

#include "model/kittext.h"
#include "model/midimonitor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = inputBytes(data, size);
    MessageDecoder decoder;
    int at = 0;
    while (at + 2 <= input.size()) {
        const auto direction =
                (quint8(input[at]) & 1) ? MessageDirection::FromModule : MessageDirection::ToModule;
        const int length = quint8(input[at + 1]);
        const QByteArray message = input.mid(at + 2, length);
        at += 2 + length;
        const QString words = decoder.describe(direction, message);
        require(!words.isEmpty(), "every message has words");
        // Kit names and every other outside text arrive made printable: a line of the monitor
        // or of padcraft-cli monitor is one line, and drives no terminal.
        require(printableLine(words) == words, "the words are one printable line");
        const QString line = monitorLine(0, direction, message, words);
        require(!line.contains(QLatin1Char('\n')), "a monitor line is one line");
        require(monitorHex(message, 8).size() <= 8 * 3 + 32, "the hex is cut after its limit");
    }
    return 0;
}
