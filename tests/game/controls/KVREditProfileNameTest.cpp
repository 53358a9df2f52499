// The new-profile dialog's name field, typed into through the GUI manager as
// a player types: what the name becomes, when the OK button may be pressed,
// what Enter does, and how the name and its caret look.
#include "game/controls/KVRButtonSmall.h"
#include "game/controls/KVRDlgDummy.h"
#include "game/controls/KVRDlgNewProfile.h"
#include "game/controls/KVREditProfileName.h"
#include "tests/game/controls/ControlsTestKit.h"

#include <string>
#include <vector>

namespace
{
constexpr int kShift = 0x2A;
constexpr int kBackspace = 0x0E;
constexpr int kEnter = 0x1C;
constexpr int kF1 = 0x3B;
constexpr int kFive = 0x06;
// a, b, c ... as the keyboard's scan codes give them.
constexpr int kLetters[] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24,
                            0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14};

constexpr int kDialogX = 312;
constexpr int kDialogY = 210;

class KVREditProfileNameTest : public ControlsTest
{
protected:
    KVREditProfileNameTest() { sound->LoadSample("keypress.wav", "SND_KEYPRESS"); }

    void SetUp() override
    {
        ControlsTest::SetUp();
        if (IsSkipped())
            return;
        UseScreen(1024, 768);
        world->screenState = KVR_SCREEN_GAME;
        BuildDialog();
    }

    // The dialog as the game builds it: an invisible backdrop over the whole
    // screen, the frame, the name field and the OK button, made disabled.
    void BuildDialog()
    {
        auto* backdrop = Attach<KVRDlgDummy>("DLG_PROFILE_NEW_DUMMY", "PROFILE_NEW_DUMMY", 0, 0);
        backdrop->SetSize(settings.Width, settings.Height);
        backdrop->SetColor(GVColor(0, 0, 0, 0));
        dialog = Attach<KVRDlgNewProfile>("DLG_PROFILE_NEW", "PROFILE_NEW", kDialogX, kDialogY);
        field = Attach<KVREditProfileName>("DLG_PROFILE_NEW_EDIT", "", world->ScaleX(55), world->ScaleY(173), dialog);
        ok = Attach<KVRButtonSmall>("DLG_PROFILE_NEW_BTN_OK", "OK", 60, 40, dialog);
        ok->SetEnabled(0);
    }

    void Key(int scanCode)
    {
        input.Push(GV_INPUT_KEY_DOWN, scanCode);
        Process();
    }

    void Type(int letters)
    {
        for (int i = 0; i < letters; ++i)
            Key(kLetters[i % 20]);
    }

    int KeyClicks() const
    {
        int n = 0;
        for (const std::string& file : PlayedFiles())
            n += file == "keypress.wav";
        return n;
    }

    void PointAtField() { MoveTo(field->DrawPos().x + 100, field->DrawPos().y + 20); }
    void PointAtDialog() { MoveTo(kDialogX + 30, kDialogY + 30); }

    // One frame of the given length, the field drawn; its text as drawn.
    RecordingRenderSystem::Text DrawnAfter(uint32_t ms)
    {
        Frame(ms);
        render.ClearCalls();
        field->Render();
        EXPECT_EQ(1u, render.Texts().size());
        EXPECT_EQ(GVColor(255, 255, 255, 255), render.GetState().CurrentColor);
        return render.Texts().empty() ? RecordingRenderSystem::Text{} : render.Texts()[0];
    }

    GVGUIWindow* dialog = nullptr;
    KVREditProfileName* field = nullptr;
    GVGUIWindow* ok = nullptr;
};

TEST_F(KVREditProfileNameTest, ANameKeepsItsFirstSixteenLettersAndEveryKeyClicks)
{
    struct Route
    {
        const char* name;
        int screen;
        bool overField;
    };
    // Over the dialog the frame hands the key on; over the field it arrives
    // directly; in the main menu the dialog on top gets it wherever the pointer is.
    const Route routes[] = {{"over the dialog", KVR_SCREEN_GAME, false},
                            {"over the field", KVR_SCREEN_GAME, true},
                            {"main menu", KVR_SCREEN_MAIN_MENU, false}};
    for (const Route& route : routes)
    {
        SCOPED_TRACE(route.name);
        soundBackend->Plays.clear();
        field->SetCaption("");
        world->screenState = route.screen;
        if (route.screen == KVR_SCREEN_MAIN_MENU)
            MoveTo(5, 5);
        else if (route.overField)
            PointAtField();
        else
            PointAtDialog();
        Type(20);
        EXPECT_EQ("abcdefghijklmnop", field->GetCaption());
        EXPECT_EQ(20, KeyClicks());
    }
}

TEST_F(KVREditProfileNameTest, TheOKButtonIsEnabledExactlyWhileANameIsTyped)
{
    PointAtDialog();
    Key(kBackspace);
    EXPECT_EQ("", field->GetCaption());
    EXPECT_FALSE(ok->IsEnabled());
    EXPECT_EQ(1, KeyClicks());

    Key(kLetters[0]);
    EXPECT_TRUE(ok->IsEnabled());
    Key(kLetters[1]);
    Key(kBackspace);
    EXPECT_EQ("a", field->GetCaption());
    EXPECT_TRUE(ok->IsEnabled());
    Key(kBackspace);
    EXPECT_FALSE(ok->IsEnabled());

    // A key that types nothing still clicks and leaves the name.
    Key(kLetters[2]);
    Key(kF1);
    EXPECT_EQ("c", field->GetCaption());
    EXPECT_EQ(7, KeyClicks());
}

