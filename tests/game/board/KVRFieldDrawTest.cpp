#include "engine/render/GVIRenderTexture.h"
#include "tests/fakes/RecordingRenderSystem.h"
#include "tests/fakes/RecordingRenderTexture.h"
#include "tests/game/board/BoardTestKit.h"

#include <vector>

// The board's drawing through the recording render system: which texture
// rectangle each layer picks, where it goes and in which order.

namespace
{
class KVRFieldDraw : public BoardTest
{
protected:
    KVRFieldDraw()
    {
        GVServices().RenderSystem = &rs;
        for (const char* id : {"KVR_ITEM_01", "KVR_ITEM_02", "KVR_SCOREUP_TEX", "KVR_HINTARROWHOR_TEX",
                               "KVR_HINTARROWVER_TEX", "KVR_TEX_LEVELCOMPLETE", "KVR_TEX_GAMEOVER", "KVR_TEX_TIMEOUT",
                               "KVR_TEX_NOMOVES"})
            world->texturesKept[id] = new RecordingRenderTexture(&rs);
        world->texturesDialog["KVR_FIELDQUAD_STATES_TEX"] = new RecordingRenderTexture(&rs);
    }
    ~KVRFieldDraw() override
    {
        board.reset();
        for (auto* cache : {&world->texturesKept, &world->texturesDialog})
            for (auto& entry : *cache)
                delete entry.second;
    }
    std::vector<RecordingRenderSystem::Call> Draws() const { return rs.DrawCalls(); }

