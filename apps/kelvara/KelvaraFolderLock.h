#pragma once

#include <string>

// The one copy of the game that may use a game folder: an exclusive flock on
// the working folder itself, opened read-only, taken before anything else
// opens a file there. It needs no file, so it holds in a folder the player
// cannot write (a root-owned install with a writable Data/), and the kernel
// drops it with the process, however it ends, so a copy that was killed never
// blocks the next start. scripts/refresh-data.sh takes the same lock while it
// copies the generated data.
//
// Beside it, "kelvara.lock" records the holder's process id for the refusal
// of a second copy, where the folder can be written. The holder writes it
// whole beside its place, flocks it and renames it there, so an id is
// believed only while its file is held: one left by an ended copy, or written
// by someone else, names nobody; and a symbolic link or a second name of a
// file elsewhere in its place is replaced, never written through. Where the
// folder cannot be opened or flocked (another user who may not list it, a
// file system without flock on folders), the record's own flock is the lock,
// as before: then it is opened in place, never through a link and only when
// it is a plain file of its own, and the id is written once it is held.
//
// The saved files land in the data folder, which may be a symbolic link that
// another game folder's Data/ leads to as well: two copies there would save
// over each other's players. So the lock also takes a flock on the data
// folder, opened through its links, always after the game folder's, as the
// data refresh takes them. A copy refused there names the holder from the
// kernel's list of locks, since its record lies in a game folder unknown
// here. A data folder that cannot be opened or flocked leaves the game
// folder's lock alone, and Take says why.
class KelvaraFolderLock
{
public:
    enum class State
    {
        Held,     // this copy owns the folder
        InUse,    // another running copy owns it
        Unlocked, // no lock could be had
    };

    KelvaraFolderLock() = default;
    ~KelvaraFolderLock();
    KelvaraFolderLock(const KelvaraFolderLock&) = delete;
    KelvaraFolderLock& operator=(const KelvaraFolderLock&) = delete;

    // Takes the game folder's lock, then the data folder's (dataFolder, as
    // the host names it). No record is published before both are held, and
    // a copy refused on either holds neither.
    State Take(const std::string& dataFolder = DataFolderName);
    // With InUse: whether the data folder (rather than the game folder) is
    // the one another copy holds.
    bool DataFolderInUse() const { return m_DataInUse; }
    // With InUse of the data folder: that folder with its links resolved.
    const std::string& DataFolderPath() const { return m_DataPath; }
    // With InUse: the process id of the copy that holds the folder; 0 when
    // that is not known.
    int OwnerProcess() const { return m_Owner; }
    // The data folder's own flock is this copy's.
    bool DataFolderHeld() const { return m_DataFd >= 0; }
    // With Held or Unlocked: why the data folder is not locked, or empty
    // (it is locked, or it is the game folder itself).
    const std::string& DataReason() const { return m_DataReason; }
    // With Unlocked: what the system said.
    const std::string& Reason() const { return m_Reason; }
    // What the log should say about the record, or empty: a link or another
    // file that was left alone, a record that holds no process id.
    const std::string& Note() const { return m_Note; }

    static constexpr const char* FileName = "kelvara.lock";
    static constexpr const char* DataFolderName = "Data";
    // A record is a process id in decimal and a line feed: "2147483647\n" at
    // the most; a longer file is not one.
    static constexpr long kRecordLimit = 11;

private:
    State TakeGameFolder();
    // False when another copy holds the data folder.
    bool TakeDataFolder(const std::string& dataFolder);
    // Where the folder is held: this copy's record, in place of what was there.
    void PublishRecord();
    // Where the record's flock is the lock: the record opened for writing,
    // without following a link; -1 with errno when it cannot be, and m_Note
    // saying why when something other than a plain file of its own is there.
    int OpenRecord();
    // The id in a held record, for a refusal.
    void ReadOwner();

    int m_FolderFd = -1;
    int m_RecordFd = -1;
    int m_DataFd = -1;
    int m_Owner = 0;
    bool m_DataInUse = false;
    std::string m_DataPath;
    std::string m_DataReason;
    std::string m_Reason;
    std::string m_Note;
};
