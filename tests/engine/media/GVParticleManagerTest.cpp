/*
 * Checks how the particle manager loads textures, draws particles, loads and saves effect files
 * and refuses names outside its folder. The fixture installs the manager among the shared services
 * beside a codec and a render system that record what they are asked. Its files lie in the
 * directory owned by the log capture, so paths given to the manager resolve there. A test writes
 * files, calls the manager, then compares its containers, the recorded calls or the bytes on disk.
 * Systems go into the manager's list as raw pointers, which it answers for from then on.
 */
#include "engine/media/GVParticleManager.h"

#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodec.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/media/GVParticleEffectFile.h"
#include "engine/media/GVParticleSystem.h"
#include "engine/serialize/GVHostPath.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/FixedRandom.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/RecordingRenderSystem.h"
#include "tests/fakes/RecordingRenderTexture.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/fakes/WriterChild.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// Serves both as input for loading and as the expected result of saving, so the two directions are
// held to the same bytes.
std::string Golden()
{
    // Binary mode keeps line endings as they are on disk; the comparisons are byte for byte. If
    // the file cannot be opened the result is an empty string.
    std::ifstream in(std::string(KELVARA_GOLDEN_DIR) + "/particles/default_effect", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Loads a file holding "4" as a 4 x 4 picture and one holding "2" as a 2 x 2
// picture (which makes no texture); anything else fails. Remembers the names.
class SizeFileCodec final : public GVImageCodec
{
public:
    SizeFileCodec() : GVImageCodec("TGA", "TEST") {}
    bool CheckFile(const std::string&) override { return false; }
    GVImage* LoadImage(const std::string& fileName) override
    {
        // Noted before the file is opened, so files that then fail to load are listed too, as
        // broken.tga is in the first test.
        Asked.push_back(fileName);
        std::ifstream in(SERIALIZE::ToHostPath(fileName));
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The whole content must match: "not a picture" gives side 0 and so a failed load.
        const int side = text == "4" ? 4 : text == "2" ? 2 : 0;
        if (side == 0)
            return nullptr;
        // The unique_ptr owns the image while its pixels are allocated; release then hands it to
        // the caller, who must delete it.
        auto image = std::make_unique<GVImage>();
        image->Allocate(GV_IMAGE_FORMAT_RGBA, side, side);
        return image.release();
    }
    bool SaveImage(const GVImage*, const std::string&) override { return false; }

    std::vector<std::string> Asked;
};

class ParticleManagerTest : public ::testing::Test
{
protected:
    // The manager already exists here, because member initialisers run before this body; services
    // can therefore be given its address.
    ParticleManagerTest()
    {
        codecs.RegisterCodec(&codec);
        services.Set(&codecs, &renderSystem, manager.get());
    }
    // The manager goes first, while the render system and codecs it works with still exist. Doing
    // it here keeps that order even if the members are rearranged.
    ~ParticleManagerTest() override { manager.reset(); }

    void Write(const std::string& path, const std::string& bytes) { log.Directory().WriteFile(path, bytes); }
    std::string Read(const std::string& path) { return log.Directory().ReadFile(path); }
    // Lists folders as well as files, relative to the test directory. Directory iteration has no
    // fixed order, so the sort is what makes two listings comparable.
    std::vector<std::string> Files()
    {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(log.Directory().Path()))
            files.push_back(std::filesystem::relative(entry.path(), log.Directory().Path()).string());
        std::sort(files.begin(), files.end());
        return files;
    }
    // One file for each case: two good ones whose endings differ in case, a wrong ending, a
    // failing load, a picture too small for a texture, and a folder that itself ends in .tga with
    // a good file inside.
    void WriteTextures()
    {
        Write("Data/ps/a.tga", "4");
        Write("Data/ps/B.TGA", "4");
        Write("Data/ps/c.png", "4");
        Write("Data/ps/broken.tga", "not a picture");
        Write("Data/ps/tiny.tga", "2");
        Write("Data/ps/folder.tga/inside.tga", "4");
    }

    FakeClock clock{5000};
    LogCapture log;
    ServiceOverride services;
    RecordingRenderSystem renderSystem;
    SizeFileCodec codec;
    GVImageCodecManager codecs;
    std::unique_ptr<GVParticleManager> manager = std::make_unique<GVParticleManager>();
};
}

