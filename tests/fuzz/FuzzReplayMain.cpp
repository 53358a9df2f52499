// Runs a fuzz target over every file of its seed folders, so the committed
// corpus is exercised by every build, not only by the clang fuzz build.
// "--repeat N" runs the whole set N times in turn: a target that writes files
// must leave nothing behind that changes what a later input does, as it must
// over a fuzzer's millions of inputs, and a few seeds alone would not show it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{
namespace fs = std::filesystem;

// The files of the seed folders (or the files named), each folder's sorted.
std::vector<fs::path> Inputs(int argc, char** argv, int first)
{
    std::vector<fs::path> all;
    for (int i = first; i < argc; ++i)
    {
        std::vector<fs::path> inputs;
        std::error_code error;
        if (fs::is_directory(argv[i], error))
        {
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(argv[i], error))
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
        }
        else
        {
            inputs.emplace_back(argv[i]);
        }
        std::sort(inputs.begin(), inputs.end());
        all.insert(all.end(), inputs.begin(), inputs.end());
    }
    return all;
}
}

int main(int argc, char** argv)
{
    int repeat = 1;
    int first = 1;
    if (argc >= 3 && std::strcmp(argv[1], "--repeat") == 0)
    {
        repeat = std::max(1, std::atoi(argv[2]));
        first = 3;
    }
    const std::vector<fs::path> inputs = Inputs(argc, argv, first);
    int files = 0;
    for (int turn = 0; turn < repeat; ++turn)
        for (const fs::path& path : inputs)
        {
            std::ifstream in(path, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++files;
        }
    std::printf("replayed %d inputs\n", files);
    return files > 0 ? 0 : 1;
}
