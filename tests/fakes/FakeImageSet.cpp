/*
 * Serves images from a table in memory through the ordinary codec manager. A load goes from the
 * manager to the codec for the extension, which asks Find for the picture and paints a new image
 * from it. The codecs hold a plain pointer back to the set, so the set must stay at one address
 * while they live.
 */
#include "tests/fakes/FakeImageSet.h"

#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodec.h"

#include <algorithm>

namespace
{
class FakeImageCodec final : public GVImageCodec
{
public:
    FakeImageCodec(const char* extension, FakeImageSet* set)
        : GVImageCodec(extension, std::string("FAKE_") + extension), m_Set(set)
    {
    }
    // Only the extension chooses, so a name the test did not add loads nothing.
    bool CheckFile(const std::string&) override { return false; }
    GVImage* LoadImage(const std::string& fileName) override
    {
        const FakeImageSet::Picture* picture = m_Set->Find(fileName);
        if (!picture)
            return nullptr;
        // The unique_ptr frees the image if Allocate fails; on success release hands it to the
        // caller.
        auto image = std::make_unique<GVImage>();
        if (!image->Allocate(picture->format, picture->width, picture->height))
            return nullptr;
        GVMipLevel* level = image->GetLevel(0);
        // Grey pixels are single bytes and are filled directly: a 4 x 2 picture with alpha 128
        // becomes eight bytes of 128.
        if (picture->format == GV_IMAGE_FORMAT_GREY)
            std::fill(level->Pixels, level->Pixels + picture->width * picture->height, picture->color.A);
        else
            for (int y = 0; y < picture->height; ++y)
                for (int x = 0; x < picture->width; ++x)
                    image->SetPixel(x, y, picture->color);
        return image.release();
    }
    bool SaveImage(const GVImage*, const std::string&) override { return false; }

private:
    FakeImageSet* m_Set;
};
}

FakeImageSet::FakeImageSet()
{
    for (const char* extension : {"BMP", "JPG", "PNG", "TGA"})
    {
        m_Codecs.push_back(std::make_unique<FakeImageCodec>(extension, this));
        m_Manager.RegisterCodec(m_Codecs.back().get());
    }
    m_Services.Set(&m_Manager);
}

FakeImageSet::~FakeImageSet()
{
    // Released here, while the codecs it points to still exist.
    m_Manager.Release();
}

void FakeImageSet::Add(const std::string& fileName, int format, int width, int height, GVColor color)
{
    m_Pictures[fileName] = Picture{format, width, height, color};
}

int FakeImageSet::Loads(const std::string& fileName) const
{
    // A lookup with find keeps this const and adds no entry for a name never asked for.
    const auto it = m_Loads.find(fileName);
    return it == m_Loads.end() ? 0 : it->second;
}

const FakeImageSet::Picture* FakeImageSet::Find(const std::string& fileName)
{
    // Counted before the lookup, so misses count too.
    ++m_Loads[fileName];
    const auto it = m_Pictures.find(fileName);
    return it == m_Pictures.end() ? nullptr : &it->second;
}
