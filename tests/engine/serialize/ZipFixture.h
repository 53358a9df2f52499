#pragma once

#include <string>
#include <vector>

// Zip archives for tests, written with minizip's writer.
struct ZipFixtureMember
{
    std::string Name;
    std::string Bytes;
    bool Stored = false; // else deflated
};

// Writes the archive; false when minizip fails.
bool WriteZipFixture(const std::string& path, const std::vector<ZipFixtureMember>& members);

// The archive's bytes with the stored member's data changed in one byte, so its
// checksum no longer matches.
std::string CorruptStoredMember(const std::string& archive, const std::string& storedBytes);

// The archive's bytes with the named member declaring `grow` more bytes than it
// holds (in its local header and in the directory), so it reads short.
std::string LengthenMember(const std::string& archive, const std::string& memberName, unsigned grow);
