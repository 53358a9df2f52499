#pragma once

#include "engine/core/GVAppHooks.h"
#include "engine/core/GVString.h"
#include "engine/core/GVTimer.h"
#include "game/app/KVRFlyingSprite.h"
#include "game/app/KVRGameConstants.h"
#include "game/app/KVRNotice.h"
#include "game/app/KVRPenguin.h"
#include "game/app/KVRProfile.h"
#include "game/app/KVRScoreTable.h"
#include "game/app/KVRTickerLine.h"
#include "game/controls/KVRSize.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class GVGUIStatic;
class GVGUIWindow;
class GVImage;
class GVIRenderSystem;
class GVIRenderTexture;
class GVParticleSystem;
class KVRButtonArrow;
class KVRButtonBig;
class KVRButtonBonus;
class KVRButtonBonus2;
class KVRButtonGameLogicMenu;
class KVRButtonGameMenuHint;
class KVRButtonGameType;
class KVRButtonLogicSmall;
class KVRButtonMap;
class KVRButtonSmall;
class KVRCheckBox;
class KVRDlgDummy;
class KVRDotsIndicator;
class KVREditProfileName;
class KVRField;
class KVRFieldView;
class KVRListBox;
class KVRNoticeHeading;
class KVRStaticNumber;
class KVRTrackBar;
struct GVInputEvent;
struct GVTextureParams;

// A stored screen change, run by the fade once the screen is black.
using KVRFadeCallback = int (*)();

// The game application's one object: every piece of game state that outlives a dialog or a frame (screen, board,
// profiles, options, scores, level lists, texture caches, frame timer, fade, backgrounds, trophy pop-up, Quest
// decorations, interface scale). Reached through g_World; the configure hook makes it and the shutdown hook deletes
// it. A plain class without virtual operations. The fields are public: the board, the controls and the screens read
// and write them by name. Each field starts at the value given here.
class KVRGameWorld
{
public:
    // Makes the board (the only engine-side thing the constructor touches).
    KVRGameWorld();
    // Releases (Release may already have run) and destroys the members.
    ~KVRGameWorld();
    KVRGameWorld(const KVRGameWorld&) = delete;
    KVRGameWorld& operator=(const KVRGameWorld&) = delete;

    // Frame dispatch on screenState: fade, background, then the screen's update.
    void Update();
    void Render();
    // From the window procedure; activation resets frameTimer (time away never reaches a frame).
    void App_Deactivate();
    void App_Activate();
    // Frees board, both caches, menu and background textures, GUI windows, the two base fonts; safe to repeat.
    void Release();
    void Background_Free();
    // The init hook's start-up in game mode: interface scale, loading screen set-up, sound, frame timer, cursor.
    void Startup();
    void Background_Update();
    // To the next background picture; one that cannot be made starts none, the index kept.
    void Background_Change();
    // The background over the window (the first made at the first draw), the incoming one over it in a transition.
    void Background_Render();
    // The main menu's drifting clouds and backdrop, and the game title over them.
    void Menu_RenderBack();
    void Menu_RenderTitle();

    // Screens by screenState: KVR_SCREEN_LOADING (logo), _MAIN_MENU, _ACHIEVEMENTS (the room), _GAME.
    // Data folder, logo, first font, GUI font; screen state KVR_SCREEN_LOADING.
    void Loading_Init();
    void Update_Loading();
    void Loading_Render();
    void Update_MainMenu();
    void MainMenu_Render();
    void Achievements_Update();
    void Render_Achievements();
    void Update_Game();
    void Render_Game();
    // Loads the game's textures, fonts, sounds and lists behind the loading screen.
    void Resources_Load();
    // Registers fileBase + ".ogg", ".wav" or ".mp3", the first the sound manager takes, as name; else none.
    void Sample_Load(std::string fileBase, std::string name);
    // The file's non-empty lines (CR, LF or both end one; nothing trimmed); unchanged when it does not open.
    void LevelList_Load(std::vector<std::string>* list, const char* fileName);
    // Every picture file the loading screen reads, in the order it reads them.
    static std::vector<std::string> Loading_PictureFiles();
    // Makes the load's textures and menu pictures while the logo shows; one whose making logged is left to the load.
    void Loading_MakeAhead();
    // The texture made ahead under the key or menu picture file, now the caller's; null for none.
    GVIRenderTexture* Loading_TakeAhead(const std::string& name);
    // Deletes the textures made ahead that no load took.
    void Loading_FreeAhead();
    // The high scores from "Data\Scores.dat", on disk only and read as every saved file is (GVSavedCopies), sorted;
    // defaults are written only for a missing file. A short file's missing records are empty, and it is kept aside
    // before it is written over; one that will not read is logged, the defaults shown, and no write goes over it.
    void Scores_Load();
    // Ascending by score; equal scores keep their order.
    void Scores_Sort();
    // Enters the score under the current profile's name (19 characters at most) when it beats the lowest: 1, with
    // lastPlace its row from the top, even when the file could not be written (logged, the old file whole, and
    // scoresSaveFailing set); else 0 and lastPlace -1.
    int Scores_Add(int score);
    // Writes the table again while scoresSaveFailing is set, logging a failure; 1 when its file holds the table.
    int Scores_SaveAgain();
    // Modal "DLG_SCORES", the row at lastPlace in yellow; nothing when open. The close clears lastPlace.
    void Dialog_Scores_Show();
    void Dialog_Scores_Close();
    // The notice that a high score was not written ("DLG_INFORMATION").
    void Dialog_ScoreNotSaved_Show();
    void Dialog_ProfileNew_Show();
    void Dialog_MainMenu_Show();

