// The dialog building kit: the control factories every dialog and panel is
// built from, and the steps every dialog's show and close operations share.
#include "game/app/KVRGameWorld.h"

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/gui/GVGUIStatic.h"
#include "game/controls/KVRButtonArrow.h"
#include "game/controls/KVRButtonBig.h"
#include "game/controls/KVRButtonBonus.h"
#include "game/controls/KVRButtonBonus2.h"
#include "game/controls/KVRButtonGameLogicMenu.h"
#include "game/controls/KVRButtonGameMenuHint.h"
#include "game/controls/KVRButtonGameType.h"
#include "game/controls/KVRButtonLogicSmall.h"
#include "game/controls/KVRButtonMap.h"
#include "game/controls/KVRButtonSmall.h"
#include "game/controls/KVRCheckBox.h"
#include "game/controls/KVRDlgDummy.h"
#include "game/controls/KVRDotsIndicator.h"
#include "game/controls/KVREditProfileName.h"
#include "game/controls/KVRFieldView.h"
#include "game/controls/KVRListBox.h"
#include "game/controls/KVRNoticeHeading.h"
#include "game/controls/KVRSize.h"
#include "game/controls/KVRStaticNumber.h"
#include "game/controls/KVRTrackBar.h"

#include <cassert>
#include <memory>
#include <utility>

