/*
 * Builds the engine's own classes directly and the platform classes through a table of creators,
 * which the executable must fill before startup asks for those ids.
 */
#include "engine/core/GVClassFactory.h"

#include "engine/core/GVClassIds.h"
#include "engine/core/GVEngineCore.h"
#include "engine/core/GVLog.h"

#include <new>

namespace
{
// Indexed by the class id itself, so slots 0 to 3 stay unused.
GVClassFactory::Creator g_PlatformCreators[GV_CLASS_INPUT + 1] = {};
}

GVObject* GVClassFactory::GetClassObject(int id)
{
    switch (id)
    {
    case GV_CLASS_OBJECT:
        return new (std::nothrow) GVObject;
    case GV_CLASS_LOG:
    case GV_CLASS_LOG2:
        return new (std::nothrow) GVLog;
    case GV_CLASS_ENGINE_CORE:
        return new (std::nothrow) GVEngineCore;
    case GV_CLASS_WINDOW:
    case GV_CLASS_RENDER_GL:
    case GV_CLASS_RENDER_D3D8:
    case GV_CLASS_INPUT:
        return g_PlatformCreators[id] ? g_PlatformCreators[id]() : nullptr;
    default:
        return nullptr;
    }
}

void GVClassFactory::FreeClassObject(GVObject* object)
{
    if (!object)
        return;
    // Release comes first, while the object is still whole; the destructor runs after it.
    object->Release();
    delete object;
}

void GVClassFactory::RegisterClass(int id, Creator creator)
{
    // Other ids are ignored, which keeps the write inside the table.
    if (id >= GV_CLASS_WINDOW && id <= GV_CLASS_INPUT)
        g_PlatformCreators[id] = creator;
}
