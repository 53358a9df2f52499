/*
 * Shows text rows from the top down, with a scroll bar in a strip along the right side whose
 * position is the index of the first row drawn. The bar is a plain member, so the list draws it
 * and passes mouse events on to it, with x shifted to the bar's own origin. Each mouse handler
 * does its own work first and calls the user's callback last. Mouse y grows upwards, so rows are
 * counted back from the top edge.
 */
#include "game/controls/KVRListBox.h"

#include "engine/core/GVServices.h"
#include "engine/media/GVSoundManager.h"
#include "engine/render/GVGUIFont.h"
#include "engine/render/GVIRenderSystem.h"
#include "game/controls/KVRSkinDraw.h"
#include "game/controls/KVRUiScale.h"

#include <algorithm>

// One flag for all lists: true while the cursor is in the strip of the list under it.
bool KVRListBox::s_InScrollStrip = false;

namespace
{
constexpr GVColor kSelectionBar{255, 255, 0, 127};
}

KVRListBox::KVRListBox()
{
    m_Width = GetDefaultSize().width;
    m_Height = GetDefaultSize().height;
    m_Style |= GV_WSTYLE_PLAIN | GV_WSTYLE_CHILD;
    m_ScrollBar.Show();
    m_ScrollBar.SetVertical();
    m_ScrollBar.SetParent(this);
    m_ScrollBar.SetPos(0);
    // The qualified call places the bar's window; the plain SetPos above sets the scroll position.
    m_ScrollBar.GVGUIWindow::SetPos(KVRUiScale::X(340) - KVRUiScale::X(30), KVRUiScale::Y(-5));
    m_ScrollBar.SetSize(KVRUiScale::X(32), KVRUiScale::Y(155));
}

KVRListBox::~KVRListBox()
{
    KVRListBox::Release();
    // The bar is not a registered child: let it go before it is destroyed.
    m_ScrollBar.SetParent(nullptr);
}

void KVRListBox::Release()
{
    // A list closed under the cursor would leave the shared flag set, and the
    // next list's bar would never hear the cursor enter.
    if (m_Hovered)
        s_InScrollStrip = false;
    GVGUIWindow::Release();
    m_Style |= GV_WSTYLE_PLAIN | GV_WSTYLE_CHILD;
    m_Width = GetDefaultSize().width;
    m_Height = GetDefaultSize().height;
    m_Rows.Clear();
    m_Rows.SetCallback(nullptr);
    m_FontName.clear();
    m_ItemHeight = 28;
    m_Pressed = m_Hovered = 0;
}

int KVRListBox::Fit() const
{
    // Whole rows only: a height of 150 with rows of 28 gives 5.
    return static_cast<int>(static_cast<float>(m_Height) / static_cast<float>(ItemHeight()));
}

bool KVRListBox::InScrollStrip(int x, int y) const
{
    const int strip = KVRUiScale::X(32);
    return PointInRect(x, y, m_Width - strip, 0, strip, m_Height) != 0;
}

void KVRListBox::UpdateScrollRange()
{
    m_ScrollBar.SetMin(0);
    // Negative while the list has room to spare: 3 rows where 5 fit give -2. Users of the position
    // have to allow for that.
    m_ScrollBar.SetMax(GetItemCount() - Fit());
    m_ScrollBar.SetStep(1);
}

void KVRListBox::AddItem(GVString text)
{
    m_Rows.Add(std::move(text));
    UpdateScrollRange();
}

void KVRListBox::RemoveItem(int index)
{
    // Asked before the removal, which changes the count.
    const bool wasLast = index == GetItemCount() - 1;
    m_Rows.Remove(index);
    m_ScrollBar.SetMax(GetItemCount() - Fit());
    if (wasLast)
    {
        m_ScrollBar.SetPos(m_ScrollBar.GetMax());
        return;
    }
    // A shorter list must not start below its last full page (a blank line,
    // the thumb off its track); set directly, as SetPos would give the
    // negative maximum of a list that fits.
    const int lastFirst = std::max(0, GetItemCount() - Fit());
    // With 7 rows, 5 of them fitting, and position 2, removing the first row leaves 6, so the last
    // allowed position is 1.
    m_ScrollBar.PlacePos(std::clamp(m_ScrollBar.GetPos(), 0, lastFirst));
}

int KVRListBox::RowAt(int y)
{
    const int h = ItemHeight();
    const int spare = m_Height - Fit() * h;
    // For height 150, rows of 28 and an offset of 10, y = 60 gives (10 + 10 + 60) / 28 = 2, hence
    // row 5 - 2 = 3; at scroll position 2 that is item 5.
    const int fromBottom = (spare + KVRUiScale::Y(10) + y) / h;
    int row = m_Height / h - fromBottom;
    // The position counts only when the rows overflow the list, so a negative one is never added.
    // The product is taken in 64 bits so that a long list cannot overflow it.
    if (static_cast<long long>(GetItemCount()) * h > m_Height)
        row += m_ScrollBar.GetPos();
    if (row < 0)
        row = 0;
    // This limit must come after the one at 0: for an empty list it turns 0 into -1.
    if (row > GetItemCount() - 1)
        row = GetItemCount() - 1;
    return row;
}

