#pragma once

#include "engine/gui/GVGUIWindow.h"
#include "game/board/KVRIBonusButton.h"

// The flying bonus button until the skinned one exists: a plain GUI window that
// keeps the effect flag and the bonus picture the board gives it and, like the
// real button, starts the board's trail on Show when the flag is set and lets
// it end on Hide (its lifetime set to 0). The board is g_World's.
class FakeBonusButton final : public GVGUIWindow, public KVRIBonusButton
{
public:
    FakeBonusButton();

    void SetEffect(int on) override { m_Effect = on; }
    void SetBonus(int bonus) override { m_Bonus = bonus; }
    void Show() override;
    void Hide() override;

    int Effect() const { return m_Effect; }
    int Bonus() const { return m_Bonus; }

private:
    int m_Effect = 0;
    int m_Bonus = 0;
};
