#pragma once

#include "engine/core/GVIWindow.h"
#include "engine/core/GVPoint.h"
#include "tests/game/app/KVRWorldTestKit.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class GVGUIWindow;

// A window that only remembers being asked to quit.
class QuitRecordingWindow final : public GVIWindow
{
public:
    int Create(const char* const*, GVEngineSettings*) override { return 1; }
    void Run() override {}
    void Quit() override { ++quits; }
    void Show() override {}
    void Hide() override {}
    int IsActive() override { return 1; }
    void SetActive(int) override {}
    void OnActivate() override {}
    void OnDeactivate() override {}

    int quits = 0;
};

// The DirectInput scan code of a letter (either case) or digit; 0 for any
// other character.
uint8_t ScanCodeOf(char c);
// Left shift, held for an upper-case letter.
constexpr uint8_t kScanLeftShift = 0x2A;

// A window's rectangle on the screen: bottom-left corner and size.
struct Rect
{
    int x, y, width, height;
    bool operator==(const Rect&) const = default;
};

// What "profiles.dat" holds: the names in order and the current index;
// count -1 when there is no file.
struct SavedProfiles
{
    int32_t count = -1;
    int32_t current = -1;
    std::vector<std::string> names;
};

// The real world on the kit's recording services in the main-menu screen,
// with the two base fonts (every glyph 8 sheet pixels wide, so a text of n
// characters at height h measures trunc((10 n - 2) h / 16)), the click and
// key samples, and a window that records a quit. Players act through the
// real GUI manager: the cursor moves, buttons are pressed and keys typed as
// queued input events, each run by one world frame.
class KVRMenuTest : public KVRWorldTest
{
protected:
    KVRMenuTest();
    ~KVRMenuTest() override;

    // A skin picture pair under "Data/" (base + ".jpg", base + "_alpha.png").
    void WriteSkin(const std::string& base);
    // The window size, with the scale factors the start-up step gives it.
    void UseWindow(int width, int height);
    // Both base fonts, or only those named.
    void MakeFonts(bool first = true, bool second = true);
    // Adds profiles with these names; the current index as given.
    void AddProfiles(const std::vector<std::string>& names, int current);

    // One frame of 16 ms with the queued events.
    void Step() { Frame(16); }
    // The cursor to the screen point, then one frame.
    void PointAt(int x, int y);
    // A click at the middle of the window: press and release, a frame each.
    void ClickOn(const std::string& id);
    // A key press and release (DirectInput scan code), a frame each.
    void Key(int scanCode);
    // Letters and digits typed one key at a time (upper case through shift).
    void Type(const std::string& text);

    bool Exists(const std::string& id);
    // 1 or 0; -1 when the window is missing.
    int Enabled(const std::string& id);
    GVString Caption(const std::string& id);
    // The window's rectangle on the screen.
    Rect ScreenRect(const std::string& id);
    // Ids of the top-level windows, bottom to top.
    std::vector<std::string> TopLevel() const;
    SavedProfiles ReadSavedProfiles() const;
    // The texts drawn in the last render, in order, as "font height x y text".
    std::vector<RecordingRenderSystem::Text> TextsOf(const std::string& text) const;

    QuitRecordingWindow window;
};

std::ostream& operator<<(std::ostream& out, const Rect& r);
