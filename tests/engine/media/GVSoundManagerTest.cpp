/*
 * Runs the sound manager on a fake backend that records what it is asked to load, play, stop and
 * pause. The base fixture gives a manager that is not started yet and an open log page; the
 * derived one also starts it and loads two samples and two tracks. Results are read from three
 * places: the return codes, the fake's records and the text of the log page. The tests at the end
 * use no fixture, since they look at destruction, at a manager without a backend and at the global
 * accessor.
 */
#include "engine/media/GVSoundManager.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/FakeSoundBackend.h"
#include "tests/fakes/ServiceOverride.h"
#include "tests/fakes/TempWorkingDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A sound manager on a fake backend, with an open log page to read back.
class SoundManagerTest : public ::testing::Test
{
protected:
    SoundManagerTest()
    {
        auto backend = std::make_unique<FakeSoundBackend>();
        // The raw pointer is taken before the move, after which the manager owns the fake. It is
        // valid only as long as the manager lives, so a test that resets the manager must not use
        // it afterwards.
        fake = backend.get();
        manager = std::make_unique<GVSoundManager>(std::move(backend));
        log.Open("syslog.html");
        scope.Set(&log);
    }

    // The page's text after its header, where the lines start.
    std::string LogLines() const
    {
        const std::string page = dir.ReadFile("syslog.html");
        // When the marker is missing the whole page is returned, so a search still sees all the
        // text there is.
        const size_t start = page.find("<tr><td>\n");
        return start == std::string::npos ? page : page.substr(start);
    }
    bool Logged(const std::string& text) const { return LogLines().find(text) != std::string::npos; }

    // Members are destroyed in reverse order: the manager goes first, while the log still exists,
    // and the directory goes last, after the log that has its page there.
    TempWorkingDirectory dir;
    FakeClock clock;
    ServiceOverride scope;
    GVLog log;
    FakeSoundBackend* fake = nullptr;
    std::unique_ptr<GVSoundManager> manager;
};

class StartedSoundManagerTest : public SoundManagerTest
{
protected:
    StartedSoundManagerTest()
    {
        manager->Init();
        // The test that compares the Streamed flags by position relies on the order of these
        // loads: the two samples first, then the two tracks.
        manager->LoadSample("Data\\Sounds\\click.wav", "SND_BTNCLICK");
        manager->LoadSample("Data\\Sounds\\pop1.ogg", "SND_POP1");
        manager->LoadMusic("Data\\Music\\menu.ogg", "MUSIC_MENU");
        manager->LoadMusic("Data\\Music\\game.ogg", "MUSIC_GAME");
    }
};
}

TEST_F(StartedSoundManagerTest, PlaysSamplesOnceAtTheSoundVolume)
{
    // The volume is set before the plays, because a sample keeps the volume it starts with.
    manager->SetSoundVolume(40);
    EXPECT_EQ(1, manager->PlaySample("SND_BTNCLICK"));
    EXPECT_EQ(1, manager->PlaySample("SND_BTNCLICK"));
    ASSERT_EQ(2u, fake->Plays.size());
    for (const FakeSoundBackend::Play& play : fake->Plays)
    {
        EXPECT_EQ("Data\\Sounds\\click.wav", play.File);
        EXPECT_EQ(0, play.Loop);
        EXPECT_EQ(40, play.Volume);
    }
    // The second play does not cut the first one off.
    EXPECT_TRUE(fake->Stopped.empty());
    EXPECT_NE(fake->Plays[0].Channel, fake->Plays[1].Channel);
}

