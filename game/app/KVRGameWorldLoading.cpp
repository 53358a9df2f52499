// Screen state 0: black, the logo fading in, one long frame that loads every
// start-up resource, then "PRESS ANY KEY TO CONTINUE" with the menu snow.
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVIInput.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVQuietLog.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodecManager.h"
#include "engine/media/GVParticleManager.h"
#include "engine/media/GVSoundManager.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"
#include "engine/render/GVIRenderTexture.h"
#include "engine/render/GVTextureParams.h"
#include "engine/serialize/GVFile.h"
#include "engine/serialize/GVFilesManager.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using ImagePtr = std::unique_ptr<GVImage>;

// The kind decides which loader Resources_Load calls and which file names ColourFile and MaskFile
// build, so a new kind must be handled in all three places.
enum KVRLoadKind
{
    kSkin, // base name + ".jpg" with base name + "_alpha.png"
    kFile, // the whole file name
};

// One row serves three passes: Loading_PictureFiles lists its files, Loading_MakeAhead makes its
// texture early, and Resources_Load puts the result in a cache.
struct KVRLoadEntry
{
    // Key in the cache, and also the name under which texturesAhead holds the texture until the
    // load takes it.
    const char* key;
    // For kSkin a base name without extension, for kFile the complete name.
    const char* source;
    KVRLoadKind kind;
    // Passed to Cache() to choose between the two caches, so the early check, the load and the
    // final check of a row all look in the same one.
    int kept;
    // Dereferenced without a test, so each row must point to a parameter set.
    const GVTextureParams* params;
};

// The files an entry is made from; a whole file has no mask.
std::string ColourFile(const KVRLoadEntry& entry)
{
    // With kSkin, gui\cursor gives gui\cursor.jpg here and gui\cursor_alpha.png from MaskFile.
    return entry.kind == kSkin ? std::string(entry.source) + ".jpg" : std::string(entry.source);
}

std::string MaskFile(const KVRLoadEntry& entry)
{
    return entry.kind == kSkin ? std::string(entry.source) + "_alpha.png" : std::string();
}

const GVTextureParams* const kRepeat = &GV_TEXTURE_PARAMS_REPEAT;
// The plate atlas and the small Logic button's sheet are sampled clamped
// wherever else they are made: the first load wins the cache, and a sheet
// sampled with repeat bleeds its opposite edge into its border cells.
const GVTextureParams* const kClamp = &GV_TEXTURE_PARAMS_CLAMP;

