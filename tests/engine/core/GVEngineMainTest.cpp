/*
 * Runs WinMain from start to end against a fake window, input and render system that the class
 * factory hands out, with the application hooks defined here as well. Hooks and fakes write to one
 * journal, and comparing it with an expected list checks both which steps ran and in what order. A
 * shared script tells the fakes where to fail, and the fixture resets journal and script before
 * each test. The fake window's loop calls the frame hook itself, for a set number of frames.
 */
#include "engine/core/GVEngineMain.h"

#include "engine/core/GVAppHooks.h"
#include "engine/core/GVClassFactory.h"
#include "engine/core/GVClassIds.h"
#include "engine/core/GVEngineCore.h"
#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVIInput.h"
#include "engine/core/GVIWindow.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/serialize/GVFilesManager.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/RecordingRenderSystem.h"
#include "tests/fakes/ServiceOverride.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

int g_ParticleEditorMode = 0;

namespace
{
// Everything that happens, in order, across the hooks and the fakes.
std::vector<std::string> g_Journal;

// What the fakes do in the next WinMain call. The defaults describe a run that succeeds: an int of
// 0 makes that step report failure, a bool of false makes the factory's maker return null.
struct Script
{
    int windowCreate = 1;
    int inputInit = 1;
    int renderInit = 1;
    bool makeWindow = true;
    bool makeInput = true;
    bool makeRender = true;
    int frames = 2;
};
Script g_Script;
// Not an owner: WinMain lets go of the object before it returns, so read this only while WinMain
// runs, as the init hook does.
RecordingRenderSystem* g_Render = nullptr;
// Run by the init hook, when the render system is set up and still alive.
void (*g_OnInit)() = nullptr;

class FakeWindow final : public GVIWindow
{
public:
    ~FakeWindow() override { g_Journal.push_back("window deleted"); }
    void Release() override { g_Journal.push_back("window release"); }
    int Create(const char* const* caption, GVEngineSettings* settings) override
    {
        // The width in the entry shows whether the configure hook ran first: it sets 1024, and the
        // expected lists hold "window create Kelvara 1024".
        g_Journal.push_back(std::string("window create ") + *caption + " " + std::to_string(settings->Width));
        // The fake logs this line itself, because the "window create" case looks for it in the
        // log.
        if (!g_Script.windowCreate)
            GetLog()->Error("CreateWindowEx failed.");
        return g_Script.windowCreate;
    }
    void Run() override
    {
        g_Journal.push_back("run");
        // The loop ends by count, so no test depends on Quit, and the frame hook's result is not
        // looked at.
        for (int i = 0; i < g_Script.frames; ++i)
            AppFrame(GetEngineCore(), GetRenderSystem());
    }
    void Quit() override {}
    void Show() override { g_Journal.push_back("show"); }
    void Hide() override {}
    int IsActive() override { return 1; }
    void SetActive(int) override {}
    void OnActivate() override {}
    void OnDeactivate() override {}
};

class FakeInput final : public GVIInput
{
public:
    ~FakeInput() override { g_Journal.push_back("input deleted"); }
    void Release() override { g_Journal.push_back("input release"); }
    int Init() override
    {
        g_Journal.push_back("input init");
        return g_Script.inputInit;
    }
    void Update() override {}
    uint32_t GetEventCount() override { return 0; }
    int PopEvent(GVInputEvent*) override { return 0; }
    int GetEvent(GVInputEvent*, uint32_t) override { return 0; }
    int IsKeyDown(uint8_t) override { return 0; }
    int IsMouseButtonDown(uint32_t) override { return 0; }
};

GVObject* MakeWindow() { return g_Script.makeWindow ? new FakeWindow : nullptr; }
GVObject* MakeInput() { return g_Script.makeInput ? new FakeInput : nullptr; }
GVObject* MakeRender()
{
    // Returns before the journal entry, so "render made" appears only when there is an object.
    if (!g_Script.makeRender)
        return nullptr;
    g_Journal.push_back("render made");
    g_Render = new RecordingRenderSystem;
    // Has to be set here: WinMain gets the object straight from the factory and initializes it
    // before any hook could reach it.
    g_Render->InitResult = g_Script.renderInit;
    return g_Render;
}
}

