/*
 * Mirrors a data folder by making one symbolic link per entry. The source should be an absolute
 * path, since a relative link target is resolved from the link's own folder.
 */
#include "tests/fakes/GameDataLinks.h"

bool LinkGameData(const std::string& source, const std::filesystem::path& folder)
{
    const std::filesystem::path from = source;
    std::error_code error;
    if (source.empty() || !std::filesystem::exists(from / "kelvara.zip", error))
        return false;
    const std::filesystem::path data = folder / "Data";
    std::filesystem::create_directories(data, error);
    for (const auto& entry : std::filesystem::directory_iterator(from, error))
    {
        if (entry.path().filename().string().front() == '.')
            continue;
        // An existing name fails here, and links already made stay.
        std::filesystem::create_symlink(entry.path(), data / entry.path().filename(), error);
        if (error)
            return false;
    }
    return !error;
}
