/*
 * Shows text rows from the top down in coordinates whose y grows upward, and turns clicks back
 * into row indices with matching arithmetic. m_Rows holds the texts and the selection, m_ScrollBar
 * the scroll position; FirstRow joins them, and both drawing and clicking start from it. The bar
 * gets no events from the GUI manager, so the mouse handlers pass on those that fall in its strip,
 * shifted to its corner. Selecting a row runs a callback that may destroy the list.
 */
#include "engine/gui/GVGUIListBox.h"

#include "engine/core/GVIInput.h"
#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIDraw.h"
#include "engine/gui/GVGUIManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"

#include <algorithm>

namespace
{
// One flag for the whole GUI: the cursor is in some list's scroll strip.
bool g_InScrollStrip = false;
}

GVGUIListBox::GVGUIListBox()
{
    m_Width = m_Height = 200;
    m_Style |= GV_WSTYLE_PLAIN | GV_WSTYLE_CHILD;
    m_ScrollBar.Hide();
    m_ScrollBar.SetVertical();
    m_ScrollBar.SetParent(this);
    m_ScrollBar.SetPos(0);
}

GVGUIListBox::~GVGUIListBox()
{
    GVGUIListBox::Release();
    // The bar is not a registered child: let it go before it is destroyed.
    m_ScrollBar.SetParent(nullptr);
}

void GVGUIListBox::Release()
{
    GVGUIWindow::Release();
    m_Style |= GV_WSTYLE_PLAIN | GV_WSTYLE_CHILD;
    m_Width = m_Height = 200;
    m_LineHeight = 16;
    m_FontName.clear();
    m_Rows.Clear();
    m_Rows.SetCallback(nullptr);
    m_Pressed = m_Hovered = 0;
}

// Whole rows only: height 200 at line height 16 gives 12, with 8 pixels left over.
int GVGUIListBox::VisibleRows() const
{
    return m_LineHeight > 0 ? m_Height / m_LineHeight : 0;
}

bool GVGUIListBox::Overflows() const
{
    // Formed in 64 bits so that a large count does not overflow: 12 rows take 192 of 200 pixels
    // and fit, 13 take 208 and do not.
    return static_cast<long long>(m_Rows.Count()) * m_LineHeight > m_Height;
}

bool GVGUIListBox::InScrollStrip(int x, int y) const
{
    return PointInRect(x, y, m_Width - 22, 2, 20, m_Height - 4) != 0;
}

int GVGUIListBox::FirstRow()
{
    // With 30 rows and 12 visible the last start is 18, so a bar position of 25 yields 18; a list
    // that fits yields 0.
    const int last = std::max(0, GetItemCount() - VisibleRows());
    return std::clamp(m_ScrollBar.GetPos(), 0, last);
}

void GVGUIListBox::AddItem(GVString text)
{
    m_Rows.Add(std::move(text));
    m_ScrollBar.SetMin(0);
    m_ScrollBar.SetMax(GetItemCount() - VisibleRows());
    m_ScrollBar.SetStep(1);
    m_ScrollBar.SetPos(FirstRow());
}

void GVGUIListBox::DeleteItem(int index)
{
    m_Rows.Remove(index);
}

void GVGUIListBox::Clear()
{
    m_Rows.Clear();
    m_ScrollBar.SetPos(0);
}

void GVGUIListBox::SetSelected(int row)
{
    m_Rows.Select(*this, row, VisibleRows(), m_ScrollBar);
}

int GVGUIListBox::OnLButtonDown(int x, int y)
{
    m_Pressed = 1;
    const auto alive = AliveFlag();
    if (Overflows() && InScrollStrip(x, y))
    {
        m_ScrollBar.OnLButtonDown(x - (m_Width - 22), y - 2);
    }
    else if (m_LineHeight > 0)
    {
        const int rest = m_Height - VisibleRows() * m_LineHeight;
        // y counts up from the bottom. With height 200 and line height 16, y 190 gives 12 - 198 /
        // 16 = 0, the top row; y 5 gives 12 - 13 / 16 = 12, one below the whole rows, which Select
        // ignores if the list has no such row.
        int row = m_Height / m_LineHeight - (rest + y) / m_LineHeight;
        if (Overflows())
            row += FirstRow();
        SetSelected(row);
    }
    // The selection callback may have destroyed the list, and then no member may be touched.
    if (!*alive)
        return 0;
    return CallUser(GV_CB_LBUTTON_DOWN, x, y);
}

