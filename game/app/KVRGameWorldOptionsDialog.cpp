// The options dialog and its notice that a change waits for the next start.
// The volumes act while the bars move; resolution, colour depth and renderer
// are only written to "options.ini": the window, the display mode and the
// render system stay as they are for the rest of the run.
#include "game/app/KVRGameWorldOptionsDialog.h"
#include "game/app/KVRGameWorld.h"
#include "game/app/KVROptionsFile.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIStatic.h"
#include "engine/media/GVSoundManager.h"
#include "game/controls/KVRButtonArrow.h"
#include "game/controls/KVRButtonSmall.h"
#include "game/controls/KVRCheckBox.h"
#include "game/controls/KVRDlgInformation.h"
#include "game/controls/KVRDlgOptions.h"
#include "game/controls/KVRTrackBar.h"
#include "game/controls/KVRWindowById.h"
#include "platform/window/GVDisplayModes.h"

#include <algorithm>
#include <iterator>

// Treats the options dialog as an edit that is kept or dropped as a whole. Showing it seeds the
// controls from the options record in g_World and this index from the record's width; until APPLY
// the callbacks touch only the controls, this index and the sound manager. APPLY reads the
// controls, closes the dialog, fills the record and saves it, while CANCEL only closes. Both
// finish by setting the sound manager from the record, so a dragged bar lasts only when applied.
// Notices share one dialog: a general notice raised while it is open waits in noticesWaiting.
int32_t g_ResolutionIndex = 2;

namespace
{
struct KVRResolution
{
    int32_t width;
    int32_t height;
    const char* caption;
};

// The arrows step through the entries in this order, so LEFT goes narrower and RIGHT wider. Widths
// must stay distinct, since the dialog finds its entry by width alone.
constexpr KVRResolution kResolutions[] = {
    {640, 480, "640x480"}, {800, 600, "800x600"}, {1024, 768, "1024x768"}, {1280, 1024, "1280x1024"},
    {1600, 1200, "1600x1200"},
};
// Signed like the index it is compared with; the assertion below stops the build when an entry is
// added without raising this count.
constexpr int32_t kResolutionCount = 5;
static_assert(std::size(kResolutions) == kResolutionCount);
// The options file refuses a window smaller than the first entry.
static_assert(kResolutions[0].width == KVR_SMALLEST_WIDTH && kResolutions[0].height == KVR_SMALLEST_HEIGHT);

constexpr GVColor kWhite{255, 255, 255, 255};

// Reads the table without a range check. The index stays within 0 to 4 because the search in
// Dialog_Options_Show and the two arrow callbacks are what move it, and each keeps to the table.
const KVRResolution& CurrentResolution()
{
    return kResolutions[g_ResolutionIndex];
}

// An entry the display offers at the options' colour depth.
bool Available(int32_t index)
{
    // ShowResolution asks about the neighbours on both sides, so -1 and 5 do arrive here at the
    // ends of the table and must be refused before the array is read.
    if (index < 0 || index >= kResolutionCount)
        return false;
    const GVDisplayModes* modes = GetDisplayModes();
    // The depth is the record's, not the state of the 32 BIT box, so ticking the box does not
    // change which arrows are enabled until it has been applied. Without a display mode service no
    // entry counts as available and both arrows go dead.
    return modes &&
           modes->FindDisplayMode(kResolutions[index].width, kResolutions[index].height, g_World->bitsPerPixel);
}

// The value text and the two arrows after the index moved: an arrow leads
// only to a neighbouring entry the display can show.
void ShowResolution()
{
    if (GVGUIStatic* value = KVRWindowById<GVGUIStatic>("DLG_OPTIONS_STR_RESOLVALUE"))
        value->SetCaption(CurrentResolution().caption);
    // Only the neighbours are tested, never the current entry. At index 2 the left arrow depends
    // on 800x600 and the right one on 1280x1024.
    if (GVGUIWindow* left = KVRWindowById<GVGUIWindow>("DLG_OPTIONS_BTN_ARROWLEFT"))
        left->SetEnabled(Available(g_ResolutionIndex - 1) ? 1 : 0);
    if (GVGUIWindow* right = KVRWindowById<GVGUIWindow>("DLG_OPTIONS_BTN_ARROWRIGHT"))
        right->SetEnabled(Available(g_ResolutionIndex + 1) ? 1 : 0);
}

void Check(const char* id, int checked)
{
    if (KVRCheckBox* box = KVRWindowById<KVRCheckBox>(id))
        box->SetChecked(checked);
}

int IsChecked(const char* id)
{
    KVRCheckBox* box = KVRWindowById<KVRCheckBox>(id);
    // A missing box reads as unchecked, which APPLY turns into a depth of 16, or into an unchanged
    // renderer when neither renderer box is checked.
    return box ? box->IsChecked() : 0;
}

// The bar's value truncated, or the fallback when the bar is missing.
int TrackValue(const char* id, int fallback)
{
    KVRTrackBar* bar = KVRWindowById<KVRTrackBar>(id);
    return bar ? static_cast<int>(bar->GetValue()) : fallback;
}

void WhiteText(GVGUIStatic* text)
{
    // Accepts null so that the result of Control_CreateText can be passed straight in.
    if (text)
        text->SetTextColor(kWhite);
}

// The sound manager back on the options record (undoing a bar's change).
void ApplyVolumes()
{
    // Callers that changed the record must have stored the new volumes before this runs, or the
    // old ones come back.
    GVSoundManager* sound = GetSoundManager();
    sound->SetMusicVolume(g_World->musicVolume);
    sound->SetSoundVolume(g_World->soundVolume);
}

// The in-game menu comes back when the options were opened from it.
void BackToGame()
{
    if (g_World->screenState == KVR_SCREEN_GAME)
        g_World->Dialog_InGameMenu_Show();
}
}