    // The window size from the engine settings, or the design size (1024 x 768); needs no world.
    static int ScreenWidth();
    static int ScreenHeight();
    // Design space (1024 x 768) to screen pixels by the window size; needs no world.
    static int ScreenScaleX(int v);
    static int ScreenScaleY(int v);
    // Design size to pixels by the interface factors.
    int ScaleX(int v);
    int ScaleY(int v);

    // Texture caches; kept nonzero chooses texturesKept, 0 texturesDialog. A key already present is left alone (the
    // first load wins); a picture that does not load or a texture the render system refuses stores nothing.
    std::map<std::string, GVIRenderTexture*>& Cache(int kept);
    // The picture from the image-codec manager, or null; the caller owns it. One that does not load is logged once
    // while the world lives, however often asked for.
    static GVImage* Picture_Load(const std::string& fileName);
    // A new texture the caller owns from the picture, with the alpha of the mask picture when maskName is not empty
    // (both through Picture_Load); null when a picture does not load, the mask is refused or no texture is made.
    static GVIRenderTexture* Texture_Create(const std::string& fileName, const std::string& maskName,
                                            const GVTextureParams& params);
    void Texture_Load(int kept, std::string fileName, std::string key, GVTextureParams params);
    // The skin pair base + ".jpg" with the alpha of base + "_alpha.png"; a missing or refused mask stores nothing.
    void Texture_LoadAlpha(int kept, std::string baseName, std::string key, GVTextureParams params);
    // Releases, deletes and erases the key's texture; an absent key is ignored.
    void Texture_Release(int kept, std::string key);
    // Releases and deletes a texture the caller owns and nulls the pointer; null is ignored.
    static void Texture_Delete(GVIRenderTexture*& texture);

    // A fade running the callback at full black: 1 when started, 0 while one runs (its change stays, this one goes).
    int Fade_Start(KVRFadeCallback callback);
    // First in each update: darkens or clears the cover by the frame delta; at full black runs the change and
    // ticks the frame timer again.
    void Fade_Update();
    // The cover over the whole window while a fade runs; last in the screens' drawing.
    void Fade_Render();

    // Trophies: the award, the pop-up over the game and the achievements room.
    // Nonzero while a trophy pop-up is on show (its timer reached 0).
    int Trophy_IsShown();
    // Starts the pop-up of trophy 0..15 under the award rules (not while a pop-up is pending, not twice, in Quest and
    // Relax one a level and, but for 4, 6, 7 and 8, not in a level's first 5 seconds; never in an editor run); a
    // refused try changes nothing. The room records the trophy.
    void Trophy_GetStart(int index);
    // One frame of a pending pop-up (while trophyShowing): its sound as it appears, then its effect.
    void Trophy_Update();
    // Nonzero while a pending pop-up waits under a dialog of the game (in-game menu, options, restart or game-saved
    // notice, help): its clock stands, it is neither drawn nor clicked, and it is presented once the dialog has closed.
    int Trophy_IsHeld();
    // The pop-up: darkened screen, turning backdrop, breathing trophy, "CONGRATULATIONS !", "CLICK TO CONTINUE".
    void TrophyPopup_Render();
    // Ends a presentation still pending as its game is left: the trophy recorded with the time now; the pop-up's
    // effect, textures and backdrop go. Nothing when none is pending.
    void Trophy_EndPresentation();
    // Records trophyIndex in the current profile with the local time now, unless recorded already.
    void Trophy_Record();
    // The skin pair of trophy n: "gui\trophy\trophy_00" .. "gui\trophy\trophy_15".
    static std::string Trophy_Picture(int index);
    // Deletes the pop-up's and the room's effects (the world's release).
    void Trophy_ReleaseEffects();
    // Fade callbacks into and out of the room (KVR_SCREEN_ACHIEVEMENTS): from the main menu only to look, from a
    // game (gameRunning) with the new trophy flying in.
    static int Dialog_Achievements_Show();
    static int Dialog_Achievements_Close();
    // One earned trophy's place (design units), grown with its date and text under the pointer.
    void Trophy_Draw(std::string key, int x, int y, int width, int height, int trophy);

