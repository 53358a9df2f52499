#include "game/controls/KVRButtonGameType.h"

#include "engine/core/GVServices.h"
#include "engine/render/GVFontManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"
#include "game/app/KVRGameWorld.h"
#include "game/controls/KVRSkin.h"
#include "game/controls/KVRSkinCell.h"
#include "game/controls/KVRSkinDraw.h"

namespace
{
constexpr KVRSkin kPictures[3] = {
    {1, "KVRBTN_GAMETYPE_LOGIC_TEX", "gui\\btn_gametype_logic", GV_TEXTURE_WRAP_REPEAT},
    {1, "KVRBTN_GAMETYPE_QUEST_TEX", "gui\\btn_gametype_quest", GV_TEXTURE_WRAP_REPEAT},
    {1, "KVRBTN_GAMETYPE_RELAX_TEX", "gui\\btn_gametype_relax", GV_TEXTURE_WRAP_REPEAT},
};

struct Description
{
    const char* text;
    int designX;
};

constexpr Description kDescriptions[3] = {
    {"You have to solve 100 puzzles in Logic Mode.", 205},
    {"The object of Quest Mode is to release all of the frozen creatures!", 60},
    {"Relax Mode provides the original untimed game. Just play and relax!", 60},
};
constexpr int kDescriptionDesignY = 130;
constexpr int kDescriptionDesignHeight = 32;
// Design units kept clear between a description's end and the window's right edge.
constexpr int kDescriptionDesignMargin = 10;
}

KVRButtonGameType::KVRButtonGameType()
{
    m_Width = GetDefaultSize().width;
    m_Height = GetDefaultSize().height;
}

void KVRButtonGameType::Render()
{
    if (!IsVisible() || m_GameType < KVR_MODE_LOGIC || m_GameType > KVR_MODE_RELAX)
        return;
    GVIRenderTexture* texture = KVRSkin::FamilyTexture(kPictures, 3, m_GameType);
    const bool lit = KVRSkinDraw::StateIndex(*this) == 1;
    const KVRSkinCell half = lit ? KVRSkinCell(0.5f, 0.0f, 1.0f, 1.0f) : KVRSkinCell(0.0f, 0.0f, 0.5f, 1.0f);
    if (!KVRSkinDraw::Picture(*this, texture, half))
        return;
    if (m_Hovered)
        DrawDescription();
    KVRSkinDraw::SetColor(KVRSkinDraw::kWhite);
}

void KVRButtonGameType::DrawDescription()
{
    GVFontManager* fonts = GetFontManager();
    GVIRenderSystem* render = GetRenderSystem();
    // Asked by name, not selected: the GUI's current font stays as it is.
    if (!fonts || !fonts->HasFont("FONT_BASE_1"))
        return;
    GVGUIFont* font = fonts->GetFont("FONT_BASE_1");
    if (GVIRenderTexture* glyphs = font->GetTexture())
        render->SetTexture(glyphs);
    const int previous = font->GetHeight();
    const Description& line = kDescriptions[m_GameType];
    const int x = KVRGameWorld::ScreenScaleX(line.designX);
    // The line keeps its left end; one too long for the window at the usual
    // height is drawn smaller, so that it ends inside the window instead of
    // past its right edge.
    const int room = KVRGameWorld::ScreenWidth() - x - KVRGameWorld::ScreenScaleX(kDescriptionDesignMargin);
    font->SetHeight(KVRSkinDraw::FittingHeight(*font, line.text,
                                               KVRGameWorld::ScreenScaleX(kDescriptionDesignHeight), room));
    KVRSkinDraw::OutlinedText(font, static_cast<float>(x),
                              static_cast<float>(KVRGameWorld::ScreenScaleY(kDescriptionDesignY)), line.text,
                              KVRSkinDraw::kWhite);
    font->SetHeight(previous);
}
