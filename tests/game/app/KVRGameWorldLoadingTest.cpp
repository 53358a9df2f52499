// The logo and loading screen on recording services: its clock, the presses
// it takes and ignores, what it draws, and the small loaders it uses.
#include "game/app/KVRGameWorld.h"

#include "engine/gui/GVGUIButton.h"
#include "engine/render/GVGUIFont.h"
#include "tests/fakes/RecordingRenderTexture.h"
#include "tests/game/app/KVRWorldTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr uint8_t kSpace = 0x39;
// Texts are drawn four times in black, one pixel off diagonally, and then once in yellow on top,
// which gives them an outline.
const GVColor kBlack(0, 0, 0, 255);
const GVColor kYellow(255, 255, 0, 255);

// A test calls Start(), runs the clock to a moment with RunTo() and then looks at what the last
// frame drew. Tests that loop over cases build a new world for each, because the clock and the
// load flags live in it.
class LoadingScreen : public KVRWorldTest
{
protected:
    // The two pictures the screen's set-up reads, then the game's start-up step.
    void Start(bool withPictures = true)
    {
        // Without the files both the logo and the font fail to load, which is what the test of the
        // bare screen wants. They have to be written before Startup(), which reads them.
        if (withPictures)
        {
            WriteJpeg("logo_game.jpg", 16, 16, GVColor(200, 120, 40));
            WriteTga("font_base_1.tga", 256, 256, GVColor(255, 255, 255, 255));
        }
        world->Startup();
    }

    // Frames of 250 ms (exact in binary, so the clock lands on the quarter
    // seconds) until the screen's clock has reached the time.
    void RunTo(float seconds)
    {
        // From 0 to 1 second this is four frames. If the clock is already there, no frame runs at
        // all. The loop ends only while frames move the clock, so it must not be called for a
        // later time once the screen has been left.
        while (world->logoTime < seconds)
        {
            // Clearing before each frame leaves only the last frame's calls in the recorder, so
            // counts and texts read afterwards belong to a single frame.
            render.ClearCalls();
            Frame(250);
        }
    }

    // The logo's draw in the last frame, or null.
    const RecordingRenderSystem::Call* LogoDraw()
    {
        // The calls are kept in a member because the returned pointer points into them. It holds
        // until the next LogoDraw().
        m_Rects = TexturedRects();
        for (const auto& call : m_Rects)
            if (call.Texture != nullptr && call.Texture == world->logoTexture)
                return &call;
        return nullptr;
    }

    std::vector<std::string> TextsDrawn() const
    {
        std::vector<std::string> texts;
        for (const auto& text : render.Texts())
            texts.push_back(text.String);
        return texts;
    }

private:
    std::vector<RecordingRenderSystem::Call> m_Rects;
};
}

TEST_F(LoadingScreen, SetUpPointsAtTheDataFolderAndMakesTheLogoAndTheFirstFont)
{
    Start();
    EXPECT_EQ(files.GetSearchPath(), "Data\\");
    EXPECT_EQ(world->screenState, KVR_SCREEN_LOADING);
    EXPECT_FLOAT_EQ(world->logoTime, 0.0f);
    ASSERT_NE(world->logoTexture, nullptr);
    ASSERT_NE(fonts.GetCurrentFont(), nullptr);
    EXPECT_EQ(fonts.GetCurrentFont()->GetName(), "FONT_BASE_1");
    // This is the font's own height. The screen draws its texts at another one and has to put 16
    // back afterwards.
    EXPECT_EQ(fonts.GetCurrentFont()->GetHeight(), 16);
    EXPECT_EQ(gui.GetFontName(), "FONT_BASE_1");
    EXPECT_EQ(gui.IsCursorVisible(), 1);
}

