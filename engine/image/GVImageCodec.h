#pragma once

#include "engine/core/GVObject.h"
#include "engine/serialize/GVFile.h"

#include <string>

class GVImage;

// One image file format: a content test, a reader and a writer, registered
// with the image-codec manager under an upper-case extension (without the dot)
// and a name. Codecs keep no state between calls: every load opens, reads and
// closes its own file through the files manager.
class GVImageCodec : public GVObject
{
public:
    GVImageCodec(std::string extension, std::string name)
        : m_Extension(std::move(extension)), m_Name(std::move(name))
    {
    }
    ~GVImageCodec() override = default;

    // Empties the extension and the name.
    void Release() override;

    // Whether the file's content is of this codec's kind.
    virtual bool CheckFile(const std::string& fileName) = 0;
    // A new image the caller owns, or null when the file is missing or cannot
    // be decoded: by default the file opened for reading, then DecodeFile.
    virtual GVImage* LoadImage(const std::string& fileName);
    virtual bool SaveImage(const GVImage* image, const std::string& fileName) = 0;
    // Decodes a file already open, as LoadImage does once it has opened it;
    // may run on any thread (codecs keep no state). Null by default: a codec
    // that cannot decode an open file is never read ahead.
    virtual GVImage* DecodeFile(SERIALIZE::GVFile& file, const std::string& fileName);

    const std::string& GetExtension() const { return m_Extension; }
    const std::string& GetName() const { return m_Name; }

protected:
    using FilePtr = SERIALIZE::GVFilePtr;

    // The file opened through GetFilesManager() for reading (GV_FILE_READ) or
    // writing (GV_FILE_WRITE); null when it does not open (the files manager
    // logs a missing file).
    static FilePtr OpenFile(const std::string& fileName, int mode);

private:
    std::string m_Extension;
    std::string m_Name;
};
