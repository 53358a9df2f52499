#pragma once

#include "engine/core/GVString.h"

namespace SERIALIZE
{
struct GVSavedPlaces;

// The record written with a save in the working folder ("<file>.beside"):
// what the data folder's copy held when the save was written beside it, and
// what the save itself holds. A copy is recorded by its size and the hash of
// its bytes, so that a copy of the whole folder keeps the relation; one that
// cannot be read, by its size and modification time, which a mode or owner
// change leaves alone. Two text lines: "data " (the run that saved read that
// copy, or a save it read superseded it) or "unread " (it did not), then
// "saved ", each followed by "absent" or "SIZE SECONDS NANOSECONDS HASH"
// (HASH "-" when unreadable).
class GVSavedBeside
{
public:
    // What the record beside places' working copy says of the two copies now.
    struct Reading
    {
        bool Recorded = false; // a record is there and reads
        bool DataSame = false;
        bool WorkingSame = false;
        // The data folder's copy was read when the save was written beside it.
        bool DataRead = false;
    };
    static Reading Read(const GVSavedPlaces& places);
    // Records the data folder's copy as it is now and the save about to take
    // the working folder's place, written whole at saved (a host path), before
    // it takes that place. 0, or the errno that stopped it (logged).
    static int Write(const GVSavedPlaces& places, const GVString& saved, bool dataRead);
    // The record goes with the working folder's copy.
    static void Remove(const GVSavedPlaces& places);

    static GVString PathOf(const GVString& working);
};
}
