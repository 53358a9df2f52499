#pragma once

#include <memory>

class GVImage;

// How far a drawn RGB frame lies from its golden picture: a pixel differs when
// one of its channels is more than the tolerance apart. A frame of another size
// differs everywhere.
struct TestImageDiff
{
    int differing = 0;
    // Largest channel difference over all pixels.
    int maxChannel = 0;
    int width = 0;
    int height = 0;
    // Red where a pixel differs, grey (a quarter of the frame's brightness)
    // elsewhere, so the faults show against the picture; RGB, engine row order.
    std::unique_ptr<GVImage> picture;
};

TestImageDiff DiffTestImages(const GVImage& actual, const GVImage& golden, int tolerance);
