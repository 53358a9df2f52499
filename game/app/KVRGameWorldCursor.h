#pragma once

#include <cstdint>

// The game's cursor drawing, registered with the GUI manager at start-up: the
// frame cursorFrame of "KVR_CURSOR_TEX" hanging below and right of the GUI
// cursor; one frame step whenever cursorClock passes 0.1 s.
void Cursor_Draw();
// The cursor animation's frame (0..15) and seconds since its last step; they
// live for the whole run.
extern int32_t cursorFrame;
extern float cursorClock;
