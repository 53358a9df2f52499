// Reads arbitrary bytes as the options file: nothing may crash or read
// outside the input, whatever was read must write out and read back to the
// same record, and the volumes read lie within 0 .. 100. Then, as the player
// does from either menu, the options dialog is opened over the file and
// applied, once before any frame draws it and once after one: the bars' thumbs
// stay on their travel, and what APPLY wrote reads back to the volumes the
// bars showed, within 0 .. 100.
#include "engine/image/GVImage.h"
#include "engine/media/GVSoundManager.h"
#include "engine/render/GVTextureParams.h"
#include "game/app/KVRGameWorld.h"
#include "game/app/KVRGameWorldOptionsDialog.h"
#include "game/app/KVROptionsFile.h"
#include "game/controls/KVRTrackBar.h"
#include "game/controls/KVRWindowById.h"
#include "tests/fakes/FakeSoundBackend.h"
#include "tests/fuzz/FuzzScreen.h"
#include "tests/fuzz/FuzzWorkingFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
constexpr size_t kLargestInput = 1u << 16;
const char* const kBars[] = {"DLG_OPTIONS_TRACK_MUSIC", "DLG_OPTIONS_TRACK_SOUND"};

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void Read(const void* data, size_t size, KVRGameWorld& world)
{
    // fmemopen of zero bytes is refused; an empty file reads nothing anyway.
    if (size == 0)
        return;
    std::unique_ptr<std::FILE, FileCloser> file(fmemopen(const_cast<void*>(data), size, "r"));
    if (file)
        KVRReadOptions(file.get(), world);
}

bool AVolume(int32_t volume)
{
    return volume >= KVR_QUIETEST && volume <= KVR_LOUDEST;
}

// Looked at before it is truncated: a value off the bars would not fit an int.
bool OnTheBars(float value)
{
    return value >= static_cast<float>(KVR_QUIETEST) && value <= static_cast<float>(KVR_LOUDEST);
}

void ReadBack(const uint8_t* data, size_t size)
{
    KVRGameWorld world;
    Read(data, size, world);
    if (!AVolume(world.musicVolume) || !AVolume(world.soundVolume))
        std::abort();

    char text[512];
    const int n = std::snprintf(text, sizeof text,
                                "MUSIC VOLUME : %d\nSOUND VOLUME : %d\nWIDTH : %d\nHEIGHT : %d\nBPP : %d\n"
                                "RENDER : %s\nFULLSCREEN : %d\n",
                                world.musicVolume, world.soundVolume, world.screenWidth, world.screenHeight,
                                world.bitsPerPixel, world.renderClassId == 6 ? "DX8" : "OGL", world.fullScreen);
    KVRGameWorld again;
    Read(text, static_cast<size_t>(n), again);
    const int expectedRender = world.renderClassId == 6 ? 6 : 5;
    if (again.musicVolume != world.musicVolume || again.soundVolume != world.soundVolume ||
        again.screenWidth != world.screenWidth || again.screenHeight != world.screenHeight ||
        again.bitsPerPixel != world.bitsPerPixel || again.fullScreen != world.fullScreen ||
        again.renderClassId != expectedRender)
        std::abort();
}

// Every thumb drawn with the bars' skin lies on a bar's travel: from ScaleX(6)
// left of the bar to ScaleX(16) + ScaleX(6) left of its end.
void CheckThumbs(const RecordingRenderSystem& render, GVIRenderTexture* skin, KVRGameWorld& world)
{
    int thumbs = 0;
    for (const char* id : kBars)
    {
        KVRTrackBar* bar = KVRWindowById<KVRTrackBar>(id);
        if (!bar)
            std::abort();
        const GVPoint at = bar->GetScreenPos(nullptr);
        const int first = at.x - world.ScaleX(6);
        const int last = at.x + bar->Width() - world.ScaleX(16) - world.ScaleX(6);
        for (const RecordingRenderSystem::Call& call : render.CallsOf(GV_RS_DRAW_TEXTURED_RECT_UV))
            if (call.Texture == skin && call.Ints[1] == at.y)
            {
                ++thumbs;
                if (call.Ints[0] < first || call.Ints[0] > last)
                    std::abort();
            }
    }
    if (thumbs != 2)
        std::abort();
}

// A skin of four pixels in the world's cache, where the one the key names is
// missing (closing the dialog releases the frame's); the world releases it.
GVIRenderTexture* Skin(KVRGameWorld& world, RecordingRenderSystem& render, int kept, const char* key)
{
    GVIRenderTexture*& texture = world.Cache(kept)[key];
    if (!texture)
    {
        GVImage picture;
        picture.Allocate(GV_IMAGE_FORMAT_RGBA, 4, 4);
        const GVTextureParams params{};
        texture = render.CreateTexture(&picture, &params);
    }
    return texture;
}

// The dialog opened over the record and applied, drawn first or not; what
// APPLY wrote reads back to the volumes the bars showed. The frame and the
// bars have their skins: without them nothing of the dialog draws.
void OpenAndApply(KVRGameWorld& world, RecordingRenderSystem& render, GVGUIManager& gui, bool draw)
{
    Skin(world, render, 0, "KVRDLG_OPTIONS_TEX");
    GVIRenderTexture* const skin = Skin(world, render, 1, "KVRTRACKBAR_TEX");
    world.Dialog_Options_Show();
    if (draw)
    {
        render.ClearCalls();
        gui.Render();
        CheckThumbs(render, skin, world);
    }
    int shown[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        KVRTrackBar* bar = KVRWindowById<KVRTrackBar>(kBars[i]);
        if (!bar || !OnTheBars(bar->GetValue()))
            std::abort();
        shown[i] = static_cast<int>(bar->GetValue());
    }
    OnOptionsApply(nullptr, 0, 0);
    // The notice APPLY may leave goes, so the next opening finds no dialog.
    world.Dialog_Information_Close();
    KVRGameWorld written;
    if (written.Options_Load("options.ini") != 1 || written.musicVolume != shown[0] ||
        written.soundVolume != shown[1] || !AVolume(written.musicVolume) || !AVolume(written.soundVolume))
        std::abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzWorkingFolder folder;
    if (size > kLargestInput)
        return 0;
    ReadBack(data, size);

    folder.Clean();
    folder.Write("options.ini", data, size);
    FuzzInFolder inside(folder);
    FuzzScreen screen;
    GVSoundManager sound(std::make_unique<FakeSoundBackend>());
    sound.Init();
    ServiceOverride services(&sound);

    KVRGameWorld* const previous = g_World;
    {
        KVRGameWorld world;
        g_World = &world;
        world.screenState = KVR_SCREEN_MAIN_MENU;
        world.Options_Load("options.ini");
        OpenAndApply(world, screen.render, screen.gui, false);
        OpenAndApply(world, screen.render, screen.gui, true);
    }
    g_World = previous;
    return 0;
}
