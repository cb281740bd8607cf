#pragma once

#include "model/kitrecord.h"
#include "model/soundnames.h"

#include <QList>
#include <QString>

/// One setting in which two kits differ, as the user sees it: a cell of the pad table, the
/// kit name or one of the effect settings. The kit's slot is not a setting of the kit and is
/// never compared.
struct KitDifference
{
    enum class Field { Name, FxType, FxLevel, FxTime, Pad };

    Field field = Field::Pad;
    int row = -1; ///< pad row, for Field::Pad
    int column = -1; ///< KitColumn, for Field::Pad
    QString before; ///< the value in the first kit, as text
    QString after; ///< the value in the second kit, as text

    /// "SNARE-Head VOLUME: 72 -> 81", "Kit name: "Rock" -> "Jazz"".
    QString line() const;
};

/// The settings of `after` that differ from `before`, kit name and effects first, then the
/// pads in row order. A pad's voice differs when its group or its voice number does. Voices
/// are named from `voices` when given, otherwise (and past the list) as "#" and their number.
QList<KitDifference> kitDifferences(
        const KitRecord &before, const KitRecord &after, const VoiceLists *voices = nullptr);
