/*
 * Compares level 0 of two images in one pass over the pixels, filling the counts and the marked
 * picture together; judging the result is left to the caller.
 */
#include "tests/support/image/TestImageDiff.h"

#include "engine/image/GVImage.h"

#include <algorithm>
#include <cstdlib>

TestImageDiff DiffTestImages(const GVImage& actual, const GVImage& golden, int tolerance)
{
    TestImageDiff diff;
    // An empty frame returns the defaults: nothing differing, size 0 and a null picture.
    if (actual.GetLevelCount() == 0)
        return diff;
    const GVMipLevel* a = actual.GetLevel(0);
    diff.width = a->Width;
    diff.height = a->Height;
    const bool sameSize = golden.GetLevelCount() > 0 && golden.GetLevel(0)->Width == a->Width &&
                          golden.GetLevel(0)->Height == a->Height;
    // A golden without levels counts as another size. The picture stays null on this path.
    if (!sameSize)
    {
        diff.differing = a->Width * a->Height;
        diff.maxChannel = 255;
        return diff;
    }
    diff.picture = std::make_unique<GVImage>();
    diff.picture->Allocate(GV_IMAGE_FORMAT_RGB, a->Width, a->Height);
    for (int y = 0; y < a->Height; ++y)
        for (int x = 0; x < a->Width; ++x)
        {
            const GVRGB p = actual.GetPixel(x, y);
            const GVRGB q = golden.GetPixel(x, y);
            // A pixel is judged by its worst channel, not by a sum: gaps of 2, 5 and 1 give 5,
            // which a tolerance of 5 still accepts.
            const int d = std::max({std::abs(p.R - q.R), std::abs(p.G - q.G), std::abs(p.B - q.B)});
            diff.maxChannel = std::max(diff.maxChannel, d);
            if (d > tolerance)
            {
                ++diff.differing;
                diff.picture->SetPixel(x, y, GVColor(255, 0, 0));
            }
            else
            {
                // Divides by 3 for the mean and by 4 for the quarter: white gives 765 / 12 = 63.
                const auto grey = static_cast<uint8_t>((p.R + p.G + p.B) / 12);
                diff.picture->SetPixel(x, y, GVColor(grey, grey, grey));
            }
        }
    return diff;
}