    // Help pages: the full-screen "DLG_HELP" of a mode; nothing while one is open. Opened from the main menu
    // (KVR_SCREEN_MAIN_MENU) they get NEXT and PREV.
    void Dialog_HelpLogic_Show();
    void Dialog_HelpQuest_Show();
    void Dialog_HelpRelax_Show();
    // Nothing when no page is open.
    void Dialog_Help_Close();

    // Penguins (the Quest lives) and the frozen creature beside the board.
    // Up to three penguins at their places, replacing the standing and the flying ones; none for 0 or less.
    void Penguin_Create(int count);
    // Idle, blink, fidget and dance frames by the frame time; flying penguins fall and go below the screen.
    void Penguins_Update();
    void Penguins_Render();
    // Quest only: the location's creature, the stage's cube over it and the break effect, at the banner's place.
    void Personages_Render();
    // Every penguin dances, each starting within two seconds.
    void Penguins_PlayLevelComplete();
    // Quest lives: 0, changing nothing, when the last penguin is left; else one flies away and the result is 1.
    int Penguin_FlyAway();

    // Side panels of the game screen, laid out by the window's size. The frame attached as a top-level window at a
    // pixel place and size; null, with nothing left behind, when the id is in use.
    GVGUIWindow* Panel_Attach(std::unique_ptr<GVGUIWindow> frame, GVString id, GVString caption, int x, int y,
                              int width, int height);
    // Quest and Relax: "DLG_GAMEMENU" (score, HINT, MENU, the five bonuses) and below it the countdown
    // "DLG_GAMEMENU_TIMER" (Quest) or the rating "DLG_GAMEMENU_RELAXRATING" (Relax); nothing while it is open.
    void Dialog_GameMenu_Show();
    // Closes the panel, the world map and the window below it; nothing while the panel is absent.
    void Dialog_GameMenu_Close();
    // The rating's coins, counters and clocks from the current profile.
    void RelaxRating_Update();
    // Seconds a Quest level has: 3.3 more for each level index 1..100, 270 outside; the countdown follows the board.
    static float QuestTimeLimit(int levelIndex);

    // Quest world map "DLG_GAMEMAP" with the buttons of the locations reached (newest red, blinking); none if open.
    void Dialog_GameMap_Show();
    void Dialog_GameMap_Close();
    // Quest only: the stage 1..5 and location 1..10 the banner shows.
    void QuestBanner_Set(int stage, int location);
    // Quest only: the banner starts sliding out.
    void QuestBanner_Hide();
    // Quest only, once a frame: the break effect, the banner's slides and the countdown's limit for the level.
    void QuestBanner_Update();
    // Quest only (else 0): the cube breaks a stage further with effect and sound; nonzero while the stage is below 6.
    int IceCube_Break();

    // Logic panel "DLG_GAMEMENULOGIC" (target picture, the page's five puzzles, page selector, MENU); none if open.
    void Dialog_GameMenuLogic_Show();
    // Logic only: keeps the page and the puzzle in the profile, closes the solved dialog and the panel.
    void Dialog_GameMenuLogic_Close();
    // Pages unlocked: one, and one more per leading page with three puzzles solved; one new after a win is flagged.
    void LogicMenu_UpdatePages();
    // The selector's page's five buttons from their level files; a file missing or not a whole Logic level stops there.
    void LogicMenu_LoadPage();
    // "DLG_GAMEMENULOGIC_SOLVED", AGAIN and NEXT (disabled with all solved); offers the Logic trophies; none if open.
    void Dialog_LogicSolved_Show();
    void Dialog_LogicSolved_Close();
    // A Logic game's first puzzle: the profile's last one, or, when the list lacks it, the first of the panel's page.
    int LogicMenu_StartPuzzle();
    // The page selector's callback after a turn (the new page is current).
    static int OnLogicPageChanged(GVGUIWindow* window, int a, int b);