TEST_F(LoadingScreen, BlackThenTheLogoFadesInThenOneFrameOfLoadingThenThePrompt)
{
    Start();
    // The state expected in the frame that brings the clock to the given time.
    struct Step
    {
        float time;
        int alpha; // -1: no logo drawn
        const char* text;
        int loaded;
    };
    // The fade starts at 2 seconds and the values fit 128 a second: 0.5 s gives 64, 1.5 s gives
    // 192, and 2 s would give 256 but is held at 255. The loading text appears one frame before
    // loaded turns 1, so the player can see it while the load runs.
    const Step steps[] = {
        {1.0f, -1, nullptr, 0},      {2.0f, -1, nullptr, 0},
        {2.5f, 64, nullptr, 0},      {3.0f, 128, nullptr, 0},
        {3.5f, 192, nullptr, 0},     {4.0f, 255, nullptr, 0},
        {4.25f, 255, "LOADING, PLEASE WAIT.", 0}, {4.5f, 255, "PRESS ANY KEY TO CONTINUE", 1},
        {6.0f, 255, "PRESS ANY KEY TO CONTINUE", 1},
    };
    for (const Step& step : steps)
    {
        RunTo(step.time);
        // The frames must land exactly on the step's time, otherwise the alpha below would belong
        // to another moment.
        ASSERT_FLOAT_EQ(world->logoTime, step.time);
        const auto* logo = LogoDraw();
        if (step.alpha < 0)
            EXPECT_EQ(logo, nullptr) << step.time;
        else
        {
            ASSERT_NE(logo, nullptr) << step.time;
            EXPECT_EQ(logo->CurrentColor, GVColor(255, 255, 255, static_cast<uint8_t>(step.alpha))) << step.time;
            // The logo covers the whole window whatever the size of its picture, here 16 by 16.
            EXPECT_EQ(logo->Ints, (std::vector<int>{0, 0, 1024, 768})) << step.time;
        }
        const std::vector<std::string> texts = TextsDrawn();
        // Five copies, as the outline takes four draws and the text itself one.
        if (step.text)
            EXPECT_EQ(texts, std::vector<std::string>(5, step.text)) << step.time;
        else
            EXPECT_TRUE(texts.empty()) << step.time;
        EXPECT_EQ(world->loaded, step.loaded) << step.time;
        EXPECT_EQ(render.CountOf(GV_RS_END_SCENE), 1) << step.time;
        // Even after the load the screen waits for a press and does not leave by itself.
        EXPECT_EQ(world->screenState, KVR_SCREEN_LOADING) << step.time;
    }
}

TEST_F(LoadingScreen, PressesBeforeHalfASecondAreSwallowedLaterOnesSkipTheFadeIn)
{
    // The time is that of the frame which reads the event, not of the push before it.
    struct Case
    {
        const char* name;
        float at;
        int type;
        int value;
        bool skips;
    };
    const Case cases[] = {
        {"key at 0.25 s", 0.25f, GV_INPUT_KEY_DOWN, kSpace, false},
        {"click at 0.25 s", 0.25f, GV_INPUT_MOUSE_DOWN, 1, false},
        {"key at 1 s", 1.0f, GV_INPUT_KEY_DOWN, kSpace, true},
        {"right click at 1 s", 1.0f, GV_INPUT_MOUSE_DOWN, 2, true},
        {"key release at 1 s", 1.0f, GV_INPUT_KEY_UP, kSpace, false},
        {"mouse move at 1 s", 1.0f, GV_INPUT_MOUSE_MOVE, 5, false},
    };
    for (const Case& c : cases)
    {
        world = std::make_unique<KVRGameWorld>();
        // The assignment above destroys the previous world, so the global pointer has to be moved
        // to the new one before anything uses it.
        g_World = world.get();
        Start();
        // Stops one frame early so that the next frame is the one to read the event. For 0.25 s
        // this is RunTo(0), which runs nothing.
        RunTo(c.at - 0.25f);
        input.Push(c.type, c.value);
        RunTo(c.at);
        EXPECT_EQ(input.GetEventCount(), 0u) << c.name << ": the screen consumes what it gets";
        if (c.skips)
        {
            // A skip sets the clock forward to 16, past the fade and the time of the load request,
            // so the same update can go on to ask for the load.
            EXPECT_FLOAT_EQ(world->logoTime, 16.0f) << c.name;
            EXPECT_EQ(world->loadRequested, 1) << c.name << ": the same update asks for the load";
            render.ClearCalls();
            // A plain frame, because RunTo() would run none for a time below the 16 seconds
            // already on the clock.
            Frame(250);
            EXPECT_EQ(world->loaded, 1) << c.name << ": the next one loads";
        }
        else
        {
            EXPECT_FLOAT_EQ(world->logoTime, c.at) << c.name;
            // Halfway through the fade an ignored event must have left no trace: the alpha is 128
            // and no load has been requested.
            RunTo(3.0f);
            EXPECT_EQ(world->loadRequested, 0) << c.name;
            ASSERT_NE(LogoDraw(), nullptr) << c.name;
            EXPECT_EQ(LogoDraw()->CurrentColor.A, 128) << c.name << ": still fading in";
        }
        EXPECT_EQ(world->screenState, KVR_SCREEN_LOADING) << c.name;
    }
}

