/*
 * Checks the editor as a whole: its start, the drawing order of a frame, running without a font or
 * textures, shutdown, and callbacks that have nothing to act on. Each test calls Start itself, so
 * it can first remove a file or put its own log in place. The results are read from the recorded
 * render calls, the particle manager, the font list and the log page.
 */
#include "tests/tools/particle_editor/PsEditorTestEnvironment.h"

#include "engine/gui/GVGUICallback.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/media/GVParticleEmitter.h"
#include "engine/media/GVParticleSystem.h"
#include "engine/render/GVGUIFont.h"
#include "tests/fakes/LogCapture.h"
#include "tests/fakes/ServiceOverride.h"
#include "tools/particle_editor/GVParticleEditorCallbacks.h"

#include <filesystem>

TEST_F(PsEditorTest, InitMakesTheFontAtHeightSixteenAndFrameDrawsParticlesUnderTheWindows)
{
    Start();
    ASSERT_TRUE(fonts.HasFont("FONT_BASE_1"));
    EXPECT_EQ(fonts.GetCurrentFont()->GetHeight(), 16);
    EXPECT_EQ(gui.GetFontName(), "FONT_BASE_1");
    OnMainWndNewEmitter(nullptr, 0, 0);
    // Drops the calls made during the start, so the first and last recorded calls belong to drawn
    // frames.
    render.ClearCalls();
    Frame();
    Frame();

    const auto& calls = render.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().Slot, GV_RS_SET_CLEAR_COLOR);
    EXPECT_EQ(calls.back().Slot, GV_RS_END_SCENE);
    // Particles (textured quads with b.tga) come before the first window text.
    size_t firstParticle = calls.size();
    // This index moves on to the latest match, while firstParticle left at calls.size() means that
    // none was found. Setting the texture is not counted, since that call draws nothing.
    size_t lastParticle = 0;
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].BoundTexture == particles.FindTexture("b.tga") && calls[i].Slot != GV_RS_SET_TEXTURE)
        {
            firstParticle = std::min(firstParticle, i);
            lastParticle = i;
        }
    ASSERT_LT(firstParticle, calls.size()) << "no particle was drawn";
    ASSERT_FALSE(render.Texts().empty());
    EXPECT_EQ(render.Texts().front().Font, "FONT_BASE_1");
    // The whole frame's text comes after the particles: the GUI draws last.
    size_t firstGuiDraw = calls.size();
    // The search starts behind the last particle, so a font binding from before it can't satisfy
    // the check.
    for (size_t i = lastParticle + 1; i < calls.size(); ++i)
        if (calls[i].Slot == GV_RS_SET_TEXTURE && calls[i].Texture == fonts.GetFont("FONT_BASE_1")->GetTexture())
        {
            firstGuiDraw = i;
            break;
        }
    EXPECT_LT(firstGuiDraw, calls.size()) << "the font texture is bound after the particles";
}

TEST_F(PsEditorTest, MissingFontLeavesTheEditorRunningAndSaysSoOnce)
{
    // The file has to go before Start, which is when the font is made.
    std::filesystem::remove(directory.Path() / "Data" / "font_base_1.tga");
    GVLog log;
    log.Open("syslog.html");
    // The log is in place before Start to catch the message about the font, and the five frames
    // that follow would show a message repeated for each frame. It is declared after the log, so
    // it is destroyed first.
    ServiceOverride logged(&log);
    Start();
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_TRUE(Visible("PSEDITOR_MAINWND"));
    EXPECT_TRUE(render.Texts().empty());
    // The page is read from disk, so it is closed first to have every line written out.
    log.Close();
    const std::string page = directory.ReadFile("syslog.html");
    const std::string line = "font_base_1.tga";
    size_t count = 0;
    for (size_t at = page.find(line); at != std::string::npos; at = page.find(line, at + 1))
        ++count;
    EXPECT_EQ(count, 1u);
    EXPECT_NE(page.find("runs without text"), std::string::npos);
    EXPECT_EQ(page.find("Can't select font"), std::string::npos);
}

TEST_F(PsEditorTest, ShutdownFreesTexturesSystemsAndTheFont)
{
    Start();
    OnMainWndNewEmitter(nullptr, 0, 0);
    Frame();
    editor->Shutdown();
    EXPECT_TRUE(particles.Systems().empty());
    EXPECT_TRUE(particles.Textures().empty());
    EXPECT_FALSE(fonts.HasFont("FONT_BASE_1"));
    // The renderer's own count also catches a texture that was dropped from the lists above
    // without being freed.
    EXPECT_EQ(render.LiveTextureCount(), 0);
    delete editor;
    // Both pointers are cleared so that nothing reaches the deleted editor through them
    // afterwards.
    editor = nullptr;
    g_ParticleEditor = nullptr;
}

