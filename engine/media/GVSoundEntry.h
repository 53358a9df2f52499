#pragma once

// One loaded sample or music track of the sound manager.
struct GVSoundEntry
{
    int SampleId = -1;
    int Loop = 0;     // 1 for music, handed to the backend when playing
    int Channel = -1; // the channel last used to play it; -1 when none
};
