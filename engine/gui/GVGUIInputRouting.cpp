// The input routing of the GUI manager: the frame's events become cursor
// movement and calls of the windows' event operations. A handler may destroy
// windows (dialogs close from their own buttons), so no window pointer is used
// after a handler unless it is known to be alive.
#include "engine/gui/GVGUIManager.h"

#include "engine/core/GVAppHooks.h"
#include "engine/core/GVEngineSettings.h"
#include "engine/core/GVIInput.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIWindow.h"

#include <algorithm>

namespace
{
constexpr int kCapsLock = 58;
constexpr int kMainMenuScreen = 1;

// Movement units to pixels: the product with the float nearest 1.1, formed in
// double precision, truncated toward zero.
int ScaleMovement(int units)
{
    // 10 units give 11 pixels, since that float lies just above 1.1; 9 give 9.9, cut to 9, and -9
    // likewise gives -9.
    return static_cast<int>(static_cast<double>(units) * static_cast<double>(1.1f));
}
}

// Disabled windows are not accepted: a disabled top-level window under the cursor gives null, a
// disabled child gives its parent. The relative point is the cursor measured from the window's
// corner and is written only when a window is found.
GVGUIWindow* GVGUIManager::WindowUnderCursor(GVPoint* relative)
{
    GVGUIWindow* window = FindWindowAt(m_MouseX, m_MouseY, m_TopLevel, 0, 0);
    if (window && relative)
    {
        const GVPoint at = window->GetScreenPos(nullptr);
        *relative = GVPoint{m_MouseX - at.x, m_MouseY - at.y};
    }
    return window;
}

void GVGUIManager::ProcessInput(int consume)
{
    GVIInput* input = GetInput();
    if (!input)
        return;
    const uint32_t count = input->GetEventCount();
    // Consuming runs until the queue is empty, so events queued by a handler are taken too;
    // reading goes by index over the events counted at the start.
    for (uint32_t i = 0; consume ? input->GetEventCount() > 0 : i < count; ++i)
    {
        GVInputEvent event;
        const int got = consume ? input->PopEvent(&event) : input->GetEvent(&event, i);
        if (!got)
            break;
        switch (event.Type)
        {
        case GV_INPUT_MOUSE_MOVE: HandleMouseMove(event.Value1, event.Value2); break;
        case GV_INPUT_MOUSE_DOWN: HandleButtonDown(event.Value1); break;
        case GV_INPUT_MOUSE_UP: HandleButtonUp(event.Value1); break;
        case GV_INPUT_KEY_DOWN: HandleKeyDown(event.Value1); break;
        case GV_INPUT_KEY_UP: HandleKeyUp(event.Value1); break;
        default: break;
        }
    }
}

void GVGUIManager::HandleMouseMove(int dx, int dy)
{
    const GVEngineSettings* settings = GetEngineSettings();
    const int oldX = m_MouseX, oldY = m_MouseY;
    m_MouseX = std::clamp(m_MouseX + ScaleMovement(dx), 0, settings->Width);
    m_MouseY = std::clamp(m_MouseY - ScaleMovement(dy), 0, settings->Height);
    // Measured after the clamp, so a dragged window stops with the cursor: from x 795 at width
    // 800, 10 units scale to 11 but move only 5.
    const int movedX = m_MouseX - oldX, movedY = m_MouseY - oldY;

    GVPoint relative;
    GVGUIWindow* under = WindowUnderCursor(&relative);
    if (under != m_Hovered)
    {
        GVGUIWindow* previous = m_Hovered;
        // Taken before any handler runs, because afterwards the window itself may be gone and only
        // the flag can tell.
        const auto underAlive = under ? under->AliveFlag() : nullptr;
        if (under)
            under->OnMouseEnter(0, 0);
        // DestroyWindow drops a destroyed window from m_Hovered.
        if (previous && previous == m_Hovered)
            previous->OnMouseLeave(0, 0);
        if (under && !*underAlive)
            under = WindowUnderCursor(&relative);
        m_Hovered = under;
    }
    if (m_Hovered && m_Hovered == under)
        under->OnMouseMove(relative.x, relative.y);
    // Read again after the handlers: DestroyWindow clears m_Dragged when that window goes.
    if (m_Dragged)
        m_Dragged->Move(movedX, movedY);
}

void GVGUIManager::HandleButtonDown(int button)
{
    if (button != 1 && button != 2)
        return;
    GVPoint relative;
    GVGUIWindow* window = WindowUnderCursor(&relative);
    if (!window)
        return;
    const int hit = window->HitTest(relative.x, relative.y);
    // Activation comes before the handler, which may destroy the window. ActivateWindow ignores
    // windows of child style that are not top-level, so for a child its owner is passed.
    if (!window->HasStyle(GV_WSTYLE_CHILD))
        ActivateWindow(window);
    else if (GVGUIWindow* owner = window->GetOwner())
        ActivateWindow(owner);

    if (button == 1)
    {
        // A press on the caption starts a drag and reaches no handler; the close button acts on
        // release, in HandleButtonUp.
        if (hit == GV_HIT_CAPTION)
            m_Dragged = window;
        else if (hit == GV_HIT_CLIENT)
            window->OnLButtonDown(relative.x, relative.y);
    }
    else if (hit == GV_HIT_CLIENT)
    {
        window->OnRButtonDown(relative.x, relative.y);
    }
}

void GVGUIManager::HandleButtonUp(int button)
{
    if (button != 1 && button != 2)
        return;
    // Ends the drag before the lookup, so a release over no window ends it too.
    if (button == 1)
        m_Dragged = nullptr;
    GVPoint relative;
    GVGUIWindow* window = WindowUnderCursor(&relative);
    if (!window)
        return;
    const int hit = window->HitTest(relative.x, relative.y);
    if (button == 1)
    {
        if (hit == GV_HIT_CLIENT)
        {
            window->OnLButtonUp(relative.x, relative.y);
        }
        else if (hit == GV_HIT_CLOSE)
        {
            // The close callback may destroy the window itself: keep its id.
            const GVString id = window->GetName();
            window->OnClose(0, 0);
            // Returns 0 without effect if the callback has already destroyed the window.
            DestroyWindow(id);
        }
    }
    else if (hit == GV_HIT_CLIENT)
    {
        window->OnRButtonUp(relative.x, relative.y);
    }
}

void GVGUIManager::HandleKeyDown(int scanCode)
{
    const unsigned char code = static_cast<unsigned char>(scanCode);
    if (g_ParticleEditorMode)
    {
        if (m_Hovered)
            m_Hovered->OnKeyDown(KeyToChar(code), scanCode);
        return;
    }
    if (m_TopLevel.size() < 2)
        return;
    const unsigned char character = KeyToChar(code);
    // In this state keys go to the frontmost top-level window, the last in the list, wherever the
    // cursor is; otherwise to the hovered one. The size check above also keeps back() valid.
    if (AppGetScreenState() == kMainMenuScreen)
        m_TopLevel.back()->OnKeyDown(character, scanCode);
    else if (m_Hovered)
        m_Hovered->OnKeyDown(character, scanCode);
}

void GVGUIManager::HandleKeyUp(int scanCode)
{
    // The GUI keeps its own caps state, flipped when the key is released; KeyToChar reads it.
    if (scanCode == kCapsLock)
        m_Caps = !m_Caps;
    if (m_Hovered)
        m_Hovered->OnKeyUp(KeyToChar(static_cast<unsigned char>(scanCode)), scanCode);
}
