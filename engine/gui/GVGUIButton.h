#pragma once

#include "engine/gui/GVGUIWindow.h"

// A push button: plays the click sound on the press and notifies its callback
// with (button, 0, 0) when the press is released on it.
class GVGUIButton : public GVGUIWindow
{
public:
    GVGUIButton();
    ~GVGUIButton() override;
    void Release() override;

    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseEnter(int a, int b) override;
    int OnMouseLeave(int a, int b) override;
    void Render() override;

    virtual void SetCallback(GVGUICallback callback) { m_Callback = callback; }

    void SetFontHeight(int height) { m_FontHeight = height; }
    int GetFontHeight() const { return m_FontHeight; }
    void SetFontName(const GVString& name) { m_FontName = name; }
    const GVString& GetFontName() const { return m_FontName; }
    int IsPressed() const { return m_Pressed; }
    int IsHovered() const { return m_Hovered; }

protected:
    // The press shared by the button and the check box: pressed, click sound,
    // user callback.
    int Press(int x, int y);
    // The hover shared by the three simple controls: a press whose mouse
    // button was let go elsewhere is dropped on re-entry.
    int Enter(int a, int b);
    int Leave(int a, int b);
    // The user callback, then, unless it answered nonzero (a veto) or destroyed
    // the control, the notification with (control, 0, 0).
    void UserThenNotify(GVGUIUserCallback which, int a, int b);
    // The text colour of the button and the check box.
    const char* CaptionColorName();

    GVGUICallback m_Callback = nullptr;
    int m_Pressed = 0;
    int m_Hovered = 0;
    int m_FontHeight = 16;
    GVString m_FontName;
};
