#pragma once

struct FrameBenchScene;

// The benchmark's best case for OpenGL on a software rasteriser: the scene drawn
// by a small OpenGL 1.1 program written for speed rather than through the
// render-system interface. Textures are uploaded once; each frame is five
// vertex-array draws, one per texture in drawing order (the glyphs are quads
// from the one font texture); the opaque background is drawn without blending
// or alpha test; there is no depth buffer and one swap a frame.
//
// Runs in its own process (the caller sets LP_NUM_THREADS) and prints one line
// "glref <presenting fps> <not presenting fps> <without glyphs fps> <renderer>",
// or "gl-error <reason>". Returns the process's exit code.
int RunGLReferenceFrame(const FrameBenchScene& scene, double seconds);
