/*
 * Builds a real game world on fake services and lets tests drive it frame by frame. The
 * constructor connects services, codecs and sound before it creates the world, then puts the world
 * in g_World; the destructor undoes this, world first. Pictures and files go into the log's
 * temporary folder, so a test writes them before the world reads them.
 */
#include "tests/game/app/KVRWorldTestKit.h"

#include "engine/image/GVImage.h"
#include "tests/fakes/GameDataLinks.h"
#include "tests/support/image/TestImageFiles.h"
#include "tests/tools/particle_editor/PsEditorTestEnvironment.h"

KVRWorldTest::KVRWorldTest()
{
    services.Set(&settings, &render, &input, &fonts, &gui, &files, &codecManager, &particles);
    codecs.RegisterWith(codecManager);
    auto backend = std::make_unique<FakeSoundBackend>();
    backend->InitResult = 1;
    // The raw pointer is taken before the move, since the sound manager owns the backend
    // afterwards.
    sound = backend.get();
    soundManager = std::make_unique<GVSoundManager>(std::move(backend));
    services.Set(soundManager.get());
    SetWindow(1024, 768);
    world = std::make_unique<KVRGameWorld>();
    m_SavedWorld = g_World;
    g_World = world.get();
}

KVRWorldTest::~KVRWorldTest()
{
    world.reset();
    g_World = m_SavedWorld;
    particles.Clear();
    gui.Release();
    fonts.Release();
}

void KVRWorldTest::SetWindow(int width, int height)
{
    settings.Width = width;
    settings.Height = height;
    // The constructor calls this before the world exists, so that call sets only the settings.
    if (!world)
        return;
    // Only the width decides: 800 x 600 gives 0.78125 on both axes, while 1024 x 600 keeps 1.0 on
    // both.
    const bool narrow = width < 1024;
    world->uiScaleX = narrow ? static_cast<float>(width) / 1024.0f : 1.0f;
    world->uiScaleY = narrow ? static_cast<float>(height) / 768.0f : 1.0f;
    world->uiScaleFont = world->uiScaleX;
}

void KVRWorldTest::WriteFile(const std::string& relativePath, const std::string& bytes)
{
    log.Directory().WriteFile(relativePath, bytes);
}

void KVRWorldTest::WriteJpeg(const std::string& name, int width, int height, GVColor color)
{
    GVImage image;
    image.Allocate(GV_IMAGE_FORMAT_RGB, width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, color);
    const std::filesystem::path path = log.Directory().Path() / "Data" / name;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(WriteTestJpeg(image, path.string(), 95)) << name;
}

void KVRWorldTest::WriteTga(const std::string& name, int width, int height, GVColor color)
{
    WriteFile("Data/" + name, MakeTga(width, height, color.R, color.G, color.B, color.A));
}

void KVRWorldTest::Frame(uint32_t ms)
{
    clock.AdvanceMs(ms);
    world->Update();
    world->Render();
}

std::vector<RecordingRenderSystem::Call> KVRWorldTest::TexturedRects() const
{
    return render.CallsOf(GV_RS_DRAW_TEXTURED_RECT);
}

bool KVRWorldTest::UseGeneratedData()
{
    // Leaving before the codec is registered keeps the files manager unchanged on failure.
    if (!LinkGeneratedData(log.Directory().Path()))
        return false;
    files.RegisterArchiveCodec(&zip);
    return true;
}

std::string GeneratedDataSource()
{
    return KELVARA_DATA_DIR;
}

bool LinkGeneratedData(const std::filesystem::path& folder)
{
    return LinkGameData(GeneratedDataSource(), folder);
}
