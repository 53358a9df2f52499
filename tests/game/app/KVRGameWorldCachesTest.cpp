/*
 * Drives the world's two texture caches, texturesKept and texturesDialog, with made-up pictures
 * and a render system that counts the textures it makes and frees. A table of cases plays load,
 * release and refusal steps on one shared world, compares the cached keys, their first pixels and
 * the texture counts, and empties the world before the next case. Further tests follow the texture
 * parameters, the skipping of a key already cached, the retry after a failed picture and the final
 * release. The first argument of the texture calls picks the cache: 1 for the kept one, 0 for the
 * dialog one.
 */
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/image/GVImage.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVTextureParams.h"
#include "tests/fakes/FakeImageSet.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/RecordingRenderSystem.h"
#include "tests/fakes/RecordingRenderTexture.h"
#include "tests/fakes/ServiceOverride.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
constexpr GVColor kRed{200, 10, 10};
constexpr GVColor kBlue{10, 10, 200};
constexpr GVColor kSkin{200, 100, 50};
// A mask's opacity.
constexpr uint8_t kMaskAlpha = 77;
// The first four values are read back as MinFilter, MagFilter, WrapS and WrapT in
// TexturesGetTheGamesParameters, so their order matters.
const GVTextureParams kGameParams{43, 41, 44, 44, 1};

class KVRGameWorldCachesTest : public ::testing::Test
{
protected:
    KVRGameWorldCachesTest()
    {
        services.Set(&render, &gui, &fonts);
        images.Add("red.png", GV_IMAGE_FORMAT_RGB, 4, 4, kRed);
        images.Add("blue.png", GV_IMAGE_FORMAT_RGB, 4, 4, kBlue);
        // 3 is no power of two, which is what the refusal case needs.
        images.Add("odd.png", GV_IMAGE_FORMAT_RGB, 3, 3, kRed);
        images.Add("gui\\skin.jpg", GV_IMAGE_FORMAT_RGB, 8, 8, kSkin);
        // LoadAlpha gets the stem gui\skin and reads two files from it: the colours from .jpg and
        // the opacity from _alpha.png. Each stem below breaks that pair in one way: nomask has no
        // mask, small has a 4 x 4 mask for an 8 x 8 picture, maskonly has no colours.
        images.Add("gui\\skin_alpha.png", GV_IMAGE_FORMAT_GREY, 8, 8, GVColor(0, 0, 0, kMaskAlpha));
        images.Add("gui\\nomask.jpg", GV_IMAGE_FORMAT_RGB, 8, 8, kSkin);
        images.Add("gui\\small.jpg", GV_IMAGE_FORMAT_RGB, 8, 8, kSkin);
        images.Add("gui\\small_alpha.png", GV_IMAGE_FORMAT_GREY, 4, 4, GVColor(0, 0, 0, kMaskAlpha));
        images.Add("gui\\maskonly_alpha.png", GV_IMAGE_FORMAT_GREY, 8, 8, GVColor(0, 0, 0, kMaskAlpha));
    }
    ~KVRGameWorldCachesTest() override
    {
        // Released by hand while the render system that made the textures is still alive; the
        // members' own destructors run only after this body, last declared first.
        world.Release();
        gui.Release();
        fonts.Release();
    }

    LogCapture log;
    ServiceOverride services;
    RecordingRenderSystem render;
    GVGUIManager gui;
    GVFontManager fonts;
    FakeImageSet images;
    KVRGameWorld world;
};

// Load, LoadAlpha and Release are calls on the world. Refuse and Accept switch texture creation in
// the render system off and on, and use no other field of the step.
enum class Op
{
    Load,
    LoadAlpha,
    Release,
    Refuse,
    Accept,
};

struct Step
{
    Op op;
    int kept = 0;
    // A full file name for Load, a stem without suffix for LoadAlpha, empty for the other steps.
    std::string file;
    std::string key;
};

