/*
 * Renders boards into a recording render system and compares the recorded calls. For a rectangle,
 * Ints hold the left, bottom, right and top edges and Floats begin with the two texture corners;
 * CurrentColor carries the fade. Textures are found by id in two caches of the world, which the
 * fixtures fill and whose entries they delete. KVRFieldBoardTextures takes the plate texture out
 * again, so that the board has to make it and the border texture from picture files. The record
 * keeps growing, so a second picture needs ClearCalls first.
 */
#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodec.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/render/GVIRenderTexture.h"
#include "engine/render/GVTextureParams.h"
#include "tests/fakes/RecordingRenderSystem.h"
#include "tests/fakes/RecordingRenderTexture.h"
#include "tests/game/board/BoardTestKit.h"

#include <set>
#include <string>
#include <vector>

// The board's drawing through the recording render system: which texture
// rectangle each layer picks, where it goes and in which order.

namespace
{
class KVRFieldDraw : public BoardTest
{
protected:
    // The border texture stays out of the cache here, so a test on this fixture alone that wants
    // borders drawn has to add it.
    KVRFieldDraw()
    {
        services.Set(&rs);
        for (const char* id : {"KVR_ITEM_01", "KVR_ITEM_02", "KVR_SCOREUP_TEX", "KVR_HINTARROWHOR_TEX",
                               "KVR_HINTARROWVER_TEX", "KVR_TEX_LEVELCOMPLETE", "KVR_TEX_GAMEOVER", "KVR_TEX_TIMEOUT",
                               "KVR_TEX_NOMOVES"})
            world->texturesKept[id] = new RecordingRenderTexture(&rs);
        world->texturesDialog["KVR_FIELDQUAD_STATES_TEX"] = new RecordingRenderTexture(&rs);
    }
    // The board goes first, so nothing that draws is left when the textures are deleted; rs, which
    // they point to, is a member and outlives this body. Textures a test added to the caches are
    // deleted here too, so a test that deletes one itself must also erase its entry.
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
    // The arguments name a grid corner, not a cell: the four corners around cell (1, 0) each get
    // the piece that fits the side the cell lies on.
    EXPECT_EQ(board->PickBorderPiece(1, 0), 8);
    EXPECT_EQ(board->PickBorderPiece(2, 0), 6);
    EXPECT_EQ(board->PickBorderPiece(1, 1), 5);
    EXPECT_EQ(board->PickBorderPiece(2, 1), 7);
    const KVRBorderPiece& first = board->borderPieces[0];
    EXPECT_EQ(first.x, board->cellWidth + board->originX);
    // The height comes from the design offset rather than from originY, which changes while the
    // board slides in or out.
    EXPECT_EQ(first.y, KVRGameWorld::ScreenScaleY(board->designOffsetY));
}

TEST_F(KVRFieldDraw, FullBoardHasFortyPiecesAndDiagonalsGetTheirOwn)
{
    KVRField::EditFillAllCells();
    // Ten by ten cells have 11 * 11 = 121 corners; the 81 inner ones touch four cells, give piece
    // 0 and are not stored, which leaves 40. Filling the cells rebuilds the pieces without a
    // further call.
    EXPECT_EQ(board->borderPieces.size(), 40u);
    EXPECT_EQ(board->PickBorderPiece(5, 5), 0);
    // Two cells that meet just at a corner need a piece of their own: 13 when they lie lower left
    // and upper right, 14 for the other diagonal.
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
    // The plates come before the crystals, so calls 0 and 1 are plates and 2 and 3 crystals.
    ASSERT_GE(draws.size(), 4u);
    // The plate texture is divided into quarters by ice level; level 2 is the right half in u and
    // the lower half in v.
    EXPECT_EQ(draws[0].Floats, (std::vector<float>{0.5f, 0.0f, 1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(draws[0].Ints, (std::vector<int>{board->originX, board->originY, board->originX + board->cellWidth,
                                               board->originY + board->cellHeight}));
    // Crystal 0 idle: frame 0; crystal 1 bursting in frame 5: frame 53, larger.
    EXPECT_FLOAT_EQ(draws[2].Floats[0], 0.0f);
    EXPECT_FLOAT_EQ(draws[2].Floats[3], 1.0f);
    // The number in the texture id is the crystal's type plus one.
    EXPECT_EQ(draws[2].BoundTexture, world->texturesKept["KVR_ITEM_01"]);
    // Burst frames begin at 48: 48 + 5 = 53 is column 5 of row 6 in a grid of eight by eight, with
    // rows counted down from v = 1.
    EXPECT_FLOAT_EQ(draws[3].Floats[0], 5.0f / 8.0f);
    EXPECT_FLOAT_EQ(draws[3].Floats[3], 1.0f - 6.0f / 8.0f);
    // A bursting crystal is 35 design units larger than its cell. The half size is rounded down
    // and then doubled, which keeps the picture centred.
    EXPECT_EQ(draws[3].Ints[2] - draws[3].Ints[0], 2 * ((KVRGameWorld::ScreenScaleX(35) + board->cellWidth) / 2));
    EXPECT_EQ(draws[3].BoundTexture, world->texturesKept["KVR_ITEM_02"]);
}

TEST_F(KVRFieldDraw, AHintOfOneCellIsAHeadAloneAndOfFiveCellsThreePieces)
{
    SetBoard({"0000000000", "0000000000", "0000000000", "0000000000", "0000000000", "0000000000"});
    board->hintShown = 1;
    board->hintVisibility = 1.0f;
    // A move holds the start cell and then the target cell, here (2, 5) to (3, 5).
    board->hintMove = KVRFieldMove{2, 5, 3, 5};
    board->RenderHint();
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    const int corner = 3 * board->cellWidth + board->originX;
    // The head is 60 pixels long and placed from the left edge of the target cell, 21 before it
    // and 39 past it.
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
    // The rectangles keep left before right even in an arrow to the left; the mirroring lies in u
    // alone, which runs from 0.5 to 0.
    EXPECT_EQ(draws[0].Floats[2], 0.0f);
    EXPECT_EQ(draws[2].Ints[0], 2 * board->cellWidth + board->originX + 33);
    // The middle piece spans exactly from the head to the tail, so the arrow has neither gap nor
    // overlap.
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
    // Half a second would fade a picture in fully: 0.25 s gives 127.5, cut to 127. On the way out
    // the lost part is cut instead, 255 - 127 = 128. Game over is still opaque at 3.9 s, where the
    // others would be fading.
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
    // The fade colour must be put back to opaque white, or whatever is drawn next would be tinted
    // by it.
    EXPECT_EQ(rs.GetState().CurrentColor, GVColor(255, 255, 255, 255));
    SetMode(KVR_MODE_LOGIC);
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
    // Without this entry the border layer would be skipped and the order below would lack it.
    world->texturesDialog["KVR_FIELDBORDERS_TEX"] = new RecordingRenderTexture(&rs);
    board->Render();
    std::vector<GVIRenderTexture*> order;
    for (const auto& call : Draws())
    {
        // Some draw calls take their texture as an argument, others use the one bound before.
        GVIRenderTexture* t = call.Texture ? call.Texture : call.BoundTexture;
        // Calls in a row with the same texture count as one layer, so four border pieces give one
        // entry. A layer that came back later would show as a second entry.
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

namespace
{
// Every layer's texture in its cache, and a board to draw on.
class KVRFieldLayers : public KVRFieldDraw
{
protected:
    KVRFieldLayers()
    {
        for (const char* id : {"KVR_REDLINEHOR_TEX", "KVR_REDLINEVER_TEX"})
            world->texturesKept[id] = new RecordingRenderTexture(&rs);
        for (const char* id : {"KVR_LOCK_ANIM_TEX", "KVR_FIELDBORDERS_TEX"})
            world->texturesDialog[id] = new RecordingRenderTexture(&rs);
    }
    // Indexing a map adds a null entry for an unknown id, which the fixture's destructor can
    // delete without harm.
    GVIRenderTexture* Kept(const char* id) { return world->texturesKept[id]; }
    GVIRenderTexture* Dialog(const char* id) { return world->texturesDialog[id]; }
    // Left(x + 1) is also the right edge of column x, just as Bottom(y + 1) is the top edge of row
    // y; the checks below use them so.
    int Left(int x) const { return x * board->cellWidth + board->originX; }
    int Bottom(int y) const { return y * board->cellHeight + board->originY; }
};

void ExpectUV(const RecordingRenderSystem::Call& call, float uA, float vA, float uB, float vB, const char* what)
{
    // Stops just this helper when there are too few numbers, before they are indexed; the calling
    // test goes on.
    ASSERT_GE(call.Floats.size(), 4u) << what;
    EXPECT_FLOAT_EQ(call.Floats[0], uA) << what;
    EXPECT_FLOAT_EQ(call.Floats[1], vA) << what;
    EXPECT_FLOAT_EQ(call.Floats[2], uB) << what;
    EXPECT_FLOAT_EQ(call.Floats[3], vB) << what;
}

TEST_F(KVRFieldLayers, ScoreUpsTakeTheRectangleOfTheirFrameAndFadeWithAge)
{
    struct Case
    {
        int frame;
        float uv[4];
    };
    // Frames 0 to 3 and 4 to 7 are small pictures, four to a row of the texture, each a quarter
    // wide. Frames 8 to 10 take the full width, and 10 is twice as high as 8 and 9.
    const Case cases[] = {
        {0, {0.0f, 0.375f, 0.25f, 0.5f}},  {3, {0.75f, 0.375f, 1.0f, 0.5f}}, {4, {0.0f, 0.25f, 0.25f, 0.375f}},
        {7, {0.75f, 0.25f, 1.0f, 0.375f}}, {8, {0.0f, 0.625f, 1.0f, 0.75f}}, {9, {0.0f, 0.5f, 1.0f, 0.625f}},
        {10, {0.0f, 0.75f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases)
        board->scoreUps.emplace_back(100, 200, 64, 32, c.frame, 2.0f);
    // One of its two seconds has passed: 255 - 127 = 128. The last one is a second past its end
    // and has to stop at 0.
    board->scoreUps.front().age = 1.0f;
    board->scoreUps.back().age = 3.0f;
    // The fraction is cut off rather than rounded, so the lower edge is expected at 210.
    board->scoreUps.back().y = 210.75f;
    board->RenderScoreUps();
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), std::size(cases));
    for (size_t i = 0; i < draws.size(); ++i)
    {
        const Case& c = cases[i];
        ExpectUV(draws[i], c.uv[0], c.uv[1], c.uv[2], c.uv[3], std::to_string(c.frame).c_str());
        EXPECT_EQ(draws[i].BoundTexture, Kept("KVR_SCOREUP_TEX"));
    }
    // Half its life gone: half faded; past its lifetime: invisible, never negative.
    EXPECT_EQ(draws.front().CurrentColor, GVColor(255, 255, 255, 128));
    EXPECT_EQ(draws[1].CurrentColor.A, 255);
    EXPECT_EQ(draws.back().CurrentColor.A, 0);
    EXPECT_EQ(draws.front().Ints, (std::vector<int>{100, 200, 164, 232}));
    EXPECT_EQ(draws.back().Ints, (std::vector<int>{100, 210, 164, 242}));
    EXPECT_EQ(rs.GetState().CurrentColor, GVColor(255, 255, 255, 255));
}

TEST_F(KVRFieldLayers, BorderPiecesTakeTheirAtlasCellInsetByATexel)
{
    // One texel of a texture 256 wide. Drawing that much inside the atlas cell keeps filtering
    // from mixing in the neighbouring piece.
    const float t = 1.0f / 256.0f;
    board->borderPieces = {{300, 200, 1}, {400, 250, 6}, {500, 300, 14}};
    board->RenderBorders();
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    // Pieces count from 1, four to a row, rows from the top: piece 6 is index 5, so column 1 and
    // row 1, which is u 0.25 to 0.5 and v 0.5 to 0.75.
    ExpectUV(draws[0], t, 0.75f + t, 0.25f - t, 1.0f - t, "piece 1");
    ExpectUV(draws[1], 0.25f + t, 0.5f + t, 0.5f - t, 0.75f - t, "piece 6");
    ExpectUV(draws[2], 0.25f + t, t, 0.5f - t, 0.25f - t, "piece 14");
    // 76 design units wide around the corner point, overlapping the 71-unit cells.
    EXPECT_EQ(draws[1].Ints, (std::vector<int>{400 - 38, 250 - 38, 400 + 38, 250 + 38}));
    EXPECT_EQ(draws[1].BoundTexture, Dialog("KVR_FIELDBORDERS_TEX"));
}

TEST_F(KVRFieldLayers, WhileTheBoardSlidesInPlatesCrystalsAndBordersMoveTogether)
{
    SetBoard({"0"});
    board->RebuildBorders();
    // Gives the lower edge of each drawn rectangle in drawing order, so two renders can be
    // compared call by call.
    auto bottoms = [&] {
        rs.ClearCalls();
        board->Render();
        std::vector<int> y;
        for (const auto& call : Draws())
            y.push_back(call.Ints[1]);
        return y;
    };
    const std::vector<int> resting = bottoms();
    ASSERT_EQ(resting.size(), 6u);  // plate, crystal, four border pieces
    const int restY = board->originY;
    for (int32_t* slide : {&board->entering, &board->leaving})
    {
        *slide = 1;
        // The border pieces are not rebuilt after this change, so drawing them has to add the
        // board's shift to their stored heights.
        board->originY = restY + 150;
        const std::vector<int> sliding = bottoms();
        ASSERT_EQ(sliding.size(), resting.size());
        for (size_t i = 0; i < resting.size(); ++i)
            EXPECT_EQ(sliding[i] - resting[i], 150) << i;
        *slide = 0;
    }
}

TEST_F(KVRFieldLayers, IceShardsTurnAboutTheirPointWithTheirIceRectangleAndAlpha)
{
    KVRPopEffect shard;
    shard.x = 200.7f;
    shard.y = 300.2f;
    shard.width = 71.0f;
    shard.height = 71.0f;
    shard.alpha = 0.5f;
    shard.timeLeft = 1.0f;
    shard.ice = 2;
    // Spin 0: a quarter turn; spin 90 after a second: half a turn.
    shard.spin = 0.0f;
    board->popEffects.push_back(shard);
    // The same shard is pushed a second time with another spin and ice level; its place, size and
    // alpha stay.
    shard.spin = 90.0f;
    shard.ice = 3;
    board->popEffects.push_back(shard);
    board->RenderCells();
    // Turned pieces are drawn as quads with four free corners, eight Ints, and not as upright
    // rectangles.
    const auto quads = rs.CallsOf(GV_RS_DRAW_TEXTURED_QUAD_UV);
    ASSERT_EQ(quads.size(), 2u);
    // The point is cut to (200, 300) and half of 71 is 35, so the square spans 165 to 235 and 265
    // to 335. A further quarter turn moves each corner on by one place, which is why the second
    // list is the first begun one corner later.
    const int quarter[8] = {235, 265, 235, 335, 165, 335, 165, 265};
    const int half[8] = {235, 335, 165, 335, 165, 265, 235, 265};
    for (int i = 0; i < 8; ++i)
    {
        // One pixel of tolerance covers the rounding of the sine and cosine results.
        EXPECT_NEAR(quads[0].Ints[static_cast<size_t>(i)], quarter[i], 1) << i;
        EXPECT_NEAR(quads[1].Ints[static_cast<size_t>(i)], half[i], 1) << i;
    }
    ExpectUV(quads[0], 0.5f, 0.0f, 1.0f, 0.5f, "ice 2");
    ExpectUV(quads[1], 0.0f, 0.0f, 0.5f, 0.5f, "ice 3");
    // Half alpha is 127.5, cut to 127.
    EXPECT_EQ(quads[0].CurrentColor, GVColor(255, 255, 255, 127));
    EXPECT_EQ(quads[0].BoundTexture, Dialog("KVR_FIELDQUAD_STATES_TEX"));
    EXPECT_EQ(rs.GetState().CurrentColor, GVColor(255, 255, 255, 255));
}

TEST_F(KVRFieldLayers, LocksShrinkOntoTheirCrystalOrGrowWhileTheyFade)
{
    SetBoard({"0000", "0000", "0000"});
    // Arriving on grid element row 7, column 3 (cell 3, 2), 0.1 s in.
    board->lockAnims.push_back(KVRLockAnim{7, 3, 0.1f, 0, 0, 1});
    // Breaking at a point, 0.25 s in.
    board->lockAnims.push_back(KVRLockAnim{0, 0, 0.25f, 500, 400, 0});
    board->RenderLockAnims();
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    // An arriving lock is placed by its grid element, whose rows count from the top: row 7 is y =
    // 9 - 7 = 2. Its own point, (0, 0) here, is not used.
    const int cx = Left(3) + board->cellWidth / 2;
    const int cy = Bottom(2) + board->cellHeight / 2;
    // After 0.1 s it still reaches 300 pixels to each side, far beyond its cell, and is already
    // opaque.
    EXPECT_EQ(draws[0].Ints, (std::vector<int>{cx - 300, cy - 300, cx + 300, cy + 300}));
    EXPECT_EQ(draws[0].CurrentColor.A, 255);
    // A breaking lock uses its stored point, not a cell, and is half faded at 0.25 s.
    EXPECT_EQ(draws[1].Ints, (std::vector<int>{500 - 187, 400 - 187, 500 + 187, 400 + 187}));
    EXPECT_EQ(draws[1].CurrentColor.A, 127);
    EXPECT_EQ(draws[1].BoundTexture, Dialog("KVR_LOCK_ANIM_TEX"));
    EXPECT_EQ(rs.GetState().CurrentColor, GVColor(255, 255, 255, 255));
}

TEST_F(KVRFieldLayers, RedBarsCoverTheUnbrokenRunOfALockedDragOnly)
{
    // Listed from the top, so column 0 has its hole at y 7 and row 0 has holes at x 2 and 7.
    SetBoard({"0", "0", ".", "0", "0", "0", "0", "0", "0", "00.0000.00"});
    board->dragCellX = 4;
    board->dragCellY = 0;
    board->rowLocked = 1;
    // rowLocked alone is not enough: a bar needs a running drag as well.
    board->RenderCells();
    EXPECT_TRUE(rs.CallsOf(GV_RS_DRAW_TEXTURED_RECT).empty()) << "no drag, no bar";

    board->dragActive = 1;
    rs.ClearCalls();
    board->RenderCells();
    auto bars = rs.CallsOf(GV_RS_DRAW_TEXTURED_RECT);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].Texture, Kept("KVR_REDLINEHOR_TEX"));
    // From x 4 the run reaches from 3 to 6, so the bar ends at Left(7), the edge of the hole.
    EXPECT_EQ(bars[0].Ints, (std::vector<int>{Left(3), Bottom(0), Left(7), Bottom(1)}));

    board->rowLocked = 0;
    board->columnLocked = 1;
    board->dragCellX = 0;
    board->dragCellY = 3;
    rs.ClearCalls();
    board->RenderCells();
    bars = rs.CallsOf(GV_RS_DRAW_TEXTURED_RECT);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].Texture, Kept("KVR_REDLINEVER_TEX"));
    // From y 3 the run reaches from 0 to 6 and stops below the hole, one cell wide.
    EXPECT_EQ(bars[0].Ints, (std::vector<int>{Left(0), Bottom(0), Left(1), Bottom(7)}));
}

TEST_F(KVRFieldLayers, CrystalFramesFollowBurstLockAndSlide)
{
    struct Case
    {
        int state, lock, animation, frame, n;
    };
    // A burst comes first, 48 + 11 = 59, even with a lock and an animation set. A lock comes next,
    // 56 + 6 = 62, then an animation, 2 * 8 + 3 = 19. With animation -1 the frame number is
    // ignored and picture 0 shows.
    const Case cases[] = {{0, 0, -1, 4, 0}, {0, 0, 2, 3, 19}, {0, 1, 2, 6, 62}, {3, 1, 2, 11, 59}, {1, 0, 0, 7, 7}};
    for (const Case& c : cases)
    {
        SetBoard({"0"});
        KVRFieldItem* item = Item(0, 0);
        item->state = c.state;
        item->lock = c.lock;
        item->animation = c.animation;
        item->frame = c.frame;
        rs.ClearCalls();
        board->RenderItems();
        const auto draws = Draws();
        ASSERT_EQ(draws.size(), 1u) << c.n;
        // The picture number splits into a column, n % 8, and a row, n / 8, counted from the top
        // of the texture.
        const float left = static_cast<float>(c.n % 8) / 8.0f;
        const float top = 1.0f - static_cast<float>(c.n / 8) / 8.0f;
        ExpectUV(draws[0], left, top - 0.125f, left + 0.125f, top, std::to_string(c.n).c_str());
    }
}

// A crystal of a sliding run that reaches past an end of its run: the part
// beyond shows as a strip just inside the other end, cut in the same
// proportion of its frame.
TEST_F(KVRFieldLayers, ACrystalPastTheEndOfItsRunComesInAtTheOtherEnd)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        int x, y, dx, dy;
        bool row;
    };
    const Case cases[] = {
        {"right", {"0000.00000"}, 3, 0, 20, 0, true},
        {"left", {"0000.00000"}, 0, 0, -20, 0, true},
        {"up", {"0", "0", "0", "0", "0", ".", "0", "0", "0", "0"}, 0, 3, 0, 20, false},
        {"down", {"0", "0", "0", "0", "0", ".", "0", "0", "0", "0"}, 0, 0, 0, -20, false},
    };
    for (const Case& c : cases)
    {
        SetBoard(c.rows);
        KVRFieldItem* item = Item(c.x, c.y);
        // A type of its own gives this crystal its own texture, so its calls can be picked out
        // from those of its neighbours.
        item->type = 1;
        item->state = 2;
        // Off its cell's centre by 20 pixels along one axis, as in the middle of a slide.
        item->posX = static_cast<float>(Left(c.x) + board->cellWidth / 2 + c.dx);
        item->posY = static_cast<float>(Bottom(c.y) + board->cellHeight / 2 + c.dy);
        rs.ClearCalls();
        board->RenderItems();
        std::vector<RecordingRenderSystem::Call> draws;
        for (const auto& call : Draws())
            if (call.BoundTexture == Kept("KVR_ITEM_02"))
                draws.push_back(call);
        ASSERT_EQ(draws.size(), 2u) << c.what;
        // The run is cells 0..3 on its axis. The 70-pixel square around a centre
        // 20 pixels off reaches 19 pixels past the upper end or 20 past the lower.
        const int runLow = c.row ? Left(0) : Bottom(0);
        const int runHigh = c.row ? Left(4) : Bottom(4);
        const bool pastHigh = c.dx > 0 || c.dy > 0;
        // The square reaches 35 pixels from its centre, and in a cell of 71 the centre lies 35
        // from the lower edge. Upwards that gives 35 + 20 + 35 - 71 = 19 pixels outside, downwards
        // 35 - 20 - 35 = -20, thus 20.
        const int w = pastHigh ? 19 : 20;
        // The share outside is taken of 71. With 19 pixels it is about 0.268, so in u the cut lies
        // at 0.125 - 0.268 * 0.125, about 0.0915: the part inside shows 0 to 0.0915 and the strip
        // the rest.
        const float f = static_cast<float>(w) / 71.0f;
        // Picture 0 is the top left one of the texture, u 0 to 0.125 and v 0.875 to 1.
        const float lo = c.row ? 0.0f : 0.875f;
        const float hi = c.row ? 0.125f : 1.0f;
        const float cut = pastHigh ? hi - f * (hi - lo) : lo + f * (hi - lo);
        // Index 0 is x and 1 is y in Ints and u and v in Floats, and adding 2 gives the far edge,
        // so one set of checks serves rows and columns.
        const size_t along = c.row ? 0 : 1;
        // The part inside the run is drawn before the strip at the other end.
        const RecordingRenderSystem::Call& inside = draws[0];
        const RecordingRenderSystem::Call& strip = draws[1];
        if (pastHigh)
        {
            // The crystal stops exactly at the end of the run and the strip starts exactly at the
            // other, so nothing is drawn over the hole or outside the board.
            EXPECT_EQ(inside.Ints[along + 2], runHigh) << c.what;
            EXPECT_EQ(strip.Ints[along], runLow) << c.what;
            EXPECT_EQ(strip.Ints[along + 2], runLow + w) << c.what;
            EXPECT_FLOAT_EQ(inside.Floats[along], lo) << c.what;
            EXPECT_NEAR(inside.Floats[along + 2], cut, 1e-6f) << c.what;
            EXPECT_NEAR(strip.Floats[along], cut, 1e-6f) << c.what;
            EXPECT_FLOAT_EQ(strip.Floats[along + 2], hi) << c.what;
        }
        else
        {
            EXPECT_EQ(inside.Ints[along], runLow) << c.what;
            EXPECT_EQ(strip.Ints[along], runHigh - w) << c.what;
            EXPECT_EQ(strip.Ints[along + 2], runHigh) << c.what;
            EXPECT_NEAR(inside.Floats[along], cut, 1e-6f) << c.what;
            EXPECT_FLOAT_EQ(inside.Floats[along + 2], hi) << c.what;
            EXPECT_FLOAT_EQ(strip.Floats[along], lo) << c.what;
            EXPECT_NEAR(strip.Floats[along + 2], cut, 1e-6f) << c.what;
        }
        // Across the axis both parts keep the whole square and frame.
        const size_t across = 1 - along;
        EXPECT_EQ(inside.Ints[across], strip.Ints[across]) << c.what;
        EXPECT_EQ(inside.Ints[across + 2] - inside.Ints[across], 70) << c.what;
    }
}

TEST_F(KVRFieldLayers, VerticalHintsPointUpOrDownAndBlinkAcrossTheArrow)
{
    SetBoard({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"});
    board->hintShown = 1;
    board->hintVisibility = 0.5f;
    // An arrow is placed from the lower left corners of its cells, not from their centres.
    const int across = Left(0);
    const int from = Bottom(2);
    const int to = Bottom(6);

    board->hintMove = KVRFieldMove{0, 2, 0, 6};
    board->RenderHint();
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].BoundTexture, Kept("KVR_HINTARROWVER_TEX"));
    // Visibility is the alpha directly: 0.5 * 255 is cut to 127.
    EXPECT_EQ(draws[0].CurrentColor.A, 127);
    // The tail is a square of 155 pixels, from 43 before the start cell's corner to 112 past it,
    // and so wider than the cell on both sides.
    EXPECT_EQ(draws[0].Ints, (std::vector<int>{across - 43, from - 43, across + 112, from + 112}));
    EXPECT_EQ(draws[2].Ints, (std::vector<int>{across - 43, to - 21, across + 112, to + 39}));
    // With cells of 71 pixels the target is 284 above the start, so the middle fills 112 to 263,
    // which is 151 pixels.
    EXPECT_EQ(draws[1].Ints[1], from + 112);
    EXPECT_EQ(draws[1].Ints[3], to - 21);
    // Along v the texture holds the tail up to 0.5, the middle to 0.625 and the head to 0.859375;
    // across, each half in u is one blink frame.
    ExpectUV(draws[0], 0.0f, 0.0f, 0.5f, 0.5f, "up, tail");
    ExpectUV(draws[1], 0.0f, 0.5f, 0.5f, 0.625f, "up, middle");
    ExpectUV(draws[2], 0.0f, 0.625f, 0.5f, 0.859375f, "up, head");

    // Down, in the other blink frame: mirrored along v, frame at u 0.5..1.
    board->hintMove = KVRFieldMove{0, 6, 0, 2};
    // Phase 1 selects the other half in u; the pieces and their places do not depend on it.
    board->hintBlinkPhase = 1;
    rs.ClearCalls();
    board->RenderHint();
    draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    ExpectUV(draws[0], 0.5f, 0.5f, 1.0f, 0.0f, "down, tail");
    ExpectUV(draws[2], 0.5f, 0.859375f, 1.0f, 0.625f, "down, head");
    // The move now ends at y 2, so "from" is the target here. A head that points down sits 33 to
    // 93 pixels above that cell's lower edge.
    EXPECT_EQ(draws[2].Ints[1], from + 33);
    EXPECT_EQ(draws[2].Ints[3], from + 93);
    EXPECT_EQ(rs.GetState().CurrentColor, GVColor(255, 255, 255, 255));
}

TEST_F(KVRFieldLayers, AHintOfTwoCellsStretchesItsHeadOverTheMiddle)
{
    SetBoard({"0000000000"});
    board->hintShown = 1;
    board->hintVisibility = 1.0f;
    // Over two cells of 71 pixels the tail ends at 112 and the head would start at 142 - 21 = 121.
    // No middle piece fills those 9 pixels; the head starts at 112 instead and becomes 69 long
    // rather than 60.
    board->hintMove = KVRFieldMove{2, 0, 4, 0};
    board->RenderHint();
    const auto draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].Ints[0], Left(2) - 43);
    EXPECT_EQ(draws[1].Ints[0], Left(2) + 112);
    EXPECT_EQ(draws[1].Ints[2], Left(4) + 39);
    ExpectUV(draws[1], 0.625f, 0.5f, 0.859375f, 1.0f, "stretched head");

    // Neither shown nor visible: nothing.
    board->hintShown = 0;
    board->hintVisibility = 0.0f;
    rs.ClearCalls();
    board->RenderHint();
    EXPECT_TRUE(Draws().empty());
}

