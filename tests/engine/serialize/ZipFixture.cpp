/*
 * Writes zip archives through minizip and then damages them as plain byte strings. WriteZipFixture
 * makes the good archive, and the two editing functions take its bytes and return a changed copy
 * of the same length. Because no byte is inserted or removed, the offsets in the directory stay
 * valid and a reader meets exactly the intended damage.
 */
#include "tests/engine/serialize/ZipFixture.h"

#include <cstdint>
#include <zip.h>

namespace
{
// Zip fields are little-endian: the bytes 50 4B 03 04 give 0x04034b50. The cast to unsigned char
// keeps bytes from 0x80 up from being sign-extended into the higher ones.
uint32_t Read32(const std::string& bytes, size_t at)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

void Write32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t Read16(const std::string& bytes, size_t at)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

// Adds grow to the 32-bit size field of every record with this signature that
// names the member.
void GrowSizeField(std::string& bytes, uint32_t signature, size_t nameLengthAt, size_t nameAt, size_t sizeAt,
                   const std::string& name, unsigned grow)
{
    // Every fixed field read or written here lies before nameAt, so this bound keeps the accesses
    // inside the string. A name cut off by the end simply compares unequal.
    for (size_t at = 0; at + nameAt <= bytes.size(); ++at)
    {
        if (Read32(bytes, at) != signature || Read16(bytes, at + nameLengthAt) != name.size() ||
            bytes.compare(at + nameAt, name.size(), name) != 0)
            continue;
        Write32(bytes, at + sizeAt, Read32(bytes, at + sizeAt) + grow);
    }
}
}

bool WriteZipFixture(const std::string& path, const std::vector<ZipFixtureMember>& members)
{
    // Create mode replaces an existing file, which lets a test rewrite an archive under the same
    // path.
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool good = true;
    for (const ZipFixtureMember& member : members)
    {
        zip_fileinfo info{};
        const int method = member.Stored ? 0 : Z_DEFLATED;
        const int level = member.Stored ? 0 : Z_BEST_COMPRESSION;
        // After a failure the remaining steps are skipped through good. The final 0 turns zip64
        // off, so sizes stay in the 32-bit fields that LengthenMember edits.
        good = good && zipOpenNewFileInZip64(zip, member.Name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                             method, level, 0) == ZIP_OK;
        good = good && zipWriteInFileInZip(zip, member.Bytes.data(), static_cast<unsigned>(member.Bytes.size())) ==
                           ZIP_OK;
        good = good && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands first so that it runs even after a failed member and the handle is released.
    return zipClose(zip, nullptr) == ZIP_OK && good;
}

std::string CorruptStoredMember(const std::string& archive, const std::string& storedBytes)
{
    std::string bytes = archive;
    // The first match is changed, and bytes that do not occur leave the archive as it was.
    // Flipping 0x20 turns the 'l' of "level" into 'L'.
    const size_t at = bytes.find(storedBytes);
    if (at != std::string::npos)
        bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
    return bytes;
}

std::string LengthenMember(const std::string& archive, const std::string& memberName, unsigned grow)
{
    std::string bytes = archive;
    // The local header and the directory entry are raised by the same amount, so they still agree
    // and the shortage shows up in the data alone. The packed size is left as it is.
    GrowSizeField(bytes, 0x04034b50, 26, 30, 22, memberName, grow);
    GrowSizeField(bytes, 0x02014b50, 28, 46, 24, memberName, grow);
    return bytes;
}
