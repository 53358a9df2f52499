// Screen state 1: the main menu over the menu backdrop, with its panel of six
// buttons, the greeting and the link to the profile chooser, the credits
// ticker along the bottom edge, the snow and the quit question.
#include "game/app/KVRGameWorldMainMenu.h"

#include "engine/core/GVIInput.h"
#include "engine/core/GVIWindow.h"
#include "engine/core/GVLog.h"
#include "engine/core/GVPoint.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/media/GVParticleManager.h"
#include "engine/media/GVSoundManager.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"
#include "game/app/KVRGameWorld.h"
#include "game/app/KVRGameWorldHelp.h"
#include "game/app/KVRGameWorldRoom.h"
#include "game/controls/KVRDlgMainMenu.h"
#include "game/controls/KVRDlgQuit.h"

#include <string>

const std::array<std::string, 13> g_CreditsLines = {
    "FROSTLANTERN STUDIOS",
    "AND     ",
    "BLUE FJORD PUBLISHING",
    "PRESENT KELVARA, A PUZZLE OF ICE AND CRYSTALS",
    "COPYRIGHT 2025-2026 FROSTLANTERN STUDIOS",
    "PUBLISHED BY BLUE FJORD PUBLISHING",
    "VERSION 1.0   ",
    "THIS GAME PLAYS ITS SOUND THROUGH ITS OWN SOUND SYSTEM",
    "GOOD LUCK AND HAVE FUN :)          ",
    "PROGRAMMING: EIRIK VANNSTAD",
    "GAME DESIGN: SIGRID ISVOLL",
    "MUSIC AND SOUND: HALVOR KVITSTEIN",
    "TROMSO, NORWAY",
};

namespace
{
const char* const kLinkText = "(if this is not you, click here)";

constexpr GVColor kWhite{255, 255, 255, 255};
constexpr GVColor kYellow{255, 255, 0, 255};
constexpr GVColor kBlack{0, 0, 0, 255};

// The font of the name when the font manager has it. A missing font is
// logged once a run (the bit of the font in warned), as every frame asks again.
GVGUIFont* MenuFont(const char* name, int32_t& warned)
{
    GVFontManager* fonts = GetFontManager();
    if (fonts && fonts->HasFont(name) && fonts->SelectFont(name))
        return fonts->GetCurrentFont();
    const int32_t bit = std::string(name) == "FONT_BASE_2" ? 2 : 1;
    if (!(warned & bit))
    {
        warned |= bit;
        GetLog()->Error("The main menu draws without the font %s.", name);
    }
    return nullptr;
}

// The text with a black outline one pixel out on each diagonal, then the
// colour over it.
void DrawOutlined(GVIRenderSystem& render, GVGUIFont& font, float x, float y, const std::string& text, GVColor color)
{
    render.SetColor(kBlack);
    font.Draw(x + 1.0f, y - 1.0f, "%s", text.c_str());
    font.Draw(x + 1.0f, y + 1.0f, "%s", text.c_str());
    font.Draw(x - 1.0f, y + 1.0f, "%s", text.c_str());
    font.Draw(x - 1.0f, y - 1.0f, "%s", text.c_str());
    render.SetColor(color);
    font.Draw(x, y, "%s", text.c_str());
}

// Left edge of a text of that width centred on the window; each halving
// truncates on its own.
int CentredX(int textWidth)
{
    return KVRGameWorld::ScreenWidth() / 2 - textWidth / 2;
}
}

void KVRGameWorld::Dialog_MainMenu_Show()
{
    KVRDlgMainMenu* panel = Dialog_Open<KVRDlgMainMenu>("DLG_MAINMENU", "MAIN MENU", 0);
    if (!panel)
        return;
    struct Entry
    {
        const char* id;
        const char* caption;
        int y;
        ControlCallback callback;
    };
    const Entry buttons[] = {
        {"DLG_MAINMENU_BTN_START", "START GAME", 410, OnMainMenuStart},
        {"DLG_MAINMENU_BTN_ACHIEVEMENTS", "ACHIEVEMENTS", 350, OnMainMenuAchievements},
        {"DLG_MAINMENU_BTN_SCORES", "HIGH SCORES", 290, OnMainMenuScores},
        {"DLG_MAINMENU_BTN_HELP", "HELP", 230, OnMainMenuHelp},
        {"DLG_MAINMENU_BTN_OPTIONS", "OPTIONS", 170, OnMainMenuOptions},
        {"DLG_MAINMENU_BTN_QUIT", "QUIT", 110, OnMainMenuQuit},
    };
    for (const Entry& button : buttons)
        Control_CreateButtonBig(panel, button.id, button.caption, 62, button.y, button.callback);
    // A little right of the middle, 50 design units above the bottom edge.
    Dialog_Center(panel);
    panel->SetPos(panel->X() + ScreenScaleX(10), ScaleY(50));
}

