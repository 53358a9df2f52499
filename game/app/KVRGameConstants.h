#pragma once

#include <cstdint>

// The numbers the game stores and compares, by name. Plain enumerations over
// int32_t: the world's fields and the profiles file keep them as int32, so a
// value reads and compares without a cast.

// KVRGameWorld::gameMode, also the index of a mode's level list.
enum KVRGameMode : int32_t
{
    KVR_MODE_LOGIC = 0,
    KVR_MODE_QUEST = 1,
    KVR_MODE_RELAX = 2,
};

// KVRGameWorld::screenState: which screen's update and render run.
enum KVRScreenState : int32_t
{
    KVR_SCREEN_LOADING = 0,
    KVR_SCREEN_MAIN_MENU = 1,
    KVR_SCREEN_ACHIEVEMENTS = 2,
    KVR_SCREEN_GAME = 3,
};

// The sixteen trophies by index (their texts are g_TrophyTexts, their pictures
// "gui\trophy\trophy_NN"); the profile keeps one record for each.
enum KVRTrophy : int32_t
{
    KVR_TROPHY_SAME_KIND_GROUPS = 0, // three or more groups found at once, all of one kind
    KVR_TROPHY_THREE_LOCKS = 1,      // three locks broken at once
    KVR_TROPHY_THREE_GROUPS = 2,     // a move's first burst step bursts three groups
    KVR_TROPHY_FOUR_GROUPS = 3,      // ... four or more
    KVR_TROPHY_CLEAN_LEVELS = 4,     // three levels in a row without a wrong move
    KVR_TROPHY_MILLION_CRYSTALS = 5,
    KVR_TROPHY_ALL_CREATURES = 6,    // Quest: the tenth location completed
    KVR_TROPHY_HALF_THE_GAME = 7,    // Quest: the fifth location completed
    KVR_TROPHY_NO_HINTS = 8,         // Quest: a location completed without a hint
    KVR_TROPHY_COMBO_7 = 9,          // seven burst steps from one move
    KVR_TROPHY_COMBO_8 = 10,
    KVR_TROPHY_LOGIC_COMPLETED = 11, // all 100 Logic levels solved
    KVR_TROPHY_LOGIC_HALF = 12,      // Logic levels 0 to 49 solved
    KVR_TROPHY_LOGIC_LEVEL_10 = 13,  // three of the Logic levels 40 to 44 solved
    KVR_TROPHY_10K_CRYSTALS = 14,
    KVR_TROPHY_100K_CRYSTALS = 15,
    KVR_TROPHY_COUNT = 16,
};
