#pragma once

#include "game/app/KVRGameConstants.h"
#include "game/app/KVRSavedGame.h"
#include "game/app/KVRTrophyRecord.h"

#include <cstddef>
#include <cstdint>

// Everything a profile remembers besides the name. Its memory layout is the
// profiles file's layout (2996 bytes, little-endian, no padding), so the file
// code writes and reads it as one block. The defaults are a new player's.
struct KVRProfileBody
{
    int32_t questScore = 0;
    int32_t relaxScore = 0;
    int32_t bonusCounts[5] = {0, 0, 0, 0, 0};
    KVRTrophyRecord trophies[KVR_TROPHY_COUNT];
    // Crystals removed in every mode; never reset.
    int32_t crystalsDestroyed = 0;
    // The free opening hint of Quest was shown during this run.
    int32_t questHintShown = 0;
    uint8_t logicSolved[100] = {};
    int32_t logicPage = 0;
    int32_t logicLevel = 0;
    int32_t logicNewPage = 0;
    int32_t logicShowHelp = 1;
    float relaxTime = 0.0f;
    int32_t relaxGroups = 0;
    int32_t relaxCrystals = 0;
    KVRSavedGame relaxSave;
    int32_t relaxShowHelp = 1;
    KVRSavedGame questSave = QuestSlot();
    // Quest levels completed in order, 0..50.
    int32_t questProgress = 0;
    int32_t questPenguins = 3;
    int32_t questShowHelp = 1;

    static constexpr std::size_t FileSize = 2996;

private:
    static constexpr KVRSavedGame QuestSlot()
    {
        KVRSavedGame slot;
        slot.hintUsed = 1;
        return slot;
    }
};

static_assert(sizeof(KVRProfileBody) == KVRProfileBody::FileSize);
static_assert(offsetof(KVRProfileBody, trophies) == 28);
static_assert(offsetof(KVRProfileBody, crystalsDestroyed) == 348);
static_assert(offsetof(KVRProfileBody, logicSolved) == 356);
static_assert(offsetof(KVRProfileBody, logicPage) == 456);
static_assert(offsetof(KVRProfileBody, relaxSave) == 484);
static_assert(offsetof(KVRProfileBody, relaxShowHelp) == 1732);
static_assert(offsetof(KVRProfileBody, questSave) == 1736);
static_assert(offsetof(KVRProfileBody, questProgress) == 2984);
static_assert(offsetof(KVRProfileBody, questShowHelp) == 2992);
