#pragma once

#include "model/kitrecord.h"
#include "model/soundnames.h"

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

/// The kit being edited, and the voice catalog it is shown with.
struct KitDocument
{
    KitRecord currentKit;
    VoiceCatalog catalog;
};