void KVRGameWorld::Dialog_Options_Show()
{
    KVRDlgOptions* dialog = Dialog_Open<KVRDlgOptions>("DLG_OPTIONS", "OPTIONS", 1);
    if (!dialog)
        return;
    // Only the width is compared; no match keeps the entry chosen last.
    for (int32_t i = 0; i < kResolutionCount; ++i)
        if (kResolutions[i].width == screenWidth)
        {
            // A record of 1024 x 700 lands on entry 2, and APPLY then stores 768 as the height. A
            // width of 1366 matches nothing, so the index stays as it was.
            g_ResolutionIndex = i;
            break;
        }

    WhiteText(Control_CreateText(dialog, "DLG_OPTIONS_STR_MUSVOL", "MUSIC VOLUME", 55, 395, 28));
    if (KVRTrackBar* music = Control_CreateTrackBar(dialog, "DLG_OPTIONS_TRACK_MUSIC", "MUSIC_VOLUME", 255, 395,
                                                    OnOptionsMusicVolume))
        music->SetValue(static_cast<float>(musicVolume));
    WhiteText(Control_CreateText(dialog, "DLG_OPTIONS_STR_SNDVOL", "SOUND VOLUME", 55, 352, 28));
    if (KVRTrackBar* sound = Control_CreateTrackBar(dialog, "DLG_OPTIONS_TRACK_SOUND", "SOUND_VOLUME", 255, 352,
                                                    OnOptionsSoundVolume))
        sound->SetValue(static_cast<float>(soundVolume));
    WhiteText(Control_CreateText(dialog, "DLG_OPTIONS_STR_RESOLUTION", "RESOLUTION", 92, 305, 28));
    Control_CreateButtonArrow(dialog, "DLG_OPTIONS_BTN_ARROWLEFT", "LEFT", 250, 305, OnOptionsResolutionLeft, 0);
    Control_CreateButtonArrow(dialog, "DLG_OPTIONS_BTN_ARROWRIGHT", "RIGHT", 435, 305, OnOptionsResolutionRight, 1);
    // The text starts at 282 and is made 153 wide, so it ends at 435, exactly where the right
    // arrow begins. Moving an arrow means changing these numbers too.
    if (GVGUIStatic* value =
            Control_CreateText(dialog, "DLG_OPTIONS_STR_RESOLVALUE", CurrentResolution().caption, 282, 305, 28))
    {
        // Centred between the arrows.
        value->SetSize(ScaleX(153), ScaleY(32));
        value->SetCentered(1);
        value->SetTextColor(kWhite);
    }
    WhiteText(Control_CreateText(dialog, "DLG_OPTIONS_STR_RENDERER", "RENDER MODE", 65, 219, 28));
    Control_CreateCheckBox(dialog, "DLG_OPTIONS_CHECKBOX_32BIT", "32 BIT", 252, 259, OnOptions32Bit,
                           bitsPerPixel == 32 ? 1 : 0);
    // A renderer id other than 6 or 5 leaves both renderer boxes unchecked, and APPLY then keeps
    // that id.
    Control_CreateCheckBox(dialog, "DLG_OPTIONS_CHECKBOX_DIRECTX", "DIRECTX", 252, 219, OnOptionsDirectX,
                           renderClassId == 6 ? 1 : 0);
    Control_CreateCheckBox(dialog, "DLG_OPTIONS_CHECKBOX_OPENGL", "OPENGL", 252, 179, OnOptionsOpenGL,
                           renderClassId == 5 ? 1 : 0);
    Control_CreateButtonSmall(dialog, "DLG_OPTIONS_BTN_OK", "APPLY", 113, 100, OnOptionsApply);
    Control_CreateButtonSmall(dialog, "DLG_OPTIONS_BTN_CANCEL", "CANCEL", 270, 100, OnOptionsCancel);
    // Has to follow the creation of the arrows and the value text: it finds them by id, and it
    // sets whether each arrow starts enabled.
    ShowResolution();
    Dialog_Center(dialog);
}

