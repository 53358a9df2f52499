#pragma once

#include "engine/core/GVString.h"

#include <string>

class GVWholeFile;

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

// One copy of a saved file: its host path and its name in the program's
// form, for the log. Both empty where there is no such copy.
struct GVSavedPlace
{
    GVString Host;
    GVString Name;
};

// Where a file the program saves lies on disk. Such a file has a place in the
// data folder and one under the same name in the working folder (a read-only
// install); saves land in the data folder while the folder the file is in
// there can be written, else in the working folder. The two are told apart by
// what their folders are, not by their names: a data folder that leads back
// to the working folder (a link, a bind mount) gives the file one place.
struct GVSavedPlaces
{
    GVSavedPlace Landing;
    // Empty for a file with one place.
    GVSavedPlace Other;
    // Landing is the data folder's copy.
    bool LandsInData = false;

    bool HasOther() const { return !Other.Host.empty(); }
    // Of a file with two places, the working folder's copy and the data
    // folder's; of one with one place, the other is empty.
    const GVSavedPlace& Working() const { return LandsInData ? Other : Landing; }
    const GVSavedPlace& Data() const { return LandsInData ? Landing : Other; }
};

// How the two copies of a file stand to each other.
enum class GVSavedStanding
{
    // One is there, or the record beside the working folder's says which is
    // the later.
    Ordered,
    // The working folder's copy is no save the record describes: outside
    // hands put it there, so the record speaks for nothing.
    WorkingChanged,
    // Both changed since the record of the last save beside the other, which
    // only outside hands can do.
    BothChanged,
    // Both are there and no record orders them (none, or one that does not
    // read).
    Unordered,
};

// The copies of a saved file in the order they are read.
struct GVSavedOrder
{
    GVSavedPlace First;
    // Empty for a file with one place.
    GVSavedPlace Second;
    // First is a save beside Second, which this run then counts as read:
    // the save the record stands for superseded it.
    bool Supersedes = false;
    // Where not Ordered, First is the copy saves land in.
    GVSavedStanding Standing = GVSavedStanding::Ordered;
};

// What the player is to be told: two copies of a file that differ stood where
// no record ordered them, one was read, and the file that now holds the other.
struct GVSavedNotice
{
    GVString Read;
    GVString Other;
    // Both changed since the record of a save (else there was no record).
    bool BothChanged = false;
};

// Which copy of a saved file is read, what a save may replace, and what it
// keeps aside. Which copy is read never depends on a clock:
//
// - A save that lands in the working folder is written together with its
//   record, "<file>.beside" (GVSavedBeside): what the data folder's copy held
//   then, and what the save holds, by their bytes, so that a copy of the whole
//   folder keeps the relation. The record is written before the save takes its
//   place, and a save whose record cannot be written does not land.
// - The record speaks only while the working folder's copy is a save the
//   game wrote there: the one it describes, or the earlier one it names (a
//   kill between the record and the rename leaves that in place).
// - While it speaks and the data folder's copy is as the record has it, the
//   working folder's is read first, whatever the folders' modes do between
//   two starts, and the next save that lands in the data folder removes it.
//   When only the data folder's copy changed since, it is read first.
// - Where the working folder's copy changed since, or both did, or no record
//   orders two copies that are there, the copy saves land in is read first;
//   when both are whole and differ, the other is kept aside at once and the
//   player is told which file holds it. Nothing whole is given up for a copy
//   that outside hands put there.
// - A first copy its kind's reader does not find whole gives way to a second
//   that it does (GVFilesManager::ReadSavedFile).
//
// The program keeps one record, for its whole run, of the copies it read and
// wrote, by what a mode or owner change leaves alone: device, inode, size and
// modification time, taken from the descriptor that was read. A save replaces
// only such a copy; anything else in its place, or a copy read but found
// damaged, is first kept aside (GVKeptCopies) and the log names it. Once a
// save has landed, the other folder's copy is removed when it was read whole
// and kept aside when it was not, so that one copy remains, and a temporary of
// the file that a kill left there goes; the file the save wrote is never taken
// for the other copy.
class GVSavedCopies
{
public:
    // The places of name (Windows style) for the data folder folder (with its
    // backslash, or empty for a file of the working folder only).
    static GVSavedPlaces Places(const GVString& folder, const GVString& name);
    // The order in which the copies of places are read; looks, changes nothing.
    static GVSavedOrder ReadOrder(const GVSavedPlaces& places);
    // Two whole copies that differ stand as order says, not Ordered, and the
    // first was read: the second is kept aside now (where its folder can be
    // written), logged, and a notice queued. Once a run for each file; test
    // judges the kept copies for their bound.
    static void Settle(const GVSavedPlaces& places, const GVSavedOrder& order, GVSavedTest test);
    // The copy at hostPath, open for reading on descriptor, is the one this
    // run read.
    static void NoteRead(const GVString& hostPath, int descriptor);
    // The copy at hostPath is superseded by the one this run read: a save may
    // replace it.
    static void NoteSuperseded(const GVString& hostPath);
    // The copy this run read at hostPath is damaged: it is kept aside before
    // a save replaces or removes it.
    static void NoteDamaged(const GVString& hostPath);
    // Puts the written and synced save in place of places.Landing: keeps aside
    // first what stands there when this run did not read it or found it
    // damaged; in the working folder, writes the record beside it first; then
    // renames it there and removes or keeps aside the other copy. 0 once the
    // file is in place, else the errno that stopped it (the save's temporary
    // is then removed and the place left as it was).
    static int PutInPlace(GVWholeFile& save, const GVSavedPlaces& places, GVSavedTest test);
    // The oldest notice queued and not taken yet; false when there is none.
    static bool TakeNotice(GVSavedNotice& notice);
    // Forgets what this run read, settled and queued, as the next start of
    // the program would know nothing of it: for a process that plays many
    // starts in turn (a fuzz target).
    static void ForgetRun();
    // For tests of what kills and outside hands do in the middle of a save:
    // the moments a hook is called at, with the host path of the place the
    // save was to take.
    enum class Moment
    {
        // The record beside a save in the working folder is written, and the
        // save is not in place yet.
        RecordWritten,
        // The save did not land; what was kept aside for it is not taken back
        // yet.
        NotLanded,
    };
    using Hook = void (*)(Moment moment, const GVString& hostPath);
    // Null for none.
    static void SetHook(Hook hook);

    // Kept copies of one kind beside a file, at most, unless more hold whole
    // records.
    static constexpr int KeptCopies = 3;
    // The record beside a save in the working folder: "<file>.beside".
    static constexpr const char* kBesideRecord = ".beside";
};
}
