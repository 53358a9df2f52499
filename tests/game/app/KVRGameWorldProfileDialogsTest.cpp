// The profile dialogs as a player uses them: the first start's name, the
// chooser's ACCEPT, CANCEL and NEW, and deleting a profile before, at and
// after the current one, with what the list, the current index, the greeting
// and "profiles.dat" show afterwards.
#include "game/app/KVRGameWorld.h"
#include "game/app/KVRProfilesFile.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIStatic.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVGUIFont.h"
#include "game/controls/KVREditProfileName.h"
#include "game/controls/KVRListBox.h"
#include "game/controls/KVRWindowById.h"
#include "tests/game/app/KVRMenuTestKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int kEnter = 0x1C;
constexpr int kBackspace = 0x0E;

// The bytes of a profiles file of one new player of the name.
std::string ProfilesOf(const char* name)
{
    KVRProfile profile;
    profile.name = name;
    const std::vector<uint8_t> bytes = KVRProfilesFileBytes({profile}, 0);
    return std::string(bytes.begin(), bytes.end());
}

class KVRProfileDialogs : public KVRMenuTest
{
protected:
    KVRProfileDialogs() { MakeFonts(); }

    KVRListBox* List() { return KVRWindowById<KVRListBox>("DLG_PROFILE_LISTBOX"); }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        if (KVRListBox* list = List())
            for (int i = 0; i < list->GetItemCount(); ++i)
                rows.push_back(list->GetItem(i));
        return rows;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const KVRProfile& p : world->profiles)
            names.push_back(p.name);
        return names;
    }
    // Rows chosen the way a player does: a press on the row.
    void ChooseRow(int row)
    {
        const Rect list = ScreenRect("DLG_PROFILE_LISTBOX");
        const int rowHeight = static_cast<int>(28 * world->uiScaleFont);
        PointAt(list.x + 40, list.y + list.height - rowHeight * row - rowHeight / 2);
        input.Press(1);
        Step();
        input.ReleaseButton(1);
        Step();
    }
    // The greeting the menu draws now.
    std::string Greeting()
    {
        render.ClearCalls();
        Step();
        for (const auto& text : render.Texts())
            if (text.String.rfind("Welcome, ", 0) == 0)
                return text.String;
        return "";
    }
};
}

TEST_F(KVRProfileDialogs, FirstStartTheNameTypedAndEnterGiveTheFirstProfileAndTheMenuGreetingIt)
{
    world->profilesMissing = 1;
    world->Dialog_ProfileNew_Show();
    EXPECT_EQ(TopLevel(), (std::vector<std::string>{"DLG_PROFILE_NEW_DUMMY", "DLG_PROFILE_NEW"}));
    EXPECT_EQ(Caption("DLG_PROFILE_NEW"), "PROFILE_NEW");
    EXPECT_EQ(ScreenRect("DLG_PROFILE_NEW"), (Rect{313, 210, 399, 348}));
    EXPECT_EQ(Caption("DLG_PROFILE_NEW_STR1"), "ENTER YOUR NAME TO");
    EXPECT_EQ(Caption("DLG_PROFILE_NEW_STR2"), "CREATE A NEW PROFILE");
    EXPECT_EQ(Caption("DLG_PROFILE_NEW_EDIT"), "");
    EXPECT_EQ(Enabled("DLG_PROFILE_NEW_BTN_CANCEL"), 0) << "a first start cannot be cancelled";
    EXPECT_EQ(Enabled("DLG_PROFILE_NEW_BTN_OK"), 0) << "no name yet";

    // A press on the disabled ACCEPT and Enter on an empty name do nothing.
    ClickOn("DLG_PROFILE_NEW_BTN_OK");
    Key(kEnter);
    ClickOn("DLG_PROFILE_NEW_BTN_CANCEL");
    EXPECT_TRUE(Exists("DLG_PROFILE_NEW"));
    EXPECT_TRUE(world->profiles.empty());

    Type("A");
    EXPECT_EQ(Enabled("DLG_PROFILE_NEW_BTN_OK"), 1);
    Key(kBackspace);
    EXPECT_EQ(Enabled("DLG_PROFILE_NEW_BTN_OK"), 0);
    Type("Solveig2Kvitsand1");
    EXPECT_EQ(Caption("DLG_PROFILE_NEW_EDIT"), "Solveig2Kvitsand") << "the 17th character is ignored";
    Key(kEnter);

    EXPECT_EQ(TopLevel(), std::vector<std::string>{"DLG_MAINMENU"}) << "the dialog and its blocker are gone";
    EXPECT_EQ(world->profilesMissing, 0);
    ASSERT_EQ(Names(), std::vector<std::string>{"Solveig2Kvitsand"});
    EXPECT_EQ(world->currentProfile, 0);
    const SavedProfiles saved = ReadSavedProfiles();
    EXPECT_EQ(saved.count, 1);
    EXPECT_EQ(saved.current, 0);
    EXPECT_EQ(saved.names, std::vector<std::string>{"Solveig2Kvitsand"});
    EXPECT_EQ(Greeting(), "Welcome, Solveig2Kvitsand!");
    EXPECT_EQ(world->Cache(0).count("KVRDLG_NEWPROFILE_TEX"), 0u) << "the skin went with the dialog";
}

