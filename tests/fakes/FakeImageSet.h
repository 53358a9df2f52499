#pragma once

#include "engine/image/GVImageCodecManager.h"
#include "engine/render/GVColor.h"
#include "tests/fakes/ServiceOverride.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class GVImageCodec;

// Pictures by file name for the code under test, without files: an image-codec
// manager whose codecs (BMP, JPG, PNG, TGA) answer from a table the test fills.
// It stands behind GetImageCodecManager() while it lives and puts the previous
// manager back afterwards. Every loaded image is a fresh one the caller owns.
class FakeImageSet
{
public:
    FakeImageSet();
    ~FakeImageSet();
    FakeImageSet(const FakeImageSet&) = delete;
    FakeImageSet& operator=(const FakeImageSet&) = delete;

    // The picture loaded under the exact name from now on: one level of the
    // format and size with every pixel in the colour (a one-byte picture
    // holds the colour's alpha, as a mask does).
    void Add(const std::string& fileName, int format, int width, int height, GVColor color);
    // How often the name was asked for, found or not.
    int Loads(const std::string& fileName) const;

    // Called by the codecs.
    struct Picture
    {
        int format = 0;
        int width = 0;
        int height = 0;
        GVColor color;
    };
    const Picture* Find(const std::string& fileName);

private:
    std::map<std::string, Picture> m_Pictures;
    std::map<std::string, int> m_Loads;
    std::vector<std::unique_ptr<GVImageCodec>> m_Codecs;
    GVImageCodecManager m_Manager;
    ServiceOverride m_Services;
};