TEST_F(KVRFieldLayers, EachEndPictureHasItsPriorityAndPlace)
{
    struct Case
    {
        int complete, over, timeout, noMoves;
        const char* id;
        int y1, y2;
    };
    // Each row drops the flag that won the row before, so the order is shown step by step: level
    // complete, game over, time out, no moves.
    const Case cases[] = {
        {1, 1, 1, 1, "KVR_TEX_LEVELCOMPLETE", 256, 512},
        {0, 1, 1, 1, "KVR_TEX_GAMEOVER", 256, 512},
        {0, 0, 1, 1, "KVR_TEX_TIMEOUT", 320, 448},
        {0, 0, 0, 1, "KVR_TEX_NOMOVES", 256, 512},
    };
    board->endTimer = 1.0f;
    for (const Case& c : cases)
    {
        board->levelComplete = c.complete;
        board->gameOver = c.over;
        board->timeOut = c.timeout;
        board->noMoves = c.noMoves;
        rs.ClearCalls();
        board->RenderEndOverlay();
        const auto draws = Draws();
        ASSERT_EQ(draws.size(), 1u) << c.id;
        EXPECT_EQ(draws[0].Texture, Kept(c.id)) << c.id;
        // The pictures are 512 wide. The time-out one is 128 high and the others 256, so all share
        // the middle height 384.
        EXPECT_EQ(draws[0].Ints, (std::vector<int>{131, c.y1, 643, c.y2})) << c.id;
    }
    // A picture that is not loaded is not drawn.
    delete world->texturesKept["KVR_TEX_NOMOVES"];
    // Erased as well as deleted, or the fixture's destructor would delete it a second time.
    world->texturesKept.erase("KVR_TEX_NOMOVES");
    rs.ClearCalls();
    board->RenderEndOverlay();
    EXPECT_TRUE(Draws().empty());
}