// The press that leaves is dropped: the menu's first update would otherwise
// take it, a click at the centre of the window where a menu button lies, a key
// typed into the topmost dialog's field.
TEST_F(LoadingScreen, APressAfterTheLoadLeavesForTheMenuAndIsDropped)
{
    for (const int type : {GV_INPUT_MOUSE_DOWN, GV_INPUT_KEY_DOWN})
    {
        world = std::make_unique<KVRGameWorld>();
        g_World = world.get();
        Start();
        // The button spans 462 to 562 across and 334 to 434 down, so the window's centre at 512,
        // 384 lies inside it and a leftover click would press it.
        auto* button = static_cast<GVGUIButton*>(gui.CreateWindow(GV_GUI_BUTTON, "DLG_TEST_BTN", "", 462, 334, 100,
                                                                  100, nullptr, 0));
        // The field is there for the key press, which would show up in its caption.
        GVGUIWindow* field = gui.CreateWindow(GV_GUI_EDITBOX, "DLG_TEST_EDIT", "", 0, 0, 100, 20, nullptr, 0);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(field, nullptr);
        RunTo(4.5f);
        ASSERT_EQ(world->loaded, 1);
        // Counted after the load, so that the logo is the only texture that can make the
        // difference on leaving.
        const int textures = render.LiveTextureCount();

        // Arrived during the load, read by the next update.
        input.Push(type, type == GV_INPUT_MOUSE_DOWN ? 1 : kSpace);
        Frame(250);
        EXPECT_EQ(world->screenState, KVR_SCREEN_MAIN_MENU) << type;
        EXPECT_EQ(world->logoTexture, nullptr) << type;
        EXPECT_EQ(render.LiveTextureCount(), textures - 1) << type << ": the logo is freed";
        // Leaving puts the cursor in the middle of the 1024 by 768 window, right over the test
        // button.
        EXPECT_EQ(gui.GetMousePos().x, 512);
        EXPECT_EQ(gui.GetMousePos().y, 384);
        EXPECT_EQ(input.GetEventCount(), 0u) << type;

        // What the menu's first update does with the input.
        gui.ProcessInput(1);
        // Neither control may have noticed anything. An event still in the queue would have
        // reached one of them in the call above.
        EXPECT_EQ(button->IsPressed(), 0) << type;
        EXPECT_EQ(field->GetCaption(), "") << type;
    }
}

TEST_F(LoadingScreen, APressQueuedBeforeTheLoadIsSpentOnTheLoadingFrame)
{
    Start();
    RunTo(4.25f);
    // The request is out but the load has not run yet, so the press below is read by the very
    // frame that loads.
    ASSERT_EQ(world->loadRequested, 1);
    input.Push(GV_INPUT_KEY_DOWN, kSpace);
    Frame(250);
    EXPECT_EQ(world->loaded, 1);
    EXPECT_EQ(world->screenState, KVR_SCREEN_LOADING) << "the prompt must be seen before a press leaves";
    // The press is used up and not saved for the next frame, so the player has to press again to
    // leave.
    EXPECT_EQ(input.GetEventCount(), 0u);
}

