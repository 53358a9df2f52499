// The profile dialogs: the chooser over the main menu, the new-profile dialog
// (by itself on a first start, when no profile could be read) and the delete
// question. Row i of the chooser's list is profile i throughout.
#include "game/app/KVRGameWorldProfileDialogs.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIStatic.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/serialize/GVSavedCopies.h"
#include "game/app/KVRGameWorld.h"
#include "game/app/KVRGameWorldOptionsDialog.h"
#include "game/controls/KVRButtonSmall.h"
#include "game/controls/KVRDlgInformation.h"
#include "game/controls/KVRDlgNewProfile.h"
#include "game/controls/KVRDlgProfile.h"
#include "game/controls/KVREditProfileName.h"
#include "game/controls/KVRListBox.h"
#include "game/controls/KVRWindowById.h"

#include <algorithm>
#include <string>

namespace
{
constexpr GVColor kWhite{255, 255, 255, 255};

void Enable(const char* id, int enabled)
{
    if (GVGUIWindow* window = KVRWindowById<GVGUIWindow>(id))
        window->SetEnabled(enabled);
}

KVRListBox* PlayersList()
{
    return KVRWindowById<KVRListBox>("DLG_PROFILE_LISTBOX");
}

// DELETE is offered only while another profile would be left.
void OfferDelete(const KVRListBox& list)
{
    Enable("DLG_PROFILE_BTN_DELETE", list.GetItemCount() == 1 ? 0 : 1);
}

// The width of a notice's line, in design units.
constexpr int kNoticeLineWidth = 394;

// A line of prefix and a file's name as the player finds it in the folder,
// the name cut at its front ("..." standing for the cut) to the width the
// notice's font gives the line, so that its distinguishing end shows.
std::string FittedLine(const std::string& prefix, const GVString& name)
{
    std::string text = name;
    std::replace(text.begin(), text.end(), '\\', '/');
    GVGUIFont* font = GetFontManager() ? GetFontManager()->GetFont("FONT_BASE_1") : nullptr;
    if (!font || !g_World)
        return prefix + text;
    const int height = font->GetHeight();
    font->SetHeight(static_cast<int>(24.0f * g_World->uiScaleFont));
    const int width = g_World->ScaleX(kNoticeLineWidth);
    std::string fitted = prefix + text;
    for (size_t cut = 1; cut < text.size() && font->GetTextWidth(fitted.c_str()) > width; ++cut)
        fitted = prefix + "..." + text.substr(cut);
    font->SetHeight(height);
    return fitted;
}

int OnCopiesChangedOk(GVGUIWindow*, int, int)
{
    g_World->Dialog_Close("DLG_INFORMATION", KVRDlgInformation::ReleaseSkin);
    return 1;
}

void WhiteText(GVGUIStatic* text)
{
    if (text)
        text->SetTextColor(kWhite);
}

// A change the player made is saved, and with it a high-score table that an
// earlier write left out of its file.
void SaveForThePlayer()
{
    g_World->Profiles_SaveForPlayer();
    g_World->Scores_SaveAgain();
}
}

void KVRGameWorld::Dialog_Profile_Show()
{
    KVRDlgProfile* dialog = Dialog_Open<KVRDlgProfile>("DLG_PROFILE", "PROFILE", 1);
    if (!dialog)
        return;
    Control_CreateButtonSmall(dialog, "DLG_PROFILE_BTN_OK", "ACCEPT", 85, 105, OnProfileOk);
    Control_CreateButtonSmall(dialog, "DLG_PROFILE_BTN_CANCEL", "CANCEL", 220, 105, OnProfileCancel);
    Control_CreateButtonSmall(dialog, "DLG_PROFILE_BTN_NEW", "NEW", 85, 165, OnProfileNew);
    Control_CreateButtonSmall(dialog, "DLG_PROFILE_BTN_DELETE", "DELETE", 220, 165, OnProfileDelete);
    if (KVRListBox* list = Control_CreateListBox(dialog, "DLG_PROFILE_LISTBOX", "PLAYERS LIST", 50, 240))
    {
        for (const KVRProfile& profile : profiles)
            list->AddItem(profile.name);
        list->SetSelected(currentProfile);
        if (list->GetItemCount() == 1)
            Enable("DLG_PROFILE_BTN_DELETE", 0);
    }
    Dialog_Center(dialog);
}