// What a cached texture shows at its first pixel.
using Contents = std::map<std::string, GVColor>;

struct Case
{
    const char* name;
    std::vector<Step> steps;
    // kept and dialog give the whole content expected after the last step, so an empty map means
    // that the cache must be empty.
    Contents kept;
    Contents dialog;
    // Textures the render system made, kept or not.
    int created;
};

// The colour picture's R, G and B with the mask's A: (200, 100, 50, 77).
const GVColor kSkinWithMask{kSkin.R, kSkin.G, kSkin.B, kMaskAlpha};

// The created count can exceed the textures left at the end: release then reload makes 2 and keeps
// 1. A present key, a missing file, an unfit size or a refusal adds nothing, so the refusal case
// ends at 1 after three loads.
const Case kCases[] = {
    {"a picture becomes a texture under its key",
     {{Op::Load, 1, "red.png", "KVR_A"}},
     {{"KVR_A", kRed}},
     {},
     1},
    {"the first load of a key wins and frees nothing",
     {{Op::Load, 1, "red.png", "KVR_A"}, {Op::Load, 1, "blue.png", "KVR_A"}},
     {{"KVR_A", kRed}},
     {},
     1},
    {"keys differ by case",
     {{Op::Load, 0, "red.png", "KVR_A"}, {Op::Load, 0, "blue.png", "kvr_a"}},
     {},
     {{"KVR_A", kRed}, {"kvr_a", kBlue}},
     2},
    {"the two caches hold the same key apart",
     {{Op::Load, 1, "red.png", "KVR_A"}, {Op::Load, 0, "blue.png", "KVR_A"}},
     {{"KVR_A", kRed}},
     {{"KVR_A", kBlue}},
     2},
    {"a release in one cache leaves the other's key",
     {{Op::Load, 1, "red.png", "KVR_A"}, {Op::Load, 0, "blue.png", "KVR_A"}, {Op::Release, 0, "", "KVR_A"}},
     {{"KVR_A", kRed}},
     {},
     2},
    {"a skin takes its mask's opacity",
     {{Op::LoadAlpha, 0, "gui\\skin", "KVRDLG_A_TEX"}},
     {},
     {{"KVRDLG_A_TEX", kSkinWithMask}},
     1},
    {"release then reload loads the pictures again",
     {{Op::LoadAlpha, 0, "gui\\skin", "KVRDLG_A_TEX"},
      {Op::Release, 0, "", "KVRDLG_A_TEX"},
      {Op::LoadAlpha, 0, "gui\\skin", "KVRDLG_A_TEX"}},
     {},
     {{"KVRDLG_A_TEX", kSkinWithMask}},
     2},
    {"a missing picture stores nothing", {{Op::Load, 1, "missing.png", "KVR_A"}}, {}, {}, 0},
    {"a missing colour picture stores nothing", {{Op::LoadAlpha, 1, "gui\\maskonly", "KVR_A"}}, {}, {}, 0},
    {"a missing mask stores nothing, not the opaque colour picture",
     {{Op::LoadAlpha, 1, "gui\\nomask", "KVR_A"}},
     {},
     {},
     0},
    {"a mask smaller than the picture stores nothing", {{Op::LoadAlpha, 0, "gui\\small", "KVR_A"}}, {}, {}, 0},
    {"a side that is no power of two is refused", {{Op::Load, 1, "odd.png", "KVR_A"}}, {}, {}, 0},
    {"a refused texture stores nothing and a later load of the key works",
     {{Op::Refuse, 0, "", ""},
      {Op::Load, 1, "red.png", "KVR_A"},
      {Op::LoadAlpha, 0, "gui\\skin", "KVR_B"},
      {Op::Accept, 0, "", ""},
      {Op::Load, 1, "blue.png", "KVR_A"}},
     {{"KVR_A", kBlue}},
     {},
     1},
    {"releasing an absent key changes nothing",
     {{Op::Load, 1, "red.png", "KVR_A"}, {Op::Release, 1, "", "KVR_B"}, {Op::Release, 0, "", "KVR_A"}},
     {{"KVR_A", kRed}},
     {},
     1},
};