    // Dialog building kit. Each factory makes one control, scales its design position (x, y: bottom-left corner
    // relative to the parent, y up) and, for most, its default size and caption height, attaches it to the GUI manager
    // under the id as a child of the parent (null: top level) and stores its callback. The result is borrowed: the GUI
    // manager owns the control. Null when the GUI manager refuses the id (the control is then deleted). "UI" scaling is
    // ScaleX/ScaleY, "screen" scaling ScreenScaleX/ScreenScaleY; a caption "by the UI factor" is scaled by uiScaleFont,
    // one "by the screen width" by ScreenScaleX.
    using ControlCallback = int (*)(GVGUIWindow* window, int a, int b);
    // Caption by the UI factor; UI scaling, the stretched one screen scaling.
    KVRButtonSmall* Control_CreateButtonSmall(GVGUIWindow* parent, GVString id, GVString caption, int x, int y,
                                              ControlCallback callback);
    KVRButtonSmall* Control_CreateButtonSmallStretched(GVGUIWindow* parent, GVString id, GVString caption, int x,
                                                       int y, ControlCallback callback);
    // UI scaling, caption by the UI factor; the stretched one screen scaling, caption by the screen width.
    KVRButtonBig* Control_CreateButtonBig(GVGUIWindow* parent, GVString id, GVString caption, int x, int y,
                                          ControlCallback callback);
    KVRButtonBig* Control_CreateButtonBigStretched(GVGUIWindow* parent, GVString id, GVString caption, int x, int y,
                                                   ControlCallback callback);
    // UI scaling, caption by the UI factor; style is the direction 0..3.
    KVRButtonArrow* Control_CreateButtonArrow(GVGUIWindow* parent, GVString id, GVString caption, int x, int y,
                                              ControlCallback callback, int style);
    // Screen scaling, caption unchanged; x and y one pixel more in a window exactly 640 or 800 wide (not the size).
    KVRButtonLogicSmall* Control_CreateButtonLogicSmall(GVGUIWindow* parent, GVString id, GVString caption, int x,
                                                        int y, ControlCallback callback);
    // Screen scaling, caption by the UI factor.
    KVRButtonGameLogicMenu* Control_CreateButtonGameLogicMenu(GVGUIWindow* parent, GVString id, GVString caption,
                                                              int x, int y, ControlCallback callback);
    // Screen scaling, caption by the UI factor; style 0 HINT, 1 MENU.
    KVRButtonGameMenuHint* Control_CreateButtonGameMenuHint(GVGUIWindow* parent, GVString id, GVString caption,
                                                            int x, int y, ControlCallback callback, int style);
    // Screen scaling, caption by the screen width; bonus 0..4.
    KVRButtonBonus* Control_CreateButtonBonus(GVGUIWindow* parent, GVString id, GVString caption, int x, int y,
                                              ControlCallback callback, int bonus);
    KVRButtonBonus2* Control_CreateButtonBonus2(GVGUIWindow* parent, GVString id, GVString caption, int x, int y,
                                                ControlCallback callback, int bonus);
    // Screen scaling, caption by the screen width; style 0 yellow, 1 red.
    KVRButtonMap* Control_CreateButtonMap(GVGUIWindow* parent, GVString id, GVString caption, int x, int y,
                                          ControlCallback callback, int style);
    // Screen scaling, caption by the UI factor; mode KVR_MODE_LOGIC, _QUEST or _RELAX.
    KVRButtonGameType* Control_CreateButtonGameType(GVGUIWindow* parent, GVString id, GVString caption, int x,
                                                    int y, ControlCallback callback, int mode);
    // UI scaling, caption by the UI factor; the checked state (0 or 1), set after the callback, does not call it.
    KVRCheckBox* Control_CreateCheckBox(GVGUIWindow* parent, GVString id, GVString caption, int x, int y,
                                        ControlCallback callback, int checked);
    // UI scaling, caption by the UI factor and the first text; no callback: the dialog reads the caption.
    KVREditProfileName* Control_CreateEditProfileName(GVGUIWindow* parent, GVString id, GVString caption, int x,
                                                      int y);
    // UI scaling, row height by the UI factor; no callback.
    KVRListBox* Control_CreateListBox(GVGUIWindow* parent, GVString id, GVString caption, int x, int y);
    // UI scaling; range 0.0 .. 100.0, set before the callback.
    KVRTrackBar* Control_CreateTrackBar(GVGUIWindow* parent, GVString id, GVString caption, int x, int y,
                                        ControlCallback callback);
    // The blocker under a modal dialog: a top-level window over the whole live window (not scaled) that draws
    // nothing and takes the mouse from what lies beneath.
    KVRDlgDummy* Control_CreateDummy(GVString id, GVString caption);
    // Screen-scaled position, 10 x 10 pixels, text height by the screen width.
    KVRDotsIndicator* Control_CreateDotsIndicator(GVGUIWindow* parent, GVString id, int x, int y);
    // Screen-scaled position, 10 x 10 pixels; the help page lays its grid out.
    KVRFieldView* Control_CreateFieldView(GVGUIWindow* parent, GVString id, int x, int y);
    // An outlined number in "FONT_BASE_1" at its own size (screen-scaled position, height by the screen width), bound
    // to *value (alive while the label lives) or showing its empty caption for null.
    KVRStaticNumber* Control_CreateStaticNumber(GVGUIWindow* parent, GVString id, int* value, int x, int y,
                                                int height);
    // An engine text label in "FONT_BASE_1" made by the GUI manager, at its own size: UI scaling and a height by the UI
    // factor; the stretched one screen scaling and a height by the screen width. Null for an id in use.
    GVGUIStatic* Control_CreateText(GVGUIWindow* parent, GVString id, GVString caption, int x, int y, int height);
    GVGUIStatic* Control_CreateTextStretched(GVGUIWindow* parent, GVString id, GVString caption, int x, int y,
                                             int height);
    // The heading of a notice in the information frame, over its title strip: its place and size in the frame, UI
    // scaling, the caption's height by the UI factor. Null for an id in use.
    KVRNoticeHeading* Control_CreateNoticeHeading(GVGUIWindow* parent, GVString id, GVString caption);
    // Centres a top-level window on the screen; nothing for null.
    void Dialog_Center(GVGUIWindow* window);
    // Whether a window with the id exists: the one test of an open dialog.
    static bool Dialog_IsOpen(const GVString& id);
    // The first steps of every dialog's show operation: null while the dialog (id "DLG_" + name) is open; else, for a
    // modal dialog, its blocker (id + "_DUMMY", caption name + "_DUMMY"), then a new Frame attached as a top-level
    // window under the id and caption, sized by UI scaling from its default size. The builder then adds the controls,
    // sets their first states and calls Dialog_Center.
    template <typename Frame>
    Frame* Dialog_Open(GVString id, GVString caption, int modal)
    {
        if (Dialog_IsOpen(id))
            return nullptr;
        auto frame = std::make_unique<Frame>();
        Frame* shown = frame.get();
        const KVRSize size = Frame::GetDefaultSize();
        return Dialog_AttachFrame(std::move(frame), size, std::move(id), std::move(caption), modal) ? shown
                                                                                                  : nullptr;
    }
    // Every dialog's close: nothing when it is not open; else releases the frame's skin (the frame class's
    // ReleaseSkin), then destroys the dialog with its controls, then its blocker.
    void Dialog_Close(const GVString& id, void (*releaseSkin)());