namespace
{
// Which rule turns design units into pixels.
enum class Scaling
{
    // Through the world's own ScaleX and ScaleY, which need a KVRGameWorld object.
    Interface,
    // Through the static ScreenScaleX and ScreenScaleY, which need no object.
    Screen,
};

// How a caption height follows the window.
enum class CaptionRule
{
    // The design height is used as it is, whatever the window's size.
    Unchanged,
    // Multiplied by the world's uiScaleFont. It is paired with either Scaling: some buttons placed
    // by the screen rule still take their caption height from here.
    InterfaceFont,
    // Scaled with ScreenScaleX, so the caption follows the window's width and not its height.
    ScreenFont,
};

// The list box's row height before scaling (it has no getter).
constexpr int kListRowHeight = 28;

// A control's position and size in final pixels, in the order AttachWindow takes them. Scaling is
// done before one is filled in, so nothing after it may scale again. A width and height of -1 are
// passed on unscaled, as the number control does.
struct Placement
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Turns a design position and size into pixels. Both go through the same rule, so controls that
// share a rule keep their spacing and proportions to each other; mixing rules within one group
// would let them drift apart as the window changes.
Placement Place(KVRGameWorld& world, Scaling scaling, int x, int y, KVRSize size)
{
    if (scaling == Scaling::Interface)
        return {world.ScaleX(x), world.ScaleY(y), world.ScaleX(size.width), world.ScaleY(size.height)};
    return {KVRGameWorld::ScreenScaleX(x), KVRGameWorld::ScreenScaleY(y), KVRGameWorld::ScreenScaleX(size.width),
            KVRGameWorld::ScreenScaleY(size.height)};
}

// The cast drops the fraction: a height of 20 with uiScaleFont 1.28 gives 25.6 and so 25.
int CaptionHeight(const KVRGameWorld& world, CaptionRule rule, int height)
{
    switch (rule)
    {
    case CaptionRule::InterfaceFont: return static_cast<int>(static_cast<float>(height) * world.uiScaleFont);
    case CaptionRule::ScreenFont: return KVRGameWorld::ScreenScaleX(height);
    // Leaves the switch for the return below, which hands the height back untouched.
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
    // The manager gets only the raw pointer here, so until it accepts, the unique_ptr remains the
    // owner and the early return deletes the control. A null parent makes a window of its own, as
    // the blocker does.
    if (!gui ||
        !gui->AttachWindow(std::move(id), std::move(caption), at.x, at.y, at.width, at.height, parent, 0,
                           control.get()))
        return nullptr;
    // Ownership passes to the GUI manager only now, after it has accepted. Releasing earlier would
    // leak a refused control; not releasing would delete a window the manager still holds. The
    // caller gets a plain pointer and must not delete it.
    return control.release();
}

// A control at its class's default size, both scaled by the rule.
template <typename T>
T* MakeControl(KVRGameWorld& world, GVGUIWindow* parent, GVString id, GVString caption, int x, int y,
               Scaling scaling)
{
    // GetDefaultSize is asked of the class, because the placement is worked out before the control
    // exists.
    const Placement at = Place(world, scaling, x, y, T::GetDefaultSize());
    return Attach(std::make_unique<T>(), parent, std::move(id), std::move(caption), at);
}

// The same for a captioned control, whose caption height follows the rule.
template <typename T>
T* MakeButton(KVRGameWorld& world, GVGUIWindow* parent, GVString id, GVString caption, int x, int y,
              Scaling scaling, CaptionRule rule)
{
    // Built and attached first; null comes back if the manager refused it, and is passed on to the
    // caller.
    T* button = MakeControl<T>(world, parent, std::move(id), std::move(caption), x, y, scaling);
    // Reads the control's current height and writes it back scaled. This must happen once per
    // control, since a second pass would scale the already scaled height again.
    if (button)
        button->SetFontHeight(CaptionHeight(world, rule, button->GetFontHeight()));
    return button;
}

// Takes and returns the same pointer, null included, so the factories can nest these helpers
// around MakeButton in one expression and test nothing in between. T is the control's exact class,
// so the caller gets that type back without a cast.
template <typename T>
T* WithCallback(T* control, KVRGameWorld::ControlCallback callback)
{
    if (control)
        control->SetCallback(callback);
    return control;
}

// The style picks the picture, so it is set before the callback can run.
// SetStyle of the picture buttons hides the window's style flags: it is
// called on the button's own class.
template <typename T>
T* WithStyle(T* control, int style, KVRGameWorld::ControlCallback callback)
{
    if (control)
        control->SetStyle(style);
    return WithCallback(control, callback);
}

// The bonus and game-type buttons choose their picture with SetBonus and SetGameType.
template <typename T, typename Select>
T* WithPicture(T* control, Select select, KVRGameWorld::ControlCallback callback)
{
    // The setters have different names, so the caller passes a small function that calls the right
    // one. It runs at once, before the callback is attached, in the same order as WithStyle.
    if (control)
        select(*control);
    return WithCallback(control, callback);
}

// Position and height arrive already scaled; the two public text factories differ only in the rule
// they apply beforehand. Here the manager makes the window itself from its type, so no unique_ptr
// is involved and a failure leaves nothing to delete.
GVGUIStatic* MakeText(GVGUIWindow* parent, GVString id, GVString caption, int x, int y, int height)
{
    GVGUIManager* gui = GetGUIManager();
    if (!gui)
        return nullptr;
    GVGUIWindow* window =
        gui->CreateWindow(GV_GUI_STATIC, std::move(id), std::move(caption), x, y, -1, -1, parent, 0);
    if (!window)
        return nullptr;
    // The static_cast relies on GV_GUI_STATIC producing a GVGUIStatic; the assert checks this in
    // builds with asserts on.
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

// Position and size follow the screen rule, but the caption keeps the interface font scale.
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

// Here the caption follows the screen rule too, unlike the stretched small button, whose caption
// stays on the interface font scale.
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

KVRButtonLogicSmall* KVRGameWorld::Control_CreateButtonLogicSmall(GVGUIWindow* parent, GVString id,
                                                                  GVString caption, int x, int y,
                                                                  ControlCallback callback)
{
    // The placement is worked out here instead of in MakeButton because it may be shifted before
    // the control is attached. As MakeButton is skipped, the caption height is not scaled either.
    Placement at = Place(*this, Scaling::Screen, x, y, KVRButtonLogicSmall::GetDefaultSize());
    // The panel's pictures land one pixel short at these two widths.
    const int width = ScreenWidth();
    if (width == 640 || width == 800)
    {
        // Only the position moves, the size stays: a button computed at 100, 50 goes to 101, 51.
        ++at.x;
        ++at.y;
    }
    return WithCallback(Attach(std::make_unique<KVRButtonLogicSmall>(), parent, std::move(id), std::move(caption), at),
                        callback);
}

// The bonus number is captured by value and applied before the callback is set. If the button was
// refused, the lambda is not run and null is returned.
KVRButtonBonus* KVRGameWorld::Control_CreateButtonBonus(GVGUIWindow* parent, GVString id, GVString caption, int x,
                                                        int y, ControlCallback callback, int bonus)
{
    return WithPicture(MakeButton<KVRButtonBonus>(*this, parent, std::move(id), std::move(caption), x, y,
                                                  Scaling::Screen, CaptionRule::ScreenFont),
                       [bonus](KVRButtonBonus& button) { button.SetBonus(bonus); }, callback);
}

KVRButtonBonus2* KVRGameWorld::Control_CreateButtonBonus2(GVGUIWindow* parent, GVString id, GVString caption,
                                                          int x, int y, ControlCallback callback, int bonus)
{
    return WithPicture(MakeButton<KVRButtonBonus2>(*this, parent, std::move(id), std::move(caption), x, y,
                                                   Scaling::Screen, CaptionRule::ScreenFont),
                       [bonus](KVRButtonBonus2& button) { button.SetBonus(bonus); }, callback);
}

KVRButtonMap* KVRGameWorld::Control_CreateButtonMap(GVGUIWindow* parent, GVString id, GVString caption, int x,
                                                    int y, ControlCallback callback, int style)
{
    return WithStyle(MakeButton<KVRButtonMap>(*this, parent, std::move(id), std::move(caption), x, y,
                                              Scaling::Screen, CaptionRule::ScreenFont),
                     style, callback);
}

KVRButtonGameType* KVRGameWorld::Control_CreateButtonGameType(GVGUIWindow* parent, GVString id, GVString caption,
                                                              int x, int y, ControlCallback callback, int mode)
{
    return WithPicture(MakeButton<KVRButtonGameType>(*this, parent, std::move(id), std::move(caption), x, y,
                                                     Scaling::Screen, CaptionRule::InterfaceFont),
                       [mode](KVRButtonGameType& button) { button.SetGameType(mode); }, callback);
}

// The checked state is set last, once the callback is already in place, whereas the picture
// buttons get their style first.
KVRCheckBox* KVRGameWorld::Control_CreateCheckBox(GVGUIWindow* parent, GVString id, GVString caption, int x, int y,
                                                  ControlCallback callback, int checked)
{
    KVRCheckBox* box = WithCallback(MakeButton<KVRCheckBox>(*this, parent, std::move(id), std::move(caption), x, y,
                                                            Scaling::Interface, CaptionRule::InterfaceFont),
                                    callback);
    if (box)
        box->SetChecked(checked);
    return box;
}

KVREditProfileName* KVRGameWorld::Control_CreateEditProfileName(GVGUIWindow* parent, GVString id,
                                                                GVString caption, int x, int y)
{
    return MakeButton<KVREditProfileName>(*this, parent, std::move(id), std::move(caption), x, y,
                                          Scaling::Interface, CaptionRule::InterfaceFont);
}

// Made with MakeControl, so no caption height is touched; the rows are scaled instead, from the
// design height: 28 with uiScaleFont 1.5 gives 42.
KVRListBox* KVRGameWorld::Control_CreateListBox(GVGUIWindow* parent, GVString id, GVString caption, int x, int y)
{
    KVRListBox* list =
        MakeControl<KVRListBox>(*this, parent, std::move(id), std::move(caption), x, y, Scaling::Interface);
    if (list)
        list->SetItemHeight(CaptionHeight(*this, CaptionRule::InterfaceFont, kListRowHeight));
    return list;
}

KVRTrackBar* KVRGameWorld::Control_CreateTrackBar(GVGUIWindow* parent, GVString id, GVString caption, int x, int y,
                                                  ControlCallback callback)
{
    KVRTrackBar* bar =
        MakeControl<KVRTrackBar>(*this, parent, std::move(id), std::move(caption), x, y, Scaling::Interface);
    if (bar)
    {
        // The range is fixed at 0 to 100 for every track bar made here, and set before the
        // callback is attached.
        bar->SetMin(0.0f);
        bar->SetMax(100.0f);
    }
    return WithCallback(bar, callback);
}

KVRDlgDummy* KVRGameWorld::Control_CreateDummy(GVString id, GVString caption)
{
    // ScreenWidth and ScreenHeight are already pixels, so the window-sized rectangle goes to
    // Attach without passing through Place. With no parent, it is a top-level window.
    KVRDlgDummy* dummy = Attach(std::make_unique<KVRDlgDummy>(), nullptr, std::move(id), std::move(caption),
                                Placement{0, 0, ScreenWidth(), ScreenHeight()});
    // Fully transparent: it draws nothing and only keeps the mouse.
    if (dummy)
        dummy->SetColor(GVColor(255, 255, 255, 0));
    return dummy;
}

// Only the position is scaled; the 10 by 10 size is in pixels at any window size. The caption
// height is then scaled from the control's own.
KVRDotsIndicator* KVRGameWorld::Control_CreateDotsIndicator(GVGUIWindow* parent, GVString id, int x, int y)
{
    KVRDotsIndicator* dots = Attach(std::make_unique<KVRDotsIndicator>(), parent, std::move(id),
                                    "CAPTION NOT EXISTS", Placement{ScreenScaleX(x), ScreenScaleY(y), 10, 10});
    if (dots)
        dots->SetFontHeight(CaptionHeight(*this, CaptionRule::ScreenFont, dots->GetFontHeight()));
    return dots;
}

// The place comes from the class's constants, so callers cannot choose it. The caption height is
// also scaled from a class constant, not from the control's current height as in MakeButton.
KVRNoticeHeading* KVRGameWorld::Control_CreateNoticeHeading(GVGUIWindow* parent, GVString id, GVString caption)
{
    KVRNoticeHeading* heading = MakeControl<KVRNoticeHeading>(*this, parent, std::move(id), std::move(caption),
                                                              KVRNoticeHeading::kX, KVRNoticeHeading::kY,
                                                              Scaling::Interface);
    if (heading)
        heading->SetFontHeight(CaptionHeight(*this, CaptionRule::InterfaceFont, KVRNoticeHeading::kDesignFontHeight));
    return heading;
}

KVRFieldView* KVRGameWorld::Control_CreateFieldView(GVGUIWindow* parent, GVString id, int x, int y)
{
    return Attach(std::make_unique<KVRFieldView>(), parent, std::move(id), "CAPTION NOT EXISTS",
                  Placement{ScreenScaleX(x), ScreenScaleY(y), 10, 10});
}

// BindValue receives the pointer itself, not the number it points to. The height is a design
// height and follows the screen rule like the position, while the size is passed as -1 by -1.
KVRStaticNumber* KVRGameWorld::Control_CreateStaticNumber(GVGUIWindow* parent, GVString id, int* value, int x,
                                                          int y, int height)
{
    KVRStaticNumber* number = Attach(std::make_unique<KVRStaticNumber>(), parent, std::move(id), "",
                                     Placement{ScreenScaleX(x), ScreenScaleY(y), -1, -1});
    if (number)
    {
        number->SetFontName("FONT_BASE_1");
        number->BindValue(value);
        number->SetFontHeight(CaptionHeight(*this, CaptionRule::ScreenFont, height));
    }
    return number;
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

// Reads the window's current size, so call it after the window has its final size. Halves are
// rounded down separately: a 401 by 301 window on a 1024 by 768 screen goes to 312, 234. A window
// wider than the screen gets a negative x: 900 on 800 gives -50.
void KVRGameWorld::Dialog_Center(GVGUIWindow* window)
{
    if (!window)
        return;
    const GVPoint size = window->GetSize(nullptr);
    window->SetPos(ScreenWidth() / 2 - size.x / 2, ScreenHeight() / 2 - size.y / 2);
}

// Also false when there is no GUI manager.
bool KVRGameWorld::Dialog_IsOpen(const GVString& id)
{
    GVGUIManager* gui = GetGUIManager();
    return gui && gui->GetWindow(id);
}

namespace
{
// "DLG_QUIT" -> "DLG_QUIT_DUMMY" with the caption "QUIT_DUMMY".
GVString BlockerId(const GVString& id)
{
    // The blocker's id is derived from the dialog's, so Dialog_Close can find it again without
    // anything being stored. Opening and closing must both go through this function.
    return id + "_DUMMY";
}

GVString BlockerCaption(const GVString& id)
{
    const GVString prefix = "DLG_";
    // Only a leading "DLG_" is cut off. An id without it, or shorter than it, is kept whole:
    // "SHOP" gives "SHOP_DUMMY".
    const bool prefixed = id.compare(0, prefix.size(), prefix) == 0;
    return (prefixed ? id.substr(prefix.size()) : id) + "_DUMMY";
}
}

// Returns 1 when the dialog is attached and 0 otherwise. It owns the frame from the call on, so a
// refused frame is deleted on return and the caller must not keep using a pointer to it.
int KVRGameWorld::Dialog_AttachFrame(std::unique_ptr<GVGUIWindow> frame, KVRSize size, GVString id,
                                     GVString caption, int modal)
{
    GVGUIManager* gui = GetGUIManager();
    if (!gui)
        return 0;
    // Attached first, the blocker lies above every window opened before and
    // below the dialog, which stays the one window the mouse reaches.
    const GVString blockerId = BlockerId(id);
    // False if the dialog is not modal or the blocker was refused; a refused blocker does not stop
    // the dialog from opening. The id is still needed for the caption here, so it may be moved
    // away only in the next call.
    const bool blocked = modal && Control_CreateDummy(blockerId, BlockerCaption(id));
    if (!gui->AttachWindow(std::move(id), std::move(caption), ScaleX(400), ScaleY(120), ScaleX(size.width),
                           ScaleY(size.height), nullptr, 0, frame.get()))
    {
        // Removes only a blocker made by this call. If the same dialog is already open with its
        // blocker, the new one is refused, blocked is false, and the open dialog keeps its own.
        if (blocked)
            gui->DestroyWindow(blockerId);
        return 0;
    }
    // The manager owns the frame from here on.
    frame.release();
    return 1;
}

// Closes the dialog and its blocker by id. The id is read again after the dialog is destroyed, so
// it must not refer to a string that the dialog itself owns.
void KVRGameWorld::Dialog_Close(const GVString& id, void (*releaseSkin)())
{
    GVGUIManager* gui = GetGUIManager();
    // A dialog that is not open ends here, before the skin is released, so closing twice does not
    // release the skin twice.
    if (!gui || !gui->GetWindow(id))
        return;
    // Runs while the dialog's window still exists. Null means there is no skin to release.
    if (releaseSkin)
        releaseSkin();
    gui->DestroyWindow(id);
    // Asked for whether or not the dialog was modal, since that is not remembered. The dialog goes
    // first, so the blocker is still there until its window has been handed over for destruction.
    gui->DestroyWindow(BlockerId(id));
}
