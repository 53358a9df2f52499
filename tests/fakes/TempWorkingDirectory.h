#pragma once

#include <filesystem>
#include <string>

// Makes a fresh temporary folder the working directory while it lives, then
// goes back and removes the folder.
class TempWorkingDirectory
{
public:
    TempWorkingDirectory();
    ~TempWorkingDirectory();
    TempWorkingDirectory(const TempWorkingDirectory&) = delete;
    TempWorkingDirectory& operator=(const TempWorkingDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }

    // Writes a file relative to the folder, creating its sub-folders.
    void WriteFile(const std::string& relativePath, const std::string& bytes) const;
    // The whole content of a file relative to the folder ("" when missing).
    std::string ReadFile(const std::string& relativePath) const;

private:
    std::filesystem::path m_Path;
    std::filesystem::path m_Previous;
};
