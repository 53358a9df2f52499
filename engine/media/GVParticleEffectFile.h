#pragma once

#include <cstddef>
#include <string>

class GVParticleSystem;

// The text of a particle-effect file: a fixed sequence of lines (two comment
// lines, the lifetime, the emitter count, then one section per emitter) that
// the writer and the reader go through with the same formats. Numbers are
// written and read in the "C" notation whatever the process locale.
namespace GVParticleEffectFile
{
// More sections than this are not read.
constexpr int kMaxEmitters = 256;

// The file's bytes for the system.
std::string Write(const GVParticleSystem& system);

// Sets the lifetime and appends the emitters read to the system. A blank or
// line end in a format matches any run of white space; everything else must be
// as written. An emitter name is the text between "[" and "]" and a texture
// name the rest of its line, both without surrounding blanks. False, with the
// system unchanged, when the header lines do not match (not an effect file);
// otherwise reading stops at the end of the text, after the counted sections or
// at the first line that does not match, keeping what was read: every emitter
// starts from its defaults, and one whose section breaks off keeps the lines
// read before the break.
bool Read(const char* text, size_t size, GVParticleSystem* system);

// How far Read got: whether it read every counted section whole and, when
// not, the line (from 1) where it stopped and whether that was the end of
// the text.
struct ReadEnd
{
    bool Complete = true;
    int Declared = 0; // sections the file counts (at most kMaxEmitters)
    int Started = 0;  // sections begun (emitters appended)
    int Whole = 0;    // sections read whole
    int Line = 0;
    bool AtEndOfText = false;
};
bool Read(const char* text, size_t size, GVParticleSystem* system, ReadEnd* end);
}
