/*
 * Drives the input class with hand-made SDL events and compares what comes out of its event queue.
 * After Init there is a sink that takes the events; Update turns what has gathered there into
 * queued events and into key and button states, and the tests then read the queue by popping or by
 * index. Feeding therefore needs a successful Init first, and Release takes the sink away again.
 */
#include "platform/input/GVDI8Input.h"

#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "platform/input/GVDIScanCodes.h"
#include "platform/window/GVSDLEventSink.h"
#include "platform/window/GVSDLWindow.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/fakes/TempWorkingDirectory.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Ev
{
    int32_t type;
    int32_t a;
    int32_t b;
    bool operator==(const Ev&) const = default;
};

// GoogleTest finds this by argument lookup and prints failed vectors as readable triples instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const Ev& e)
{
    return out << "{" << e.type << ", " << e.a << ", " << e.b << "}";
}

SDL_Event Key(SDL_Scancode code, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = code;
    return event;
}

SDL_Event Motion(int dx, int dy)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    return event;
}

SDL_Event Button(Uint8 button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event Wheel(int notches)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return event;
}

// m_Input is declared last and so destroyed first, while the settings it was started with still
// exist. Init is left to Start, because some tests must change the settings before it.
class GVDI8InputTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Scope.Set(&m_Settings); }
    void TearDown() override { m_Input.Release(); }

    // A failed ASSERT in a helper leaves just the helper, so a caller that must stop as well wraps
    // this in ASSERT_NO_FATAL_FAILURE.
    void Start() { ASSERT_EQ(1, m_Input.Init()); }

    // Hands the events straight to the sink in the given order, without SDL's queue or an event
    // loop. The sink must exist, so Start comes first.
    void Feed(std::initializer_list<SDL_Event> events)
    {
        for (const SDL_Event& event : events)
            GVGetSDLEventSink()->OnSDLEvent(event);
    }

    // The events of one update, oldest first, taken out of the queue.
    std::vector<Ev> UpdateAndTake()
    {
        m_Input.Update();
        std::vector<Ev> events;
        GVInputEvent e;
        // PopEvent gives the newest first, so each event goes in front of those already taken:
        // pops of 3, 2, 1 end as 1, 2, 3. Events left over from earlier updates would come along
        // too.
        while (m_Input.PopEvent(&e))
            events.insert(events.begin(), Ev{e.Type, e.Value1, e.Value2});
        return events;
    }

    ServiceOverride m_Scope;
    GVEngineSettings m_Settings;
    GVDI8Input m_Input;
};
}

TEST(GVDIScanCodes, MapsKeysToDirectInputCodes)
{
    // DirectInput codes of extended keys have the high bit set: keypad Enter is 0x9C, which is
    // Return's 0x1C plus 0x80. A key without a code gives 0.
    const std::pair<SDL_Scancode, int> cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
        {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_SPACE, 0x39},     {SDL_SCANCODE_A, 0x1E},
        {SDL_SCANCODE_F12, 0x58},    {SDL_SCANCODE_KP_ENTER, 0x9C},  {SDL_SCANCODE_LEFT, 0xCB},
        {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_RALT, 0xB8},      {SDL_SCANCODE_AUDIONEXT, 0},
    };
    for (const auto& [sdl, dik] : cases)
        EXPECT_EQ(dik, GVDIScanCodeFromSDL(sdl)) << SDL_GetScancodeName(sdl);
    // Both neighbours of SDL's valid range count as keys without a code.
    EXPECT_EQ(0, GVDIScanCodeFromSDL(-1));
    EXPECT_EQ(0, GVDIScanCodeFromSDL(SDL_NUM_SCANCODES));
}

TEST_F(GVDI8InputTest, AKeyHeldOverFramesGivesOneDownAndOneUp)
{
    Start();
    Feed({Key(SDL_SCANCODE_SPACE, true)});
    EXPECT_EQ((std::vector<Ev>{{GV_INPUT_KEY_DOWN, 0x39, 0}}), UpdateAndTake());
    // A held key reads as 0x80, the state bit of DirectInput, so callers must test for non-zero
    // and not for 1.
    EXPECT_EQ(0x80, m_Input.IsKeyDown(0x39));
    Feed({Key(SDL_SCANCODE_SPACE, true)}); // the key repeats
    EXPECT_TRUE(UpdateAndTake().empty());
    EXPECT_EQ(0x80, m_Input.IsKeyDown(0x39));
    Feed({Key(SDL_SCANCODE_SPACE, false)});
    EXPECT_EQ((std::vector<Ev>{{GV_INPUT_KEY_UP, 0x39, 0}}), UpdateAndTake());
    EXPECT_EQ(0, m_Input.IsKeyDown(0x39));
}