TEST_F(KVRProfileDialogs, FirstStartAcceptTakesTheNameAsEnterDoes)
{
    world->profilesMissing = 1;
    world->Dialog_ProfileNew_Show();
    Type("Ivar");
    ClickOn("DLG_PROFILE_NEW_BTN_OK");
    EXPECT_EQ(TopLevel(), std::vector<std::string>{"DLG_MAINMENU"});
    EXPECT_EQ(Names(), std::vector<std::string>{"Ivar"});
    EXPECT_EQ(ReadSavedProfiles().names, std::vector<std::string>{"Ivar"});
}

TEST_F(KVRProfileDialogs, TheChooserListsThePlayersWithTheCurrentOneChosen)
{
    AddProfiles({"ANNA", "BJORN", "ANNA"}, 1);
    world->Dialog_MainMenu_Show();
    world->Dialog_Profile_Show();
    world->Dialog_Profile_Show();
    EXPECT_EQ(TopLevel(), (std::vector<std::string>{"DLG_MAINMENU", "DLG_PROFILE_DUMMY", "DLG_PROFILE"}));
    EXPECT_EQ(Caption("DLG_PROFILE"), "PROFILE");
    EXPECT_EQ(ScreenRect("DLG_PROFILE"), (Rect{284, 148, 457, 473}));
    EXPECT_EQ(ScreenRect("DLG_PROFILE_LISTBOX"), (Rect{284 + 50, 148 + 240, 340, 150}));
    for (const auto& [id, caption] : {std::pair{"DLG_PROFILE_BTN_OK", "ACCEPT"}, {"DLG_PROFILE_BTN_CANCEL", "CANCEL"},
                                      {"DLG_PROFILE_BTN_NEW", "NEW"}, {"DLG_PROFILE_BTN_DELETE", "DELETE"}})
        EXPECT_EQ(Caption(id), caption);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"ANNA", "BJORN", "ANNA"})) << "the same name twice is two rows";
    EXPECT_EQ(List()->GetSelected(), 1);
    EXPECT_EQ(Enabled("DLG_PROFILE_BTN_DELETE"), 1);
}

