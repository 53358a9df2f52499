#pragma once

#include "engine/gui/GVGUIButton.h"
#include "game/board/KVRIBonusButton.h"
#include "game/controls/KVRSize.h"

// The flying bonus button "DLG_GAMEMENU_BTN_BONUS_FLY": the whole picture of
// its bonus, the same in every state. With its effect flag set, showing it
// starts the board's bonus-button trail and hiding it lets the trail end; the
// trail belongs to the board, so destroying the button leaves it alone.
class KVRButtonBonus : public GVGUIButton, public KVRIBonusButton
{
public:
    KVRButtonBonus();

    static KVRSize GetDefaultSize() { return KVRSize{48, 48}; }
    // Bonus 0 .. 4, picture "KVR_BONUS_01" .. "KVR_BONUS_05".
    void SetBonus(int bonus) override { m_Bonus = bonus; }
    int GetBonus() const { return m_Bonus; }
    void SetEffect(int on) override { m_Effect = on; }
    int GetEffect() const { return m_Effect; }

    // Each Show with the flag replaces the board's trail with a new one.
    void Show() override;
    void Hide() override;
    void Render() override;

private:
    int m_Bonus = 0;
    int m_Effect = 0;
};
