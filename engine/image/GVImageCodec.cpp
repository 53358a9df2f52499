/*
 * Shared base behaviour of the codecs: a load opens the file through the files manager, passes it
 * to the virtual DecodeFile and closes it on return, giving null when no manager exists or nothing
 * opens.
 */
#include "engine/image/GVImageCodec.h"

#include "engine/core/GVServices.h"
#include "engine/serialize/GVFile.h"
#include "engine/serialize/GVFilesManager.h"

void GVImageCodec::Release()
{
    m_Extension.clear();
    m_Name.clear();
}

GVImageCodec::FilePtr GVImageCodec::OpenFile(const std::string& fileName, int mode)
{
    GVFilesManager* files = GetFilesManager();
    if (files == nullptr)
        return nullptr;
    return FilePtr(files->OpenFile(fileName, mode));
}

GVImage* GVImageCodec::LoadImage(const std::string& fileName)
{
    FilePtr file = OpenFile(fileName, GV_FILE_READ);
    return file ? DecodeFile(*file, fileName) : nullptr;
}

GVImage* GVImageCodec::DecodeFile(SERIALIZE::GVFile&, const std::string&)
{
    return nullptr;
}