TEST_F(LoadingScreen, TextsFollowTheWindowSize)
{
    struct Case
    {
        int width, height;
        int textHeight, y, loadingX, promptX;
    };
    // At 800 by 600 the values shrink and are cut to whole pixels: the height 48 * 800 / 1024 =
    // 37.5 becomes 37, y is 10 * 600 / 768 = 7.8 and becomes 7, and the loading text's x goes from
    // 260 to 203.
    for (const Case& c : {Case{1024, 768, 48, 10, 260, 205}, Case{800, 600, 37, 7, 203, 160}})
    {
        world = std::make_unique<KVRGameWorld>();
        g_World = world.get();
        gui.Release();
        fonts.Release();
        SetWindow(c.width, c.height);
        Start();
        for (const char* text : {"LOADING, PLEASE WAIT.", "PRESS ANY KEY TO CONTINUE"})
        {
            // The first text needs the frame at 4.25 s, which also sets loadRequested; on the
            // second round that flag moves the target on to 4.5 s, where the prompt is drawn.
            RunTo(world->loadRequested ? 4.5f : 4.25f);
            const float x = static_cast<float>(text[0] == 'L' ? c.loadingX : c.promptX);
            const float y = static_cast<float>(c.y);
            const auto& texts = render.Texts();
            ASSERT_EQ(texts.size(), 5u) << c.width;
            // Offsets in drawing order: the four corners first and the centre last. At 1024 by 768
            // the loading text starts with black at 259, 9 and ends with yellow at 260, 10.
            const float dx[] = {-1, -1, 1, 1, 0};
            const float dy[] = {-1, 1, 1, -1, 0};
            for (size_t i = 0; i < 5; ++i)
            {
                EXPECT_EQ(texts[i].String, text);
                EXPECT_EQ(texts[i].Font, "FONT_BASE_1");
                EXPECT_EQ(texts[i].Height, c.textHeight) << c.width;
                EXPECT_FLOAT_EQ(texts[i].X, x + dx[i]) << c.width << " " << text;
                EXPECT_FLOAT_EQ(texts[i].Y, y + dy[i]) << c.width << " " << text;
                EXPECT_EQ(texts[i].Color, i < 4 ? kBlack : kYellow) << c.width;
            }
            EXPECT_EQ(fonts.GetFont("FONT_BASE_1")->GetHeight(), 16) << "the font's own height comes back";
            ASSERT_NE(LogoDraw(), nullptr);
            EXPECT_EQ(LogoDraw()->Ints, (std::vector<int>{0, 0, c.width, c.height}));
        }
    }
}

TEST_F(LoadingScreen, ASmallTextureLimitShrinksTheLogoTo512)
{
    // 1024 is the edge of the rule: a limit of exactly 1024 still keeps the picture as it is.
    for (const int limit : {2048, 1024, 512})
    {
        world = std::make_unique<KVRGameWorld>();
        g_World = world.get();
        fonts.Release();
        // Set before Start(), since the logo's texture is made during start-up.
        render.MaxTextureSize = limit;
        Start();
        auto* logo = dynamic_cast<RecordingRenderTexture*>(world->logoTexture);
        ASSERT_NE(logo, nullptr) << limit;
        // Below 1024 the texture is 512 on each side whatever the picture measures, so even the 16
        // by 16 test picture comes out at 512. Otherwise it keeps its own size.
        const int side = limit < 1024 ? 512 : 16;
        EXPECT_EQ(logo->Levels()[0].Width, side) << limit;
        EXPECT_EQ(logo->Levels()[0].Height, side) << limit;
        EXPECT_EQ(logo->Params().WrapS, GV_TEXTURE_WRAP_REPEAT);
    }
}

