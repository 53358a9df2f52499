/*
 * Hands its id prefix to the base, whose scenes run unchanged.
 */
#include "game/controls/KVRHelpRelaxDemo.h"

KVRHelpRelaxDemo::KVRHelpRelaxDemo() : KVRHelpPlayDemo("DLG_HELP_RELAX_") {}

KVRHelpRelaxDemo::~KVRHelpRelaxDemo() = default;