TEST_F(GVDI8InputTest, KeysComeByAscendingCodeBeforeTheMouseInItsOrder)
{
    Start();
    // Fed as Space, Tab, Escape between mouse records, the keys come out sorted as 0x01, 0x0F,
    // 0x39; the mouse records follow in the order they arrived.
    Feed({Motion(3, 0), Key(SDL_SCANCODE_SPACE, true), Button(SDL_BUTTON_LEFT, true), Key(SDL_SCANCODE_TAB, true),
          Key(SDL_SCANCODE_ESCAPE, true), Key(SDL_SCANCODE_ESCAPE, false)});
    // Escape went down and up between the two reads of the key state: its
    // release waits for the next read.
    EXPECT_EQ((std::vector<Ev>{{GV_INPUT_KEY_DOWN, 0x01, 0},
                               {GV_INPUT_KEY_DOWN, 0x0F, 0},
                               {GV_INPUT_KEY_DOWN, 0x39, 0},
                               {GV_INPUT_MOUSE_MOVE, 3, 0},
                               {GV_INPUT_MOUSE_DOWN, 1, 0}}),
              UpdateAndTake());
    EXPECT_EQ((std::vector<Ev>{{GV_INPUT_KEY_UP, 0x01, 0}}), UpdateAndTake());
}

