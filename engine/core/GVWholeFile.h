#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// A file written whole beside its place and renamed there, so that a crash, a
// kill, a full disk or a power cut leaves the previous file or the new one,
// never a part. The bytes go to "<path>.tmp", made afresh and never through a
// link: what stands in its place (a link, a file left by a write cut short)
// is removed first. Putting it in place syncs its data, renames it over the
// path and then syncs the folder, so that the rename outlives a power cut.
// Every file the program writes whole is written through here.
class GVWholeFile
{
public:
    GVWholeFile() = default;
    // Closes the stream; a temporary not put in place is removed.
    ~GVWholeFile();
    GVWholeFile(const GVWholeFile&) = delete;
    GVWholeFile& operator=(const GVWholeFile&) = delete;

    // Makes the temporary beside path (a host path). False, with errno telling
    // why, when it cannot be made; a folder in the temporary's place is one.
    bool Create(const std::string& path);
    // The temporary's stream, open from Create to Discard or destruction.
    std::FILE* Stream() const { return m_Stream; }
    // Writes the bytes whole: false once any write failed.
    bool Write(std::string_view bytes);
    // Flushes and syncs what was written: 0, or the errno of the first write,
    // flush or sync that failed, after which the file must not take its place.
    int Sync();
    // Renames the synced temporary over the path and syncs the folder: 0, or
    // the rename's errno (the path is then as it was). A folder that does not
    // sync is only a warning in the log: the file is in place.
    int Rename();
    // Sync, then Rename.
    int PutInPlace();
    // Closes the stream and removes the temporary unless it was put in place.
    void Discard();

    const std::string& Path() const { return m_Path; }
    const std::string& TemporaryPath() const { return m_Temporary; }
    // Where the temporary of a file at path is written.
    static std::string TemporaryOf(const std::string& path) { return path + ".tmp"; }

private:
    // Keeps the first failure's errno.
    int Fail(int error);

    std::string m_Path;
    std::string m_Temporary;
    std::FILE* m_Stream = nullptr;
    bool m_InPlace = false;
    int m_Error = 0;
};

// Writes bytes whole as path: 0, or the errno that stopped it (the previous
// file is then whole).
int GVWriteWholeFile(const std::string& path, std::string_view bytes);
