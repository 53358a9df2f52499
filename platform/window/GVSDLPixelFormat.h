#pragma once

struct GVEngineSettings;

// Asks SDL for the OpenGL frame buffer of the settings: double-buffered RGBA
// of their colour bits, their depth and stencil bits, in a compatibility
// context. The window asks before it is made (the X visual is chosen then) and
// the OpenGL render system again before it makes its context. False when SDL
// refuses an attribute.
bool GVSetSDLPixelFormat(const GVEngineSettings& settings);
