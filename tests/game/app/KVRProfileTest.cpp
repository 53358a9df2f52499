#include "game/app/KVRProfile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
int32_t Int32At(const KVRProfileBody& body, size_t offset)
{
    int32_t v = 0;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&body) + offset, sizeof v);
    return v;
}
}

// The body is written to the profiles file as it lies in memory, so a new
// player's values must sit at the file's offsets.
TEST(KVRProfile, NewProfileBodyHoldsANewPlayersValuesAtTheFileOffsets)
{
    const KVRProfile profile;
    const KVRProfileBody& body = profile.Body();
    EXPECT_EQ(profile.name, "PLAYER");
    EXPECT_EQ(Int32At(body, 0), 0);      // questScore
    EXPECT_EQ(Int32At(body, 468), 1);    // logicShowHelp
    EXPECT_EQ(Int32At(body, 1732), 1);   // relaxShowHelp
    EXPECT_EQ(Int32At(body, 2988), 3);   // questPenguins
    EXPECT_EQ(Int32At(body, 2992), 1);   // questShowHelp
    EXPECT_EQ(Int32At(body, 1736 + 44), 1); // questSave.hintUsed
    EXPECT_EQ(Int32At(body, 484 + 0), 0);   // relaxSave.valid
    for (size_t slot : {size_t{484}, size_t{1736}})
        for (size_t i = 0; i < 100; ++i)
        {
            EXPECT_EQ(Int32At(body, slot + 48 + 12 * i), -1);
            EXPECT_EQ(Int32At(body, slot + 48 + 12 * i + 4), 0);
            EXPECT_EQ(Int32At(body, slot + 48 + 12 * i + 8), 0);
        }
    for (size_t t = 0; t < static_cast<size_t>(KVR_TROPHY_COUNT); ++t)
        EXPECT_EQ(Int32At(body, 28 + 20 * t), 0);
}

TEST(KVRProfile, CopiesKeepNameAndBody)
{
    KVRProfile a;
    a.name = "ANNA";
    a.questSave.cells[37].ice = 2;
    a.logicSolved[99] = 1;
    const KVRProfile b = a;
    EXPECT_EQ(b.name, "ANNA");
    EXPECT_EQ(b.questSave.cells[37].ice, 2);
    EXPECT_EQ(b.logicSolved[99], 1);
}
