#pragma once

#include "engine/gui/GVGUIButton.h"
#include "game/controls/KVRSize.h"

// One of the side panel's five bonus buttons: a picture of four cells, empty
// (0), normal (1), hovered (2) and held (3); it shows the empty cell whatever
// the pointer does while the current player has none of its bonus left (or
// no player is current). The enabled flag plays no part.
class KVRButtonBonus2 : public GVGUIButton
{
public:
    KVRButtonBonus2();

    static KVRSize GetDefaultSize() { return KVRSize{45, 80}; }
    // Bonus 0 .. 4: the picture "KVR_BONUS2_01" .. "KVR_BONUS2_05" and the
    // profile's count it reads; the click callback reads it back to arm it.
    void SetBonus(int bonus) { m_Bonus = bonus; }
    int GetBonus() const { return m_Bonus; }
    void Render() override;

private:
    int m_Bonus = 0;
};
