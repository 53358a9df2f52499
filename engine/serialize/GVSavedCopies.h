#pragma once

#include "engine/core/GVString.h"

#include <string>

namespace SERIALIZE
{
// How much of its kind a copy of a saved file holds, as that kind's reader
// judges its bytes: no whole record, some, or all it names.
enum class GVSavedWorth
{
    Nothing,
    Part,
    Whole,
};
// Judges a copy's bytes and logs nothing. Where a kind has none, a copy
// that holds a byte is whole.
using GVSavedTest = GVSavedWorth (*)(const std::string& bytes);

// Where a file the program saves lies on disk, and what a save may do there.
// Such a file has a place in the data folder and one under the same name in
// the working folder (a read-only install); saves land in the data folder
// while the folder the file is in there can be written, else in the working
// folder.
//
// Which copy is read never depends on a clock. A save that lands in the
// working folder leaves a record beside it ("<file>.beside") of what the data
// folder's copy held then (by its bytes, so that a copy of the whole folder
// keeps the relation): while that copy is unchanged, the working folder's is
// read first, whatever the folders' modes do between two starts, and the next
// save that lands in the data folder removes it. Without such a record, or
// when the data folder's copy changed since, the copy saves land in is read
// first. Only when both changed since the record, which only outside hands
// can do, is the one saves land in read and the other kept aside at once, and
// the player is told which file holds it.
//
// The program keeps one record, for its whole run, of the copies it read and
// wrote, by what a mode or owner change leaves alone: device, inode, size and
// modification time, taken from the descriptor that was read. A save
// replaces only such a copy; anything else in its place, or a copy read but
// found damaged, is first kept aside under a name that says so, and the log
// names it. Once a save has landed, the other folder's copy is removed when
// it was read whole and kept aside when it was not, so that one copy remains.
//
// Kept copies are "<file>.damaged" and "<file>.unread", then ".2", ".3" and
// on of each, beside the file, numbered oldest first. A copy whose bytes are
// already in another copy is not kept again. Beyond three of a kind, the
// oldest that hold no whole record, or whose bytes another copy holds, are
// given up; a whole record is never given up, and keeping a copy never stops
// a save.
struct GVSavedPlaces
{
    // Host paths: the copy saves land in, and the other one (empty when the
    // file has one place only).
    GVString Landing;
    GVString Other;
    // The same in the program's form, for the log.
    GVString LandingName;
    GVString OtherName;
    // Of the two, the working folder's copy and the data folder's (Data
    // empty for a file of the working folder only), and their names.
    GVString Working;
    GVString Data;
    GVString WorkingName;
    GVString DataName;
};

// The copies of a saved file in the order they are read.
struct GVSavedOrder
{
    // Host paths and the program's names; Second may be empty.
    GVString First;
    GVString FirstName;
    GVString Second;
    GVString SecondName;
    // First is a save beside a data folder's copy that is unchanged since:
    // once First is read, that copy is superseded, and a save replaces it.
    bool Supersedes = false;
    // Both copies changed since the record of the last save beside the other.
    bool BothChanged = false;
};

// What the player is to be told: both copies of a file changed, one was
// read, and the file that now holds the other.
struct GVSavedNotice
{
    GVString Read;
    GVString Other;
};

class GVSavedCopies
{
public:
    // The places of name (Windows style) for the data folder folder (with its
    // backslash, or empty for a file of the working folder only).
    static GVSavedPlaces Places(const GVString& folder, const GVString& name);
    // The order in which the copies of places are read; looks, changes nothing.
    static GVSavedOrder ReadOrder(const GVSavedPlaces& places);
    // Where both copies changed: keeps the second aside now (where its folder
    // can be written), logs it and queues the notice. test judges the kept
    // copies for their bound.
    static void SettleBothChanged(const GVSavedPlaces& places, const GVSavedOrder& order, GVSavedTest test);
    // The copy at hostPath, open for reading on descriptor, is the one this
    // run read.
    static void NoteRead(const GVString& hostPath, int descriptor);
    // The copy at hostPath is superseded by the one this run read: a save may
    // replace it.
    static void NoteSuperseded(const GVString& hostPath);
    // The copy this run read at hostPath is damaged: it is kept aside before
    // a save replaces or removes it.
    static void NoteDamaged(const GVString& hostPath);
    // Puts the written temporary file in place of places.Landing, keeping
    // aside first what stands there when this run did not read it or found it
    // damaged, syncs the folder, records a save beside the data folder's copy,
    // then removes or keeps aside the other copy. 0 once the file is in place,
    // else the errno that stopped it (the temporary is then removed and the
    // target left as it was).
    static int PutInPlace(const GVString& temporary, const GVSavedPlaces& places, GVSavedTest test);
    // The oldest notice queued and not taken yet (each file's once a run);
    // false when there is none.
    static bool TakeNotice(GVSavedNotice& notice);

    // Kept copies of one kind beside a file, at most, unless more hold whole
    // records.
    static constexpr int KeptCopies = 3;
    // The record beside a save in the working folder: "<file>.beside".
    static constexpr const char* kBesideRecord = ".beside";
};
}
