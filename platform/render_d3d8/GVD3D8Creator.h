#pragma once

class GVObject;

// The class-factory creator of the Direct3D 8 render system (GV_CLASS_RENDER_D3D8).
GVObject* GVCreateD3D8RenderSystem();
