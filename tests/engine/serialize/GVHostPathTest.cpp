/*
 * Runs a table of names through the conversion against real files in a temporary folder, expecting
 * each part to come back as the disk spells it.
 */
#include "engine/serialize/GVHostPath.h"

#include "tests/fakes/TempWorkingDirectory.h"

#include <gtest/gtest.h>

#include <string>

TEST(GVHostPath, TurnsBackslashesIntoSlashesAndFindsOtherCases)
{
    TempWorkingDirectory dir;
    dir.WriteFile("Data/Levels/Level_01.lvl", "");
    // These two differ only by case: a.png must find itself, while a.PNG, which matches neither
    // exactly, must give A.png.
    dir.WriteFile("Data/items/A.png", "");
    dir.WriteFile("Data/items/a.png", "");
    struct Case
    {
        std::string Name;
        std::string Expected;
    };
    // A part with no match on disk keeps its spelling while those before it are still corrected:
    // data\missing becomes Data/missing.
    const Case cases[] = {
        {"Data\\Levels\\Level_01.lvl", "Data/Levels/Level_01.lvl"},
        {"data\\LEVELS\\level_01.LVL", "Data/Levels/Level_01.lvl"},
        {"DATA/levels\\new.lvl", "Data/Levels/new.lvl"},
        {"data\\missing\\Level_01.lvl", "Data/missing/Level_01.lvl"},
        {"Data\\items\\a.PNG", "Data/items/A.png"},
        {"Data\\items\\a.png", "Data/items/a.png"},
        {"data\\", "Data/"},
        {"", ""},
        {dir.Path().string() + "\\data\\levels", dir.Path().string() + "/Data/Levels"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Expected, SERIALIZE::ToHostPath(c.Name)) << c.Name;
}
