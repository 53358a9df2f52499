/*
 * Sizes a 1024 x 768 container that draws nothing but its children; hit tests answer client unless
 * a hit-test callback is set, when the base class decides.
 */
#include "game/controls/KVRDlgGameType.h"

KVRDlgGameType::KVRDlgGameType()
{
    m_Width = 1024;
    m_Height = 768;
}

int KVRDlgGameType::HitTest(int x, int y)
{
    if (m_Callbacks[GV_CB_HIT_TEST])
        return GVGUIWindow::HitTest(x, y);
    return GV_HIT_CLIENT;
}

void KVRDlgGameType::Render()
{
    if (!IsVisible())
        return;
    // By index: drawing may open or close windows.
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->Render();
}
