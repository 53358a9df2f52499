#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Writers run in a forked child, for tests of what a failed or interrupted
// save leaves on disk. The parent's memory is untouched by the child's work.

// Waits for child to end, through any signal the waiting process gets (a
// fuzzer's alarm); false when child is not a child that could be waited for.
bool WaitForChild(pid_t child, int& status);

// Runs body in a child in which no file can grow past limit bytes, so writes
// fail as on a full disk, and returns body's result (0..255), or -1 when the
// child could not run or did not exit normally.
int RunOnAFullDisk(const std::function<int()>& body, size_t limit = 4096);

// The modes of folders, to be put back.
using FolderModes = std::vector<std::pair<std::filesystem::path, std::filesystem::perms>>;

// Makes folder and every folder under it (never through a link) read-only,
// mode 0555, as a read-only install's data folder; root writes anywhere, so
// under root gameFolder is also opened to everyone, for a child that plays
// as another user (BecomeAnotherUser). The modes to put back.
FolderModes MakeReadOnly(const std::filesystem::path& folder, const std::filesystem::path& gameFolder);
void PutModesBack(const FolderModes& modes);

// Under root, the process goes on as the user nobody (65534), for whom
// MakeReadOnly's folders cannot be written; false when it cannot. True, and
// nothing changes, for any other user.
bool BecomeAnotherUser();

// Runs body in a child that goes on as another user (BecomeAnotherUser) and
// gives back through result what body returned; false when the child could
// not become that user or did not end normally. Under root that user reaches
// only folders opened to everyone, and reads only files everyone may read.
bool RunAsAnotherUser(const std::function<std::string()>& body, std::string& result);
// The same as the user the test runs as: a process of its own, as a start of
// the program is, whose memory the test's does not share.
bool RunInAChild(const std::function<std::string()>& body, std::string& result);

// What RunWithAReadOnlyFolder returns when its child could not become a user
// for whom the folder is read-only (the test is skipped, not failed).
constexpr int kNoReadOnlyFolder = -2;

// Runs body in a child for whom folder and every folder under it cannot be
// written (MakeReadOnly, with the working folder as the game folder), while
// the working folder can; returns body's result (0..255), -1 when the child
// did not exit normally, or kNoReadOnlyFolder. Every mode is put back
// afterwards.
int RunWithAReadOnlyFolder(const std::filesystem::path& folder, const std::function<int()>& body);

// Starts a child that calls save(1), save(2), ... without end, waits until the
// first save has finished, lets the child go on for delayMicroseconds and kills
// it. Returns the number of the first finished save, or -1 when the child
// could not start, save returned false before it, or it was not killed.
int KillWriterDuringItsSaves(const std::function<bool(int generation)>& save, unsigned delayMicroseconds);
