/*
 * Applies bonuses on a 3 x 3 board and checks the particle effect each one adds to the board's
 * list. Effect files are written first with chosen lifetimes, then ApplyAt moves the mouse and
 * applies the bonus, and the tests read the new effect's lifetime and start area. Frames then
 * advance time to show which effects leave the list. The drawn board has no three equal crystals
 * in a row or column, so bursts come from the bonus.
 */
#include "tests/game/board/BonusSceneTestKit.h"

#include "engine/media/GVParticleEmitter.h"
#include "engine/media/GVParticleSystem.h"

namespace
{
// Indexed by bonus kind: the tests write the file of kind k under entry k, so the order matters.
const char* const kEffectNames[5] = {"PS_BONUS_ONEREMOVE", "PS_BONUS_LINEREMOVE", "PS_BONUS_DYNAMIT",
                                     "PS_BONUS_COLORBURN", "PS_BONUS_SHUFFLE"};

// The particle effects the bonuses start: owned by the board, placed at the
// mouse point, gone when they finish or the list is cleared.
class KVRFieldEffects : public BonusSceneTest
{
protected:
    // The bonus of the kind at the centre of cell (x, y), the mouse being there.
    int ApplyAt(int kind, int x, int y)
    {
        gui.SetMousePos(CenterX(x), CenterY(y));
        return KVRField::ApplyBonus(kind, CenterX(x), CenterY(y));
    }
};

TEST_F(KVRFieldEffects, EachBonusStartsItsEffectAtTheMouse)
{
    // Each file has its own lifetime, which tells which one was loaded.
    for (int k = 0; k < 5; ++k)
        WriteEffect(kEffectNames[k], 1.0f + static_cast<float>(k), 0.1f);
    // Where the particles may start: both corners at the mouse, the full screen width at the
    // mouse's height, or the area from (0.1, 0.2) to (0.3, 0.4) left as the effect file has it.
    enum Area
    {
        Point,
        Line,
        FromFile
    };
    const struct
    {
        int kind;
        Area area;
    } cases[] = {{0, Point}, {1, Line}, {2, Point}, {3, Point}, {4, FromFile}};
    for (const auto& c : cases)
    {
        SetBoard({"012", "120", "201"});
        // No frames run between the cases, so an effect of the case before would still be alive
        // and spoil the count of 1.
        board->ClearEffects();
        ASSERT_EQ(ApplyAt(c.kind, 2, 1), 1) << c.kind;
        ASSERT_EQ(board->effects.size(), 1u) << c.kind;
        // The effect belongs to the board's own list and must not be in the particle manager's as
        // well.
        EXPECT_TRUE(particles.Systems().empty()) << c.kind;
        GVParticleSystem* effect = board->effects.front();
        EXPECT_FLOAT_EQ(effect->GetLifetime(), 1.0f + static_cast<float>(c.kind));
        // Start areas are fractions of the 1024 x 768 screen, so the mouse's pixel position is
        // divided by its size.
        const float fx = static_cast<float>(CenterX(2)) / 1024.0f;
        const float fy = static_cast<float>(CenterY(1)) / 768.0f;
        GVVector2 low{};
        GVVector2 high{};
        FirstEmitter(effect).GetStartMin(&low);
        FirstEmitter(effect).GetStartMax(&high);
        const GVVector2 wantLow = c.area == Point ? GVVector2{fx, fy} : c.area == Line ? GVVector2{0.0f, fy}
                                                                                        : GVVector2{0.1f, 0.2f};
        const GVVector2 wantHigh = c.area == Point ? GVVector2{fx, fy} : c.area == Line ? GVVector2{1.0f, fy}
                                                                                         : GVVector2{0.3f, 0.4f};
        EXPECT_FLOAT_EQ(low.x, wantLow.x) << c.kind;
        EXPECT_FLOAT_EQ(low.y, wantLow.y) << c.kind;
        EXPECT_FLOAT_EQ(high.x, wantHigh.x) << c.kind;
        EXPECT_FLOAT_EQ(high.y, wantHigh.y) << c.kind;
    }
}

TEST_F(KVRFieldEffects, AMissingEffectFileLeavesTheRemovalAndTheSound)
{
    for (int k = 0; k < 5; ++k)
        if (k != 2)
            WriteEffect(kEffectNames[k], 1.0f, 0.1f);
    SetBoard({"012", "120", "201"});
    ASSERT_EQ(ApplyAt(2, 1, 1), 1);
    int bursting = 0;
    for (const KVRFieldItem* item : board->grid)
        bursting += item && item->state == 3 ? 1 : 0;
    // Kind 2 at the middle cell takes the 3 x 3 block around it, here the whole board, even though
    // its effect could not be loaded.
    EXPECT_EQ(bursting, 9);
    EXPECT_EQ(HostRecord().Count("SND_BONUS_3"), 1);
    EXPECT_TRUE(board->effects.empty());
    EXPECT_TRUE(particles.Systems().empty());
    Frames(30, 16);
    EXPECT_TRUE(board->effects.empty());
}

TEST_F(KVRFieldEffects, FinishedEffectsGoAndTheOthersRunOn)
{
    WriteEffect("PS_BONUS_ONEREMOVE", 0.1f, 0.1f);
    WriteEffect("PS_BONUS_DYNAMIT", 10.0f, 1.0f);
    SetBoard({"012", "120", "201"});
    ASSERT_EQ(ApplyAt(0, 0, 0), 1);
    ASSERT_EQ(ApplyAt(2, 2, 2), 1);
    ASSERT_EQ(board->effects.size(), 2u);
    GVParticleSystem* lasting = board->effects.back();
    // 30 frames of 16 ms are 0.48 s, past the first effect's 0.1 s lifetime and far short of the
    // second's 10 s.
    Frames(30, 16);
    ASSERT_EQ(board->effects.size(), 1u);
    EXPECT_EQ(board->effects.front(), lasting);
    EXPECT_FALSE(FirstEmitter(lasting).GetParticles().empty());
    board->ClearEffects();
    EXPECT_TRUE(board->effects.empty());
}
}
