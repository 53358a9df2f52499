#include "engine/serialize/GVKeptCopies.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/serialize/GVSavedBytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace SERIALIZE
{
namespace
{
const char* const kKinds[] = {"damaged", "unread"};

struct Copy
{
    int Number = 0;
    GVString Path;
};

// The number of a kept copy's name: 1 for "<base>.<kind>", N for
// "<base>.<kind>.N"; 0 for any other name.
int NumberOf(const std::string& name, const std::string& prefix)
{
    if (name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    if (name.size() == prefix.size())
        return 1;
    if (name[prefix.size()] != '.' || name.size() - prefix.size() > 10)
        return 0;
    int number = 0;
    for (size_t i = prefix.size() + 1; i < name.size(); ++i)
    {
        if (name[i] < '0' || name[i] > '9' || (number == 0 && name[i] == '0'))
            return 0;
        number = number * 10 + (name[i] - '0');
    }
    return number >= 2 ? number : 0;
}

// The copies of kind beside path, oldest first.
std::vector<Copy> CopiesOf(const GVString& path, const char* kind)
{
    namespace fs = std::filesystem;
    const fs::path file(path);
    const fs::path folder = file.parent_path();
    const std::string prefix = file.filename().string() + "." + kind;
    std::vector<Copy> copies;
    std::error_code error;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error))
        if (const int number = NumberOf(it->path().filename().string(), prefix))
            copies.push_back(Copy{number, (folder / it->path().filename()).string()});
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) { return a.Number < b.Number; });
    return copies;
}

GVString NextName(const GVString& path, const char* kind)
{
    const std::vector<Copy> copies = CopiesOf(path, kind);
    const GVString first = path + "." + kind;
    return copies.empty() ? first : first + "." + std::to_string(copies.back().Number + 1);
}

// The first of the copies beside path (of both kinds) and of alike, other
// than skip, whose bytes are bytes; empty when none is.
GVString SameBytes(const std::string& bytes, const GVString& path, const GVString& skip,
                   std::initializer_list<const GVString*> alike)
{
    std::vector<GVString> candidates;
    for (const GVString* other : alike)
        if (other && !other->empty())
            candidates.push_back(*other);
    for (const char* kind : kKinds)
        for (const Copy& copy : CopiesOf(path, kind))
            candidates.push_back(copy.Path);
    std::string theirs;
    for (const GVString& candidate : candidates)
        if (candidate != skip && candidate != path && GVReadCopyBytes(candidate, theirs, bytes.size()) &&
            theirs == bytes)
            return candidate;
    return GVString();
}
}

GVKeptCopies::Result GVKeptCopies::Keep(const GVString& path, const char* kind, bool keepInPlace,
                                        std::initializer_list<const GVString*> alike)
{
    Result result;
    std::string bytes;
    // A copy that cannot be read cannot be compared: it is kept.
    if (GVReadCopyBytes(path, bytes))
    {
        result.SameAs = SameBytes(bytes, path, GVString(), alike);
        if (!result.SameAs.empty())
            return result;
    }
    const GVString kept = NextName(path, kind);
    result.Linked = keepInPlace && linkat(AT_FDCWD, path.c_str(), AT_FDCWD, kept.c_str(), 0) == 0;
    if (result.Linked || std::rename(path.c_str(), kept.c_str()) == 0)
        result.Kept = kept;
    return result;
}

void GVKeptCopies::Bound(const GVString& path, const char* kind, GVSavedTest test,
                         std::initializer_list<const GVString*> alike)
{
    std::vector<Copy> copies = CopiesOf(path, kind);
    auto it = copies.begin();
    while (static_cast<int>(copies.size()) > GVSavedCopies::KeptCopies && it != copies.end())
    {
        std::string bytes;
        GVString reason;
        if (GVReadCopyBytes(it->Path, bytes))
        {
            const GVSavedWorth worth = test ? test(bytes) : (bytes.empty() ? GVSavedWorth::Nothing : GVSavedWorth::Whole);
            const GVString same = SameBytes(bytes, path, it->Path, alike);
            if (!same.empty())
                reason = "its bytes are also in " + GVWindowsName(same);
            else if (worth == GVSavedWorth::Nothing)
                reason = "it holds no whole record";
        }
        if (reason.empty() || unlink(it->Path.c_str()) != 0)
        {
            ++it;
            continue;
        }
        GetLog()->Warning("The kept copy %s is given up: %s.", GVWindowsName(it->Path).c_str(), reason.c_str());
        it = copies.erase(it);
    }
}
}
