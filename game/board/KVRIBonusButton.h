#pragma once

// What the board needs of the flying bonus button "DLG_GAMEMENU_BTN_BONUS_FLY"
// beyond a GUI window's Show and Hide: its effect flag (Show then starts the
// board's trail through KVRField::CreateBonusButtonEffect and Hide lets it end)
// and the bonus picture it carries. The skinned bonus button implements it.
class KVRIBonusButton
{
public:
    virtual ~KVRIBonusButton() = default;
    virtual void SetEffect(int on) = 0;
    virtual void SetBonus(int bonus) = 0;
};
