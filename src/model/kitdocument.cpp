/*
 * Turns a committed table value into the pad to send, and keeps track of which kit state is saved.
 * The window reports history moves, save requests and their answers. KitDocument compares move
 * counts and names to tell whether anything is unsaved.
 */
#include "model/kitdocument.h"

#include <algorithm>

VoiceCatalog VoiceCatalog::fromVoices(const VoiceLists &voices)
{
    VoiceCatalog catalog;
    catalog.voiceNames = voices;
    catalog.soundNamesLoaded = true;
    return catalog;
}

quint8 &padNumber(PadRecord &pad, int column)
{
    switch (column) {
    case PitchColumn:
        return pad.pitch;
    case PanColumn:
        return pad.pan;
    case VolumeColumn:
        return pad.volume;
    default:
        // Any column that is not pitch, pan or volume lands here, group and voice included.
        return pad.fxSend;
    }
}

int shownOffset(int column)
{
    return column == PitchColumn || column == PanColumn ? 64 : 0;
}

std::optional<PadRecord> editedPad(const PadRecord &pad, int column, int value)
{
    PadRecord after = pad;
    switch (column) {
    case GroupColumn:
        // No group chosen (the cell held no known name and the user picked none), or the same
        // one: nothing to send.
        if (value < 0 || value >= groupCount || value == pad.group)
            return std::nullopt;
        after.group = quint8(value);
        after.voice = 0;
        return after;
    case VoiceColumn:
        if (value < 0 || value == pad.voice)
            return std::nullopt;
        after.voice = quint16(value);
        return after;
    case PitchColumn:
    case PanColumn:
    case VolumeColumn:
    case FxSendColumn:
        // Pitch shown as -5 is stored as 59; -70 gives -6, which keeps its low 8 bits as 250.
        padNumber(after, column) = quint8(value + shownOffset(column));
        return after;
    default:
        return std::nullopt;
    }
}

void KitDocument::kitShown(const QString &name)
{
    savedKitName = name;
    savingAtMove = -1;
    marks.clear();
}

void KitDocument::saveSent(const QString &name)
{
    savingAtMove = historyMoves;
    savingName = name;
}

bool KitDocument::saveAnswered(bool ok, const QString &shownName)
{
    // What was sent is saved: unless the kit has been edited since, nothing is unsaved.
    const bool historySaved = ok && savingAtMove == historyMoves;
    // A save sent at move 3 and answered after an edit made move 4 returns false; the name still
    // counts as saved if the shown name is the one sent.
    if (ok && savingAtMove >= 0 && savingName == shownName)
        savedKitName = savingName;
    // Cleared whatever the answer, so a second answer to the same save finds none on its way.
    savingAtMove = -1;
    return historySaved;
}

bool KitDocument::hasUnsavedEdits(bool historyAtSavedPoint, const QString &shownName) const
{
    return !historyAtSavedPoint || shownName != savedKitName;
}

bool KitDocument::unmark(KitDifference::Field field, int row, int column)
{
    const auto marked = std::find_if(marks.begin(), marks.end(), [&](const KitDifference &mark) {
        // Marks other than pad cells match by field alone; only the first match is removed.
        return mark.field == field
                && (field != KitDifference::Field::Pad
                        || (mark.row == row && mark.column == column));
    });
    if (marked == marks.end())
        return false;
    marks.erase(marked);
    return true;
}