int GVGUIListBox::OnLButtonUp(int x, int y)
{
    if (m_Hovered && m_Pressed && IsEnabled())
    {
        m_Pressed = 0;
        if (Overflows() && InScrollStrip(x, y))
            m_ScrollBar.OnLButtonUp(x - (m_Width - 22), y - 2);
    }
    return CallUser(GV_CB_LBUTTON_UP, x, y);
}

int GVGUIListBox::OnMouseMove(int x, int y)
{
    if (Overflows() && InScrollStrip(x, y))
    {
        // One flag serves every list because the manager sends the old window's leave, which
        // lowers it, before the new window's first move.
        if (!g_InScrollStrip)
        {
            g_InScrollStrip = true;
            m_ScrollBar.OnMouseEnter(x - (m_Width - 22), y - 2);
        }
        else
        {
            m_ScrollBar.OnMouseMove(x - (m_Width - 22), y - 2);
        }
    }
    else if (g_InScrollStrip)
    {
        g_InScrollStrip = false;
        m_ScrollBar.OnMouseLeave(0, 0);
    }
    return CallUser(GV_CB_MOUSE_MOVE, x, y);
}

int GVGUIListBox::OnMouseEnter(int a, int b)
{
    m_Hovered = 1;
    // A press released outside the list is forgotten on return; one still held goes on.
    if (m_Pressed && LeftButtonIsUp())
        m_Pressed = 0;
    return CallUser(GV_CB_MOUSE_ENTER, a, b);
}

int GVGUIListBox::OnMouseLeave(int a, int b)
{
    m_Hovered = 0;
    if (g_InScrollStrip)
    {
        g_InScrollStrip = false;
        m_ScrollBar.OnMouseLeave(0, 0);
    }
    return CallUser(GV_CB_MOUSE_LEAVE, a, b);
}

void GVGUIListBox::Render()
{
    GVGUIManager* gui = GetGUIManager();
    GVIRenderSystem* render = GetRenderSystem();
    GVGUIFont* font = GVGUIDraw::SelectFont(m_FontName);
    const GVPoint at = DrawPos();
    const int X = at.x, Y = at.y, W = m_Width, H = m_Height, h = m_LineHeight;
    const int visible = VisibleRows();

    if (GetItemCount() < visible)
    {
        m_ScrollBar.Hide();
    }
    else
    {
        m_ScrollBar.Show();
        m_ScrollBar.SetSize(20, H - 4);
        // Qualified to place the bar as a window; its own SetPos with one argument sets the scroll
        // position.
        m_ScrollBar.GVGUIWindow::SetPos(W - 22, 2);
    }

    GVGUIDraw::Box(X, Y, W, H, "COLOR_WND_BACK");
    render->EnableTexturing();

    if (font && h > 0)
    {
        const int previous = font->GetHeight();
        font->SetHeight(h);
        render->SetTexture(font->GetTexture());
        const int first = FirstRow();
        const int last = std::min(first + visible, GetItemCount());
        const int right = Overflows() ? X + W - 22 : X + W - 1;
        auto row = m_Rows.From(first);
        for (int i = first, k = 1; i < last; ++i, ++k, ++row)
        {
            if (i == GetSelected())
            {
                render->DisableTexturing();
                render->SetColorPtr(gui->GetColor("COLOR_WND_BACK_MOUSE_OVER"));
                // Line k starts k line heights below the top: at height 200 and line height 16, k
                // 1 covers 184 to 199, the pixels OnLButtonDown maps to the first row shown.
                render->DrawRect(X + 1, Y + H - k * h, right, Y + H - (k - 1) * h - 1, 1, 0.0f);
                // The text is drawn in the border colour, so that colour is put back after the
                // highlight.
                render->SetColorPtr(gui->GetColor("COLOR_WND_BORDER"));
                render->EnableTexturing();
                render->SetTexture(font->GetTexture());
            }
            font->Draw(static_cast<float>(X + 2), static_cast<float>(Y + H - k * h - 2), "%s", row->c_str());
        }
        font->SetHeight(previous);
    }
    m_ScrollBar.Render();
}
