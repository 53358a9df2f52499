// The generator as a program: the same bytes on every run, and nothing it did
// not make is ever replaced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

int Generate(const fs::path& dataDir)
{
    fs::create_directories(dataDir.parent_path());
    const std::string command = std::string("\"") + KELVARA_ASSETS_TOOL + "\" --out \"" + dataDir.string() +
                                "\" > \"" + dataDir.string() + ".log\" 2>&1";
    return std::system(command.c_str());
}

// Every regular file under a folder, by relative path.
std::map<std::string, std::string> Snapshot(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = Read(entry.path());
    return files;
}

// Each test runs in its own process (CTest), so each makes its own folders.
class AssetGeneratorTest : public ::testing::Test
{
protected:
    AssetGeneratorTest()
        : m_Root(fs::temp_directory_path() /
                 ("kelvara_assets_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::remove_all(m_Root);
    }
    ~AssetGeneratorTest() override { fs::remove_all(m_Root); }

    fs::path m_Root;
};

TEST_F(AssetGeneratorTest, TwoRunsGiveTheSameBytes)
{
    ASSERT_EQ(0, Generate(m_Root / "first" / "Data"));
    ASSERT_EQ(0, Generate(m_Root / "second" / "Data"));
    const auto first = Snapshot(m_Root / "first" / "Data");
    const auto second = Snapshot(m_Root / "second" / "Data");
    EXPECT_GT(first.size(), 45u); // the archive, sounds, music, effects and their textures
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first)
    {
        const auto it = second.find(name);
        ASSERT_NE(second.end(), it) << name;
        EXPECT_TRUE(bytes == it->second) << name << " differs between runs";
    }
}

TEST_F(AssetGeneratorTest, ARunReplacesOnlyWhatItMadeAndLeavesEverythingElse)
{
    const fs::path data = m_Root / "Data";
    ASSERT_EQ(0, Generate(data));
    const std::string click = Read(data / "Sounds" / "10.wav");
    const std::string pop = Read(data / "Sounds" / "pop1.wav");
    // The player's and the editors' files, a generated effect the particle editor
    // has since saved over, and an archive someone replaced.
    const std::map<std::string, std::string> foreign = {
        {"Scores.dat", "scores of a player"},
        {"profiles.dat", "profiles of a player"},
        {"Levels/my_level.lvl", "a level from the editor"},
        {"Levels/Logic.lst", "a list the designer wrote"},
        {"ps/PS_SNOW_MENU", "an effect saved by the particle editor"},
        {"ps/PS00", "another effect from the editor"},
        {"kelvara.zip", "not the generator's archive"},
    };
    for (const auto& [name, bytes] : foreign)
        Write(data / name, bytes);
    // A generated file that went missing is made again.
    fs::remove(data / "Sounds" / "10.wav");

    ASSERT_EQ(0, Generate(data));

    for (const auto& [name, bytes] : foreign)
        EXPECT_EQ(bytes, Read(data / name)) << name;
    EXPECT_EQ(click, Read(data / "Sounds" / "10.wav"));
    EXPECT_EQ(pop, Read(data / "Sounds" / "pop1.wav"));
    // The log names the files it kept.
    const std::string log = Read(data.string() + ".log");
    EXPECT_NE(std::string::npos, log.find("PS_SNOW_MENU"));
    EXPECT_NE(std::string::npos, log.find("kelvara.zip"));
}

} // namespace
