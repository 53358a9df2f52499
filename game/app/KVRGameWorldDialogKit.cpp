// The dialog building kit: the control factories every dialog and panel is
// built from, and the centring of a dialog.
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIStatic.h"
#include "game/controls/KVRButtonArrow.h"
#include "game/controls/KVRButtonBig.h"
#include "game/controls/KVRButtonGameLogicMenu.h"
#include "game/controls/KVRButtonGameMenuHint.h"
#include "game/controls/KVRButtonSmall.h"
#include "game/controls/KVRSize.h"

#include <cassert>
#include <memory>
#include <utility>

namespace
{
// Which rule turns design units into pixels.
enum class Scaling
{
    Interface,
    Screen,
};

// How a caption height follows the window.
enum class CaptionRule
{
    Unchanged,
    InterfaceFont,
    ScreenFont,
};

struct Placement
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

Placement Place(KVRGameWorld& world, Scaling scaling, int x, int y, KVRSize size)
{
    if (scaling == Scaling::Interface)
        return {world.ScaleX(x), world.ScaleY(y), world.ScaleX(size.width), world.ScaleY(size.height)};
    return {KVRGameWorld::ScreenScaleX(x), KVRGameWorld::ScreenScaleY(y), KVRGameWorld::ScreenScaleX(size.width),
            KVRGameWorld::ScreenScaleY(size.height)};
}

int CaptionHeight(const KVRGameWorld& world, CaptionRule rule, int height)
{
    switch (rule)
    {
    case CaptionRule::InterfaceFont: return static_cast<int>(static_cast<float>(height) * world.uiScaleFont);
    case CaptionRule::ScreenFont: return KVRGameWorld::ScreenScaleX(height);
    case CaptionRule::Unchanged: break;
    }
    return height;
}

// Hands the control to the GUI manager; a refused control is deleted here, so
// a builder that meets an id in use leaves nothing behind.
template <typename T>
T* Attach(std::unique_ptr<T> control, GVGUIWindow* parent, GVString id, GVString caption, const Placement& at)
{
    GVGUIManager* gui = GetGUIManager();
    if (!gui ||
        !gui->AttachWindow(std::move(id), std::move(caption), at.x, at.y, at.width, at.height, parent, 0,
                           control.get()))
        return nullptr;
    return control.release();
}

// A skinned button at its class's default size, with its caption height
// scaled by the rule.
template <typename T>
T* MakeButton(KVRGameWorld& world, GVGUIWindow* parent, GVString id, GVString caption, int x, int y,
              Scaling scaling, CaptionRule rule)
{
    const Placement at = Place(world, scaling, x, y, T::GetDefaultSize());
    T* button = Attach(std::make_unique<T>(), parent, std::move(id), std::move(caption), at);
    if (button)
        button->SetFontHeight(CaptionHeight(world, rule, button->GetFontHeight()));
    return button;
}

template <typename T>
T* WithCallback(T* control, KVRGameWorld::ControlCallback callback)
{
    if (control)
        control->SetCallback(callback);
    return control;
}

// The style picks the picture, so it is set before the callback can run.
template <typename T>
T* WithStyle(T* control, int style, KVRGameWorld::ControlCallback callback)
{
    if (control)
        control->SetStyle(style);
    return WithCallback(control, callback);
}

GVGUIStatic* MakeText(GVGUIWindow* parent, GVString id, GVString caption, int x, int y, int height)
{
    GVGUIManager* gui = GetGUIManager();
    if (!gui)
        return nullptr;
    GVGUIWindow* window =
        gui->CreateWindow(GV_GUI_STATIC, std::move(id), std::move(caption), x, y, -1, -1, parent, 0);
    if (!window)
        return nullptr;
    assert(dynamic_cast<GVGUIStatic*>(window));
    auto* text = static_cast<GVGUIStatic*>(window);
    text->SetFontName("FONT_BASE_1");
    text->SetFontHeight(height);
    return text;
}
}