// The textures of both caches, in loading order.
const KVRLoadEntry kTextures[] = {
    {"KVR_ITEM_01", "items\\game_item_01", kSkin, 1, kRepeat},
    {"KVR_ITEM_02", "items\\game_item_02", kSkin, 1, kRepeat},
    {"KVR_ITEM_03", "items\\game_item_03", kSkin, 1, kRepeat},
    {"KVR_ITEM_04", "items\\game_item_04", kSkin, 1, kRepeat},
    {"KVR_ITEM_05", "items\\game_item_05", kSkin, 1, kRepeat},
    {"KVR_ITEM_06", "items\\game_item_06", kSkin, 1, kRepeat},
    {"KVR_ITEM_07", "items\\game_item_07", kSkin, 1, kRepeat},
    {"KVR_ITEM_08", "items\\game_item_08", kSkin, 1, kRepeat},
    {"KVR_ICECUBE1_TEX", "items\\icecube\\icecube_1", kSkin, 0, kRepeat},
    {"KVR_ICECUBE2_TEX", "items\\icecube\\icecube_2", kSkin, 0, kRepeat},
    {"KVR_ICECUBE3_TEX", "items\\icecube\\icecube_3", kSkin, 0, kRepeat},
    {"KVR_ICECUBE4_TEX", "items\\icecube\\icecube_4", kSkin, 0, kRepeat},
    {"KVR_ICECUBE5_TEX", "items\\icecube\\icecube_5", kSkin, 0, kRepeat},
    {"KVR_ICECUBEPERS1_TEX", "items\\Personages\\animal_01", kSkin, 0, kRepeat},
    {"KVR_ICECUBEPERS2_TEX", "items\\Personages\\animal_02", kSkin, 0, kRepeat},
    {"KVR_ICECUBEPERS3_TEX", "items\\Personages\\animal_03", kSkin, 0, kRepeat},
    {"KVR_ICECUBEPERS4_TEX", "items\\Personages\\animal_04", kSkin, 0, kRepeat},
    {"KVR_ICECUBEPERS5_TEX", "items\\Personages\\animal_05", kSkin, 0, kRepeat},
    {"KVR_ICECUBEPERS6_TEX", "items\\Personages\\animal_06", kSkin, 0, kRepeat},
    {"KVR_ICECUBEPERS7_TEX", "items\\Personages\\animal_07", kSkin, 0, kRepeat},
    {"KVR_ICECUBEPERS8_TEX", "items\\Personages\\animal_08", kSkin, 0, kRepeat},
    {"KVR_ICECUBEPERS9_TEX", "items\\Personages\\animal_09", kSkin, 0, kRepeat},
    {"KVR_ICECUBEPERS10_TEX", "items\\Personages\\animal_10", kSkin, 0, kRepeat},
    {"KVR_BONUS_01", "items\\bonuses\\bonus_01", kSkin, 1, kRepeat},
    {"KVR_BONUS_02", "items\\bonuses\\bonus_02", kSkin, 1, kRepeat},
    {"KVR_BONUS_03", "items\\bonuses\\bonus_03", kSkin, 1, kRepeat},
    {"KVR_BONUS_04", "items\\bonuses\\bonus_04", kSkin, 1, kRepeat},
    {"KVR_BONUS_05", "items\\bonuses\\bonus_05", kSkin, 1, kRepeat},
    {"KVR_CURSOR_TEX", "gui\\cursor", kSkin, 1, kRepeat},
    {"KVR_TEX_LEVELCOMPLETE", "level_complete", kSkin, 1, kRepeat},
    {"KVR_TEX_GAMEOVER", "game_over", kSkin, 1, kRepeat},
    {"KVR_TEX_TIMEOUT", "time_out", kSkin, 1, kRepeat},
    {"KVR_TEX_NOMOVES", "no_moves", kSkin, 1, kRepeat},
    {"KVR_PENGUIN1_TEX", "gui\\penguin_01", kSkin, 1, kRepeat},
    {"KVR_PENGUIN2_TEX", "gui\\penguin_02", kSkin, 1, kRepeat},
    {"KVR_PENGUIN3_TEX", "gui\\penguin_03", kSkin, 1, kRepeat},
    {"KVR_HINTARROWHOR_TEX", "gui\\hint_arrow_hor", kSkin, 1, kRepeat},
    {"KVR_HINTARROWVER_TEX", "gui\\hint_arrow_ver", kSkin, 1, kRepeat},
    {"KVR_LOGICITEMSPREVIEW_TEX", "gui\\logic_items", kSkin, 1, kRepeat},
    {"KVR_SCOREUP_TEX", "gui\\scoreup", kSkin, 1, kRepeat},
    {"KVRBTN_LOGICSMALL_TEX", "gui\\btn_logic1", kSkin, 1, kClamp},
    {"KVR_FIELDQUAD_STATES_TEX", "field_quad_states.bmp", kFile, 0, kClamp},
    {"KVR_REDLINEHOR_TEX", "gui\\red_line_hor.tga", kFile, 1, kRepeat},
    {"KVR_REDLINEVER_TEX", "gui\\red_line_ver.tga", kFile, 1, kRepeat},
    {"KVR_LOCK_ANIM_TEX", "items\\lock_animation.tga", kFile, 0, kRepeat},
};

// These names are compared and looked up as well as opened: the logo and first font are struck
// from the prefetch list by name, and the three menu pictures are kept in texturesAhead under
// their colour file's name.
const char* const kLogoFile = "logo_game.jpg";
const char* const kFirstFontFile = "font_base_1.tga";
const char* const kSecondFontFile = "font_base_2.tga";
const char* const kMenuBackFile = "gui\\mainmenu_back.jpg";
const char* const kMenuBackMask = "gui\\mainmenu_back_alpha.png";
const char* const kTitleFile = "gui\\gametitle.jpg";
const char* const kTitleMask = "gui\\gametitle_alpha.png";
const char* const kCloudsFile = "gui\\mainmenu_clouds.jpg";

