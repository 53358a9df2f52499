#include "engine/gui/GVGUIListRows.h"

#include "engine/gui/GVGUIScrollBar.h"

#include <iterator>

bool GVGUIListRows::Remove(int index)
{
    if (index < 0 || index >= Count())
        return false;
    m_Rows.erase(std::next(m_Rows.begin(), index));
    return true;
}

void GVGUIListRows::Clear()
{
    m_Rows.clear();
    m_Selected = 0;
}

GVString GVGUIListRows::At(int index) const
{
    if (index < 0 || index >= Count())
        return GVString();
    return *From(index);
}

GVGUIListRows::Iterator GVGUIListRows::From(int index) const
{
    // The rows are a linked list: walked from the first, which is fine for
    // lists of a few names.
    return std::next(m_Rows.begin(), index);
}

void GVGUIListRows::Select(GVGUIWindow& list, int row, int visibleRows, GVGUIScrollBar& bar)
{
    if (row < 0 || row >= Count() || row == m_Selected)
        return;
    m_Selected = row;
    if (row - bar.GetPos() >= visibleRows)
        bar.SetPos(bar.GetPos() + 1);
    if (m_Callback)
        m_Callback(&list, row, 0);
}
