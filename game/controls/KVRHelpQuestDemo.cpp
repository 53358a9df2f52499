#include "game/controls/KVRHelpQuestDemo.h"

#include "game/controls/KVRHelpIceCube.h"

KVRHelpQuestDemo::KVRHelpQuestDemo() : KVRHelpPlayDemo("DLG_HELP_QUEST_") {}

KVRHelpQuestDemo::~KVRHelpQuestDemo() = default;

void KVRHelpQuestDemo::RunDemoStep()
{
    // The frame time the other clocks had; the scenes do not change it.
    const float dt = FrameDelta();
    KVRHelpPlayDemo::RunDemoStep();
    t4 += dt;
    KVRHelpIceCube* cube = Find<KVRHelpIceCube>("ICECUBE");
    if (t4 > 4.4f)
    {
        // The cube keeps its last stage for this one step.
        t4 = 0.0f;
        return;
    }
    if (!cube)
        return;
    if (t4 > 2.4f)
        cube->stage = 4;
    else if (t4 > 1.6f)
        cube->stage = 3;
    else if (t4 > 0.8f)
        cube->stage = 2;
    else
        cube->stage = 1;
}
