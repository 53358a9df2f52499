// The help pages as a player sees them, drawn through the Direct3D 8 render
// system on the software device at 1024 x 768 from the generated game data and
// compared with their golden pictures: the Logic page while its row slides
// under the cursor (2.0 s) and after the release with the solved badge
// (3.0 s), the Quest page at 3.7 s (a group bursting, the bonus icon clicking,
// ice flying off, the cube at its fourth stage), and the Logic side panel with
// its preview of a fixture puzzle. The pages are laid out as the help dialog places
// its controls; the demonstrations run from the start at 60 frames a second on
// the fake clock, and the picture compared is drawn once more without time
// passing, so a drawing that moves things on would show.
//
// KELVARA_UPDATE_GOLDEN=1 writes the golden pictures instead of comparing.
#include "engine/core/GVMath.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/image/GVImage.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVIRenderTexture.h"
#include "engine/render/GVTextureParams.h"
#include "game/board/KVRField.h"
#include "game/controls/KVRButtonGameLogicMenu.h"
#include "game/controls/KVRButtonLogicSmall.h"
#include "game/controls/KVRButtonLogicTri.h"
#include "game/controls/KVRButtonSmall.h"
#include "game/controls/KVRCheckBox.h"
#include "game/controls/KVRDlgGameMenuLogic.h"
#include "game/controls/KVRDlgHelp.h"
#include "game/controls/KVRDotsIndicator.h"
#include "game/controls/KVRFieldView.h"
#include "game/controls/KVRHelpCursor.h"
#include "game/controls/KVRHelpIceCube.h"
#include "game/controls/KVRHelpLogicDemo.h"
#include "game/controls/KVRHelpQuestDemo.h"
#include "game/controls/KVRLogicItemsPreview.h"
#include "game/controls/KVRStaticNumber.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/FakeGameWorld.h"
#include "tests/fakes/FixedRandom.h"
#include "tests/fakes/GameDataFiles.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/platform/render_d3d8/D3D8TestScene.h"
#include "tests/game/controls/ControlsTestKit.h"
#include "tests/support/image/TestGolden.h"
#include "tests/support/image/TestImageDiff.h"
#include "tests/support/image/TestImageFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A pixel matches when each channel is within 3 of the golden one (JPEG
// decoders and bilinear sampling may round a unit or two apart); at most 32
// pixels of the 786,432 may differ beyond that, for edges of the turned ice
// pieces whose coverage hangs on the last bit of a sine. The smallest fault
// these pictures must catch, a crystal one burst frame or one cell off, changes
// hundreds of pixels (see the fault tests).
constexpr int kChannelTolerance = 3;
constexpr int kMaxDifferingPixels = 32;

std::string GoldenPath(const std::string& name)
{
    return std::string(KELVARA_GOLDEN_DIR) + "/controls/" + name + ".png";
}

// What the loading screen puts in the caches for these pages, with its
// parameters.
struct Preload
{
    int kept;
    const char* baseName;
    const char* key;
    const GVTextureParams* params;
};
const Preload kPreloads[] = {
    {1, "items\\game_item_01", "KVR_ITEM_01", &GV_TEXTURE_PARAMS_REPEAT},
    {1, "items\\game_item_02", "KVR_ITEM_02", &GV_TEXTURE_PARAMS_REPEAT},
    {1, "items\\game_item_03", "KVR_ITEM_03", &GV_TEXTURE_PARAMS_REPEAT},
    {1, "items\\game_item_04", "KVR_ITEM_04", &GV_TEXTURE_PARAMS_REPEAT},
    {1, "items\\game_item_05", "KVR_ITEM_05", &GV_TEXTURE_PARAMS_REPEAT},
    {1, "items\\game_item_06", "KVR_ITEM_06", &GV_TEXTURE_PARAMS_REPEAT},
    {1, "items\\game_item_07", "KVR_ITEM_07", &GV_TEXTURE_PARAMS_REPEAT},
    {1, "items\\game_item_08", "KVR_ITEM_08", &GV_TEXTURE_PARAMS_REPEAT},
    {0, "items\\icecube\\icecube_1", "KVR_ICECUBE1_TEX", &GV_TEXTURE_PARAMS_REPEAT},
    {0, "items\\icecube\\icecube_2", "KVR_ICECUBE2_TEX", &GV_TEXTURE_PARAMS_REPEAT},
    {0, "items\\icecube\\icecube_3", "KVR_ICECUBE3_TEX", &GV_TEXTURE_PARAMS_REPEAT},
    {0, "items\\icecube\\icecube_4", "KVR_ICECUBE4_TEX", &GV_TEXTURE_PARAMS_REPEAT},
    {0, "items\\icecube\\icecube_5", "KVR_ICECUBE5_TEX", &GV_TEXTURE_PARAMS_REPEAT},
    {1, "items\\bonuses\\bonus_01", "KVR_BONUS_01", &GV_TEXTURE_PARAMS_REPEAT},
    {1, "gui\\cursor", "KVR_CURSOR_TEX", &GV_TEXTURE_PARAMS_REPEAT},
    {1, "gui\\logic_items", "KVR_LOGICITEMSPREVIEW_TEX", &GV_TEXTURE_PARAMS_REPEAT},
    {1, "gui\\btn_logic1", "KVRBTN_LOGICSMALL_TEX", &GV_TEXTURE_PARAMS_CLAMP},
};