    // Level editor (runs with the word "editor"). Builds "EDITOR_MAINWND" at the right of the screen, in pixels that do
    // not follow the window size, with the tools of gameMode; nothing when it is open already.
    void Dialog_Editor_Show();
    // The first checked tool box's cell tool at the GUI cursor, for a left or right release, called for each event
    // before the board; other events, no editor window or a dialog keeping presses off the board change nothing.
    void Editor_ApplyTool(const GVInputEvent& event);
    // Destroys "EDITOR_MAINWND" with its controls when it exists.
    void Dialog_Editor_Close();
    // Editor runs: the editing window in front of the game's windows, unless a dialog that keeps presses off the
    // board lies over them.
    void Dialog_Editor_Raise();
    // Editor runs: the current profile as it stands before a game's reset or beginning is kept (once a game), and put
    // back when the game ends, so editing never changes the player's saved games, statistics or trophies.
    void Editor_KeepProfile();
    void Editor_RestoreProfile();

    // Game type: the game-type choice, the continue question, the new game's reset and the saved game kept aside.
    // Full-window container "DLG_GAMETYPE" over the hidden main menu; nothing when it is open.
    void Dialog_GameType_Show();
    void Dialog_GameType_Close();
    // The modal question "DLG_CONTINUE" over the game-type choice; opening it clears newGameChosen.
    void Dialog_Continue_Show();
    // Nonzero also closes the game-type choice; 0 gives its buttons back.
    void Dialog_Continue_Close(int closeGameType);
    // Prepares the current profile for a new game of gameMode: no bonuses, and in Quest or Relax an empty slot with the
    // mode's score (and the Relax statistics) cleared, three penguins in Quest; the other mode, the unlocked locations
    // and the slot's level, hint flag and cells stay.
    void Game_ResetForNewGame();
    // The new game standing in for a saved one whose level does not load: the profile's saved game of gameMode
    // (slot, score, bonuses, penguins, Relax statistics) goes aside, then the profile is reset as for any new game.
    void Game_KeepSaveAside();
    // Gives the saved game put aside back to its profile, byte for byte, over what the stand-in game left; nothing when
    // none is kept. Called by the return to the menu and at shutdown; saving the stand-in drops it instead.
    void Game_PutBackKeptSave();