// Leaves the record, the sound manager and the in-game menu alone; the APPLY and CANCEL callbacks
// take care of those around this call.
void KVRGameWorld::Dialog_Options_Close()
{
    Dialog_Close("DLG_OPTIONS", KVRDlgOptions::ReleaseSkin);
}

// Puts up the fixed restart text directly; unlike the overload below, it does not test for an open
// notice or queue itself.
void KVRGameWorld::Dialog_Information_Show()
{
    KVRDlgInformation* dialog = Dialog_Open<KVRDlgInformation>("DLG_INFORMATION", "INFORMATION", 1);
    if (!dialog)
        return;
    WhiteText(Control_CreateText(dialog, "DLG_INFORMATION_STR1", "THE CHANGES YOU MADE", 85, 205, 24));
    WhiteText(Control_CreateText(dialog, "DLG_INFORMATION_STR2", "WILL TAKE EFFECT ONLY AFTER", 50, 180, 24));
    WhiteText(Control_CreateText(dialog, "DLG_INFORMATION_STR3", "YOU RESTART THE GAME.", 80, 155, 24));
    Control_CreateButtonSmall(dialog, "DLG_INFORMATION_BTN_OK", "OK", 155, 87, OnInformationOk);
    Dialog_Center(dialog);
}

void KVRGameWorld::Dialog_Information_Show(const char* heading, const char* line1, const char* line2,
                                           const char* line3, ControlCallback onOk)
{
    if (Dialog_IsOpen("DLG_INFORMATION"))
    {
        // Waiting notices are told apart by heading alone: a second one with the same heading is
        // dropped even if its lines differ. The notice on show is not part of the comparison.
        if (std::none_of(noticesWaiting.begin(), noticesWaiting.end(),
                         [heading](const KVRNotice& notice) { return notice.heading == heading; }))
            noticesWaiting.push_back(KVRNotice{heading, {line1, line2, line3}, onOk});
        return;
    }
    KVRDlgInformation* dialog = Dialog_Open<KVRDlgInformation>("DLG_INFORMATION", "INFORMATION", 1);
    if (!dialog)
        return;
    Control_CreateNoticeHeading(dialog, "DLG_INFORMATION_TITLE", heading);
    const char* const ids[] = {"DLG_INFORMATION_STR1", "DLG_INFORMATION_STR2", "DLG_INFORMATION_STR3"};
    const char* const lines[] = {line1, line2, line3};
    // The lines go to heights 205, 180 and 155, the same as in the restart notice, with the first
    // line on top.
    for (int i = 0; i < 3; ++i)
        if (GVGUIStatic* text = Control_CreateText(dialog, ids[i], lines[i], 30, 205 - 25 * i, 24))
        {
            // Centred in the frame's well, whatever the line's length.
            text->SetSize(ScaleX(394), ScaleY(28));
            text->SetCentered(1);
            text->SetTextColor(kWhite);
        }
    Control_CreateButtonSmall(dialog, "DLG_INFORMATION_BTN_OK", "OK", 155, 87, onOk);
    Dialog_Center(dialog);
}

void KVRGameWorld::Dialog_Information_ShowWaiting()
{
    if (noticesWaiting.empty() || Dialog_IsOpen("DLG_INFORMATION"))
        return;
    // Taken as a copy because the erase destroys the front element, and the pointers passed on
    // below must stay valid during the call. Taking the front and appending at the back shows
    // notices in the order they came.
    const KVRNotice notice = noticesWaiting.front();
    noticesWaiting.erase(noticesWaiting.begin());
    Dialog_Information_Show(notice.heading.c_str(), notice.lines[0].c_str(), notice.lines[1].c_str(),
                            notice.lines[2].c_str(), notice.onOk);
}

void KVRGameWorld::Dialog_Information_Close()
{
    // Without this test, a call with no notice open would still run BackToGame and raise the
    // in-game menu during play.
    if (!Dialog_IsOpen("DLG_INFORMATION"))
        return;
    Dialog_Close("DLG_INFORMATION", KVRDlgInformation::ReleaseSkin);
    BackToGame();
}

