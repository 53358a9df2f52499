/*
 * Drives the menus through the GUI's own input path and reads back what came of it. The
 * constructor prepares skins, services and sounds and puts the world on the main-menu screen;
 * tests then add fonts and profiles. The acting helpers queue input events and run a frame after
 * each step, so a menu has reacted when they return. The reading helpers look windows up afresh by
 * id on each call, so a closed window shows up as missing.
 */
#include "tests/game/app/KVRMenuTestKit.h"

#include "engine/gui/GVGUIWindow.h"
#include "engine/image/GVImage.h"
#include "tests/fakes/GuiCursor.h"
#include "tests/support/image/TestImageFiles.h"

#include <cctype>
#include <cstring>
#include <ostream>

namespace
{
// DirectInput scan codes of the letters A..Z and the digits 0..9.
constexpr uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                  0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// Indexed by digit value, so '0' comes first although its code, 0x0B, follows that of '9', 0x0A.
constexpr uint8_t kDigits[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};

// Copies the bytes because the offset need not be aligned for an int32_t; gives 0 when fewer than
// four bytes remain.
int32_t Int32At(const std::string& bytes, size_t at)
{
    int32_t value = 0;
    if (at + 4 <= bytes.size())
        std::memcpy(&value, bytes.data() + at, 4);
    return value;
}
}

uint8_t ScanCodeOf(char c)
{
    // The ctype functions are undefined for negative values, which a plain char may hold.
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isdigit(u))
        return kDigits[u - '0'];
    // Case is folded here: 'b' and 'B' both give 0x30. Type() adds the shift that tells them
    // apart.
    if (std::isalpha(u))
        return kLetters[std::toupper(u) - 'A'];
    return 0;
}

KVRMenuTest::KVRMenuTest()
{
    // Plain skins for the menus' frames: a frame without its picture draws
    // nothing, its controls included.
    for (const char* frame : {"dlg_mainmenu", "dlg_quit", "dlg_profile", "dlg_newprofile", "dlg_options",
                              "dlg_information"})
        WriteSkin(std::string("gui/") + frame);
    files.SetSearchPath("Data", false);
    services.Set(&window);
    soundManager->Init();
    soundManager->LoadSample("click.ogg", "SND_BTNCLICK");
    soundManager->LoadSample("key.ogg", "SND_KEYPRESS");
    gui.SetFontName("FONT_BASE_1");
    world->screenState = KVR_SCREEN_MAIN_MENU;
    world->frameTimer.Start();
}

KVRMenuTest::~KVRMenuTest() = default;

