#include "game/app/KVRProfileBounds.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "game/app/KVRGameWorld.h"
#include "game/app/KVRProfileBody.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Quest levels completed in order: ten locations of five stages.
constexpr int32_t kQuestLevels = 50;
// The Logic levels a profile keeps a solved flag for.
constexpr int32_t kLogicLevels = 100;
constexpr int32_t kPenguinsMost = 3;
// The play time of a Relax game, in seconds: some thirty years, far more
// than anyone plays one game and far less than the clock's hours can hold.
constexpr float kRelaxTimeMost = 1.0e9f;
// The fields named in the log line, so that it fits the log's line.
constexpr size_t kNamesMost = 110;

// Collects the names of the fields set back, each once.
class Mended
{
public:
    void Add(const std::string& name)
    {
        if (std::find(m_Names.begin(), m_Names.end(), name) == m_Names.end())
            m_Names.push_back(name);
    }
    bool Any() const { return !m_Names.empty(); }
    // The names, as many as fit the log's line.
    std::string Text() const
    {
        std::string text;
        size_t shown = 0;
        for (; shown < m_Names.size() && text.size() + m_Names[shown].size() + 2 <= kNamesMost; ++shown)
            text += (shown == 0 ? "" : ", ") + m_Names[shown];
        if (shown < m_Names.size())
            text += " and " + std::to_string(m_Names.size() - shown) + " more";
        return text;
    }

private:
    std::vector<std::string> m_Names;
};

void Counter(int32_t& value, const std::string& name, Mended& mended)
{
    if (value >= 0)
        return;
    value = 0;
    mended.Add(name);
}

void Flag(int32_t& value, const std::string& name, Mended& mended)
{
    if (value == 0 || value == 1)
        return;
    value = 1;
    mended.Add(name);
}

void Flag(uint8_t& value, const std::string& name, Mended& mended)
{
    if (value <= 1)
        return;
    value = 1;
    mended.Add(name);
}

// A value in first..last, else the start value.
void Range(int32_t& value, int32_t first, int32_t last, int32_t start, const std::string& name, Mended& mended)
{
    if (value >= first && value <= last)
        return;
    value = start;
    mended.Add(name);
}

// A finite time in [0, limit) (or exactly 0 when limit is 0), else 0. NaN
// fails every comparison, so it is caught with the infinities.
void Time(float& value, float limit, const std::string& name, Mended& mended)
{
    if (limit > 0.0f ? std::isfinite(value) && value >= 0.0f && value < limit : value == 0.0f)
        return;
    value = 0.0f;
    mended.Add(name);
}

void Slot(KVRSavedGame& slot, bool quest, const std::string& name, Mended& mended)
{
    Flag(slot.valid, name + ".valid", mended);
    for (int32_t& count : slot.bonusCounts)
        Counter(count, name + ".bonusCounts", mended);
    // The upper end is the mode's level list, which a start that cannot load
    // the level answers for.
    Counter(slot.levelIndex, name + ".levelIndex", mended);
    // A Quest game is saved before its countdown runs out (the time past it is
    // given back at saving); a Relax game keeps no time.
    Time(slot.playTime, quest ? KVRGameWorld::QuestTimeLimit(slot.levelIndex) : 0.0f, name + ".playTime", mended);
    Flag(slot.wrongMove, name + ".wrongMove", mended);
    Counter(slot.cleanLevels, name + ".cleanLevels", mended);
    Flag(slot.trophyAwarded, name + ".trophyAwarded", mended);
    Flag(slot.hintUsed, name + ".hintUsed", mended);
    for (KVRSavedCell& cell : slot.cells)
    {
        if (cell.type >= -1 && cell.type <= 7 && cell.ice >= 0 && cell.ice <= 3 && (cell.lock == 0 || cell.lock == 1))
            continue;
        cell = KVRSavedCell{};
        mended.Add(name + ".cells");
    }
}
}

bool KVRBoundProfileBody(KVRProfileBody& body, const std::string& fileName, int index)
{
    Mended mended;
    Counter(body.questScore, "questScore", mended);
    Counter(body.relaxScore, "relaxScore", mended);
    for (int32_t& count : body.bonusCounts)
        Counter(count, "bonusCounts", mended);
    // A trophy's date is only shown, as three numbers fitted to its place.
    for (KVRTrophyRecord& trophy : body.trophies)
        Flag(trophy.earned, "trophies", mended);
    Counter(body.crystalsDestroyed, "crystalsDestroyed", mended);
    Flag(body.questHintShown, "questHintShown", mended);
    for (uint8_t& solved : body.logicSolved)
        Flag(solved, "logicSolved", mended);
    // The page's upper end is the Logic list's, which the Logic menu holds it to.
    Counter(body.logicPage, "logicPage", mended);
    Range(body.logicLevel, 0, kLogicLevels - 1, 0, "logicLevel", mended);
    Flag(body.logicNewPage, "logicNewPage", mended);
    Flag(body.logicShowHelp, "logicShowHelp", mended);
    Time(body.relaxTime, kRelaxTimeMost, "relaxTime", mended);
    Counter(body.relaxGroups, "relaxGroups", mended);
    Counter(body.relaxCrystals, "relaxCrystals", mended);
    Slot(body.relaxSave, false, "relaxSave", mended);
    Flag(body.relaxShowHelp, "relaxShowHelp", mended);
    Slot(body.questSave, true, "questSave", mended);
    // Progress is held to its range: above it means every level done.
    if (body.questProgress < 0 || body.questProgress > kQuestLevels)
    {
        body.questProgress = body.questProgress < 0 ? 0 : kQuestLevels;
        mended.Add("questProgress");
    }
    Range(body.questPenguins, 1, kPenguinsMost, kPenguinsMost, "questPenguins", mended);
    Flag(body.questShowHelp, "questShowHelp", mended);
    if (mended.Any())
        GetLog()->Warning("Profile %d of the profiles file %s holds values the game never writes (%s); they are set "
                          "to ones it writes.",
                          index, fileName.c_str(), mended.Text().c_str());
    return mended.Any();
}
