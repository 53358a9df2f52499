/*
 * Finds a codec for a file name and loads through it. A load passes up to three stages: the
 * picture decoded ahead, then the codecs with the matching extension, then content tests by the
 * codecs not yet tried. The read-ahead works with the registered codecs, so its workers are
 * stopped before the list is emptied.
 */
#include "engine/image/GVImageCodecManager.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/image/GVImage.h"
#include "engine/image/GVImageCodec.h"
#include "engine/image/GVImagePrefetch.h"
#include "engine/serialize/GVFile.h"
#include "engine/serialize/GVFilesManager.h"

#include <algorithm>
#include <cctype>
#include <thread>

std::string GetFileExtension(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string ToUpperCase(const std::string& text)
{
    std::string upper = text;
    // toupper needs a value in the unsigned char range; passing it a negative char would be
    // undefined.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

GVImageCodecManager::GVImageCodecManager() = default;

// Defined here, where GVImagePrefetch is a complete type, as the unique_ptr needs in order to
// delete it.
GVImageCodecManager::~GVImageCodecManager() = default;

void GVImageCodecManager::Release()
{
    // The workers use the codecs.
    DropPrefetched();
    m_Codecs.clear();
}

void GVImageCodecManager::Prefetch(const std::vector<std::string>& fileNames)
{
    if (!m_Prefetch)
        m_Prefetch = std::make_unique<GVImagePrefetch>();
    // May be 0 when the count is unknown, which gives two workers; 4 cores give four, 16 give
    // eight.
    const unsigned cores = std::thread::hardware_concurrency();
    m_Prefetch->Start(fileNames, m_Codecs, cores == 0 ? 2 : static_cast<int>(std::min(cores, 8u)));
}

void GVImageCodecManager::DropPrefetched()
{
    if (m_Prefetch)
        m_Prefetch->Clear();
}

int GVImageCodecManager::RegisterCodec(GVImageCodec* codec)
{
    if (codec == nullptr)
        return 0;
    for (const GVImageCodec* registered : m_Codecs)
    {
        if (registered->GetName() == codec->GetName())
        {
            GetLog()->Warning("Image codec %s was already registered.", codec->GetName().c_str());
            return 0;
        }
    }
    m_Codecs.push_back(codec);
    return 1;
}

GVImage* GVImageCodecManager::LoadImage(const std::string& fileName)
{
    // Null also stands for a picture whose early decode failed or logged something; the ordinary
    // load below then repeats it and produces the messages.
    if (m_Prefetch)
        if (GVImage* image = m_Prefetch->Take(fileName))
            return image;
    const std::string extension = ToUpperCase(GetFileExtension(fileName));
    std::vector<const GVImageCodec*> tried;
    // Only names are unique, so several codecs may share an extension; each gets its turn until
    // one returns an image.
    for (GVImageCodec* codec : m_Codecs)
    {
        if (extension == ToUpperCase(codec->GetExtension()))
        {
            if (GVImage* image = codec->LoadImage(fileName))
                return image;
            tried.push_back(codec);
        }
    }
    // Every content test opens the file again: a missing file would be logged
    // by each of them. A codec already tried would only fail (and log) again.
    if (!FileIsThere(fileName, tried.empty()))
        return nullptr;
    for (GVImageCodec* codec : m_Codecs)
    {
        if (std::find(tried.begin(), tried.end(), codec) != tried.end())
            continue;
        if (codec->CheckFile(fileName))
        {
            if (GVImage* image = codec->LoadImage(fileName))
                return image;
        }
    }
    return nullptr;
}

bool GVImageCodecManager::FileIsThere(const std::string& fileName, bool logMissing)
{
    // Without a files manager the codecs find their files themselves.
    GVFilesManager* files = GetFilesManager();
    if (files == nullptr)
        return true;
    if (!logMissing)
        return files->HasFile(fileName);
    // Opening logs the missing file, once.
    SERIALIZE::GVFilePtr file(files->OpenFile(fileName, GV_FILE_READ));
    return file != nullptr;
}
