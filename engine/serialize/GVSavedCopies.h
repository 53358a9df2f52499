#pragma once

#include "engine/core/GVString.h"

namespace SERIALIZE
{
// Where a file the program saves lies on disk, and what a save may do there.
// Such a file has a place in the data folder and one under the same name in
// the working folder (a read-only install); saves land in the data folder
// while the folder the file is in there can be written, else in the working
// folder, and that copy is the one read first: which copy is read never
// depends on a clock.
//
// The program keeps one record, for its whole run, of the copies it read and
// wrote (by their folder entry: device, inode, size and change time). A save
// replaces only such a copy; anything else in its place, or a copy read but
// found damaged, is first kept aside under a name that says so, and the log
// names it. Once a save has landed, the other folder's copy is removed when
// it was read and kept aside when it was not, so that one copy remains.
//
// Kept copies are "<file>.damaged" and "<file>.unread", then ".2" and ".3"
// of each, beside the file: at most three of a kind, numbered oldest first.
// With three there, the oldest is given up for the new one; keeping a copy
// never stops a save.
struct GVSavedPlaces
{
    // Host paths: the copy saves land in, read first, and the other one
    // (empty when the file has one place only).
    GVString Landing;
    GVString Other;
    // The same in the program's form, for the log.
    GVString LandingName;
    GVString OtherName;
};

class GVSavedCopies
{
public:
    // The places of name (Windows style) for the data folder folder (with its
    // backslash, or empty for a file of the working folder only).
    static GVSavedPlaces Places(const GVString& folder, const GVString& name);
    // The copy at hostPath, about to be read, is the one this run read.
    static void NoteRead(const GVString& hostPath);
    // The copy this run read at hostPath is damaged: it is kept aside before
    // a save replaces or removes it.
    static void NoteDamaged(const GVString& hostPath);
    // Puts the written temporary file in place of target, keeping aside first
    // what stands there when this run did not read it or found it damaged,
    // syncs the folder, then removes or keeps aside the other copy (host
    // paths; other may be empty). 0 once the file is in place, else the errno
    // that stopped it (the temporary is then removed and target left as it
    // was).
    static int PutInPlace(const GVString& temporary, const GVString& target, const GVString& other);

    // Kept copies of one kind beside a file, at most.
    static constexpr int KeptCopies = 3;
};
}