TEST_F(ParticleManagerTest, LoadsEveryTgaFileOfTheFolderAsAClampedTexture)
{
    WriteTextures();
    manager->LoadTextures("Data\\ps");
    // Upper case sorts before lower case, hence B.TGA first. The .png, the folder named .tga and
    // the file inside it never reach the codec, while broken.tga and tiny.tga do and fail later.
    EXPECT_EQ((std::vector<std::string>{"Data\\ps\\B.TGA", "Data\\ps\\a.tga", "Data\\ps\\broken.tga",
                                        "Data\\ps\\tiny.tga"}),
              codec.Asked);
    std::vector<std::string> names;
    for (const auto& [name, texture] : manager->Textures())
        names.push_back(name);
    // The keys are bare file names without the folder, and a file that gave no texture has no
    // entry at all.
    EXPECT_EQ((std::vector<std::string>{"B.TGA", "a.tga"}), names);
    EXPECT_EQ(2, renderSystem.LiveTextureCount());
    const auto* texture = static_cast<const RecordingRenderTexture*>(manager->FindTexture("a.tga"));
    ASSERT_NE(nullptr, texture);
    const GVTextureParams& params = texture->Params();
    EXPECT_EQ((std::vector<int>{43, 41, 45, 45, 1}),
              (std::vector<int>{params.MinFilter, params.MagFilter, params.WrapS, params.WrapT, params.Mipmaps}));
    // Texture names are matched with their exact case, unlike the effect names given to
    // LoadSystem.
    EXPECT_EQ(nullptr, manager->FindTexture("A.TGA"));
    EXPECT_EQ(2u, manager->Textures().size()); // looking up adds nothing

    // Loading again replaces the textures; the folder may end with a backslash.
    codec.Asked.clear();
    manager->LoadTextures("Data\\ps\\");
    EXPECT_EQ("Data\\ps\\B.TGA", codec.Asked.front());
    // Two and not four: the textures of the first load are released when the second replaces them.
    EXPECT_EQ(2, renderSystem.LiveTextureCount());
    manager->ClearTextures();
    EXPECT_EQ(0, renderSystem.LiveTextureCount());
    EXPECT_TRUE(manager->Textures().empty());
}

TEST_F(ParticleManagerTest, TexturesThatCannotBeMadeAreSkipped)
{
    WriteTextures();
    // The pictures still load; only the step from picture to texture fails, and it must leave no
    // null entry in the map.
    renderSystem.FailTextures = true;
    manager->LoadTextures("Data\\ps");
    EXPECT_TRUE(manager->Textures().empty());
    manager->LoadTextures("Data\\missing");
    EXPECT_TRUE(manager->Textures().empty());
}

TEST_F(ParticleManagerTest, ParticlesAreDrawnWithTheirTextureColourAndCorners)
{
    // A draw of 0.5 lands in the middle of every range, which makes the particles predictable.
    FixedRandom random({0.5f});
    Write("Data/ps/a.tga", "4");
    manager->LoadTextures("Data\\ps");
    auto* drawn = new GVParticleSystem;
    auto* hidden = new GVParticleSystem;
    auto* unrendered = new GVParticleSystem;
    for (GVParticleSystem* system : {drawn, hidden, unrendered})
    {
        GVParticleEmitter* e = system->AddEmitter();
        e->SetEmission(8);
        e->SetTexture("a.tga");
        manager->Systems().push_back(system);
    }
    // No texture of this name was loaded, so the emitter is updated but draws nothing.
    hidden->Emitters()[0]->SetTexture("NO_TEXTURE_!");
    unrendered->Emitters()[0]->SetRenderable(0);
    // 8 a second over 0.25 s gives 2, and an emitter then makes one more than that: 3 particles.
    clock.AdvanceMs(250);
    manager->UpdateAll();
    ASSERT_EQ(3u, drawn->Emitters()[0]->GetParticles().size());
    EXPECT_EQ(3u, hidden->Emitters()[0]->GetParticles().size()); // invisible, but alive

    // Drops what loading and updating recorded, so that index 0 is the first call of the drawing
    // itself.
    renderSystem.ClearCalls();
    manager->RenderAll();
    std::vector<RecordingRenderSystem::Call> calls = renderSystem.Calls();
    // One texture call, three calls for each of three particles and one closing colour make 11.
    // The hidden and the unrendered system add none, not even a texture call.
    ASSERT_EQ(1u + 3u * 3u + 1u, calls.size());
    EXPECT_EQ(GV_RS_SET_TEXTURE, calls[0].Slot);
    EXPECT_EQ(manager->FindTexture("a.tga"), calls[0].Texture);
    size_t at = 1;
    for (const GVParticle& p : drawn->Emitters()[0]->GetParticles())
    {
        EXPECT_EQ(GV_RS_SET_COLOR, calls[at].Slot);
        EXPECT_EQ(p.Color, calls[at].Colors.at(0));
        EXPECT_EQ(GV_RS_DRAW_TEXTURED_QUAD, calls[at + 1].Slot);
        // The quad names no texture of its own; it uses the one set by the first call, which is
        // therefore needed only once per emitter.
        EXPECT_EQ(nullptr, calls[at + 1].Texture);
        EXPECT_EQ((std::vector<int>{p.Corners[0].x, p.Corners[0].y, p.Corners[1].x, p.Corners[1].y, p.Corners[2].x,
                                    p.Corners[2].y, p.Corners[3].x, p.Corners[3].y}),
                  calls[at + 1].Ints);
        EXPECT_EQ(std::vector<float>{0.0f}, calls[at + 1].Floats);
        EXPECT_EQ(GV_RS_DRAW_POINT, calls[at + 2].Slot);
        // The point is drawn at the position cut to whole pixels.
        EXPECT_EQ((std::vector<int>{static_cast<int>(p.Position.x), static_cast<int>(p.Position.y)}),
                  calls[at + 2].Ints);
        at += 3;
    }
    EXPECT_EQ(GV_RS_SET_COLOR, calls.back().Slot);
    // Opaque white at the end keeps the last particle's colour from tinting whatever is drawn
    // next.
    EXPECT_EQ(GVColor(255, 255, 255, 255), calls.back().Colors.at(0));
}

