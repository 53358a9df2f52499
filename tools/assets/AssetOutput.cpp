/*
 * Gathers named byte blocks in two maps, archived and loose, and turns them into files on disk.
 * The Add methods for pictures encode their input and pass the bytes to AddArchived or AddLoose,
 * which store them under the mutex. Write then packs the archived map into one zip, treats that
 * zip as one more loose file, and compares each file with what is on disk and with the
 * fingerprints of the last run. It ends by writing a new record, which the next run depends on to
 * recognise its own files.
 */
#include "tools/assets/AssetOutput.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include <zip.h>

namespace assets
{
namespace
{

// The value is stored in the record between runs, so changing this calculation would make files
// from earlier runs look foreign, and Write would keep them instead of updating them.
uint64_t Fingerprint(const Bytes& bytes)
{
    uint64_t hash = 1469598103934665603ull; // FNV-1a
    for (uint8_t b : bytes)
    {
        hash ^= b;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string ToPath(const std::string& name)
{
    std::string path = name;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

// False means the file could not be opened; an empty file still gives true, with out empty.
bool ReadAll(const std::filesystem::path& path, Bytes& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteAll(const std::filesystem::path& path, const Bytes& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    // The bytes go to a neighbour first, such as menu.ogg.tmp for menu.ogg, so a write that fails
    // midway leaves the old file as it was. The inner scope closes the stream before the rename.
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    return !error;
}

bool IsCompressedPicture(const std::string& member)
{
    const size_t dot = member.rfind('.');
    if (dot == std::string::npos)
        return false;
    // Case is ignored, so "a.JPG" counts as a picture, but "a.jpeg" does not and is deflated. The
    // cast to unsigned char matters because tolower is undefined for negative values.
    std::string extension = member.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == "jpg" || extension == "png";
}

// minizip writes only to files; the archive is built in a temporary file and
// then goes through the same guarded write as every other file.
Bytes BuildZip(const std::map<std::string, Bytes>& members, const std::filesystem::path& temp)
{
    Bytes result;
    zipFile zip = zipOpen(temp.string().c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        return result;
    zip_fileinfo info{};
    info.tmz_date.tm_year = 2000; // a fixed date: same bytes on every run
    info.tmz_date.tm_mon = 0;
    info.tmz_date.tm_mday = 1;
    bool ok = true;
    // The map iterates in name order, so equal members are always added in the same sequence.
    // Write compares whole archives byte by byte and relies on this.
    for (const auto& [name, bytes] : members)
    {
        const std::string member = ToPath(name);
        // Small files gain nothing from deflate, and JPEG and PNG pictures, already
        // compressed, little (a fifth at most) for the time the game spends
        // inflating them at every start: store them.
        const int method = bytes.size() < 256 || IsCompressedPicture(member) ? 0 : Z_DEFLATED;
        if (zipOpenNewFileInZip(zip, member.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                Z_DEFAULT_COMPRESSION) != ZIP_OK ||
            zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK ||
            zipCloseFileInZip(zip) != ZIP_OK)
            ok = false;
    }
    if (zipClose(zip, nullptr) != ZIP_OK)
        ok = false;
    if (ok)
        ReadAll(temp, result);
    std::error_code error;
    std::filesystem::remove(temp, error);
    return result;
}

} // namespace

void AssetOutput::AddArchived(const std::string& name, Bytes bytes)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Archived[name] = std::move(bytes);
}

void AssetOutput::AddBoxes(const std::string& picture, const std::vector<PictureBox>& boxes)
{
    std::string text;
    char line[256];
    for (const PictureBox& b : boxes)
    {
        // The size is measured from the floored corner: x 10.4 with width 5.2 ends at 15.6, so it
        // is written as 10 and 16 - 10 = 6. The name comes last on the line, so it may contain
        // spaces.
        const double x0 = std::floor(b.x), y0 = std::floor(b.y);
        std::snprintf(line, sizeof(line), "%s %.0f %.0f %.0f %.0f %s\n", b.kind.c_str(), x0, y0,
                      std::ceil(b.x + b.width) - x0, std::ceil(b.y + b.height) - y0, b.name.c_str());
        text += line;
    }
    AddArchived(picture.substr(0, picture.rfind('.')) + ".boxes", Bytes(text.begin(), text.end()));
}

void AssetOutput::AddLoose(const std::string& name, Bytes bytes)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Slashes are converted here because the key is later joined to dataDir and written to the
    // record; archived names are converted in BuildZip.
    m_Loose[ToPath(name)] = std::move(bytes);
}

void AssetOutput::KeepPicture(const std::string& name, const Picture& picture)
{
    if (!m_KeepPictures)
        return;
    // The lock ends with this method, before the caller goes on to AddArchived or AddLoose. The
    // mutex is not recursive, so holding it across those calls would deadlock.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Pictures[name] = picture;
}

void AssetOutput::AddSkin(const std::string& name, Picture picture)
{
    // The copy and the alpha are taken before BleedColour works on the picture. The parameter is
    // by value, so the caller's picture stays unchanged.
    KeepPicture(name, picture);
    AddArchived(name + "_alpha.png", EncodeAlphaPng(picture));
    BleedColour(picture);
    AddArchived(name + ".jpg", EncodeJpeg(picture, 92));
}

void AssetOutput::AddJpeg(const std::string& name, const Picture& picture)
{
    KeepPicture(name, picture);
    AddArchived(name, EncodeJpeg(picture, 92));
}

void AssetOutput::AddBmp(const std::string& name, const Picture& picture)
{
    KeepPicture(name, picture);
    AddArchived(name, EncodeBmp24(picture));
}

void AssetOutput::AddTga(const std::string& name, const Picture& picture, bool loose)
{
    KeepPicture(name, picture);
    if (loose)
        AddLoose(name, EncodeTga32(picture));
    else
        AddArchived(name, EncodeTga32(picture));
}

int AssetOutput::Write(const std::filesystem::path& dataDir) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::filesystem::create_directories(dataDir / "Levels"); // the level editor saves there

    std::map<std::string, Bytes> files = m_Loose;
    files[kArchiveName] = BuildZip(m_Archived, dataDir / "kelvara.zip.building");

    // The record of the last run: which files the generator made, and their bytes.
    std::map<std::string, uint64_t> made;
    {
        std::ifstream in(dataDir / kRecordName);
        std::string line;
        while (std::getline(in, line))
        {
            // The hex field ends at the first blank and the rest of the line is the name, so names
            // with spaces survive.
            std::istringstream fields(line);
            std::string hex, name;
            if (fields >> hex && std::getline(fields >> std::ws, name))
                made[name] = std::stoull(hex, nullptr, 16);
        }
    }

    int kept = 0;
    std::map<std::string, uint64_t> record;
    for (const auto& [name, bytes] : files)
    {
        const std::filesystem::path path = dataDir / name;
        const uint64_t fingerprint = Fingerprint(bytes);
        Bytes existing;
        if (ReadAll(path, existing))
        {
            // Identical bytes need no write, and the file is recorded even if the last record did
            // not list it.
            if (existing == bytes)
            {
                record[name] = fingerprint;
                continue;
            }
            // A differing file is replaced only if it is listed and still has its recorded
            // fingerprint. A listed file edited since then fails the second test and is kept.
            const auto it = made.find(name);
            if (it == made.end() || it->second != Fingerprint(existing))
            {
                std::fprintf(stderr, "kelvara_assets: kept %s: it was not made by the generator\n",
                             path.string().c_str());
                // A kept file is left out of the new record, so later runs keep it too, unless its
                // bytes come to match the generated ones.
                ++kept;
                continue;
            }
        }
        if (!WriteAll(path, bytes))
        {
            std::fprintf(stderr, "kelvara_assets: can't write %s\n", path.string().c_str());
            continue;
        }
        record[name] = fingerprint;
    }

    std::ostringstream text;
    for (const auto& [name, fingerprint] : record)
    {
        // Sixteen hex digits for 64 bits, plus the terminating null.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fingerprint));
        text << hex << ' ' << name << '\n';
    }
    const std::string s = text.str();
    WriteAll(dataDir / kRecordName, Bytes(s.begin(), s.end()));
    return kept;
}

} // namespace assets