TEST_F(KVRFieldLayers, LayersWhoseTexturesAreNotLoadedAreSkipped)
{
    SetBoard({"01"});
    // Row 9 counted from the top is y 0, the row that holds the two cells.
    board->lockAnims.push_back(KVRLockAnim{9, 0, 0.1f, 0, 0, 1});
    board->scoreUps.emplace_back(10, 10, 50, 20, 9, 1.0f);
    board->hintShown = 1;
    board->hintMove = KVRFieldMove{0, 0, 1, 0};
    for (auto* cache : {&world->texturesKept, &world->texturesDialog})
    {
        for (auto& entry : *cache)
            if (entry.first != "KVR_FIELDQUAD_STATES_TEX" && entry.first != "KVR_FIELDBORDERS_TEX")
            {
                delete entry.second;
                // Only marked here: erasing inside the range loop would invalidate its iterator,
                // so the entries go afterwards in one step.
                entry.second = nullptr;
            }
        std::erase_if(*cache, [](const auto& entry) { return entry.second == nullptr; });
    }
    board->RebuildBorders();
    board->Render();
    for (const auto& call : Draws())
    {
        GVIRenderTexture* t = call.Texture ? call.Texture : call.BoundTexture;
        EXPECT_TRUE(t == Dialog("KVR_FIELDQUAD_STATES_TEX") || t == Dialog("KVR_FIELDBORDERS_TEX"))
            << RecordingRenderSystem::SlotName(call.Slot);
    }
    // Two plates and six border pieces, one for each corner of a block two cells wide and one
    // high. Crystals, score, lock and hint add nothing.
    EXPECT_EQ(Draws().size(), 2u + 6u);
}
}

