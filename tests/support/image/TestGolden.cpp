/*
 * Compares a rendered frame with a stored PNG or, when an update is requested, writes the new
 * golden file instead. CheckGolden chooses between the two and passes the comparison to
 * CompareWithGolden, whose empty string means a match. UpdateGoldenFile covers only the writing
 * half, for byte files. Failures come back as text for the calling test to report.
 */
#include "tests/support/image/TestGolden.h"

#include "engine/image/GVImage.h"
#include "tests/support/image/TestImageDiff.h"
#include "tests/support/image/TestImageFiles.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

std::string CompareWithGolden(const GVImage& frame, const std::string& goldenPath, int tolerance, int maxDiffering,
                              const std::string& stem)
{
    const std::unique_ptr<GVImage> golden = ReadTestPng(goldenPath);
    if (!golden)
        return "no golden picture at " + goldenPath + "; run with KELVARA_UPDATE_GOLDEN=1 to write it";
    const TestImageDiff diff = DiffTestImages(frame, *golden, tolerance);
    // The limit is inclusive: with maxDiffering 5, five differing pixels pass and six fail. A
    // match returns before any picture is written.
    if (diff.differing <= maxDiffering)
        return std::string();
    const std::filesystem::path out = TestOutputDirectory();
    const std::string actualPath = (out / (stem + "_actual.png")).string();
    const std::string diffPath = (out / (stem + "_diff.png")).string();
    WriteTestPng(frame, actualPath);
    if (diff.picture)
        WriteTestPng(*diff.picture, diffPath);
    std::ostringstream message;
    message << diff.differing << " pixels differ by more than " << tolerance << " (largest difference "
            << diff.maxChannel << ", at most " << maxDiffering << " allowed); frame written to " << actualPath
            << ", differences (red) to " << diffPath;
    return message.str();
}

GoldenCheck CheckGolden(const GVImage& frame, const std::string& goldenPath, int tolerance, int maxDiffering,
                        const std::string& stem)
{
    GoldenCheck check;
    check.path = goldenPath;
    if (!GoldenUpdateRequested())
    {
        check.failure = CompareWithGolden(frame, goldenPath, tolerance, maxDiffering, stem);
        return check;
    }
    // The error is not examined here, because a folder that could not be made shows up as a failed
    // write just below.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path(), error);
    check.written = WriteTestPng(frame, goldenPath);
    if (!check.written)
        check.failure = "could not write " + goldenPath;
    return check;
}

GoldenCheck UpdateGoldenFile(const std::string& bytes, const std::string& goldenPath)
{
    GoldenCheck check;
    check.path = goldenPath;
    if (!GoldenUpdateRequested())
        return check;
    std::ofstream file(goldenPath, std::ios::binary);
    // The stream buffers its output, so a full disk may only show at the flush. Both results must
    // hold before the file counts as written.
    check.written = static_cast<bool>(file << bytes) && static_cast<bool>(file.flush());
    if (!check.written)
        check.failure = "could not write " + goldenPath;
    return check;
}
