#pragma once

// The controls' own measures in design units to pixels by the world's
// interface factors (KVRGameWorld::ScaleX and ScaleY, truncated toward zero);
// without a world a design unit is a pixel.
namespace KVRUiScale
{
int X(int v);
int Y(int v);
}