TEST_F(StartedSoundManagerTest, PlaysMusicLoopedAndStopsTheTrackThatPlays)
{
    manager->SetMusicVolume(70);
    EXPECT_EQ(1, manager->PlayMusic("MUSIC_MENU"));
    EXPECT_EQ(1, manager->PlayMusic("MUSIC_GAME"));
    // Playing the track that is already playing starts it again instead of being ignored, so this
    // call adds a third play.
    EXPECT_EQ(1, manager->PlayMusic("MUSIC_GAME"));
    ASSERT_EQ(3u, fake->Plays.size());
    EXPECT_EQ((std::vector<std::string>{"Data\\Music\\menu.ogg", "Data\\Music\\game.ogg", "Data\\Music\\game.ogg"}),
              fake->PlayedFiles());
    // Three plays make two stops: the first call finds nothing to stop, and each later one stops
    // the channel of the play before it.
    EXPECT_EQ((std::vector<int>{fake->Plays[0].Channel, fake->Plays[1].Channel}), fake->Stopped);
    EXPECT_EQ(1, fake->Plays[2].Loop);
    EXPECT_EQ(70, fake->Plays[2].Volume);
    EXPECT_TRUE(fake->IsPlaying(fake->Plays[2].Channel));
    EXPECT_FALSE(fake->IsPlaying(fake->Plays[1].Channel));
}

TEST_F(StartedSoundManagerTest, MusicIsStreamedAndSamplesPlayFromMemory)
{
    // Two long tracks decoded whole held up the start by a quarter second;
    // samples play several at once, which only memory allows.
    ASSERT_EQ(4u, fake->Loaded.size());
    // The flags follow the load order of the fixture, so the two false values are the samples and
    // the two true ones the tracks.
    EXPECT_EQ((std::vector<bool>{false, false, true, true}), fake->Streamed);
    manager->PlayMusic("MUSIC_GAME");
    manager->PlaySample("SND_POP1");
    ASSERT_EQ(2u, fake->Plays.size());
    EXPECT_TRUE(fake->Plays[0].Streamed);
    EXPECT_EQ(1, fake->Plays[0].Loop);
    EXPECT_FALSE(fake->Plays[1].Streamed);
}

TEST_F(StartedSoundManagerTest, MusicVolumeAppliesAtOnceToThePlayingTrackOnly)
{
    manager->PlaySample("SND_POP1");
    manager->PlayMusic("MUSIC_MENU");
    // Both volumes change while both sounds play. The track moves from the starting 100 to 30,
    // while the sample stays at 100 although the sound volume is now 10.
    manager->SetMusicVolume(30);
    manager->SetSoundVolume(10);
    EXPECT_EQ(100, fake->Plays[0].Volume); // samples keep the volume they started with
    EXPECT_EQ(30, fake->Plays[1].Volume);
}

TEST_F(SoundManagerTest, VolumesAreClampedTo0To100)
{
    // A value out of range is moved to the nearer bound instead of being refused: 150 is stored as
    // 100 and -5 as 0. Init is not called here, so the volumes can be set before the start.
    const struct
    {
        int given;
        int stored;
    } cases[] = {{150, 100}, {-5, 0}, {0, 0}, {100, 100}, {55, 55}};
    for (const auto& c : cases)
    {
        manager->SetSoundVolume(c.given);
        manager->SetMusicVolume(c.given);
        EXPECT_EQ(c.stored, manager->GetSoundVolume()) << c.given;
        EXPECT_EQ(c.stored, manager->GetMusicVolume()) << c.given;
    }
}

TEST_F(StartedSoundManagerTest, UnknownNamesAreWarnedAndFail)
{
    EXPECT_EQ(0, manager->PlaySample("SND_NONE"));
    EXPECT_EQ(0, manager->PlayMusic("MUSIC_NONE"));
    // A sample name is not a music name.
    EXPECT_EQ(0, manager->PlayMusic("SND_BTNCLICK"));
    EXPECT_TRUE(fake->Plays.empty());
    // The messages are matched letter for letter, so a change of wording in the manager has to be
    // made here too.
    EXPECT_TRUE(Logged("Can't play sample SND_NONE, it does not exists."));
    EXPECT_TRUE(Logged("Can't play music MUSIC_NONE, it does not exists."));
    EXPECT_TRUE(Logged("Can't play music SND_BTNCLICK, it does not exists."));
}