KVRButtonSmall* KVRGameWorld::Control_CreateButtonSmall(GVGUIWindow* parent, GVString id, GVString caption, int x,
                                                        int y, ControlCallback callback)
{
    return WithCallback(MakeButton<KVRButtonSmall>(*this, parent, std::move(id), std::move(caption), x, y,
                                                   Scaling::Interface, CaptionRule::InterfaceFont),
                        callback);
}

KVRButtonSmall* KVRGameWorld::Control_CreateButtonSmallStretched(GVGUIWindow* parent, GVString id,
                                                                 GVString caption, int x, int y,
                                                                 ControlCallback callback)
{
    return WithCallback(MakeButton<KVRButtonSmall>(*this, parent, std::move(id), std::move(caption), x, y,
                                                   Scaling::Screen, CaptionRule::InterfaceFont),
                        callback);
}

KVRButtonBig* KVRGameWorld::Control_CreateButtonBig(GVGUIWindow* parent, GVString id, GVString caption, int x,
                                                    int y, ControlCallback callback)
{
    return WithCallback(MakeButton<KVRButtonBig>(*this, parent, std::move(id), std::move(caption), x, y,
                                                 Scaling::Interface, CaptionRule::InterfaceFont),
                        callback);
}

KVRButtonBig* KVRGameWorld::Control_CreateButtonBigStretched(GVGUIWindow* parent, GVString id, GVString caption,
                                                             int x, int y, ControlCallback callback)
{
    return WithCallback(MakeButton<KVRButtonBig>(*this, parent, std::move(id), std::move(caption), x, y,
                                                 Scaling::Screen, CaptionRule::ScreenFont),
                        callback);
}

KVRButtonArrow* KVRGameWorld::Control_CreateButtonArrow(GVGUIWindow* parent, GVString id, GVString caption, int x,
                                                        int y, ControlCallback callback, int style)
{
    return WithStyle(MakeButton<KVRButtonArrow>(*this, parent, std::move(id), std::move(caption), x, y,
                                                Scaling::Interface, CaptionRule::InterfaceFont),
                     style, callback);
}

KVRButtonGameLogicMenu* KVRGameWorld::Control_CreateButtonGameLogicMenu(GVGUIWindow* parent, GVString id,
                                                                        GVString caption, int x, int y,
                                                                        ControlCallback callback)
{
    return WithCallback(MakeButton<KVRButtonGameLogicMenu>(*this, parent, std::move(id), std::move(caption), x, y,
                                                           Scaling::Screen, CaptionRule::InterfaceFont),
                        callback);
}

KVRButtonGameMenuHint* KVRGameWorld::Control_CreateButtonGameMenuHint(GVGUIWindow* parent, GVString id,
                                                                      GVString caption, int x, int y,
                                                                      ControlCallback callback, int style)
{
    return WithStyle(MakeButton<KVRButtonGameMenuHint>(*this, parent, std::move(id), std::move(caption), x, y,
                                                       Scaling::Screen, CaptionRule::InterfaceFont),
                     style, callback);
}

GVGUIStatic* KVRGameWorld::Control_CreateText(GVGUIWindow* parent, GVString id, GVString caption, int x, int y,
                                              int height)
{
    return MakeText(parent, std::move(id), std::move(caption), ScaleX(x), ScaleY(y),
                    CaptionHeight(*this, CaptionRule::InterfaceFont, height));
}

GVGUIStatic* KVRGameWorld::Control_CreateTextStretched(GVGUIWindow* parent, GVString id, GVString caption, int x,
                                                       int y, int height)
{
    return MakeText(parent, std::move(id), std::move(caption), ScreenScaleX(x), ScreenScaleY(y),
                    CaptionHeight(*this, CaptionRule::ScreenFont, height));
}

void KVRGameWorld::Dialog_Center(GVGUIWindow* window)
{
    if (!window)
        return;
    const GVPoint size = window->GetSize(nullptr);
    window->SetPos(ScreenWidth() / 2 - size.x / 2, ScreenHeight() / 2 - size.y / 2);
}
