#pragma once

#include "game/controls/KVRHelpPlayDemo.h"

// The Quest help page's conductor ("DLG_HELP_QUEST_ANITIMER"): the three play
// scenes on the page's "DLG_HELP_QUEST_" windows, and a fourth loop of 4.4 s that
// shows the ice cube ("DLG_HELP_QUEST_ICECUBE") breaking through its first four
// stages.
class KVRHelpQuestDemo : public KVRHelpPlayDemo
{
public:
    KVRHelpQuestDemo();
    ~KVRHelpQuestDemo() override;

    void RunDemoStep() override;

    // Seconds into the cube's cycle.
    float t4 = 0.0f;
};
