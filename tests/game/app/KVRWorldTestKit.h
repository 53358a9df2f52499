#pragma once

#include "engine/core/GVEngineSettings.h"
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
#include "tests/fakes/FakeSoundBackend.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/RecordingRenderSystem.h"
#include "tests/fakes/ScriptedInput.h"
#include "tests/fakes/ServiceOverride.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class GVImage;

// The real game world on recording services: a 1024 x 768 window (tests may
// resize it before they start the world), the fixed clock, the scripted
// input, the recording render system, a real GUI, font, files, codec and
// particle manager and a sound manager over the recording backend. The log
// page and the working folder are a temporary folder; files the world reads
// are written under "Data/" there. The world is g_World while the kit lives.
class KVRWorldTest : public ::testing::Test
{
protected:
    KVRWorldTest();
    ~KVRWorldTest() override;

    // Sets the window size for the code under test (and the scale factors the
    // start-up step would give it).
    void SetWindow(int width, int height);
    // A file under the working folder.
    void WriteFile(const std::string& relativePath, const std::string& bytes);
    // A JPEG of the size, every pixel the colour, written where the files
    // manager finds it ("Data/" + name).
    void WriteJpeg(const std::string& name, int width, int height, GVColor color);
    // A 32-bit Targa picture under "Data/".
    void WriteTga(const std::string& name, int width, int height, GVColor color);
    // Moves the clock and runs one world update and render.
    void Frame(uint32_t ms);
    // Links this build's generated data into the working folder and lets the
    // files manager read its archive; false, with nothing set, without it.
    bool UseGeneratedData();

    // Textures drawn whole over a rectangle (DrawTexturedRect), in order.
    std::vector<RecordingRenderSystem::Call> TexturedRects() const;

    LogCapture log; // also the working folder
    ServiceOverride services;
    FakeClock clock{1000};
    GVEngineSettings settings;
    RecordingRenderSystem render;
    ScriptedInput input;
    GVFontManager fonts;
    GVGUIManager gui;
    SERIALIZE::GVZipArchiveCodec zip; // before files, which reads through it
    GVFilesManager files;
    GVStandardImageCodecs codecs;
    GVImageCodecManager codecManager;
    GVParticleManager particles;
    FakeSoundBackend* sound = nullptr; // owned by soundManager
    std::unique_ptr<GVSoundManager> soundManager;
    std::unique_ptr<KVRGameWorld> world;

private:
    KVRGameWorld* m_SavedWorld = nullptr;
};

// LinkGameData (tests/fakes/GameDataLinks.h) with this build's generated data
// (KELVARA_DATA_DIR).
bool LinkGeneratedData(const std::filesystem::path& folder);
// The generated folder itself.
std::string GeneratedDataSource();
