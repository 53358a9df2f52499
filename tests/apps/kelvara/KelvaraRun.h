#pragma once

#include <functional>
#include <string>

// Runs the real program in the current working folder (which must hold Data/;
// the options, profiles and log are written there): the executable's services
// in their order, its platform classes, the game's hooks and the engine's
// entry point with the command line. Two things differ: the processor's clock
// rate is measured without its quarter-second wait, and the input is watched:
// onUpdate runs after every update of the real keyboard and mouse (once
// a frame on a screen that polls the input) and after every keyboard or mouse
// event the loop hands to it, on the loop's thread, so a caller can look at
// the game world between frames, push SDL events or end the run with SDL_QUIT.
// onFrame, when given, runs once a frame, in the input's update before
// onUpdate, after the frame's events were taken from the devices.
// Returns the entry point's result. The log page stays open (the program never
// closes it); the caller deletes GetLog() when done.
int RunKelvara(const std::string& commandLine, std::function<void()> onUpdate,
               std::function<void()> onFrame = {});
