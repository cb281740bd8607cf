#include "model/kitdocument.h"

VoiceCatalog VoiceCatalog::fromVoices(const VoiceLists &voices)
{
    VoiceCatalog catalog;
    catalog.voiceNames = voices;
    catalog.soundNamesLoaded = true;
    return catalog;
}
