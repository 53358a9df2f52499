#pragma once

#include <cstddef>
#include <functional>

// Writers run in a forked child, for tests of what a failed or interrupted
// save leaves on disk. The parent's memory is untouched by the child's work.

// Runs body in a child in which no file can grow past limit bytes, so writes
// fail as on a full disk, and returns body's result (0..255), or -1 when the
// child could not run or did not exit normally.
int RunOnAFullDisk(const std::function<int()>& body, size_t limit = 4096);

// Starts a child that calls save(1), save(2), ... without end, waits until the
// first save has finished, lets the child go on for delayMicroseconds and kills
// it. Returns the number of the first finished save, or -1 when the child
// could not start, save returned false before it, or it was not killed.
int KillWriterDuringItsSaves(const std::function<bool(int generation)>& save, unsigned delayMicroseconds);