int KVRListBox::OnLButtonDown(int x, int y)
{
    m_Pressed = 1;
    // Taken before anything else runs, because a handler called from below may destroy the list;
    // after that no member may be touched.
    const auto alive = AliveFlag();
    if (InScrollStrip(x, y))
    {
        m_ScrollBar.OnLButtonDown(x - m_Width + KVRUiScale::X(32), y);
    }
    else
    {
        // An empty list gives -1, which selects nothing; the press still clicks.
        SetSelected(RowAt(y));
        GetSoundManager()->PlaySample("SND_BTNCLICK");
    }
    if (!*alive)
        return 0;
    return CallUser(GV_CB_LBUTTON_DOWN, x, y);
}

int KVRListBox::OnLButtonUp(int x, int y)
{
    const auto alive = AliveFlag();
    // A release counts only over the list that took the press. One let go elsewhere leaves
    // m_Pressed set until the cursor enters again.
    if (m_Hovered && m_Pressed && IsEnabled())
    {
        m_Pressed = 0;
        if (InScrollStrip(x, y))
            m_ScrollBar.OnLButtonUp(x - m_Width + KVRUiScale::X(32), y);
    }
    if (!*alive)
        return 0;
    return CallUser(GV_CB_LBUTTON_UP, x, y);
}

int KVRListBox::OnMouseMove(int x, int y)
{
    const auto alive = AliveFlag();
    if (InScrollStrip(x, y))
    {
        const int xs = x - m_Width + KVRUiScale::X(32);
        // The bar gets one enter when the cursor comes into the strip, moves while it stays there,
        // and one leave when it goes.
        if (s_InScrollStrip)
        {
            m_ScrollBar.OnMouseMove(xs, y);
        }
        else
        {
            s_InScrollStrip = true;
            m_ScrollBar.OnMouseEnter(xs, y);
        }
    }
    else if (s_InScrollStrip)
    {
        s_InScrollStrip = false;
        m_ScrollBar.OnMouseLeave(0, 0);
    }
    if (!*alive)
        return 0;
    return CallUser(GV_CB_MOUSE_MOVE, x, y);
}

int KVRListBox::OnMouseEnter(int a, int b)
{
    m_Hovered = 1;
    if (m_Pressed && LeftButtonIsUp())
        m_Pressed = 0;
    return CallUser(GV_CB_MOUSE_ENTER, a, b);
}

int KVRListBox::OnMouseLeave(int a, int b)
{
    m_Hovered = 0;
    // The cursor can leave the list straight from the strip, without a move outside it, so the bar
    // is told here too.
    if (s_InScrollStrip)
    {
        s_InScrollStrip = false;
        m_ScrollBar.OnMouseLeave(0, 0);
    }
    return CallUser(GV_CB_MOUSE_LEAVE, a, b);
}

void KVRListBox::Render()
{
    GVIRenderSystem* render = GetRenderSystem();
    if (!render)
        return;
    GVGUIFont* font = KVRSkinDraw::SelectFont(m_FontName);
    const GVPoint at = DrawPos();
    const int x = at.x, y = at.y, h = ItemHeight();
    // Scrolling is possible exactly when some row does not fit.
    m_ScrollBar.SetEnabled(GetItemCount() > Fit() ? 1 : 0);

    if (font)
    {
        const int previous = font->GetHeight();
        font->SetHeight(h);
        render->SetTexture(font->GetTexture());
        // A list that fits can hold a negative position; drawing then starts at row 0.
        const int first = std::max(0, m_ScrollBar.GetPos());
        const int last = std::min(first + Fit(), GetItemCount());
        render->SetColor(KVRSkinDraw::kBlack);
        // A position beyond the end must not take the iterator past the last row; the loop then
        // draws nothing.
        auto row = m_Rows.From(std::min(first, GetItemCount()));
        // k counts lines from the top, starting at 1: line k has its lower edge k row heights
        // below the top of the list.
        for (int i = first, k = 1; i < last; ++i, ++k, ++row)
        {
            if (i == GetSelected())
            {
                render->DisableTexturing();
                render->SetColor(kSelectionBar);
                render->DrawRectAlt(x + 1, y + m_Height - k * h, x + m_Width - KVRUiScale::X(32),
                                    y + m_Height - (k - 1) * h - 1, 1, 0.0f);
                render->SetColor(KVRSkinDraw::kBlack);
                render->EnableTexturing();
                // The bar was drawn without texture, so the black colour and the font's texture
                // are set again for the glyphs.
                render->SetTexture(font->GetTexture());
            }
            // A row too wide for the list at the row height (a name of
            // sixteen W's) is drawn lower, on the same middle.
            const int room = m_Width - KVRUiScale::X(32) - 2 * KVRUiScale::X(5);
            const int height = KVRSkinDraw::FittingHeight(*font, row->c_str(), h, room);
            font->SetHeight(height);
            // The text goes in as an argument of "%s", so a percent sign in a row is drawn as it
            // is. A row of 28 fitted to 20 is raised by 4.
            font->Draw(static_cast<float>(x + KVRUiScale::X(5)),
                       static_cast<float>(y + m_Height - k * h - KVRUiScale::Y(2) + (h - height) / 2), "%s",
                       row->c_str());
            // Back to the row height, so that one narrowed row does not affect the next.
            font->SetHeight(h);
        }
        font->SetHeight(previous);
    }
    // The text colour was black; white keeps the bar's pictures from being tinted by it.
    render->SetColor(KVRSkinDraw::kWhite);
    m_ScrollBar.Render();
    render->SetColor(KVRSkinDraw::kWhite);
}
