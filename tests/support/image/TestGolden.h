#pragma once

#include <gtest/gtest.h>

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
    std::string path;
};
GoldenCheck CheckGolden(const GVImage& frame, const std::string& goldenPath, int tolerance, int maxDiffering,
                        const std::string& stem);

// The same step for a golden file of bytes, which the test compares itself:
// with the update asked for, the bytes are written as the golden file;
// otherwise nothing is done (written unset, no failure).
GoldenCheck UpdateGoldenFile(const std::string& bytes, const std::string& goldenPath);

// In a test body after the step: a golden file written instead of compared
// ends the test as skipped, so that a rewriting run reads as one. A macro, as
// GTEST_SKIP returns from the test body itself.
#define KELVARA_SKIP_IF_GOLDEN_WRITTEN(check)                                                                \
    if (!(check).written)                                                                                    \
    {                                                                                                        \
    }                                                                                                        \
    else                                                                                                     \
        GTEST_SKIP() << "KELVARA_UPDATE_GOLDEN=1: wrote " << (check).path << " instead of comparing"
