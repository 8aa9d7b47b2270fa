// SPDX-License-Identifier: MIT
#include "web/src/PageMarkup.h"

#include "core/ComponentTable.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// The page's focus follows the document's order: the focusable controls' ids in it are the
// window's tab chain.
TEST(PageMarkup, DocumentOrderIsTheWindowsTabChain) {
    const std::string markup = ComponentsMarkup();
    std::vector<std::string> focusable;
    const std::regex control(R"re(<(input|button)[^>]* id="([^"]+)")re");
    for (auto it = std::sregex_iterator(markup.begin(), markup.end(), control);
         it != std::sregex_iterator(); ++it) {
        focusable.push_back((*it)[2]);
    }
    std::vector<std::string> chain;
    for (const TComponent* component : TabChain()) {
        chain.emplace_back(component->Name);
    }
    EXPECT_EQ(focusable, chain);
}

TEST(PageMarkup, TextsAreEscapedInAttributesAndContent) {
    const std::string markup = ComponentsMarkup();
    EXPECT_NE(markup.find(R"(title="stiffness of the body&#39;s springs, along x and y alike")"),
              std::string::npos);
    EXPECT_NE(markup.find(R"(<label for="ShowValues")"), std::string::npos);
    EXPECT_EQ(markup.find("body's"), std::string::npos);
    // The described start text, and the picture's size as its canvas's.
    EXPECT_NE(markup.find(R"(<input id="CX2" class="box" type="text" value="16.05")"),
              std::string::npos);
    EXPECT_NE(markup.find(R"(<canvas id="Image1" width="800" height="600")"), std::string::npos);
}

TEST(PageMarkup, TheTemplatesMarkerLineTakesTheMarkup) {
    const std::string page =
        PageWithComponents("<main>\n" + std::string(ComponentsMarker) + "\n</main>\n");
    EXPECT_EQ(page, "<main>\n" + ComponentsMarkup() + "</main>\n");
    EXPECT_THROW(PageWithComponents("<main></main>"), Exception);
}

// The view fills the window beside the groups with the window's margins; the rest lie where
// their rows say.
TEST(PageMarkup, LayoutPutsEachControlWhereTheWindowHasIt) {
    const std::string layout = ComponentsLayout();
    for (const char* rule : {
             "#Form { min-width: 730px; min-height: 527px; }",
             "#ScrollBox1 { left: 207px; top: 8px; right: 6px; bottom: 6px; }",
             "#GroupBox3 { left: 8px; top: 287px; width: 193px; height: 202px; }",
             "#A2 { left: 119px; top: 37px; width: 62px; height: 21px; }",
             "#Label4 { left: 8px; top: 121px; min-width: 27px; }",
             "#ShowValuesPlace { left: 11px; top: 17px; height: 17px; }",
         }) {
        EXPECT_NE(layout.find(rule), std::string::npos) << rule;
    }
}

} // namespace
