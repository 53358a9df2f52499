#pragma once

// The frame benchmark's real screens: the program itself (the executable's
// services and hooks, the generated data in a temporary folder, the software
// Direct3D 8 device) at 1024 x 768, brought by a scripted player to the main
// menu with its snow and ticker, the Quest world map and a Quest game in the
// middle of a burst. Each screen is measured for `frames` frames with one
// raster thread and with the device's default workers for all cores, the two
// taking turns of a tenth of the frames each, so that the machine's other
// work, which comes and goes within a run, weighs on both alike; a frame is
// the loop's whole turn (the world's update and drawing and the present). The
// menu and the map run at 60 frames a second of game time; the burst is held
// still (the clock stops) so that every frame shows it. Straight after each
// turn, the machine alone is measured the same way: as many frames of fixed
// arithmetic on as many threads, each about the screen's median, so that a
// reader can tell the game's uneven frames from the machine's. Prints one line
// a screen and way of drawing, "screen <name>|<workers>|<fps>|<median ms>|
// <slowest ms>|<frames over 2 x median>|<machine's median>|<machine's slowest>|
// <machine's frames over 2 x median>", for the parent run to read; 0 when every
// screen was measured.
int RunRealScreenFrames(int frames);

// The parent's side: runs `self --screens frames` as a child (the program
// wants SDL to itself) and prints its figures as a table with the targets:
// 60 frames a second with one raster thread, no frame slower than twice the
// median; and a line a screen, "met" or "not met", for the device on a busy
// machine: all cores at least as fast as one raster thread, with no more
// slow frames than the machine alone's on the same threads plus 1 % of the
// frames. `load` is the number of busy threads the caller keeps running
// beside it (BackgroundLoad), for the figures to say.
void PrintRealScreenFrames(const char* self, int frames, int load);
