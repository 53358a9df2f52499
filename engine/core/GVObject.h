#pragma once

// Root of every engine class with a virtual interface. Its three operations come
// first in every derived class: destruction, Release (shut down without being
// destroyed) and Dump (write the object's state to the log).
class GVObject
{
public:
    GVObject() = default;
    GVObject(const GVObject&) = delete;
    GVObject& operator=(const GVObject&) = delete;
    virtual ~GVObject() = default;

    virtual void Release() {}
    virtual void Dump() {}
};
