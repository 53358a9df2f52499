/*
 * Adds the board's trail effect to a plain window's showing and hiding. Both calls run the base
 * window first, then look at the effect flag and look up the board afresh, so a test may run
 * without a world or a board.
 */
#include "tests/fakes/FakeBonusButton.h"

#include "game/app/KVRGameWorld.h"
#include "game/board/KVRField.h"
#include "game/board/KVRFieldEffects.h"

namespace
{
KVRField* WorldBoard()
{
    return g_World ? g_World->field : nullptr;
}
}

// The real button's size and control style.
FakeBonusButton::FakeBonusButton()
{
    m_Width = 48;
    m_Height = 48;
    m_Style = GV_WSTYLE_PLAIN | GV_WSTYLE_CHILD;
}

void FakeBonusButton::Show()
{
    GVGUIWindow::Show();
    if (m_Effect)
        if (KVRField* board = WorldBoard())
            board->CreateBonusButtonEffect();
}

void FakeBonusButton::Hide()
{
    GVGUIWindow::Hide();
    if (m_Effect)
        if (KVRField* board = WorldBoard())
            KVRFieldEffects::StopEmitting(board->bonusButtonEffect);
}