TEST_F(PsEditorTest, CenterWindowUsesIntegerHalves)
{
    Start();
    GVGUIWindow* window = gui.CreateWindow(0, "W", "", 0, 0, 301, 125, nullptr, 0);
    CenterWindow(window);
    // The halves are cut separately: 301 / 2 gives 150 and 125 / 2 gives 62, so the window stands
    // at 362, 322. Halving the difference instead, as in (1024 - 301) / 2 = 361, would put it one
    // pixel off.
    EXPECT_EQ(window->X(), 512 - 150);
    EXPECT_EQ(window->Y(), 384 - 62);
}

TEST_F(PsEditorTest, WithoutParticleTexturesNewEmittersKeepTheDefaultTexture)
{
    // The folder is missing from the start here, so Start itself has to cope with finding no
    // textures.
    std::filesystem::remove_all(directory.Path() / "Data" / "ps");
    Start();
    EXPECT_TRUE(particles.Textures().empty());
    OnMainWndNewEmitter(nullptr, 0, 0);
    ASSERT_EQ(EmitterCount(), 1u);
    EXPECT_EQ(Emitter(0)->GetTexture(), "NO_TEXTURE_!");
    EXPECT_TRUE(ListRows("PSEDITOR_VISUALIZATIONEWND_TEXTURESLIST").empty());
    Frame();
}

// Every callback is safe while the live list is empty (the manager may be
// emptied behind the editor) and while no emitter is selected.
TEST_F(PsEditorTest, CallbacksWithoutSystemOrEmitterDoNothing)
{
    Start();
    // The order matters: the entries before OnMainWndNewEmitter run on an empty system, and
    // OnMainWndDeleteEmitter right after it removes the new emitter, so the rest again find none
    // selected. A new callback belongs in this list too.
    const GVGUICallback callbacks[] = {
        OnMainWndSave, OnMainWndLifetime, OnMainWndRestart, OnMainWndEmitList, OnMainWndNewEmitter,
        OnMainWndDeleteEmitter, OnEmitterWndName, OnEmitterWndRenderable, OnEmitterWndEmitMax,
        OnEmitterWndEmitValue, OnEmitterWndEmitSlider, OnEmitterWndStartXMin, OnEmitterWndStartYMin,
        OnEmitterWndStartXMax, OnEmitterWndStartYMax, OnEmitterWndLifeRange, OnEmitterWndLifeMinValue,
        OnEmitterWndLifeMinSlider, OnEmitterWndLifeMaxValue, OnEmitterWndLifeMaxSlider, OnMovementWndDirSlider,
        OnMovementWndSpreadSlider, OnMovementWndSpdLinRange, OnMovementWndSpdLinMinSlider,
        OnMovementWndSpdLinMaxSlider, OnMovementWndSpdAngRange, OnMovementWndSpdAngMinSlider,
        OnMovementWndSpdAngMaxSlider, OnMovementWndAccLinRange, OnMovementWndAccLinMinSlider,
        OnMovementWndAccLinMaxSlider, OnMovementWndAccTanRange, OnMovementWndAccTanMinSlider,
        OnMovementWndAccTanMaxSlider, OnVisualizationWndSizeRange, OnVisualizationWndSizeStartSlider,
        OnVisualizationWndSizeEndSlider, OnVisualizationWndSizeVarSlider, OnVisualizationWndSpinStartSlider,
        OnVisualizationWndSpinEndSlider, OnVisualizationWndSpinVarSlider, OnVisualizationWndAlphaStartSlider,
        OnVisualizationWndAlphaEndSlider, OnVisualizationWndAlphaVarSlider, OnVisualizationWndStartColorRSlider,
        OnVisualizationWndStartColorREdit, OnVisualizationWndStartColorGSlider, OnVisualizationWndStartColorGEdit,
        OnVisualizationWndStartColorBSlider, OnVisualizationWndStartColorBEdit, OnVisualizationWndEndColorRSlider,
        OnVisualizationWndEndColorREdit, OnVisualizationWndEndColorGSlider, OnVisualizationWndEndColorGEdit,
        OnVisualizationWndEndColorBSlider, OnVisualizationWndEndColorBEdit, OnVisualizationWndUpdateList,
        OnVisualizationWndTexturesList};
    for (GVGUICallback callback : callbacks)
        callback(nullptr, 0, 0);
    EXPECT_EQ(EmitterCount(), 0u); // NEW EMITER made one, DELETE removed it
    // Empties the manager without telling the editor, so the second pass finds no system at all.
    // OnMainWndNewEmitter must then add nothing and must not make a system of its own.
    particles.ClearInstances();
    for (GVGUICallback callback : callbacks)
        callback(nullptr, 0, 0);
    EXPECT_TRUE(particles.Systems().empty());
    Frame();
}
