/*
 * Maps backslash names onto a file system that tells upper and lower case apart. ToHostPath
 * returns the slashed name at once when it is empty or exists as written. Otherwise it rebuilds
 * the path from left to right, and FindNoCase lists a folder only where the exact part is missing
 * from it.
 */
#include "engine/serialize/GVHostPath.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace SERIALIZE
{
namespace
{
bool Exists(const GVString& path)
{
    // lstat counts a link as there even when its target is gone.
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

char FoldNameChar(char c)
{
    if (c == '\\')
        return '/';
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first entry of folder, in name order, that equals part without regard to
// case; empty when there is none.
GVString FindNoCase(const GVString& folder, const GVString& part)
{
    std::error_code error;
    std::vector<GVString> matches;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error))
    {
        GVString entry = it->path().filename().string();
        if (SameFileName(entry, part))
            matches.push_back(std::move(entry));
    }
    if (matches.empty())
        return GVString();
    // Directory order is unspecified, so the smallest name keeps the choice stable: "Save.dat"
    // wins over "save.dat" because 'S' sorts before 's'.
    return *std::min_element(matches.begin(), matches.end());
}
}

bool SameFileName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldNameChar(x) == FoldNameChar(y);
           });
}

GVString ToHostPath(const GVString& name)
{
    GVString path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || Exists(path))
        return path;

    // Walk the parts; once one matches nothing, the rest is kept as written.
    GVString resolved = path[0] == '/' ? "/" : "";
    size_t start = 0;
    bool matching = true;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == GVString::npos)
            end = path.size();
        const GVString part = path.substr(start, end - start);
        // For the last part this goes one past path.size(), which ends the loop.
        start = end + 1;
        if (part.empty())
            continue;
        const GVString folder = resolved;
        if (!resolved.empty() && resolved.back() != '/')
            resolved += '/';
        // With only "data/save" on disk, "Data\SAVE\a.bin" takes "data", then "save"; "a.bin"
        // matches nothing and stays as written, giving "data/save/a.bin".
        if (matching && part != "." && part != ".." && !Exists(resolved + part))
        {
            const GVString found = FindNoCase(folder, part);
            if (!found.empty())
            {
                resolved += found;
                continue;
            }
            matching = false;
        }
        resolved += part;
    }
    // Keep a trailing slash of the name (a folder named as such).
    if (path.back() == '/' && (resolved.empty() || resolved.back() != '/'))
        resolved += '/';
    return resolved;
}
}
