#pragma once

#include "engine/gui/GVGUIListRows.h"
#include "engine/gui/GVGUIScrollBar.h"
#include "engine/gui/GVGUIWindow.h"

// A list of text rows with one selection, drawn from the top at a fixed line
// height. When the rows do not fit, its own vertical scroll bar (not
// registered with the GUI manager) runs along the right edge and receives the
// pointer events of that strip. Selecting another row reports (list, row, 0).
class GVGUIListBox : public GVGUIWindow
{
public:
    GVGUIListBox();
    ~GVGUIListBox() override;
    void Release() override;

    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    int OnMouseEnter(int a, int b) override;
    int OnMouseLeave(int a, int b) override;
    void Render() override;

    virtual void SetCallback(GVGUICallback callback) { m_Rows.SetCallback(callback); }

    // Appends a row and sets the scroll range to the rows that do not fit.
    void AddItem(GVString text);
    void DeleteItem(int index);
    // Removes every row; the selection and the scroll position go back to the start.
    void Clear();
    GVString GetItem(int index) { return m_Rows.At(index); }
    int GetItemCount() const { return m_Rows.Count(); }
    int GetSelected() const { return m_Rows.Selected(); }
    // Only a row of the list other than the selected one; scrolls by one row
    // when it lies just below the visible ones.
    void SetSelected(int row);

    void SetFontName(const GVString& name) { m_FontName = name; }
    void SetLineHeight(int height) { m_LineHeight = height; }
    int GetLineHeight() const { return m_LineHeight; }
    GVGUIScrollBar& GetScrollBar() { return m_ScrollBar; }

private:
    bool Overflows() const;
    bool InScrollStrip(int x, int y) const;
    int VisibleRows() const;
    // The scroll position kept inside the rows that exist, so a shorter list
    // never shows blank or stale rows.
    int FirstRow();

    GVGUIListRows m_Rows;
    GVString m_FontName;
    int m_LineHeight = 16;
    GVGUIScrollBar m_ScrollBar;
    int m_Pressed = 0;
    int m_Hovered = 0;
};