// WinMain calls these hooks by name, so they stand outside the unnamed namespace. With an empty
// command line the entry is "configure " with its trailing space, as the failure cases expect.
void AppConfigure(GVEngineCore*, GVEngineSettings* settings, GVString commandLine)
{
    g_Journal.push_back("configure " + commandLine);
    settings->Caption = "Kelvara";
    settings->Width = 1024;
}
void AppInit(GVEngineCore*)
{
    g_Journal.push_back("init");
    if (g_OnInit)
        g_OnInit();
}
int AppFrame(GVEngineCore*, GVIRenderSystem*)
{
    g_Journal.push_back("frame");
    return 1;
}
void AppShutdown() { g_Journal.push_back("shutdown"); }

// Puts the fakes in the factory for the length of one test. The settings, files and images objects
// are members, so a test can change m_Settings before it calls WinMain and the services see the
// change.
class GVEngineMainTest : public ::testing::Test
{
protected:
    GVEngineMainTest()
    {
        g_Journal.clear();
        g_Script = Script{};
        // Forgets the last test's object, so a check that runs without a render system fails on
        // null and doesn't read a stale pointer.
        g_Render = nullptr;
        m_Services.Set(&m_Settings, &m_Files, &m_Images);
        m_Services.Clear<GVEngineCore>();
        GVClassFactory::RegisterClass(GV_CLASS_WINDOW, MakeWindow);
        GVClassFactory::RegisterClass(GV_CLASS_INPUT, MakeInput);
        GVClassFactory::RegisterClass(GV_CLASS_RENDER_D3D8, MakeRender);
    }
    ~GVEngineMainTest() override
    {
        // The factory's table is shared by the whole test program, so the makers must not stay
        // behind.
        for (int id : {GV_CLASS_WINDOW, GV_CLASS_INPUT, GV_CLASS_RENDER_D3D8})
            GVClassFactory::RegisterClass(id, nullptr);
    }

    LogCapture m_Log;
    ServiceOverride m_Services;
    GVEngineSettings m_Settings;
    GVFilesManager m_Files;
    GVImageCodecManager m_Images;
};

TEST_F(GVEngineMainTest, RunsTheHooksAroundTheLoopAndFreesInTheDesignedOrder)
{
    GVEngineStartup startup;
    startup.CommandLine = "-windowed -width 800";
    EXPECT_EQ(0, WinMain(startup));
    // Objects go in the reverse order of their making, input before window, each released before
    // it is deleted. The render system's end has no entry, as the recording fake writes none to
    // this journal.
    const std::vector<std::string> expected = {
        "configure -windowed -width 800", "window create Kelvara 1024", "input init", "render made", "show",
        "init", "run", "frame", "frame", "shutdown",
        "input release", "input deleted", "window release", "window deleted",
    };
    EXPECT_EQ(expected, g_Journal);
    // The accessors must not keep pointers to the objects that were just freed.
    EXPECT_EQ(nullptr, GetWindow());
    EXPECT_EQ(nullptr, GetInput());
    EXPECT_EQ(nullptr, GetRenderSystem());
}

namespace
{
// Runs inside WinMain through g_OnInit. A failed ASSERT leaves only this function, and WinMain
// goes on.
void CheckDefaultRenderStates()
{
    ASSERT_NE(nullptr, g_Render);
    std::vector<GVRenderSlot> slots;
    for (const auto& call : g_Render->Calls())
        slots.push_back(call.Slot);
    // Compares the whole call list, so an extra, lost or moved call before the init hook fails the
    // test: first the initialization, then the seven states.
    const std::vector<GVRenderSlot> expected = {
        GV_RS_INIT, GV_RS_DISABLE_LIGHTING, GV_RS_SET_CLEAR_COLOR, GV_RS_SET_ALPHA_FUNC,
        GV_RS_SET_BLEND_FUNC, GV_RS_ENABLE_ALPHA_TEST, GV_RS_ENABLE_BLENDING, GV_RS_DISABLE_TEXTURING,
    };
    EXPECT_EQ(expected, slots);
    const auto& state = g_Render->GetState();
    EXPECT_EQ(GVColor(96, 128, 128, 255), state.ClearColor);
    EXPECT_EQ(GV_CMP_NOT_EQUAL, state.AlphaFunc);
    EXPECT_FLOAT_EQ(0.0f, state.AlphaReference);
    EXPECT_EQ(GV_BLEND_SRC_ALPHA, state.BlendSource);
    EXPECT_EQ(GV_BLEND_INV_SRC_ALPHA, state.BlendDestination);
    EXPECT_TRUE(state.AlphaTest);
    EXPECT_TRUE(state.Blending);
    EXPECT_FALSE(state.Texturing);
    EXPECT_FALSE(state.Lighting);
}
}

