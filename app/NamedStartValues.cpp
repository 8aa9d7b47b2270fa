// SPDX-License-Identifier: MIT
#include "app/NamedStartValues.h"

#include "app/RenderErrors.h"
#include "core/Exceptions.h"
#include "core/FormatSettings.h"
#include "core/Presets.h"
#include "core/RandomStartValues.h"
#include "core/StartValuesText.h"

#include <algorithm>
#include <array>
#include <vector>

// Gives start values by a preset's name or from a seed, and lists the presets as text; an unknown
// name is a usage error.
TStartValues PresetStartValues(std::string_view name) {
    const TPreset* preset = FindPreset(name);
    if (preset == nullptr) {
        throw TUsageError("there is no preset " + ShortQuoted(name) + "; --preset list lists them");
    }
    return preset->Values;
}

TStartValues RandomStartValues(std::uint64_t seed) {
    const std::array<std::string, StartValueCount> texts = RandomStartValueTexts(seed, {});
    // The views point into texts, which therefore has to live until the parsing is done.
    return ParseStartValueTexts(std::vector<std::string_view>(texts.begin(), texts.end()));
}

std::string PresetListText() {
    std::size_t width = 0;
    for (const TPreset& preset : Presets()) {
        width = std::max(width, preset.Name.size());
    }
    std::string text;
    for (const TPreset& preset : Presets()) {
        // Pads to the longest name and two spaces more: with a width of 8, a name of 5 letters
        // gets 5 spaces.
        text += std::string(preset.Name) + std::string(width + 2 - preset.Name.size(), ' ') +
                std::string(preset.Description) + '\n';
    }
    return text;
}
