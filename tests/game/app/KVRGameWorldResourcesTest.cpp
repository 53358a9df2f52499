// The start-up load over the generated game data: the archive, the real image
// codecs, the recording render system and the recording sound backend.
#include "game/app/KVRGameWorld.h"

#include "engine/media/GVParticleSystem.h"
#include "engine/render/GVGUIFont.h"
#include "engine/serialize/GVHostPath.h"
#include "tests/fakes/RecordingRenderTexture.h"
#include "tests/game/app/KVRWorldTestKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The file is a bare name, without folder or extension; SetUp tries three extensions on it.
struct Sample
{
    const char* key;
    const char* file;
};

// Used twice: SetUp works out from it which sound files are absent, and the sound test checks that
// each key plays its own file. The numbers of keys and files do not run together: SND_BONUS_5 is
// file 6 and SND_BONUS_4 is file 7.
const Sample kSamples[] = {
    {"SND_BTNCLICK", "10"},      {"SND_BADMOVE", "17"},        {"SND_POP1", "pop1"},
    {"SND_POP2", "pop2"},        {"SND_POP3", "pop3"},         {"SND_POP4", "pop4"},
    {"SND_POP5", "pop5"},        {"SND_POP6", "pop6"},         {"SND_POP7", "pop7"},
    {"SND_POP8", "pop8"},        {"SND_POP9", "pop9"},         {"SND_POP10", "pop10"},
    {"SND_LEVELCOMPLETE", "12"}, {"SND_GAMEOVER", "15"},       {"SND_ICEBREAK", "14"},
    {"SND_BONUS_1", "3"},        {"SND_BONUS_2", "4"},         {"SND_BONUS_3", "5"},
    {"SND_BONUS_5", "6"},        {"SND_BONUS_4", "7"},         {"SND_KEYPRESS", "13"},
    {"SND_LOCKBIT", "18"},       {"SND_TROPHYGET_GAME", "8"},  {"SND_TROPHYGET_ROOM", "9"},
    {"SND_LOCK_GET", "16"},      {"SND_LOCK_BREAK", "21"},     {"SND_TIMER", "20"},
};

// Puts the number in as it is: ("KVR_ICECUBE", 3, "_TEX") gives KVR_ICECUBE3_TEX, and 10 takes two
// digits.
std::string Numbered(const char* prefix, int i, const char* suffix)
{
    return prefix + std::to_string(i) + suffix;
}

// Pads numbers below 10 with a zero: ("KVR_ITEM_", 1, "") gives KVR_ITEM_01.
std::string Numbered2(const char* prefix, int i, const char* suffix)
{
    return prefix + std::string(i < 10 ? "0" : "") + std::to_string(i) + suffix;
}

class GeneratedResources : public KVRWorldTest
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and gtest then leaves the test body out, so the bodies
        // below may rely on a loaded world.
        if (!UseGeneratedData())
            GTEST_SKIP() << "no generated data in " << GeneratedDataSource();
        // The recording backend takes every path; make it refuse the files
        // that are not there, as the sound library does.
        for (const Sample& sample : kSamples)
            for (const char* extension : {".ogg", ".wav", ".mp3"})
            {
                // The set holds the path in the game's spelling, with backslashes, the form in
                // which the backend reports the files it played. Only the check on disk goes
                // through ToHostPath.
                const std::string path = std::string("Data\\Sounds\\") + sample.file + extension;
                if (!std::filesystem::exists(SERIALIZE::ToHostPath(path)))
                    sound->FailingFiles.insert(path);
            }
        for (const char* track : {"Data\\Music\\menu.ogg", "Data\\Music\\game.ogg"})
            if (!std::filesystem::exists(SERIALIZE::ToHostPath(track)))
                sound->FailingFiles.insert(track);
        // Window size and volumes are set before Startup, because the tests look for their effect
        // after the load: a particle scale taken from 800x600, and the volumes handed to the sound
        // manager. 55 and 66 differ so that a swap of the two would show.
        SetWindow(800, 600);
        world->musicVolume = 55;
        world->soundVolume = 66;
        world->Startup();
        // Called straight after Startup, with no logo frame between them.
        world->Resources_Load();
    }

};
}

