/*
 * Runs the particle editor's main window over a temporary working folder and checks the live
 * particle system, the controls, the emitter list and the saved effect files after each action.
 * The fixture starts the editor before each test. Tests then either call the window callbacks
 * directly or send clicks and keys through the GUI, which also covers the link from a control to
 * its callback. Save and Load take the effect's name from the name edit, so a test sets that text
 * first, and the files land under Data/ps. Tests that read the log page count its lines last,
 * because counting closes it.
 */
#include "tests/tools/particle_editor/PsEditorTestEnvironment.h"

#include "engine/gui/GVGUIListBox.h"
#include "engine/gui/GVGUIWindow.h"
#include "engine/media/GVParticleEmitter.h"
#include "engine/media/GVParticleSystem.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/ServiceOverride.h"
#include "tools/particle_editor/GVParticleEditorCallbacks.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// These windows show and hide as one group: they are up while there is an emitter to edit and down
// when the list is empty.
const char* const kEmitterWindows[] = {"PSEDITOR_EMITEREDITWND", "PSEDITOR_MOVEMENTWND", "PSEDITOR_VISUALIZATIONEWND"};

// Binary mode keeps the line endings as they are, so the text can be compared byte for byte. A
// file that can't be opened gives an empty string, which the caller has to check before comparing.
std::string Golden(const std::string& name)
{
    std::ifstream in(std::string(KELVARA_GOLDEN_DIR) + "/particles/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only the first match is replaced, and a text without a match comes back unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

class PsEditorMainWindow : public PsEditorTest
{
protected:
    // The base fixture leaves Start to the test; here every test begins with a running editor.
    void SetUp() override { Start(); }

    // Folds the three states into "all" and "any", which are equal only when the windows agree.
    // With one window of three visible, "all" is false and "any" is true, so a split group fails
    // here whatever answer the caller expected.
    bool EmitterWindowsVisible()
    {
        bool all = true;
        bool any = false;
        for (const char* id : kEmitterWindows)
        {
            all = all && Visible(id);
            any = any || Visible(id);
        }
        EXPECT_EQ(all, any) << "the three emitter windows show together";
        return all;
    }

    // Calls the button's callback without a click, so no frame has to run between two emitters.
    void AddEmitters(int count)
    {
        for (int i = 0; i < count; ++i)
            OnMainWndNewEmitter(nullptr, 0, 0);
    }
};
}

TEST_F(PsEditorMainWindow, StartsWithOnlyTheMainWindowAndAnEmptySystem)
{
    EXPECT_TRUE(Visible("PSEDITOR_MAINWND"));
    EXPECT_FALSE(EmitterWindowsVisible());
    // Null means the window has not been made yet, while the emitter windows exist from the start
    // and are merely hidden.
    EXPECT_EQ(Window("PSEDITOR_BACKCOLORWND"), nullptr);
    EXPECT_TRUE(ListRows("PSEDITOR_MAINWND_EMITLIST").empty());
    EXPECT_EQ(Caption("PSEDITOR_MAINWND_NAMEEDIT"), "PS00");
    EXPECT_EQ(Caption("PSEDITOR_MAINWND_LIFETIMEEDIT"), "10.0");
    EXPECT_FALSE(Checked("PSEDITOR_MAINWND_ENDLESSCHECKBOX"));
    ASSERT_EQ(particles.Systems().size(), 1u);
    EXPECT_FLOAT_EQ(System()->GetLifetime(), 10.0f);
    EXPECT_EQ(System()->GetAutoRemove(), 0);
    EXPECT_EQ(EmitterCount(), 0u);
    EXPECT_EQ(editor->BackColor, GVColor(0, 0, 0, 255));
    // The cursor starts in the middle of the 1024 by 768 screen.
    EXPECT_EQ(gui.GetMousePos().x, 512);
    EXPECT_EQ(gui.GetMousePos().y, 384);
    EXPECT_TRUE(gui.IsCursorVisible());
    EXPECT_EQ(particles.Textures().size(), 3u);
}

TEST_F(PsEditorMainWindow, WindowsStandWhereTheLayoutPutsThem)
{
    struct Place
    {
        const char* id;
        int x, y, w, h;
        const char* caption;
    };
    // The windows tile a 1024 by 768 screen with gaps of 5 pixels, and y grows upwards. The
    // movement window ends at 5 + 93 = 98, so its neighbours above start at 103. The edit window
    // ends at 103 + 325 = 428, so the main window starts at 433 and ends at 763, 5 below the top.
    // A change to one size therefore moves other windows too.
    for (const Place& p : {Place{"PSEDITOR_MAINWND", 5, 433, 150, 330, "PSEDITOR. GVS 2K5"},
                           Place{"PSEDITOR_EMITEREDITWND", 5, 103, 150, 325, "EDIT: EMITER_0"},
                           Place{"PSEDITOR_MOVEMENTWND", 5, 5, 1014, 93, "MOVEMENT"},
                           Place{"PSEDITOR_VISUALIZATIONEWND", 869, 103, 150, 660, "VISUALIZATION"}})
    {
        GVGUIWindow* window = Window(p.id);
        ASSERT_NE(window, nullptr) << p.id;
        EXPECT_EQ(window->X(), p.x) << p.id;
        EXPECT_EQ(window->Y(), p.y) << p.id;
        EXPECT_EQ(window->Width(), p.w) << p.id;
        EXPECT_EQ(window->Height(), p.h) << p.id;
        EXPECT_EQ(window->GetCaption(), p.caption) << p.id;
        EXPECT_FALSE(window->HasStyle(GV_WSTYLE_CLOSE_BOX)) << p.id;
        EXPECT_TRUE(window->HasStyle(GV_WSTYLE_FRAMED)) << p.id;
    }
}

TEST_F(PsEditorMainWindow, NewEmitterThenSaveWritesTheDefaultEffect)
{
    // Without particle textures the emitter keeps the default texture name.
    std::filesystem::remove_all(directory.Path() / "Data" / "ps");
    std::filesystem::create_directories(directory.Path() / "Data" / "ps");
    // Loading again from the emptied folder drops the textures that Start had read; without this
    // call the new emitter would take one of those.
    particles.LoadTextures("Data\\ps");
    ClickControl("PSEDITOR_MAINWND_NEWEMITER");
    ASSERT_EQ(EmitterCount(), 1u);
    const std::string name = Emitter(0)->GetName();
    EXPECT_EQ(Emitter(0)->GetTexture(), "NO_TEXTURE_!");
    ClickControl("PSEDITOR_MAINWND_SAVE");
    const std::string golden = Golden("default_effect");
    ASSERT_FALSE(golden.empty());
    // The emitter's number depends on how many were made before it, so the fixed name in the
    // golden text gives way to the real one. Everything else must match exactly.
    EXPECT_EQ(ReadEffect("PS00"), Replace(golden, "[ EMITER_0 ]", "[ " + name + " ]"));
}

TEST_F(PsEditorMainWindow, NewEmitterTakesTheLowestSortingTextureAndTheNextCounterName)
{
    OnMainWndNewEmitter(nullptr, 0, 0);
    const std::string first = Emitter(0)->GetName();
    ASSERT_EQ(first.rfind("EMITER_", 0), 0u);
    // The prefix is 7 characters long, so EMITER_12 would give 12. The test counts on from
    // whatever number it finds instead of expecting zero.
    const int n = std::stoi(first.substr(7));
    AddEmitters(2);
    EXPECT_EQ(Emitter(1)->GetName(), "EMITER_" + std::to_string(n + 1));
    EXPECT_EQ(Emitter(2)->GetName(), "EMITER_" + std::to_string(n + 2));
    EXPECT_EQ(Emitter(0)->GetTexture(), "b.tga");
    // NEW does not reset the counter.
    OnMainWndNew(nullptr, 0, 0);
    OnMainWndNewEmitter(nullptr, 0, 0);
    EXPECT_EQ(Emitter(0)->GetName(), "EMITER_" + std::to_string(n + 3));
    EXPECT_EQ(ListRows("PSEDITOR_MAINWND_EMITLIST"), std::vector<std::string>{Emitter(0)->GetName()});
    EXPECT_TRUE(EmitterWindowsVisible());
}

TEST_F(PsEditorMainWindow, SaveAfterNewWritesNoEmitterAndLoadsBackEmpty)
{
    // Save and Load return 1 on success and 0 when they refuse or fail. The emitter added after
    // this save is not in the file, so the load has to discard it to get back to none.
    ASSERT_EQ(OnMainWndSave(nullptr, 0, 0), 1);
    const std::string text = ReadEffect("PS00");
    EXPECT_NE(text.find("EMITERSCOUNT = 0"), std::string::npos);
    EXPECT_NE(text.find("PSLIFETIME = 10.000000"), std::string::npos);
    AddEmitters(1);
    ASSERT_EQ(OnMainWndLoad(nullptr, 0, 0), 1);
    EXPECT_EQ(EmitterCount(), 0u);
    EXPECT_TRUE(ListRows("PSEDITOR_MAINWND_EMITLIST").empty());
    EXPECT_FALSE(EmitterWindowsVisible());
}

TEST_F(PsEditorMainWindow, EndlessIsSavedAsANegativeLifetime)
{
    ClickControl("PSEDITOR_MAINWND_ENDLESSCHECKBOX");
    EXPECT_TRUE(Checked("PSEDITOR_MAINWND_ENDLESSCHECKBOX"));
    // Endless has no field of its own: it is the lifetime -1, both in the system and in the file.
    // The edit keeps its 10.0 meanwhile, which is what unchecking goes back to.
    EXPECT_FLOAT_EQ(System()->GetLifetime(), -1.0f);
    ASSERT_EQ(OnMainWndSave(nullptr, 0, 0), 1);
    EXPECT_NE(ReadEffect("PS00").find("PSLIFETIME = -1.000000"), std::string::npos);
    // Unchecking applies the edit's text again.
    ClickControl("PSEDITOR_MAINWND_ENDLESSCHECKBOX");
    EXPECT_FLOAT_EQ(System()->GetLifetime(), 10.0f);
}

TEST_F(PsEditorMainWindow, LifetimeEditTakesOnlyValuesAboveZeroAndBelowTenThousand)
{
    struct Case
    {
        const char* text;
        float lifetime;
    };
    // Both limits are exclusive, so 0 and 10000 are refused. A leading number is enough: " 2.5x"
    // gives 2.5 in spite of the blank and the tail. The words nan and inf are cases of their own
    // because standard number parsing accepts them, yet neither may become a lifetime.
    for (const Case& c : {Case{"9999.99", 9999.99f}, Case{"10000", 7.0f}, Case{"0", 7.0f}, Case{"-5", 7.0f},
                          Case{"abc", 7.0f}, Case{" 2.5x", 2.5f}, Case{"nan", 7.0f}, Case{"inf", 7.0f}})
    {
        // No accepted case yields 7, so finding it afterwards proves that the text was refused. It
        // is set again in each round so that an accepted value does not carry over into the next
        // case.
        System()->SetLifetime(7.0f);
        Window("PSEDITOR_MAINWND_LIFETIMEEDIT")->SetCaption(c.text);
        OnMainWndLifetime(nullptr, 0, 0);
        EXPECT_FLOAT_EQ(System()->GetLifetime(), c.lifetime) << c.text;
    }
}

TEST_F(PsEditorMainWindow, TypingALifetimeAppliesItKeyByKey)
{
    // Four backspaces take away "10.0"; typed keys add to the text that is already there.
    Backspaces("PSEDITOR_MAINWND_LIFETIMEEDIT", 4);
    EXPECT_EQ(Caption("PSEDITOR_MAINWND_LIFETIMEEDIT"), "");
    TypeInto("PSEDITOR_MAINWND_LIFETIMEEDIT", "2.5");
    EXPECT_EQ(Caption("PSEDITOR_MAINWND_LIFETIMEEDIT"), "2.5");
    EXPECT_FLOAT_EQ(System()->GetLifetime(), 2.5f);
}

TEST_F(PsEditorMainWindow, TypingWithTheCursorElsewhereChangesNoEdit)
{
    // An edit takes keys only while the cursor is over it. This point is far to the right of the
    // main window, which spans 5 to 155 across.
    MoveTo(500, 300);
    input.Push(GV_INPUT_KEY_DOWN, 0x02);
    input.Push(GV_INPUT_KEY_UP, 0x02);
    Frame();
    EXPECT_EQ(Caption("PSEDITOR_MAINWND_NAMEEDIT"), "PS00");
    EXPECT_EQ(Caption("PSEDITOR_MAINWND_LIFETIMEEDIT"), "10.0");
}

TEST_F(PsEditorMainWindow, RoundTripThroughSaveNewAndLoadRestoresFieldsAndControls)
{
    AddEmitters(2);
    // The changed values go on the second emitter, so the test also notices if sections of the
    // file are read back into the wrong emitter.
    Emitter(1)->SetEmission(77);
    Emitter(1)->SetTexture("d.tga");
    System()->SetLifetime(5.0f);
    const std::string secondName = Emitter(1)->GetName();
    SetEffectName("round");
    ASSERT_EQ(OnMainWndSave(nullptr, 0, 0), 1);

    OnMainWndNew(nullptr, 0, 0);
    ASSERT_EQ(EmitterCount(), 0u);
    EXPECT_FALSE(EmitterWindowsVisible());
    // New leaves the name edit alone, which is why the load below finds the file without the name
    // being set again.
    EXPECT_EQ(Caption("PSEDITOR_MAINWND_NAMEEDIT"), "round");

    ASSERT_EQ(OnMainWndLoad(nullptr, 0, 0), 1);
    // The loaded system takes the old one's place in the live list instead of joining it.
    ASSERT_EQ(particles.Systems().size(), 1u);
    ASSERT_EQ(EmitterCount(), 2u);
    EXPECT_EQ(Emitter(1)->GetName(), secondName);
    EXPECT_EQ(Emitter(1)->GetEmission(), 77);
    EXPECT_EQ(Emitter(1)->GetTexture(), "d.tga");
    EXPECT_FLOAT_EQ(System()->GetLifetime(), 5.0f);
    EXPECT_EQ(System()->GetAutoRemove(), 0);
    EXPECT_EQ(ListRows("PSEDITOR_MAINWND_EMITLIST").size(), 2u);
    EXPECT_EQ(ListSelected("PSEDITOR_MAINWND_EMITLIST"), 0);
    // After a load the lifetime is written five characters wide with two decimals, hence the
    // leading blank; the text at the start is "10.0".
    EXPECT_EQ(Caption("PSEDITOR_MAINWND_LIFETIMEEDIT"), " 5.00");
    EXPECT_FALSE(Checked("PSEDITOR_MAINWND_ENDLESSCHECKBOX"));
    EXPECT_TRUE(EmitterWindowsVisible());
}

TEST_F(PsEditorMainWindow, LoadingAnEndlessEffectChecksEndless)
{
    System()->SetLifetime(-1.0f);
    AddEmitters(1);
    ASSERT_EQ(OnMainWndSave(nullptr, 0, 0), 1);
    OnMainWndNew(nullptr, 0, 0);
    ASSERT_EQ(OnMainWndLoad(nullptr, 0, 0), 1);
    // The edit shows 10.0 and not -1, which is outside the range it accepts, so unchecking Endless
    // would still find a usable value there.
    EXPECT_EQ(Caption("PSEDITOR_MAINWND_LIFETIMEEDIT"), "10.0");
    EXPECT_TRUE(Checked("PSEDITOR_MAINWND_ENDLESSCHECKBOX"));
}

TEST_F(PsEditorMainWindow, LoadOfABadNameKeepsTheCurrentEffect)
{
    AddEmitters(2);
    // The pointer is compared, not just the content: a failed load must leave the very same system
    // live, so one rebuilt with equal emitters would fail as well.
    GVParticleSystem* before = System();
    const std::vector<std::string> rows = ListRows("PSEDITOR_MAINWND_EMITLIST");
    std::filesystem::create_directories(directory.Path() / "Data" / "ps" / "folder");
    directory.WriteFile("Data/ps/garbage", "not an effect");
    // Each name fails in its own way: no such file, no name, an absolute path, a way up out of the
    // folder, a drive prefix, a folder, and a file that holds no effect.
    for (const char* name : {"missing", "", "/etc/passwd", "..\\..\\x", "C:x", "folder", "garbage"})
    {
        SetEffectName(name);
        EXPECT_EQ(OnMainWndLoad(nullptr, 0, 0), 0) << name;
        ASSERT_EQ(particles.Systems().size(), 1u) << name;
        EXPECT_EQ(System(), before) << name;
        EXPECT_EQ(EmitterCount(), 2u) << name;
        EXPECT_EQ(ListRows("PSEDITOR_MAINWND_EMITLIST"), rows) << name;
        EXPECT_TRUE(EmitterWindowsVisible()) << name;
    }
}

TEST_F(PsEditorMainWindow, SaveRefusesNamesOutsideTheEffectsFolderAndReportsWriteFailures)
{
    std::filesystem::create_directories(directory.Path() / "Data" / "ps" / "folder");
    // The last name is refused because Save does not make subfolders, although it does make the
    // effects folder itself when that is missing.
    for (const char* name : {"", "/tmp/kelvara_x", "..\\escape", "C:x", "folder", "nosuchdir\\x"})
    {
        SetEffectName(name);
        EXPECT_EQ(OnMainWndSave(nullptr, 0, 0), 0) << name;
    }
    // Seen from Data/ps, "..\escape" means Data/escape, so a file that slipped out would turn up
    // here.
    EXPECT_FALSE(std::filesystem::exists(directory.Path() / "Data" / "escape"));
    // A backslash separates folders, and a subfolder that already exists is allowed.
    SetEffectName("folder\\inside");
    EXPECT_EQ(OnMainWndSave(nullptr, 0, 0), 1);
    EXPECT_TRUE(std::filesystem::exists(directory.Path() / "Data" / "ps" / "folder" / "inside"));
}

TEST_F(PsEditorMainWindow, ClickingARowSelectsItAndShowsThatEmitter)
{
    AddEmitters(3);
    GVGUIWindow* list = Window("PSEDITOR_MAINWND_EMITLIST");
    // The position is the list's lower left corner and y grows upwards, so the top edge is at.y
    // plus the height. Going down 16 skips row 0, and 8 more reaches the middle of row 1.
    const GVPoint at = list->GetScreenPos(nullptr);
    // Rows are 16 pixels high from the top of the list.
    ClickAt(at.x + 20, at.y + list->Height() - 16 - 8);
    EXPECT_EQ(ListSelected("PSEDITOR_MAINWND_EMITLIST"), 1);
    EXPECT_EQ(ListRows("PSEDITOR_MAINWND_EMITLIST").size(), 3u);
    EXPECT_EQ(Caption("PSEDITOR_EMITEREDITWND"), "EDIT: " + Emitter(1)->GetName());
}

TEST_F(PsEditorMainWindow, DeleteKeepsTheRowForTheNextEmitterAndMovesUpFromTheLast)
{
    AddEmitters(3);
    // The names are copied before any delete, because later indexes point at other emitters and
    // the deleted ones can no longer be asked.
    const std::string first = Emitter(0)->GetName();
    const std::string third = Emitter(2)->GetName();
    auto* list = dynamic_cast<GVGUIListBox*>(Window("PSEDITOR_MAINWND_EMITLIST"));
    ASSERT_NE(list, nullptr);
    list->SetSelected(1);

    // Middle: the same row now names the emitter that followed.
    ClickControl("PSEDITOR_MAINWND_DELETEEMITER");
    ASSERT_EQ(EmitterCount(), 2u);
    EXPECT_EQ(ListRows("PSEDITOR_MAINWND_EMITLIST"), (std::vector<std::string>{first, third}));
    EXPECT_EQ(ListSelected("PSEDITOR_MAINWND_EMITLIST"), 1);
    EXPECT_EQ(Caption("PSEDITOR_EMITEREDITWND"), "EDIT: " + third);

    // Last: the selection moves to the new last row.
    ClickControl("PSEDITOR_MAINWND_DELETEEMITER");
    EXPECT_EQ(ListRows("PSEDITOR_MAINWND_EMITLIST"), std::vector<std::string>{first});
    EXPECT_EQ(ListSelected("PSEDITOR_MAINWND_EMITLIST"), 0);
    EXPECT_EQ(Caption("PSEDITOR_EMITEREDITWND"), "EDIT: " + first);
    EXPECT_TRUE(EmitterWindowsVisible());

    // Only: the list empties and the emitter windows go.
    ClickControl("PSEDITOR_MAINWND_DELETEEMITER");
    EXPECT_EQ(EmitterCount(), 0u);
    EXPECT_TRUE(ListRows("PSEDITOR_MAINWND_EMITLIST").empty());
    EXPECT_FALSE(EmitterWindowsVisible());

    // Nothing left: nothing happens.
    OnMainWndDeleteEmitter(nullptr, 0, 0);
    EXPECT_EQ(EmitterCount(), 0u);
}

TEST_F(PsEditorMainWindow, AddingKeepsTheSelectedRow)
{
    AddEmitters(2);
    auto* list = dynamic_cast<GVGUIListBox*>(Window("PSEDITOR_MAINWND_EMITLIST"));
    list->SetSelected(1);
    AddEmitters(1);
    EXPECT_EQ(ListSelected("PSEDITOR_MAINWND_EMITLIST"), 1);
    EXPECT_EQ(ListRows("PSEDITOR_MAINWND_EMITLIST").size(), 3u);
    // The selected emitter follows the row number, so row 1 still means the second emitter after a
    // third row has joined the list.
    EXPECT_EQ(GVParticleEditor::GetSelectedEmitter(), Emitter(1));
}

TEST_F(PsEditorMainWindow, EmittersStopAfterTheLifetimeUntilRestart)
{
    // The fake clock is in place before New, so the effect under test begins on fake time and its
    // lifetime ends exactly when the test moves the clock.
    FakeClock clock(1000);
    OnMainWndNew(nullptr, 0, 0);
    System()->SetLifetime(1.0f);
    AddEmitters(1);
    Frame();
    // 1500 ms is past the lifetime of one second.
    clock.AdvanceMs(1500);
    Frame();
    EXPECT_EQ(Emitter(0)->IsEmitting(), 0);
    // One added after the end stops at the next update as well.
    AddEmitters(1);
    clock.AdvanceMs(20);
    Frame();
    EXPECT_EQ(Emitter(1)->IsEmitting(), 0);
    ASSERT_EQ(particles.Systems().size(), 1u);

    // Restart has to revive both emitters, including the one that was added after the end. The 20
    // ms that follow stay well inside the new second.
    ClickControl("PSEDITOR_MAINWND_RESTART");
    clock.AdvanceMs(20);
    Frame();
    EXPECT_EQ(Emitter(0)->IsEmitting(), 1);
    EXPECT_EQ(Emitter(1)->IsEmitting(), 1);
    EXPECT_FALSE(System()->IsFinished());
}

TEST_F(PsEditorMainWindow, FinishedSystemStaysInTheLiveList)
{
    FakeClock clock(1000);
    OnMainWndNew(nullptr, 0, 0);
    System()->SetLifetime(0.5f);
    AddEmitters(1);
    // Ten updates over ten seconds, against a lifetime of half a second, give the manager many
    // chances to drop the finished system.
    for (int i = 0; i < 10; ++i)
    {
        clock.AdvanceMs(1000);
        Frame();
    }
    ASSERT_EQ(particles.Systems().size(), 1u);
    EXPECT_TRUE(System()->IsFinished());
    EXPECT_EQ(EmitterCount(), 1u);
}

TEST_F(PsEditorMainWindow, NewKeepsNameLifetimeControlsAndColour)
{
    ClickControl("PSEDITOR_MAINWND_ENDLESSCHECKBOX");
    SetEffectName("kept");
    editor->BackColor = GVColor(1, 2, 3, 255);
    AddEmitters(1);
    ClickControl("PSEDITOR_MAINWND_NEW");
    EXPECT_EQ(EmitterCount(), 0u);
    // The system gets the starting lifetime of 10 again while the checkbox keeps its state: New
    // keeps the controls but does not apply them to the system.
    EXPECT_FLOAT_EQ(System()->GetLifetime(), 10.0f);
    EXPECT_TRUE(Checked("PSEDITOR_MAINWND_ENDLESSCHECKBOX"));
    EXPECT_EQ(Caption("PSEDITOR_MAINWND_NAMEEDIT"), "kept");
    EXPECT_EQ(editor->BackColor, GVColor(1, 2, 3, 255));
    EXPECT_FALSE(EmitterWindowsVisible());
}

TEST_F(PsEditorMainWindow, TypedNameIsUsedForSave)
{
    Backspaces("PSEDITOR_MAINWND_NAMEEDIT", 4);
    TypeInto("PSEDITOR_MAINWND_NAMEEDIT", "fire1");
    EXPECT_EQ(Caption("PSEDITOR_MAINWND_NAMEEDIT"), "fire1");
    ClickControl("PSEDITOR_MAINWND_SAVE");
    EXPECT_FALSE(ReadEffect("fire1").empty());
}

namespace
{
// The editor's log page in the working folder, open while it lives.
class LogPage
{
public:
    // The page is opened before it becomes the log service, so the first line logged already has
    // somewhere to go. The folder is held by reference and must outlive this object.
    explicit LogPage(const TempWorkingDirectory& directory) : m_Directory(directory)
    {
        m_Log.Open("syslog.html");
        m_Services.Set(&m_Log);
    }
    ~LogPage() { Close(); }
    LogPage(const LogPage&) = delete;
    LogPage& operator=(const LogPage&) = delete;

    // Closes the page and counts the lines that hold the text.
    int Count(const std::string& text)
    {
        // Closing first puts every line on disk before the page is read, so call this only after
        // the last action whose messages matter. Calling it again reads the same page.
        Close();
        const std::string page = m_Directory.ReadFile("syslog.html");
        int count = 0;
        // Every occurrence counts, so the result equals the number of lines only while no line
        // holds the text twice.
        for (size_t at = page.find(text); at != std::string::npos; at = page.find(text, at + 1))
            ++count;
        return count;
    }

private:
    // Both Count and the destructor come here, so a page that is already closed is left alone.
    void Close()
    {
        if (m_Log.IsOpen())
            m_Log.Close();
    }

    const TempWorkingDirectory& m_Directory;
    GVLog m_Log;
    // Members are destroyed in reverse order, so the override goes before the log it was given.
    // Keep it declared after m_Log.
    ServiceOverride m_Services;
};
}

TEST_F(PsEditorMainWindow, SaveMakesAMissingEffectsFolder)
{
    LogPage log(directory);
    AddEmitters(2);
    std::filesystem::remove_all(directory.Path() / "Data" / "ps");
    SetEffectName("PS_FIRST");
    ClickControl("PSEDITOR_MAINWND_SAVE");
    EXPECT_TRUE(std::filesystem::is_regular_file(directory.Path() / "Data" / "ps" / "PS_FIRST"));
    // It loads back as it was saved.
    OnMainWndNew(nullptr, 0, 0);
    ASSERT_EQ(OnMainWndLoad(nullptr, 0, 0), 1);
    EXPECT_EQ(EmitterCount(), 2u);
    EXPECT_EQ(0, log.Count("Can't write"));
}

TEST_F(PsEditorMainWindow, AFailedSaveNamesTheFileAndKeepsTheEffect)
{
    LogPage log(directory);
    AddEmitters(2);
    const std::vector<std::string> rows = ListRows("PSEDITOR_MAINWND_EMITLIST");
    // A file where the effects folder should be, in the data folder and in
    // the working folder that takes a save the data folder refuses: nothing
    // can be written in either.
    std::filesystem::remove_all(directory.Path() / "Data" / "ps");
    directory.WriteFile("Data/ps", "not a folder");
    directory.WriteFile("ps", "not a folder");
    SetEffectName("PS_LOST");
    // This click and the direct call after it are two failed saves, which is why the log must hold
    // the PS_LOST line twice.
    ClickControl("PSEDITOR_MAINWND_SAVE");
    EXPECT_EQ(OnMainWndSave(nullptr, 0, 0), 0);
    EXPECT_EQ(EmitterCount(), 2u);
    EXPECT_EQ(ListRows("PSEDITOR_MAINWND_EMITLIST"), rows);
    // A folder of the effect's name stands in the file's place.
    std::filesystem::remove(directory.Path() / "Data" / "ps");
    // The effects folder is usable again here, so this save fails only because of the name; its
    // log line carries no system reason after the path.
    std::filesystem::create_directories(directory.Path() / "Data" / "ps" / "PS_FOLDER");
    SetEffectName("PS_FOLDER");
    EXPECT_EQ(OnMainWndSave(nullptr, 0, 0), 0);
    EXPECT_EQ(2, log.Count("Can't write particle effect file Data\\ps\\PS_LOST: Not a directory."));
    EXPECT_EQ(1, log.Count("Can't write particle effect file Data\\ps\\PS_FOLDER."));
}

TEST_F(PsEditorMainWindow, ACutShortEffectLoadsWhatItHoldsAndSaysWhereItEnded)
{
    LogPage log(directory);
    // Three emitters declared; the file ends inside the first, after its speed.
    directory.WriteFile("Data/ps/PS_CUT", "//THIS FILE IS GENERATED BY PARTICLE EDITOR\n"
                                          "//DO NOT MODIFY IT, IF YOU DON'T KNOW WHAT ARE YOU DOING\n\n"
                                          "PSLIFETIME = 4.000000\n"
                                          "EMITERSCOUNT = 3\n"
                                          "\n[ SPARKS ]\n"
                                          "RENDERABLE = 1\n"
                                          "EMISSION = 40\n"
                                          "LIFE = (0.500000)(1.000000)\n"
                                          "STARTPOSX = (0.200000)(0.300000)\n"
                                          "STARTPOSY = (0.400000)(0.500000)\n"
                                          "DIRECTION = 45.000000\n"
                                          "SPREAD = 30.000000\n"
                                          "SPEEDLIN = (5.000000)(6.000000)\n");
    SetEffectName("PS_CUT");
    ASSERT_EQ(OnMainWndLoad(nullptr, 0, 0), 1);
    // The emitter being read when the file ended is kept with the fields it got so far, while the
    // two that were declared but never begun are not made.
    ASSERT_EQ(EmitterCount(), 1u);
    EXPECT_EQ(Emitter(0)->GetName(), "SPARKS");
    EXPECT_EQ(Emitter(0)->GetEmission(), 40);
    float a = 0, b = 0;
    Emitter(0)->GetSpeedLin(&a, &b);
    EXPECT_FLOAT_EQ(b, 6.0f);
    Emitter(0)->GetAccelLin(&a, &b); // past the end: the default
    EXPECT_FLOAT_EQ(b, 55.0f);
    EXPECT_EQ(1, log.Count("Particle effect file Data\\ps\\PS_CUT stops at line 15 (the end of the file): 1 of its 3 "
                           "emitters loaded, the last one cut short."));
    // The name occurs once on the whole page, so the cut is reported in a single message and not
    // once for each absent field.
    EXPECT_EQ(1, log.Count("PS_CUT"));
}
