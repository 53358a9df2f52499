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

namespace SERIALIZE
{
namespace
{
// A record is two short lines.
constexpr size_t kRecordMost = 256;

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
        print.Size = static_cast<long long>(bytes.size());
        print.Hash = GVHashBytes(bytes);
    }
    return print;
}

std::string Describe(const Print& print)
{
    if (!print.Present)
        return "absent";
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
    const std::string head = std::string(key) + " ";
    if (line.compare(0, head.size(), head) != 0)
        return false;
    const std::string rest = line.substr(head.size());
    if (rest == "absent")
        return true;
    print.Present = true;
    char hash[20] = {};
    int used = 0;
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
    Reading reading;
    std::string text;
    if (!places.HasOther() || !GVReadCopyBytes(PathOf(places.Working().Host), text, kRecordMost))
        return reading;
    const size_t lineEnd = text.find('\n');
    if (lineEnd == std::string::npos || text.back() != '\n' || text.find('\n', lineEnd + 1) != text.size() - 1)
        return reading;
    const std::string first = text.substr(0, lineEnd);
    Print data, saved;
    reading.DataRead = ParseLine(first, "data", data);
    if ((!reading.DataRead && !ParseLine(first, "unread", data)) ||
        !ParseLine(text.substr(lineEnd + 1, text.size() - lineEnd - 2), "saved", saved))
        return Reading{};
    reading.Recorded = true;
    reading.DataSame = Same(data, PrintOf(places.Data().Host));
    reading.WorkingSame = Same(saved, PrintOf(places.Working().Host));
    return reading;
}

int GVSavedBeside::Write(const GVSavedPlaces& places, const GVString& saved, bool dataRead)
{
    const std::string text = std::string(dataRead ? "data " : "unread ") + Describe(PrintOf(places.Data().Host)) +
                             "\nsaved " + Describe(PrintOf(saved)) + "\n";
    const GVString path = PathOf(places.Working().Host);
    const int error = GVWriteWholeFile(path, text);
    if (error != 0)
        GetLog()->Error("The record %s of the save beside %s could not be written: %s; the save does not land, and "
                        "the file is as it was.",
                        GVWindowsName(path).c_str(), places.Data().Name.c_str(), std::strerror(error));
    return error;
}

void GVSavedBeside::Remove(const GVSavedPlaces& places)
{
    if (places.HasOther())
        unlink(PathOf(places.Working().Host).c_str());
}
}
