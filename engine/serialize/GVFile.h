#pragma once

#include "engine/core/GVObject.h"
#include "engine/core/GVString.h"
#include "engine/serialize/GVSavedCopies.h"

#include <cstdint>
#include <cstdio>
#include <memory>

class GVWholeFile;

// Open modes of GVFilesManager::OpenFile: 26 writes, every other value reads.
constexpr int GV_FILE_READ = 25;
constexpr int GV_FILE_WRITE = 26;

// Origins of GVFile::Seek.
constexpr int GV_SEEK_SET = 22;
constexpr int GV_SEEK_CUR = 23;
constexpr int GV_SEEK_END = 24;

namespace SERIALIZE
{
// A file opened by GVFilesManager: either an open disk stream or a whole-file
// memory image taken out of an archive (or made by LoadToMemory). The memory
// image is owned by the file and freed with std::free, so codecs allocate it
// with std::malloc.
//
// A disk file opened for writing is written whole (GVWholeFile) to a
// temporary file beside its target; Close puts it in place only when every
// write succeeded, so a crash, a kill or a full disk leaves the previous file
// whole. What stands in the target's place, and the file's other copy, are
// dealt with as GVSavedCopies::PutInPlace says.
class GVFile : public GVObject
{
public:
    GVFile();
    ~GVFile() override;

    // Disk file opened for writing only: 1 when the count bytes were written,
    // else 0 (also for a count of 0 or less, which writes nothing).
    int Write(const void* buffer, int count);
    // The number of bytes copied, at most count; never reads outside a memory
    // image, whatever Seek did before.
    int Read(void* buffer, int count);
    // Moves the position (GV_SEEK_SET, GV_SEEK_CUR, GV_SEEK_END; from the end
    // counts backwards) and returns it; another origin returns it unchanged.
    int Seek(int origin, int offset);
    // Disk: a read has hit the end. Memory: the position reached the size.
    bool IsEOF();
    // 1 when the file closed cleanly; for a disk file opened for writing, only
    // when every write succeeded and the file was renamed into place (else the
    // previous file is left whole and the result is 0). A closed file gives 1.
    int Close();
    void Release() override;
    unsigned char* GetMemPtr() { return MemPtr; }
    // Turns a disk file into a memory image of FileSize bytes read from the
    // stream's current position. On failure the file stays a disk file.
    void LoadToMemory();
    void Dump() override;

    int GetFileSize() const { return FileSize; }
    // The errno of the first write, flush, close or rename of a file being
    // written that failed; 0 while none did.
    int GetError() const { return m_Error; }
    // The host path of a disk file: the file read, or the one a write replaces.
    const GVString& GetHostPath() const { return m_TargetPath; }

    // Used by GVFilesManager. Takes ownership of the stream of the file read
    // at hostPath.
    void AttachStream(FILE* stream, int size, const GVString& hostPath);
    // Takes ownership of the save written for the copy places.Landing,
    // which a successful close puts in place; test judges kept copies (may
    // be null).
    void AttachSaving(std::unique_ptr<GVWholeFile> save, const SERIALIZE::GVSavedPlaces& places,
                      SERIALIZE::GVSavedTest test);
    // Takes ownership of a block from std::malloc.
    void AttachImage(unsigned char* image, int size);

    // The file's record, as the engine's other parts read it.
    int32_t WriteMode = 0;
    int32_t DiskFile = 0;
    int32_t FileSize = 0;
    int32_t FilePos = 0;
    FILE* FilePtr = nullptr;
    unsigned char* MemPtr = nullptr;

private:
    // False when a write, the sync or the putting in place failed.
    bool FinishWrite();
    // Closes the stream; false when a file being written did not reach its place.
    bool CloseStream();

    // Keeps the first failure's errno.
    void Fail();

    std::unique_ptr<GVWholeFile> m_Saving;
    GVString m_TargetPath;
    SERIALIZE::GVSavedPlaces m_Places;
    SERIALIZE::GVSavedTest m_Test = nullptr;
    bool m_WriteFailed = false;
    int m_Error = 0;
};

// Owns a file of the files manager: closes it (which puts a written file in
// place) and deletes it.
struct GVFileCloser
{
    void operator()(GVFile* file) const;
};
using GVFilePtr = std::unique_ptr<GVFile, GVFileCloser>;
}
