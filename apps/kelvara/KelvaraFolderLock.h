#pragma once

#include <string>

// The one copy of the game that may use a game folder: an exclusive flock on
// "kelvara.lock" in the working folder, taken before anything else opens a
// file there. The kernel drops the lock with the process, however it ends, so
// a copy that was killed never blocks the next start. The file itself stays
// in place: removing it would let a later start lock a new file while an
// earlier copy still holds the old one.
class KelvaraFolderLock
{
public:
    enum class State
    {
        Held,     // this copy owns the folder
        InUse,    // another running copy owns it
        Unlocked, // no lock could be had (a folder nobody may write to)
    };

    KelvaraFolderLock() = default;
    ~KelvaraFolderLock();
    KelvaraFolderLock(const KelvaraFolderLock&) = delete;
    KelvaraFolderLock& operator=(const KelvaraFolderLock&) = delete;

    State Take();
    // With InUse: the process id the owner wrote into the file; 0 when unknown.
    int OwnerProcess() const { return m_Owner; }
    // With Unlocked: what the system said.
    const std::string& Reason() const { return m_Reason; }

    static constexpr const char* FileName = "kelvara.lock";

private:
    int m_Fd = -1;
    int m_Owner = 0;
    std::string m_Reason;
};
