#pragma once

#include <cstddef>

// The reader of IMP archives, the program's own packed archive format. It
// either probes a file (mode ≠ 0: is it an IMP archive?) or takes one member
// out of it into a new memory block (mode 0). Every call opens, works and
// closes; nothing stays decoded between calls.

enum ImpResult : int
{
    kImpOk = 0,
    kImpNotFound = -1,       // cannot open, no such member, entry version too high
    kImpNotArchive = -2,     // shorter than 44 bytes, no magic in the first 32 KB
    kImpBadData = -3,        // a check or the decoding failed, or a member is corrupted
    kImpBadDirectory = -4,   // a directory block or entry is damaged
    kImpReadFailed = -5,     // a read failed or an offset lies beyond the file
    kImpShortWrite = -6,     // the output took fewer bytes than written
    kImpFlagBit0 = -8,       // the archive sets header flag bit 0
    kImpFlagBit2 = -9,       // the archive sets header flag bit 2
    kImpOutOfMemory = -10,
};

// Mode 0 extracts memberName (ASCII case and the two slashes do not matter; a
// null name takes the first extractable member): *output must be null on entry
// and receives a block of *size bytes that the caller frees with free().
// Extraction to disk (a non-null *output) is not supported and returns -1.
int ImpReader_Process(const char* archivePath, int mode, void** output, const char* memberName, int* size);

// The same over an archive that is already in memory.
int ImpReader_ProcessMemory(const void* archive, size_t length, int mode, void** output, const char* memberName,
                            int* size);