TEST_F(StartedSoundManagerTest, AnUnknownNameIsWarnedOnceHoweverOftenItIsPlayed)
{
    for (int click = 0; click < 5; ++click)
    {
        // The call goes on answering 0 each time; only the log line is held back after the first.
        EXPECT_EQ(0, manager->PlaySample("SND_NONE"));
        EXPECT_EQ(0, manager->PlayMusic("MUSIC_NONE"));
    }
    // The same name as music is another unknown.
    EXPECT_EQ(0, manager->PlayMusic("SND_NONE"));
    const std::string lines = LogLines();
    const auto count = [&lines](const std::string& text) {
        int n = 0;
        // The search goes on one character after the last hit and ends at npos, so the result is
        // the number of places where the text starts.
        for (size_t at = lines.find(text); at != std::string::npos; at = lines.find(text, at + 1))
            ++n;
        return n;
    };
    // Warnings are remembered by kind and name together: SND_NONE is warned once as a sample and
    // once more as music.
    EXPECT_EQ(1, count("Can't play sample SND_NONE, it does not exists."));
    EXPECT_EQ(1, count("Can't play music MUSIC_NONE, it does not exists."));
    EXPECT_EQ(1, count("Can't play music SND_NONE, it does not exists."));
}

TEST_F(StartedSoundManagerTest, ASecondLoadUnderTheSameNameFailsAndKeepsTheFirst)
{
    EXPECT_EQ(0, manager->LoadSample("Data\\Sounds\\other.wav", "SND_BTNCLICK"));
    EXPECT_EQ(0, manager->LoadMusic("Data\\Music\\other.ogg", "MUSIC_MENU"));
    EXPECT_TRUE(Logged("Sample with this name SND_BTNCLICK already exists."));
    EXPECT_TRUE(Logged("Music with this name MUSIC_MENU already exists."));
    // The refused loads leave the backend's list at the fixture's four entries, and the name still
    // plays the first file.
    EXPECT_EQ(4u, fake->Loaded.size());
    manager->PlaySample("SND_BTNCLICK");
    EXPECT_EQ("Data\\Sounds\\click.wav", fake->Plays.back().File);
}

TEST_F(SoundManagerTest, AFileThatDoesNotLoadIsLoggedWithItsPath)
{
    manager->Init();
    fake->FailingFiles = {"Data\\Sounds\\missing.wav", "Data\\Music\\missing.ogg"};
    EXPECT_EQ(0, manager->LoadSample("Data\\Sounds\\missing.wav", "SND_TIMER"));
    EXPECT_EQ(0, manager->LoadMusic("Data\\Music\\missing.ogg", "MUSIC_GAME"));
    EXPECT_TRUE(Logged("Can't load sample Data\\Sounds\\missing.wav"));
    EXPECT_TRUE(Logged("Can't load music Data\\Music\\missing.ogg"));
    // Nothing was stored under the names.
    EXPECT_EQ(0, manager->PlaySample("SND_TIMER"));
}

TEST_F(SoundManagerTest, LongPathsReachTheBackendWhole)
{
    manager->Init();
    // The path has 5 + 400 + 4 = 409 characters. If it were cut on its way to the backend, the
    // comparison below would fail.
    const std::string path = "Data\\" + std::string(400, 'a') + ".wav";
    EXPECT_EQ(1, manager->LoadSample(path.c_str(), "SND_LONG"));
    ASSERT_EQ(1u, fake->Loaded.size());
    EXPECT_EQ(path, fake->Loaded[0]);
}

TEST_F(StartedSoundManagerTest, ALibraryPlayFailureFailsWithoutALine)
{
    fake->FailPlays = true;
    // The text is compared as a whole before and after, so a new line with any wording fails the
    // test, not just a known message.
    const std::string before = LogLines();
    EXPECT_EQ(0, manager->PlaySample("SND_BTNCLICK"));
    EXPECT_EQ(0, manager->PlayMusic("MUSIC_MENU"));
    EXPECT_EQ(before, LogLines());
}

TEST_F(StartedSoundManagerTest, PauseAndResumeReachTheBackend)
{
    manager->Pause();
    manager->Resume();
    // The fake records a pause as 1 and a resume as 0, in the order of the calls.
    EXPECT_EQ((std::vector<int>{1, 0}), fake->Pauses);
}

