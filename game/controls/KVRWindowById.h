#pragma once

#include "engine/core/GVServices.h"
#include "engine/gui/GVGUIManager.h"

// The GUI window registered under the id when it is of class T; null when no
// window has the id, it is of another class or there is no GUI manager. The
// help demonstrations look their windows up at every step, so a page that lacks
// one only loses what that window would have shown.
template <typename T>
T* KVRWindowById(const GVString& id)
{
    GVGUIManager* gui = GetGUIManager();
    return gui ? dynamic_cast<T*>(gui->GetWindow(id)) : nullptr;
}
