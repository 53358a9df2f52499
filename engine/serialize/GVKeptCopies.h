#pragma once

#include "engine/core/GVString.h"
#include "engine/serialize/GVSavedCopies.h"

#include <initializer_list>

namespace SERIALIZE
{
// The copies of a saved file kept aside beside it: "<file>.<kind>", then
// "<file>.<kind>.2", ".3" and on, numbered oldest first, of the kinds
// "damaged" and "unread". A new copy takes the number after the highest
// there (of any length), so the numbers keep the order even where the player
// removed or renamed one, or the lowest free number where that name would be
// too long for the folder; a copy never takes a name that is taken.
class GVKeptCopies
{
public:
    struct Result
    {
        // The name the copy was kept under, or, where its bytes were already
        // in another copy, that copy's (nothing was kept); both empty when the
        // keeping failed (errno tells why).
        GVString Kept;
        GVString SameAs;
        // Kept as a second name, with the file still in its place.
        bool Linked = false;
    };

    // Keeps the file at path (a host path) aside as a copy of kind, unless
    // its bytes are those of a copy of either kind beside it or of one of
    // alike (the save that replaces it, the file's other copy). With
    // keepInPlace a second name is made and the file stays until the save
    // replaces it; where the folder takes no second name it is renamed, by a
    // rename that refuses to replace.
    static Result Keep(const GVString& path, const char* kind, bool keepInPlace,
                       std::initializer_list<const GVString*> alike);
    // Where a kept copy is given up. Holds the copies of kind beside path to
    // GVSavedCopies::KeptCopies: beyond it, the oldest that hold no whole
    // record (test judges) or whose bytes another copy holds are given up,
    // each logged; copies of whole records stay however many there are.
    static void Bound(const GVString& path, const char* kind, GVSavedTest test,
                      std::initializer_list<const GVString*> alike);
};
}
