// The layout probe on frames of its own, drawn by the screen with the test
// font (n characters at height 16 measure 10 n - 2 pixels) in an 800 x 600
// window: what it must call a fault, and what it must not.
#include "tests/game/app/KVRLayoutProbe.h"

#include "engine/render/GVGUIFont.h"
#include "tests/fakes/GuiTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class LayoutProbe : public GuiTest
{
};

TEST_F(LayoutProbe, CallsCrossingTextsAndATextOutOfTheWindowFaults)
{
    struct Drawn
    {
        float x, y;
        std::string text;
    };
    struct Case
    {
        std::string name;
        std::vector<Drawn> texts;
        // The one fault, as its beginning and what it says; none when empty.
        std::string faultOf, says;
        // Texts the probe sees: the copies of an outlined one are one text.
        size_t measured = 0;
    };
    const Case cases[] = {
        {"side by side", {{100, 100, "LEFT"}, {300, 100, "RIGHT"}}, "", ""},
        {"one over the other", {{100, 100, "LEFT"}, {100, 120, "RIGHT"}}, "", ""},
        {"crossing", {{100, 100, "LEFT"}, {120, 104, "RIGHT"}}, "frame: text \"LEFT\" (", " overlaps text \"RIGHT\" ("},
        {"past the right edge", {{780, 100, "EDGE"}}, "frame: text \"EDGE\" (", " leaves the window"},
        {"below the bottom", {{100, -8, "LOW"}}, "frame: text \"LOW\" (", " leaves the window"},
        // An outline a pixel or two round the text, and a shadow two below
        // right of it: four apart from the outline's far side.
        {"outlined with a shadow",
         {{102, 98, "TITLE"}, {98, 100, "TITLE"}, {100, 102, "TITLE"}, {101, 99, "TITLE"}, {100, 100, "TITLE"}},
         "",
         "",
         1},
        {"outlined, next to another",
         {{99, 99, "LEFT"}, {101, 101, "LEFT"}, {100, 100, "LEFT"}, {300, 100, "LEFT"}},
         "",
         "",
         2},
    };
    GVGUIFont* font = fonts.GetFont("FONT_TEST");
    ASSERT_NE(font, nullptr);
    font->SetHeight(16);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        render.ClearCalls();
        for (const Drawn& drawn : c.texts)
            font->Draw(drawn.x, drawn.y, "%s", drawn.text.c_str());
        const KVRLayoutProbe probe(render, fonts, gui, 800, 600);
        EXPECT_EQ(probe.Measured(), c.measured ? c.measured : c.texts.size());
        const std::vector<std::string> faults = probe.Faults("frame");
        if (c.faultOf.empty())
        {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].rfind(c.faultOf, 0), 0u) << faults[0];
        EXPECT_NE(faults[0].find(c.says), std::string::npos) << faults[0];
    }
}
} // namespace