namespace
{
// Pictures by file name, for the two textures the board makes itself.
class NamedPictureCodec final : public GVImageCodec
{
public:
    // Keeps a pointer to the test's set of names instead of a copy, so a file added later exists
    // from the next load on.
    NamedPictureCodec(const char* extension, const std::set<std::string>* files)
        : GVImageCodec(extension, std::string("TEST_") + extension), m_Files(files)
    {
    }
    bool CheckFile(const std::string&) override { return false; }
    // Gives null for a name that is not in the set, otherwise a new picture of 4 x 4 to which the
    // codec keeps no pointer.
    GVImage* LoadImage(const std::string& fileName) override
    {
        if (!m_Files->count(fileName))
            return nullptr;
        auto* image = new GVImage();
        image->Allocate(GV_IMAGE_FORMAT_RGB, 4, 4);
        return image;
    }
    bool SaveImage(const GVImage*, const std::string&) override { return false; }

private:
    const std::set<std::string>* m_Files;
};

class KVRFieldBoardTextures : public KVRFieldDraw
{
protected:
    // The base fixture has put a plate texture in the cache. It is deleted and erased, so the
    // board finds none and has to make its own from a picture.
    KVRFieldBoardTextures()
    {
        delete world->texturesDialog["KVR_FIELDQUAD_STATES_TEX"];
        world->texturesDialog.erase("KVR_FIELDQUAD_STATES_TEX");
        for (auto* codec : {&bmp, &jpg, &png})
            codecs.RegisterCodec(codec);
        services.Set(&codecs);
        SetBoard({"0"});
        board->RebuildBorders();
    }
    // The manager is released while the three codecs it was given still exist.
    ~KVRFieldBoardTextures() override { codecs.Release(); }
    // Counts instead of indexing, which would add an entry and make the id look cached from then
    // on.
    bool Cached(const char* id) { return world->texturesDialog.count(id) != 0; }

