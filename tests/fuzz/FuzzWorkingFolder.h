#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// For targets whose reader opens a fixed name in the working folder: one
// private folder for the whole run (in memory where the system has a tmpfs,
// since a writer syncs every file), entered around each input and left
// again, so the fuzzer's own relative paths keep working.
class FuzzWorkingFolder
{
public:
    FuzzWorkingFolder()
    {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "kelvara-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_Path = pattern;
        char* here = getcwd(nullptr, 0);
        if (here)
        {
            m_Back = here;
            std::free(here);
        }
    }
    ~FuzzWorkingFolder()
    {
        std::error_code error;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, error);
    }

    bool Valid() const { return !m_Path.empty() && !m_Back.empty(); }
    const std::string& Path() const { return m_Path; }
    const std::string& Back() const { return m_Back; }

    // Writes bytes to a file under the folder (a path relative to it).
    bool Write(const std::string& name, const uint8_t* data, size_t size) const
    {
        std::FILE* file = std::fopen((m_Path + "/" + name).c_str(), "wb");
        if (!file)
            return false;
        const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
        return std::fclose(file) == 0 && written;
    }

private:
    std::string m_Path;
    std::string m_Back;
};

// Inside the folder while it lives.
class FuzzInFolder
{
public:
    explicit FuzzInFolder(const FuzzWorkingFolder& folder) : m_Folder(folder)
    {
        if (chdir(folder.Path().c_str()) != 0)
            std::abort();
    }
    ~FuzzInFolder()
    {
        if (chdir(m_Folder.Back().c_str()) != 0)
            std::abort();
    }
    FuzzInFolder(const FuzzInFolder&) = delete;
    FuzzInFolder& operator=(const FuzzInFolder&) = delete;

private:
    const FuzzWorkingFolder& m_Folder;
};
