// kelvara_assets: makes every data file the game reads into a Data folder.
//
//   kelvara_assets --out DIR [--contact-sheets DIR] [--timings]
//
// The output is the same, byte for byte, on every run. Files in DIR that the
// generator did not make (profiles, scores, levels and effects saved by the
// editors) are never replaced.

#include "tools/assets/AssetCanvas.h"
#include "tools/assets/AssetOutput.h"
#include "tools/assets/AssetProducers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

namespace
{

// Writes every picture composited over a checkerboard, so a person can look at
// colour and transparency together.
void WriteContactSheets(const assets::AssetOutput& out, const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    for (const auto& [name, picture] : out.Pictures())
    {
        assets::Picture sheet(picture.width, picture.height);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
            {
                const uint8_t* p = picture.At(x, y);
                const int checker = ((x / 16 + y / 16) % 2) != 0 ? 200 : 140;
                uint8_t* q = sheet.At(x, y);
                for (int c = 0; c < 3; ++c)
                    q[c] = static_cast<uint8_t>((p[c] * p[3] + checker * (255 - p[3])) / 255);
                q[3] = 255;
            }
        std::string file = name;
        for (char& c : file)
            if (c == '\\' || c == '/')
                c = '_';
        const assets::Bytes png = assets::EncodeRgbPng(sheet);
        if (FILE* f = std::fopen((dir / (file + ".png")).string().c_str(), "wb"))
        {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const auto usage = [argv]() {
        std::fprintf(stderr, "usage: %s --out DIR [--contact-sheets DIR] [--timings]\n", argv[0]);
        return 2;
    };
    std::filesystem::path outDir;
    std::filesystem::path sheetDir;
    bool timings = false;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            outDir = argv[++i];
        else if (std::strcmp(argv[i], "--contact-sheets") == 0 && i + 1 < argc)
            sheetDir = argv[++i];
        else if (std::strcmp(argv[i], "--timings") == 0)
            timings = true;
        else
            return usage();
    }
    if (outDir.empty())
        return usage();
    if (!assets::LoadFaces())
        return 1;
    // Effect files are plain "C" text: their numbers must never pick up a
    // locale's comma. setlocale is not safe while other threads run, so it is
    // set here, before the producers start.
    std::setlocale(LC_NUMERIC, "C");

    const auto start = std::chrono::steady_clock::now();
    assets::AssetOutput out;
    out.KeepPictures(!sheetDir.empty());

    // The slowest producers (music, levels) start first.
    struct Producer
    {
        const char* name;
        std::function<void(assets::AssetOutput&)> make;
    };
    const std::vector<Producer> producers = {
        {"menu music", assets::MakeMenuMusic},
        {"game music", assets::MakeGameMusic},
        {"levels", assets::MakeLevels},
        {"screen pictures", assets::MakeScreenPictures},
        {"backgrounds", assets::MakeBackgrounds},
        {"world pictures", assets::MakeWorldPictures},
        {"dialog pictures", assets::MakeDialogPictures},
        {"board pictures", assets::MakeBoardPictures},
        {"control pictures", assets::MakeControlPictures},
        {"fonts", assets::MakeFonts},
        {"particles", assets::MakeParticles},
        {"sounds", assets::MakeSounds},
    };
    const unsigned threads = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    std::atomic<size_t> nextProducer{0};
    for (unsigned t = 0; t < threads && t < producers.size(); ++t)
        workers.emplace_back([&]() {
            for (size_t i = nextProducer++; i < producers.size(); i = nextProducer++)
            {
                const auto begin = std::chrono::steady_clock::now();
                producers[i].make(out);
                if (timings)
                    std::printf("  %s: %.2f s\n", producers[i].name,
                                std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
            }
        });
    for (std::thread& worker : workers)
        worker.join();

    const int kept = out.Write(outDir);
    if (!sheetDir.empty())
        WriteContactSheets(out, sheetDir);
    assets::FreeFaces();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("kelvara_assets: wrote %s in %.1f s (%d files kept)\n", outDir.string().c_str(), seconds,
                kept);
    return 0;
}