    // Declared before the codecs, which take its address, so it is built before them and destroyed
    // after them.
    std::set<std::string> files;
    NamedPictureCodec bmp{"BMP", &files};
    NamedPictureCodec jpg{"JPG", &files};
    NamedPictureCodec png{"PNG", &files};
    GVImageCodecManager codecs;
};

TEST_F(KVRFieldBoardTextures, PlatesAndBordersAreMadeClampedOnceTheirPicturesLoad)
{
    // A shard and a locked drag are set up so that the other users of the plate layer show whether
    // they wait for its texture.
    KVRPopEffect shard;
    shard.width = 71.0f;
    shard.height = 71.0f;
    board->popEffects.push_back(shard);
    board->dragActive = 1;
    board->rowLocked = 1;
    world->texturesKept["KVR_REDLINEHOR_TEX"] = new RecordingRenderTexture(&rs);

    // No pictures: no plates, shards, bars or borders, only the crystal.
    board->Render();
    // The bar's own texture is loaded, yet no bar is drawn while the plates have none.
    EXPECT_EQ(Draws().size(), 1u);
    EXPECT_FALSE(Cached("KVR_FIELDQUAD_STATES_TEX"));
    EXPECT_FALSE(Cached("KVR_FIELDBORDERS_TEX"));

    // The border colour picture without its alpha picture is not enough.
    files = {"field_quad_states.bmp", "field_borders.jpg"};
    rs.ClearCalls();
    board->Render();
    // The failed load of the first frame is not remembered: the picture is looked for again and
    // now found.
    ASSERT_TRUE(Cached("KVR_FIELDQUAD_STATES_TEX"));
    EXPECT_FALSE(Cached("KVR_FIELDBORDERS_TEX"));
    EXPECT_EQ(Draws().size(), 1u + 1u + 1u + 1u);  // plate, shard, bar, crystal

    // Completes the pair: the colour comes from one file and the alpha from another, and the
    // texture is made when both load.
    files.insert("field_borders_alpha.png");
    rs.ClearCalls();
    board->Render();
    ASSERT_TRUE(Cached("KVR_FIELDBORDERS_TEX"));
    // The four calls of the frame before and the four corner pieces of the single cell.
    EXPECT_EQ(Draws().size(), 4u + 4u);
    for (const char* id : {"KVR_FIELDQUAD_STATES_TEX", "KVR_FIELDBORDERS_TEX"})
    {
        const auto* texture = static_cast<RecordingRenderTexture*>(world->texturesDialog[id]);
        // Clamping keeps the filter from fetching texels of the opposite side at the outer edges
        // of the atlas.
        EXPECT_EQ(texture->Params().WrapS, GV_TEXTURE_PARAMS_CLAMP.WrapS) << id;
        EXPECT_EQ(texture->Params().WrapT, GV_TEXTURE_PARAMS_CLAMP.WrapT) << id;
        EXPECT_EQ(texture->Params().MinFilter, GV_TEXTURE_PARAMS_CLAMP.MinFilter) << id;
    }
    // The colour picture is RGB and has no alpha of its own, so the 0 below comes from the second
    // file.
    const auto* borders = static_cast<RecordingRenderTexture*>(world->texturesDialog["KVR_FIELDBORDERS_TEX"]);
    // The alpha picture (all 0 here) went into the border texture.
    EXPECT_EQ(borders->PixelAt(1, 1).A, 0);

    // Made once: later frames reuse the cached textures.
    const int made = rs.CreatedTextureCount();
    board->Render();
    // The same number of created textures after another frame shows that nothing was built again.
    EXPECT_EQ(rs.CreatedTextureCount(), made);
}

TEST_F(KVRFieldBoardTextures, ATextureThatCannotBeMadeIsTriedAgainNextFrame)
{
    files = {"field_quad_states.bmp", "field_borders.jpg", "field_borders_alpha.png"};
    // The pictures load, but the render system makes no texture. Nothing may enter the cache then,
    // since an entry would stop the board from trying again.
    rs.FailTextures = true;
    board->Render();
    EXPECT_EQ(Draws().size(), 1u);
    EXPECT_FALSE(Cached("KVR_FIELDQUAD_STATES_TEX"));
    EXPECT_FALSE(Cached("KVR_FIELDBORDERS_TEX"));

    rs.FailTextures = false;
    rs.ClearCalls();
    board->Render();
    // One plate, one crystal and four border pieces: a single frame makes up for both failures.
    EXPECT_EQ(Draws().size(), 1u + 1u + 4u);
}
}
