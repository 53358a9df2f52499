/*
 * Takes prints of saved copies, stores them as text lines and later compares them with the files
 * as they then are. Write turns fresh prints into lines through Describe; Read parses the lines
 * with ParseLine, takes new prints with PrintOf and lets Same judge each pair. Write has to run
 * while the earlier save is still in the working place, because it takes the "earlier" print from
 * there.
 */
#include "engine/serialize/GVSavedBeside.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/core/GVWholeFile.h"
#include "engine/serialize/GVSavedBytes.h"
#include "engine/serialize/GVSavedCopies.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace SERIALIZE
{
namespace
{
// A record is two or three short lines.
constexpr size_t kRecordMost = 256;

// Has three states: absent, present but unreadable (size and time only), and readable, where Hash
// counts as well.
struct Print
{
    bool Present = false;
    bool Readable = false;
    long long Size = 0;
    long long Seconds = 0;
    long long Nanoseconds = 0;
    uint64_t Hash = 0;
};

Print PrintOf(const GVString& path)
{
    Print print;
    struct stat status{};
    if (lstat(path.c_str(), &status) != 0)
        return print;
    print.Present = true;
    print.Size = static_cast<long long>(status.st_size);
    print.Seconds = static_cast<long long>(status.st_mtim.tv_sec);
    print.Nanoseconds = static_cast<long long>(status.st_mtim.tv_nsec);
    std::string bytes;
    print.Readable = GVReadCopyBytes(path, bytes);
    if (print.Readable)
    {
        // The size of the bytes read replaces the one from lstat, so Size and Hash describe the
        // same bytes even if the file changed in between.
        print.Size = static_cast<long long>(bytes.size());
        print.Hash = GVHashBytes(bytes);
    }
    return print;
}

std::string Describe(const Print& print)
{
    if (!print.Present)
        return "absent";
    // Three numbers of at most 20 characters, three spaces, 16 hash digits and the closing null
    // need 80 bytes.
    char text[96];
    if (print.Readable)
        std::snprintf(text, sizeof text, "%lld %lld %lld %016" PRIx64, print.Size, print.Seconds, print.Nanoseconds,
                      print.Hash);
    else
        std::snprintf(text, sizeof text, "%lld %lld %lld -", print.Size, print.Seconds, print.Nanoseconds);
    return text;
}

// One line of a record, "<key> <print>"; false when it is not one.
bool ParseLine(const std::string& line, const char* key, Print& print)
{
    // The key is checked before print is touched, so Read can try "data" and then "unread" on the
    // same line with the same print.
    const std::string head = std::string(key) + " ";
    if (line.compare(0, head.size(), head) != 0)
        return false;
    const std::string rest = line.substr(head.size());
    if (rest == "absent")
        return true;
    print.Present = true;
    char hash[20] = {};
    int used = 0;
    // %17s takes one character more than a hash has, so one that is too long fails the length
    // check below and still fits the buffer. %n must reach the end of the line, which rejects
    // trailing text.
    if (std::sscanf(rest.c_str(), "%lld %lld %lld %17s%n", &print.Size, &print.Seconds, &print.Nanoseconds, hash,
                    &used) != 4 ||
        static_cast<size_t>(used) != rest.size() || print.Size < 0)
        return false;
    if (std::strcmp(hash, "-") == 0)
        return true;
    char* end = nullptr;
    if (std::strlen(hash) != 16)
        return false;
    print.Hash = std::strtoull(hash, &end, 16);
    // strtoull stops at the first character that is not a hex digit, so an end short of 16 means a
    // malformed hash.
    print.Readable = end == hash + 16;
    return print.Readable;
}

// Whether the copy is as the record has it: by its bytes where both were
// read, else by what a mode change leaves alone.
bool Same(const Print& recorded, const Print& now)
{
    if (!recorded.Present || !now.Present)
        return recorded.Present == now.Present;
    if (recorded.Size != now.Size)
        return false;
    // The times are ignored here: a copy with the same bytes but a new modification time is still
    // the same.
    if (recorded.Readable && now.Readable)
        return recorded.Hash == now.Hash;
    return recorded.Seconds == now.Seconds && recorded.Nanoseconds == now.Nanoseconds;
}
}

GVString GVSavedBeside::PathOf(const GVString& working)
{
    return working + GVSavedCopies::kBesideRecord;
}

GVSavedBeside::Reading GVSavedBeside::Read(const GVSavedPlaces& places)
{
    std::string text;
    // The closing newline is required because the loop below relies on it: without one, find would
    // give npos, end + 1 would wrap to 0 and the loop would start over for good.
    if (!places.HasOther() || !GVReadCopyBytes(PathOf(places.Working().Host), text, kRecordMost) || text.empty() ||
        text.back() != '\n')
        return Reading{};
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();)
    {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    Reading reading;
    Print data, saved, earlier;
    reading.DataRead = ParseLine(lines[0], "data", data);
    if (lines.size() < 2 || lines.size() > 3 || (!reading.DataRead && !ParseLine(lines[0], "unread", data)) ||
        !ParseLine(lines[1], "saved", saved) || (lines.size() == 3 && !ParseLine(lines[2], "earlier", earlier)))
        return Reading{};
    reading.Recorded = true;
    reading.DataSame = Same(data, PrintOf(places.Data().Host));
    const Print working = PrintOf(places.Working().Host);
    // A record of two lines leaves earlier absent; without the Present check, a missing working
    // copy would match it.
    reading.WorkingSame = Same(saved, working) || (earlier.Present && Same(earlier, working));
    return reading;
}

int GVSavedBeside::Write(const GVSavedPlaces& places, const GVString& saved, bool dataRead, bool earlierRead)
{
    // The save is printed under its temporary name; the rename changes neither its bytes nor its
    // modification time, so the print still fits afterwards.
    std::string text = std::string(dataRead ? "data " : "unread ") + Describe(PrintOf(places.Data().Host)) +
                       "\nsaved " + Describe(PrintOf(saved)) + "\n";
    if (earlierRead)
        text += "earlier " + Describe(PrintOf(places.Working().Host)) + "\n";
    const GVString path = PathOf(places.Working().Host);
    const int error = GVWriteWholeFile(path, text);
    if (error != 0)
        GetLog()->Error("The record %s of the save beside %s could not be written: %s; the save does not land, and "
                        "the file is as it was.",
                        GVWindowsName(path).c_str(), places.Data().Name.c_str(), std::strerror(error));
    // On a nonzero result PutInPlace discards the save instead of landing it without a record.
    return error;
}

void GVSavedBeside::Remove(const GVSavedPlaces& places)
{
    if (!places.HasOther())
        return;
    const GVString path = PathOf(places.Working().Host);
    // A record that is already gone counts as removed.
    if (unlink(path.c_str()) != 0 && errno != ENOENT)
        GetLog()->Error("The record %s could not be removed: %s; the next start reads it with the copies it "
                        "describes.",
                        GVWindowsName(path).c_str(), std::strerror(errno));
}
}