void KVRMenuTest::WriteSkin(const std::string& base)
{
    WriteJpeg(base + ".jpg", 4, 4, GVColor(40, 60, 120));
    GVImage mask;
    mask.Allocate(GV_IMAGE_FORMAT_RGB, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            mask.SetPixel(x, y, GVColor(255, 255, 255));
    ASSERT_TRUE(WriteTestPng(mask, (log.Directory().Path() / "Data" / (base + "_alpha.png")).string()));
}

void KVRMenuTest::UseWindow(int width, int height)
{
    SetWindow(width, height);
}

void KVRMenuTest::MakeFonts(bool first, bool second)
{
    GVImage sheet;
    sheet.Allocate(GV_IMAGE_FORMAT_RGBA, 256, 256);
    // Each run of 16 columns has 8 opaque and 8 clear ones, the same in every row; text widths
    // expected by the tests rest on this pattern.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            sheet.SetPixel(x, y, (x % 16) < 8 ? GVColor(255, 255, 255, 255) : GVColor(0, 0, 0, 0));
    if (first)
    {
        ASSERT_EQ(fonts.CreateFont("FONT_BASE_1", &sheet), 1);
    }
    if (second)
    {
        ASSERT_EQ(fonts.CreateFont("FONT_BASE_2", &sheet), 1);
    }
}

void KVRMenuTest::AddProfiles(const std::vector<std::string>& names, int current)
{
    for (const std::string& name : names)
        world->Profile_Add(name);
    // Set after the additions, so the caller's index stands whatever adding did to it.
    world->currentProfile = current;
}

void KVRMenuTest::PointAt(int x, int y)
{
    gui.SetMousePos(x, y);
    // A move of nothing still lets the GUI see what lies under the cursor.
    input.Move(1, 0);
    input.Move(-1, 0);
    Step();
}

void KVRMenuTest::ClickOn(const std::string& id)
{
    const Rect r = ScreenRect(id);
    // ScreenRect() gives zero width for a missing window. The assertion ends only this helper; the
    // test itself goes on.
    ASSERT_GT(r.width, 0) << id << " is not there";
    PointAt(r.x + r.width / 2, r.y + r.height / 2);
    input.Press(1);
    Step();
    input.ReleaseButton(1);
    Step();
}

void KVRMenuTest::Key(int scanCode)
{
    // The key is both queued as an event and marked as held, so the two views of the keyboard
    // agree during the frame.
    input.Push(GV_INPUT_KEY_DOWN, scanCode);
    input.SetKey(static_cast<uint8_t>(scanCode), true);
    Step();
    input.Push(GV_INPUT_KEY_UP, scanCode);
    input.SetKey(static_cast<uint8_t>(scanCode), false);
    Step();
}

void KVRMenuTest::Type(const std::string& text)
{
    for (const char c : text)
    {
        const uint8_t code = ScanCodeOf(c);
        ASSERT_NE(code, 0) << "no key for " << c;
        // Shift is only a held state, with no event of its own. It must be set before Key() runs
        // its frames and is released after each character.
        input.SetKey(kScanLeftShift, std::isupper(static_cast<unsigned char>(c)) != 0);
        Key(code);
        input.SetKey(kScanLeftShift, false);
    }
}

bool KVRMenuTest::Exists(const std::string& id)
{
    return gui.GetWindow(id) != nullptr;
}

int KVRMenuTest::Enabled(const std::string& id)
{
    GVGUIWindow* w = gui.GetWindow(id);
    return w ? (w->IsEnabled() ? 1 : 0) : -1;
}

GVString KVRMenuTest::Caption(const std::string& id)
{
    GVGUIWindow* w = gui.GetWindow(id);
    return w ? w->GetCaption() : "<missing>";
}

Rect KVRMenuTest::ScreenRect(const std::string& id)
{
    GVGUIWindow* w = gui.GetWindow(id);
    if (!w)
        return {0, 0, 0, 0};
    const GVPoint at = w->GetScreenPos(nullptr);
    return {at.x, at.y, w->Width(), w->Height()};
}

std::vector<std::string> KVRMenuTest::TopLevel() const
{
    std::vector<std::string> ids;
    for (GVGUIWindow* w : gui.GetTopLevelWindows())
        ids.push_back(w->GetName());
    return ids;
}

SavedProfiles KVRMenuTest::ReadSavedProfiles() const
{
    SavedProfiles saved;
    // The game writes into its data folder when it can.
    std::string bytes = log.Directory().ReadFile("Data/profiles.dat");
    if (bytes.empty())
        bytes = log.Directory().ReadFile("profiles.dat");
    // Too short for the two header integers: count and current stay -1.
    if (bytes.size() < 8)
        return saved;
    saved.count = Int32At(bytes, 0);
    saved.current = Int32At(bytes, 4);
    size_t at = 8;
    for (int32_t i = 0; i < saved.count && at + 4 <= bytes.size(); ++i)
    {
        const int32_t length = Int32At(bytes, at);
        at += 4;
        saved.names.push_back(bytes.substr(at, static_cast<size_t>(length)));
        // A record is a 4-byte length, the name and 2996 further bytes. With "ANNA" first, the
        // name starts at 12 and the next record at 12 + 4 + 2996 = 3012.
        at += static_cast<size_t>(length) + 2996;
    }
    return saved;
}

// Matches the whole string and keeps repeats, so a text drawn several times in a frame is returned
// once per draw.
std::vector<RecordingRenderSystem::Text> KVRMenuTest::TextsOf(const std::string& text) const
{
    std::vector<RecordingRenderSystem::Text> found;
    for (const RecordingRenderSystem::Text& t : render.Texts())
        if (t.String == text)
            found.push_back(t);
    return found;
}

std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
}