void KVRGameWorld::Update_MainMenu()
{
    frameTimer.Update();
    const float delta = frameTimer.GetDelta();
    if (GVParticleManager* particles = GetParticleManager())
        particles->UpdateAll();
    menuCloudsOffset += delta * 0.01f;
    GVIInput* input = GetInput();
    if (input)
        input->Update();
    GVGUIManager* gui = GetGUIManager();

    GVFontManager* fonts = GetFontManager();
    if (!fonts || !fonts->HasFont("FONT_BASE_1"))
        MenuFont("FONT_BASE_1", menuFontsWarned);
    else if (gui && input)
    {
        GVGUIFont* font = fonts->GetFont("FONT_BASE_1");
        const int height = ScreenScaleX(24);
        font->SetHeight(height);
        const int width = font->GetTextWidth(kLinkText);
        const int left = CentredX(width);
        const GVPoint cursor = gui->GetMousePos();
        // The blocker of a modal dialog is disabled, so it counts as no
        // window here: the link answers over the quit question too.
        if (PointInRect(cursor.x, cursor.y, left, ScreenScaleY(570), width, height) &&
            input->IsMouseButtonDown(1) && !gui->GetWindowAt(cursor.x, cursor.y, 1, 0) &&
            !Dialog_IsOpen("DLG_CONTINUE") && !Dialog_IsOpen("DLG_SCORES") && !Dialog_IsOpen("DLG_GAMETYPE") &&
            !Dialog_IsOpen("DLG_OPTIONS"))
        {
            GetSoundManager()->PlaySample("SND_BTNCLICK");
            Dialog_Profile_Show();
        }
    }
    if (gui)
        gui->ProcessInput(1);

    const float speed = static_cast<float>(ScreenScaleX(25));
    for (KVRTickerLine& line : tickerLines)
        line.x -= delta * speed;
    if (tickerLines.size() >= g_CreditsLines.size())
        tickerLines.erase(tickerLines.begin());
    tickerTimer -= delta;
    if (tickerTimer <= 0.0f)
    {
        const std::string& text = g_CreditsLines[static_cast<size_t>(tickerIndex)];
        tickerLines.push_back(KVRTickerLine{static_cast<float>(ScreenWidth()),
                                            static_cast<float>(ScreenScaleY(10)), text});
        // The next line waits for this one to travel its own length and a bit.
        tickerTimer = static_cast<float>(ScreenScaleX(36 * static_cast<int>(text.size()) / 25));
        tickerIndex = (tickerIndex + 1) % static_cast<int32_t>(g_CreditsLines.size());
    }
}

void KVRGameWorld::MainMenu_Render()
{
    GVIRenderSystem* render = Screen_BeginFrame();
    if (!render)
        return;

    Menu_RenderBack();

    GVGUIFont* greetingFont = MenuFont("FONT_BASE_2", menuFontsWarned);
    GVGUIFont* textFont = MenuFont("FONT_BASE_1", menuFontsWarned);

    // Whether the link left the text font's texture bound for the ticker.
    bool textBound = false;
    if (!Dialog_IsOpen("DLG_GAMETYPE"))
    {
        Menu_RenderTitle();
        if (currentProfile >= 0 && currentProfile < static_cast<int32_t>(profiles.size()))
        {
            if (greetingFont)
            {
                render->SetColor(kYellow);
                render->SetTexture(greetingFont->GetTexture());
                greetingFont->SetHeight(ScreenScaleX(32));
                const std::string greeting = "Welcome, " + profiles[static_cast<size_t>(currentProfile)].name + "!";
                const int x = CentredX(greetingFont->GetTextWidth(greeting.c_str()));
                greetingFont->Draw(static_cast<float>(x), static_cast<float>(ScreenScaleY(600)), "%s",
                                   greeting.c_str());
            }
            render->SetColor(kWhite);
            if (textFont)
            {
                const int saved = textFont->GetHeight();
                render->SetTexture(textFont->GetTexture());
                textFont->SetHeight(ScreenScaleX(24));
                const int x = CentredX(textFont->GetTextWidth(kLinkText));
                DrawOutlined(*render, *textFont, static_cast<float>(x), static_cast<float>(ScreenScaleY(570)),
                             kLinkText, kYellow);
                render->SetColor(kWhite);
                textFont->SetHeight(saved);
                textBound = true;
            }
        }
    }
    if (textFont)
    {
        if (!textBound)
            render->SetTexture(textFont->GetTexture());
        for (const KVRTickerLine& line : tickerLines)
        {
            const int saved = textFont->GetHeight();
            textFont->SetHeight(ScreenScaleX(32));
            DrawOutlined(*render, *textFont, line.x, line.y, line.text, kWhite);
            textFont->SetHeight(saved);
        }
    }

    if (GVParticleManager* particles = GetParticleManager())
        particles->RenderAll();
    if (GVGUIManager* gui = GetGUIManager())
        gui->Render();
    Screen_EndFrame(*render);
}

void KVRGameWorld::Dialog_Quit_Show()
{
    KVRDlgQuit* dialog = Dialog_Open<KVRDlgQuit>("DLG_QUIT", "QUIT", 1);
    if (!dialog)
        return;
    Control_CreateButtonSmall(dialog, "DLG_QUIT_BTN_YES", "YES", 65, 100, OnQuitYes);
    Control_CreateButtonSmall(dialog, "DLG_QUIT_BTN_NO", "NO", 200, 100, OnQuitNo);
    Dialog_Center(dialog);
}

void KVRGameWorld::Dialog_Quit_Close()
{
    Dialog_Close("DLG_QUIT", KVRDlgQuit::ReleaseSkin);
}

int OnMainMenuStart(GVGUIWindow*, int, int)
{
    g_World->Dialog_GameType_Show();
    return 1;
}

int OnMainMenuScores(GVGUIWindow*, int, int)
{
    g_World->Dialog_Scores_Show();
    return 1;
}

int OnMainMenuOptions(GVGUIWindow*, int, int)
{
    g_World->Dialog_Options_Show();
    return 1;
}

int OnMainMenuQuit(GVGUIWindow*, int, int)
{
    g_World->Dialog_Quit_Show();
    return 1;
}

int OnQuitYes(GVGUIWindow*, int, int)
{
    g_World->Dialog_Quit_Close();
    // The loop ends after this frame; the shutdown hook writes the profiles.
    if (GVIWindow* window = GetWindow())
        window->Quit();
    return 1;
}

int OnQuitNo(GVGUIWindow*, int, int)
{
    g_World->Dialog_Quit_Close();
    return 1;
}