TEST_F(KVRProfileDialogs, AcceptMakesTheChosenRowCurrentAndCancelKeepsThePreviousOne)
{
    AddProfiles({"ANNA", "BJORN", "CARL"}, 0);
    world->Dialog_MainMenu_Show();

    world->Dialog_Profile_Show();
    ChooseRow(2);
    ASSERT_EQ(List()->GetSelected(), 2);
    ClickOn("DLG_PROFILE_BTN_CANCEL");
    EXPECT_FALSE(Exists("DLG_PROFILE"));
    EXPECT_FALSE(Exists("DLG_PROFILE_DUMMY"));
    EXPECT_EQ(world->currentProfile, 0);
    EXPECT_EQ(ReadSavedProfiles().count, -1) << "CANCEL writes nothing";

    world->Dialog_Profile_Show();
    ChooseRow(2);
    ClickOn("DLG_PROFILE_BTN_OK");
    EXPECT_FALSE(Exists("DLG_PROFILE"));
    EXPECT_EQ(world->currentProfile, 2);
    const SavedProfiles saved = ReadSavedProfiles();
    EXPECT_EQ(saved.current, 2);
    EXPECT_EQ(saved.names, (std::vector<std::string>{"ANNA", "BJORN", "CARL"}));
    EXPECT_EQ(Greeting(), "Welcome, CARL!");
}

TEST_F(KVRProfileDialogs, ANewProfileIsAppendedAndChosenButCurrentOnlyAfterAccept)
{
    AddProfiles({"ANNA"}, 0);
    world->Dialog_MainMenu_Show();
    world->Dialog_Profile_Show();
    EXPECT_EQ(Enabled("DLG_PROFILE_BTN_DELETE"), 0) << "the only profile cannot go";

    ClickOn("DLG_PROFILE_BTN_NEW");
    EXPECT_EQ(TopLevel().back(), "DLG_PROFILE_NEW");
    EXPECT_EQ(Enabled("DLG_PROFILE_NEW_BTN_CANCEL"), 1);
    ClickOn("DLG_PROFILE_NEW_BTN_CANCEL");
    EXPECT_FALSE(Exists("DLG_PROFILE_NEW"));
    EXPECT_EQ(Rows(), std::vector<std::string>{"ANNA"});

    ClickOn("DLG_PROFILE_BTN_NEW");
    Type("Erik");
    Key(kEnter);
    EXPECT_FALSE(Exists("DLG_PROFILE_NEW"));
    EXPECT_EQ(TopLevel().back(), "DLG_PROFILE") << "back to the chooser, no menu built again";
    EXPECT_EQ(Rows(), (std::vector<std::string>{"ANNA", "Erik"}));
    EXPECT_EQ(List()->GetSelected(), 1);
    EXPECT_EQ(Enabled("DLG_PROFILE_BTN_DELETE"), 1);
    EXPECT_EQ(world->currentProfile, 0);
    EXPECT_EQ(ReadSavedProfiles().names, (std::vector<std::string>{"ANNA", "Erik"}));

    // CANCEL: the new profile stays, the current one too.
    ClickOn("DLG_PROFILE_BTN_CANCEL");
    EXPECT_EQ(world->currentProfile, 0);
    EXPECT_EQ(Greeting(), "Welcome, ANNA!");

    world->Dialog_Profile_Show();
    ChooseRow(1);
    ClickOn("DLG_PROFILE_BTN_OK");
    EXPECT_EQ(world->currentProfile, 1);
    EXPECT_EQ(Greeting(), "Welcome, Erik!");
}

namespace
{
struct DeleteCase
{
    const char* name;
    int chosen;  // the row deleted
    int current; // currentProfile before
    std::vector<std::string> rows;
    int selected;
    int currentAfter;
};

void PrintTo(const DeleteCase& c, std::ostream* out)
{
    *out << c.name;
}

// Three players, ANNA, BJORN and CARL.
const DeleteCase kDeleteCases[] = {
    {"BeforeTheCurrent", 0, 1, {"BJORN", "CARL"}, 0, 0},
    {"TheCurrentInTheMiddle", 1, 1, {"ANNA", "CARL"}, 1, 1},
    {"AfterTheCurrent", 2, 0, {"ANNA", "BJORN"}, 1, 0},
    {"TheCurrentAndLast", 2, 2, {"ANNA", "BJORN"}, 1, 1},
    {"TheCurrentAndFirst", 0, 0, {"BJORN", "CARL"}, 0, 0},
    {"AnotherBeforeTheLastCurrent", 1, 2, {"ANNA", "CARL"}, 1, 1},
};

class ProfileDelete : public KVRProfileDialogs, public ::testing::WithParamInterface<DeleteCase>
{
};
}