    // Game begin. Fade callback: builds the game screen of gameMode, new or from the mode's slot (continue dialog
    // open and newGameChosen 0; a slot whose level does not load starts a new game, Game_KeepSaveAside).
    static int Game_Begin();

    // In-game menu, the saved game and the way back to the main menu.
    // Modal "DLG_INGAMEMENU" (BACK TO GAME, OPTIONS, MAIN MENU, HELP).
    void Dialog_InGameMenu_Show();
    void Dialog_InGameMenu_Close();
    // Saves the game into the slot, writes the profiles file and keeps the Quest score out of the table; the modal
    // notice "DLG_GAMESAVED" says so only when the file is in place. When it is not, the notice "DLG_INFORMATION" says
    // that the game could not be saved (the slot keeps it for this run, and every later save tries again); its OK leads
    // to the main menu as the saved notice's does. Nothing (no second save) while either notice is open.
    void Dialog_GameSaved_Show();
    void Dialog_GameSaved_Close();
    // Stores the running Quest or Relax game in the current profile's slot of gameMode; nothing in Logic or
    // without a profile.
    void Game_SaveToProfile();
    // Fade callback: leaves the game screen for the main menu; records a Quest game that ended unsaved in the
    // high scores and writes the profiles file.
    static int Game_ReturnToMenu();

    // The options record from the text file "options.ini" (the name is the caller's): 0 when the file does not open
    // (record unchanged), otherwise 1, however much of it matched; reading stops at the first line that does not.
    int Options_Load(std::string fileName);
    // Writes the seven option lines; 0 when the file cannot be written.
    int Options_Save(std::string fileName);

    // Profiles (the file is "profiles.dat" in every call). Neither Profile_Add nor Profile_Delete moves currentProfile.
    int Profile_Add(std::string name);
    // 0, changing nothing, for the only profile or an index outside the list.
    int Profile_Delete(int index);
    // 1 only when the new file is in place; otherwise 0, a log line and the previous file whole.
    int Profiles_Save(std::string fileName);
    // Appends the file's profiles and sets currentProfile to one of them. 0 when the file does not open (nothing
    // changes) or yields no profile (currentProfile -1).
    int Profiles_Load(std::string fileName);

    // Profile dialogs: the chooser "DLG_PROFILE" over the main menu, the new-profile dialog "DLG_PROFILE_NEW" and the
    // delete question "DLG_PROFILE_DELETE", each modal; a show does nothing while its dialog is open, a close nothing
    // while it is not. Row i of the chooser's list is profile i.
    void Dialog_Profile_Show();
    void Dialog_Profile_Close();
    // While profilesMissing is set it cannot be cancelled; its close builds the main menu and clears the flag.
    void Dialog_ProfileNew_Close();
    void Dialog_ProfileDelete_Show();
    void Dialog_ProfileDelete_Close();
    // The notices ("DLG_INFORMATION") that the profiles file was not written, and that the load found one it could
    // not read (which no save writes over).
    void Dialog_ProfilesNotSaved_Show();
    void Dialog_ProfilesNotRead_Show();
    // The notice that two whole copies of a saved file stood that no record ordered (TWO COPIES FOUND, or CHANGED
    // where both changed since one): the next the files manager queued, once no notice is open.
    void Dialog_CopiesChanged_Show();
    // Writes the profiles file after a change the player made; when the save fails and the one before it landed, the
    // player is told (later failures are not told again until a save lands). 1 when the file is in place. The
    // notice goes over whatever is on screen, so a caller closing a dialog closes it first.
    int Profiles_SaveForPlayer();

