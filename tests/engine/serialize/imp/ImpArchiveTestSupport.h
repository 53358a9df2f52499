#pragma once

#include "tests/support/imp/ImpArchiveWriter.h"

#include <cstdint>
#include <string>
#include <vector>

// Extraction through the reader, and edits of built archives for damage tests.
namespace ImpArchiveTest
{
// The reader's result for one member of an archive in memory; out receives the bytes on success.
int Extract(const std::vector<uint8_t>& archive, const char* name, std::vector<uint8_t>& out);
int Probe(const std::vector<uint8_t>& archive);
// The first directory entry of an archive with a stored directory, where Build put it.
size_t FirstEntry(const ImpArchiveWriter& writer);
// Recomputes the check of the entry at offset (its name, comment and extra lengths as stored).
void FixEntryCheck(std::vector<uint8_t>& archive, size_t entry);
} // namespace ImpArchiveTest
