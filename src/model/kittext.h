#pragma once

#include "model/kitrecord.h"
#include "model/soundnames.h"

#include <QJsonObject>
#include <QString>

/// The title of each pad row, in row order, as the table's row headers show them.
extern const std::array<const char *, padRowCount> padTitles;

/// Outside text (a module's generate time, port names, kit and voice names) as one line that
/// shows what it is: control characters (line breaks, terminal escapes), format characters
/// (direction overrides, invisible marks) and line or paragraph separators become U+FFFD. A
/// line break would forge a log line of its own, an escape would drive the terminal, and a
/// direction override would make the text read as something else.
QString printableLine(QString text);

/// The bytes of `messages` as the log shows what goes out: each in lower-case hex without a
/// leading zero, followed by a space.
QString messageLogLine(const QList<QByteArray> &messages);

/// Where two kit records first differ, in words ("pad KICK volume", "kit name"); empty when
/// they hold the same bytes.
QString kitDifference(const QByteArray &expected, const QByteArray &actual);

/// The kit as plain text: its number and name, its effect settings, and a table of the 26 pads
/// with group, voice, pitch, volume, pan and effect send as the editor shows them. Voices are
/// named from `voices` when given; otherwise, and for a voice the list does not hold, they
/// show as "#" and their number.
QString kitTable(const KitRecord &kit, const VoiceLists *voices);

/// The kit effect types by number, as the editor's FX Type list names them.
QStringList effectTypeNames();

/// An effect type by its name; "#" and its number for a type the list does not name.
QString effectTypeText(quint16 type);

/// The title of a pad setting as the table heads it ("VOLUME", "FX SEND").
QString kitColumnTitle(int column);

/// A pad's setting of `column` as text: group by name, voice by name from `voices` when given
/// (otherwise, and past the list, "#" and its number), pitch and pan centred on 0.
QString padValueText(const PadRecord &pad, int column, const VoiceLists *voices);

/// The kit as JSON for scripts: "kit" (its slot counted from 1), "name", "effect" (type,
/// its name as typeName, null for a type without one, time, level) and "pads" in row order, each
/// with its title, note, group and voice (numbers, and names where known: the voice name is null
/// when `voices` does not name it), pitch, volume, pan and effect send.
QJsonObject kitJson(const KitRecord &kit, const VoiceLists *voices);