TEST_P(ProfileDelete, KeepsTheCurrentProfileOnItsPlayerWhateverTheChooserDoesNext)
{
    const DeleteCase& c = GetParam();
    AddProfiles({"ANNA", "BJORN", "CARL"}, c.current);
    world->Dialog_MainMenu_Show();
    world->Dialog_Profile_Show();
    ChooseRow(c.chosen);
    const std::string currentName = world->profiles[static_cast<size_t>(c.current)].name;

    ClickOn("DLG_PROFILE_BTN_DELETE");
    EXPECT_EQ(TopLevel(), (std::vector<std::string>{"DLG_MAINMENU", "DLG_PROFILE_DUMMY", "DLG_PROFILE",
                                                    "DLG_PROFILE_DELETE_DUMMY", "DLG_PROFILE_DELETE"}));
    ClickOn("DLG_PROFILE_DELETE_BTN_YES");

    EXPECT_FALSE(Exists("DLG_PROFILE_DELETE"));
    EXPECT_FALSE(Exists("DLG_PROFILE_DELETE_DUMMY"));
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(Names(), c.rows) << "row i is profile i";
    EXPECT_EQ(List()->GetSelected(), c.selected);
    EXPECT_EQ(world->currentProfile, c.currentAfter);
    if (c.chosen != c.current)
    {
        EXPECT_EQ(world->profiles[static_cast<size_t>(world->currentProfile)].name, currentName);
    }
    const SavedProfiles saved = ReadSavedProfiles();
    EXPECT_EQ(saved.names, c.rows);
    EXPECT_EQ(saved.current, c.currentAfter);

    // CANCEL leaves a current profile that exists, and the menu greets it.
    ClickOn("DLG_PROFILE_BTN_CANCEL");
    EXPECT_EQ(world->currentProfile, c.currentAfter);
    EXPECT_EQ(Greeting(), "Welcome, " + c.rows[static_cast<size_t>(c.currentAfter)] + "!");
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileDelete, ::testing::ValuesIn(kDeleteCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(KVRProfileDialogs, TheDeleteQuestionAsksAndNoChangesNothing)
{
    AddProfiles({"ANNA", "BJORN"}, 0);
    world->Dialog_Profile_Show();
    ClickOn("DLG_PROFILE_BTN_DELETE");
    EXPECT_EQ(Caption("DLG_PROFILE_DELETE"), "PROFILE_DELETE");
    EXPECT_EQ(ScreenRect("DLG_PROFILE_DELETE"), (Rect{285, 233, 454, 303}));
    const char* const lines[] = {"ALL INFORMATION AND SAVED GAMES", "ASSOCIATED WITH THIS PROFILE",
                                 "WILL BE REMOVED. ARE YOU SURE", "YOU WANT TO DELETE THIS PROFILE?"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Caption("DLG_PROFILE_DELETE_STR" + std::to_string(i + 1)), lines[i]);
    render.ClearCalls();
    Step();
    for (const char* line : lines)
    {
        const auto drawn = TextsOf(line);
        ASSERT_EQ(drawn.size(), 1u) << line;
        EXPECT_EQ(drawn[0].Color, GVColor(255, 255, 255, 255)) << line;
        EXPECT_EQ(drawn[0].Height, 22) << line;
    }

    ClickOn("DLG_PROFILE_DELETE_BTN_NO");
    EXPECT_EQ(TopLevel().back(), "DLG_PROFILE");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"ANNA", "BJORN"}));
    EXPECT_EQ(ReadSavedProfiles().count, -1);
}

