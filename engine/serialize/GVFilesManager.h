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
//
// The files the program saves (profiles, high scores, levels and effects of
// the editors) go into the data folder or, where it cannot be written (a
// read-only install), into the working folder under the same name. Of two
// copies on disk the one written later is read, so the next start finds what
// the last save wrote, whichever folder it went to.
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
    // and deletes it. Writing is OpenForSaving's in the data folder.
    SERIALIZE::GVFile* OpenFile(GVString name, int mode);
    // Whether OpenFile would find the file for reading; logs nothing.
    bool HasFile(const GVString& name);
    // Opens name (Windows style, relative to the working directory, never
    // looked up in the data folder) for writing as OpenFile's write mode does:
    // the bytes go to a temporary file beside it that a successful Close
    // renames into place. Null, without a message, when it cannot be created.
    // For the files the program writes outside the data folder's search.
    static SERIALIZE::GVFile* OpenDiskFileForWriting(const GVString& name);
    // Opens folder + name (folder ends in a backslash, or is empty) for writing
    // as OpenDiskFileForWriting does, or, when that cannot be created, name in
    // the working folder, where the folder it is in is made when the data
    // folder has it. Null, without a message and with errno telling why, when
    // neither can be created.
    static SERIALIZE::GVFile* OpenForSaving(const GVString& folder, const GVString& name);
    // Writes the bytes to the file OpenForSaving opens: 0 once the whole file
    // is in place, otherwise the errno that stopped it (the previous file is
    // then whole) and, when failedName is given, the name (in the program's
    // form) of the file that errno belongs to: the last one tried.
    static int SaveFile(const GVString& folder, const GVString& name, const void* bytes, size_t size,
                        GVString* failedName = nullptr);
    // The copy to read of a file saved by OpenForSaving: name when the working
    // folder's copy was written later than folder + name (or is the only one
    // there), otherwise folder + name. Never an archive member.
    static GVString SavedCopy(const GVString& folder, const GVString& name);
    // Copies a damaged file (host path) to a new name beside it that says so,
    // "<file>.damaged", then "<file>.damaged.2" and on, never over an earlier
    // one; in the working folder when its own folder cannot be written. The
    // copy's host path, or empty when none could be made.
    static GVString KeepDamagedCopy(const GVString& hostPath);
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
