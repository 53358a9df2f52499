#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

// For targets whose reader opens a fixed name in the working folder: one
// private folder for the whole run (in memory where the system has a tmpfs,
// since a writer syncs every file), emptied for each input by Clean, entered
// around the input and left again, so the fuzzer's own relative paths keep
// working. Each input starts from a clean folder: what an earlier one left
// (a saved file, the copies a writer kept aside, which are bounded in number)
// would otherwise change what the next one does, and fill the folder until
// no save lands. A folder that cannot be made or emptied stops the run: the
// target could test nothing, and its replay must not pass for it.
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
        if (m_Path.empty() || m_Back.empty())
        {
            std::fprintf(stderr, "fuzz target: no private working folder\n");
            std::abort();
        }
    }
    ~FuzzWorkingFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_Path, error);
    }
    FuzzWorkingFolder(const FuzzWorkingFolder&) = delete;
    FuzzWorkingFolder& operator=(const FuzzWorkingFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    const std::string& Back() const { return m_Back; }

    // Removes everything inside the folder and makes the sub-folders given
    // (paths relative to it), for the next input.
    void Clean(std::initializer_list<const char*> folders = {}) const
    {
        namespace fs = std::filesystem;
        std::error_code error;
        std::vector<fs::path> entries;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_Path, error))
            entries.push_back(entry.path());
        for (const fs::path& entry : entries)
            fs::remove_all(entry, error);
        bool clean = !error && fs::is_empty(m_Path, error) && !error;
        for (const char* folder : folders)
            clean = clean && fs::create_directories(fs::path(m_Path) / folder, error) && !error;
        if (!clean)
        {
            std::fprintf(stderr, "fuzz target: can't clean %s\n", m_Path.c_str());
            std::abort();
        }
    }

    // Writes bytes to a file under the folder (a path relative to it); stops
    // the run when it cannot.
    void Write(const std::string& name, const uint8_t* data, size_t size) const
    {
        std::FILE* file = std::fopen((m_Path + "/" + name).c_str(), "wb");
        const bool written = file && (size == 0 || std::fwrite(data, 1, size, file) == size);
        if (!file || std::fclose(file) != 0 || !written)
        {
            std::fprintf(stderr, "fuzz target: can't write %s in %s\n", name.c_str(), m_Path.c_str());
            std::abort();
        }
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