TEST_F(KVRProfileDialogs, DeletingDownToOnePlayerDisablesDeleteAndANewOneEnablesItAgain)
{
    AddProfiles({"ANNA", "BJORN"}, 0);
    world->Dialog_Profile_Show();
    ChooseRow(1);
    ClickOn("DLG_PROFILE_BTN_DELETE");
    ClickOn("DLG_PROFILE_DELETE_BTN_YES");
    EXPECT_EQ(Rows(), std::vector<std::string>{"ANNA"});
    EXPECT_EQ(Enabled("DLG_PROFILE_BTN_DELETE"), 0);

    // The last one cannot go even when asked: the row and the record stay.
    world->Dialog_ProfileDelete_Show();
    ClickOn("DLG_PROFILE_DELETE_BTN_YES");
    EXPECT_EQ(Rows(), std::vector<std::string>{"ANNA"});
    EXPECT_EQ(Names(), std::vector<std::string>{"ANNA"});
    EXPECT_EQ(world->currentProfile, 0);
    EXPECT_EQ(ReadSavedProfiles().names, std::vector<std::string>{"ANNA"}) << "the file is written all the same";

    ClickOn("DLG_PROFILE_BTN_NEW");
    Type("Tove");
    Key(kEnter);
    EXPECT_EQ(Enabled("DLG_PROFILE_BTN_DELETE"), 1);
}

// A profile made, chosen or deleted whose save does not land is told with a
// notice over what is on screen, once while the saves keep failing; every
// later save tries again, and once one lands the next failure is told again.
// A folder in the place of the save's temporary file makes it fail.
TEST_F(KVRProfileDialogs, ASaveThatDoesNotLandIsToldOnceAndTheNextSaveTriesAgain)
{
    const std::filesystem::path blocker = log.Directory().Path() / "Data/profiles.dat.tmp";
    std::filesystem::create_directories(blocker);
    world->profilesMissing = 1;
    world->Dialog_ProfileNew_Show();
    Type("Ivar");
    Key(kEnter);
    EXPECT_EQ(TopLevel(), (std::vector<std::string>{"DLG_MAINMENU", "DLG_INFORMATION_DUMMY", "DLG_INFORMATION"}))
        << "the notice is over the menu the first start built";
    EXPECT_EQ(Caption("DLG_INFORMATION_TITLE"), "PROFILES NOT SAVED");
    EXPECT_EQ(Caption("DLG_INFORMATION_STR1"), "THE PROFILES WERE NOT SAVED.");
    EXPECT_EQ(Caption("DLG_INFORMATION_STR2"), "THE DISK IS FULL OR THE");
    EXPECT_EQ(Caption("DLG_INFORMATION_STR3"), "FOLDER CANNOT BE WRITTEN.");
    ClickOn("DLG_INFORMATION_BTN_OK");
    EXPECT_EQ(TopLevel(), std::vector<std::string>{"DLG_MAINMENU"});
    EXPECT_EQ(Names(), std::vector<std::string>{"Ivar"}) << "the profile is kept in memory";

    // Failing still: ACCEPT saves again, and says nothing more; the log names
    // both failed saves.
    world->Dialog_Profile_Show();
    ClickOn("DLG_PROFILE_BTN_OK");
    EXPECT_EQ(TopLevel(), std::vector<std::string>{"DLG_MAINMENU"});
    EXPECT_FALSE(std::filesystem::exists(log.Directory().Path() / "Data/profiles.dat"));
    int logged = 0;
    for (const std::string& line : log.Lines())
        logged += line.find("Profiles_Save() - Can't write file profiles.dat") != std::string::npos ? 1 : 0;
    EXPECT_EQ(logged, 2);

    // The next save lands.
    std::filesystem::remove(blocker);
    world->Dialog_Profile_Show();
    ClickOn("DLG_PROFILE_BTN_NEW");
    Type("Erik");
    Key(kEnter);
    EXPECT_EQ(TopLevel().back(), "DLG_PROFILE");
    EXPECT_EQ(ReadSavedProfiles().names, (std::vector<std::string>{"Ivar", "Erik"}));

    // A failure after a save that landed is told again, over the chooser.
    std::filesystem::create_directories(blocker);
    ChooseRow(1);
    ClickOn("DLG_PROFILE_BTN_DELETE");
    ClickOn("DLG_PROFILE_DELETE_BTN_YES");
    EXPECT_EQ(TopLevel(), (std::vector<std::string>{"DLG_MAINMENU", "DLG_PROFILE_DUMMY", "DLG_PROFILE",
                                                    "DLG_INFORMATION_DUMMY", "DLG_INFORMATION"}));
    EXPECT_EQ(Caption("DLG_INFORMATION_TITLE"), "PROFILES NOT SAVED");
    EXPECT_EQ(ReadSavedProfiles().names, (std::vector<std::string>{"Ivar", "Erik"})) << "the file is whole";
}

