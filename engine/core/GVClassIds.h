#pragma once

// Class ids of the class factory.
enum GVClassId : int
{
    GV_CLASS_OBJECT = 0,
    GV_CLASS_LOG = 1,
    GV_CLASS_LOG2 = 2,
    GV_CLASS_ENGINE_CORE = 3,
    GV_CLASS_WINDOW = 4,
    GV_CLASS_RENDER_GL = 5,
    GV_CLASS_RENDER_D3D8 = 6,
    GV_CLASS_INPUT = 7,
};
