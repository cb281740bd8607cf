#pragma once

#include <optional>

#include "model/kitrecord.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <utility>

/// How the virtual module behaves, faults included.
struct ModuleOptions
{
    int model = 0; ///< model number in the Identify reply (0 NV-2400, 1 KQ-117M)
    int kits = 16;
    int corruptChunk = 0; ///< when > 0: the check byte of this chunk reply (1-based) is wrong once
    int silentAfter = 0; ///< when > 0: nothing is answered after this many chunk replies
    bool failSave = false; ///< answer every Kit save with a failure
    bool garbage = false; ///< every chunk reply carries a wrong check byte, forever
    bool saveAltered = false; ///< store every Kit save with one byte changed, yet answer success
    int lateChunk =
            0; ///< when > 0: this chunk reply (1-based) is held back, once (see takeHoldMs())
    int duplicateChunk = 0; ///< when > 0: this chunk reply (1-based) is sent twice, once
    int shortChunk = 0; ///< when > 0: this chunk reply (1-based) lacks its last byte, once
};

/// The drum module's side of the protocol, without MIDI: messages in, answers out. Kits live
/// in one block of memory, kit k at memoryBase + 236 k.
class VirtualModule
{
public:
    static constexpr quint32 memoryBase = 0x00100000;
    static constexpr quint32 kitDumpTag = 0x4B495400; // + kit index
    static constexpr quint32 allKitsDumpTag = 0x414C4C4B;
    /// How long a late chunk reply is held back: past the editor's time-out for a reply.
    static constexpr int lateReplyMs = 2500;

    explicit VirtualModule(const ModuleOptions &options);

    /// Handles one message from the editor and returns the module's answers, in order.
    QList<QByteArray> receive(const QByteArray &message);

    /// All kits, 236 bytes each.
    QByteArray memory() const { return kitMemory; }
    /// Replaces the kits; false (and nothing changed) unless it holds whole kits.
    bool setMemory(const QByteArray &memory);
    /// True once since the last call when a Kit save changed the memory.
    bool takeMemoryChanged();
    /// The kit that live edits go to: the one last read, or kit 1.
    KitRecord currentKit() const { return editKit; }
    /// What the module did with the last messages, as lines for a trace.
    QStringList takeEvents();
    /// How long the answers of the last message are to be held back before they go out;
    /// messages that arrive meanwhile are answered after them.
    int takeHoldMs() { return std::exchange(holdMs, 0); }

private:
    QList<QByteArray> answerChunkRead(const QByteArray &message);
    void applyPadParameter(int param, int note, int value);
    void applyEffect(int kind, int value);
    QByteArray kitBytes(int index) const;

    ModuleOptions options;
    QByteArray kitMemory;
    KitRecord editKit;
    int editIndex = 0;
    int chunksAnswered = 0;
    bool corruptionDone = false;
    int holdMs = 0;
    bool memoryChanged = false;
    // The NRPN being collected: controller 99, then 98, then 6.
    int nrpnParameter = -1;
    int nrpnNote = -1;
    int pendingBank = 0;
    QStringList events;
};

/// The note a line of the module's standard input strikes: a pad's note number (21 to 59) or
/// its name as the table's row headers show it (any case), such as "SNARE-Head"; nothing for
/// anything else.
std::optional<quint8> strikeNote(const QString &line);
/// The Note On (velocity 100) and Note Off on channel 10 that strike pad `note`.
QList<QByteArray> strike(quint8 note);

/// The demo kits a fresh virtual module starts with.
QByteArray demoKitMemory(int kits);
