/*
 * Turns each mode into a short table of fixed answers, one final class per table. Nearly all
 * queries return constants; the exceptions are IsWon in the three play classes and IsLost in
 * Quest, which read the board and are defined in KVRGameRules.cpp. Since the classes derive
 * straight from KVRGameRules and share no defaults, a new pure virtual query has to be answered in
 * each of them before it compiles.
 */
#pragma once

#include "game/board/KVRGameRules.h"

// The seven rules objects: one per mode for play, one per mode for the level
// editor (groups of two count, nothing is won or lost), and a spare one that is
// never chosen. Each class has one object, g_Rules..., living for the whole run.

class KVRGameRulesLogic final : public KVRGameRules
{
public:
    int32_t CanDrag() override { return 1; }
    // Only Logic and its editor answer 1 here.
    int32_t EveryShiftStands() override { return 1; }
    int32_t HasBonuses() override { return 0; }
    int32_t DropsStoredCrystals() override { return 0; }
    // No refill here, and no automatic resolving or falling below: the win test compares fixed
    // cells with a pattern, so crystals must stay where the player puts them.
    int32_t RefillsCells() override { return 0; }
    int32_t AutoResolves() override { return 0; }
    int32_t Reserved() override { return 0; }
    int32_t MinGroupSize() override { return 3; }
    int32_t ItemsFall() override { return 0; }
    // The crystals match the layout pattern, holes included.
    int32_t IsWon() override;
    // Logic has no losing position, so a stuck board is left to the player.
    int32_t IsLost() override { return 0; }
};

// The only rules that can report a loss. Bonuses are on here, so running out of moves is not
// enough for that: IsLost also asks whether the player still holds a bonus.
class KVRGameRulesQuest final : public KVRGameRules
{
public:
    int32_t CanDrag() override { return 1; }
    int32_t EveryShiftStands() override { return 0; }
    int32_t HasBonuses() override { return 1; }
    int32_t DropsStoredCrystals() override { return 0; }
    int32_t RefillsCells() override { return 1; }
    int32_t AutoResolves() override { return 1; }
    int32_t Reserved() override { return 0; }
    int32_t MinGroupSize() override { return 3; }
    int32_t ItemsFall() override { return 1; }
    // No ice left.
    int32_t IsWon() override;
    // No possible move and no bonus left.
    int32_t IsLost() override;
};

// Gives the same answers as Quest except for two: stored crystals drop, and the game cannot be
// lost. A change to refilling, falling or resolving in one of the two classes does not reach the
// other.
class KVRGameRulesRelax final : public KVRGameRules
{
public:
    int32_t CanDrag() override { return 1; }
    int32_t EveryShiftStands() override { return 0; }
    int32_t HasBonuses() override { return 1; }
    int32_t DropsStoredCrystals() override { return 1; }
    int32_t RefillsCells() override { return 1; }
    int32_t AutoResolves() override { return 1; }
    int32_t Reserved() override { return 0; }
    int32_t MinGroupSize() override { return 3; }
    int32_t ItemsFall() override { return 1; }
    // Uses the same ice test as Quest: won once no item on the grid has ice left.
    int32_t IsWon() override;
    int32_t IsLost() override { return 0; }
};

// Logic with two answers changed: groups count from two, and the board is never reported as won,
// even while it matches its pattern. It is the only editor class that allows dragging.
class KVRGameRulesEditLogic final : public KVRGameRules
{
public:
    int32_t CanDrag() override { return 1; }
    int32_t EveryShiftStands() override { return 1; }
    int32_t HasBonuses() override { return 0; }
    int32_t DropsStoredCrystals() override { return 0; }
    int32_t RefillsCells() override { return 0; }
    int32_t AutoResolves() override { return 0; }
    int32_t Reserved() override { return 0; }
    int32_t MinGroupSize() override { return 2; }
    int32_t ItemsFall() override { return 0; }
    int32_t IsWon() override { return 0; }
    int32_t IsLost() override { return 0; }
};

// Switches everything off except the group size of two, so the board neither moves nor refills by
// itself while it is being edited.
class KVRGameRulesEditQuest final : public KVRGameRules
{
public:
    int32_t CanDrag() override { return 0; }
    int32_t EveryShiftStands() override { return 0; }
    int32_t HasBonuses() override { return 0; }
    int32_t DropsStoredCrystals() override { return 0; }
    int32_t RefillsCells() override { return 0; }
    int32_t AutoResolves() override { return 0; }
    int32_t Reserved() override { return 0; }
    int32_t MinGroupSize() override { return 2; }
    int32_t ItemsFall() override { return 0; }
    int32_t IsWon() override { return 0; }
    int32_t IsLost() override { return 0; }
};

// Differs from the Quest editor only in DropsStoredCrystals, the same answer that sets Relax apart
// from Quest in play.
class KVRGameRulesEditRelax final : public KVRGameRules
{
public:
    int32_t CanDrag() override { return 0; }
    int32_t EveryShiftStands() override { return 0; }
    int32_t HasBonuses() override { return 0; }
    int32_t DropsStoredCrystals() override { return 1; }
    int32_t RefillsCells() override { return 0; }
    int32_t AutoResolves() override { return 0; }
    int32_t Reserved() override { return 0; }
    int32_t MinGroupSize() override { return 2; }
    int32_t ItemsFall() override { return 0; }
    int32_t IsWon() override { return 0; }
    int32_t IsLost() override { return 0; }
};

// Answers as the Quest editor does, except that Reserved and IsWon are 1. A board given these
// rules would count as won the first time it asked.
class KVRGameRulesSpare final : public KVRGameRules
{
public:
    int32_t CanDrag() override { return 0; }
    int32_t EveryShiftStands() override { return 0; }
    int32_t HasBonuses() override { return 0; }
    int32_t DropsStoredCrystals() override { return 0; }
    int32_t RefillsCells() override { return 0; }
    int32_t AutoResolves() override { return 0; }
    int32_t Reserved() override { return 1; }
    int32_t MinGroupSize() override { return 2; }
    int32_t ItemsFall() override { return 0; }
    int32_t IsWon() override { return 1; }
    int32_t IsLost() override { return 0; }
};

// Defined in KVRGameRules.cpp, where ForMode returns their addresses. They hold no state, so one
// object can serve several boards in turn, and none of them may be deleted.
extern KVRGameRulesLogic g_RulesLogic;
extern KVRGameRulesQuest g_RulesQuest;
extern KVRGameRulesRelax g_RulesRelax;
extern KVRGameRulesEditLogic g_RulesEditLogic;
extern KVRGameRulesEditQuest g_RulesEditQuest;
extern KVRGameRulesEditRelax g_RulesEditRelax;
extern KVRGameRulesSpare g_RulesSpare;