// The file is a bare name: Resources_Load puts the sound folder before it and Sample_Load tries
// the extensions.
struct KVRSampleEntry
{
    const char* key;
    const char* file;
};

// "SND_BONUS_5" comes before "SND_BONUS_4", from file "6".
const KVRSampleEntry kSamples[] = {
    {"SND_BTNCLICK", "10"},         {"SND_BADMOVE", "17"},        {"SND_POP1", "pop1"},
    {"SND_POP2", "pop2"},           {"SND_POP3", "pop3"},         {"SND_POP4", "pop4"},
    {"SND_POP5", "pop5"},           {"SND_POP6", "pop6"},         {"SND_POP7", "pop7"},
    {"SND_POP8", "pop8"},           {"SND_POP9", "pop9"},         {"SND_POP10", "pop10"},
    {"SND_LEVELCOMPLETE", "12"},    {"SND_GAMEOVER", "15"},       {"SND_ICEBREAK", "14"},
    {"SND_BONUS_1", "3"},           {"SND_BONUS_2", "4"},         {"SND_BONUS_3", "5"},
    {"SND_BONUS_5", "6"},           {"SND_BONUS_4", "7"},         {"SND_KEYPRESS", "13"},
    {"SND_LOCKBIT", "18"},          {"SND_TROPHYGET_GAME", "8"},  {"SND_TROPHYGET_ROOM", "9"},
    {"SND_LOCK_GET", "16"},         {"SND_LOCK_BREAK", "21"},     {"SND_TIMER", "20"},
};

// The caller owns the picture. Without a codec manager the result is null, so callers test it
// before use.
ImagePtr LoadPicture(const char* fileName)
{
    GVImageCodecManager* codecs = GetImageCodecManager();
    return ImagePtr(codecs ? codecs->LoadImage(fileName) : nullptr);
}

// Makes the font from its glyph sheet, selects it and sets its height. A
// sheet that does not load leaves the font absent; every draw skips it.
void LoadFont(const char* fontName, const char* fileName, int height)
{
    GVFontManager* fonts = GetFontManager();
    if (!fonts)
        return;
    ImagePtr sheet = LoadPicture(fileName);
    if (!sheet)
    {
        GetLog()->Error("Can't make font %s: %s did not load.", fontName, fileName);
        return;
    }
    fonts->CreateFont(fontName, sheet.get());
    // The height is set only once the selection succeeds; otherwise it would go to whichever font
    // was current before. The new font stays selected afterwards.
    if (fonts->SelectFont(fontName))
        fonts->GetCurrentFont()->SetHeight(height);
}

// A menu picture made outside the caches; logged when it cannot be made, as
// the menu then draws without it.
GVIRenderTexture* LoadMenuPicture(const char* fileName, const char* maskName)
{
    // The texture enters no cache, so whoever receives the pointer has to keep it and delete it.
    GVIRenderTexture* texture = KVRGameWorld::Texture_Create(fileName, maskName, GV_TEXTURE_PARAMS_REPEAT);
    if (!texture)
        GetLog()->Error("Can't make the menu picture %s.", fileName);
    return texture;
}

// Whether this frame's queue holds a button or key press.
bool PressQueued(GVIInput& input)
{
    GVInputEvent event;
    // Walks the queue by index until GetEvent reports no more and pops nothing itself;
    // Update_Loading empties the queue separately when it leaves the screen.
    for (uint32_t i = 0; input.GetEvent(&event, i); ++i)
        if (event.Type == GV_INPUT_MOUSE_DOWN || event.Type == GV_INPUT_KEY_DOWN)
            return true;
    return false;
}
}

