#pragma once

#include "engine/core/GVObject.h"

// Makes engine objects by class id. Ids 0 to 3 are the engine's own classes; the
// platform classes (window, the two render systems, input) are registered by the
// executable, which is the one place that chooses implementations.
class GVClassFactory
{
public:
    using Creator = GVObject* (*)();

    // A new object of the class of the id, owned by the caller; null for an id
    // outside 0..7 or a platform id nobody registered.
    static GVObject* GetClassObject(int id);

    // Release, then delete. Null does nothing.
    static void FreeClassObject(GVObject* object);

    // Installs the creator of a platform class (ids 4 to 7); null removes it.
    static void RegisterClass(int id, Creator creator);
};
