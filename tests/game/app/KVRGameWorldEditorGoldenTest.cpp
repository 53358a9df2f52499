// The level editor as a designer sees it: a level of the generated data loaded
// with the editor's LOAD, drawn over the first game background by the Direct3D 8
// render system on the software device at 1024 x 768, the editor window with
// the GUI font above the board, compared with its golden picture.
//
// The pictures come from the generated data: when the generator's art
// changes, rewrite them with KELVARA_UPDATE_GOLDEN=1 and look at each.
#include "game/app/KVRGameWorld.h"

#include "engine/gui/GVGUICheckBox.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/image/GVImage.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVGUIFont.h"
#include "game/board/KVRField.h"
#include "game/board/KVRGameRules.h"
#include "tests/fakes/GameDataFiles.h"
#include "tests/platform/render_d3d8/D3D8TestScene.h"
#include "tests/support/image/TestGolden.h"
#include "tests/support/image/TestImageDiff.h"
#include "tests/support/image/TestImageFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Each channel within 3 of the golden one: the pictures go through JPEG, whose
// decoders may round a unit or two differently, and bilinear sampling. At most
// 16 pixels beyond it; the smallest fault this must catch, the check mark on
// the next box, changes 36.
constexpr int kChannelTolerance = 3;
constexpr int kMaxDifferingPixels = 16;

struct EditorScene
{
    const char* name;
    int mode;
    const char* level;
};

class EditorGolden : public ::testing::TestWithParam<EditorScene>
{
protected:
    void SetUp() override
    {
        if (!scene.Ok())
            GTEST_SKIP() << "no SDL dummy video: " << SDL_GetError();
        if (!data.Ok())
            GTEST_SKIP() << "no generated data at " << KELVARA_DATA_DIR;
        GVServices().FontManager = &fonts;
        GVServices().GUIManager = &gui;
        m_SavedWorld = g_World;
        m_SavedEditorMode = g_LevelEditorMode;
        g_World = &world;
        g_LevelEditorMode = 1;

        ASSERT_TRUE(data.LoadFont("FONT_BASE_1", "font_base_1.tga"));
        fonts.GetFont("FONT_BASE_1")->SetHeight(16);
        gui.SetFontName("FONT_BASE_1");
        gui.SetCursorVisible(0);
        for (int type = 1; type <= 8; ++type)
        {
            const std::string n = "0" + std::to_string(type);
            ASSERT_TRUE(data.LoadSkin(1, "items\\game_item_" + n, "KVR_ITEM_" + n));
        }
        world.backgroundNames = {"back1.jpg"};
    }

    void TearDown() override
    {
        world.Release();
        g_World = m_SavedWorld;
        g_LevelEditorMode = m_SavedEditorMode;
    }

    // The game screen of an editor run: the window built before the board
    // starts, then the level loaded as the designer's LOAD does.
    void BeginEditor(const EditorScene& editor)
    {
        world.gameMode = editor.mode;
        world.Dialog_Editor_Show();
        KVRField& board = *world.field;
        board.StartGame(0, KVRGameRules::ForMode(editor.mode, 1));
        board.entering = 0;
        board.originY = KVRGameWorld::ScreenScaleY(34);
        gui.GetWindow("EDITOR_EDITFILE")->SetCaption(editor.level);
        OnEditorLoadFile(nullptr, 0, 0);
    }

    std::unique_ptr<GVImage> DrawFrame()
    {
        scene.Begin();
        GVIRenderSystem& render = scene.RS();
        render.SetColor(GVColor(255, 255, 255, 255));
        render.EnableTexturing();
        world.Background_Render();
        world.field->Render();
        gui.Render();
        render.DisableTexturing();
        scene.End();
        return scene.ReadFrame();
    }

    D3D8TestScene scene{1024, 768};
    GameDataFiles data{KELVARA_DATA_DIR};
    GVFontManager fonts;
    GVGUIManager gui;
    KVRGameWorld world;
    // Declared last: puts the services back before the objects above go.
    GVScopedServices services;

private:
    KVRGameWorld* m_SavedWorld = nullptr;
    int m_SavedEditorMode = 0;
};

TEST_P(EditorGolden, MatchesTheGoldenPicture)
{
    const EditorScene& editor = GetParam();
    BeginEditor(editor);
    ASSERT_NE(world.field->GetItem(5, 5), nullptr) << editor.level << " did not load";
    const std::unique_ptr<GVImage> frame = DrawFrame();

    const std::string golden = std::string(KELVARA_GOLDEN_DIR) + "/app/" + editor.name + ".png";
    const GoldenCheck check = CheckGolden(*frame, golden, kChannelTolerance, kMaxDifferingPixels, editor.name);
    ASSERT_TRUE(check.failure.empty()) << check.failure;
    if (check.written)
        GTEST_SKIP() << "KELVARA_UPDATE_GOLDEN=1: wrote " << golden << " instead of comparing";
    const std::unique_ptr<GVImage> expected = ReadTestPng(golden);
    ASSERT_NE(expected, nullptr);

    // The tolerance still sees a small change a designer would notice: the
    // check mark on the next box.
    auto* newDel = dynamic_cast<GVGUICheckBox*>(gui.GetWindow("EDITOR_LEVELNEWDEL"));
    auto* breaked = dynamic_cast<GVGUICheckBox*>(gui.GetWindow("EDITOR_LEVELBREAKED"));
    ASSERT_TRUE(newDel && breaked);
    newDel->SetChecked(0);
    breaked->SetChecked(1);
    EXPECT_GT(DiffTestImages(*DrawFrame(), *expected, kChannelTolerance).differing, kMaxDifferingPixels);
}

INSTANTIATE_TEST_SUITE_P(Modes, EditorGolden,
                         ::testing::Values(EditorScene{"editor_logic", 0, "logic_031"},
                                           EditorScene{"editor_quest", 1, "quest_07"}),
                         [](const ::testing::TestParamInfo<EditorScene>& param) { return std::string(param.param.name); });
}