// A null pointer, another texture class or a texture that was not created shows as (0, 0, 0, 0).
// No expected colour equals that, so a bad entry fails the comparison under its key instead of
// dropping out of it.
Contents Shown(const std::map<std::string, GVIRenderTexture*>& cache)
{
    Contents shown;
    for (const auto& [key, texture] : cache)
    {
        const auto* recorded = dynamic_cast<const RecordingRenderTexture*>(texture);
        shown[key] = recorded && recorded->IsCreated() ? recorded->PixelAt(0, 0) : GVColor(0, 0, 0, 0);
    }
    return shown;
}

// Gives a failed comparison readable text. The map iterates in key order, so equal contents give
// equal strings; a masked skin reads KVRDLG_A_TEX=(200,100,50,77).
std::string Describe(const Contents& contents)
{
    std::string text;
    for (const auto& [key, c] : contents)
        text += key + "=(" + std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B) + "," +
                std::to_string(c.A) + ") ";
    return text;
}
}

TEST_F(KVRGameWorldCachesTest, LoadsAndReleasesByKey)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // The counter runs on across the cases, so each one is measured from its own start.
        const int createdBefore = render.CreatedTextureCount();
        for (const Step& step : c.steps)
        {
            switch (step.op)
            {
            case Op::Load: world.Texture_Load(step.kept, step.file, step.key, kGameParams); break;
            case Op::LoadAlpha: world.Texture_LoadAlpha(step.kept, step.file, step.key, kGameParams); break;
            case Op::Release: world.Texture_Release(step.kept, step.key); break;
            case Op::Refuse: render.FailTextures = true; break;
            case Op::Accept: render.FailTextures = false; break;
            }
        }
        // Exactly the expected keys: a lookup that inserted one would show here.
        EXPECT_EQ(Describe(Shown(world.texturesKept)), Describe(c.kept));
        EXPECT_EQ(Describe(Shown(world.texturesDialog)), Describe(c.dialog));
        EXPECT_EQ(render.CreatedTextureCount() - createdBefore, c.created);
        // Only the cached textures are alive: whatever was dropped was freed.
        EXPECT_EQ(render.LiveTextureCount(), static_cast<int>(c.kept.size() + c.dialog.size()));

        // The next case uses the same world. A KVR_A left over would win against that case's own
        // load and upset the live count. The checks above are EXPECT, not ASSERT, so a failing
        // case still gets here.
        render.FailTextures = false;
        world.Release();
    }
}

TEST_F(KVRGameWorldCachesTest, TexturesGetTheGamesParameters)
{
    world.Texture_LoadAlpha(1, "gui\\skin", "KVR_A", kGameParams);
    // find leaves the map as it is; operator[] would insert a null entry for an absent key.
    const auto entry = world.texturesKept.find("KVR_A");
    ASSERT_NE(entry, world.texturesKept.end());
    const auto* texture = dynamic_cast<const RecordingRenderTexture*>(entry->second);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Params().MinFilter, 43);
    EXPECT_EQ(texture->Params().MagFilter, 41);
    EXPECT_EQ(texture->Params().WrapS, 44);
    EXPECT_EQ(texture->Params().WrapT, 44);
    // Levels of 8, 4, 2 and 1 pixels a side make four.
    EXPECT_EQ(texture->LevelCount(), 4) << "8 x 8 with its mipmaps";
}

