#pragma once

#include "kit/kitrecord.h"
#include "kit/soundnames.h"

#include <QString>

/// The title of each pad row, in row order, as the table's row headers show them.
extern const std::array<const char *, padRowCount> padTitles;

/// Where two kit records first differ, in words ("pad KICK volume", "kit name"); empty when
/// they hold the same bytes.
QString kitDifference(const QByteArray &expected, const QByteArray &actual);

/// The kit as plain text: its number and name, its effect settings, and a table of the 26 pads
/// with group, voice, pitch, volume, pan and effect send as the editor shows them. Voices are
/// named from `voices` when given; otherwise, and for a voice the list does not hold, they
/// show as "#" and their number.
QString kitTable(const KitRecord &kit, const VoiceLists *voices);
