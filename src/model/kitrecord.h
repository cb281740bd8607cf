#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

/// One pad of a kit as the module stores it: 8 bytes, little-endian.
struct PadRecord
{
    quint16 voice = 0; ///< position in the voice-name list of the pad's group
    quint8 group = 0; ///< instrument group 0..8
    quint8 pitch = 0; ///< shown value + 64
    quint8 reserved = 0;
    quint8 volume = 0;
    quint8 pan = 0; ///< shown value + 64
    quint8 fxSend = 0;

    bool operator==(const PadRecord &other) const
    {
        return voice == other.voice && group == other.group && pitch == other.pitch
                && reserved == other.reserved && volume == other.volume && pan == other.pan
                && fxSend == other.fxSend;
    }
    bool operator!=(const PadRecord &other) const { return !(*this == other); }
};

/// One drum kit: the module's own 236-byte image and the body of a ".kit" file.
struct KitRecord
{
    static constexpr int Size = 236;
    static constexpr int PadCount = 26;
    static constexpr int NameSize = 16;
    static constexpr quint32 Magic = 0x0254494B; // "KIT" 02

    quint32 magic = 0;
    quint32 kitNumber = 0;
    quint16 fxType = 0;
    quint8 fxTime = 0;
    quint8 fxLevel = 0;
    std::array<PadRecord, PadCount> pads{};
    std::array<quint8, NameSize> name{};
};

/// The record as 236 little-endian bytes.
QByteArray encodeKitRecord(const KitRecord &kit);

/// Reads a record from the first 236 bytes of `bytes`; `bytes` must hold at least that many.
KitRecord decodeKitRecord(const QByteArray &bytes);

/// True when the first four bytes are 4B 49 54 02.
bool hasKitMagic(const QByteArray &bytes);

/// The kit name up to its first zero byte (all 16 bytes when there is none), read as Latin-1.
QString kitName(const KitRecord &kit);

/// Why the kit record cannot hold `name` as it stands, as one sentence; empty when it can: at
/// most 16 characters, each a printable Latin-1 one.
QString kitNameProblem(const QString &name);

/// Stores at most 16 Latin-1 bytes of `name`, zero-filling the rest; unencodable characters become
/// '?'.
void setKitName(KitRecord &kit, const QString &name);

constexpr int groupCount = 9;
constexpr int padRowCount = KitRecord::PadCount;

/// The table's columns: the settings of one pad as the editor shows them.
enum KitColumn { GroupColumn, VoiceColumn, PitchColumn, VolumeColumn, PanColumn, FxSendColumn };
constexpr int kitColumnCount = 6;

/// A group byte as an index into the group tables: anything above 8 counts as KICK.
inline int groupIndex(quint8 group)
{
    return group < groupCount ? group : 0;
}

/// MIDI note of each pad row, in row order.
extern const std::array<quint8, padRowCount> padNotes;

/// The nine group names in group order; the position is the group number.
QStringList defaultGroupNames();