void KVRGameWorld::Dialog_Profile_Close()
{
    Dialog_Close("DLG_PROFILE", KVRDlgProfile::ReleaseSkin);
}

void KVRGameWorld::Dialog_ProfileNew_Show()
{
    KVRDlgNewProfile* dialog = Dialog_Open<KVRDlgNewProfile>("DLG_PROFILE_NEW", "PROFILE_NEW", 1);
    if (!dialog)
        return;
    WhiteText(Control_CreateText(dialog, "DLG_PROFILE_NEW_STR1", "ENTER YOUR NAME TO", 65, 245, 26));
    WhiteText(Control_CreateText(dialog, "DLG_PROFILE_NEW_STR2", "CREATE A NEW PROFILE", 55, 222, 26));
    Control_CreateEditProfileName(dialog, "DLG_PROFILE_NEW_EDIT", "", 55, 173);
    // ACCEPT waits for the first character of a name.
    if (GVGUIWindow* ok = Control_CreateButtonSmall(dialog, "DLG_PROFILE_NEW_BTN_OK", "ACCEPT", 65, 95, OnProfileNewOk))
        ok->SetEnabled(0);
    if (GVGUIWindow* cancel =
            Control_CreateButtonSmall(dialog, "DLG_PROFILE_NEW_BTN_CANCEL", "CANCEL", 200, 95, OnProfileNewCancel))
        cancel->SetEnabled(profilesMissing ? 0 : 1);
    Dialog_Center(dialog);
}

void KVRGameWorld::Dialog_ProfileNew_Close()
{
    if (!Dialog_IsOpen("DLG_PROFILE_NEW"))
        return;
    Dialog_Close("DLG_PROFILE_NEW", KVRDlgNewProfile::ReleaseSkin);
    // The first profile of a first start: only now is there a menu to greet it.
    if (profilesMissing)
    {
        Dialog_MainMenu_Show();
        profilesMissing = 0;
    }
}

void KVRGameWorld::Dialog_ProfileDelete_Show()
{
    KVRDlgInformation* dialog = Dialog_Open<KVRDlgInformation>("DLG_PROFILE_DELETE", "PROFILE_DELETE", 1);
    if (!dialog)
        return;
    WhiteText(Control_CreateText(dialog, "DLG_PROFILE_DELETE_STR1", "ALL INFORMATION AND SAVED GAMES", 40, 210, 22));
    WhiteText(Control_CreateText(dialog, "DLG_PROFILE_DELETE_STR2", "ASSOCIATED WITH THIS PROFILE", 57, 190, 22));
    WhiteText(Control_CreateText(dialog, "DLG_PROFILE_DELETE_STR3", "WILL BE REMOVED. ARE YOU SURE", 51, 170, 22));
    WhiteText(
        Control_CreateText(dialog, "DLG_PROFILE_DELETE_STR4", "YOU WANT TO DELETE THIS PROFILE?", 34, 150, 22));
    Control_CreateButtonSmall(dialog, "DLG_PROFILE_DELETE_BTN_YES", "YES", 90, 88, OnProfileDeleteYes);
    Control_CreateButtonSmall(dialog, "DLG_PROFILE_DELETE_BTN_NO", "NO", 225, 88, OnProfileDeleteNo);
    Dialog_Center(dialog);
}

void KVRGameWorld::Dialog_ProfileDelete_Close()
{
    Dialog_Close("DLG_PROFILE_DELETE", KVRDlgInformation::ReleaseSkin);
}

void KVRGameWorld::Dialog_ProfilesNotSaved_Show()
{
    Dialog_Information_Show("PROFILES NOT SAVED", "THE PROFILES WERE NOT SAVED.", "THE DISK IS FULL OR THE",
                            "FOLDER CANNOT BE WRITTEN.", OnInformationOk);
}

void KVRGameWorld::Dialog_ProfilesNotRead_Show()
{
    // What the next save does: it keeps the file aside first, or, where it
    // cannot (a folder in its place), does not land.
    Dialog_Information_Show("PROFILES NOT READ", "THE PROFILES FILE IS THERE", "BUT CANNOT BE READ. NO SAVE",
                            "WILL WRITE OVER IT.", OnInformationOk);
}