TEST_F(ParticleManagerTest, LoadsAnEffectFileByNameAsTheLastSystem)
{
    Write("Data/ps/PS_SNOW", Golden());
    Write("Data/ps/ps_lifeless", "");
    // A system already in the list shows that loading appends and does not replace.
    manager->Systems().push_back(new GVParticleSystem);
    EXPECT_EQ(1, manager->LoadSystem("ps_snow", 1)); // the case need not match
    ASSERT_EQ(2u, manager->Systems().size());
    GVParticleSystem* loaded = manager->Systems().back();
    // The second argument of LoadSystem ends up as the auto-remove flag of the new system.
    EXPECT_EQ(1, loaded->GetAutoRemove());
    // Reading and writing again gives the same bytes, so nothing is lost on the way.
    EXPECT_EQ(Golden(), GVParticleEffectFile::Write(*loaded));

    const std::string before = log.Page();
    EXPECT_EQ(0, manager->LoadSystem("PS_MISSING", 1));
    EXPECT_EQ(before, log.Page()); // a missing effect is not logged
    // The file exists but is empty. The load fails and the list keeps its two systems, with no
    // half-read one added.
    EXPECT_EQ(0, manager->LoadSystem("ps_lifeless", 0));
    EXPECT_EQ(2u, manager->Systems().size());

    // The system leaves the list and the caller owns it, so a later ClearInstances no longer
    // touches it. On an empty list the answer is null.
    std::unique_ptr<GVParticleSystem> taken = manager->TakeLastSystem();
    EXPECT_EQ(loaded, taken.get());
    EXPECT_EQ(1u, manager->Systems().size());
    manager->ClearInstances();
    EXPECT_TRUE(manager->Systems().empty());
    EXPECT_EQ(nullptr, manager->TakeLastSystem());
}

TEST_F(ParticleManagerTest, SavesTheSystemAtTheIndex)
{
    // The folder has to be there first: saving does not create it, as the NO_FOLDER case below
    // shows.
    std::filesystem::create_directories(log.Directory().Path() / "Data" / "ps");
    manager->Systems().push_back(new GVParticleSystem);
    manager->Systems().push_back(new GVParticleSystem);
    // Only the second system gets an emitter, so matching the golden bytes proves that index 1 was
    // the one saved.
    manager->Systems().back()->AddEmitter();
    EXPECT_EQ(1, manager->SaveSystem("PS_SAVED", 1));
    EXPECT_EQ(Golden(), Read("Data/ps/PS_SAVED"));

    // An index that does not exist touches no file.
    Write("Data/ps/PS_KEEP", "keep me");
    // With two systems, 2 is the first index past the end. The check must come before the file is
    // opened, or the old content would be lost.
    EXPECT_EQ(0, manager->SaveSystem("PS_KEEP", 2));
    EXPECT_EQ(0, manager->SaveSystem("PS_KEEP", -1));
    EXPECT_EQ("keep me", Read("Data/ps/PS_KEEP"));
    EXPECT_EQ(0, manager->SaveSystem("NO_FOLDER\\PS_X", 0));
}

// A full disk during the save keeps the previous effect whole.
TEST_F(ParticleManagerTest, AFailedWriteKeepsThePreviousEffect)
{
    Write("Data/ps/PS_KEEP", Golden());
    manager->Systems().push_back(new GVParticleSystem);
    // Forty emitters instead of the golden file's one: even a partly written new effect would
    // differ from the old bytes.
    for (int i = 0; i < 40; ++i)
        manager->Systems().back()->AddEmitter();
    EXPECT_EQ(0, RunOnAFullDisk([this] { return manager->SaveSystem("PS_KEEP", 0); }))
        << "the save reported success";
    EXPECT_EQ(Golden(), Read("Data/ps/PS_KEEP"));
    // The temporary file beside the effect must be removed after a failure too.
    EXPECT_FALSE(std::filesystem::exists(log.Directory().Path() / "Data/ps/PS_KEEP.tmp"));
}

