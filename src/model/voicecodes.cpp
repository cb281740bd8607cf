/*
 * Maps each group's voice positions to the module's 16-bit voice codes and back. The tables are
 * built once by banked(): up to 127 voices per bank, each voice number shifted into the bits above
 * the low four. voiceCode() looks up a position, and voicePosition() searches for a code.
 */
#include "model/voicecodes.h"

#include <algorithm>

namespace {

// Each group fills its own bank with up to 127 voices and goes on in an extension bank.
std::vector<quint16> banked(int count, int bank, int extensionBank = -1)
{
    std::vector<quint16> codes;
    for (int i = 0; i < count; ++i) {
        // For banked(147, 1, 11): i = 0 gives 1, i = 126 gives 2017, i = 127 restarts at 11 in the
        // extension bank, and i = 146 gives 19 * 16 + 11 = 315.
        codes.push_back(i < 127 ? quint16(i * 16 + bank) : quint16((i - 127) * 16 + extensionBank));
    }
    return codes;
}

} // namespace

const std::array<std::vector<quint16>, groupCount> voiceCodes = {
    banked(86, 0),
    banked(147, 1, 11),
    banked(209, 2, 12),
    banked(77, 3),
    banked(90, 4),
    banked(130, 5, 15),
    banked(81, 6),
    std::vector<quint16>(4, 24), // every loop is voice 1 of bank 8
    std::vector<quint16>(1, 24),
};

const std::array<quint8, 6> padParamForColumn = { 0, 1, 2, 4, 6, 7 };

std::optional<quint16> voiceCode(int group, int index)
{
    // The negative index is refused before the cast to size_t, which would otherwise turn it into
    // a huge value that merely fails the size check by luck.
    if (group < 0 || group >= groupCount || index < 0)
        return std::nullopt;
    const std::vector<quint16> &codes = voiceCodes[std::size_t(group)];
    if (std::size_t(index) >= codes.size())
        return std::nullopt;
    return codes[std::size_t(index)];
}

std::optional<int> voicePosition(int group, quint16 code)
{
    if (group < 0 || group >= groupCount)
        return std::nullopt;
    const std::vector<quint16> &codes = voiceCodes[std::size_t(group)];
    // A linear search that returns the first match, so a group whose entries share one code, such
    // as the four loops, always gives position 0.
    const auto found = std::find(codes.begin(), codes.end(), code);
    if (found == codes.end())
        return std::nullopt;
    return int(found - codes.begin());
}