TEST_F(KVRGameWorldCachesTest, APresentKeyIsNotLoadedAgain)
{
    world.Texture_Load(0, "red.png", "KVR_A", kGameParams);
    world.Texture_Load(0, "blue.png", "KVR_A", kGameParams);
    world.Texture_LoadAlpha(0, "gui\\skin", "KVR_A", kGameParams);
    // Zero reads show that the key is looked up before the file is opened. A check made only
    // before storing would keep red.png too, but would read a picture for nothing at each call.
    EXPECT_EQ(images.Loads("blue.png"), 0);
    EXPECT_EQ(images.Loads("gui\\skin.jpg"), 0);
}

// The controls and the board ask for their skins at every draw: a picture that
// did not load is asked for again (it may be there now), and its name is kept
// so that the log names it once.
TEST_F(KVRGameWorldCachesTest, APictureThatDidNotLoadIsRememberedUntilItLoads)
{
    // No ASSERT stands between this and the reset at the end, so the global does not go on
    // pointing at the fixture's world once that is destroyed.
    g_World = &world;
    for (int frame = 0; frame < 3; ++frame)
    {
        world.Texture_Load(1, "missing.png", "KVR_A", kGameParams);
        // gui\nomask.jpg is there, so the name remembered is that of the mask file that failed,
        // not the stem.
        world.Texture_LoadAlpha(0, "gui\\nomask", "KVRDLG_B_TEX", kGameParams);
    }
    EXPECT_EQ(images.Loads("missing.png"), 3);
    EXPECT_EQ(images.Loads("gui\\nomask_alpha.png"), 3);
    EXPECT_TRUE(world.texturesKept.empty());
    EXPECT_TRUE(world.texturesDialog.empty());
    EXPECT_EQ(world.picturesMissing, (std::set<std::string>{"gui\\nomask_alpha.png", "missing.png"}));
    const std::string page = log.Page();
    size_t named = 0;
    for (size_t at = page.find("Can't load picture missing.png"); at != std::string::npos;
         at = page.find("Can't load picture missing.png", at + 1))
        ++named;
    EXPECT_EQ(named, 1u) << "asked for three times, named once";

    // Once the file exists, the next ordinary call loads it and forgets this one name; the mask
    // that still fails stays remembered.
    images.Add("missing.png", GV_IMAGE_FORMAT_RGB, 4, 4, kRed);
    world.Texture_Load(1, "missing.png", "KVR_A", kGameParams);
    EXPECT_EQ(world.texturesKept.count("KVR_A"), 1u);
    EXPECT_EQ(world.picturesMissing, (std::set<std::string>{"gui\\nomask_alpha.png"}));
    g_World = nullptr;
}

TEST_F(KVRGameWorldCachesTest, ReleasingTheWorldTwiceReleasesEveryCachedTextureOnce)
{
    world.Texture_Load(1, "red.png", "KVR_ITEM_01", kGameParams);
    world.Texture_LoadAlpha(1, "gui\\skin", "KVRBTN_LOGICSMALL_TEX", kGameParams);
    world.Texture_Load(0, "blue.png", "KVR_ICECUBE1_TEX", kGameParams);
    world.Texture_LoadAlpha(0, "gui\\skin", "KVRDLG_OPTIONS_TEX", kGameParams);
    // Released by hand before the world goes, so its release count must stay at one through both
    // calls of Release below.
    world.Texture_Release(0, "KVRDLG_OPTIONS_TEX");
    // The board removes this one itself when the world deletes it.
    world.Texture_LoadAlpha(0, "gui\\skin", "KVR_FIELDQUAD_STATES_TEX", kGameParams);
    ASSERT_EQ(render.CreatedTextureCount(), 5);

    // The second call must find both maps empty; pointers left in them would be released again.
    world.Release();
    world.Release();
    EXPECT_TRUE(world.texturesKept.empty());
    EXPECT_TRUE(world.texturesDialog.empty());
    EXPECT_EQ(render.LiveTextureCount(), 0);
    // One entry for each deleted texture, holding how often it was released: five textures, five
    // ones.
    EXPECT_EQ(render.DeletedTextureReleases(), std::vector<int>(5, 1));
}
