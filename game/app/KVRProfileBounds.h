#pragma once

#include <string>

struct KVRProfileBody;

// A profile's body comes from the profiles file as it lies there: its framing
// is checked by the reader, its values are not. KVRBoundProfileBody bounds
// every value to what the game itself writes before anything uses it, so a
// damaged or edited record can neither make a counter wrap nor cost a penguin:
// - counters (scores, bonus counts, the crystal counter, the Relax statistics,
//   the levels won in a row without a wrong move) below 0 read as 0; the game stops them at their largest value, so every
//   other value is one it may have written;
// - flags read as 0 or 1, nonzero meaning set, as the game tests them;
// - a time that is not finite or lies outside what the game can save (a Quest
//   play time at or past its level's limit, a Relax slot's time other than 0,
//   a Relax total below 0 or beyond a lifetime of play) reads as a new game's 0;
// - a saved level index or Logic page below 0 (their upper ends are the level
//   lists', which the game's start and the Logic menu answer for), a Logic
//   level outside 0..99, Quest penguins outside 1..3 and a saved cell outside
//   its kinds, ice levels and lock read as a new profile's or a new game's
//   value; the Quest progress is held to 0..50.
// A trophy's date is kept as read: the achievements room only prints it.
// A body the game wrote is left byte for byte as it is. When anything was
// changed one warning names the profile (index in the file) and the fields,
// and the result is true.
bool KVRBoundProfileBody(KVRProfileBody& body, const std::string& fileName, int index);
