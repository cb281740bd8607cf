#pragma once

#include "model/kitrecord.h"

#include <optional>
#include <vector>

/// The module's 16-bit code of each voice, per group, by position in the group's voice-name
/// list: the voice number in the bits above the low four, the bank in the low four.
extern const std::array<std::vector<quint16>, groupCount> voiceCodes;

/// The code of voice `index` of `group`; nothing for a voice the group's table does not hold.
std::optional<quint16> voiceCode(int group, int index);

/// The position of `code` in the table of `group`, or nothing.
std::optional<int> voicePosition(int group, quint16 code);

/// The pad parameter number sent for each table column.
extern const std::array<quint8, 6> padParamForColumn;
