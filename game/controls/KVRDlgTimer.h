#pragma once

#include "game/controls/KVRDlgFrame.h"

// The Quest countdown "DLG_GAMEMENU_TIMER" in the bottom-right corner: a
// skinned frame over a bar that empties from right to left as the level's
// play time runs out. In the last 30 seconds it ticks "SND_TIMER" once a
// second, switching the bar between its calm and its flash picture on each
// tick. It only shows and ticks: the game writes the two times every frame
// and decides what the end of the time means. Nothing ticks while the board
// slides in or out or has ended the level.
class KVRDlgTimer : public KVRDlgFrame
{
public:
    KVRDlgTimer();
    ~KVRDlgTimer() override;
    // The frame's reset and skin release, then the times, the countdown, the
    // phase and the 255 x 63 size of a new timer.
    void Release() override;

    static void ReleaseSkin();
    // The warning tick, run by every draw.
    void UpdateTickSound();
    void Render() override;

    // Seconds; a limit of 0 or less shows an empty bar.
    float timeLimit = 270.0f;
    float timeElapsed = 0.0f;

private:
    void SetDefaults();

    // Seconds to the next tick; negative until the warning starts, and once
    // started it is never reset but by Release.
    float m_TickCountdown = -1.0f;
    // The fill picture, 1 calm or 2 flash.
    int m_Phase = 1;
};
