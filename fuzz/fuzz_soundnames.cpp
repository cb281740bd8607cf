// The sound-name reader over a file in memory.
#include "fuzzsupport.h"

#include "model/soundnames.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = inputBytes(data, size);
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    const std::optional<VoiceLists> voices = readSoundNames(file);
    if (!voices)
        return 0;
    for (const QStringList &names : *voices) {
        // Every name is a whole 25-byte record of the file.
        require(names.size() <= bytes.size() / 25, "no more names than the file has records");
        for (const QString &name : names)
            require(name.size() <= 25 && !name.contains(QChar(0)), "a name is one record's text");
    }
    QByteArray written = writeSoundNames(*voices);
    QBuffer copy(&written);
    copy.open(QIODevice::ReadOnly);
    require(readSoundNames(copy) == voices, "the names read are the names written");
    return 0;
}