    // Main menu (KVR_SCREEN_MAIN_MENU) and the quit question. The panel is built once, then only hidden and shown.
    void Dialog_Quit_Show();
    void Dialog_Quit_Close();

    // The options dialog "DLG_OPTIONS" and the notice "DLG_INFORMATION" that a change takes effect at the next start.
    // The volumes act while the bars move; everything is stored and written only by APPLY.
    void Dialog_Options_Show();
    void Dialog_Options_Close();
    void Dialog_Information_Show();
    // The same notice telling what happened (a save that failed): a heading in the frame's title strip
    // ("DLG_INFORMATION_TITLE", drawn as the other dialogs' titles), three lines of its own, each centred, and the
    // callback of its OK. Asked for over an open notice, it waits (each heading once) until the frame after that
    // one closes (Dialog_Information_ShowWaiting): a notice never hides another.
    void Dialog_Information_Show(const char* heading, const char* line1, const char* line2, const char* line3,
                                 ControlCallback onOk);
    void Dialog_Information_ShowWaiting();
    // In the game screen the in-game menu comes back.
    void Dialog_Information_Close();

    // 1 when the profiles file could not be read at loading.
    int32_t profilesMissing = 0;
    // KVR_SCREEN_LOADING (logo and loading), _MAIN_MENU, _ACHIEVEMENTS (the room) or _GAME.
    int32_t screenState = KVR_SCREEN_LOADING;
    // Texture caches by upper-case key; each entry owns its texture.
    std::map<std::string, GVIRenderTexture*> texturesKept;
    std::map<std::string, GVIRenderTexture*> texturesDialog;
    // Picture files that did not load at their last request (missing or damaged). The controls and the board ask for
    // their textures at every draw, so without this a missing picture would be named in the log every frame.
    std::set<std::string> picturesMissing;
    GVTimer frameTimer; // ticked once a frame by each screen; GetDelta is every animation's frame time
    float questPlayTime = 0.0f; // seconds of the running Quest level, counted against the time limit
    KVRScoreTable scores;
    int32_t scoresSaveFailing = 0; // 1 while the table holds a player's score that its file lacks
    int32_t gameMode = KVR_MODE_QUEST; // KVR_MODE_LOGIC, KVR_MODE_QUEST or KVR_MODE_RELAX
    KVRField* field = nullptr; // the board, owned by the world
    std::vector<KVRPenguin> penguins;
    std::vector<KVRFlyingSprite> flyingSprites;
    // 1 while the Logic pages are recounted after a solved puzzle.
    int32_t logicSolveRecount = 0;
    int32_t newGameChosen = 0; // the continue dialog's choice: 1 new game, 0 continue the saved one
    // The saved game put aside by Game_KeepSaveAside: its mode (KVR_MODE_QUEST or KVR_MODE_RELAX, -1 for none), the
    // index of its profile and the profile as it was.
    int32_t keptSaveMode = -1;
    int32_t keptSaveProfile = -1;
    KVRProfileBody keptSave;
    std::vector<KVRProfile> profiles;
    // The copy of the profiles file that the load found there but could not read (its name, for the player's
    // notice); empty when there is none. The first save keeps it aside.
    std::string profilesUnreadable;
    // 1 from a failed save of the profiles file to the next good one, so that the player is told once.
    int32_t profilesSaveFailing = 0;
    std::vector<KVRNotice> noticesWaiting; // asked for over an open notice, oldest first
    // Index into profiles, -1 for none; always valid while a game runs.
    int32_t currentProfile = -1;
    // 1 while a bonus follows the cursor; armedBonus says which (0..4).
    int32_t bonusArmed = 0;
    int32_t armedBonus = 0;
    // The options record.
    int32_t musicVolume = 80;
    int32_t soundVolume = 100;
    int32_t screenWidth = 1024;
    int32_t screenHeight = 768;
    int32_t bitsPerPixel = 32;
    int32_t fullScreen = 0;
    int32_t renderClassId = 6;
    // Level names by game mode (KVR_MODE_LOGIC, _QUEST, _RELAX); the fourth stays empty.
    std::array<std::vector<std::string>, 4> levelLists;
    int32_t inactive = 0; // 1 while the application is deactivated
    int32_t gameRunning = 0;
    int32_t skipScore = 0;
    int32_t trophyShowing = 0;
    float trophyTimer = 0.0f; // the trophy pop-up's age in seconds (from -0.5)
    int32_t trophyIndex = 0; // the trophy on show, a KVR_TROPHY_* index
    GVParticleSystem* trophyEffect = nullptr;
    // Quest stage 1..5 (6 once the fifth stage of a location is won), location 1..10.
    int32_t questStage = 1;
    int32_t questLocation = 1;
    int32_t bannerX = 1024;
    int32_t bannerY = 60;
    float bannerSlide = 0.0f;
    int32_t bannerState = 0;
    int32_t bannerHiding = 0;
    // The level index the Quest countdown's limit was last set for.
    int32_t questTimerLevel = -1;
    GVParticleSystem* iceCubeEffect = nullptr;
    int32_t fadeActive = 0;
    KVRFadeCallback fadeCallback = nullptr;
    float fadeAlpha = 0.0f; // the black cover's opacity, 0..255
    int32_t fadeDirection = 0; // 1 darkening, 0 clearing
    GVParticleSystem* roomEffect = nullptr;
    GVParticleSystem* roomEffect2 = nullptr;
    float roomTimer = 0.0f;
    // 1 while the room has closed the Quest world map, which leaving reopens.
    int32_t roomMapClosed = 0;
    // 1 once the trophy of a visit from a game has landed in its place.
    int32_t roomTrophyLanded = 0;
    // Horizontal scroll of the menu clouds, in texture widths.
    float menuCloudsOffset = 0.0f;
    GVIRenderTexture* menuBackTexture = nullptr;
    GVIRenderTexture* menuCloudsTexture = nullptr;
    GVIRenderTexture* menuTitleTexture = nullptr;
    std::vector<KVRTickerLine> tickerLines;
    float tickerTimer = 0.0f;
    int32_t tickerIndex = 0;
    // Bits of the main menu's fonts found missing and logged (1 the first, 2 the second), so each is logged once.
    int32_t menuFontsWarned = 0;
    float logoTime = 0.0f;
    // 1 once the loading screen's pictures are being read ahead, 2 once their textures are made.
    int32_t picturesReadAhead = 0;
    // The textures made ahead of the load, by table key or menu picture file.
    std::map<std::string, GVIRenderTexture*> texturesAhead;
    GVIRenderTexture* logoTexture = nullptr;
    int32_t loadRequested = 0;
    int32_t loaded = 0;
    int32_t backgroundChanging = 0;
    int32_t transitionType = 0; // 0 dissolve, 1 and 2 the two other transitions
    float transitionTime = 0.0f;
    std::vector<std::string> backgroundNames;
    int32_t backgroundIndex = 0;
    GVIRenderTexture* backgroundTexture = nullptr;
    GVIRenderTexture* nextBackgroundTexture = nullptr;
    // 1 once the first background failed to load, so it is not read again each frame.
    int32_t backgroundUnavailable = 0;
    // Interface factors: width / 1024, height / 768 and the font factor while the window is narrower than 1024
    // pixels, otherwise 1.0 each.
    float uiScaleX = 1.0f;
    float uiScaleY = 1.0f;
    float uiScaleFont = 1.0f;
    // Seconds since the last Escape the game screen accepted (kept across games); another acts only above 0.25.
    float escapeDebounce = 0.0f;
    // Editor runs: the current profile as it was before the editing game.
    std::unique_ptr<KVRProfile> editorKeptProfile;

private:
    // The start of a screen's frame: the depth cleared, the scene begun in 2D, white, texturing on; null, with
    // nothing begun, without a render system.
    static GVIRenderSystem* Screen_BeginFrame();
    // The fade's cover over the frame, then its end.
    void Screen_EndFrame(GVIRenderSystem& render);
    // Dialog_Open's attach; 0, with nothing left behind, when it is refused.
    int Dialog_AttachFrame(std::unique_ptr<GVGUIWindow> frame, KVRSize size, GVString id, GVString caption,
                           int modal);
};

// The one game world; null before the configure hook and after the shutdown hook.
extern KVRGameWorld* g_World;

// Nonzero when the program was started with the word "editor"; set by the configure hook only.
extern int g_LevelEditorMode;