class HelpGolden : public ::testing::Test
{
protected:
    HelpGolden() : data(KELVARA_DATA_DIR)
    {
        services.Set(&fonts, &gui);
    }

    ~HelpGolden() override
    {
        // Windows before the caches they draw from; textures before the device.
        gui.Release();
        ReleaseWorldCaches(world.World());
        fonts.Release();
    }

    void SetUp() override
    {
        if (!scene.Ok())
            GTEST_SKIP() << "no SDL dummy video: " << SDL_GetError();
        if (!data.Ok())
            GTEST_SKIP() << "no generated data in " << data.Folder() << " (build the default preset first)";
        ASSERT_TRUE(data.LoadFont("FONT_BASE_1", "font_base_1.tga"));
        gui.SetFontName("FONT_BASE_1");
        gui.SetCursorVisible(0);
        for (const Preload& p : kPreloads)
            ASSERT_TRUE(data.LoadSkin(p.kept, p.baseName, p.key, *p.params)) << p.key;
        world->frameTimer.Start();
    }

    // The frame of a help page and the controls every page has, as the help
    // dialog places them on a page opened during a game (no NEXT and PREV).
    GVGUIWindow* HelpFrame(const char* caption, const char* title)
    {
        auto* frame = AttachControl<KVRDlgHelp>(gui, "DLG_HELP", caption, 0, 0);
        frame->SetSize(1024, 768);
        auto* heading = Child<KVRStaticNumber>(frame, "DLG_HELP_TITLE_LOGIC", "", 650, 720);
        heading->SetFontName("FONT_BASE_1");
        heading->SetFontHeight(38);
        heading->SetCaption(title);
        Child<KVRCheckBox>(frame, "DLG_HELP_CHECKBOX", "", 10, 15);
        auto* label = static_cast<GVGUIStatic*>(
            gui.CreateWindow(5, "DLG_HELP_CHECKBOX_STR", "DON'T SHOW THIS AGAIN", 40, 17, -1, -1, frame, 0));
        label->SetFontName("FONT_BASE_1");
        label->SetFontHeight(24);
        label->SetTextColor(GVColor(255, 255, 255, 255));
        Child<KVRButtonSmall>(frame, "DLG_HELP_BTN_OK", "OK", 1024 - 137 - 5, 5);
        return frame;
    }

    template <typename T>
    T* Child(GVGUIWindow* parent, const std::string& id, const std::string& caption, int x, int y)
    {
        T* control = AttachControl<T>(gui, id, caption, x, y, parent);
        EXPECT_NE(nullptr, control) << id;
        return control;
    }

    // A help board: grid and cells from the bottom row up, ice where given.
    KVRFieldView* View(GVGUIWindow* frame, const std::string& id, int x, int y, int cols,
                       const std::vector<std::vector<int>>& rows, const std::vector<std::pair<int, int>>& ice = {})
    {
        auto* view = Child<KVRFieldView>(frame, id, "CAPTION NOT EXISTS", x, y);
        view->SetSize(10, 10);
        view->SetFontHeight(42);
        view->SetGrid(cols, static_cast<int>(rows.size()));
        for (size_t j = 0; j < rows.size(); ++j)
            for (int i = 0; i < cols; ++i)
                view->SetCell(i, static_cast<int>(j), rows[j][static_cast<size_t>(i)], 1);
        for (const auto& [i, j] : ice)
            view->SetCell(i, j, view->Cell(i, j)->type, 0);
        return view;
    }

