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
#include "game/app/KVRGameWorldEditor.h"
#include "game/board/KVRField.h"
#include "game/board/KVRGameRules.h"
#include "tests/game/app/KVRDataWorldTestKit.h"

#include <gtest/gtest.h>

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

class EditorGolden : public KVRCachedWorldGoldenTest, public ::testing::WithParamInterface<EditorScene>
{
protected:
    void SetUp() override
    {
        m_SavedEditorMode = g_LevelEditorMode;
        g_LevelEditorMode = 1;
        KVRCachedWorldGoldenTest::SetUp();
    }

    void TearDown() override
    {
        KVRCachedWorldGoldenTest::TearDown();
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

    void DrawBoard() override { world.field->Render(); }

private:
    int m_SavedEditorMode = 0;
};

TEST_P(EditorGolden, MatchesTheGoldenPicture)
{
    const EditorScene& editor = GetParam();
    BeginEditor(editor);
    ASSERT_NE(world.field->GetItem(5, 5), nullptr) << editor.level << " did not load";
    auto* newDel = dynamic_cast<GVGUICheckBox*>(gui.GetWindow("EDITOR_LEVELNEWDEL"));
    auto* breaked = dynamic_cast<GVGUICheckBox*>(gui.GetWindow("EDITOR_LEVELBREAKED"));
    ASSERT_TRUE(newDel && breaked);
    // The tolerance still sees a small change a designer would notice: the
    // check mark on the next box.
    ExpectGoldenAndFault(editor.name, kChannelTolerance, kMaxDifferingPixels, [&] {
        newDel->SetChecked(0);
        breaked->SetChecked(1);
    });
}

INSTANTIATE_TEST_SUITE_P(Modes, EditorGolden,
                         ::testing::Values(EditorScene{"editor_logic", KVR_MODE_LOGIC, "logic_031"},
                                           EditorScene{"editor_quest", KVR_MODE_QUEST, "quest_07"}),
                         [](const ::testing::TestParamInfo<EditorScene>& param) { return std::string(param.param.name); });
}