TEST_F(GVDI8InputTest, APressAndReleaseInOneFrameComeInFramesOfTheirOwn)
{
    struct Case
    {
        const char* name;
        std::vector<SDL_Event> events;
        // One list for each Update call in turn; the empty last one proves that nothing is still
        // waiting.
        std::vector<std::vector<Ev>> updates;
    };
    // SDL numbers the middle button 2 and the right one 3, the engine the other way round, so the
    // expected number is passed separately.
    const auto click = [](const char* name, Uint8 button, int32_t number) {
        return Case{name,
                    {Button(button, true), Button(button, false)},
                    {{{GV_INPUT_MOUSE_DOWN, number, 0}}, {{GV_INPUT_MOUSE_UP, number, 0}}, {}}};
    };
    // A second change of the same key or button waits for a later update, so a double tap with its
    // four changes needs four updates. Presses of different buttons don't hold each other up, as
    // the last case shows.
    const Case cases[] = {
        click("left click", SDL_BUTTON_LEFT, 1),
        click("right click", SDL_BUTTON_RIGHT, 2),
        click("middle click", SDL_BUTTON_MIDDLE, 3),
        {"key tap",
         {Key(SDL_SCANCODE_ESCAPE, true), Key(SDL_SCANCODE_ESCAPE, false)},
         {{{GV_INPUT_KEY_DOWN, 0x01, 0}}, {{GV_INPUT_KEY_UP, 0x01, 0}}, {}}},
        {"key double tap",
         {Key(SDL_SCANCODE_SPACE, true), Key(SDL_SCANCODE_SPACE, false), Key(SDL_SCANCODE_SPACE, true),
          Key(SDL_SCANCODE_SPACE, false)},
         {{{GV_INPUT_KEY_DOWN, 0x39, 0}},
          {{GV_INPUT_KEY_UP, 0x39, 0}},
          {{GV_INPUT_KEY_DOWN, 0x39, 0}},
          {{GV_INPUT_KEY_UP, 0x39, 0}},
          {}}},
        // The movement after the release waits with it, so the release comes
        // where the hand let go.
        {"click with a move between",
         {Motion(4, 0), Button(SDL_BUTTON_LEFT, true), Motion(0, 5), Button(SDL_BUTTON_LEFT, false), Motion(6, 0)},
         {{{GV_INPUT_MOUSE_MOVE, 4, 0}, {GV_INPUT_MOUSE_DOWN, 1, 0}, {GV_INPUT_MOUSE_MOVE, 0, 5}},
          {{GV_INPUT_MOUSE_UP, 1, 0}, {GV_INPUT_MOUSE_MOVE, 6, 0}},
          {}}},
        {"two buttons in one frame",
         {Button(SDL_BUTTON_LEFT, true), Button(SDL_BUTTON_RIGHT, true)},
         {{{GV_INPUT_MOUSE_DOWN, 1, 0}, {GV_INPUT_MOUSE_DOWN, 2, 0}}, {}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Start());
        for (const SDL_Event& event : c.events)
            GVGetSDLEventSink()->OnSDLEvent(event);
        for (size_t frame = 0; frame < c.updates.size(); ++frame)
            EXPECT_EQ(c.updates[frame], UpdateAndTake()) << "frame " << frame;
        // The next case calls Init again on the same object and must not inherit held buttons or a
        // waiting release.
        m_Input.Release();
    }
}

TEST_F(GVDI8InputTest, MouseRecordsBecomeEvents)
{
    struct Case
    {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<Ev> expected;
    };
    // A motion on both axes becomes two events, x before y. A wheel notch counts 120, so -2 gives
    // -240, and the fourth button is reported as number 0.
    const Case cases[] = {
        {"diagonal move, y downwards", {Motion(5, -7)}, {{GV_INPUT_MOUSE_MOVE, 5, 0}, {GV_INPUT_MOUSE_MOVE, 0, -7}}},
        {"left press and release within a frame: the release waits",
         {Button(SDL_BUTTON_LEFT, true), Button(SDL_BUTTON_LEFT, false)},
         {{GV_INPUT_MOUSE_DOWN, 1, 0}}},
        {"right is 2, middle is 3",
         {Button(SDL_BUTTON_RIGHT, true), Button(SDL_BUTTON_MIDDLE, true)},
         {{GV_INPUT_MOUSE_DOWN, 2, 0}, {GV_INPUT_MOUSE_DOWN, 3, 0}}},
        {"a fourth button", {Button(SDL_BUTTON_X1, true)}, {{GV_INPUT_MOUSE_DOWN, 0, 0}}},
        {"wheel", {Wheel(1), Wheel(-2)}, {{GV_INPUT_MOUSE_WHEEL, 120, 0}, {GV_INPUT_MOUSE_WHEEL, -240, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GVDI8Input input;
        ASSERT_EQ(1, input.Init());
        for (const SDL_Event& event : c.events)
            GVGetSDLEventSink()->OnSDLEvent(event);
        input.Update();
        std::vector<Ev> got;
        // Index 0 is the newest event, so counting down yields the oldest first. The comparison
        // comes before the decrement: the body sees count - 1 down to 0, and an empty queue skips
        // the loop.
        for (uint32_t i = input.GetEventCount(); i-- > 0;)
        {
            GVInputEvent e;
            ASSERT_EQ(1, input.GetEvent(&e, i));
            got.push_back(Ev{e.Type, e.Value1, e.Value2});
        }
        EXPECT_EQ(c.expected, got);
    }
}

TEST_F(GVDI8InputTest, ButtonStateFollowsTheRecords)
{
    Start();
    Feed({Button(SDL_BUTTON_RIGHT, true)});
    m_Input.Update();
    EXPECT_EQ(1, m_Input.IsMouseButtonDown(2));
    EXPECT_EQ(1, m_Input.IsMouseButtonDown(0x102)) << "only the low byte counts";
    EXPECT_EQ(0, m_Input.IsMouseButtonDown(1));
    EXPECT_EQ(0, m_Input.IsMouseButtonDown(4));
    // Right goes up and left goes down in the same update, since they are different buttons.
    // Left's release is its second change and stays back.
    Feed({Button(SDL_BUTTON_RIGHT, false), Button(SDL_BUTTON_LEFT, true), Button(SDL_BUTTON_LEFT, false)});
    m_Input.Update();
    EXPECT_EQ(0, m_Input.IsMouseButtonDown(2));
    EXPECT_EQ(1, m_Input.IsMouseButtonDown(1)) << "the release waits for the next update";
    m_Input.Update();
    EXPECT_EQ(0, m_Input.IsMouseButtonDown(1));
}

TEST_F(GVDI8InputTest, AnOverflowDropsThatCallsMouseEvents)
{
    Start();
    // One more than the 256 records the buffer holds. The update then loses all its mouse events,
    // not just the last one, while the key still arrives; the following update works normally.
    for (int i = 0; i < 257; ++i)
        Feed({Motion(1, 0)});
    Feed({Key(SDL_SCANCODE_A, true)});
    EXPECT_EQ((std::vector<Ev>{{GV_INPUT_KEY_DOWN, 0x1E, 0}}), UpdateAndTake()) << "keys still come";
    Feed({Motion(2, 0)});
    EXPECT_EQ((std::vector<Ev>{{GV_INPUT_MOUSE_MOVE, 2, 0}}), UpdateAndTake());
    for (int i = 0; i < 256; ++i)
        Feed({Motion(1, 0)});
    EXPECT_EQ(256u, UpdateAndTake().size()) << "a full buffer is no overflow";
}

TEST_F(GVDI8InputTest, TheQueueIsReadNewestFirstAndKeepsWhatNobodyPops)
{
    Start();
    Feed({Motion(1, 0), Motion(2, 0)});
    m_Input.Update();
    Feed({Motion(3, 0)});
    m_Input.Update();
    ASSERT_EQ(3u, m_Input.GetEventCount());
    GVInputEvent e;
    ASSERT_EQ(1, m_Input.GetEvent(&e, 0));
    EXPECT_EQ(3, e.Value1);
    ASSERT_EQ(1, m_Input.GetEvent(&e, 2));
    EXPECT_EQ(1, e.Value1);
    EXPECT_EQ(0, m_Input.GetEvent(&e, 3));
    // A null pointer discards the newest event, here the 3, so the next pop gives 2.
    ASSERT_EQ(1, m_Input.PopEvent(nullptr));
    ASSERT_EQ(1, m_Input.PopEvent(&e));
    EXPECT_EQ(2, e.Value1);
    ASSERT_EQ(1, m_Input.PopEvent(&e));
    // Recognisable values: reading from an empty queue must return 0 and leave the caller's struct
    // as it was.
    GVInputEvent untouched{7, 8, 9};
    EXPECT_EQ(0, m_Input.PopEvent(&untouched));
    EXPECT_EQ(0, m_Input.GetEvent(&untouched, 0));
    EXPECT_EQ(7, untouched.Type);
    EXPECT_EQ(9, untouched.Value2);
}

TEST_F(GVDI8InputTest, LosingTheFocusReleasesWhatIsHeld)
{
    Start();
    Feed({Button(SDL_BUTTON_LEFT, true), Key(SDL_SCANCODE_LSHIFT, true)});
    m_Input.Update();
    EXPECT_EQ(1, m_Input.IsMouseButtonDown(1));
    // Takes out the two press events, so that the releases below stand alone.
    while (m_Input.PopEvent(nullptr))
    {
    }
    GVGetSDLEventSink()->OnFocusChange(0);
    EXPECT_EQ((std::vector<Ev>{{GV_INPUT_KEY_UP, 0x2A, 0}, {GV_INPUT_MOUSE_UP, 1, 0}}), UpdateAndTake());
    EXPECT_EQ(0, m_Input.IsMouseButtonDown(1));
    EXPECT_EQ(0, m_Input.IsKeyDown(0x2A));
}

TEST_F(GVDI8InputTest, TheExclusiveMouseYieldsNothingUntilItIsAcquired)
{
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("input", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(nullptr, window);
    GVSetSDLWindow(window);
    m_Settings.ExclusiveMouse = 1;
    Start();
    Feed({Motion(4, 0)}); // before the window is shown: not acquired
    GVGetSDLEventSink()->OnFocusChange(1);
    Feed({Motion(5, 0)});
    EXPECT_TRUE(UpdateAndTake().empty()) << "the first update acquires the mouse";
    Feed({Motion(6, 0)});
    EXPECT_EQ((std::vector<Ev>{{GV_INPUT_MOUSE_MOVE, 6, 0}}), UpdateAndTake());
    GVGetSDLEventSink()->OnFocusChange(0);
    Feed({Motion(7, 0)});
    EXPECT_TRUE(UpdateAndTake().empty()) << "the foreground mouse is lost with the focus";
    // The input lets go before its window is destroyed, and the global window pointer is cleared
    // before it could dangle.
    m_Input.Release();
    GVSetSDLWindow(nullptr);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(GVDI8InputTest, ReleaseClearsTheStatesButKeepsTheQueue)
{
    Start();
    Feed({Key(SDL_SCANCODE_A, true), Button(SDL_BUTTON_LEFT, true)});
    m_Input.Update();
    // TearDown releases a second time after this, so Release must stand being called twice.
    m_Input.Release();
    EXPECT_EQ(nullptr, GVGetSDLEventSink());
    EXPECT_EQ(0, m_Input.IsKeyDown(0x1E));
    EXPECT_EQ(0, m_Input.IsMouseButtonDown(1));
    EXPECT_EQ(2u, m_Input.GetEventCount());
    m_Input.Update(); // nothing to read, nothing happens
    EXPECT_EQ(2u, m_Input.GetEventCount());
}

TEST_F(GVDI8InputTest, AnExclusiveMouseWithoutAWindowFailsToStart)
{
    // The log's relative path lands in the temporary directory. The locals are destroyed in
    // reverse, so the override goes before the log it points to, and the log before its directory.
    TempWorkingDirectory dir;
    GVLog log;
    ASSERT_EQ(1, log.Open("syslog.html"));
    ServiceOverride logged(&log);
    m_Settings.ExclusiveMouse = 1;
    EXPECT_EQ(0, m_Input.Init());
    EXPECT_NE(std::string::npos, dir.ReadFile("syslog.html").find("Can't create mouse. SetCooperativeLevel() failed."));
}