    void LogicPage()
    {
        GVGUIWindow* frame = HelpFrame("HELP LOGIC", "LOGIC MODE HELP");
        auto* dots = Child<KVRDotsIndicator>(frame, "DLG_HELP_LOGIC_ANI_OK", "CAPTION NOT EXISTS", 750, 421);
        dots->SetSize(10, 10);
        dots->SetFontHeight(42);
        View(frame, "DLG_HELP_LOGIC_FIELDEMUL1", 65, 383, 4, {{-1, 3, 3, -1}, {3, 5, 5, 3}, {3, 3, 5, 5}, {-1, 3, 3, -1}});
        Child<KVRHelpLogicDemo>(frame, "DLG_HELP_LOGIC_ANITIMER", "NONE", 0, 0);
        // The captions stand on the board's plate of the page's picture, as
        // the help dialog tells them.
        InBox(Child<KVRHelpCursor>(frame, "DLG_HELP_LOGIC_CURSOR1", "NONE", 100, 100), 59 + 4, 355 - 4);
    }

    void QuestPage()
    {
        GVGUIWindow* frame = HelpFrame("HELP QUEST", "QUEST MODE HELP");
        Child<KVRHelpQuestDemo>(frame, "DLG_HELP_QUEST_ANITIMER", "NONE", 0, 0);
        View(frame, "DLG_HELP_QUEST_FIELDEMUL1", 64, 460, 3, {{0, 1, 2}, {5, 4, 7}, {6, 5, 5}});
        // The captions stand and the ice stays inside the trays of the page's
        // picture, as the help dialog tells them.
        InBox(Child<KVRHelpCursor>(frame, "DLG_HELP_QUEST_CURSOR1", "CURSOR1", 0, 0), 48 + 8, 354 - 8);
        View(frame, "DLG_HELP_QUEST_FIELDEMUL2", 555, 533, 3, {{0, 7, 3}, {2, 1, 3}});
        InBox(Child<KVRHelpCursor>(frame, "DLG_HELP_QUEST_CURSOR2", "CURSOR2", 0, 0), 541 + 8, 980 - 8);
        View(frame, "DLG_HELP_QUEST_FIELDEMUL3", 64, 147, 3, {{0, 1, 2}, {0, 0, 5}, {2, 3, 4}}, {{0, 1}, {1, 1}})
            ->SetFlightBox(34, 94, 300, 372);
        Child<KVRHelpIceCube>(frame, "DLG_HELP_QUEST_ICECUBE", "ICECUBE", 515, 110);
    }

    // The design x a cursor's caption stays between.
    static void InBox(KVRHelpCursor* cursor, int start, int end)
    {
        cursor->SetCaptionStart(start);
        cursor->SetCaptionEnd(end);
    }

    // The page drawn frame by frame at 60 frames a second until the time.
    void RunUntil(uint32_t ms)
    {
        static constexpr uint32_t kPattern[3] = {17, 17, 16};
        for (uint32_t done = 0, k = 0; done < ms; ++k)
        {
            const uint32_t frame = std::min(kPattern[k % 3], ms - done);
            clock.AdvanceMs(frame);
            world->frameTimer.Update();
            DrawFrame();
            done += frame;
        }
    }

    // The screen once more, no time passing.
    std::unique_ptr<GVImage> Still()
    {
        world->frameTimer.Update();
        return DrawFrame();
    }

    std::unique_ptr<GVImage> DrawFrame()
    {
        scene.Begin(GVColor(0, 0, 0));
        gui.Render();
        scene.End();
        return scene.ReadFrame();
    }

    // Compares with the golden picture, or writes it when asked to.
    void ExpectGolden(const GVImage& frame, const std::string& name)
    {
        const GoldenCheck check = CheckGolden(frame, GoldenPath(name), kChannelTolerance, kMaxDifferingPixels, name);
        EXPECT_TRUE(check.failure.empty()) << name << ": " << check.failure;
    }

    struct Fault
    {
        const char* name;
        // Breaks the page; the returned step puts it right again.
        std::function<std::function<void()>()> apply;
    };

