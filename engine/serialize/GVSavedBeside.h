#pragma once

#include "engine/core/GVString.h"

namespace SERIALIZE
{
struct GVSavedPlaces;

// The record written with a save in the working folder ("<file>.beside"):
// what the data folder's copy held when the save was written beside it, what
// the save itself holds, and the earlier save it replaces there, if this run
// read that one: a kill between the record and the rename leaves the earlier
// save in place, which is still the game's own. A copy is recorded by its
// size and the hash of its bytes, so that a copy of the whole folder keeps
// the relation; one that cannot be read, by its size and modification time,
// which a mode or owner change leaves alone. Two or three text lines: "data "
// (the run that saved read that copy, or a save it read superseded it) or
// "unread " (it did not), then "saved ", then maybe "earlier ", each followed
// by "absent" or "SIZE SECONDS NANOSECONDS HASH" (HASH "-" when unreadable).
class GVSavedBeside
{
public:
    // What the record beside places' working copy says of the two copies now.
    struct Reading
    {
        bool Recorded = false; // a record is there and reads
        bool DataSame = false;
        // The working folder's copy is the save the record describes, or the
        // earlier save it names: one the game wrote there.
        bool WorkingSame = false;
        // The data folder's copy was read when the save was written beside it.
        bool DataRead = false;
    };
    static Reading Read(const GVSavedPlaces& places);
    // Records the data folder's copy as it is now and the save about to take
    // the working folder's place, written whole at saved (a host path), before
    // it takes that place; with earlierRead, also the copy in that place now,
    // which this run read whole. 0, or the errno that stopped it (logged).
    static int Write(const GVSavedPlaces& places, const GVString& saved, bool dataRead, bool earlierRead);
    // The record goes with the working folder's copy; a failure is logged.
    static void Remove(const GVSavedPlaces& places);

    static GVString PathOf(const GVString& working);
};
}
