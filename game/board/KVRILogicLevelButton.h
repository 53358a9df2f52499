#pragma once

// What the board's level loading needs of the Logic panel's level buttons
// "DLG_GAMEMENULOGIC_SMALLBTN1" .. "DLG_GAMEMENULOGIC_SMALLBTN5": the frame
// that marks the button of the level being played. The skinned Logic level
// button implements it.
class KVRILogicLevelButton
{
public:
    virtual ~KVRILogicLevelButton() = default;
    virtual void SetCurrent(int current) = 0;
};