TEST_F(GVEngineMainTest, SetsTheSevenDefaultRenderStatesBeforeTheInitHook)
{
    g_OnInit = CheckDefaultRenderStates;
    EXPECT_EQ(0, WinMain(GVEngineStartup{}));
    // The fixture does not reset this pointer; left set, it would run the checks in later tests
    // too.
    g_OnInit = nullptr;
}

TEST_F(GVEngineMainTest, EachStartupFailureLogsEndsWithOneAndRunsNoFurtherHook)
{
    struct Case
    {
        const char* name;
        // Runs after script and settings are reset and just before WinMain, so it changes only
        // what its own case needs.
        void (*arrange)(Script&, GVEngineSettings&);
        // Null where the fake fails without logging; the log is then not looked at.
        const char* logLine;
        std::vector<std::string> journal;
    };
    // Each journal runs up to the failing step and then shows the freeing of what existed by then.
    // With no window there is nothing to free, so "configure " stands alone; when the render
    // system fails, input and window both go. The OpenGL case fails because the fixture registers
    // no maker for that id, and the configure hook leaves RenderClassId as the case set it.
    const Case cases[] = {
        {"no window", [](Script& s, GVEngineSettings&) { s.makeWindow = false; },
         "Error: (GVIWindow*)GVClassFactory::GetClassObject(GV_CLASS_WINDOW) failed.", {"configure "}},
        {"window create", [](Script& s, GVEngineSettings&) { s.windowCreate = 0; }, "Error: CreateWindowEx failed.",
         {"configure ", "window create Kelvara 1024", "window release", "window deleted"}},
        {"no input", [](Script& s, GVEngineSettings&) { s.makeInput = false; },
         "Error: (GVIInput*)GVClassFactory::GetClassObject(GV_CLASS_INPUT) failed.",
         {"configure ", "window create Kelvara 1024", "window release", "window deleted"}},
        {"input init", [](Script& s, GVEngineSettings&) { s.inputInit = 0; }, nullptr,
         {"configure ", "window create Kelvara 1024", "input init", "input release", "input deleted",
          "window release", "window deleted"}},
        {"no Direct3D 8", [](Script& s, GVEngineSettings&) { s.makeRender = false; },
         "Error: (GVIRenderSystem*)GVClassFactory::GetClassObject(GV_CLASS_RENDER_D3D8) failed.",
         {"configure ", "window create Kelvara 1024", "input init", "input release", "input deleted",
          "window release", "window deleted"}},
        {"no OpenGL", [](Script&, GVEngineSettings& settings) { settings.RenderClassId = GV_CLASS_RENDER_GL; },
         "Error: (GVIRenderSystem*)GVClassFactory::GetClassObject(GV_CLASS_RENDER_GL) failed.",
         {"configure ", "window create Kelvara 1024", "input init", "input release", "input deleted",
          "window release", "window deleted"}},
        {"render init", [](Script& s, GVEngineSettings&) { s.renderInit = 0; }, nullptr,
         {"configure ", "window create Kelvara 1024", "input init", "render made", "input release",
          "input deleted", "window release", "window deleted"}},
    };
    for (const Case& c : cases)
    {
        g_Journal.clear();
        g_Script = Script{};
        // Assigns into the same object, so the pointer given to the services stays good.
        m_Settings = GVEngineSettings{};
        c.arrange(g_Script, m_Settings);
        EXPECT_EQ(1, WinMain(GVEngineStartup{})) << c.name;
        EXPECT_EQ(c.journal, g_Journal) << c.name;
        if (c.logLine)
        {
            // One capture serves all the cases. Their lines all differ, so a case can't pass on a
            // line that an earlier one logged.
            EXPECT_TRUE(m_Log.Contains(c.logLine)) << c.name;
        }
        EXPECT_EQ(nullptr, GetWindow()) << c.name;
        EXPECT_EQ(nullptr, GetRenderSystem()) << c.name;
    }
}

TEST_F(GVEngineMainTest, AnUnknownRenderClassFailsWithoutAMessage)
{
    m_Settings.RenderClassId = 9;
    const std::string before = m_Log.Page();
    EXPECT_EQ(1, WinMain(GVEngineStartup{}));
    // Starts the search where the page ended before the run, so only text added by WinMain counts.
    EXPECT_EQ(std::string::npos, m_Log.Page().find("GetClassObject", before.size()));
}