// A high score whose write failed goes with the next change the player makes
// in the profile dialogs (ACCEPT, a new profile, a deletion): once the folder
// takes it again, the table is in its file. A folder in the place of the
// write's temporary file makes the score's write fail.
TEST_F(KVRProfileDialogs, AHighScoreThatWasNotWrittenGoesWithTheNextProfileChange)
{
    struct Case
    {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"ACCEPT", [this] { ClickOn("DLG_PROFILE_BTN_OK"); }},
        {"NEW",
         [this] {
             ClickOn("DLG_PROFILE_BTN_NEW");
             Type("Erik");
             Key(kEnter);
         }},
        {"DELETE",
         [this] {
             ChooseRow(1);
             ClickOn("DLG_PROFILE_BTN_DELETE");
             ClickOn("DLG_PROFILE_DELETE_BTN_YES");
         }},
    };
    AddProfiles({"ANNA", "BJORN"}, 0);
    // The best score the file holds (its last record), 0 without a whole table.
    const auto best = [this] {
        const std::string file = log.Directory().ReadFile("Data/Scores.dat");
        int32_t score = 0;
        if (file.size() == 240)
            std::memcpy(&score, file.data() + 24 * 9, sizeof score);
        return score;
    };
    const std::filesystem::path blocker = log.Directory().Path() / "Data/Scores.dat.tmp";
    int score = 5000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(blocker);
        ASSERT_EQ(world->Scores_Add(++score), 1);
        ASSERT_NE(best(), score) << "the write failed";
        std::filesystem::remove(blocker);
        world->Dialog_Profile_Show();
        c.change();
        world->Dialog_Profile_Close();
        EXPECT_EQ(best(), score) << "the table is in its file";
    }
}

