#pragma once

#include "model/sysex.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <optional>

/// Which way a message went over the cable.
enum class MessageDirection { ToModule, FromModule };

/// What the monitor's filter tells apart.
enum class MessageKind { SysEx, PadController, Note, Other };

/// The kind of one MIDI message: SysEx, a controller on channel 10 (the pads' NRPNs), a note on
/// channel 10, or anything else.
MessageKind messageKind(const QByteArray &message);

/// The bytes of a message as the monitor shows them: upper-case hex pairs, a space between, the
/// first `most` bytes and then "… (n bytes)" for a longer one.
QString monitorHex(const QByteArray &message, int most = 48);

/// "out" for a message to the module, "in" for one from it.
QString directionText(MessageDirection direction);

/// One message as the monitor saves it and padcraft-cli monitor prints it: seconds since the
/// monitor started, direction, every byte in hex, and what it means.
/// "    12.345  out  F0 12 34 56 78 65 43 21 01 F7  Identify request"
QString monitorLine(qint64 microseconds, MessageDirection direction, const QByteArray &message,
        const QString &words);

/// What each message on the cable means, in words: "Chunk reply 3 of 8, 32 bytes, check ok",
/// "SNARE-Head VOLUME = 90", "Identify reply: NV-2400, 16 kits". It follows the conversation:
/// a Chunk reply is counted against the transfer's header and the chunk asked for, and a pad's
/// three controller messages are read together. One decoder per cable, fed every message in
/// the order they went.
class MessageDecoder
{
    Q_DECLARE_TR_FUNCTIONS(MessageDecoder)

public:
    QString describe(MessageDirection direction, const QByteArray &message);

private:
    QString describeRequest(const QByteArray &message);
    QString describeReply(const QByteArray &message);
    QString describeChunkReply(const QByteArray &message);
    QString describeController(MessageDirection direction, const QByteArray &message);
    QString describeNote(const QByteArray &message) const;

    std::optional<sysex::TransferHeader> transfer; // the header of the transfer under way
    std::optional<quint32> chunkAsked; // the address of the last Chunk read request
    int chunksSeen = 0; // Chunk replies since the header, for a reply no request numbers
    // The NRPN being set, one per direction: the parameter and the pad's note as they came.
    struct Nrpn
    {
        int parameter = -1;
        int note = -1;
    };
    Nrpn nrpn[2];
};
