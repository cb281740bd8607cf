// Opening a kit file: the reader over a file in memory, then the pads shown in a table with a
// model's voice names, as the window shows a loaded kit.
#include "fuzzsupport.h"

#include "model/kitfile.h"
#include "model/soundnames.h"
#include "window/kittable.h"

#include <QBuffer>
#include <QFile>
#include <QTableWidget>

namespace {

/// The table and the NV-2400 voice names it shows kits with.
struct Shown
{
    QTableWidget *table;
    VoiceCatalog catalog;
};

Shown &shown()
{
    static Shown *made = [] {
        offscreenApplication();
        QFile file(QStringLiteral(PADCRAFT_BUILD_DIR "/NV2400_SoundName.bin"));
        std::optional<VoiceLists> voices;
        if (file.open(QIODevice::ReadOnly))
            voices = readSoundNames(file);
        require(voices.has_value(), "the build's NV2400_SoundName.bin is readable");
        return new Shown{ new QTableWidget(padRowCount, kitColumnCount),
            VoiceCatalog::fromVoices(*voices) };
    }();
    return *made;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    shown();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = inputBytes(data, size);
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    std::optional<KitRecord> kit = readKitFile(file);
    if (!kit)
        return 0;
    const QByteArray record = bytes.left(KitRecord::Size);
    require(encodeKitRecord(*kit) == record, "a record is read whole and unchanged");
    require(kitName(*kit).size() <= KitRecord::NameSize, "the name fits its field");

    showPadsInTable(*kit, *shown().table, shown().catalog);
    for (const PadRecord &pad : kit->pads) {
        require(pad.group < groupCount, "a shown pad has a real group");
        require(pad.voice == 0 || pad.voice < shown().catalog.voiceNames[pad.group].size(),
                "a shown pad has a voice of its group");
    }
    return 0;
}
