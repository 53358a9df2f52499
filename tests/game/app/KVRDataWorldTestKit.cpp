#include "tests/game/app/KVRDataWorldTestKit.h"

#include "engine/core/GVCRandom.h"
#include "engine/image/GVImage.h"
#include "tests/game/app/KVRWorldTestKit.h"

bool KVRDataWorldTest::UseGeneratedData(const std::filesystem::path& folder)
{
    if (!LinkGeneratedData(folder))
        return false;
    GVServiceTable& table = GVServices();
    table.FontManager = &fonts;
    table.GUIManager = &gui;
    table.FilesManager = &files;
    table.ImageCodecManager = &codecManager;
    table.ParticleManager = &particles;
    table.SoundManager = &sound;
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
    if (!UseGeneratedData(scene.Log().Directory().Path()))
        GTEST_SKIP() << "no generated data in " << GeneratedDataSource();
    GVServices().Input = &input;
    CreateWorld();
}

GoldenCheck KVRGoldenWorldTest::ExpectGoldenPicture(const GVImage& frame, const std::string& stem, int tolerance,
                                             int maxDiffering)
{
    const GoldenCheck check = CheckGolden(frame, GoldenPath(stem), tolerance, maxDiffering, stem);
    EXPECT_TRUE(check.failure.empty()) << stem << ": " << check.failure;
    return check;
}

std::string KVRGoldenWorldTest::GoldenPath(const std::string& stem)
{
    return std::string(KELVARA_GOLDEN_DIR) + "/app/" + stem + ".png";
}