    // Each fault must fail the comparison: the tolerance is no wider than the
    // smallest thing the golden picture is there to catch.
    void ExpectFaultsCaught(const std::string& name, const std::vector<Fault>& faults)
    {
        if (GoldenUpdateRequested())
            return;
        const std::unique_ptr<GVImage> golden = ReadTestPng(GoldenPath(name));
        ASSERT_NE(golden, nullptr);
        for (const Fault& fault : faults)
        {
            const std::function<void()> undo = fault.apply();
            EXPECT_GT(DiffTestImages(*Still(), *golden, kChannelTolerance).differing, kMaxDifferingPixels)
                << fault.name;
            undo();
        }
        EXPECT_LE(DiffTestImages(*Still(), *golden, kChannelTolerance).differing, kMaxDifferingPixels)
            << "the page is whole again after the faults";
    }

    template <typename T>
    T* Get(const char* id)
    {
        return dynamic_cast<T*>(gui.GetWindow(id));
    }

    D3D8TestScene scene{1024, 768};
    GameDataFiles data;
    // Declared after the data and the scene: puts the services back before they go.
    ServiceOverride services;
    GVFontManager fonts;
    GVGUIManager gui;
    FakeClock clock;
    FakeGameWorldScope world;
    // The flying ice pieces' spins and flights.
    FixedRandom random{{0.35f, 0.8f, 0.15f, 0.3f, 0.7f, 0.6f, 0.85f, 0.55f}};
};

TEST_F(HelpGolden, LogicPageWhileTheRowSlidesUnderTheCursor)
{
    LogicPage();
    RunUntil(2000);
    ExpectGolden(*Still(), "help_logic_2_0s");
    auto* view = Get<KVRFieldView>("DLG_HELP_LOGIC_FIELDEMUL1");
    auto* cursor = Get<KVRHelpCursor>("DLG_HELP_LOGIC_CURSOR1");
    auto* demo = Get<KVRHelpLogicDemo>("DLG_HELP_LOGIC_ANITIMER");
    const float cell = static_cast<float>(KVRFieldView::CellWidth());
    ExpectFaultsCaught("help_logic_2_0s",
                       {{"a crystal of the sliding row one cell on",
                         [view, cell] {
                             view->MoveCell(2, 2, cell, 0.0f);
                             return [view, cell] { view->MoveCell(2, 2, -cell, 0.0f); };
                         }},
                        // The script would put the cursor back at once.
                        {"the cursor three pixels on", [cursor, demo] {
                             demo->Hide();
                             cursor->Move(3, 0);
                             return [cursor, demo] {
                                 cursor->Move(-3, 0);
                                 demo->Show();
                             };
                         }}});
}

TEST_F(HelpGolden, LogicPageAfterTheReleaseWithTheSolvedBadge)
{
    LogicPage();
    RunUntil(3000);
    ExpectGolden(*Still(), "help_logic_3_0s");
    auto& kept = world->texturesKept;
    ExpectFaultsCaught("help_logic_3_0s", {{"the badge missing", [&kept] {
                                                GVIRenderTexture* badge = kept["KVRBTN_LOGICSMALL_TEX"];
                                                kept.erase("KVRBTN_LOGICSMALL_TEX");
                                                return [&kept, badge] { kept["KVRBTN_LOGICSMALL_TEX"] = badge; };
                                            }}});
}

TEST_F(HelpGolden, QuestPageWithAGroupBurstingTheBonusClickingAndIceFlying)
{
    QuestPage();
    RunUntil(3700);
    auto* slide = Get<KVRFieldView>("DLG_HELP_QUEST_FIELDEMUL1");
    auto* ice = Get<KVRFieldView>("DLG_HELP_QUEST_FIELDEMUL3");
    auto* cube = Get<KVRHelpIceCube>("DLG_HELP_QUEST_ICECUBE");
    auto* cursor = Get<KVRHelpCursor>("DLG_HELP_QUEST_CURSOR2");
    auto* demo = Get<KVRHelpQuestDemo>("DLG_HELP_QUEST_ANITIMER");
    // What the moment is there to show.
    ASSERT_TRUE(slide->Cell(0, 1)->bursting);
    ASSERT_LT(slide->Cell(0, 1)->animFrame, 12);
    // One of the two pieces has already faded at a side of its tray.
    ASSERT_EQ(1u, ice->Pieces().size());
    ASSERT_EQ(4, cube->stage);
    ASSERT_EQ(0, cursor->state);
    ASSERT_EQ("LEFT CLICK", cursor->label);
    ExpectGolden(*Still(), "help_quest_3_7s");
    ExpectFaultsCaught("help_quest_3_7s",
                       {{"a bursting crystal one frame on",
                         [slide] {
                             ++slide->Cell(1, 2)->animFrame;
                             return [slide] { --slide->Cell(1, 2)->animFrame; };
                         }},
                        // The script would set these back at once.
                        {"the cube one stage behind",
                         [cube, demo] {
                             demo->Hide();
                             cube->stage = 3;
                             return [cube, demo] {
                                 cube->stage = 4;
                                 demo->Show();
                             };
                         }},
                        {"the arrow instead of the bonus icon", [cursor, demo] {
                             demo->Hide();
                             cursor->state = 1;
                             return [cursor, demo] {
                                 cursor->state = 0;
                                 demo->Show();
                             };
                         }}});
}

