/*
 * Builds the game world that the golden-picture and end-to-end tests draw, and compares its frames
 * with stored PNG files. In both kinds of fixture the engine's managers go behind the service
 * accessors before the world is used, and g_World points at it until TearDown. One kind makes a
 * new world on the heap for each test, over a folder of linked data; the other holds the world as
 * a member and loads just a font and the crystal skins. A golden check passes when its failure
 * text is empty.
 */
#include "tests/game/app/KVRDataWorldTestKit.h"

#include "engine/core/GVCRandom.h"
#include "engine/image/GVImage.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"
#include "game/board/KVRField.h"
#include "tests/game/app/KVRWorldTestKit.h"
#include "tests/support/image/TestImageDiff.h"
#include "tests/support/image/TestImageFiles.h"

bool KVRDataWorldTest::UseGeneratedData(const std::filesystem::path& folder)
{
    if (!LinkGeneratedData(folder))
        return false;
    services.Set(&fonts, &gui, &files, &codecManager, &particles, &sound);
    files.RegisterArchiveCodec(&zip);
    codecs.RegisterWith(codecManager);
    return true;
}

void KVRDataWorldTest::CreateWorld()
{
    GVCSrand(1);
    world = std::make_unique<KVRGameWorld>();
    g_World = world.get();
}

void KVRDataWorldTest::TearDown()
{
    // The world is destroyed while g_World and the managers still stand, in case its destructor
    // reaches for them; only then is the pointer cleared and the GUI and fonts released.
    world.reset();
    g_World = nullptr;
    particles.Clear();
    gui.Release();
    fonts.Release();
}

void KVRGoldenWorldTest::SetUp()
{
    if (!scene.Ok())
        GTEST_SKIP() << "no SDL dummy video: " << SDL_GetError();
    // GTEST_SKIP returns from this function alone, so a derived SetUp has to test IsSkipped()
    // before it touches world, which is still null here.
    if (!UseGeneratedData(scene.Log().Directory().Path()))
        GTEST_SKIP() << "no generated data in " << GeneratedDataSource();
    services.Set(&input);
    CreateWorld();
}

GoldenCheck KVRGoldenWorldTest::ExpectGoldenPicture(const GVImage& frame, const std::string& stem, int tolerance,
                                                    int maxDiffering)
{
    const GoldenCheck check = CheckGolden(frame, AppGoldenPath(stem), tolerance, maxDiffering, stem);
    EXPECT_TRUE(check.failure.empty()) << stem << ": " << check.failure;
    return check;
}

std::string AppGoldenPath(const std::string& stem)
{
    return std::string(KELVARA_GOLDEN_DIR) + "/app/" + stem + ".png";
}

void KVRCachedWorldGoldenTest::SetUp()
{
    if (!scene.Ok())
        GTEST_SKIP() << "no SDL dummy video: " << SDL_GetError();
    if (!data.Ok())
        GTEST_SKIP() << "no generated data at " << KELVARA_DATA_DIR;
    services.Set(&fonts, &gui);
    m_SavedWorld = g_World;
    g_World = &world;

    ASSERT_TRUE(data.LoadFont("FONT_BASE_1", "font_base_1.tga"));
    fonts.GetFont("FONT_BASE_1")->SetHeight(16);
    gui.SetFontName("FONT_BASE_1");
    gui.SetCursorVisible(0);
    for (int type = 1; type <= 8; ++type)
        ASSERT_TRUE(data.LoadSkin(1, "items\\game_item_0" + std::to_string(type), "KVR_ITEM_0" + std::to_string(type)));
    world.backgroundNames = {"back1.jpg"};
}

void KVRCachedWorldGoldenTest::TearDown()
{
    // The world is a member and outlives this call, while services is destroyed before it.
    // Releasing here lets it drop what it holds with the test's managers still behind the
    // accessors.
    world.Release();
    g_World = m_SavedWorld;
}

std::unique_ptr<GVImage> KVRCachedWorldGoldenTest::DrawFrame()
{
    scene.Begin();
    GVIRenderSystem& render = scene.RS();
    render.SetColor(GVColor(255, 255, 255, 255));
    render.EnableTexturing();
    world.Background_Render();
    DrawBoard();
    gui.Render();
    render.DisableTexturing();
    scene.End();
    return scene.ReadFrame();
}

void KVRCachedWorldGoldenTest::ExpectGoldenAndFault(const std::string& name, int tolerance, int maxDiffering,
                                                    const std::function<void()>& fault)
{
    const std::unique_ptr<GVImage> frame = DrawFrame();
    const std::string golden = AppGoldenPath(name);
    const GoldenCheck check = CheckGolden(*frame, golden, tolerance, maxDiffering, name);
    ASSERT_TRUE(check.failure.empty()) << check.failure;
    KELVARA_SKIP_IF_GOLDEN_WRITTEN(check);
    const std::unique_ptr<GVImage> expected = ReadTestPng(golden);
    ASSERT_NE(expected, nullptr);
    fault();
    // The faulty frame must break the very limit the good one kept: with maxDiffering at 16, at
    // least 17 pixels have to differ.
    EXPECT_GT(DiffTestImages(*DrawFrame(), *expected, tolerance).differing, maxDiffering);
}