void KVRGameWorld::Loading_Init()
{
    // Must come before the first LoadPicture: pictures and level lists are named relative to this
    // path, while the sounds, music and particle textures spell out Data themselves.
    if (GVFilesManager* files = GetFilesManager())
        files->SetSearchPath("Data", true);
    screenState = KVR_SCREEN_LOADING;
    // This clock drives the whole screen: presses count from 0.5 s, the logo fades in from 2 to 4
    // s, and past 4 s the load is requested.
    logoTime = 0.0f;
    // The pictures are read ahead behind the logo's first frame.
    picturesReadAhead = 0;

    if (ImagePtr logo = LoadPicture(kLogoFile))
    {
        GVIRenderSystem* render = GetRenderSystem();
        // One limit under 1024 is enough to shrink the picture. The layout does not change,
        // because Loading_Render stretches the texture over the whole screen.
        if (render && (render->GetCapValue(GV_CAP_MAX_TEXTURE_WIDTH) < 1024 ||
                       render->GetCapValue(GV_CAP_MAX_TEXTURE_HEIGHT) < 1024))
            logo->Resize(512, 512);
        if (render)
            logoTexture = render->CreateTexture(logo.get(), &GV_TEXTURE_PARAMS_REPEAT);
    }
    // Covers a picture that did not load, an absent render system and a failed texture alike. The
    // screen still runs, as Loading_Render skips a null logo.
    if (!logoTexture)
        GetLog()->Error("Can't make the logo from %s.", kLogoFile);

    // Made here rather than in Resources_Load, because the waiting line is drawn with it before
    // that load begins.
    LoadFont("FONT_BASE_1", kFirstFontFile, 16);
    if (GVGUIManager* gui = GetGUIManager())
    {
        gui->SetFontName("FONT_BASE_1");
        gui->SetCursorVisible(1);
    }
}

// Runs the screen as a small state machine on logoTime, loadRequested and loaded. Normally the
// update that passes 4 s only sets loadRequested, the next one calls Resources_Load, and from then
// on a press opens the main menu. The order of the tests below is what keeps these steps in
// separate updates.
void KVRGameWorld::Update_Loading()
{
    // The test for 1 stands before the test for 0, so the textures are made one update after the
    // decoding was queued, not in the same one.
    if (picturesReadAhead == 1)
    {
        // The value 2 matches neither test, so both steps happen once per Loading_Init.
        picturesReadAhead = 2;
        Loading_MakeAhead();
    }
    if (picturesReadAhead == 0)
    {
        // Decoded while the logo shows, taken by the load.
        picturesReadAhead = 1;
        std::vector<std::string> names = Loading_PictureFiles();
        // The logo and the first font are made already.
        std::erase_if(names, [](const std::string& name) { return name == kLogoFile || name == kFirstFontFile; });
        if (GVImageCodecManager* codecs = GetImageCodecManager())
            codecs->Prefetch(names);
    }
    frameTimer.Update();
    logoTime += frameTimer.GetDelta();
    GetParticleManager()->UpdateAll();
    GVIInput* input = GetInput();
    if (input)
        input->Update();
    GVGUIManager* gui = GetGUIManager();

    // A press before the load skips the wait, and one after it leaves the screen. Presses in the
    // first half second are ignored.
    if (logoTime >= 0.5f && input && PressQueued(*input))
    {
        if (loaded == 1)
        {
            screenState = KVR_SCREEN_MAIN_MENU;
            Texture_Delete(logoTexture);
            // The pointer was held at 0, 0 during this screen, so it is moved to the centre before
            // the menu takes over.
            if (gui)
                gui->SetMousePos(ScreenWidth() / 2, ScreenHeight() / 2);
            // The press that left this screen must not reach the menu, whose
            // first update would take it at the centre of the window.
            while (input->PopEvent(nullptr))
            {
            }
            return;
        }
        // Past both the 2 s and 4 s marks. A press at 0.6 s therefore shows the logo at full
        // strength, sets loadRequested at the end of this update and loads in the next.
        logoTime = 16.0f;
    }

    if (gui)
    {
        // Repeated in each update that stays on this screen: the first dialog is opened by
        // Resources_Load while the loading screen still shows, and the pointer is kept in the
        // corner meanwhile.
        gui->SetMousePos(0, 0);
        gui->ProcessInput(1);
    }
    // loadRequested comes from an earlier update, which gives Loading_Render the chance to draw
    // the waiting line before this call blocks.
    if (logoTime > 2.0f && loadRequested == 1)
    {
        Resources_Load();
        loadRequested = 0;
        // Keeps the last test from requesting the load again. A second run would append the
        // background names twice.
        loaded = 1;
    }
    // Also gives both flags their starting values, which Loading_Init does not set.
    if (logoTime <= 2.0f)
    {
        loadRequested = 0;
        loaded = 0;
        return;
    }
    // Placed after the load test on purpose: set any earlier, the flag would start the load in the
    // same update, with no waiting line drawn.
    if (logoTime > 4.0f && loaded == 0)
        loadRequested = 1;
}