    RecordingRenderSystem rs;
};

TEST_F(KVRFieldDraw, OneCellGetsFourCornerPieces)
{
    SetBoard({"..", ".0"});
    board->RebuildBorders();
    ASSERT_EQ(board->borderPieces.size(), 4u);
    EXPECT_EQ(board->PickBorderPiece(1, 0), 8);
    EXPECT_EQ(board->PickBorderPiece(2, 0), 6);
    EXPECT_EQ(board->PickBorderPiece(1, 1), 5);
    EXPECT_EQ(board->PickBorderPiece(2, 1), 7);
    const KVRBorderPiece& first = board->borderPieces[0];
    EXPECT_EQ(first.x, board->cellWidth + board->originX);
    EXPECT_EQ(first.y, KVRGameWorld::ScreenScaleY(board->designOffsetY));
}

TEST_F(KVRFieldDraw, FullBoardHasFortyPiecesAndDiagonalsGetTheirOwn)
{
    KVRField::EditFillAllCells();
    EXPECT_EQ(board->borderPieces.size(), 40u);
    EXPECT_EQ(board->PickBorderPiece(5, 5), 0);
    SetBoard({".0", "0."});
    EXPECT_EQ(board->PickBorderPiece(1, 1), 13);
    SetBoard({"0.", ".0"});
    EXPECT_EQ(board->PickBorderPiece(1, 1), 14);
}

TEST_F(KVRFieldDraw, PlatesPickTheirIceRectangleAndCrystalsTheirFrame)
{
    SetBoard({"01"});
    Item(0, 0)->ice = 2;
    Item(1, 0)->state = 3;
    Item(1, 0)->frame = 5;
    board->Render();
    const auto draws = Draws();
    ASSERT_GE(draws.size(), 4u);
    EXPECT_EQ(draws[0].Floats, (std::vector<float>{0.5f, 0.0f, 1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(draws[0].Ints, (std::vector<int>{board->originX, board->originY, board->originX + board->cellWidth,
                                               board->originY + board->cellHeight}));
    // Crystal 0 idle: frame 0; crystal 1 bursting in frame 5: frame 53, larger.
    EXPECT_FLOAT_EQ(draws[2].Floats[0], 0.0f);
    EXPECT_FLOAT_EQ(draws[2].Floats[3], 1.0f);
    EXPECT_EQ(draws[2].BoundTexture, world->texturesKept["KVR_ITEM_01"]);
    EXPECT_FLOAT_EQ(draws[3].Floats[0], 5.0f / 8.0f);
    EXPECT_FLOAT_EQ(draws[3].Floats[3], 1.0f - 6.0f / 8.0f);
    EXPECT_EQ(draws[3].Ints[2] - draws[3].Ints[0], 2 * ((KVRGameWorld::ScreenScaleX(35) + board->cellWidth) / 2));
    EXPECT_EQ(draws[3].BoundTexture, world->texturesKept["KVR_ITEM_02"]);
}

TEST_F(KVRFieldDraw, AHintOfOneCellIsAHeadAloneAndOfFiveCellsThreePieces)
{
    SetBoard({"0000000000", "0000000000", "0000000000", "0000000000", "0000000000", "0000000000"});
    board->hintShown = 1;
    board->hintVisibility = 1.0f;
    board->hintMove = KVRFieldMove{2, 5, 3, 5};
    board->RenderHint();
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    const int corner = 3 * board->cellWidth + board->originX;
    EXPECT_EQ(draws[0].Ints[0], corner - 21);
    EXPECT_EQ(draws[0].Ints[2], corner + 39);
    EXPECT_EQ(draws[0].Floats[0], 0.625f);
    EXPECT_EQ(draws[0].Floats[2], 0.859375f);

    rs.ClearCalls();
    board->hintMove = KVRFieldMove{7, 5, 2, 5};
    board->RenderHint();
    draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    // Pointing left: mirrored.
    EXPECT_EQ(draws[0].Floats[0], 0.5f);
    EXPECT_EQ(draws[0].Floats[2], 0.0f);
    EXPECT_EQ(draws[2].Ints[0], 2 * board->cellWidth + board->originX + 33);
    EXPECT_EQ(draws[1].Ints[0], draws[2].Ints[2]);
    EXPECT_EQ(draws[1].Ints[2], draws[0].Ints[0]);
}

TEST_F(KVRFieldDraw, EndPicturesFadeExceptGameOverAndNeverInLogic)
{
    struct Case
    {
        int complete, over, timeout;
        float t;
        int alpha;
    };
    const Case cases[] = {{1, 0, 0, 0.25f, 127}, {1, 0, 0, 2.0f, 255}, {1, 0, 0, 3.75f, 128},
                          {0, 1, 0, 3.9f, 255},  {0, 0, 1, 0.25f, 127}};
    for (const Case& c : cases)
    {
        rs.ClearCalls();
        board->levelComplete = c.complete;
        board->gameOver = c.over;
        board->timeOut = c.timeout;
        board->endTimer = c.t;
        board->RenderEndOverlay();
        const auto draws = Draws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].CurrentColor.A, c.alpha) << c.t;
        EXPECT_EQ(draws[0].Ints[1], c.timeout ? 320 : 256);
    }
    EXPECT_EQ(rs.GetState().CurrentColor, GVColor(255, 255, 255, 255));
    SetMode(0);
    rs.ClearCalls();
    board->RenderEndOverlay();
    EXPECT_TRUE(Draws().empty());
}

TEST_F(KVRFieldDraw, LayersComeInOrder)
{
    SetBoard({"0"});
    board->RebuildBorders();
    board->scoreUps.emplace_back(10.0f, 10.0f, 50.0f, 20.0f, 9, 1.0f);
    board->levelComplete = 1;
    board->endTimer = 1.0f;
    world->texturesDialog["KVR_FIELDBORDERS_TEX"] = new RecordingRenderTexture(&rs);
    board->Render();
    std::vector<GVIRenderTexture*> order;
    for (const auto& call : Draws())
    {
        GVIRenderTexture* t = call.Texture ? call.Texture : call.BoundTexture;
        if (order.empty() || order.back() != t)
            order.push_back(t);
    }
    const std::vector<GVIRenderTexture*> expected = {
        world->texturesDialog["KVR_FIELDQUAD_STATES_TEX"], world->texturesKept["KVR_ITEM_01"],
        world->texturesDialog["KVR_FIELDBORDERS_TEX"], world->texturesKept["KVR_SCOREUP_TEX"],
        world->texturesKept["KVR_TEX_LEVELCOMPLETE"]};
    EXPECT_EQ(order, expected);
}
}
