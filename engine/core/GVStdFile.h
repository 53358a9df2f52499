#pragma once

#include <cstdio>
#include <memory>

// Owns a C stream and closes it. Code that must know whether the close
// succeeded (a write) calls std::fclose(file.release()) itself.
struct GVStdFileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using GVStdFilePtr = std::unique_ptr<std::FILE, GVStdFileCloser>;

// A file written beside its target and renamed over it is safe from a power
// cut only once its data (GVSyncStream, before the rename) and then the rename
// (GVSyncFolderOf) are on the disk: until then the cut may leave an empty file
// in its place or bring the previous one back.

// Flushes the stream and syncs its file's data to the disk. False when a
// write to the stream had failed or the flush or sync fails (errno then
// tells why): the file must not replace its target.
bool GVSyncStream(std::FILE* stream);
// Syncs the folder path lies in (the working folder for a bare name), so that
// a power cut cannot undo a rename into it. The file is in place either way:
// a failure is logged as a warning naming path and the reason, and gives false.
bool GVSyncFolderOf(const char* path);