TEST_F(GeneratedResources, EveryTextureOfTheTableIsInItsCache)
{
    struct Key
    {
        std::string key;
        // 1 when the texture belongs in texturesKept, 0 when it belongs in texturesDialog.
        int kept;
        // True when both wrap directions must clamp; otherwise both must repeat.
        bool clamped;
    };
    std::vector<Key> keys;
    for (int i = 1; i <= 8; ++i)
        keys.push_back({Numbered2("KVR_ITEM_", i, ""), 1, false});
    for (int i = 1; i <= 5; ++i)
        keys.push_back({Numbered("KVR_ICECUBE", i, "_TEX"), 0, false});
    for (int i = 1; i <= 10; ++i)
        keys.push_back({Numbered("KVR_ICECUBEPERS", i, "_TEX"), 0, false});
    for (int i = 1; i <= 5; ++i)
        keys.push_back({Numbered2("KVR_BONUS_", i, ""), 1, false});
    for (int i = 1; i <= 3; ++i)
        keys.push_back({Numbered("KVR_PENGUIN", i, "_TEX"), 1, false});
    for (const char* key : {"KVR_CURSOR_TEX", "KVR_TEX_LEVELCOMPLETE", "KVR_TEX_GAMEOVER", "KVR_TEX_TIMEOUT",
                            "KVR_TEX_NOMOVES", "KVR_HINTARROWHOR_TEX", "KVR_HINTARROWVER_TEX",
                            "KVR_LOGICITEMSPREVIEW_TEX", "KVR_SCOREUP_TEX", "KVR_REDLINEHOR_TEX", "KVR_REDLINEVER_TEX"})
        keys.push_back({key, 1, false});
    // The two clamped textures of the table, one in each cache.
    keys.push_back({"KVRBTN_LOGICSMALL_TEX", 1, true});
    keys.push_back({"KVR_FIELDQUAD_STATES_TEX", 0, true});
    keys.push_back({"KVR_LOCK_ANIM_TEX", 0, false});
    // Checks the list itself: 8 + 5 + 10 + 5 + 3 numbered keys, 11 named ones and these last 3
    // make 45.
    ASSERT_EQ(keys.size(), 45u);

    for (const Key& k : keys)
    {
        const auto& cache = k.kept ? world->texturesKept : world->texturesDialog;
        // The key must also be absent from the other cache, so a texture loaded into both fails
        // here.
        const auto& other = k.kept ? world->texturesDialog : world->texturesKept;
        const auto it = cache.find(k.key);
        ASSERT_NE(it, cache.end()) << k.key;
        EXPECT_EQ(other.count(k.key), 0u) << k.key;
        // The wrap and filter settings can be read back only from the recording texture, hence the
        // cast.
        auto* texture = dynamic_cast<RecordingRenderTexture*>(it->second);
        ASSERT_NE(texture, nullptr) << k.key;
        const int wrap = k.clamped ? GV_TEXTURE_WRAP_CLAMP : GV_TEXTURE_WRAP_REPEAT;
        EXPECT_EQ(texture->Params().WrapS, wrap) << k.key;
        EXPECT_EQ(texture->Params().WrapT, wrap) << k.key;
        EXPECT_EQ(texture->Params().MinFilter, GV_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR) << k.key;
        EXPECT_EQ(texture->Params().Mipmaps, 1) << k.key;
    }
    // Each of the 45 keys was found in exactly one cache, so a total of 45 leaves no room for a
    // texture that the table does not name.
    EXPECT_EQ(world->texturesKept.size() + world->texturesDialog.size(), 45u);
    // A skin carries its mask's alpha.
    EXPECT_EQ(world->texturesKept.at("KVR_CURSOR_TEX")->GetFormat(), GV_IMAGE_FORMAT_RGBA);

    ASSERT_NE(world->menuBackTexture, nullptr);
    ASSERT_NE(world->menuTitleTexture, nullptr);
    ASSERT_NE(world->menuCloudsTexture, nullptr);
    EXPECT_EQ(world->menuBackTexture->GetFormat(), GV_IMAGE_FORMAT_RGBA);
    EXPECT_EQ(world->menuTitleTexture->GetFormat(), GV_IMAGE_FORMAT_RGBA);
    // Of the three menu pictures the clouds alone have no alpha channel.
    EXPECT_EQ(world->menuCloudsTexture->GetFormat(), GV_IMAGE_FORMAT_RGB);
    EXPECT_FLOAT_EQ(world->menuCloudsOffset, 0.0f);
}

TEST_F(GeneratedResources, TheSecondFontIsCurrentAndTheGUIKeepsTheFirst)
{
    ASSERT_NE(fonts.GetCurrentFont(), nullptr);
    EXPECT_EQ(fonts.GetCurrentFont()->GetName(), "FONT_BASE_2");
    EXPECT_EQ(fonts.GetCurrentFont()->GetHeight(), 32);
    EXPECT_TRUE(fonts.HasFont("FONT_BASE_1"));
    // The GUI has its font by name, apart from the current font of the font list, so selecting the
    // second font does not change it.
    EXPECT_EQ(gui.GetFontName(), "FONT_BASE_1");
}

