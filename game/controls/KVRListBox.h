#pragma once

#include "engine/gui/GVGUIListRows.h"
#include "engine/gui/GVGUIWindow.h"
#include "game/controls/KVRScrollBar.h"
#include "game/controls/KVRSize.h"

// The profile dialog's list of player names: black rows drawn over the
// dialog's picture (the list has no picture of its own), the chosen row under
// a half-transparent yellow bar, a click sound on every press on the rows, and
// the skinned scroll bar at the right edge, which scrolls one row at a time.
// The bar is a member, never registered with the GUI manager: the list draws
// it and hands it the pointer events of its scroll strip (the right-hand 32
// design units). Rows and selection are kept and chosen as the engine's list
// box keeps and chooses them.
class KVRListBox : public GVGUIWindow
{
public:
    KVRListBox();
    ~KVRListBox() override;
    // Rows, selection, callback, font name, item height and flags back to the
    // start; the scroll bar is left as it is.
    void Release() override;

    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    int OnMouseEnter(int a, int b) override;
    int OnMouseLeave(int a, int b) override;
    void Render() override;
    // Called with (list, row, 0) when the selection changes.
    virtual void SetCallback(GVGUICallback callback) { m_Rows.SetCallback(callback); }

    static KVRSize GetDefaultSize() { return KVRSize{340, 150}; }

    // Appends a row; the scroll range becomes the rows that do not fit.
    void AddItem(GVString text);
    // Removes the row when it exists; the scroll range follows and the first
    // row shown stays within the rows. The selection is the caller's to redo.
    void RemoveItem(int index);
    void SetSelected(int row) { m_Rows.Select(*this, row, m_Height / ItemHeight(), m_ScrollBar); }
    int GetSelected() const { return m_Rows.Selected(); }
    int GetItemCount() const { return m_Rows.Count(); }
    GVString GetItem(int index) const { return m_Rows.At(index); }
    void SetItemHeight(int pixels) { m_ItemHeight = pixels; }
    void SetFontName(const GVString& name) { m_FontName = name; }
    KVRScrollBar& GetScrollBar() { return m_ScrollBar; }

    // The rows that fit in the list's height.
    int Fit() const;

private:
    // A height below one pixel counts as one: the fit and the presses divide
    // by it.
    int ItemHeight() const { return m_ItemHeight < 1 ? 1 : m_ItemHeight; }
    bool InScrollStrip(int x, int y) const;
    // The row under a press at list-relative y, clamped into the rows.
    int RowAt(int y);
    void UpdateScrollRange();

    GVGUIListRows m_Rows;
    GVString m_FontName;
    int m_ItemHeight = 28;
    KVRScrollBar m_ScrollBar;
    int m_Pressed = 0;
    int m_Hovered = 0;

    // The cursor is in the scroll strip of a list box; one flag for all of
    // them, as there is one cursor.
    static bool s_InScrollStrip;
};