// A child saves the effect again and again, every emitter named after the
// generation; killed at a random moment after the first finished save, the
// file loads as one whole generation from the first on.
TEST_F(ParticleManagerTest, AKillDuringASaveLeavesTheOldOrTheNewEffect)
{
    // Many emitters make a long file, which gives a kill more chance to fall in the middle of a
    // write.
    constexpr size_t kEmitters = 150;
    manager->Systems().push_back(new GVParticleSystem);
    GVParticleSystem& effect = *manager->Systems().back();
    for (size_t i = 0; i < kEmitters; ++i)
        effect.AddEmitter()->SetName("OLD");
    ASSERT_EQ(1, manager->SaveSystem("PS_SNOW", 0));
    // The fixed seed repeats the same series of delays on each run with the same standard library.
    std::mt19937 random(31);
    std::uniform_int_distribution<unsigned> delay(0, 4000);
    for (int round = 0; round < 12; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        const int first = KillWriterDuringItsSaves(
            [&](int generation) {
                // The generation goes into every emitter name and into the lifetime, so a file
                // mixed from two saves gives itself away.
                for (auto& emitter : effect.Emitters())
                    emitter->SetName("G" + std::to_string(generation));
                effect.SetLifetime(static_cast<float>(generation));
                return manager->SaveSystem("PS_SNOW", 0) == 1;
            },
            delay(random));
        ASSERT_GT(first, 0);

        // A fresh manager for each round, so what it holds can only come from the file.
        GVParticleManager reader;
        ASSERT_EQ(1, reader.LoadSystem("PS_SNOW", 0));
        const GVParticleSystem& loaded = *reader.Systems().back();
        ASSERT_EQ(kEmitters, loaded.Emitters().size());
        const int generation = static_cast<int>(loaded.GetLifetime());
        // The file may be newer than the first finished save, because the child went on saving,
        // but never older.
        EXPECT_GE(generation, first);
        for (const auto& emitter : loaded.Emitters())
            ASSERT_EQ("G" + std::to_string(generation), emitter->GetName());
    }
    // The loader's complaints about a foreign or cut-off file must not have appeared in any round.
    EXPECT_FALSE(log.Contains("is not a particle effect file"));
    EXPECT_FALSE(log.Contains("stops at line"));
}

TEST_F(ParticleManagerTest, NamesThatLeaveTheEffectsFolderAreRefused)
{
    // Real effects lie where the refused names point, so a load cannot fail merely because nothing
    // is there.
    Write("outside", Golden());
    Write("Data/outside", Golden());
    Write("Data/ps/inside", Golden());
    manager->Systems().push_back(new GVParticleSystem);
    const std::vector<std::string> before = Files();
    // Covers the empty name, climbing with either slash, climbing after entering a subfolder,
    // rooted paths, drive letters with and without a slash, and a bare "..".
    const std::string refused[] = {
        "", "..\\outside", "..\\..\\outside", "sub\\..\\..\\outside", "../outside", "\\tmp\\outside",
        "/tmp/outside", "C:outside", "C:\\outside", "..",
    };
    for (const std::string& name : refused)
    {
        EXPECT_EQ(0, manager->LoadSystem(name, 0)) << name;
        EXPECT_EQ(0, manager->SaveSystem(name, 0)) << name;
    }
    EXPECT_EQ(1u, manager->Systems().size());
    // A save that got through would show as an additional name in the listing.
    EXPECT_EQ(before, Files());
    EXPECT_TRUE(log.Contains("Particle effect name ..\\outside is refused."));

    // Names with dots that are not a ".." part stay allowed.
    EXPECT_EQ(1, manager->LoadSystem("inside", 0));
    EXPECT_EQ(1, manager->SaveSystem("in..side", 0));
    EXPECT_EQ(1, manager->SaveSystem("..inside", 0));
}

TEST(GVParticleManager, TheAccessorAnswersTheInstalledManagerOrAnIdleOne)
{
    ServiceOverride scope;
    // With no manager installed the accessor still answers an object, the same one on each call,
    // so callers get no null.
    scope.Clear<GVParticleManager>();
    GVParticleManager* idle = GetParticleManager();
    ASSERT_NE(nullptr, idle);
    EXPECT_EQ(1.0f, idle->GetScaleX());
    EXPECT_EQ(idle, GetParticleManager());
    GVParticleManager installed;
    scope.Set(&installed);
    EXPECT_EQ(&installed, GetParticleManager());
}