TEST_F(GeneratedResources, LevelListsAndBackgroundNames)
{
    EXPECT_EQ(world->levelLists[KVR_MODE_LOGIC].size(), 100u);
    EXPECT_EQ(world->levelLists[KVR_MODE_QUEST].size(), 50u);
    EXPECT_EQ(world->levelLists[KVR_MODE_RELAX].size(), 24u);
    // The lists are indexed by mode; slot 3 lies past the three modes checked here and must stay
    // empty.
    EXPECT_TRUE(world->levelLists[3].empty());
    for (int mode = KVR_MODE_LOGIC; mode <= KVR_MODE_RELAX; ++mode)
        for (const std::string& name : world->levelLists[static_cast<size_t>(mode)])
        {
            // A name that kept its line end, such as the "\r" of a "\r\n" file, would not match
            // any file name later.
            EXPECT_EQ(name.find_first_of("\r\n"), std::string::npos);
            EXPECT_FALSE(name.empty());
        }
    std::vector<std::string> backgrounds;
    for (int i = 1; i <= 10; ++i)
        backgrounds.push_back(Numbered("back", i, ".jpg"));
    // The numbers are not padded, and comparing whole vectors fixes the order as well: back1.jpg
    // first, back10.jpg last and not after back1.jpg.
    EXPECT_EQ(world->backgroundNames, backgrounds);
}

TEST_F(GeneratedResources, TwentySevenSamplesTwoTracksTheVolumesAndTheMenuMusic)
{
    // One file for each sample and the two tracks, 29 in all. A sample loaded under a second
    // extension would push the count up.
    ASSERT_EQ(sound->Loaded.size(), 27u + 2u);
    ASSERT_FALSE(sound->Plays.empty());
    // Looked at before the samples are played below, since each of those adds a play of its own at
    // the end of the list.
    EXPECT_EQ(sound->Plays.back().File, "Data\\Music\\menu.ogg");
    EXPECT_EQ(sound->Plays.back().Loop, 1);
    EXPECT_EQ(soundManager->GetMusicVolume(), 55);
    EXPECT_EQ(soundManager->GetSoundVolume(), 66);
    for (const Sample& sample : kSamples)
    {
        ASSERT_EQ(soundManager->PlaySample(sample.key), 1) << sample.key;
        // The extension is cut off at the last dot, so "Data\\Sounds\\pop1.ogg" is compared as
        // "Data\\Sounds\\pop1" and the test accepts whichever of the extensions the data has.
        const std::string played = sound->Plays.back().File;
        EXPECT_EQ(played.substr(0, played.rfind('.')), std::string("Data\\Sounds\\") + sample.file) << sample.key;
    }
    ASSERT_EQ(soundManager->PlayMusic("MUSIC_GAME"), 1);
    EXPECT_EQ(sound->Plays.back().File, "Data\\Music\\game.ogg");
}

TEST_F(GeneratedResources, TheMenuSnowFallsAtTheWindowsScale)
{
    ASSERT_EQ(particles.Systems().size(), 1u);
    EXPECT_NE(particles.FindTexture("snow.tga"), nullptr);
    // 800 / 1024 and 600 / 768 both come to 0.78125: the window against a 1024 x 768 layout.
    EXPECT_FLOAT_EQ(particles.GetScaleX(), 800.0f / 1024.0f);
    EXPECT_FLOAT_EQ(particles.GetScaleY(), 600.0f / 768.0f);
    // Endless: it is still there after a minute.
    for (int i = 0; i < 60; ++i)
    {
        // UpdateAll is given no time, so the clock has to move before each call; 60 steps of a
        // second make the minute.
        clock.AdvanceMs(1000);
        particles.UpdateAll();
    }
    EXPECT_EQ(particles.Systems().size(), 1u);
}

TEST_F(GeneratedResources, TheLogNamesNoMissingFile)
{
    const std::string page = log.Page();
    // A first start has no profiles or high scores yet; those are made, not missing.
    const std::string open = "Can't open file ";
    // Walks through each "Can't open file" in the page; stepping on from at + 1 keeps the search
    // from finding the same one again.
    for (size_t at = page.find(open); at != std::string::npos; at = page.find(open, at + 1))
    {
        const size_t from = at + open.size();
        // Takes the text up to the closing tag, with the full stop that ends the message, which is
        // why the accepted names end in a dot. If there were no tag, substr would run to the end
        // of the page and the check would fail with that text.
        const std::string name = page.substr(from, page.find("</b>", from) - from);
        EXPECT_TRUE(name == "profiles.dat." || name == "Data\\Scores.dat.") << name;
    }
    for (const char* text : {"Can't make", "Can't load", "Can't get font", "Can't select font"})
        EXPECT_EQ(page.find(text), std::string::npos) << text << "\n" << page;
    // No profiles file: the new-profile dialog is the one built.
    EXPECT_EQ(world->profilesMissing, 1);
}
