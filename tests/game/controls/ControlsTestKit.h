#pragma once

#include "engine/gui/GVGUIManager.h"
#include "game/app/KVRGameWorld.h"
#include "game/controls/KVRSkinCell.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/FakeGameWorld.h"
#include "tests/fakes/GameDataFiles.h"
#include "tests/fakes/GuiTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class GVGUIButton;
class GVIRenderTexture;

// Makes the control with new and attaches it to the GUI manager at (x, y) with
// its own size (the constructor's); a parent makes it a child. Null (and the
// control deleted) when the manager refuses it.
template <typename T>
T* AttachControl(GVGUIManager& gui, const std::string& id, const std::string& caption, int x, int y,
                 GVGUIWindow* parent = nullptr)
{
    T* control = new T;
    const GVPoint size = control->GetSize(nullptr);
    if (!gui.AttachWindow(id, caption, x, y, size.x, size.y, parent, 0, control))
    {
        delete control;
        return nullptr;
    }
    return control;
}

// Puts a push button in a look through its own event operations: hovered or
// not, pressed or not, enabled or not.
void SetButtonLook(GVGUIButton& button, bool hovered, bool pressed, bool enabled);

// Releases and deletes every texture of the world's two caches.
void ReleaseWorldCaches(KVRGameWorld& world);

// Skinned controls on the GUI fakes (800 x 600 window, recording render
// system, font "FONT_TEST") with a recording game world and the generated game
// data behind the files manager, so skins load from their real pictures. The
// world's frame timer runs on a fake clock. Tests skip without the data.
class ControlsTest : public GuiTest
{
protected:
    ControlsTest();
    ~ControlsTest() override;
    void SetUp() override;

    template <typename T>
    T* Attach(const std::string& id, const std::string& caption, int x, int y, GVGUIWindow* parent = nullptr)
    {
        return AttachControl<T>(gui, id, caption, x, y, parent);
    }
    static void SetLook(GVGUIButton& button, bool hovered, bool pressed, bool enabled)
    {
        SetButtonLook(button, hovered, pressed, enabled);
    }

    // Moves the world's frame timer on by one frame of the given length.
    void Frame(uint32_t ms);

    // The window size and the interface factors the game's start-up derives
    // from it (they shrink only below 1024 pixels wide).
    void UseScreen(int width, int height);

    // Forgets the recording, renders the window and returns its textured
    // rectangles drawn with the texture (text glyphs use the font's).
    std::vector<RecordingRenderSystem::Call> RenderRects(GVGUIWindow& window, GVIRenderTexture* texture);
    // The same with the texture cached under the key once the window has drawn
    // (its first draw may load it).
    std::vector<RecordingRenderSystem::Call> RenderRects(GVGUIWindow& window, int kept, const std::string& key);
    // The textured rectangles recorded since the last ClearCalls with the texture.
    std::vector<RecordingRenderSystem::Call> RectsWith(GVIRenderTexture* texture) const;
    // The cached texture of a key, or null.
    GVIRenderTexture* Cached(int kept, const std::string& key);
    // How wide the font draws a text at a height; the font's own height is put
    // back after.
    int TextWidth(const std::string& font, const std::string& text, int height);
    static KVRSkinCell CellOf(const RecordingRenderSystem::Call& call);
    static std::vector<int> RectOf(const RecordingRenderSystem::Call& call);

    FakeClock clock;
    FakeGameWorldScope world;
    GameDataFiles data;
};

// Cells compare within a float's rounding.
::testing::AssertionResult SameCell(const KVRSkinCell& expected, const KVRSkinCell& actual);