TEST_F(KVREditProfileNameTest, EnterWithANameConfirmsTheDialogOnce)
{
    PointAtField();
    Type(3);
    Key(kEnter);
    EXPECT_EQ((std::vector<std::string>{"OnProfileNewOk abc"}), FakeWorld().calls);
    // The dialog closed, the field with it; nothing of them is touched again.
    EXPECT_EQ(nullptr, gui.GetWindow("DLG_PROFILE_NEW"));
    EXPECT_EQ(nullptr, gui.GetWindow("DLG_PROFILE_NEW_EDIT"));
    EXPECT_EQ(nullptr, gui.GetWindow("DLG_PROFILE_NEW_DUMMY"));
    EXPECT_EQ(4, KeyClicks());
}

TEST_F(KVREditProfileNameTest, EnterWithoutANameOrInAnotherFieldOnlyClicks)
{
    PointAtDialog();
    Key(kEnter);
    EXPECT_TRUE(FakeWorld().calls.empty());
    EXPECT_EQ(dialog, gui.GetWindow("DLG_PROFILE_NEW"));
    EXPECT_EQ(1, KeyClicks());

    // A field of this class under another id types but does not confirm.
    auto* other = Attach<KVREditProfileName>("OTHER_EDIT", "", 20, 20);
    other->OnKeyDown('x', kLetters[0]);
    other->OnKeyDown('\r', kEnter);
    EXPECT_EQ("x", other->GetCaption());
    EXPECT_TRUE(FakeWorld().calls.empty());
}

TEST_F(KVREditProfileNameTest, WithoutTheDialogTheOKButtonIsLeftAlone)
{
    gui.DestroyWindow("DLG_PROFILE_NEW");
    auto* lone = Attach<KVREditProfileName>("DLG_PROFILE_NEW_EDIT", "", 20, 20);
    auto* button = Attach<KVRButtonSmall>("DLG_PROFILE_NEW_BTN_OK", "OK", 20, 100);
    button->SetEnabled(0);
    lone->OnKeyDown('a', kLetters[0]);
    EXPECT_EQ("a", lone->GetCaption());
    EXPECT_FALSE(button->IsEnabled());
}

TEST_F(KVREditProfileNameTest, APercentSignIsTypedAndDrawnAsItself)
{
    PointAtField();
    input.SetKey(kShift, true);
    Key(kFive);
    input.SetKey(kShift, false);
    Key(kFive);
    EXPECT_EQ("%5", field->GetCaption());
    const auto text = DrawnAfter(500);
    EXPECT_EQ("%5|", text.String);
}

TEST_F(KVREditProfileNameTest, TheNameIsYellowUnderThePointerAndWhiteElsewhere)
{
    field->SetCaption("ANNA");
    const GVPoint at = field->DrawPos();
    PointAtField();
    auto text = DrawnAfter(500);
    EXPECT_EQ("ANNA|", text.String);
    EXPECT_EQ(GVColor(255, 255, 0, 255), text.Color);
    EXPECT_EQ(28, text.Height);
    EXPECT_EQ(static_cast<float>(at.x + 8), text.X);
    EXPECT_EQ(static_cast<float>(at.y + 40 / 2 - 28 / 2), text.Y);

    PointAtDialog();
    text = DrawnAfter(500);
    EXPECT_EQ("ANNA", text.String);
    EXPECT_EQ(GVColor(255, 255, 255, 255), text.Color);
}

TEST_F(KVREditProfileNameTest, TheCaretBlinksEachHalfSecondAndHidesOnAFullName)
{
    PointAtField();
    Type(2);
    EXPECT_EQ("ab", DrawnAfter(0).String);
    EXPECT_EQ("ab|", DrawnAfter(500).String);
    EXPECT_EQ("ab|", DrawnAfter(250).String);
    EXPECT_EQ("ab", DrawnAfter(250).String);
    EXPECT_EQ("ab|", DrawnAfter(500).String);

    Type(14);
    ASSERT_EQ(16u, field->GetCaption().size());
    EXPECT_EQ(field->GetCaption(), DrawnAfter(100).String);
    EXPECT_EQ(field->GetCaption(), DrawnAfter(500).String) << "no caret on a full name";
    EXPECT_FALSE(field->IsCaretVisible());
    Key(kBackspace);
    EXPECT_EQ(field->GetCaption() + "|", DrawnAfter(500).String) << "fifteen letters and the caret";
}

TEST_F(KVREditProfileNameTest, DefaultsOfTheField)
{
    EXPECT_EQ((KVRSize{280, 40}), KVREditProfileName::GetDefaultSize());
    KVREditProfileName fresh;
    EXPECT_EQ(280, fresh.Width());
    EXPECT_EQ(40, fresh.Height());
    EXPECT_EQ(28, fresh.GetFontHeight());
    EXPECT_TRUE(fresh.GetFontName().empty());
}
}
