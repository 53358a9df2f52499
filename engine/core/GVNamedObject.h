#pragma once

#include "engine/core/GVObject.h"
#include "engine/core/GVString.h"

// A root object with a name: the base of GUI windows (the name is the window id),
// GUI fonts and the font manager.
class GVNamedObject : public GVObject
{
public:
    const GVString& GetName() const { return m_Name; }
    void SetName(const GVString& name) { m_Name = name; }

protected:
    GVString m_Name;
};
