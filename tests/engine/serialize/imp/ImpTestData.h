#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Deterministic contents for the archive tests.
namespace ImpTestData
{
std::vector<uint8_t> Random(size_t size, uint32_t seed);
// Words and lines from a small vocabulary: long and short matches.
std::vector<uint8_t> Text(size_t size, uint32_t seed);
// Instruction-like bytes with many 0xE8 calls and operands near their targets.
std::vector<uint8_t> Executable(size_t size, uint32_t seed);
std::vector<uint8_t> Repetitive(size_t size);
std::vector<uint8_t> Bytes(const std::string& text);
} // namespace ImpTestData