// Draws from the same clock and flags that Update_Loading sets: black up to 2 s, then the logo,
// then a line of text once the load is requested or done.
void KVRGameWorld::Loading_Render()
{
    GVIRenderSystem* render = GetRenderSystem();
    if (!render)
        return;
    render->SetClearColor(GVColor(0, 0, 0, 255));
    render->ClearColorBuffer();
    render->ClearDepthBuffer();
    render->BeginScene();
    render->SetRenderMode(GV_RENDER_MODE_2D);
    render->EnableTexturing();

    if (logoTime > 2.0f)
    {
        const int width = ScreenWidth();
        const int height = ScreenHeight();
        // Rises from about 0 at 2 s to 255 at 4 s. At 3 s, 1.0 * 0.5 * 255 is 127.5, cut to 127,
        // which leaves an alpha of 128. The value stays within a byte because this runs only past
        // 2 s.
        const int alpha = logoTime < 4.0f ? 255 - static_cast<int>((4.0f - logoTime) * 0.5f * 255.0f) : 255;
        render->SetColor(GVColor(255, 255, 255, static_cast<uint8_t>(alpha)));
        if (logoTexture)
            render->DrawTexturedRect(logoTexture, 0, 0, width, height, 0.0f);

        GVFontManager* fonts = GetFontManager();
        GVGUIFont* font = fonts && fonts->HasFont("FONT_BASE_1") ? fonts->GetFont("FONT_BASE_1") : nullptr;
        if (font && font->GetTexture())
        {
            // The GUI was given this same font in Loading_Init, so the height set for this line
            // has to be put back after drawing.
            const int savedHeight = font->GetHeight();
            font->SetHeight(ScreenScaleX(48));
            render->SetTexture(font->GetTexture());
            if (loadRequested == 1 || loaded == 1)
            {
                const char* text = loaded == 1 ? "PRESS ANY KEY TO CONTINUE" : "LOADING, PLEASE WAIT.";
                // The two texts differ in length, so each has its own start: the longer one begins
                // further left.
                const float x = static_cast<float>(ScreenScaleX(loaded == 1 ? 205 : 260));
                const float y = static_cast<float>(ScreenScaleY(10));
                // Four black copies, each one pixel off diagonally, form an outline. The yellow
                // text must come last, or they would cover it.
                render->SetColor(GVColor(0, 0, 0, 255));
                font->Draw(x - 1.0f, y - 1.0f, "%s", text);
                font->Draw(x - 1.0f, y + 1.0f, "%s", text);
                font->Draw(x + 1.0f, y + 1.0f, "%s", text);
                font->Draw(x + 1.0f, y - 1.0f, "%s", text);
                render->SetColor(GVColor(255, 255, 0, 255));
                font->Draw(x, y, "%s", text);
            }
            font->SetHeight(savedHeight);
        }
    }

    // Drawn after the logo and text, so the snow falls in front of them, and before 2D mode is
    // left.
    GetParticleManager()->RenderAll();
    render->DisableTexturing();
    render->SetRenderMode(GV_RENDER_MODE_LEAVE_2D);
    render->EndScene();
}

