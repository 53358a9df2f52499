#pragma once

class GVObject;

// The class factory's creator of the OpenGL render system (class id 5).
GVObject* GVCreateGLRenderSystem();
