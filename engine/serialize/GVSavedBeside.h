#pragma once

#include "engine/core/GVString.h"

namespace SERIALIZE
{
struct GVSavedPlaces;

// The record left beside a save in the working folder ("<file>.beside"): what
// the data folder's copy held when the save was written beside it, and what
// the save itself held. A copy is recorded by its size and the hash of its
// bytes, so that a copy of the whole folder keeps the relation; one that
// cannot be read, by its size and modification time, which a mode or owner
// change leaves alone. Two text lines, "data " and "saved " each followed by
// "absent" or "SIZE SECONDS NANOSECONDS HASH" (HASH "-" when unreadable).
class GVSavedBeside
{
public:
    // What the record beside places.Working says of the two copies now.
    struct Reading
    {
        bool Recorded = false; // a record is there and reads
        bool DataSame = false;
        bool WorkingSame = false;
        bool DataPresent = false;
    };
    static Reading Read(const GVSavedPlaces& places);
    // Records the two copies as they are now, the working folder's just
    // saved; written whole beside it, never through a link. A failure is
    // logged: the next start then reads the copy saves land in first.
    static void Write(const GVSavedPlaces& places);
    // The record goes with the working folder's copy.
    static void Remove(const GVSavedPlaces& places);

    static GVString PathOf(const GVString& working);
};
}
