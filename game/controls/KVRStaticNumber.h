#pragma once

#include "engine/gui/GVGUIStatic.h"

// An outlined line of text, right-aligned so that it ends at the label's x:
// its caption, or live the int bound to it (a score, a count), read at every
// draw. A bound 0 shows in a pale blue, every other text in yellow.
class KVRStaticNumber : public GVGUIStatic
{
public:
    KVRStaticNumber();
    ~KVRStaticNumber() override;
    // The label's reset, then unbound.
    void Release() override;

    // The int to show, owned by the caller, who keeps it alive while bound;
    // null shows the caption again.
    void BindValue(int* value) { m_Value = value; }
    void Render() override;

private:
    int* m_Value = nullptr;
};
