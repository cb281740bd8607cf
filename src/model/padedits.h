#pragma once

#include "model/kitdocument.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

/// The values a number column takes as the table shows them (pitch and pan centred on 0).
struct ShownRange
{
    int least;
    int most;
};
ShownRange shownRange(int column);

/// The clipboard format of our own: the exact settings of copied pads.
constexpr const char *padsMimeType = "application/x-padcraft-pads";

/// The pads of `rows` (in the order given) as tab-separated text that pastes into a
/// spreadsheet: a header line "PAD, GROUP, VOICE, PITCH, VOLUME, PAN, FX SEND", then one line a
/// pad with its values as the table shows them.
QString padsAsText(const KitRecord &kit, const QList<int> &rows, const VoiceCatalog &catalog);

/// The same pads exactly: "PCPADS", a version byte 1, a count byte, then each pad's 8 bytes as
/// the kit record keeps them.
QByteArray padsAsData(const KitRecord &kit, const QList<int> &rows);
/// The pads of padsAsData(); nothing for anything else.
std::optional<QList<PadRecord>> padsFromData(const QByteArray &data);

/// Pads from tab-separated text as padsAsText() writes it (the header line may be left out,
/// and the PAD column too): groups and voices by name (any case), numbers in their column's
/// range. Nothing when a value is not valid, `problem` naming the first bad row and column, as
/// in "Row 3, VOLUME: \"140\" is not a number from 0 to 127."
std::optional<QList<PadRecord>> padsFromText(
        const QString &text, const VoiceCatalog &catalog, QString *problem);

/// Which copied pad goes onto which of `rows`: one pad fills every row, n pads go onto n rows
/// in row order. Nothing for any other count, `problem` saying why.
std::optional<QList<std::pair<int, PadRecord>>> placePads(
        const QList<PadRecord> &pads, QList<int> rows, QString *problem);

/// `target` with the six settings of `source` (group, voice, pitch, volume, pan, effect send);
/// the reserved byte stays the target's.
PadRecord withSettingsOf(PadRecord target, const PadRecord &source);

/// `pad` with number column `column` set to `amount` (as the table shows it), or moved by it,
/// kept within the column's range.
PadRecord shiftedPad(PadRecord pad, int column, int amount, bool moveBy);

/// The kit as live edits send it, one group of messages a pad in row order (its voice, then
/// pitch, volume, pan and effect send, the controller messages an edit of each cell sends),
/// then one group of the effect type (when the module knows it), level and time. A voice without a
/// code sends nothing, as its edit does not.
QList<QList<QByteArray>> kitAsLiveEdits(const KitRecord &kit);