// Does the whole start-up load in one blocking call: scores and profiles, the first dialog, then
// pictures, level lists, sounds and snow. Textures made by Loading_MakeAhead are taken over, and
// the rest are loaded here. It is meant to run once, which the loaded flag in Update_Loading
// ensures.
void KVRGameWorld::Resources_Load()
{
    Scores_Load();
    // Settled before any dialog opens, since it chooses between the new-profile dialog and the
    // main menu.
    profilesMissing = 0;
    if (!Profiles_Load("profiles.dat"))
        profilesMissing = 1;
    // Whatever the file held, each profile starts this run with its quest hint not yet shown.
    for (KVRProfile& profile : profiles)
        profile.questHintShown = 0;
    menuCloudsOffset = 0.0f;
    if (profilesMissing == 1)
        Dialog_ProfileNew_Show();
    else
        Dialog_MainMenu_Show();
    // Over the first dialog: the player learns why the profiles are not there.
    if (!profilesUnreadable.empty())
        Dialog_ProfilesNotRead_Show();

    // Takes the texture made early, if there is one; otherwise tries again through
    // LoadMenuPicture, which logs a failure.
    auto menuPicture = [this](const char* fileName, const char* maskName) {
        GVIRenderTexture* texture = Loading_TakeAhead(fileName);
        return texture ? texture : LoadMenuPicture(fileName, maskName);
    };
    menuBackTexture = menuPicture(kMenuBackFile, kMenuBackMask);
    menuTitleTexture = menuPicture(kTitleFile, kTitleMask);
    menuCloudsTexture = menuPicture(kCloudsFile, "");

    LoadFont("FONT_BASE_2", kSecondFontFile, 32);

    // Only the names back1.jpg to back10.jpg are stored; no picture is read here.
    for (int i = 1; i <= 10; ++i)
        backgroundNames.push_back("back" + std::to_string(i) + ".jpg");

    for (const KVRLoadEntry& entry : kTextures)
    {
        // A texture made early passes to the cache here. When the key is already cached, emplace
        // refuses it and this copy is deleted, or nothing would own it any more.
        if (GVIRenderTexture* ahead = Loading_TakeAhead(entry.key))
        {
            // The first load of a key wins, as in the caches.
            if (!Cache(entry.kept).emplace(entry.key, ahead).second)
                Texture_Delete(ahead);
        }
        else if (entry.kind == kSkin)
            Texture_LoadAlpha(entry.kept, entry.source, entry.key, *entry.params);
        else
            Texture_Load(entry.kept, entry.source, entry.key, *entry.params);
        // The caches log nothing; the one line about a missing texture is
        // here, so that the draws that miss it can skip it silently.
        if (Cache(entry.kept).count(entry.key) == 0)
            GetLog()->Error("Can't make texture %s from %s.", entry.key, entry.source);
    }

    LevelList_Load(&levelLists[KVR_MODE_LOGIC], "Levels\\Logic.lst");
    LevelList_Load(&levelLists[KVR_MODE_QUEST], "Levels\\Quest.lst");
    LevelList_Load(&levelLists[KVR_MODE_RELAX], "Levels\\Relax.lst");

    for (const KVRSampleEntry& sample : kSamples)
        Sample_Load(std::string("Data\\Sounds\\") + sample.file, sample.key);
    GVSoundManager* sound = GetSoundManager();
    sound->LoadMusic("Data\\Music\\menu.ogg", "MUSIC_MENU");
    sound->LoadMusic("Data\\Music\\game.ogg", "MUSIC_GAME");
    // Both volumes are set before PlayMusic, so the menu music starts at the chosen level.
    sound->SetSoundVolume(soundVolume);
    sound->SetMusicVolume(musicVolume);
    sound->PlayMusic("MUSIC_MENU");

    GVParticleManager* particles = GetParticleManager();
    particles->LoadTextures("Data\\ps");
    // Scale relative to a 1024 by 768 screen: 800 by 600 gives 800 / 1024 = 0.78125 across and 600
    // / 768 = 0.78125 down.
    particles->SetScale(static_cast<float>(ScreenWidth()) / 1024.0f, static_cast<float>(ScreenHeight()) / 768.0f);
    particles->LoadSystem("PS_SNOW_MENU", 1);
    // Pictures and textures no load asked for (a key already cached) are not kept.
    if (GVImageCodecManager* codecs = GetImageCodecManager())
        codecs->DropPrefetched();
    Loading_FreeAhead();
}

// Lists the files that the load will ask for, so they can be decoded in advance. With the present
// table that is 8 fixed names, two for each of 41 skins and one for each of 4 whole files: 94, of
// which Update_Loading removes the logo and the first font.
std::vector<std::string> KVRGameWorld::Loading_PictureFiles()
{
    std::vector<std::string> files = {kLogoFile,  kFirstFontFile, kMenuBackFile, kMenuBackMask,
                                      kTitleFile, kTitleMask,     kCloudsFile,   kSecondFontFile};
    for (const KVRLoadEntry& entry : kTextures)
    {
        files.push_back(ColourFile(entry));
        if (entry.kind == kSkin)
            files.push_back(MaskFile(entry));
    }
    return files;
}

