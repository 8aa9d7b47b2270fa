// SPDX-License-Identifier: MIT
#include "core/Presets.h"

#include "core/Simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

// Checks that the gallery's presets are usable and can be looked up by name. The first test walks
// the whole gallery, collecting names in a set to expose duplicates and starting a simulation from
// each preset's values. The second looks presets up by name.
TEST(Presets, EachHasAOneWordNameOfItsOwnADescriptionAndValuesThatRun) {
    std::set<std::string_view> names;
    for (const TPreset& preset : Presets()) {
        EXPECT_TRUE(names.insert(preset.Name).second) << preset.Name;
        EXPECT_FALSE(preset.Name.empty());
        EXPECT_TRUE(std::all_of(preset.Name.begin(), preset.Name.end(), [](char c) {
            return c >= 'a' && c <= 'z';
        })) << preset.Name;
        EXPECT_FALSE(preset.Description.empty()) << preset.Name;
        // A fresh simulation for each preset, so nothing carries over from the one before.
        TSimulation simulation{};
        EXPECT_NO_THROW(StartSimulation(simulation, preset.Values)) << preset.Name;
    }
    // "list" is the renderer's word for the gallery itself.
    EXPECT_EQ(names.count("list"), 0U);
}

TEST(Presets, AreFoundByTheirExactName) {
    ASSERT_NE(FindPreset("star"), nullptr);
    EXPECT_EQ(FindPreset("star")->Name, "star");
    // Compares addresses: the lookup returns the gallery's own entry, not a copy.
    EXPECT_EQ(FindPreset(Presets().front().Name), &Presets().front());
    for (const char* name : {"", "Star", "star ", "sta", "list"}) {
        EXPECT_EQ(FindPreset(name), nullptr) << '\'' << name << '\'';
    }
}

} // namespace
