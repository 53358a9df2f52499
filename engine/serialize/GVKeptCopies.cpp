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

// A kept copy's number, as decimal digits of any length: a player may give a
// copy any number by hand, and a number read short would be taken again.
struct Copy
{
    std::string Number;
    GVString Path;
};

bool Older(const std::string& a, const std::string& b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The number of a kept copy's name: "1" for "<base>.<kind>", "N" for
// "<base>.<kind>.N" (N from 2, without leading zeros); empty for any other
// name.
std::string NumberOf(const std::string& name, const std::string& prefix)
{
    if (name.compare(0, prefix.size(), prefix) != 0)
        return std::string();
    if (name.size() == prefix.size())
        return "1";
    const std::string digits = name.substr(prefix.size() + 1);
    if (name[prefix.size()] != '.' || digits.empty() || digits[0] == '0' ||
        digits.find_first_not_of("0123456789") != std::string::npos || digits == "1")
        return std::string();
    return digits;
}

std::string NumberAfter(std::string number)
{
    for (size_t i = number.size(); i-- > 0;)
    {
        if (number[i] != '9')
        {
            ++number[i];
            return number;
        }
        number[i] = '0';
    }
    return "1" + number;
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
    {
        std::string number = NumberOf(it->path().filename().string(), prefix);
        if (!number.empty())
            copies.push_back(Copy{std::move(number), (folder / it->path().filename()).string()});
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) { return Older(a.Number, b.Number); });
    return copies;
}

GVString NameOf(const GVString& path, const char* kind, const std::string& number)
{
    const GVString first = path + "." + kind;
    return number == "1" ? first : first + "." + number;
}

// Names a kept copy may be tried under before the keeping gives up.
constexpr int kNameTries = 8;

// The lowest number from number on that no copy listed has.
std::string FreeFrom(std::string number, const std::vector<Copy>& copies)
{
    while (std::any_of(copies.begin(), copies.end(), [&number](const Copy& copy) { return copy.Number == number; }))
        number = NumberAfter(number);
    return number;
}

// Gives the file at path the new name kept, never replacing what is there:
// a second name, then the first taken away unless keepInPlace; where the
// folder takes no second name, a rename that refuses to replace.
bool NameAnew(const GVString& path, const GVString& kept, bool keepInPlace, bool& linked)
{
    linked = linkat(AT_FDCWD, path.c_str(), AT_FDCWD, kept.c_str(), 0) == 0;
    if (linked)
    {
        if (!keepInPlace && unlink(path.c_str()) != 0)
        {
            const int error = errno;
            unlink(kept.c_str());
            errno = error;
            return false;
        }
        linked = keepInPlace;
        return true;
    }
    if (errno == EEXIST)
        return false;
    return renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0;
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
    const std::vector<Copy> copies = CopiesOf(path, kind);
    // The number after the highest keeps the order; where that name does not
    // fit its folder (a copy numbered by hand near the limit), the lowest free
    // number does. A name taken since the folder was listed, or in a folder
    // that cannot be listed, is passed by; a few tries are enough against
    // anyone but a player racing the game.
    std::string number = copies.empty() ? "1" : NumberAfter(copies.back().Number);
    bool lowest = false;
    for (int attempt = 0; attempt < kNameTries; ++attempt)
    {
        const GVString kept = NameOf(path, kind, number);
        if (NameAnew(path, kept, keepInPlace, result.Linked))
        {
            result.Kept = kept;
            return result;
        }
        if (errno == ENAMETOOLONG && !lowest)
        {
            GetLog()->Message("The next kept copy of %s would have a name too long for its folder: it takes the "
                              "lowest free number.",
                              GVWindowsName(path).c_str());
            lowest = true;
            number = FreeFrom("1", copies);
            continue;
        }
        if (errno != EEXIST)
            break;
        number = lowest ? FreeFrom(NumberAfter(number), copies) : NumberAfter(number);
    }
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