TEST_F(HelpGolden, LogicPanelPreviewOfAFixturePuzzle)
{
    ASSERT_TRUE(data.LoadPicture(0, "back1.jpg", "KVR_GOLDEN_BACKDROP"));
    // Rings of kinds in a square with rounded corners, filling the grid; the
    // puzzle on the board is the first of its page.
    const auto rings = [](const std::vector<int>& kinds, int32_t* pattern) {
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c)
            {
                const int ring = std::min(std::min(r, c), std::min(9 - r, 9 - c));
                const bool corner = (r == 0 || r == 9) && (c <= 1 || c >= 8);
                const bool side = (c == 0 || c == 9) && (r <= 1 || r >= 8);
                pattern[c + r * 10] = corner || side ? -1 : kinds[static_cast<size_t>(ring)];
            }
    };
    const std::vector<std::vector<int>> pageKinds = {
        {0, 4, 3, 6, 5}, {7, 5, -1, 1, 3}, {2, -1, 0, -1, 4}, {3, 3, 6, 6, 7}, {-1, 1, 1, 5, -1}};
    KVRField board;
    rings(pageKinds[0], board.layoutPattern);
    world->field = &board;

    struct Backdrop : GVGUIWindow
    {
        void Render() override
        {
            const auto it = g_World->texturesDialog.find("KVR_GOLDEN_BACKDROP");
            it->second->Bind();
            GetRenderSystem()->DrawTexturedRect(it->second, 0, 0, 1024, 768, 0.0f);
        }
    };
    EXPECT_TRUE(gui.AttachWindow("BACKDROP", "", 0, 0, 1024, 768, nullptr, 0, new Backdrop));
    auto* panel = AttachControl<KVRDlgGameMenuLogic>(gui, "DLG_GAMEMENULOGIC", "GAME MENU LOGIC", 770, 87);
    Child<KVRLogicItemsPreview>(panel, "DLG_GAMEMENULOGIC_PREVIEW", "GAME MENU LOGIC PREVIEW", 44, 302);
    for (int k = 0; k < 5; ++k)
    {
        auto* button = Child<KVRButtonLogicSmall>(panel, "DLG_GAMEMENULOGIC_SMALLBTN" + std::to_string(k + 1), "",
                                                  22 + 44 * k, 237);
        int32_t pattern[100];
        rings(pageKinds[static_cast<size_t>(k)], pattern);
        button->SetPreview(pattern);
        button->SetSolved(k == 1 || k == 3 ? 1 : 0);
        button->SetCurrent(k == 0 ? 1 : 0);
    }
    auto* pages = Child<KVRButtonLogicTri>(panel, "DLG_GAMEMENULOGIC2_BUTTONTRI", "TRI BUTTON", 27, 120);
    pages->SetPageMax(20);
    pages->SetPageCount(3);
    pages->SetPage(1);
    auto* menu = Child<KVRButtonGameLogicMenu>(panel, "DLG_GAMEMENU_BTN_MENU", "MENU", 26, 57);
    menu->SetFontHeight(16);
    ExpectGolden(*Still(), "logic_items_preview");
    ExpectFaultsCaught("logic_items_preview",
                       {{"one crystal one cell off",
                         [&board] {
                             board.layoutPattern[7] = -1;
                             board.layoutPattern[8] = 0;
                             return [&board] {
                                 board.layoutPattern[8] = -1;
                                 board.layoutPattern[7] = 0;
                             };
                         }},
                        {"one crystal of another kind", [&board] {
                             board.layoutPattern[4 + 4 * 10] = 7;
                             return [&board] { board.layoutPattern[4 + 4 * 10] = 5; };
                         }}});
    world->field = nullptr;
}
}