TEST_F(SoundManagerTest, AFailedStartLeavesTheManagerSilent)
{
    fake->InitResult = -1;
    // Init answers 1 even though the backend failed, so a caller has to ask IsInitialised to learn
    // the real state. The backend is freed at once, within Init.
    EXPECT_EQ(1, manager->Init());
    EXPECT_EQ(0, manager->IsInitialised());
    EXPECT_EQ(1, fake->FreeCalls);
    EXPECT_TRUE(Logged("Can't init sound engine."));
    const std::string before = LogLines();

    // On a silent manager loads and plays answer 1 without reaching the backend, so a game without
    // sound carries on as if they had worked. Even a name that was never loaded answers 1 and is
    // not warned, where a started manager answers 0 and logs a line.
    EXPECT_EQ(1, manager->LoadSample("Data\\Sounds\\click.wav", "SND_BTNCLICK"));
    EXPECT_EQ(1, manager->LoadMusic("Data\\Music\\menu.ogg", "MUSIC_MENU"));
    EXPECT_EQ(1, manager->PlaySample("SND_NEVER_LOADED"));
    EXPECT_EQ(1, manager->PlayMusic("MUSIC_MENU"));
    manager->SetMusicVolume(20);
    manager->Pause();
    manager->Resume();
    EXPECT_EQ(before, LogLines());
    EXPECT_TRUE(fake->Loaded.empty());
    EXPECT_TRUE(fake->Plays.empty());
    EXPECT_TRUE(fake->Pauses.empty());
    // The volume is still stored while silent, so a settings screen reads back what it set.
    EXPECT_EQ(20, manager->GetMusicVolume());

    // Destruction frees the backend once more, without unloading.
    manager.reset();
}

TEST(GVSoundManager, DestructionUnloadsEverythingThenFreesTheBackend)
{
    // The journal is declared outside the block because the fake still writes to it while the
    // manager is being destroyed at the block's end.
    std::vector<std::string> journal;
    {
        auto backend = std::make_unique<FakeSoundBackend>();
        backend->Journal = &journal;
        GVSoundManager manager(std::move(backend));
        manager.Init();
        manager.LoadSample("a.wav", "SND_A");
        EXPECT_TRUE(journal.empty());
    }
    // The comparison is ordered, so freeing the backend before unloading fails the test as well.
    EXPECT_EQ((std::vector<std::string>{"UnloadAll", "Free"}), journal);
}

TEST(GVSoundManager, WithoutABackendItStartsSilent)
{
    TempWorkingDirectory dir;
    FakeClock clock;
    ServiceOverride scope;
    GVLog log;
    log.Open("syslog.html");
    scope.Set(&log);
    // A manager built without a backend behaves like one whose backend failed to start: Init
    // answers 1, the same message is logged and plays answer 1.
    GVSoundManager manager;
    EXPECT_EQ(1, manager.Init());
    EXPECT_EQ(0, manager.IsInitialised());
    EXPECT_EQ(1, manager.PlaySample("SND_BTNCLICK"));
    EXPECT_NE(std::string::npos, dir.ReadFile("syslog.html").find("Can't init sound engine."));
}

TEST(GVSoundManager, TheAccessorAnswersTheInstalledManagerOrASilentOne)
{
    ServiceOverride scope;
    // Any installed manager is removed first, so the accessor has to answer with its fallback.
    // That is a usable silent object and not null, which lets callers play sounds without a check.
    scope.Clear<GVSoundManager>();
    GVSoundManager* fallback = GetSoundManager();
    ASSERT_NE(nullptr, fallback);
    EXPECT_EQ(0, fallback->IsInitialised());
    EXPECT_EQ(1, fallback->PlaySample("SND_BTNCLICK"));

    GVSoundManager installed(std::make_unique<FakeSoundBackend>());
    scope.Set(&installed);
    EXPECT_EQ(&installed, GetSoundManager());
}
