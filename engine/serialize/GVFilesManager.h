#pragma once

#include "engine/core/GVObject.h"
#include "engine/core/GVString.h"
#include "engine/serialize/GVArchiveStorage.h"
#include "engine/serialize/GVFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SERIALIZE
{
class GVArchiveCodec;
}

// Finds the data files that the game opens by name: on disk, then inside the
// archives that the scans found, in the order found. Reached through
// GetFilesManager(). Names are Windows style ("Levels\level_01.lvl"); they are
// converted to the host's form only where a file is opened.
//
// A name has two places on disk, the data folder (the search path) and the
// working folder. The files the program saves (profiles, high scores, options,
// levels and effects of the editors) are read and written here alone, by one
// reader and one writer: saves land in the data folder while it can be
// written, else in the working folder; which copy is read first, what a save
// may replace and what it keeps aside is GVSavedCopies's.
class GVFilesManager : public GVObject
{
public:
    // What ReadSavedFile found.
    enum class SavedRead
    {
        Missing,
        Read,
        // Nothing was read, and a copy is there that does not open (another
        // user's, a folder).
        Unreadable,
    };
    struct SavedFile
    {
        SavedRead Result = SavedRead::Missing;
        // The copy read, in the program's form and the host's (empty for an
        // archive's member), and its size, of which at most the bytes asked
        // for are read.
        GVString Name;
        GVString HostPath;
        std::string Bytes;
        int64_t Size = 0;
        // The copy passed over because it does not open, and why.
        GVString UnreadableName;
        int Error = 0;
    };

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
    // mode GV_FILE_WRITE (26) writes, as OpenForSaving with the data folder;
    // any other value reads: the copy on disk that ReadSavedFile would choose
    // (without a test), open at its start, else the archives' member. Null
    // when the file is found nowhere (logged for reading only). A copy that
    // is there but does not open is logged, named in unreadable when given,
    // and passed over. The caller closes the file and deletes it.
    SERIALIZE::GVFile* OpenFile(GVString name, int mode, GVString* unreadable = nullptr);
    // Whether OpenFile would find the file for reading; logs nothing and
    // moves nothing.
    bool HasFile(const GVString& name);
    // Reads a file the program saves as OpenFile finds it, whole up to most
    // bytes, with ReadSavedFile's choice between the copies on disk, then in
    // the archives; logs as OpenFile does.
    SavedFile ReadFile(const GVString& name, size_t most, SERIALIZE::GVSavedTest test = nullptr,
                       GVString* unreadable = nullptr);
    // Opens the place saves of name land in (folder is the data folder with
    // its backslash, or empty for a file of the working folder alone) for
    // writing: the bytes go to a temporary file beside it, made afresh and
    // never through a link, that a successful Close puts in place (test
    // judges the copies it keeps aside, and may be null). In the working
    // folder, the folder the file is in is made when the data folder has it.
    // Null, without a message and with errno telling why, when it cannot be
    // created; the other place is never tried, for the next start would not
    // read it.
    static SERIALIZE::GVFile* OpenForSaving(const GVString& folder, const GVString& name,
                                            SERIALIZE::GVSavedTest test = nullptr);
    // Writes the bytes to the file OpenForSaving opens: 0 once the whole file
    // is in place, otherwise the errno that stopped it (the previous file is
    // then whole) and, when failedName is given, the name (in the program's
    // form) of the copy that was to be written.
    static int SaveFile(const GVString& folder, const GVString& name, const void* bytes, size_t size,
                        GVString* failedName = nullptr, SERIALIZE::GVSavedTest test = nullptr);
    // Reads up to most bytes of a saved file from disk, never from an
    // archive. Which copy is read: the copies in the order
    // GVSavedCopies::ReadOrder gives, where a first copy that test does not
    // find whole (without a test, one without a byte) gives way to a second
    // that it does, and the first is then noted damaged; two whole copies
    // that differ and that no record orders are settled
    // (GVSavedCopies::Settle). Logs nothing but that.
    static SavedFile ReadSavedFile(const GVString& folder, const GVString& name, size_t most,
                                   SERIALIZE::GVSavedTest test = nullptr);
    // The copy read at hostPath holds damage: the save that replaces it, or
    // removes it, keeps it aside first.
    static void NoteDamaged(const GVString& hostPath);
    void Release() override;
    void Dump() override;

    const GVString& GetSearchPath() const { return m_SearchPath; }
    const std::vector<SERIALIZE::GVArchiveStorage>& GetArchiveStorages() const { return m_Storages; }

private:
    // The member name of the first archive that holds it, as a memory image;
    // null, logging nothing, when none does.
    SERIALIZE::GVFile* OpenMember(const GVString& name);

    GVString m_SearchPath;
    std::vector<SERIALIZE::GVArchiveCodec*> m_Codecs;
    std::vector<SERIALIZE::GVArchiveStorage> m_Storages;
};
