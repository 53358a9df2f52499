#pragma once

#include "engine/gui/GVGUIStatic.h"
#include "game/controls/KVRSize.h"

// A spinning coin of the Relax rating panel: one row of eight frames of its
// picture per coin (0 gold, 1 silver, 2 bronze), one frame further every 0.2 s
// of the world's frame time while it is drawn. Its caption is not drawn.
class KVRMoneyCoins : public GVGUIStatic
{
public:
    KVRMoneyCoins();
    ~KVRMoneyCoins() override;
    // The coin, its gathered time and its frame back to 0, then the label's reset.
    void Release() override;

    static KVRSize GetDefaultSize() { return KVRSize{32, 32}; }
    void Render() override;

    // The row of the picture; the creator sets it after attaching the widget.
    int coin = 0;

private:
    float m_Time = 0.0f;
    int m_Frame = 0;
};
