/*
 * Gives a test a throwaway working directory, with file helpers that resolve names against the
 * folder's stored path rather than the current directory.
 */
#include "tests/fakes/TempWorkingDirectory.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

TempWorkingDirectory::TempWorkingDirectory()
{
    namespace fs = std::filesystem;
    m_Previous = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "kelvara-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data()))
        m_Path = made;
    // When mkdtemp failed, m_Path is empty and this throws, so no test runs in the old directory.
    fs::current_path(m_Path);
}

TempWorkingDirectory::~TempWorkingDirectory()
{
    // Taking an error code keeps a failed step from throwing out of the destructor.
    std::error_code error;
    std::filesystem::current_path(m_Previous, error);
    std::filesystem::remove_all(m_Path, error);
}

void TempWorkingDirectory::WriteFile(const std::string& relativePath, const std::string& bytes) const
{
    const std::filesystem::path path = m_Path / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string TempWorkingDirectory::ReadFile(const std::string& relativePath) const
{
    std::ifstream in(m_Path / relativePath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
