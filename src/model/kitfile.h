#pragma once

#include "model/kitrecord.h"
#include "model/safewrite.h"

#include <QString>
#include <optional>

class QIODevice;

/// Reads a single-kit file: its first 236 bytes, which must begin with the kit magic. Anything
/// after them is ignored. Returns nothing for a shorter file or one without the magic.
std::optional<KitRecord> readKitFile(QIODevice &device);

/// Writes `kit` as a 236-byte file. The file appears whole or not at all: a failed write leaves
/// whatever was at `path` untouched.
FileWrite writeKitFile(const QString &path, const KitRecord &kit);