// A missing logo or font leaves the screen without them; no draw falls back
// on whatever texture is bound.
TEST_F(LoadingScreen, WithoutLogoOrFontTheScreenRunsAndDrawsNeither)
{
    Start(false);
    // Far enough to pass the fade, the loading frame and the prompt, all of which must cope
    // without a logo and a font.
    RunTo(6.0f);
    EXPECT_EQ(world->loaded, 1);
    EXPECT_EQ(world->logoTexture, nullptr);
    EXPECT_TRUE(render.Texts().empty());
    for (const auto& call : render.DrawCalls())
        EXPECT_NE(call.Texture, nullptr) << RecordingRenderSystem::SlotName(call.Slot);
    EXPECT_EQ(render.CountOf(GV_RS_END_SCENE), 1);
    const std::string page = log.Page();
    const std::string line = "Can't make the logo from logo_game.jpg.";
    EXPECT_NE(page.find(line), std::string::npos);
    // The first and the last place of the line are the same, so it occurs once, although 24 frames
    // have run by now.
    EXPECT_EQ(page.find(line), page.rfind(line)) << "logged once, not once a frame";
    EXPECT_TRUE(log.Contains("Can't make font FONT_BASE_1: font_base_1.tga did not load."));

    input.Push(GV_INPUT_KEY_DOWN, kSpace);
    Frame(250);
    // The prompt cannot be seen without a font, yet a press must still lead on to the menu.
    EXPECT_EQ(world->screenState, KVR_SCREEN_MAIN_MENU);
}

TEST_F(KVRWorldTest, LevelListsSplitAtEveryLineEndAndKeepEverythingElse)
{
    files.SetSearchPath("Data", true);
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<std::string> names;
    };
    // CR and LF each end a line and empty names are dropped, so CRLF needs no case of its own in
    // the result: the empty piece between the two characters vanishes. Spaces and tabs belong to
    // the name.
    const Case cases[] = {
        {"LF", "logic_001\nlogic_002\n", {"logic_001", "logic_002"}},
        {"CR", "logic_001\rlogic_002\r", {"logic_001", "logic_002"}},
        {"CRLF", "logic_001\r\nlogic_002\r\n", {"logic_001", "logic_002"}},
        {"empty lines between", "a\n\n\r\n\rb\n", {"a", "b"}},
        {"blanks kept", " a \n\tb\n", {" a ", "\tb"}},
        {"no final line end", "a\nb", {"a", "b"}},
        {"empty file", "", {}},
        {"only line ends", "\r\n\n\r", {}},
    };
    for (const Case& c : cases)
    {
        WriteFile("Data/Levels/Test.lst", c.bytes);
        // The old entry must be gone afterwards, even for the empty file: a file that can be read
        // replaces the list and is not added to it.
        std::vector<std::string> list{"old"};
        world->LevelList_Load(&list, "Levels\\Test.lst");
        EXPECT_EQ(list, c.names) << c.name;
    }

    std::vector<std::string> list{"kept"};
    world->LevelList_Load(&list, "Levels\\Missing.lst");
    EXPECT_EQ(list, std::vector<std::string>{"kept"}) << "a missing file leaves the list as it was";
}

TEST_F(KVRWorldTest, SamplesTryOggThenWavThenMp3)
{
    // The manager is set up first, as the test both loads and plays samples through it.
    soundManager->Init();
    struct Case
    {
        std::vector<std::string> failing;
        const char* loaded; // null: none
    };
    // Each row lets one more extension fail, so the next in the order has to be tried.
    const Case cases[] = {
        {{}, "Data\\Sounds\\a.ogg"},
        {{".ogg"}, "Data\\Sounds\\a.wav"},
        {{".ogg", ".wav"}, "Data\\Sounds\\a.mp3"},
        {{".ogg", ".wav", ".mp3"}, nullptr},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // A new name for each case, so that a sample loaded earlier cannot answer for one that
        // failed.
        const std::string key = "SND_TEST" + std::to_string(n++);
        sound->FailingFiles.clear();
        for (const std::string& extension : c.failing)
            sound->FailingFiles.insert("Data\\Sounds\\a" + extension);
        const size_t before = sound->Loaded.size();
        world->Sample_Load("Data\\Sounds\\a", key);
        if (c.loaded)
        {
            // Exactly one more file: the search stops at the first that loads, and failed tries
            // are not in the list.
            ASSERT_EQ(sound->Loaded.size(), before + 1) << key;
            EXPECT_EQ(sound->Loaded.back(), c.loaded);
            EXPECT_EQ(soundManager->PlaySample(key), 1);
        }
        else
        {
            EXPECT_EQ(sound->Loaded.size(), before);
            EXPECT_EQ(soundManager->PlaySample(key), 0) << "the name stays unknown";
        }
    }
}