// Both copies of a saved file changed since the record of the last save
// beside the data folder's: the menu tells the player which was read and
// which file holds the other, once, and a name too long for the line keeps
// its end.
TEST_F(KVRProfileDialogs, TwoCopiesThatBothChangedAreToldWithTheFileThatHoldsTheOther)
{
    const TempWorkingDirectory& dir = log.Directory();
    const std::string longName = "a level with a name far too long for one line";
    const std::string stale = "data 4 0 0 0000000000000000\nsaved 4 0 0 0000000000000000\n";
    dir.WriteFile("Data/profiles.dat", ProfilesOf("DATA"));
    dir.WriteFile("profiles.dat", ProfilesOf("WORKING"));
    dir.WriteFile("profiles.dat.beside", stale);
    const std::string level = "Levels/" + longName + ".lvl";
    dir.WriteFile("Data/" + level, "data");
    dir.WriteFile(level, "working");
    dir.WriteFile(level + ".beside", stale);
    ASSERT_EQ(world->Profiles_Load("profiles.dat"), 1);
    ASSERT_EQ(world->profiles.size(), 1u);
    EXPECT_EQ(world->profiles[0].name, "DATA") << "the copy saves land in is read";
    ASSERT_EQ(files.ReadFile("Levels\\" + longName + ".lvl", 100).Bytes, "data");
    EXPECT_EQ(dir.ReadFile("profiles.dat.unread"), ProfilesOf("WORKING"));

    Step();
    EXPECT_EQ(TopLevel(), (std::vector<std::string>{"DLG_INFORMATION_DUMMY", "DLG_INFORMATION"}));
    EXPECT_EQ(Caption("DLG_INFORMATION_TITLE"), "TWO COPIES CHANGED");
    EXPECT_EQ(Caption("DLG_INFORMATION_STR1"), "READ: Data/profiles.dat");
    EXPECT_EQ(Caption("DLG_INFORMATION_STR2"), "THE OTHER COPY IS IN");
    EXPECT_EQ(Caption("DLG_INFORMATION_STR3"), "profiles.dat.unread");
    ClickOn("DLG_INFORMATION_BTN_OK");

    // The next notice comes once the first has gone: the level's, cut at the
    // front to the frame's well.
    Step();
    ASSERT_TRUE(Exists("DLG_INFORMATION"));
    const GVString read = Caption("DLG_INFORMATION_STR1");
    const GVString other = Caption("DLG_INFORMATION_STR3");
    EXPECT_EQ(read.rfind("READ: ...", 0), 0u) << read;
    EXPECT_EQ(other.rfind("...", 0), 0u) << other;
    const std::string end = ".lvl.unread";
    EXPECT_TRUE(other.size() > end.size() && other.compare(other.size() - end.size(), end.size(), end) == 0)
        << other;
    render.ClearCalls();
    Step();
    const Rect well = ScreenRect("DLG_INFORMATION_STR3");
    GVGUIFont* font = GetFontManager()->GetFont("FONT_BASE_1");
    ASSERT_NE(font, nullptr);
    for (const GVString& line : {read, other})
    {
        const std::vector<RecordingRenderSystem::Text> drawn = TextsOf(line);
        ASSERT_FALSE(drawn.empty()) << line;
        font->SetHeight(drawn.front().Height);
        EXPECT_GE(drawn.front().X, static_cast<float>(well.x)) << line;
        EXPECT_LE(drawn.front().X + static_cast<float>(font->GetTextWidth(line.c_str())),
                  static_cast<float>(well.x + well.width))
            << line;
    }
    ClickOn("DLG_INFORMATION_BTN_OK");
    Step();
    EXPECT_FALSE(Exists("DLG_INFORMATION")) << "each file is told once";
}

// Two whole copies that differ and no record to order them: the copy saves
// land in is read, and the player is told where the other is kept. The same
// bytes twice are no news.
TEST_F(KVRProfileDialogs, TwoWholeCopiesThatNoRecordOrdersAreTold)
{
    const TempWorkingDirectory& dir = log.Directory();
    for (const bool same : {false, true})
    {
        SCOPED_TRACE(same ? "the same bytes" : "two players");
        dir.WriteFile("Data/profiles.dat", ProfilesOf("DATA"));
        dir.WriteFile("profiles.dat", ProfilesOf(same ? "DATA" : "WORKING"));
        world->profiles.clear();
        ASSERT_EQ(world->Profiles_Load("profiles.dat"), 1);
        EXPECT_EQ(world->profiles[0].name, "DATA");
        Step();
        if (same)
        {
            EXPECT_FALSE(Exists("DLG_INFORMATION"));
            EXPECT_EQ(dir.ReadFile("profiles.dat"), ProfilesOf("DATA")) << "left for the save to remove";
            continue;
        }
        EXPECT_EQ(dir.ReadFile("profiles.dat.unread"), ProfilesOf("WORKING"));
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "profiles.dat"));
        EXPECT_EQ(Caption("DLG_INFORMATION_TITLE"), "TWO COPIES FOUND");
        EXPECT_EQ(Caption("DLG_INFORMATION_STR1"), "READ: Data/profiles.dat");
        EXPECT_EQ(Caption("DLG_INFORMATION_STR3"), "profiles.dat.unread");
        ClickOn("DLG_INFORMATION_BTN_OK");
        Step();
    }
}
