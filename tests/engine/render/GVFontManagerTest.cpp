/*
 * Covers the store of named fonts: creating, selecting, finding, deleting and releasing them. The
 * fixture installs a recording render system as a service before a test body runs, and its count
 * of live textures shows whether a font was really made or freed. The tests share one square
 * sheet, as a font can be made from it more than once.
 */
#include "engine/render/GVFontManager.h"

#include "engine/image/GVImage.h"
#include "engine/render/GVGUIFont.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/RecordingRenderSystem.h"
#include "tests/fakes/ServiceOverride.h"

#include <gtest/gtest.h>

namespace
{
class GVFontManagerTest : public ::testing::Test
{
protected:
    GVFontManagerTest()
    {
        m_Services.Set(&m_RenderSystem);
        // EXPECT is used because the fatal ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(m_Sheet.Allocate(GV_IMAGE_FORMAT_RGBA, 64, 64));
    }

    LogCapture m_Log;
    ServiceOverride m_Services;
    RecordingRenderSystem m_RenderSystem;
    GVImage m_Sheet;
    GVFontManager m_Fonts;
};
}

TEST_F(GVFontManagerTest, CreatesSelectsAndFindsFontsByExactName)
{
    EXPECT_EQ(nullptr, m_Fonts.GetCurrentFont());
    ASSERT_EQ(1, m_Fonts.CreateFont("FONT_BASE_1", &m_Sheet));
    EXPECT_EQ(1, m_Fonts.HasFont("FONT_BASE_1"));
    // Names are compared with their case, so the lower-case spelling is another font.
    EXPECT_EQ(0, m_Fonts.HasFont("font_base_1"));
    EXPECT_EQ(1, m_Fonts.SelectFont("FONT_BASE_1"));
    ASSERT_NE(nullptr, m_Fonts.GetCurrentFont());
    EXPECT_EQ(m_Fonts.GetFont("FONT_BASE_1"), m_Fonts.GetCurrentFont());
    EXPECT_EQ("FONT_BASE_1", m_Fonts.GetCurrentFont()->GetName());
}

TEST_F(GVFontManagerTest, ADuplicateNameKeepsTheFirstFont)
{
    ASSERT_EQ(1, m_Fonts.CreateFont("F", &m_Sheet));
    GVGUIFont* first = m_Fonts.GetFont("F");
    EXPECT_EQ(0, m_Fonts.CreateFont("F", &m_Sheet));
    EXPECT_EQ(first, m_Fonts.GetFont("F"));
    EXPECT_TRUE(m_Log.Contains("Error: Font F already exists."));
    // One live texture means that the refused duplicate left none of its own behind.
    EXPECT_EQ(1, m_RenderSystem.LiveTextureCount());
}

TEST_F(GVFontManagerTest, SelectingAMissingNameKeepsTheCurrentFont)
{
    ASSERT_EQ(1, m_Fonts.CreateFont("F", &m_Sheet));
    ASSERT_EQ(1, m_Fonts.SelectFont("F"));
    EXPECT_EQ(0, m_Fonts.SelectFont("G"));
    EXPECT_EQ(m_Fonts.GetFont("F"), m_Fonts.GetCurrentFont());
    EXPECT_TRUE(m_Log.Contains("Error: Can't select font G, it is not exists : ''"));
}

TEST_F(GVFontManagerTest, DeletingTheCurrentFontLeavesNoCurrentFont)
{
    ASSERT_EQ(1, m_Fonts.CreateFont("F", &m_Sheet));
    ASSERT_EQ(1, m_Fonts.SelectFont("F"));
    m_Fonts.DeleteFont("F");
    EXPECT_EQ(nullptr, m_Fonts.GetCurrentFont());
    EXPECT_EQ(0, m_Fonts.HasFont("F"));
    EXPECT_EQ(0, m_RenderSystem.LiveTextureCount());
    // Deleting the name again only logs an error, and so does asking for it; neither disturbs the
    // manager.
    m_Fonts.DeleteFont("F");
    EXPECT_TRUE(m_Log.Contains("Error: Can't delete font F, it is not exists."));
    EXPECT_EQ(nullptr, m_Fonts.GetFont("F"));
    EXPECT_TRUE(m_Log.Contains("Error: Can't get font F, it does not exists."));
}

TEST_F(GVFontManagerTest, AFontTheRenderSystemCannotMakeIsNotStored)
{
    GVImage wide;
    // 64 x 32 is not square, so this font fails by its shape. The next one has a good sheet and
    // fails because no texture can be made.
    ASSERT_TRUE(wide.Allocate(GV_IMAGE_FORMAT_RGBA, 64, 32));
    EXPECT_EQ(0, m_Fonts.CreateFont("W", &wide));
    m_RenderSystem.FailTextures = true;
    EXPECT_EQ(0, m_Fonts.CreateFont("T", &m_Sheet));
    EXPECT_EQ(0, m_Fonts.HasFont("W"));
    EXPECT_EQ(0, m_Fonts.HasFont("T"));
}

TEST_F(GVFontManagerTest, ReleaseDeletesEveryFont)
{
    ASSERT_EQ(1, m_Fonts.CreateFont("B", &m_Sheet));
    ASSERT_EQ(1, m_Fonts.CreateFont("A", &m_Sheet));
    ASSERT_EQ(1, m_Fonts.SelectFont("A"));
    m_Fonts.Release();
    EXPECT_EQ(nullptr, m_Fonts.GetCurrentFont());
    EXPECT_EQ(0, m_Fonts.HasFont("A"));
    // Only A is asked for by name above; the count of zero shows that B, which was never selected,
    // is gone too.
    EXPECT_EQ(0, m_RenderSystem.LiveTextureCount());
}