void KVRGameWorld::Dialog_CopiesChanged_Show()
{
    SERIALIZE::GVSavedNotice notice;
    if (Dialog_IsOpen("DLG_INFORMATION") || !SERIALIZE::GVSavedCopies::TakeNotice(notice))
        return;
    const std::string read = FittedLine("READ: ", notice.Read);
    const std::string other = FittedLine("", notice.Other);
    // Its OK only closes it: the notice can come over a game, whose menu
    // stays as the player left it.
    // Both changed since a save beside the other, or no record says which
    // was saved last.
    Dialog_Information_Show(notice.BothChanged ? "TWO COPIES CHANGED" : "TWO COPIES FOUND", read.c_str(),
                            "THE OTHER COPY IS IN", other.c_str(), OnCopiesChangedOk);
}

int KVRGameWorld::Profiles_SaveForPlayer()
{
    const int32_t failing = profilesSaveFailing;
    const int saved = Profiles_Save("profiles.dat");
    if (!saved && !failing)
        Dialog_ProfilesNotSaved_Show();
    return saved;
}

int OnProfileOk(GVGUIWindow*, int, int)
{
    if (const KVRListBox* list = PlayersList())
    {
        const int row = list->GetSelected();
        if (row >= 0 && row < static_cast<int>(g_World->profiles.size()))
            g_World->currentProfile = row;
    }
    g_World->Dialog_Profile_Close();
    SaveForThePlayer();
    return 1;
}

int OnProfileCancel(GVGUIWindow*, int, int)
{
    g_World->Dialog_Profile_Close();
    return 1;
}

int OnProfileNew(GVGUIWindow*, int, int)
{
    g_World->Dialog_ProfileNew_Show();
    return 1;
}

int OnProfileDelete(GVGUIWindow*, int, int)
{
    g_World->Dialog_ProfileDelete_Show();
    return 1;
}

int OnProfileNewOk(GVGUIWindow*, int, int)
{
    KVREditProfileName* field = KVRWindowById<KVREditProfileName>("DLG_PROFILE_NEW_EDIT");
    if (!field)
        return 1;
    const GVString name = field->GetCaption();
    g_World->Profile_Add(name);
    if (!g_World->profilesMissing)
    {
        // From the chooser: the new row is chosen there, and becomes current
        // only with the chooser's ACCEPT.
        if (KVRListBox* list = PlayersList())
        {
            list->AddItem(name);
            list->SetSelected(list->GetItemCount() - 1);
            OfferDelete(*list);
        }
    }
    else if (!g_World->profiles.empty())
    {
        g_World->currentProfile = 0;
    }
    // Closed first: on a first start the close builds the main menu, which
    // would cover a notice made before it.
    g_World->Dialog_ProfileNew_Close();
    SaveForThePlayer();
    return 1;
}

int OnProfileNewCancel(GVGUIWindow*, int, int)
{
    g_World->Dialog_ProfileNew_Close();
    return 1;
}

int OnProfileDeleteYes(GVGUIWindow*, int, int)
{
    KVRListBox* list = PlayersList();
    if (list)
    {
        const int row = list->GetSelected();
        const int rows = list->GetItemCount();
        // The row above takes the choice when the last row goes.
        if (row == rows - 1)
            list->SetSelected(rows - 2);
        if (g_World->Profile_Delete(row))
        {
            list->RemoveItem(row);
            // The current index follows its player; when that player went,
            // the row now chosen is current, so the index always names a
            // profile, whatever the chooser's CANCEL or ACCEPT does next.
            int32_t& current = g_World->currentProfile;
            if (row < current)
                --current;
            else if (row == current)
                current = list->GetSelected();
        }
    }
    g_World->Dialog_ProfileDelete_Close();
    if (list && list->GetItemCount() == 1)
        Enable("DLG_PROFILE_BTN_DELETE", 0);
    SaveForThePlayer();
    return 1;
}

int OnProfileDeleteNo(GVGUIWindow*, int, int)
{
    g_World->Dialog_ProfileDelete_Close();
    return 1;
}
