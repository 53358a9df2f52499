#pragma once

#include "engine/core/GVString.h"
#include "engine/gui/GVGUICallback.h"

#include <list>

class GVGUIScrollBar;
class GVGUIWindow;

// The rows of a list box, its one selection and the rule that chooses a row.
// The engine's list box and the game's skinned one keep and choose their rows
// alike; they differ in their looks and in their scroll bars.
class GVGUIListRows
{
public:
    using Iterator = std::list<GVString>::const_iterator;

    void Add(GVString text) { m_Rows.push_back(std::move(text)); }
    // False, removing nothing, for an index outside the rows.
    bool Remove(int index);
    // No rows, the selection back on row 0; the callback stays.
    void Clear();
    // A copy of the row's text; the empty text for an index outside the rows.
    GVString At(int index) const;
    int Count() const { return static_cast<int>(m_Rows.size()); }
    // The row at index 0 .. Count(); the end for Count().
    Iterator From(int index) const;
    Iterator End() const { return m_Rows.end(); }

    int Selected() const { return m_Selected; }
    void SetCallback(GVGUICallback callback) { m_Callback = callback; }
    // Only a row of the list other than the selected one: it becomes the
    // selection; when it lies visibleRows or more below the first row shown,
    // the list scrolls on by one row (clamped by the bar), so a row further
    // down comes one step nearer; then the callback hears (list, row, 0).
    void Select(GVGUIWindow& list, int row, int visibleRows, GVGUIScrollBar& bar);

private:
    std::list<GVString> m_Rows;
    int m_Selected = 0;
    GVGUICallback m_Callback = nullptr;
};
