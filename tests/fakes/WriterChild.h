#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>

// Writers run in a forked child, for tests of what a failed or interrupted
// save leaves on disk. The parent's memory is untouched by the child's work.

// Runs body in a child in which no file can grow past limit bytes, so writes
// fail as on a full disk, and returns body's result (0..255), or -1 when the
// child could not run or did not exit normally.
int RunOnAFullDisk(const std::function<int()>& body, size_t limit = 4096);

// What RunWithAReadOnlyFolder returns when its child could not become a user
// for whom the folder is read-only (the test is skipped, not failed).
constexpr int kNoReadOnlyFolder = -2;

// Runs body in a child for whom folder and every folder under it cannot be
// written, as a read-only install's data folder (mode 0555), while the working
// folder can; returns body's result (0..255), -1 when the child did not exit
// normally, or kNoReadOnlyFolder. Root writes anywhere, so under root the
// child runs as the user nobody (65534) and the working folder is opened to
// it for the run. Every mode is put back afterwards.
int RunWithAReadOnlyFolder(const std::filesystem::path& folder, const std::function<int()>& body);

// Starts a child that calls save(1), save(2), ... without end, waits until the
// first save has finished, lets the child go on for delayMicroseconds and kills
// it. Returns the number of the first finished save, or -1 when the child
// could not start, save returned false before it, or it was not killed.
int KillWriterDuringItsSaves(const std::function<bool(int generation)>& save, unsigned delayMicroseconds);
