#pragma once

#include "model/kitdiff.h"
#include "model/kitrecord.h"
#include "model/soundnames.h"

#include <optional>

/// The names a kit's group and voice numbers are shown by: the nine group names and the voices
/// of each group, as the connected model's sound-name file lists them.
struct VoiceCatalog
{
    QStringList groupNames = defaultGroupNames();
    VoiceLists voiceNames;
    /// False until a sound-name file has been read: until then no voice has a name.
    bool soundNamesLoaded = false;

    /// The catalog of a read sound-name file.
    static VoiceCatalog fromVoices(const VoiceLists &voices);
};

/// The byte of a number column of `pad` (pitch, volume, pan, effect send).
quint8 &padNumber(PadRecord &pad, int column);
/// What the table shows less what a number column stores: pitch and pan are stored + 64 and
/// shown centred on 0.
int shownOffset(int column);

/// What committing `value` in `column` makes of `pad`: the pad to show and send, or nothing when
/// there is nothing to send (no group or voice picked, or the same one again; a new group
/// starts at its first voice). Numbers come as the table shows them and keep their low 8 bits;
/// they are sent on every commit, changed or not, so that the drummer can hear one again.
std::optional<PadRecord> editedPad(const PadRecord &pad, int column, int value);

/// The kit being edited, the voice catalog it is shown with, what of it is saved and the marks
/// of a comparison. The undo history is the window's: the document is told of its moves and of
/// whether it stands at its saved point.
class KitDocument
{
public:
    KitRecord currentKit;
    VoiceCatalog catalog;
    /// The settings that differ in the kit file compared last, with that file's values; an
    /// edit of a setting, or a kit shown anew, takes its mark away.
    QList<KitDifference> marks;

    /// A kit is shown anew, named `name`: it is saved as it stands and no save is on its way.
    void kitShown(const QString &name);
    /// The undo history moved: a step was added, undone or redone.
    void historyMoved() { ++historyMoves; }
    /// The kit shown, named `name`, went to the module to be saved.
    void saveSent(const QString &name);
    /// The module answered that save, `shownName` being the name shown now. True when the
    /// history has not moved since the kit went, so that where it stands now is saved.
    bool saveAnswered(bool ok, const QString &shownName);
    /// The kit shown, named `name`, was written to a file.
    void savedToFile(const QString &name) { savedKitName = name; }
    /// Whether what is shown holds edits saved nowhere: the history has left its saved point,
    /// or the name shown is not the one saved.
    bool hasUnsavedEdits(bool historyAtSavedPoint, const QString &shownName) const;

    /// Takes the mark of one setting away; false when it had none.
    bool unmark(KitDifference::Field field, int row = -1, int column = -1);

private:
    /// The kit name as last loaded or saved.
    QString savedKitName;
    int historyMoves = 0;
    /// historyMoves, and the name, when the kit was sent to be saved; -1 when none is on its way.
    int savingAtMove = -1;
    QString savingName;
};
