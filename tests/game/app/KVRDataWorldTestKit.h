#pragma once

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/image/GVStandardImageCodecs.h"
#include "engine/media/GVParticleManager.h"
#include "engine/media/GVSoundManager.h"
#include "engine/render/GVFontManager.h"
#include "engine/serialize/GVFilesManager.h"
#include "engine/serialize/zip/GVZipArchiveCodec.h"
#include "game/app/KVRGameWorld.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/GameDataFiles.h"
#include "tests/fakes/ScriptedInput.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/platform/render_d3d8/D3D8TestScene.h"
#include "tests/support/image/TestGolden.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class GVImage;

// The real game world over this build's generated data, on the engine's own
// managers behind the accessors: fonts, GUI, files reading the zip archive,
// the picture codecs, particles and a silent sound manager, with the fake
// clock. The fixture brings the window, the render system and the input; the
// world is g_World from CreateWorld until TearDown.
class KVRDataWorldTest : public ::testing::Test
{
protected:
    // Links the generated data into the working folder and puts the managers
    // behind the accessors; false, with nothing set, when there is no data.
    bool UseGeneratedData(const std::filesystem::path& folder);
    // A new world as g_World, the C library's generator from its start: the
    // snow and the effects fall the same way in every run.
    void CreateWorld();
    void TearDown() override;

    ServiceOverride services;
    FakeClock clock{5000};
    GVFontManager fonts;
    GVGUIManager gui;
    SERIALIZE::GVZipArchiveCodec zip;
    GVFilesManager files;
    GVStandardImageCodecs codecs;
    GVImageCodecManager codecManager;
    GVParticleManager particles;
    GVSoundManager sound; // silent
    std::unique_ptr<KVRGameWorld> world;
};

// The golden picture tests/golden/app/<stem>.png.
std::string AppGoldenPath(const std::string& stem);

// A window size of the golden pictures, named "1024x768" in their file names.
struct KVRWindowSize
{
    int width, height;
    std::string Tag() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// The same world drawn through the Direct3D 8 render system on the software
// device in a window of the size, with the scripted input, compared with the
// golden pictures in tests/golden/app.
class KVRGoldenWorldTest : public KVRDataWorldTest
{
protected:
    explicit KVRGoldenWorldTest(KVRWindowSize size = {1024, 768}) : scene(size.width, size.height) {}

    // Skips without the SDL dummy video or the generated data; otherwise the
    // managers and the input behind the accessors and a new world.
    void SetUp() override;

    // Compares the frame with tests/golden/app/<stem>.png, each channel within
    // the tolerance and at most maxDiffering pixels beyond it, or writes the
    // picture when KELVARA_UPDATE_GOLDEN=1 asks; a mismatch fails the test.
    GoldenCheck ExpectGoldenPicture(const GVImage& frame, const std::string& stem, int tolerance, int maxDiffering);

    D3D8TestScene scene;
    ScriptedInput input;
};

// The real world without its loading screen, drawn through the Direct3D 8
// render system on the software device at 1024 x 768: the generated data read
// through GameDataFiles, the base font at height 16 as the GUI's font, no
// cursor (the game draws its own), the eight crystals' skins in the cache and
// the first game background; the fixture adds what its screens draw. The
// world is g_World while the fixture lives.
class KVRCachedWorldGoldenTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // What the screen draws between the background and the GUI.
    virtual void DrawBoard() = 0;
    // The background, DrawBoard and the GUI.
    std::unique_ptr<GVImage> DrawFrame();
    // Compares the frame with its golden picture (or writes it when
    // KELVARA_UPDATE_GOLDEN=1 asks, and skips the rest), then draws it again
    // after the fault, which the comparison must see.
    void ExpectGoldenAndFault(const std::string& name, int tolerance, int maxDiffering,
                              const std::function<void()>& fault);

    D3D8TestScene scene{1024, 768};
    GameDataFiles data{KELVARA_DATA_DIR};
    GVFontManager fonts;
    GVGUIManager gui;
    KVRGameWorld world;
    // Declared last: puts the services back before the objects above go.
    ServiceOverride services;

private:
    KVRGameWorld* m_SavedWorld = nullptr;
};