int OnOptionsMusicVolume(GVGUIWindow*, int, int)
{
    // The record's volume serves only as the fallback and is not written, which is what lets
    // CANCEL bring the old volume back.
    GetSoundManager()->SetMusicVolume(TrackValue("DLG_OPTIONS_TRACK_MUSIC", g_World->musicVolume));
    return 1;
}

int OnOptionsSoundVolume(GVGUIWindow*, int, int)
{
    GetSoundManager()->SetSoundVolume(TrackValue("DLG_OPTIONS_TRACK_SOUND", g_World->soundVolume));
    return 1;
}

// The two renderer boxes are one choice: a click on either checks it, so
// clicking the checked one leaves it checked.
int OnOptionsDirectX(GVGUIWindow*, int, int)
{
    Check("DLG_OPTIONS_CHECKBOX_DIRECTX", 1);
    Check("DLG_OPTIONS_CHECKBOX_OPENGL", 0);
    return 1;
}

int OnOptionsOpenGL(GVGUIWindow*, int, int)
{
    Check("DLG_OPTIONS_CHECKBOX_OPENGL", 1);
    Check("DLG_OPTIONS_CHECKBOX_DIRECTX", 0);
    return 1;
}

int OnOptions32Bit(GVGUIWindow*, int, int)
{
    // Nothing to do on a click: APPLY reads the depth from the box itself.
    return 1;
}

int OnOptionsResolutionLeft(GVGUIWindow*, int, int)
{
    // Guards only the table's end; whether the display can show the entry is left to the enabled
    // state that ShowResolution gives the arrow.
    if (g_ResolutionIndex > 0)
        --g_ResolutionIndex;
    ShowResolution();
    return 1;
}

int OnOptionsResolutionRight(GVGUIWindow*, int, int)
{
    // At index 4 the index stays put, which keeps CurrentResolution inside the table.
    if (g_ResolutionIndex < kResolutionCount - 1)
        ++g_ResolutionIndex;
    ShowResolution();
    return 1;
}

int OnOptionsApply(GVGUIWindow*, int, int)
{
    KVRGameWorld& world = *g_World;
    // Everything the dialog holds is read before it closes, since the readers find controls by id.
    // With the controls gone they would report unchecked boxes and the record's old volumes.
    const int32_t depth = IsChecked("DLG_OPTIONS_CHECKBOX_32BIT") ? 32 : 16;
    int32_t renderer = world.renderClassId;
    if (IsChecked("DLG_OPTIONS_CHECKBOX_DIRECTX"))
        renderer = 6;
    else if (IsChecked("DLG_OPTIONS_CHECKBOX_OPENGL"))
        renderer = 5;
    // Refers to the constant table rather than to a control, so it stays usable after the dialog
    // is closed.
    const KVRResolution& resolution = CurrentResolution();
    const int32_t music = TrackValue("DLG_OPTIONS_TRACK_MUSIC", world.musicVolume);
    const int32_t sound = TrackValue("DLG_OPTIONS_TRACK_SOUND", world.soundVolume);
    world.Dialog_Options_Close();

    // The height is not compared: a width decides the entry.
    const bool restart =
        depth != world.bitsPerPixel || renderer != world.renderClassId || resolution.width != world.screenWidth;
    // The record may be overwritten only after restart has been worked out from its old values.
    // Going from 1024 to 1280 wide sets restart; moving just the bars does not.
    world.bitsPerPixel = depth;
    world.renderClassId = renderer;
    world.screenWidth = resolution.width;
    world.screenHeight = resolution.height;
    world.musicVolume = music;
    world.soundVolume = sound;
    // The notice tells a failed write rather than a restart that would find
    // the old options.
    if (!world.Options_Save("options.ini"))
        world.Dialog_Information_Show("OPTIONS NOT SAVED", "THE OPTIONS WERE NOT SAVED.", "THE DISK IS FULL OR THE",
                                      "FOLDER CANNOT BE WRITTEN.", OnInformationOk);
    else if (restart)
        world.Dialog_Information_Show();
    else
        BackToGame();
    // The record already holds the new volumes, so this keeps them playing, even when the save
    // failed.
    ApplyVolumes();
    return 1;
}

int OnOptionsCancel(GVGUIWindow*, int, int)
{
    // The resolution index is not put back here; the next Dialog_Options_Show picks it again from
    // the record's width if that is in the table.
    g_World->Dialog_Options_Close();
    BackToGame();
    ApplyVolumes();
    return 1;
}

int OnInformationOk(GVGUIWindow*, int, int)
{
    // When APPLY shows a notice it skips BackToGame, so it is this close that brings the in-game
    // menu back.
    g_World->Dialog_Information_Close();
    return 1;
}