// Makes textures before the load and parks them in texturesAhead. A failure here is silent and
// leaves the name absent, so Resources_Load makes its own attempt and reports the result.
void KVRGameWorld::Loading_MakeAhead()
{
    auto makeAhead = [this](const std::string& name, const std::string& fileName, const std::string& maskName,
                            const GVTextureParams& params) {
        // The first texture of a name stays. Making another would leave it without an owner, since
        // emplace does not replace an entry.
        if (texturesAhead.count(name) != 0)
            return;
        // A picture found missing here is the load's to name.
        const std::set<std::string> missing = picturesMissing;
        // Has to exist before Texture_Create, so that messages from that call are counted here.
        GVQuietLog quiet;
        GVIRenderTexture* texture = Texture_Create(fileName, maskName, params);
        // A texture that was made but left a log entry is dropped as well: the load repeats the
        // attempt with the log open, and the message is not lost.
        if (quiet.GetEntryCount() != 0 || !texture)
        {
            Texture_Delete(texture);
            // Put back as it was before the attempt, so that the load meets the missing picture as
            // if for the first time.
            picturesMissing = missing;
            return;
        }
        texturesAhead.emplace(name, texture);
    };
    for (const KVRLoadEntry& entry : kTextures)
    {
        // A key cached already keeps its texture: the load makes none.
        if (Cache(entry.kept).count(entry.key) != 0)
            continue;
        makeAhead(entry.key, ColourFile(entry), MaskFile(entry), *entry.params);
    }
    // Stored under the colour file's name, the same name menuPicture looks up in Resources_Load.
    makeAhead(kMenuBackFile, kMenuBackFile, kMenuBackMask, GV_TEXTURE_PARAMS_REPEAT);
    makeAhead(kTitleFile, kTitleFile, kTitleMask, GV_TEXTURE_PARAMS_REPEAT);
    makeAhead(kCloudsFile, kCloudsFile, "", GV_TEXTURE_PARAMS_REPEAT);
}

// Hands the texture over to the caller, who must keep or delete it. The entry is removed, so a
// second call for the same name returns null and Loading_FreeAhead cannot delete a texture in use.
GVIRenderTexture* KVRGameWorld::Loading_TakeAhead(const std::string& name)
{
    const auto found = texturesAhead.find(name);
    if (found == texturesAhead.end())
        return nullptr;
    // Read out before the erase, which invalidates the iterator.
    GVIRenderTexture* texture = found->second;
    texturesAhead.erase(found);
    return texture;
}

// Deletes what no one took. Clearing the map afterwards leaves no pointer to a deleted texture
// behind.
void KVRGameWorld::Loading_FreeAhead()
{
    for (auto& entry : texturesAhead)
        Texture_Delete(entry.second);
    texturesAhead.clear();
}

// Tries the extensions in order and stops at the first that loads: for base name 10 that is
// 10.ogg, then 10.wav, then 10.mp3. If none loads, it returns without a message of its own.
void KVRGameWorld::Sample_Load(std::string fileBase, std::string name)
{
    for (const char* extension : {".ogg", ".wav", ".mp3"})
        if (GetSoundManager()->LoadSample((fileBase + extension).c_str(), name))
            return;
}

// Reads a text file into one entry per line that is not empty. A file that cannot be opened
// returns before the clear, so the list keeps what it had.
void KVRGameWorld::LevelList_Load(std::vector<std::string>* list, const char* fileName)
{
    GVFilesManager* files = GetFilesManager();
    if (!files || !list)
        return;
    SERIALIZE::GVFilePtr file(files->OpenFile(fileName, GV_FILE_READ));
    if (!file)
        return;
    list->clear();
    // Lives outside the read loop, so a line cut at the end of a 512-byte block goes on with the
    // next block.
    std::string line;
    char buffer[512];
    int count = 0;
    while ((count = file->Read(buffer, static_cast<int>(sizeof buffer))) > 0)
    {
        for (int i = 0; i < count; ++i)
        {
            const char c = buffer[i];
            // Either character ends a line. In "a\r\n\r\nb" the first \r stores a, the next three
            // characters find the line empty and store nothing, and b is left for the check after
            // the loop.
            if (c != '\n' && c != '\r')
            {
                line += c;
                continue;
            }
            if (!line.empty())
                list->push_back(line);
            line.clear();
        }
    }
    // Stores a last line that has no line break after it.
    if (!line.empty())
        list->push_back(line);
}
