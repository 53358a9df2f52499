#pragma once

#include "game/controls/KVRHelpPlayDemo.h"

// The Relax help page's conductor ("DLG_HELP_RELAX_ANITIMER"): the three play
// scenes on the page's "DLG_HELP_RELAX_" windows.
class KVRHelpRelaxDemo : public KVRHelpPlayDemo
{
public:
    KVRHelpRelaxDemo();
    ~KVRHelpRelaxDemo() override;
};
