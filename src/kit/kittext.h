#pragma once

#include "kit/kitrecord.h"
#include "kit/soundnames.h"

#include <QString>

/// The title of each pad row, in row order, as the table's row headers show them.
extern const std::array<const char *, padRowCount> padTitles;

/// Outside text (a module's generate time, port names, kit and voice names) as one line that
/// shows what it is: control characters (line breaks, terminal escapes), format characters
/// (direction overrides, invisible marks) and line or paragraph separators become U+FFFD. A
/// line break would forge a log line of its own, an escape would drive the terminal, and a
/// direction override would make the text read as something else.
QString printableLine(QString text);

/// Where two kit records first differ, in words ("pad KICK volume", "kit name"); empty when
/// they hold the same bytes.
QString kitDifference(const QByteArray &expected, const QByteArray &actual);

/// The kit as plain text: its number and name, its effect settings, and a table of the 26 pads
/// with group, voice, pitch, volume, pan and effect send as the editor shows them. Voices are
/// named from `voices` when given; otherwise, and for a voice the list does not hold, they
/// show as "#" and their number.
QString kitTable(const KitRecord &kit, const VoiceLists *voices);
