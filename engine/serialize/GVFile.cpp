/*
 * Gives reads, seeks and closes one form over two backings: a stdio stream while DiskFile is set,
 * otherwise a malloc block in MemPtr with FilePos as its cursor. An Attach method must run first,
 * and it releases whatever the file held before. A save also holds a GVWholeFile, which owns the
 * stream: written bytes go through it, and closing syncs it and then puts it in place. Close, the
 * destructor and another Attach all reach CloseStream, so each of them finishes an open save, but
 * only Close reports the result.
 */
#include "engine/serialize/GVFile.h"

#include "engine/core/GVLog.h"
#include "engine/core/GVServices.h"
#include "engine/core/GVWholeFile.h"
#include "engine/serialize/GVSavedCopies.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace SERIALIZE
{
GVFile::GVFile() = default;

GVFile::~GVFile()
{
    Release();
}

void GVFile::AttachStream(FILE* stream, int size, const GVString& hostPath)
{
    Release();
    FilePtr = stream;
    FileSize = size;
    FilePos = 0;
    DiskFile = 1;
    WriteMode = 0;
    m_TargetPath = hostPath;
    m_Places = GVSavedPlaces{};
    m_Test = nullptr;
    m_WriteFailed = false;
    m_Error = 0;
}

void GVFile::AttachSaving(std::unique_ptr<GVWholeFile> save, const GVSavedPlaces& places, GVSavedTest test)
{
    // AttachStream clears the places, the test and WriteMode, so they are set after it; the stream
    // is fetched while save still owns the object.
    AttachStream(save->Stream(), 0, places.Landing.Host);
    WriteMode = 1;
    m_Saving = std::move(save);
    m_Places = places;
    m_Test = test;
}

void GVFile::AttachImage(unsigned char* image, int size)
{
    Release();
    MemPtr = image;
    FileSize = size;
    FilePos = 0;
    DiskFile = 0;
    WriteMode = 0;
    m_TargetPath.clear();
}

int GVFile::Write(const void* buffer, int count)
{
    if (!DiskFile || !WriteMode || !m_Saving || count <= 0)
        return 0;
    if (m_Saving->Write(std::string_view(static_cast<const char*>(buffer), static_cast<size_t>(count))))
        return 1;
    // Called straight after the failed write, because Fail reads errno, which a later library call
    // may change.
    Fail();
    return 0;
}

int GVFile::Read(void* buffer, int count)
{
    if (count <= 0)
        return 0;
    if (DiskFile)
    {
        if (!FilePtr)
            return 0;
        return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(count), FilePtr));
    }
    // A Seek may have put the position anywhere; copy only from inside the image.
    if (!MemPtr || FilePos < 0 || FilePos >= FileSize)
        return 0;
    // With 10 bytes, FilePos 8 and count 5 this gives 2: two bytes are copied and FilePos becomes
    // 10, where IsEOF turns true.
    const int n = std::min(count, FileSize - FilePos);
    std::memcpy(buffer, MemPtr + FilePos, static_cast<size_t>(n));
    FilePos += n;
    return n;
}

int GVFile::Seek(int origin, int offset)
{
    if (DiskFile)
    {
        if (!FilePtr)
            return 0;
        int whence;
        switch (origin)
        {
        case GV_SEEK_SET: whence = SEEK_SET; break;
        case GV_SEEK_CUR: whence = SEEK_CUR; break;
        case GV_SEEK_END: whence = SEEK_END; break;
        default: return FilePos;
        }
        std::fseek(FilePtr, offset, whence);
        // A position that ftell cannot give, or one past INT_MAX, leaves FilePos at its last
        // value.
        const long position = std::ftell(FilePtr);
        if (position >= 0 && position <= INT_MAX)
            FilePos = static_cast<int>(position);
        return FilePos;
    }
    if (!MemPtr)
        return 0;
    // 64 bits wide so that the sum cannot overflow: FilePos 2147483647 plus 1 is held exactly,
    // then clamped back to 2147483647.
    int64_t position;
    switch (origin)
    {
    case GV_SEEK_SET: position = offset; break;
    case GV_SEEK_CUR: position = int64_t{FilePos} + offset; break;
    case GV_SEEK_END: position = int64_t{FileSize} - offset; break;
    default: return FilePos;
    }
    // The position may leave the image (Read then copies nothing), but it must
    // stay a valid 32-bit number.
    FilePos = static_cast<int>(std::clamp<int64_t>(position, INT_MIN, INT_MAX));
    return FilePos;
}

bool GVFile::IsEOF()
{
    if (DiskFile)
        return !FilePtr || std::feof(FilePtr);
    return !MemPtr || FilePos >= FileSize;
}

int GVFile::Close()
{
    // Taken before Release, which discards this result; Release then finds no stream and only
    // frees an image.
    const bool placed = CloseStream();
    Release();
    return placed ? 1 : 0;
}

void GVFileCloser::operator()(GVFile* file) const
{
    file->Close();
    delete file;
}

bool GVFile::CloseStream()
{
    if (!FilePtr)
        return true;
    bool good = true;
    // A save's stream is its whole file's.
    if (m_Saving)
        good = FinishWrite();
    else
        std::fclose(FilePtr);
    FilePtr = nullptr;
    return good;
}

void GVFile::Release()
{
    CloseStream();
    if (MemPtr)
    {
        std::free(MemPtr);
        MemPtr = nullptr;
    }
    // m_Error is not reset here, since SaveFile asks GetError after Close.
    FileSize = 0;
    FilePos = 0;
}

void GVFile::Fail()
{
    if (!m_WriteFailed)
        m_Error = errno;
    m_WriteFailed = true;
}

bool GVFile::FinishWrite()
{
    // The local owner destroys the whole file on return, whether or not it reached its place.
    const std::unique_ptr<GVWholeFile> save = std::move(m_Saving);
    int error = save->Sync();
    if (error == 0)
        error = GVSavedCopies::PutInPlace(*save, m_Places, m_Test);
    if (error != 0)
    {
        if (!m_WriteFailed)
            m_Error = error;
        m_WriteFailed = true;
    }
    return error == 0;
}

void GVFile::LoadToMemory()
{
    if (!DiskFile || WriteMode || !FilePtr)
        return;
    // One byte at least, so that an empty file becomes an image and not "no image".
    auto* block = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(std::max(FileSize, 1)), 1));
    if (!block)
    {
        GetLog()->Error("Can't allocate %d bytes of memory", FileSize);
        return;
    }
    // Reading from a position past the start gives fewer bytes; the rest of the
    // block stays zero rather than undefined.
    std::fread(block, 1, static_cast<size_t>(FileSize), FilePtr);
    std::fclose(FilePtr);
    // Must be null before the file counts as an image, or CloseStream would close the stream
    // again.
    FilePtr = nullptr;
    MemPtr = block;
    DiskFile = 0;
}

void GVFile::Dump()
{
    GetLog()->Message("SERIALIZE::GVFile: DiskFile - %s, WriteMode - %s, FilePos - %d, FileSize - %d, "
                      "FilePtr - 0x%lX, MemPtr - 0x%lX",
                      DiskFile ? "Yes" : "No", WriteMode ? "Yes" : "No", FilePos, FileSize,
                      static_cast<unsigned long>(reinterpret_cast<uintptr_t>(FilePtr)),
                      static_cast<unsigned long>(reinterpret_cast<uintptr_t>(MemPtr)));
}
}
