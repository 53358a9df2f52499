#pragma once

#include "engine/core/GVObject.h"
#include "engine/core/GVString.h"
#include "engine/serialize/GVArchiveStorage.h"
#include "engine/serialize/GVFile.h"

#include <vector>

namespace SERIALIZE
{
class GVArchiveCodec;
}

// Finds the data files that the game opens by name: in the data folder (the
// search path), then relative to the working directory, then inside the
// archives that the scans found, in the order found. Reached through
// GetFilesManager(). Names are Windows style ("Levels\level_01.lvl"); they are
// converted to the host's form only where a file is opened.
class GVFilesManager : public GVObject
{
public:
    GVFilesManager() = default;
    ~GVFilesManager() override;

    // Appends a codec (not owned). A codec whose name is already registered is
    // refused with a warning.
    bool RegisterArchiveCodec(SERIALIZE::GVArchiveCodec* codec);
    // Sets the data folder (stored with a trailing backslash) and scans it.
    void SetSearchPath(GVString path, bool recursive);
    void ScanFolder(GVString folder, bool recursive);
    // Offers every regular file of the folder, in name order, to every codec;
    // descends into sub-folders (never through symbolic links) when recursive.
    void ScanArchives(GVString folder, bool recursive);
    // mode GV_FILE_WRITE (26) writes, any other value reads. Null when the file
    // is found nowhere (logged for reading only). The caller closes the file
    // and deletes it.
    SERIALIZE::GVFile* OpenFile(GVString name, int mode);
    // Whether OpenFile would find the file for reading; logs nothing.
    bool HasFile(const GVString& name);
    // Opens name (Windows style, relative to the working directory, never
    // looked up in the data folder) for writing as OpenFile's write mode does:
    // the bytes go to a temporary file beside it that a successful Close
    // renames into place. Null, without a message, when it cannot be created.
    // For the files the program writes outside the data folder's search.
    static SERIALIZE::GVFile* OpenDiskFileForWriting(const GVString& name);
    void Release() override;
    void Dump() override;

    const GVString& GetSearchPath() const { return m_SearchPath; }
    const std::vector<SERIALIZE::GVArchiveStorage>& GetArchiveStorages() const { return m_Storages; }

private:
    // OpenFile's reading search; logs nothing.
    SERIALIZE::GVFile* Find(const GVString& name);

    GVString m_SearchPath;
    std::vector<SERIALIZE::GVArchiveCodec*> m_Codecs;
    std::vector<SERIALIZE::GVArchiveStorage> m_Storages;
};
