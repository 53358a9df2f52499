#pragma once

#include <string>

class GVImage;

// The golden-picture routine of the frame tests (GoldenUpdateRequested and
// TestOutputDirectory in TestImageFiles.h): a frame that does not match leaves
// itself and a picture of its differences in the test output folder.

// Empty when the frame matches the golden picture (at most maxDiffering pixels
// with a channel more than tolerance apart); otherwise the failure to report,
// after writing stem + "_actual.png" and stem + "_diff.png".
std::string CompareWithGolden(const GVImage& frame, const std::string& goldenPath, int tolerance, int maxDiffering,
                              const std::string& stem);

// The whole step of a golden test: with the update asked for, the frame is
// written as the golden picture (written set, or a failure when it cannot be);
// otherwise the comparison above.
struct GoldenCheck
{
    bool written = false;
    std::string failure;
};
GoldenCheck CheckGolden(const GVImage& frame, const std::string& goldenPath, int tolerance, int maxDiffering,
                        const std::string& stem);
